// The page fetch against a host of the test's own: the page it returns, the
// progress texts it shows (every one, in order), and what it sends.
#include <windows.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <ostream>

#include <gtest/gtest.h>

#include "board/board_state.h"
#include "board/fetch.h"
#include "tests/support/case_name.h"
#include "tests/support/inet_fixture.h"
#include "tests/support/tls_host.h"
#include "tests/ui/screen_fixture.h"
#include "ui/list_screen.h"
#include "ui/post_screen.h"
#include "ui/resources/resource.h"
#include "ui/screens.h"

namespace {

using inettest::HeaderOf;
using inettest::RequestLine;
using loopback::Answer;
using loopback::Reply;
using testscreens::TextOf;

const std::u16string& kOpening = testscreens::kTextOpening;
const std::u16string& kDownloading = testscreens::kTextDownloading;
const std::u16string& kDone = testscreens::kTextDone;
const std::u16string& kProcessing = testscreens::kTextProcessing;
const std::u16string& kFailed = testscreens::kTextFailed;

// The downloading text with one ▷ for each read so far: Marked(0) is kDownloading itself,
// Marked(2) ends in ▷▷.
std::u16string Marked(int marks) {
    std::u16string text = kDownloading;
    for (int i = 0; i < marks; ++i) text += u"▷";
    return text;
}

// What the list status line shows over a fetch whose body took marks reads.
std::vector<std::u16string> ListSequence(int marks, const std::u16string& closing = kDone) {
    // The result holds marks + 3 texts: opening, downloading, one for each mark, closing.
    // ListSequence(2) is opening, downloading, ▷, ▷▷, done. The tests below take 3 from the
    // recorded size to get the number of reads back.
    std::vector<std::u16string> texts = {kOpening, kDownloading};
    for (int i = 1; i <= marks; ++i) texts.push_back(Marked(i));
    texts.push_back(closing);
    return texts;
}

// What the post text box shows over such a fetch.
std::vector<std::u16string> PostSequence(int marks) {
    // No opening and no bare downloading text here: the box keeps the previous post until the
    // first read has ended, so its first text already has one mark. PostSequence(2) gives three
    // texts.
    std::vector<std::u16string> texts;
    for (int i = 1; i <= marks; ++i) texts.push_back(Marked(i));
    texts.push_back(kProcessing);
    return texts;
}

// Every text set on a recorded control, and a hook that sees each one first.
struct Recorded {
    HWND control;
    std::vector<std::u16string> texts;
};
// Entry 0 is the list's status line and entry 1 the post's text box. SetUp fills it in that order,
// and StatusTexts and PostTexts rely on it.
std::vector<Recorded> recorded;
// One procedure serves both recorded controls, which works because both are EDIT controls and so
// share their class's window procedure.
WNDPROC originalProc;
std::function<void(HWND, const std::u16string&)> onText;

LRESULT CALLBACK RecordSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETTEXT) {
        std::u16string text(reinterpret_cast<LPCWSTR>(lParam));
        // The hook runs before the control is given the message, so a hook that reads the control
        // still finds the old text there. PostFetchShowsNothingUntilTheFirstReadEnded depends on
        // this order.
        if (onText) onText(window, text);
        for (Recorded& entry : recorded)
            if (entry.control == window) entry.texts.push_back(text);
    }
    // Every message is passed on, WM_SETTEXT too, so the control really takes the text and TextOf
    // can be compared with the record.
    return CallWindowProcW(originalProc, window, message, wParam, lParam);
}

// The number of ▷ in a text, which equals the number of reads ended when that text is shown.
// SetUp's hook turns it into the gate to open.
int MarksIn(const std::u16string& text) {
    int marks = 0;
    for (char16_t c : text) marks += c == u'▷';
    return marks;
}

