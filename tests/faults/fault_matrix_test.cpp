// The whole program against a misbehaving board host: the headless program runs
// as a child process, reaching a loopback server of the test's own as its proxy,
// and every case makes one fault of the network or of the page happen, once on a
// list load and once on a post load (each a refresh of a good page). For each
// load it checks what the screen shows afterwards, that the load ended within
// the HTTP layer's time-outs (shortened through PQV_TEST_TIMEOUTS_MS), that the
// program's peak memory grew by no more than a few MiB, that the next load of a
// good page works again, and the exact request heads the server received.
// The network's quiet failures (a kept connection whose packets are dropped
// below TCP) are made in a network namespace of the case's own, with nftables,
// where one can be had: elsewhere those cases are skipped, saying why.
// With PQV_CASE_PROGRAM set (scripts/test-windows), the desktop build runs each
// row under its test driver instead, as the scripted cases do
// (tests/support/desktop_run.h): tests/cases/desktop.list names the rows it
// skips there, and why; its request heads are compared by request line and
// agent, and its peak memory, the driver's, is not weighed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/case_name.h"
#include "tests/support/child_process.h"
#include "tests/support/desktop_run.h"
#include "tests/support/headless_screen.h"
#include "tests/support/headless_session.h"
#include "tests/support/loopback_server.h"
#include "tests/support/network_namespace.h"
#include "tools/sample_board/sample_board.h"

