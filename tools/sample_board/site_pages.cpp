// The site's pages that belong to no board, the host of the layout images that pages
// name, and the well-known benchmark pages.
#include "tools/sample_board/board_profile.h"
#include "tools/sample_board/sample_board.h"

// The layout images' host comes from the build (CMake cache variable STATIC_HOST),
// its one source.
#ifndef PQV_STATIC_HOST
#error "PQV_STATIC_HOST is set by the build"
#endif

namespace sample {

const char kDefaultStaticHost[] = PQV_STATIC_HOST;

std::string ErrorPage() {
    return "<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n</head>\n"
           "<body>\n<script type=\"text/javascript\">\n"
           "alert('해당 갤러리나 게시물이 존재하지 않습니다.');\nhistory.back();\n</script>\n"
           "</body>\n</html>\n";
}

std::string NotFoundPage() {
    return "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML 2.0//EN\">\n<html><head>\n<title>404 Not Found</title>\n"
           "</head><body>\n<h1>Not Found</h1>\n<p>The requested URL was not found on this server.</p>\n"
           "</body></html>\n";
}

int BenchmarkPostNumber() {
    static const int number = PostNumberAt(ProfileOf(kBenchmarkBoard), 0);
    return number;
}

std::string BenchmarkListPage() {
    return ListPage(kBenchmarkBoard, kBenchmarkPage);
}

std::string BenchmarkPostPage() {
    return PostPage(kBenchmarkBoard, BenchmarkPostNumber());
}

}  // namespace sample
