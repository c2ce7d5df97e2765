// The readers over the sample board's pages, as the fetch leaves them (first
// 64999 bytes, code page 949), against the board's models of those pages.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <memory>

#include "board/board_state.h"
#include "scrape/list_reader.h"
#include "scrape/post_reader.h"
#include "tests/scrape/text_forms.h"
#include "tools/sample_board/sample_board.h"

namespace {

using textforms::NarrowOfUtf8;
using textforms::FetchedForm;
using textforms::WideOfNarrow;
using textforms::WideOfUtf8;

// Two parameterised suites run the sample board's pages through the list reader and the post
// reader and hold what they read against the models. A case is a board with a page or post number,
// and the case builders ask the sample board for its boards and rows before any test body runs.
// Each test passes the page through FetchedForm, reads it, and compares titles and post text in
// UTF-16, where the readers' code page 949 and the models' UTF-8 meet in one form.
struct ListPageCase {
    std::string board;
    int page;
};

std::vector<ListPageCase> ListPageCases() {
    std::vector<ListPageCase> cases;
    for (const std::string& board : sample::KnownBoards())
        for (int page : {1, 2, 10}) cases.push_back({board, page});
    // A board named here must not also come from KnownBoards, or its page 1 would occur twice and
    // gtest refuses duplicate case names.
    for (const char* board : {"empty", "error", "huge", "slow", "x-y_9"}) cases.push_back({board, 1});
    return cases;
}

std::string ListCaseName(const ::testing::TestParamInfo<ListPageCase>& info) {
    std::string name = info.param.board + "_" + std::to_string(info.param.page);
    // gtest takes only letters, digits and underscores in a case name, so board "x-y_9" with page
    // 1 becomes "x_y_9_1".
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
}

class SampleListPages : public ::testing::TestWithParam<ListPageCase> {};

TEST_P(SampleListPages, ReadAsTheModelSays) {
    const ListPageCase& c = GetParam();
    sample::ListModel model = sample::ListOf(c.board, c.page);
    auto list = std::make_unique<ListPage>();
    ReadListPage(FetchedForm(sample::ListPage(c.board, c.page)).c_str(), list.get());

    if (model.title.empty()) {
        EXPECT_EQ(list->title, nullptr);
        EXPECT_EQ(list->rowCount, 0);
        return;
    }
    ASSERT_NE(list->title, nullptr);
    EXPECT_EQ(WideOfNarrow(list->title), WideOfUtf8(model.title));

    std::vector<std::u16string> titles;
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < model.rows.size() && i < 20; ++i) {
        const sample::ListRow& row = model.rows[i];
        if (row.notice) continue;
        titles.push_back(WideOfUtf8(row.title));
        std::string author = NarrowOfUtf8(row.author);
        rows.push_back(std::to_string(row.number) + "/" + std::to_string(row.postNumber) + "/" + author);
    }
    std::vector<std::string> read;
    std::vector<std::u16string> readTitles;
    for (int i = 0; i < list->rowCount; ++i) {
        const ListRow& row = list->rows[i];
        read.push_back(std::to_string(row.number) + "/" + std::to_string(row.postNumber) + "/" + row.author);
        readTitles.push_back(WideOfNarrow(row.title));
    }
    EXPECT_EQ(read, rows);
    EXPECT_EQ(readTitles, titles);
}

INSTANTIATE_TEST_SUITE_P(SampleBoard, SampleListPages, ::testing::ValuesIn(ListPageCases()), ListCaseName);

struct PostCase {
    std::string board;
    int postNumber;
};

// The first three ordinary posts of page 1 of every known board, the benchmark
// post, and a post of the empty board (missing) and of the error board.
std::vector<PostCase> PostCases() {
    std::vector<PostCase> cases;
    for (const std::string& board : sample::KnownBoards()) {
        int taken = 0;
        for (const sample::ListRow& row : sample::ListOf(board, 1).rows) {
            if (row.notice || taken == 3) continue;
            cases.push_back({board, row.postNumber});
            ++taken;
        }
    }
    // The benchmark post may already be among its board's first three, and adding it again would
    // give two cases the same name.
    bool benchmarkTaken = false;
    for (const PostCase& taken : cases)
        benchmarkTaken |= taken.board == sample::kBenchmarkBoard && taken.postNumber == sample::BenchmarkPostNumber();
    if (!benchmarkTaken) cases.push_back({sample::kBenchmarkBoard, sample::BenchmarkPostNumber()});
    cases.push_back({"empty", 5});
    cases.push_back({"error", 5});
    cases.push_back({"huge", 5});
    return cases;
}

// Hyphens are not replaced here, so the boards in PostCases need names that gtest accepts as they
// are.
std::string PostCaseName(const ::testing::TestParamInfo<PostCase>& info) {
    return info.param.board + "_" + std::to_string(info.param.postNumber);
}

class SamplePostPages : public ::testing::TestWithParam<PostCase> {};

TEST_P(SamplePostPages, ReadAsTheModelSays) {
    const PostCase& c = GetParam();
    std::vector<char> postText(kBufferSize);
    std::string page = FetchedForm(sample::PostPage(c.board, c.postNumber));
    int length = ReadPost(page.c_str(), postText.data());
    std::string text(postText.data(), static_cast<std::size_t>(length));
    EXPECT_EQ(WideOfNarrow(text), WideOfUtf8(sample::PostText(sample::PostOf(c.board, c.postNumber))));
}

INSTANTIATE_TEST_SUITE_P(SampleBoard, SamplePostPages, ::testing::ValuesIn(PostCases()), PostCaseName);

}  // namespace
