// The headless program's script as it reads it from a descriptor (its standard
// input): a stream buffer of its own over the outside calls' read, so that the
// front end knows what it holds and waits on the descriptor only when it holds
// no byte (std::streambuf's in_avail), without the C library's stdin.
#pragma once

#include <streambuf>

class DescriptorInput : public std::streambuf {
  public:
    explicit DescriptorInput(int descriptor) : descriptor_(descriptor) {}
    int Descriptor() const { return descriptor_; }

  protected:
    int_type underflow() override;

  private:
    enum { kBufferBytes = 4096 };
    int descriptor_;
    char buffer_[kBufferBytes];
};
