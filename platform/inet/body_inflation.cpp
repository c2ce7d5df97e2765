// Bodies in a content coding, inflated with zlib as their reader makes room
// (body_inflation.h).
#include "platform/inet/body_inflation.h"

#include <zlib.h>

#include <cstring>

namespace {

// Room for the bytes as they came: as much as curl reads at a time.
constexpr std::size_t kKeptBytes = 65536;

// zlib's window bits: gzip (or zlib) by its header, zlib's own, raw deflate.
constexpr int kGzipOrZlib = MAX_WBITS + 32;
constexpr int kZlib = MAX_WBITS;
constexpr int kRawDeflate = -MAX_WBITS;

class ZlibInflater : public BodyInflater {
  public:
    explicit ZlibInflater(ContentCoding coding) : deflate_(coding == ContentCoding::deflate) {}
    ~ZlibInflater() override {
        if (started_) inflateEnd(&stream_);
    }

    bool Start() {
        std::memset(&stream_, 0, sizeof stream_);
        started_ = inflateInit2(&stream_, deflate_ ? kZlib : kGzipOrZlib) == Z_OK;
        return started_;
    }

    std::size_t Room() const override { return kKeptBytes - (end_ - begin_); }

    void Take(const char* bytes, std::size_t count) override {
        if (count > Room()) count = Room();
        if (kKeptBytes - end_ < count) {
            std::memmove(kept_.get(), kept_.get() + begin_, end_ - begin_);
            end_ -= begin_;
            begin_ = 0;
        }
        std::memcpy(kept_.get() + end_, bytes, count);
        end_ += count;
    }

    bool Inflate(char* out, std::size_t room, std::size_t* written) override {
        *written = 0;
        while (!ended_ && begin_ < end_ && *written < room) {
            stream_.next_in = reinterpret_cast<Bytef*>(kept_.get() + begin_);
            stream_.avail_in = static_cast<uInt>(end_ - begin_);
            stream_.next_out = reinterpret_cast<Bytef*>(out + *written);
            stream_.avail_out = static_cast<uInt>(room - *written);
            const int result = inflate(&stream_, Z_NO_FLUSH);
            const std::size_t used = (end_ - begin_) - stream_.avail_in;
            const std::size_t made = (room - *written) - stream_.avail_out;
            begin_ += used;
            consumed_ += used;
            *written += made;
            if (result == Z_STREAM_END) {
                // What follows the coding's end is no part of the body.
                ended_ = true;
                begin_ = end_ = 0;
            } else if (result == Z_DATA_ERROR && deflate_ && !raw_ && inflatedAny_ == 0 && made == 0) {
                // "deflate" as many hosts send it: without zlib's wrapping,
                // read again from its first byte (when it is still kept).
                if (consumed_ > begin_) return false;
                raw_ = true;
                begin_ -= consumed_;
                consumed_ = 0;
                if (inflateReset2(&stream_, kRawDeflate) != Z_OK) return false;
            } else if (result != Z_OK && result != Z_BUF_ERROR) {
                return false;
            } else if (used == 0 && made == 0) {
                break;  // it needs more of the body
            }
            inflatedAny_ += made;
        }
        if (begin_ == end_) begin_ = end_ = 0;
        return true;
    }

    bool Keeps() const override { return !ended_ && begin_ < end_; }

  private:
    const bool deflate_;
    bool started_ = false;
    bool ended_ = false;
    bool raw_ = false;
    std::size_t inflatedAny_ = 0;
    std::size_t consumed_ = 0;  // bytes zlib has taken in all
    z_stream stream_{};
    std::unique_ptr<char[]> kept_{new char[kKeptBytes]};
    std::size_t begin_ = 0;  // kept bytes not inflated yet are [begin_, end_)
    std::size_t end_ = 0;
};

}  // namespace

std::unique_ptr<BodyInflater> BodyInflater::For(ContentCoding coding) {
    auto inflater = std::make_unique<ZlibInflater>(coding);
    if (!inflater->Start()) return nullptr;
    return inflater;
}