class FetchTest : public inettest::InetTest {
public:
    void SetUp() override {
        InetTest::SetUp();
        listWindow = CreateWindowExW(0, u"STATIC", u"list", 0, 0, 0, 0, 0, nullptr, nullptr,
                                     nullptr, nullptr);
        status = Child(listWindow, u"EDIT", IDC_LIST_STATUS);
        pageNumber = Child(listWindow, u"STATIC", IDC_PAGE_NUMBER);
        rows = Child(listWindow, u"LISTBOX", IDC_LIST_ROWS);
        postWindow = CreateWindowExW(0, u"STATIC", u"post", 0, 0, 0, 0, 0, nullptr, nullptr,
                                     nullptr, nullptr);
        postText = Child(postWindow, u"EDIT", IDC_POST_TEXT);
        screens.listWindow = listWindow;
        screens.postWindow = postWindow;
        recorded = {{status, {}}, {postText, {}}};
        originalProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(status, GWLP_WNDPROC));
        SetWindowLongPtrW(status, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordSubclassProc));
        SetWindowLongPtrW(postText, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordSubclassProc));
        // The n-th mark opens gate n, so a scripted body arrives read by read.
        onText = [this](HWND, const std::u16string& text) { server.OpenGate(MarksIn(text)); };
        page.assign(kBufferSize, 'G');
    }
    void TearDown() override {
        onText = nullptr;
        DestroyWindow(listWindow);
        DestroyWindow(postWindow);
        InetTest::TearDown();
    }

    static HWND Child(HWND parent, LPCWSTR className, int id) {
        // For a child window the menu argument carries the control's id, which is how a control
        // can be found from its parent.
        return CreateWindowExW(0, className, u"", WS_CHILD, 0, 0, 0, 0, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    }

    const std::vector<std::u16string>& StatusTexts() const { return recorded[0].texts; }
    const std::vector<std::u16string>& PostTexts() const { return recorded[1].texts; }
    // Reads up to the first NUL, so it needs a page that FetchPage has already filled or cleared.
    // Fresh from SetUp the buffer has no terminator.
    std::string Page() const { return std::string(page.data(), std::strlen(page.data())); }

    HWND listWindow, status, pageNumber, rows, postWindow, postText;
    std::vector<char> page;  // on the heap, so the sanitizer sees a write past it
};

std::string HeadOf(const std::string& body) { return Head(Reply{200, body}); }

// A body of parts, each sent once the previous one has been read.
Answer InReads(const std::vector<std::string>& parts) {
    // The head is made for the whole body, although only the first part goes out with it. Part i
    // then waits for gate i, which opens when the text with i marks is shown. With "abc", "def",
    // "ghi" the host sends "def" only after the first ▷, so the parts cannot run together into one
    // read and the count of marks is exact.
    std::string body;
    for (const std::string& part : parts) body += part;
    Answer answer{loopback::Send(HeadOf(body) + parts[0])};
    for (std::size_t i = 1; i < parts.size(); ++i) {
        answer.push_back(loopback::WaitForGate(static_cast<int>(i)));
        answer.push_back(loopback::Send(parts[i]));
    }
    return answer;
}

const std::string kKoreanUtf8 =
    "<title>\xEA\xB3\xB5\xEC\xA7\x80 \xEA\xB2\x8C\xEC\x8B\x9C\xED\x8C\x90</title>"  // 공지 게시판
    "\xEA\xB0\xA4\xEB\x9F\xAC\xEB\xA6\xAC \xE2\x96\xB7 \xEC\x99\x84\xEB\xA3\x8C";  // 갤러리 ▷ 완료
// The same text as kKoreanUtf8: each Korean syllable and the ▷ shrink from three bytes to two,
// while the tags and blanks stay as they are.
const std::string kKorean949 =
    "<title>\xB0\xF8\xC1\xF6 \xB0\xD4\xBD\xC3\xC6\xC7</title>"  // 공지 게시판
    "\xB0\xB6\xB7\xAF\xB8\xAE \xA2\xB9 \xBF\xCF\xB7\xE1";       // 갤러리 ▷ 완료

struct PageCase {
    const char* name;
    std::vector<Answer> answers;
    std::string page;  // code page 949
    int marks;         // reads, the last one included
};
// GoogleTest calls this to show the parameter in its messages; without it the whole struct would
// be printed as raw bytes.
void PrintTo(const PageCase& testCase, std::ostream* out) { *out << testCase.name; }

class FetchPageTest : public FetchTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(FetchPageTest, ListFetchFillsPageWithAMarkForEveryRead) {
    // The scripted answers are used one after the other; the redirect case needs two, one for the
    // first path and one for the path it is sent on to.
    for (const Answer& answer : GetParam().answers) server.Script(answer);
    ASSERT_EQ(FetchPage(ListFetchProfile, "list.php?page=1&id=abc", page.data()), kFetchComplete);
    EXPECT_EQ(Page(), GetParam().page);
    EXPECT_EQ(StatusTexts(), ListSequence(GetParam().marks));
    EXPECT_TRUE(PostTexts().empty());
    EXPECT_EQ(TextOf(status), kDone);
}

