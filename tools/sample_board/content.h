// What the sample board's posts say and who wrote them: a post's title, author
// and counts, its body and its comments, all seeded by board ID and post number.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/sample_board/board_profile.h"
#include "tools/sample_board/rich_text.h"

namespace sample {

// A writer of a post or a comment: a member (user ID) or a guest (partial address).
struct Person {
    RichText nick;
    std::string userId;       // members only
    std::string address;      // guests only, as the site shows it: "211.36"
    bool gallogLink = false;  // a member whose name links to their own page
    bool Guest() const { return userId.empty(); }
};

// The author text a cell extraction reads out of any of the author cells below.
std::string AuthorText(const Person& person);
// Inside the list's author cell.
std::string ListAuthorCell(const Person& person, std::string_view staticHost);
// Inside the post page's author cell, from the "nameSearch" span on.
std::string PostAuthorCell(const Person& person, std::string_view staticHost);
// Inside a comment's name cell; its name stretch ends at the span's close.
std::string CommentNameCell(const Person& person);

struct PostMeta {
    int number = 0;
    bool notice = false;
    bool hot = false;       // a long post with many comments
    bool picture = false;   // begins with a picture
    RichText title;
    Person author;
    int commentCount = 0;
    int hits = 0;
    int recommends = 0;
    long long minutesBack = 0;  // how long before the sample site's "now" it was posted
};

PostMeta MetaOf(const BoardProfile& board, int postNumber);

RichText BodyOf(const BoardProfile& board, const PostMeta& post, std::string_view staticHost);

struct CommentEntry {
    Person author;
    RichText text;
};

std::vector<CommentEntry> CommentsOf(const BoardProfile& board, const PostMeta& post,
                                     std::string_view staticHost);

// The time a number of minutes before the sample site's "now" (2008-06-30 23:40):
// "HH:MM" on that day and "MM.DD" before it, as lists show it; or in full.
std::string ListDate(long long minutesBack);
std::string FullDate(long long minutesBack, int seconds);

}  // namespace sample