namespace {

using loopback::Answer;
using loopback::Reply;

constexpr char kHost[] = PQV_TEST_BOARD_HOST;
constexpr char kBoard[] = "cats";
// "갤러리를 읽어들이지 못했습니다" (could not read the board), as the list shows it.
constexpr char kFailureMessage[] =
    "\xEA\xB0\xA4\xEB\x9F\xAC\xEB\xA6\xAC\xEB\xA5\xBC \xEC\x9D\xBD\xEC\x96\xB4\xEB\x93\xA4\xEC\x9D\xB4"
    "\xEC\xA7\x80 \xEB\xAA\xBB\xED\x96\x88\xEC\x8A\xB5\xEB\x8B\x88\xEB\x8B\xA4";
// "완료" (done), the status line after every list load.
constexpr char kDone[] = "\xEC\x99\x84\xEB\xA3\x8C";
// "다운로드 실패" (download failed), in place of "완료" or "처리중....." when the transfer failed.
constexpr char kFailed[] = "\xEB\x8B\xA4\xEC\x9A\xB4\xEB\xA1\x9C\xEB\x93\x9C \xEC\x8B\xA4\xED\x8C\xA8";
// "다운로드 중 ▷" (downloading, one mark): the progress text after the first read.
constexpr char kFirstMark[] = "\xEB\x8B\xA4\xEC\x9A\xB4\xEB\xA1\x9C\xEB\x93\x9C \xEC\xA4\x91 \xE2\x96\xB7";

// Peak memory may grow by this much during one faulty load (the page buffers are
// on the stack, which a good load has already grown; curl's own buffers are small:
// a receive of 64 KiB as it came, held while paused, and the layer's own for a
// gzip body, which it inflates only into the room its reader makes).
// AddressSanitizer pads every block and keeps freed ones for a while.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kMostGrowthKib = 12288;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr long kMostGrowthKib = 12288;
#else
constexpr long kMostGrowthKib = 4096;
#endif
#else
constexpr long kMostGrowthKib = 4096;
#endif
// How long a host that ends each connection after its answer (Network::quietAhead)
// lets one wait for its request: far more than the test takes to send the load.
constexpr int kAheadIdleMs = 3000;
constexpr long kClockToleranceMs = 20;  // reading the start and end a little apart
// The longest wait for what a good load or a step of the script shows: a
// deadline for a loaded machine, never a bound on how fast it is.
constexpr int kShowWaitMs = 60000;

// What the sample board gives for the board the cases read.
struct Good {
    std::string listPage;
    std::string title;
    std::vector<std::string> items;  // the titles the list shows
    int postNumber = 0;              // the first row's post
    std::string postPage;
    std::string postText;            // what the post screen shows for it
};

const Good& GoodPages() {
    static const Good good = [] {
        Good g;
        g.listPage = sample::ListPage(kBoard, 1);
        sample::ListModel list = sample::ListOf(kBoard, 1);
        g.title = list.title;
        for (std::size_t i = 0; i < list.rows.size() && i < 20; ++i) {
            if (list.rows[i].notice) continue;
            if (g.items.empty()) g.postNumber = list.rows[i].postNumber;
            g.items.push_back(list.rows[i].title);
        }
        g.postPage = sample::PostPage(kBoard, g.postNumber);
        g.postText = sample::PostText(sample::PostOf(kBoard, g.postNumber));
        return g;
    }();
    return good;
}

enum class Kind { list, post };

// The gate a load's answer waits at: one of its own, since an open gate stays open.
int GateOf(Kind kind) { return kind == Kind::list ? 1 : 2; }

// What the list shows after a load.
enum class Rows {
    none,    // no entries
    prefix,  // the good page's first entries, at least one, not all
    all,     // the good page's entries
};

// One faulty load: what the server does, and what the screen then shows.
struct Load {
    std::vector<Answer> answers;       // for the requests the load makes, in order
    bool refused = false;              // connections are refused meanwhile
    bool gated = false;                // GateOf(kind) opens once the progress shows its first mark
    // The kept connection the load will be sent on dies first, without a word:
    // its packets are dropped from then on (a quiet case's load only).
    bool dropKept = false;
    // The same of the connection opened ahead that the load will take.
    bool dropAhead = false;
    // The connection ahead that the load will take is still connecting as the
    // load starts: its host's handshake is held back until then, or, with
    // heldThrough, for the whole load (the load's request never leaves).
    bool holdAhead = false;
    bool heldThrough = false;
    int repeats = 0;                   // the page's request is sent this many times more
    std::vector<std::string> targets;  // absolute URLs requested after the page's own; none at all when refused
    int atLeastMs = 0;                 // the load cannot end before this (a time-out ends it)
    // When set, the load ends by then: a limit or the kernel ends it, not a
    // time-out (each far beyond), and the bound is far from the expected time.
    int atMostMs = 0;
    // The transfer failed (the layer ended the body with an error): the status line
    // says "다운로드 실패", and so does the post's box when no post could be read.
    bool failed = false;
    // The list: 1028 shows title (the caption too), or the failure message when
    // failure (the caption keeps the title before); the entries as rows says.
    bool failure = false;
    std::string title;
    Rows rows = Rows::none;
    // The post: 1011 shows text, or, when textPrefix, a proper non-empty prefix of it
    // (when failed and text is empty: "다운로드 실패").
    std::string text;
    bool textPrefix = false;
};

// The time-outs the program runs with: short, so that a case a time-out ends
// takes seconds, yet ten times what a good load of the sanitizer build needs on
// a loaded machine, and what a gated answer waits for the test to see its mark.
struct Timeouts {
    int connect = 5000;
    int silence = 3000;
    int response = 10000;
};
// Time-outs that no load here comes near, for the cases a limit or the
// kernel ends, so that a time-out could not be taken for them.
constexpr Timeouts kDistantTimeouts{5000, 30000, 60000};

// Where a case runs: on loopback, or in a network namespace of its own where a
// load's quiet failure is made (Load::dropKept, dropAhead, holdAhead), with a
// host that keeps its connections (so that the program keeps one and opens
// none ahead) or one that ends each after its answer (so that the program
// opens one ahead as it waits, which the load takes).
enum class Network { loopback, quietKept, quietAhead };

struct FaultCase {
    const char* name;
    Load (*make)(Kind kind, const Good& good);
    Timeouts timeouts;
    std::vector<std::string> enterBoard;  // script lines that put the board ID in box 1025
    std::string boardInPath;               // the board ID as the request target holds it
    Network network = Network::loopback;
};
void PrintTo(const FaultCase& testCase, std::ostream* out) { *out << testCase.name; }

const std::string& Page(Kind kind, const Good& good) { return kind == Kind::list ? good.listPage : good.postPage; }

std::string PageHead(int status, std::size_t length) {
    Reply reply;
    reply.status = status;
    reply.body = std::string(length, ' ');
    reply.headers = {"Content-Type: text/html; charset=utf-8"};
    return loopback::Head(reply);
}

Answer Serve(int status, const std::string& body) {
    Reply reply;
    reply.status = status;
    reply.body = body;
    reply.headers = {"Content-Type: text/html; charset=utf-8"};
    return loopback::Respond(reply);
}

// The good page, as the loads around the faulty one get it.
Answer GoodAnswer(Kind kind, const Good& good) { return Serve(200, Page(kind, good)); }

// A load that ends with the page read whole.
Load ReadsWhole(const Good& good) {
    Load load;
    load.title = good.title;
    load.rows = Rows::all;
    load.text = good.postText;
    return load;
}

// A load that gets nothing usable: the failure message, an empty post text.
Load GetsNothing() {
    Load load;
    load.failure = true;
    return load;
}

// A load whose transfer fails before anything usable arrived.
Load FailsWithNothing() {
    Load load = GetsNothing();
    load.failed = true;
    return load;
}

// A load whose transfer fails once part of the page has arrived: the title and
// some of the rows, the start of the post.
Load FailsWithAPrefix(const Good& good) {
    Load load;
    load.failed = true;
    load.title = good.title;
    load.rows = Rows::prefix;
    load.text = good.postText;
    load.textPrefix = true;
    return load;
}

// Markup that matches no marker, to pad bodies with.
std::string Filler(std::size_t bytes) {
    static const std::string piece = "<p>more of the same</p>\n";
    std::string filler;
    while (filler.size() < bytes) filler += piece;
    filler.resize(bytes);
    return filler;
}

// text with the first "from" replaced by "to".
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The post's separator line: a blank, CR LF, 14 "━", CR LF.
std::string Separator() {
    std::string line = " \r\n";
    for (int i = 0; i < 14; ++i) line += "\xE2\x94\x81";
    return line + "\r\n";
}

// Bytes that are not UTF-8: a byte never used, an overlong '<', a surrogate, a
// code point above U+10FFFF, a stray continuation byte and a sequence cut short.
constexpr char kIllFormed[] = "\xFF|\xC0\xBC|\xED\xA0\x80|\xF4\x90\x80\x80|\x80|\xE2\x82|";
// What they become on the screen: each maximal ill-formed part one U+FFFD, which
// code page 949 lacks, so one '?'; the overlong '<' is no '<'.
constexpr char kIllFormedShown[] = "?|??|???|????|?|?|";

const std::vector<FaultCase>& Cases() {
    static const std::vector<FaultCase> cases = {
        {"ConnectionRefused",
         [](Kind, const Good&) {
             Load load = FailsWithNothing();
             load.refused = true;
             return load;
         }},
        {"ResetBeforeTheHeaders",
         [](Kind, const Good&) {
             // On the connection opened ahead as the program waited: sent once
             // more on a new connection, as on a kept one, and reset again. The
             // desktop opens none ahead: once.
             Load load = FailsWithNothing();
             load.answers = {{loopback::Reset()}};
             if (!OnDesktop()) {
                 load.answers.push_back({loopback::Reset()});
                 load.repeats = 1;
             }
             return load;
         }},
        {"ResetMidBody",
         [](Kind kind, const Good& good) {
             const std::string& page = Page(kind, good);
             Load load = FailsWithAPrefix(good);
             load.answers = {{loopback::Send(PageHead(200, page.size()) + page.substr(0, page.size() / 2)),
                              loopback::WaitForGate(GateOf(kind)), loopback::Reset()}};
             load.gated = true;
             return load;
         }},
        {"ClosedMidBody",
         [](Kind kind, const Good& good) {
             // The body cut short: the connection closes before the length it announced.
             const std::string& page = Page(kind, good);
             Load load = FailsWithAPrefix(good);
             load.answers = {{loopback::Send(PageHead(200, page.size()) + page.substr(0, page.size() / 2)),
                              loopback::WaitForGate(GateOf(kind)), loopback::Close()}};
             load.gated = true;
             return load;
         }},
        {"SilentMidBody",
         [](Kind kind, const Good& good) {
             // The host stops answering halfway through the page.
             const std::string& page = Page(kind, good);
             Load load = FailsWithAPrefix(good);
             load.answers = {{loopback::Send(PageHead(200, page.size()) + page.substr(0, page.size() / 2)),
                              loopback::SilenceUntilClosed()}};
             load.atLeastMs = Timeouts{}.silence;
             return load;
         }},
        {"HeadersThenSilence",
         [](Kind kind, const Good& good) {
             Load load = FailsWithNothing();
             load.answers = {{loopback::Send(PageHead(200, Page(kind, good).size())), loopback::SilenceUntilClosed()}};
             load.atLeastMs = Timeouts{}.silence;
             return load;
         }},
        {"ShortBodyTrickledAByteEvery100ms",
         [](Kind kind, const Good&) {
             // A title and nothing else; a post of an author and nothing else.
             std::string body = kind == Kind::list ? "<title>slow</title>"
                                                   // "닉네임" (nickname) and the author cell
                                                   : "\xEB\x8B\x89\xEB\x84\xA4\xEC\x9E\x84 nameSearch>slow</td>";
             Load load;
             load.answers = {{loopback::Send(PageHead(200, body.size())), loopback::SendSlowly(body, 100)}};
             load.atLeastMs = static_cast<int>(body.size() - 1) * 100;
             load.title = "slow";
             // "이름 : " (name) the author " \r\n"; the title's marker is missing.
             load.text = "\xEC\x9D\xB4\xEB\xA6\x84 : slow \r\n";
             return load;
         },
         Timeouts{5000, 3000, 30000}},
        {"EndlessBodyFast",
         [](Kind kind, const Good& good) {
             Load load = ReadsWhole(good);
             Reply head;
             head.framing = Reply::Framing::untilClose;
             load.answers = {{loopback::Send(loopback::Head(head) + Page(kind, good)),
                              loopback::SendForever(Filler(4096))}};
             return load;
         }},
        {"EndlessBodyTrickled",
         [](Kind kind, const Good& good) {
             Load load = ReadsWhole(good);
             Reply head;
             head.framing = Reply::Framing::untilClose;
             load.answers = {{loopback::Send(loopback::Head(head) + Page(kind, good)),
                              loopback::SendForever(" ", 100)}};
             load.atLeastMs = Timeouts{}.response;
             load.failed = true;  // the response time ends it
             return load;
         }},
        {"TenMegabyteBody",
         [](Kind kind, const Good& good) {
             Load load = ReadsWhole(good);
             const std::string& page = Page(kind, good);
             load.answers = {Serve(200, page + Filler((10u << 20) - page.size()))};
             return load;
         }},
        {"GzipBomb",
         [](Kind, const Good&) {
             // A few KB that inflate to zeros without end: NULs, which the page keeps none of.
             Load load = GetsNothing();
             loopback::GzipBomb bomb = loopback::MakeGzipBomb();
             Reply head;
             head.gzip = true;
             head.framing = Reply::Framing::untilClose;
             load.answers = {{loopback::Send(loopback::Head(head) + bomb.start), loopback::SendForever(bomb.segment)}};
             return load;
         }},
        // Bodies in a coding, which the layer inflates as they are read: whole.
        {"GzipBody",
         [](Kind kind, const Good& good) {
             Load load = ReadsWhole(good);
             Reply reply;
             reply.body = Page(kind, good);
             reply.headers = {"Content-Type: text/html; charset=utf-8"};
             reply.gzip = true;
             load.answers = {loopback::Respond(reply)};
             return load;
         }},
        {"DeflateWithoutItsWrapping",
         [](Kind kind, const Good& good) {
             Load load = ReadsWhole(good);
             const std::string body = loopback::Deflated(Page(kind, good), false);
             load.answers = {{loopback::Send("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                                             "Content-Encoding: deflate\r\nContent-Length: " +
                                             std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body)}};
             return load;
         }},
        {"GzipThatIsNone",
         [](Kind, const Good&) {
             // A body its head names gzip that is no gzip at all: the read fails
             // as an answer the program could not take.
             Load load = FailsWithNothing();
             const std::string body = "<html>" + Filler(4000) + "</html>";
             load.answers = {{loopback::Send("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: " +
                                             std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body)}};
             return load;
         }},
        {"GzipBombInTwoCodings",
             [](Kind, const Good&) {
             // A GiB of zeros gzipped twice, named by two codings with a header
             // between them that looks like a status line: refused at its head.
             Load load = FailsWithNothing();
             load.answers = {{loopback::Send("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nHTTP/1.1: x\r\n"
                                             "Content-Encoding: gzip\r\nConnection: close\r\n\r\n" +
                                             loopback::GzipOfGzipBomb(1024)),
                              loopback::Close()}};
             return load;
         }},
        {"IllFormedUtf8",
         [](Kind kind, const Good& good) {
             Load load = ReadsWhole(good);
             if (kind == Kind::list) {
                 load.answers = {Serve(200, Replaced(good.listPage, "<title>" + good.title + "</title>",
                                                     "<title>" + good.title + kIllFormed + "</title>"))};
                 load.title = good.title + kIllFormedShown;
             } else {
                 // At the start of the body, after its first tag.
                 const std::string marker = "span style=line-height:160";
                 std::string page = good.postPage;
                 std::size_t at = page.find('>', page.find(marker));
                 page.insert(at + 1, kIllFormed);
                 load.answers = {Serve(200, page)};
                 load.text = Replaced(good.postText, Separator(), Separator() + kIllFormedShown);
             }
             return load;
         }},
        {"NulBytes",
         [](Kind kind, const Good& good) {
             // The bytes behind a NUL are dropped up to the end of their read; the
             // next read's are kept. The first part is one read: with its head it is
             // well under the 1 KiB the layer takes from the socket at a time, and
             // the second part is sent only once the progress shows that read's mark.
             Load load = ReadsWhole(good);
             std::string first, second;
             if (kind == Kind::list) {
                 std::size_t title = good.listPage.find("<title>") + 7;
                 first = good.listPage.substr(0, title) + "before" + std::string(1, '\0') + "dropped";
                 second = good.listPage.substr(good.listPage.find("</title>"));
                 load.title = "before";
             } else {
                 std::size_t half = 400;
                 first = good.postPage.substr(0, half) + std::string(1, '\0') + "dropped<";
                 second = good.postPage.substr(half);
             }
             load.answers = {{loopback::Send(PageHead(200, first.size() + second.size()) + first),
                              loopback::WaitForGate(GateOf(kind)), loopback::Send(second)}};
             load.gated = true;
             return load;
         }},
        {"Status404WithAPage",
         [](Kind kind, const Good& good) {
             // The status is not looked at: the body is the page.
             Load load = ReadsWhole(good);
             load.answers = {Serve(404, Page(kind, good))};
             return load;
         }},
        {"Status500WithAnErrorPage",
         [](Kind, const Good&) {
             Load load = GetsNothing();
             load.answers = {Serve(500, sample::ErrorPage())};
             return load;
         }},
        {"RedirectLoop",
         [](Kind kind, const Good& good) {
             // Ten redirects are followed; the eleventh answer ends the load as failed.
             Load load = FailsWithNothing();
             std::string self = kind == Kind::list ? "/list.php?page=1&id=cats"
                                                   : "/list.php?id=cats&no=" + std::to_string(good.postNumber);
             Reply redirect;
             redirect.status = 302;
             redirect.headers = {"Location: " + self};
             for (int i = 0; i < 11; ++i) load.answers.push_back(loopback::Respond(redirect));
             for (int i = 0; i < 10; ++i) load.targets.push_back(std::string("http://") + kHost + self);
             return load;
         }},
        {"RedirectToAnotherHost",
         [](Kind kind, const Good& good) {
             // Followed, through the same proxy, with the same agent.
             Load load = ReadsWhole(good);
             std::string elsewhere = "http://elsewhere.example/moved.php";
             Reply redirect;
             redirect.status = 302;
             redirect.headers = {"Location: " + elsewhere};
             load.answers = {loopback::Respond(redirect), GoodAnswer(kind, good)};
             load.targets = {elsewhere};
             return load;
         }},
        {"HeaderLineOfOneMegabyte",
         [](Kind kind, const Good& good) {
             // More than any header line the layer takes: the load fails.
             Load load = FailsWithNothing();
             const std::string& page = Page(kind, good);
             std::string head = PageHead(200, page.size());
             head.insert(head.find("\r\n") + 2, "X-Filler: " + std::string(1u << 20, 'a') + "\r\n");
             load.answers = {{loopback::Send(head + page)}};
             return load;
         }},
        {"HeaderLinesWithoutEnd",
         [](Kind, const Good&) {
             // Short header lines, fast and never the blank line: more header than
             // the layer holds, so the load fails well before the response time.
             Load load = FailsWithNothing();
             load.atMostMs = 20000;
             load.answers = {{loopback::Send("HTTP/1.1 200 OK\r\n"), loopback::SendForever("X-Filler: a\r\n")}};
             return load;
         },
         kDistantTimeouts},
        // The network's quiet failures, on a connection the host keeps. A kept
        // connection that died after its answer (a network change while the
        // user read): the request sent on it is never acknowledged; found out
        // in about a second, it goes again on a new connection, and the load
        // shows its page as ever, well before the silence time-out.
        {"KeptConnectionDiedWithoutAWord",
         [](Kind kind, const Good& good) {
             Load load = ReadsWhole(good);
             load.dropKept = true;
             load.answers = {GoodAnswer(kind, good)};
             load.atMostMs = 15000;
             return load;
         },
         kDistantTimeouts, {}, "", Network::quietKept},
        // A live host that thinks for 3 s on a kept connection: its TCP took
        // the request at once, and the load waits for the answer.
        {"KeptConnectionToAHostThatThinks",
         [](Kind kind, const Good& good) {
             Load load = ReadsWhole(good);
             Answer answer = GoodAnswer(kind, good);
             answer.insert(answer.begin(), loopback::Pause(3000));
             load.answers = {answer};
             load.atLeastMs = 3000;
             load.atMostMs = 3000 + 15000;
             return load;
         },
         kDistantTimeouts, {}, "", Network::quietKept},
        // Connections opened ahead as the program waited. One that died without
        // a word before the load: the request on it is never acknowledged, found
        // out in about a second as on a kept one, it goes again on a new one.
        {"AheadConnectionDiedWithoutAWord",
         [](Kind kind, const Good& good) {
             Load load = ReadsWhole(good);
             load.dropAhead = true;
             load.answers = {GoodAnswer(kind, good)};
             load.atMostMs = 15000;
             return load;
         },
         kDistantTimeouts, {}, "", Network::quietAhead},
        // One its host closes as the request arrives, before a byte of the
        // answer: sent once more on a new connection, and answered there.
        {"AheadConnectionClosedAsTheLoadStarts",
         [](Kind kind, const Good& good) {
             Load load = ReadsWhole(good);
             load.answers = {{loopback::Close()}, GoodAnswer(kind, good)};
             load.repeats = 1;
             return load;
         }},
        // One still connecting as the load starts (its first handshake packet
        // lost, the kernel sends it again a second later): the load takes it
        // once connected, and makes no second handshake beside it.
        {"AheadConnectionStillConnecting",
         [](Kind kind, const Good& good) {
             Load load = ReadsWhole(good);
             load.holdAhead = true;
             load.answers = {GoodAnswer(kind, good)};
             load.atMostMs = 15000;
             return load;
         },
         kDistantTimeouts, {}, "", Network::quietAhead},
        // One that never connects (every handshake packet lost): the load waits
        // for it no longer than the connect time-out, and fails, having asked
        // the host for nothing.
        {"AheadConnectionNeverConnects",
         [](Kind, const Good&) {
             Load load = FailsWithNothing();
             load.holdAhead = load.heldThrough = true;
             load.atLeastMs = Timeouts{}.connect;
             return load;
         },
         Timeouts{}, {}, "", Network::quietAhead},
        {"BoardIdTypedWithReservedBytes",
         [](Kind kind, const Good& good) {
             Load load = ReadsWhole(good);
             load.answers = {GoodAnswer(kind, good)};
             return load;
         },
         Timeouts{}, {"focus 1025", "type a&b#c%d?e/f g"}, "a%26b%23c%25d%3Fe%2Ff%20g"},
        {"BoardIdWithALineBreak",
         [](Kind kind, const Good& good) {
             Load load = ReadsWhole(good);
             load.answers = {GoodAnswer(kind, good)};
             return load;
         },
         Timeouts{}, {"setjson 1025 \"x&y#z%\\r\\n?/ w\""}, "x%26y%23z%25%0D%0A%3F%2F%20w"},
    };
    return cases;
}

// The request head the program sends for url with agent, as curl writes it
// through a proxy: the target in absolute form, the host, the agent, and the
// two headers that ask every cache for a fresh copy.
std::string RequestHead(const std::string& url, const std::string& agent) {
    std::size_t hostStart = url.find("//") + 2;
    std::string host = url.substr(hostStart, url.find('/', hostStart) - hostStart);
    return "GET " + url + " HTTP/1.1\r\n" + "Host: " + host + "\r\nUser-Agent: " + agent +
           "\r\nAccept: */*\r\nAccept-Encoding: gzip\r\nProxy-Connection: Keep-Alive\r\n"
           "Cache-Control: no-cache\r\nPragma: no-cache\r\n\r\n";
}

// What the desktop's request heads are compared by: the request line, the port
// left out (Wine's WinINet names the default one: tests/cases/desktop.list),
// and the agent; its other headers are WinINet's own.
std::string DesktopForm(const std::string& head) {
    std::string line = head.substr(0, head.find("\r\n"));
    const std::size_t authority = line.find("://");
    const std::size_t path = authority == std::string::npos ? std::string::npos : line.find('/', authority + 3);
    if (path != std::string::npos && path >= 3 && line.compare(path - 3, 3, ":80") == 0) line.erase(path - 3, 3);
    const std::size_t agent = head.find("\r\nUser-Agent: ");
    return line + (agent == std::string::npos ? "" : head.substr(agent, head.find("\r\n", agent + 2) - agent));
}

class FaultMatrixTest : public ::testing::TestWithParam<FaultCase> {
  protected:
    void SetUp() override {
        const FaultCase& fault = GetParam();
        if (OnDesktop()) {
            static const std::map<std::string, DesktopNote> notes = DesktopNotes();
            auto note = notes.find(std::string("Matrix/") + fault.name);
            if (note != notes.end() && note->second.what == "skip")
                GTEST_SKIP() << "on the desktop: " << note->second.reason;
            if (note != notes.end())
                needs.emplace(__FILE__, __LINE__, "on the desktop this row needs " + note->second.reason);
        }
        if (quiet && !quiet->Made()) GTEST_SKIP() << "no network namespace for the quiet failures: " << quiet->Why();
        if (fault.network == Network::quietKept) server.KeepConnectionsAlive();
        // A connection ahead that waits this long for its request is ended by
        // the host, and the program opens another: one whose handshake is held.
        if (fault.network == Network::quietAhead) server.CloseIdleAfter(kAheadIdleMs);
        if (fault.enterBoard.empty()) {
            enterBoard = {std::string("set 1025 ") + kBoard};
            boardInPath = kBoard;
        } else {
            enterBoard = fault.enterBoard;
            boardInPath = fault.boardInPath;
        }
        const Timeouts& t = fault.timeouts;
        session = std::make_unique<headless::Session>(
            CaseProgram(), std::vector<std::string>{"http_proxy=" + server.ProxyUrl(), "no_proxy", "NO_PROXY",
                                                   "PQV_TEST_TIMEOUTS_MS=" + std::to_string(t.connect) + "," +
                                                       std::to_string(t.silence) + "," + std::to_string(t.response)});
    }

