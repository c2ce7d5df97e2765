// The one entry of the platform layer's outside calls (platform/sys/sys.h) that
// the conversions the driver shares with it ask for: whether the CPU runs their
// AVX2 loops, answered as the platform answers it. The rest of the table is
// unused here.
#include "platform/sys/sys.h"

#include "platform/sys/cpu_features.h"

SysCalls sys = {.cpuHasAvx2 = CpuRunsAvx2Loops};