TEST_P(FetchPageTest, PostFetchShowsNothingUntilTheFirstReadEnded) {
    SetWindowTextW(postText, u"previous post");
    // Setting the old text went through the recorder as well, so its entry is removed before the
    // fetch starts.
    recorded[1].texts.clear();
    std::vector<std::u16string> textBefore;
    // This replaces SetUp's hook, so it has to open the gates itself; otherwise the bodies from
    // InReads would stop after their first part. Only the first text set on the box is looked at,
    // and what the box held just before it is kept for the check below.
    onText = [&](HWND window, const std::u16string& text) {
        if (window == postText && textBefore.empty()) textBefore.push_back(TextOf(postText));
        server.OpenGate(MarksIn(text));
    };
    for (const Answer& answer : GetParam().answers) server.Script(answer);
    ASSERT_EQ(FetchPage(PostFetchProfile, "list.php?id=abc&no=5", page.data()), kFetchComplete);
    EXPECT_EQ(Page(), GetParam().page);
    EXPECT_EQ(PostTexts(), PostSequence(GetParam().marks));
    EXPECT_EQ(textBefore, std::vector<std::u16string>{u"previous post"});
    EXPECT_TRUE(StatusTexts().empty());
}

// Marks are one more than the reads that brought bytes, since the read that finds the end counts
// too: an empty body gives 1, "abc" gives 2. In NulEndsItsReadOnly the read "ab", NUL, "cd" adds
// just "ab", and the next read goes on behind it, giving "abef". KoreanSplitAcrossReads cuts at
// byte 8: <title> takes seven, so the cut falls after the first of the three bytes of 공, and the
// text comes out right only if the conversion waits for the whole page.
INSTANTIATE_TEST_SUITE_P(
    Pages, FetchPageTest,
    ::testing::Values(
        PageCase{"EmptyBody", {Respond(Reply{200, ""})}, "", 1},
        PageCase{"OneRead", {Respond(Reply{200, "abc"})}, "abc", 2},
        PageCase{"ThreeReads", {InReads({"abc", "def", "ghi"})}, "abcdefghi", 4},
        PageCase{"NulEndsItsReadOnly", {InReads({std::string("ab\0cd", 5), "ef"})}, "abef", 3},
        PageCase{"NotFoundBodyIsThePage", {Respond(Reply{404, "<p>gone</p>"})}, "<p>gone</p>", 2},
        PageCase{"ServerErrorBodyIsThePage", {Respond(Reply{500, "oops"})}, "oops", 2},
        PageCase{"KoreanTo949", {Respond(Reply{200, kKoreanUtf8})}, kKorean949, 2},
        PageCase{"GzipKoreanTo949",
                 {Respond(Reply{200, kKoreanUtf8, {}, Reply::Framing::contentLength, 0, true})},
                 kKorean949,
                 2},
        PageCase{"KoreanSplitAcrossReads",
                 {InReads({kKoreanUtf8.substr(0, 8), kKoreanUtf8.substr(8)})},
                 kKorean949,
                 3},
        PageCase{"RedirectFollowed",
                 {Respond(Reply{302, "moved", {"Location: /list.php?page=2&id=abc"}}),
                  Respond(Reply{200, "there"})},
                 "there",
                 2}),
    CaseName());

// The request each screen's profile sends.
struct WireCase {
    const char* name;
    const FetchProfile* profile;
    const char* path;
    const char* agent;
};

class FetchWireTest : public FetchTest, public ::testing::WithParamInterface<WireCase> {};

TEST_P(FetchWireTest, SendsAGetOfThePathToTheBoardHostWithTheAgentAndNoCache) {
    const WireCase& c = GetParam();
    server.Script(Respond(Reply{200, "ok"}));
    ASSERT_EQ(FetchPage(*c.profile, c.path, page.data()), kFetchComplete);
    auto requests = server.Requests();
    // Stops the test here unless exactly one request came, because the checks below read
    // requests[0].
    ASSERT_EQ(requests.size(), 1u);
    // The request line holds the full address and not just the path, which is the form a client
    // uses towards a proxy.
    EXPECT_EQ(RequestLine(requests[0]),
              "GET http://" + std::string(build::kBoardHost) + "/" + c.path + " HTTP/1.1");
    EXPECT_EQ(HeaderOf(requests[0], "Host"), build::kBoardHost);
    EXPECT_EQ(HeaderOf(requests[0], "User-Agent"), c.agent);
    EXPECT_EQ(HeaderOf(requests[0], "Cache-Control"), "no-cache");
    EXPECT_EQ(HeaderOf(requests[0], "Pragma"), "no-cache");
}

