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
};

// Pages 1 to 10 of any board. Reserved board IDs keep their meaning for the host.
ListModel ListOf(std::string_view boardId, int page);
std::string ListPage(std::string_view boardId, int page);

// The post with the given number on a board; every post number has content.
PostModel PostOf(std::string_view boardId, int postNumber);
std::string PostPage(std::string_view boardId, int postNumber);

// The post text the post reader assembles for a model (UTF-8, CR LF line breaks).
std::string PostText(const PostModel& post);

}  // namespace sample
