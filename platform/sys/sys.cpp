#include "platform/sys/sys.h"

#include <chrono>
#include <cstdlib>

namespace {

std::uint64_t SteadyMilliseconds() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace

const SysCalls defaultSysCalls = {
    std::malloc,
    std::free,
    SteadyMilliseconds,
};

SysCalls sys = defaultSysCalls;