INSTANTIATE_TEST_SUITE_P(
    Requests, FetchWireTest,
    ::testing::Values(WireCase{"List", &ListFetchProfile, "list.php?page=3&id=abc", "HTTPTEST"},
                      WireCase{"Post", &PostFetchProfile, "list.php?id=abc&no=123", "HTTPTEST2"}),
    CaseName());

// The list's reset runs once connected, before the request goes out.
TEST_F(FetchTest, ListResetRunsBeforeTheRequest) {
    board.pageNumber = 3;
    board.rowCount = 7;
    SendMessageW(rows, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"old row"));
    // Both start at -1, a value no count can have, so a hook that never saw the downloading text
    // fails the checks instead of passing as 0.
    int rowsAtSend = -1;
    int requestsAtSend = -1;
    onText = [&](HWND, const std::u16string& text) {
        // Only the bare text matches; those with marks differ from kDownloading. It is the last
        // text set before the request, so the counts taken here show the rows already cleared
        // while the host has received nothing.
        if (text == kDownloading) {
            rowsAtSend = static_cast<int>(SendMessageW(rows, LB_GETCOUNT, 0, 0));
            requestsAtSend = static_cast<int>(server.Requests().size());
        }
    };
    server.Script(Respond(Reply{200, "ok"}));
    ASSERT_EQ(FetchPage(ListFetchProfile, "list.php?page=3&id=abc", page.data()), kFetchComplete);
    EXPECT_EQ(rowsAtSend, 0);
    EXPECT_EQ(requestsAtSend, 0);
    EXPECT_EQ(board.rowCount, 0);
    EXPECT_EQ(TextOf(pageNumber), u"3");
}

// The page keeps its first 64999 bytes; the reading then ends, however much more
// the host would send.
struct LongCase {
    const char* name;
    Answer answer;
};
void PrintTo(const LongCase& testCase, std::ostream* out) { *out << testCase.name; }

class LongBodyTest : public FetchTest, public ::testing::WithParamInterface<LongCase> {};

// Byte i is 'a' + i % 26, so byte 0 is a, byte 25 is z and byte 26 is a again. A piece lost,
// repeated or moved shows as a break in the alphabet, unless its length is a multiple of 26.
std::string Pattern(std::size_t bytes) {
    std::string text(bytes, ' ');
    for (std::size_t i = 0; i < bytes; ++i) text[i] = static_cast<char>('a' + i % 26);
    return text;
}

TEST_P(LongBodyTest, PageKeepsItsFirst64999Bytes) {
    server.Script(GetParam().answer);
    ASSERT_EQ(FetchPage(ListFetchProfile, "list.php?page=1&id=abc", page.data()), kFetchComplete);
    EXPECT_EQ(std::strlen(page.data()), 64999u);
    EXPECT_EQ(Page(), Pattern(70000).substr(0, 64999));
    // The last byte of the 65000-byte buffer is the terminator, which is why 64999 bytes of text
    // are kept.
    EXPECT_EQ(page[64999], '\0');
    // Opening, downloading, at least one mark and the closing text make four, so the index size -
    // 2 below is valid and names the last text with marks.
    ASSERT_GE(StatusTexts().size(), 4u);
    EXPECT_EQ(StatusTexts().back(), kDone);
    // No read after the page was full: the last mark belongs to a read with bytes.
    EXPECT_EQ(MarksIn(StatusTexts()[StatusTexts().size() - 2]),
              static_cast<int>(StatusTexts().size()) - 3);
}

// The first case ends exactly at the limit and the others run past it. EndlessInOneRead announces
// 65000 bytes, one more than the page keeps, and no '#' may turn up in the page. In Endless the
// head is followed by 52 bytes, two whole alphabets, so the 26 bytes from offset 52 start again at
// a and can be repeated without breaking the pattern.
INSTANTIATE_TEST_SUITE_P(
    Long, LongBodyTest,
    ::testing::Values(
        LongCase{"Exactly64999", Respond(Reply{200, Pattern(64999)})},
        LongCase{"Seventy000", Respond(Reply{200, Pattern(70000)})},
        LongCase{"TenMegabytes", Respond(Reply{200, Pattern(70000) + std::string(10 << 20, '#')})},
        LongCase{"EndlessInOneRead",
                 {loopback::Send(HeadOf(Pattern(64999) + "#")), loopback::Send(Pattern(64999)),
                  loopback::SendForever("#")}},
        LongCase{"Endless",
                 {loopback::Send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + Pattern(52)),
                  loopback::SendForever(Pattern(70000).substr(52, 26))}}),
    CaseName());