    std::string ListUrl() const { return std::string("http://") + kHost + "/list.php?page=1&id=" + boardInPath; }
    std::string PostUrl() const {
        return std::string("http://") + kHost + "/list.php?id=" + boardInPath +
               "&no=" + std::to_string(GoodPages().postNumber);
    }

    // Sends lines and returns the dump that follows, within timeoutMs.
    headless::Screen Run(const std::vector<std::string>& lines, int timeoutMs) {
        headless::Screen screen;
        std::string why;
        EXPECT_TRUE(session->Send(lines));
        EXPECT_TRUE(session->AwaitDump(screen, timeoutMs, why)) << why;
        return screen;
    }

    void ExpectGoodList(const headless::Screen& screen) {
        const Good& good = GoodPages();
        EXPECT_EQ(screen.TopDialog(), 101);
        EXPECT_EQ(screen.Caption(), good.title);
        EXPECT_EQ(screen.Text(1028), good.title);
        EXPECT_EQ(screen.Text(1027), kDone);
        EXPECT_EQ(screen.Items(1007), good.items);
    }

    void ExpectGoodPost(const headless::Screen& screen) {
        EXPECT_EQ(screen.TopDialog(), 130);
        EXPECT_EQ(screen.Text(1011), GoodPages().postText);
        EXPECT_EQ(screen.Focus(), 1011);
    }

