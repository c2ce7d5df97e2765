// The console's output (wincon.h): standard output and standard error, through
// the sys table's write, standard output held until it is written out.
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "common/utf8.h"
#include "platform/nls/control_pictures.h"
#include "platform/sys/sys.h"
#include "platform/user/internal.h"

namespace {

// The two handles: tokens that name descriptors 1 and 2.
int standardOutput = 1;
int standardError = 2;

// The descriptor of handle, or -1.
int DescriptorOf(HANDLE handle) {
    if (handle == &standardOutput) return 1;
    if (handle == &standardError) return 2;
    return -1;
}

// Writes count bytes to descriptor through the sys table; false, with the
// thread's last error ERROR_BROKEN_PIPE when the reader of a pipe has gone (so
// that a program may end quietly then) and ERROR_WRITE_FAULT otherwise.
bool WriteWhole(int descriptor, const char* bytes, std::size_t count) {
    if (sys.writeBytes(descriptor, bytes, count) == static_cast<long>(count)) return true;
    SetLastError(errno == EPIPE ? ERROR_BROKEN_PIPE : ERROR_WRITE_FAULT);
    return false;
}

// Standard output's bytes not written yet: written out as the program ends too.
class HeldOutput {
public:
    static constexpr std::size_t kBytes = 65536;
    ~HeldOutput() { WriteOut(); }

    // Holds bytes, writing out first what would not leave them room; bytes
    // larger than the buffer go out at once. False when a write failed.
    bool Hold(const char* bytes, std::size_t count) {
        if (used_ + count > kBytes && !WriteOut()) return false;
        if (count > kBytes) return Write(bytes, count);
        std::memcpy(held_ + used_, bytes, count);
        used_ += count;
        return true;
    }
    bool WriteOut() {
        const std::size_t count = used_;
        used_ = 0;
        return count == 0 || Write(held_, count);
    }
    void Forget() { used_ = 0; }

private:
    static bool Write(const char* bytes, std::size_t count) { return WriteWhole(1, bytes, count); }
    char held_[kBytes];
    std::size_t used_ = 0;
};

HeldOutput& Held() {
    static HeldOutput held;
    return held;
}

// Writes bytes to descriptor: held for standard output; standard output
// written out first for standard error, so that the two keep their order.
bool WriteTo(int descriptor, const char* bytes, std::size_t count) {
    if (descriptor == 1) return Held().Hold(bytes, count);
    if (!Held().WriteOut()) return false;
    return WriteWhole(descriptor, bytes, count);
}

}  // namespace

void ForgetHeldOutput() { Held().Forget(); }

HANDLE GetStdHandle(DWORD which) {
    if (which == STD_OUTPUT_HANDLE) return &standardOutput;
    if (which == STD_ERROR_HANDLE) return &standardError;
    return nullptr;
}

BOOL WriteFile(HANDLE file, LPCVOID bytes, DWORD count, LPDWORD written, LPVOID) {
    if (written != nullptr) *written = 0;
    int descriptor = DescriptorOf(file);
    if (descriptor < 0 || (bytes == nullptr && count > 0)) return FALSE;
    if (count == 0) return TRUE;
    if (!WriteTo(descriptor, static_cast<const char*>(bytes), count)) return FALSE;
    if (written != nullptr) *written = count;
    return TRUE;
}

BOOL FlushFileBuffers(HANDLE file) {
    const int descriptor = DescriptorOf(file);
    if (descriptor < 0) return FALSE;
    return descriptor != 1 || Held().WriteOut() ? TRUE : FALSE;
}

BOOL WriteConsoleW(HANDLE console, const void* text, DWORD count, LPDWORD written, LPVOID) {
    if (written != nullptr) *written = 0;
    int descriptor = DescriptorOf(console);
    if (descriptor < 0 || (text == nullptr && count > 0)) return FALSE;
    // Control characters are single units, and so are their stand-ins.
    std::u16string shown(static_cast<const char16_t*>(text), count);
    for (char16_t& unit : shown)
        if (nls::IsControlCharacter(unit)) unit = static_cast<char16_t>(nls::ControlPicture(unit));
    std::string bytes = nls::Utf8FromUtf16(shown);
    if (!bytes.empty() && !WriteTo(descriptor, bytes.data(), bytes.size())) return FALSE;
    if (written != nullptr) *written = count;
    return TRUE;
}
