// The shape of one board of the sample site: its name, topic, how many posts it
// has and how they are numbered, its notices, and how rich its page header is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/sample_board/rich_text.h"
#include "tools/sample_board/sample_board.h"

namespace sample {

struct BoardProfile {
    std::string id;
    BoardKind kind = BoardKind::Ordinary;
    RichText name;                  // the board's name as its pages show it
    int topic = 0;                  // a Topic
    int rowsPerPage = 25;           // ordinary rows a list page shows, below its notices
    int totalPosts = 0;             // ordinary posts, shown numbered totalPosts down to 1
    int topPostNumber = 0;          // the newest post's number; older ones lie below, with gaps
    std::vector<int> noticeNumbers; // shown on top of every page that has rows
    int bestRows = 3;               // rows of the popular-posts box above the list
    int relatedLinks = 12;          // links to other boards in the page header
    int minutesPerPost = 10;        // how far apart posts are in time
};

BoardProfile ProfileOf(std::string_view boardId);

// The page title of a board's list pages, exactly as the page holds it.
std::string ListTitle(const BoardProfile& board);

// Ordinary post index 0 is the newest. Its displayed number and its post number.
int DisplayNumberAt(const BoardProfile& board, int index);
int PostNumberAt(const BoardProfile& board, int index);

bool IsNotice(const BoardProfile& board, int postNumber);

// Other boards to link to from a page header: ID and name.
struct BoardLink {
    const char* id;
    const char* name;
};
BoardLink RelatedBoard(int index);
int RelatedBoardCount();

}  // namespace sample
