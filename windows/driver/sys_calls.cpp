// The one entry of the platform layer's outside calls (platform/sys/sys.h) that
// the conversions the driver shares with it ask for: whether the CPU runs their
// AVX2 loops. The rest of the table is unused here.
#include "platform/sys/sys.h"

namespace {

bool CpuHasAvx2() { return __builtin_cpu_supports("avx2"); }

}  // namespace

SysCalls sys = {.cpuHasAvx2 = CpuHasAvx2};
