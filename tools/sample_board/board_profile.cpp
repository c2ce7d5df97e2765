/*
 * Works out what a sample board looks like from its ID alone. ProfileOf classifies the ID with
 * KindOf, draws the board's figures from a seed of that ID, then lets a table entry replace some
 * of them. The functions on a finished profile turn a post index, 0 for the newest, into the
 * number shown and the post number. Nothing is kept between calls; callers hold the profile.
 */
#include "tools/sample_board/board_profile.h"

#include <algorithm>

#include "tools/sample_board/seed.h"
#include "tools/sample_board/words.h"

namespace sample {

namespace {

// An entry replaces drawn values in ProfileOf; minutesPerPost is not among them and stays seeded
// for known boards too.
struct KnownBoard {
    const char* id;
    const char* name;  // plain, '&' standing for "&amp;"
    int topic;
    int rowsPerPage;
    int notices;
    int totalPosts;
    int bestRows;
    int relatedLinks;
};

// Boards with names and topics of their own. "small" runs out of posts on page 3;
// "bicycle" shows exactly 20 rows a page, notices included.
const KnownBoard kKnownBoards[] = {
    {"cooking", "요리", kCooking, 25, 3, 48213, 3, 12},
    {"travel", "여행", kTravel, 30, 1, 20517, 3, 16},
    {"baseball", "야구", kBaseball, 30, 2, 912345, 30, 64},
    {"cat", "고양이", kCats, 24, 0, 7731, 3, 10},
    {"bicycle", "자전거", kBicycles, 18, 2, 15402, 4, 12},
    {"camping", "캠핑", kCamping, 28, 1, 9310, 3, 14},
    {"food", "먹거리 & 맛집", kFood, 26, 3, 33008, 5, 20},
    {"small", "소모임", kEveryday, 20, 1, 47, 2, 6},
};

struct ReservedBoard {
    const char* id;
    BoardKind kind;
};

const ReservedBoard kReservedBoards[] = {
    {"error", BoardKind::Error},   {"empty", BoardKind::Empty},         {"slow", BoardKind::Slow},
    {"broken", BoardKind::Broken}, {"status404", BoardKind::Status404}, {"huge", BoardKind::Huge},
};

const BoardLink kRelatedBoards[] = {
    {"soccer", "축구"},       {"basketball", "농구"},   {"volleyball", "배구"},  {"golf", "골프"},
    {"fishing", "낚시"},      {"hiking", "등산"},       {"running", "달리기"},   {"swimming", "수영"},
    {"dog", "강아지"},        {"hamster", "햄스터"},    {"plants", "식물"},      {"aquarium", "물생활"},
    {"coffee", "커피"},       {"bread", "제빵"},        {"drama", "드라마"},     {"movie", "영화"},
    {"music", "음악"},        {"guitar", "기타"},       {"piano", "피아노"},     {"drawing", "그림"},
    {"photo", "사진"},        {"camera", "카메라"},     {"phone", "휴대폰"},     {"laptop", "노트북"},
    {"game", "게임"},         {"boardgame", "보드게임"}, {"books", "도서"},      {"study", "공부"},
    {"english", "영어"},      {"job", "취업"},          {"car", "자동차"},       {"motorcycle", "오토바이"},
    {"interior", "인테리어"}, {"diy", "만들기"},        {"knitting", "뜨개질"},  {"fashion", "패션"},
    {"shoes", "신발"},        {"watch", "시계"},        {"perfume", "향수"},     {"beauty", "화장품"},
    {"diet", "다이어트"},     {"health", "헬스"},       {"yoga", "요가"},        {"baby", "육아"},
    {"wedding", "결혼"},      {"army", "군대"},         {"school", "학교"},      {"univ", "대학"},
    {"weather", "날씨"},      {"stock", "주식"},        {"realty", "부동산"},    {"history", "역사"},
    {"science", "과학"},      {"space", "우주"},        {"train", "철도"},       {"airplane", "비행기"},
    {"lego", "레고"},         {"figure", "피규어"},     {"anime", "애니"},       {"comic", "만화"},
};

bool IsBoardIdByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

}  // namespace

// List pages write the ID unescaped into links and attributes, so the accepted bytes must not come
// to include quotes, '<' or '&'. The length is 1 to 50 bytes. Reserved IDs match case-sensitively,
// so "Error" is an ordinary board.
BoardKind KindOf(std::string_view boardId) {
    if (boardId.empty() || boardId.size() > 50 || !std::all_of(boardId.begin(), boardId.end(), IsBoardIdByte)) {
        return BoardKind::Invalid;
    }
    for (const ReservedBoard& reserved : kReservedBoards) {
        if (boardId == reserved.id) return reserved.kind;
    }
    return BoardKind::Ordinary;
}

std::vector<std::string> KnownBoards() {
    std::vector<std::string> ids;
    for (const KnownBoard& known : kKnownBoards) ids.emplace_back(known.id);
    return ids;
}

BoardProfile ProfileOf(std::string_view boardId) {
    BoardProfile board;
    board.id = std::string(boardId);
    board.kind = KindOf(boardId);
    // The draws below come from one sequence and are made for known boards as well. Adding,
    // dropping or moving one changes the values drawn after it.
    Seed seed = SeedFor(boardId, "board", 0);
    int notices = seed.Between(0, 3);
    board.rowsPerPage = seed.Between(20, 30);
    board.totalPosts = seed.Between(2000, 400000);
    board.minutesPerPost = seed.Between(2, 40);
    board.topic = kEveryday;
    if (board.kind == BoardKind::Invalid) {
        board.name.Text("?");
    } else {
        board.name.Text(boardId);
    }
    for (const KnownBoard& known : kKnownBoards) {
        if (boardId != known.id) continue;
        board.name = Rich(known.name);
        board.topic = known.topic;
        board.rowsPerPage = known.rowsPerPage;
        board.totalPosts = known.totalPosts;
        board.bestRows = known.bestRows;
        board.relatedLinks = known.relatedLinks;
        notices = known.notices;
    }
    // Has to precede the numbering below, which uses totalPosts. An empty board may still get
    // notices, but its list pages show none.
    if (board.kind == BoardKind::Empty) board.totalPosts = 0;
    // Post numbers run from topPostNumber down to just above `older`, three
    // numbers a post at most; notices are older posts below that range.
    int older = seed.Between(50, 5000);
    // With older = 100 and the 47 posts of "small" this is 241; the last post, index 46, then gets
    // 103, 102 or 101, still above every notice.
    board.topPostNumber = 3 * board.totalPosts + older;
    // A number already taken is drawn again. At most three are wanted out of at least 50, so few
    // draws are wasted.
    while (static_cast<int>(board.noticeNumbers.size()) < notices) {
        int number = seed.Between(1, older);
        if (std::find(board.noticeNumbers.begin(), board.noticeNumbers.end(), number) == board.noticeNumbers.end()) {
            board.noticeNumbers.push_back(number);
        }
    }
    // Sorting through reverse iterators gives descending order, newest notice first.
    std::sort(board.noticeNumbers.rbegin(), board.noticeNumbers.rend());
    return board;
}

std::string ListTitle(const BoardProfile& board) {
    return board.name.Markup() + " 갤러리 - Quenvale";
}

int DisplayNumberAt(const BoardProfile& board, int index) {
    return board.totalPosts - index;
}

// The gap is seeded by the index, so an index gets the same number on every call. With
// topPostNumber 1000, index 10 gives 970 to 968 and index 11 gives 967 to 965: the ranges never
// meet, so numbers are unique and fall as the index rises.
int PostNumberAt(const BoardProfile& board, int index) {
    // Deleted posts leave gaps of up to two numbers between neighbours.
    return board.topPostNumber - 3 * index - SeedFor(board.id, "gap", index).Below(3);
}

bool IsNotice(const BoardProfile& board, int postNumber) {
    return std::find(board.noticeNumbers.begin(), board.noticeNumbers.end(), postNumber) !=
           board.noticeNumbers.end();
}

// The index must not be negative. It wraps past the end because a profile may ask for more links
// than the table has: "baseball" wants 64, and entry 60 is "soccer" again.
BoardLink RelatedBoard(int index) {
    return kRelatedBoards[index % RelatedBoardCount()];
}

int RelatedBoardCount() {
    return static_cast<int>(sizeof kRelatedBoards / sizeof kRelatedBoards[0]);
}

}  // namespace sample