    // Refreshes the screen of kind through the fault, checks the load, then
    // refreshes it again against a good page. Adds the requests it expects.
    void RefreshThroughFault(Kind kind) {
        const FaultCase& fault = GetParam();
        const Good& good = GoodPages();
        SCOPED_TRACE(kind == Kind::list ? "the list's load" : "the post's load");
        Load load = fault.make(kind, good);
        std::string url = kind == Kind::list ? ListUrl() : PostUrl();
        std::string agent = kind == Kind::list ? "HTTPTEST" : "HTTPTEST2";
        for (Answer& answer : load.answers) server.Script(std::move(answer));
        if (load.refused) {
            server.Refuse();
        } else if (!load.heldThrough) {
            for (int i = 0; i <= load.repeats; ++i) expected.push_back(RequestHead(url, agent));
            for (const std::string& target : load.targets) expected.push_back(RequestHead(target, agent));
        }

        if (load.dropKept) {
            std::vector<int> ports = server.PeerPorts();
            ASSERT_FALSE(ports.empty());
            std::string why;
            ASSERT_TRUE(quiet->DropConnection(ports.back(), why)) << why;
        }
        // Every connection before carried one request: the one opened ahead is
        // the last, which has carried none yet.
        if (load.dropAhead) {
            ASSERT_TRUE(server.AwaitConnectionsMade(static_cast<int>(server.Requests().size()) + 1, kShowWaitMs));
            std::string why;
            ASSERT_TRUE(quiet->DropConnection(server.PeerPorts().back(), why)) << why;
        }
        // The host ends the idle one opened ahead; the next one's first
        // handshake packet is lost, and the load starts while the kernel waits
        // to send it again.
        int heldPort = -1;
        const std::size_t requestsBefore = server.Requests().size();
        if (load.holdAhead) {
            ASSERT_TRUE(server.AwaitConnectionsMade(static_cast<int>(requestsBefore) + 1, kShowWaitMs));
            std::string why;
            ASSERT_TRUE(quiet->HoldHandshakes(server.Port(), why)) << why;
            heldPort = quiet->AwaitHandshakeHeld(server.Port(), kShowWaitMs);
            ASSERT_GE(heldPort, 0) << "no connection ahead was held";
            if (!load.heldThrough) {
                ASSERT_TRUE(quiet->LetHandshakesThrough(why)) << why;
            }
        }
        ASSERT_TRUE(session->ResetPeak());
        headless::Footprint before = session->Look();
        auto start = headless::Session::Clock::now();
        ASSERT_TRUE(session->Send({"command 32778", "wait", "dump"}));
        std::string why;
        if (load.gated) {
            // The first mark, or more: the desktop's WinINet may take what came
            // in several reads, and its driver sees the text as it looks.
            std::string mark = std::string("{\"event\":\"text\",\"screen\":") + (kind == Kind::list ? "101" : "130") +
                               ",\"id\":" + (kind == Kind::list ? "1027" : "1011") + ",\"text\":\"" + kFirstMark;
            std::string line;
            ASSERT_TRUE(session->AwaitLine([&](const std::string& text) { return text.rfind(mark, 0) == 0; },
                                           kShowWaitMs, line, why))
                << why;
            server.OpenGate(GateOf(kind));
        }
        headless::Screen screen;
        ASSERT_TRUE(session->AwaitDump(screen, fault.timeouts.response * 3, why)) << why;
        long elapsedMs = static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                               headless::Session::Clock::now() - start)
                                               .count());
        headless::Footprint after = session->Look();