TEST_F(FetchTest, GzipBombEndsWithAFullPage) {
    loopback::GzipBomb bomb = loopback::MakeGzipBomb();
    server.Script({loopback::Send("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n"
                                  "Connection: close\r\n\r\n" +
                                  bomb.start),
                   loopback::SendForever(bomb.segment)});
    ASSERT_EQ(FetchPage(ListFetchProfile, "list.php?page=1&id=abc", page.data()), kFetchComplete);
    // Zeros end every read's text, so the page stays empty; the reading ends
    // after 64999 bytes of body all the same, in a few reads, not at a time-out.
    EXPECT_EQ(Page(), "");
    EXPECT_EQ(StatusTexts().back(), kDone);
    // Three texts besides the marks, and room for 65 reads: 64999 bytes in 65 reads is about 1000
    // bytes a read, so fetching in much smaller pieces would fail here.
    EXPECT_LE(StatusTexts().size(), 3u + 65u);
}

// The limit has to count the bytes received, not the length of the text. The text stays at 2
// however many NULs follow, so a limit on the text would never be reached with this host.
TEST_F(FetchTest, EndlessBodyOfNulsEndsAfter64999Bytes) {
    server.Script({loopback::Send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nab"),
                   loopback::SendForever(std::string(4096, '\0'))});
    ASSERT_EQ(FetchPage(PostFetchProfile, "list.php?id=abc&no=1", page.data()), kFetchComplete);
    EXPECT_EQ(Page(), "ab");
    EXPECT_EQ(PostTexts().back(), kProcessing);
    // One closing text and up to 65 marks; the post box has no opening or downloading text to
    // count.
    EXPECT_LE(PostTexts().size(), 1u + 65u);
}

// A host that fails: the load still ends, with what arrived, and says it
// failed: "다운로드 실패" in place of the closing text, on the list's status line
// as in the post's box; and FetchPage tells a failure before any byte of the
// body from one after some. Which faults fail, and what the screens then show,
// is the fault matrix's (tests/faults), one table for the program; here only
// what the matrix cannot see: the fetch's result and its texts in order.
struct FailingHostCase {
    const char* name;
    Answer answer;
    std::string page;
    FetchResult result;  // kFetchFailed, or kFetchFailedBeforeBody when no byte came
};
void PrintTo(const FailingHostCase& testCase, std::ostream* out) { *out << testCase.name; }

class FailingHostTest : public FetchTest, public ::testing::WithParamInterface<FailingHostCase> {};

TEST_P(FailingHostTest, LoadEndsWithWhatArrivedAndSaysItFailed) {
    server.Script(GetParam().answer);
    ASSERT_EQ(FetchPage(ListFetchProfile, "list.php?page=1&id=abc", page.data()), GetParam().result);
    EXPECT_EQ(Page(), GetParam().page);
    ASSERT_GE(StatusTexts().size(), 4u);
    EXPECT_EQ(StatusTexts().back(), kFailed);
    int marks = static_cast<int>(StatusTexts().size()) - 3;
    EXPECT_EQ(StatusTexts(), ListSequence(marks, kFailed));
}

TEST_P(FailingHostTest, PostLoadSaysItFailedInTheBox) {
    server.Script(GetParam().answer);
    ASSERT_EQ(FetchPage(PostFetchProfile, "list.php?id=abc&no=5", page.data()), GetParam().result);
    // Calling back() on an empty vector is undefined, so the test stops here if nothing was shown.
    ASSERT_FALSE(PostTexts().empty());
    EXPECT_EQ(PostTexts().back(), kFailed);
    EXPECT_EQ(TextOf(postText), kFailed);
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, FailingHostTest,
    ::testing::Values(
        FailingHostCase{"ResetBeforeHeaders", {loopback::Reset()}, "", kFetchFailedBeforeBody},
        FailingHostCase{"ResetMidBody",
                        {loopback::Send(HeadOf("0123456789") + "01234"), loopback::WaitForGate(1),
                         loopback::Reset()},
                        "01234",
                        kFetchFailed}),
    CaseName());

