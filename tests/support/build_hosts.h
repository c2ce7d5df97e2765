// The host names of this build (CMake cache variables BOARD_HOST and STATIC_HOST,
// their one source), as the tests name them: the board's, on which every request
// lands, and the layout images', which pages name.
#pragma once

#if !defined(PQV_TEST_BOARD_HOST) || !defined(PQV_TEST_STATIC_HOST)
#error "PQV_TEST_BOARD_HOST and PQV_TEST_STATIC_HOST are set by the build"
#endif

namespace build {

inline constexpr char kBoardHost[] = PQV_TEST_BOARD_HOST;
inline constexpr char16_t kBoardHostWide[] = u"" PQV_TEST_BOARD_HOST;
inline constexpr char kStaticHost[] = PQV_TEST_STATIC_HOST;

}  // namespace build