        EXPECT_LE(elapsedMs, fault.timeouts.response * 2) << "the load outlasted its time-outs";
        // The two processes' clocks are read at whole milliseconds, a few apart.
        EXPECT_GE(elapsedMs, load.atLeastMs - kClockToleranceMs) << "the load ended before its time-out";
        if (load.atMostMs > 0) {
            EXPECT_LE(elapsedMs, load.atMostMs) << "a time-out ended the load, not a limit";
        }
        if (load.heldThrough) {
            ASSERT_TRUE(quiet->LetHandshakesThrough(why)) << why;
        } else if (load.holdAhead) {
            std::vector<int> ports = server.RequestPorts();
            ASSERT_GT(ports.size(), requestsBefore);
            EXPECT_EQ(ports[requestsBefore], heldPort) << "the load made a handshake of its own";
        }
        // On the desktop the child is the test driver, the program a process of its own.
        ASSERT_GT(after.peakResident, 0);
        long growth = after.peakResident - before.resident;
        if (!OnDesktop()) {
            EXPECT_LE(growth, kMostGrowthKib) << "peak memory " << after.peakResident << " KiB, from " << before.resident;
        }
        std::printf("%s, %s: %ld ms, peak %ld KiB (+%ld), stack %ld KiB, private dirty %ld KiB\n", fault.name,
                    kind == Kind::list ? "list" : "post", elapsedMs, after.peakResident, growth, after.stack,
                    after.privateDirty);