// A board host that moved to https on the same name: its plain pages redirect
// there. Its page is read from a host whose certificate holds, and a host
// whose certificate fails the check gives a failed load that says so.
TEST_F(FetchTest, ABoardThatMovedToHttpsReadsOnlyFromAVerifiedHost) {
    for (inettest::Shown shown : {inettest::Shown::valid, inettest::Shown::expired}) {
        SCOPED_TRACE(shown == inettest::Shown::valid ? "valid" : "expired");
        inettest::TlsBoardHost host(shown);
        if (!host.Ready()) GTEST_SKIP() << host.Why();
        Reply moved{301, ""};
        moved.headers = {"Location: https://" + std::string(build::kBoardHost) + "/list.php?page=1&id=cooking"};
        server.Script(loopback::Respond(moved));
        FetchResult result = FetchPage(ListFetchProfile, "list.php?page=1&id=cooking", page.data());
        if (shown == inettest::Shown::valid) {
            EXPECT_EQ(result, kFetchComplete);
            EXPECT_NE(Page().find("<title>"), std::string::npos);
            EXPECT_NE(StatusTexts().back(), kFailed);
        } else {
            EXPECT_EQ(result, kFetchFailedBeforeBody);
            EXPECT_EQ(Page(), "");
            EXPECT_EQ(StatusTexts().back(), kFailed);
        }
    }
}

TEST_F(FetchTest, RefusedConnectionGivesAnEmptyPageAndAFailure) {
    loopback::RefusingPort refusing;
    // The fetch goes by way of this proxy address, where nothing accepts a connection. The last
    // argument makes setenv replace a value already set.
    setenv("http_proxy", refusing.ProxyUrl().c_str(), 1);
    board.rowCount = 7;
    ASSERT_EQ(FetchPage(ListFetchProfile, "list.php?page=1&id=abc", page.data()), kFetchFailedBeforeBody);
    EXPECT_EQ(Page(), "");
    // The read that failed still adds its mark, so there is one although no byte came.
    EXPECT_EQ(StatusTexts(), ListSequence(1, kFailed));
    EXPECT_EQ(board.rowCount, 0);  // connected, as far as the fetch can tell
}

// No Internet handle, or no connection: not connected, the page empty, and
// nothing else changes.
struct RefusalCase {
    const char* name;
    bool refuseOpen;
    bool list;
};
void PrintTo(const RefusalCase& testCase, std::ostream* out) { *out << testCase.name; }

class FetchRefusalTest : public FetchTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(FetchRefusalTest, AnswersNotConnectedAndLeavesTheScreenAsItWas) {
    inetTestHooks.refuseOpen = GetParam().refuseOpen;
    // Exactly one of the two steps is refused in each case: opening the Internet handle or, with
    // that granted, the connection.
    inetTestHooks.refuseConnect = !GetParam().refuseOpen;
    board.rowCount = 7;
    board.pageNumber = 4;
    // The label says 2 while board.pageNumber is 4, and the row counts are not zero either, so a
    // list reset that ran by mistake would change what is checked below.
    SetWindowTextW(pageNumber, u"2");
    SendMessageW(rows, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"old row"));
    SetWindowTextW(postText, u"previous post");
    recorded[1].texts.clear();

    const FetchProfile& profile = GetParam().list ? ListFetchProfile : PostFetchProfile;
    EXPECT_EQ(FetchPage(profile, "list.php?page=4&id=abc", page.data()), kFetchNotConnected);
    // Looks at the whole buffer and not just its first byte: SetUp filled it with 'G', so every
    // byte must have been cleared even though nothing was fetched.
    EXPECT_TRUE(std::all_of(page.begin(), page.end(), [](char c) { return c == 0; }));
    if (GetParam().list) {
        // The opening text is set before the connection is tried, and no failure text follows it;
        // the line is left showing the opening text.
        EXPECT_EQ(StatusTexts(), std::vector<std::u16string>{kOpening});
        EXPECT_EQ(TextOf(status), kOpening);
    } else {
        EXPECT_TRUE(StatusTexts().empty());
    }
    EXPECT_TRUE(PostTexts().empty());
    EXPECT_EQ(TextOf(postText), u"previous post");
    EXPECT_EQ(board.rowCount, 7);
    EXPECT_EQ(TextOf(pageNumber), u"2");
    EXPECT_EQ(SendMessageW(rows, LB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(server.Connections(), 0);
}

INSTANTIATE_TEST_SUITE_P(Refusals, FetchRefusalTest,
                         ::testing::Values(RefusalCase{"ListNoInternetHandle", true, true},
                                           RefusalCase{"ListNoConnection", false, true},
                                           RefusalCase{"PostNoInternetHandle", true, false},
                                           RefusalCase{"PostNoConnection", false, false}),
                         CaseName());

}  // namespace
