// The sample board: a deterministic stand-in for the board site's pages, in UTF-8,
// with the markup the readers rely on and the table markup around it that a real
// page has. Every board ID has content, seeded by the ID. Used by the tests, the
// benchmarks, the fuzz seeds and the sample board host.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sample {

// One row of a list page, as the page shows it (UTF-8).
//
// A notice row also carries the post number of its link and the title and author
// texts that the same extractions would give (the title from its title cell's
// start); the reader stores none of them.
struct ListRow {
    bool notice = false;      // the number cell reads "공지"
    int number = 0;           // the displayed number (ordinary rows)
    int postNumber = 0;       // the post number in the row's link (ordinary rows)
    std::string title;        // the title's text as the reader extracts it
    std::string author;       // the author's text as the reader extracts it
};

// What a list page holds.
struct ListModel {
    std::string title;               // the page's <title> text
    std::vector<ListRow> rows;       // every row on the page, in page order (notices included)
};

// One comment of a post (UTF-8), as the reader extracts it.
struct Comment {
    std::string name;
    std::string text;
};

// What a post page holds, as the reader extracts it (UTF-8, line breaks as CR LF).
struct PostModel {
    std::string author;
    std::string title;
    std::string body;
    std::vector<Comment> comments;
    bool readable = true;     // false: the page has none of the markers (a missing post)
};

// Pages 1 to 10 of any board. Reserved board IDs keep their meaning for the host.
// Later pages go on while a board's posts last; a page below 1 reads as page 1.
ListModel ListOf(std::string_view boardId, int page);
std::string ListPage(std::string_view boardId, int page);

// The post with the given number on a board; every post number has content.
PostModel PostOf(std::string_view boardId, int postNumber);
std::string PostPage(std::string_view boardId, int postNumber);

// The post text the post reader assembles for a model (UTF-8, CR LF line breaks);
// empty for a page that is not readable.
std::string PostText(const PostModel& post);

// ---- Board IDs and what the host does with them ----

// What a board ID stands for. Every board ID of 1 to 50 letters, digits, '_' or '-'
// has content (seeded by the ID); a few are kept for the host's failure paths.
enum class BoardKind {
    Ordinary,   // a board with content
    Error,      // "error": every page is the site's error page, without any marker
    Empty,      // "empty": list pages with title and anchor but no rows; posts are missing
    Slow,       // "slow": ordinary content that the host serves slowly
    Broken,     // "broken": ordinary content; the host drops the connection half-way
    Status404,  // "status404": ordinary content that the host sends with status 404
    Huge,       // "huge": ordinary rows and posts, pages padded past 64999 bytes at the end
    Invalid,    // not a board ID: treated as "error"
};
BoardKind KindOf(std::string_view boardId);

// The boards with names and topics of their own (ordinary content).
std::vector<std::string> KnownBoards();

// The host of the site's layout images that pages name unless told otherwise:
// the build's (CMake cache variable STATIC_HOST).
extern const char kDefaultStaticHost[];

// The same pages naming another host for the layout images (the list anchor among them).
std::string ListPage(std::string_view boardId, int page, std::string_view staticHost);
std::string PostPage(std::string_view boardId, int postNumber, std::string_view staticHost);

// What the site answers for a board or post it cannot show: no title, no marker.
std::string ErrorPage();
// The page of a 404 answer for anything but list.php.
std::string NotFoundPage();

// ---- Well-known pages for benchmarks and seeds ----

// Page 1 of board "baseball" (30 rows, 2 notices, about 60 KB) and the first
// ordinary post on it (a long body and 30 comments, about 60 KB).
inline constexpr char kBenchmarkBoard[] = "baseball";
inline constexpr int kBenchmarkPage = 1;
int BenchmarkPostNumber();
std::string BenchmarkListPage();
std::string BenchmarkPostPage();

}  // namespace sample
