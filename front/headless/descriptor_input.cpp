// The script read from a descriptor (descriptor_input.h).
#include "front/headless/descriptor_input.h"

#include "platform/sys/sys.h"

// Refills only once the buffered bytes are used up. A zero or negative count from the read is
// reported alike, as end of file.
DescriptorInput::int_type DescriptorInput::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    const long got = sys.readBytes(descriptor_, buffer_, sizeof buffer_);
    if (got <= 0) return traits_type::eof();
    setg(buffer_, buffer_, buffer_ + got);
    return traits_type::to_int_type(*gptr());
}