        if (kind == Kind::list) {
            EXPECT_EQ(screen.TopDialog(), 101);
            EXPECT_EQ(screen.Text(1027), load.failed ? kFailed : kDone);
            EXPECT_EQ(screen.Text(1014), "1");
            if (load.failure) {
                EXPECT_EQ(screen.Text(1028), kFailureMessage);
                EXPECT_EQ(screen.Caption(), good.title) << "the caption keeps the page before";
            } else {
                EXPECT_EQ(screen.Text(1028), load.title);
                EXPECT_EQ(screen.Caption(), load.title);
            }
            std::vector<std::string> items = screen.Items(1007);
            switch (load.rows) {
                case Rows::none:
                    EXPECT_TRUE(items.empty()) << items.size() << " entries";
                    break;
                case Rows::all:
                    EXPECT_EQ(items, good.items);
                    break;
                case Rows::prefix:
                    EXPECT_FALSE(items.empty());
                    EXPECT_LT(items.size(), good.items.size());
                    items.resize(std::min(items.size(), good.items.size()));
                    EXPECT_EQ(items, std::vector<std::string>(good.items.begin(), good.items.begin() +
                                                                                      static_cast<long>(items.size())));
                    break;
            }
        } else {
            EXPECT_EQ(screen.TopDialog(), 130);
            EXPECT_EQ(screen.Focus(), 1011);
            std::string text = screen.Text(1011);
            if (load.textPrefix) {
                EXPECT_FALSE(text.empty());
                EXPECT_LT(text.size(), load.text.size());
                EXPECT_EQ(load.text.compare(0, text.size(), text), 0) << "not a prefix of the post: " << text;
            } else {
                EXPECT_EQ(text, load.failed && load.text.empty() ? kFailed : load.text);
            }
        }

