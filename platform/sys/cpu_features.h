// Whether the CPU can run the code page services' AVX2 conversion loops: AVX2,
// and BMI and POPCNT, which the loops use beside it. Asked once; false off
// x86-64 or with another compiler. Shared by sys.cpp and the desktop test
// driver's table, which run the same loops.
#pragma once

inline bool CpuRunsAvx2Loops() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    static const bool has =
        __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("popcnt");
    return has;
#else
    return false;
#endif
}