        // The next load works as ever.
        if (load.refused) server.Listen();
        server.Script(GoodAnswer(kind, good));
        expected.push_back(RequestHead(url, agent));
        headless::Screen again = Run({"command 32778", "wait", "dump"}, kShowWaitMs);
        if (kind == Kind::list) ExpectGoodList(again);
        else ExpectGoodPost(again);
    }

    // Made before the server and the program, so that both are in it.
    std::unique_ptr<NetworkNamespace> quiet =
        GetParam().network != Network::loopback ? std::make_unique<NetworkNamespace>() : nullptr;
    loopback::Server server;
    std::unique_ptr<headless::Session> session;
    std::optional<::testing::ScopedTrace> needs;  // on the desktop, what desktop.list says the row needs
    std::vector<std::string> enterBoard;
    std::string boardInPath;
    std::vector<std::string> expected;  // the request heads the server must have seen, in order
};

TEST_P(FaultMatrixTest, ScreensShowWhatArrivedAndTheNextLoadWorks) {
    const Good& good = GoodPages();
    ASSERT_NE(good.listPage.find("<title>" + good.title + "</title>"), std::string::npos);
    ASSERT_TRUE(session->Started());
    ASSERT_TRUE(session->Send({"trace on"}));

    // Open the board and a post on good pages first: the loads below are refreshes.
    server.Script(GoodAnswer(Kind::list, good));
    expected.push_back(RequestHead(ListUrl(), "HTTPTEST"));
    std::vector<std::string> open = enterBoard;
    open.insert(open.end(), {"command 1022", "wait", "dump"});
    ExpectGoodList(Run(open, kShowWaitMs));

    RefreshThroughFault(Kind::list);

    server.Script(GoodAnswer(Kind::post, good));
    expected.push_back(RequestHead(PostUrl(), "HTTPTEST2"));
    ExpectGoodPost(Run({"select 1007 0", "dblclick 1007", "wait", "dump"}, kShowWaitMs));

    RefreshThroughFault(Kind::post);

    // Back to the list, as it was, and out.
    ExpectGoodList(Run({"command 32775", "dump"}, kShowWaitMs));
    ASSERT_TRUE(session->Send({"command 2", "command 2"}));
    EXPECT_EQ(session->Finish(kShowWaitMs), 0) << session->Errors();

    std::vector<std::string> requests = server.Requests();
    for (std::size_t i = 0; i < std::max(requests.size(), expected.size()); ++i) {
        SCOPED_TRACE("request " + std::to_string(i + 1));
        const std::string seen = i < requests.size() ? requests[i] : "<none>";
        const std::string wanted = i < expected.size() ? expected[i] : "<none>";
        if (OnDesktop()) {
            EXPECT_EQ(DesktopForm(seen), DesktopForm(wanted));
        } else {
            EXPECT_EQ(seen, wanted);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Matrix, FaultMatrixTest, ::testing::ValuesIn(Cases()), CaseName());

// The time-out seam takes three numbers of milliseconds and nothing else: the
// program refuses anything else before it starts rather than run with a guess.
TEST(TimeoutSeamTest, AnythingButThreeTimeoutsEndsTheProgramWithTwo) {
    for (const char* value : {"", "600,600", "1,2,3,4", "a,b,c", "0,600,600", "600,,600", "600,600,600 ", "-1,5,5"}) {
        SCOPED_TRACE(std::string("PQV_TEST_TIMEOUTS_MS=") + value);
        ChildResult run = RunChild(PQV_HEADLESS, {}, {std::string("PQV_TEST_TIMEOUTS_MS=") + value}, "dump\n", 10000);
        ASSERT_TRUE(run.started);
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_EQ(run.output, "");
        EXPECT_NE(run.errors.find("PQV_TEST_TIMEOUTS_MS"), std::string::npos) << run.errors;
    }
    ChildResult run = RunChild(PQV_HEADLESS, {}, {"PQV_TEST_TIMEOUTS_MS=1,2,3"}, "command 2\n", 10000);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
}

}  // namespace
