// The terminal's input and process edges: keys as input events, the command
// line, the cursor position report that measures ambiguous width, and what
// Ctrl+C and the ending signals do to a load and to the program.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "front/terminal/ambiguous_width.h"
#include "front/terminal/input_decoder.h"
#include "front/terminal/terminal_keys.h"
#include "front/terminal/terminal_signals.h"
#include "platform/sys/sys.h"
#include "front/terminal/terminal_calls.h"
#include "tests/support/case_name.h"
#include "tests/support/outside_calls.h"

namespace {

// The value is a whole code point, so one input can lie above 0xFFFF, as 0x1F600 does in the cases
// below. Control characters such as Escape (0x1B) and Tab (0x09) come this way too, not through
// Key.
CursesInput Character(std::uint32_t c) {
    CursesInput input;
    input.kind = CursesInput::Kind::Character;
    input.character = c;
    return input;
}

CursesInput Key(TerminalKey key) {
    CursesInput input;
    input.kind = CursesInput::Kind::Key;
    input.key = key;
    return input;
}

// Counts from 1 and relies on the function keys being consecutive in TerminalKey: Function(1) is
// Function1 itself and Function(3) lies two after it.
TerminalKey Function(int n) {
    return static_cast<TerminalKey>(static_cast<unsigned>(TerminalKey::Function1) + static_cast<unsigned>(n - 1));
}

// An event written short: K<vk>, S<vk> (with Shift), ^<vk> (with Control),
// C<unit>, F<soft key>, M<item>.
std::string Describe(const InputEvent& event) {
    // Control is looked at before Shift, so an event with both is written with ^ alone. A kind
    // with no letter here becomes "?", which no case expects, so it fails the comparison instead
    // of passing unseen.
    switch (event.kind) {
        case InputKind::Key:
            return (event.control ? "^" : event.shift ? "S" : "K") + std::to_string(event.key);
        case InputKind::Character: return "C" + std::to_string(event.character);
        case InputKind::SoftKey: return "F" + std::to_string(event.index);
        case InputKind::MenuItem: return "M" + std::to_string(event.index);
        default: return "?";
    }
}

struct KeyCase {
    const char* name;
    CursesInput input;
    // What came right behind an Escape. It is kNothing except where input is 0x1B and a second
    // input was already there, which is what tells Alt+1 from a lone Escape.
    CursesInput afterEscape;
    bool menuOpen;
    std::vector<std::string> events;
};

class TerminalKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(TerminalKeyTest, BecomesTheseEvents) {
    const KeyCase& c = GetParam();
    MenuState menu;
    menu.open = c.menuOpen;
    // Three items are set even while the menu is closed, so only menu.open decides whether '2' is
    // typed as C50 or picks item index 1. With three items, '4' is one past the last digit that
    // chooses.
    menu.items = 3;
    std::vector<InputEvent> events;
    EventsOfInput(c.input, c.afterEscape, menu, &events);
    std::vector<std::string> described;
    for (const InputEvent& event : events) described.push_back(Describe(event));
    // The whole list is compared, so an extra, missing or reordered event fails. A key that is
    // dropped has an empty list.
    EXPECT_EQ(described, c.events);
}

// A default CursesInput, the same value ReadScripted hands out at the end of a read.
const CursesInput kNothing;

// Numbers are decimal: Hangul 0xD55C is C54620. The pair for 0x1F600 comes from 0x1F600 - 0x10000
// = 0xF600, whose upper ten bits 0x3D give 0xD83D (55357) and whose lower ten bits 0x200 give
// 0xDE00 (56832).
INSTANTIATE_TEST_SUITE_P(
    Keys, TerminalKeyTest,
    ::testing::Values(
        KeyCase{"F1IsTheLeftSoftKey", Key(Function(1)), kNothing, false, {"F0"}},
        KeyCase{"F2IsTheRightSoftKey", Key(Function(2)), kNothing, false, {"F1"}},
        KeyCase{"F3AndF4TooForTerminalsThatKeepF1", Key(Function(3)), kNothing, false, {"F0"}},
        KeyCase{"F4", Key(Function(4)), kNothing, false, {"F1"}},
        KeyCase{"AltOneIsTheLeftSoftKey", Character(0x1B), Character('1'), false, {"F0"}},
        KeyCase{"AltTwoIsTheRightSoftKey", Character(0x1B), Character('2'), false, {"F1"}},
        KeyCase{"OtherAltKeysAreDropped", Character(0x1B), Character('x'), false, {}},
        KeyCase{"ALoneEscapeCancels", Character(0x1B), kNothing, false, {"K27"}},
        KeyCase{"TwoEscapesAtOnceAreTwo", Character(0x1B), Character(0x1B), false, {"K27", "K27"}},
        KeyCase{"EscapeAndAKeyAtOnce", Character(0x1B), Key(TerminalKey::Down), false, {"K27", "K40"}},
        KeyCase{"TabMovesOn", Character(0x09), kNothing, false, {"K9"}},
        KeyCase{"ShiftTabMovesBack", Key(TerminalKey::BackTab), kNothing, false, {"S9"}},
        KeyCase{"EnterAsCarriageReturn", Character(0x0D), kNothing, false, {"K13"}},
        KeyCase{"EnterOfTheKeypad", Key(TerminalKey::Enter), kNothing, false, {"K13"}},
        KeyCase{"BackspaceAsDelete", Character(0x7F), kNothing, false, {"K8"}},
        KeyCase{"BackspaceKey", Key(TerminalKey::Backspace), kNothing, false, {"K8"}},
        KeyCase{"DeleteKey", Key(TerminalKey::Delete), kNothing, false, {"K46"}},
        KeyCase{"PageDown", Key(TerminalKey::PageDown), kNothing, false, {"K34"}},
        KeyCase{"Home", Key(TerminalKey::Home), kNothing, false, {"K36"}},
        KeyCase{"End", Key(TerminalKey::End), kNothing, false, {"K35"}},
        KeyCase{"CtrlHomeIsHomeWithControl", Key(TerminalKey::ControlHome), kNothing, false, {"^36"}},
        KeyCase{"CtrlEndIsEndWithControl", Key(TerminalKey::ControlEnd), kNothing, false, {"^35"}},
        KeyCase{"Up", Key(TerminalKey::Up), kNothing, false, {"K38"}},
        KeyCase{"HangulSyllable", Character(0xD55C), kNothing, false, {"C54620"}},
        KeyCase{"BeyondTheBmpAsASurrogatePair", Character(0x1F600), kNothing, false, {"C55357", "C56832"}},
        KeyCase{"OtherControlCharactersAreDropped", Character(0x01), kNothing, false, {}},
        KeyCase{"ASurrogateAloneIsDropped", Character(0xD800), kNothing, false, {}},
        KeyCase{"ADigitIsTypedWithNoMenuOpen", Character('2'), kNothing, false, {"C50"}},
        KeyCase{"ADigitChoosesInAnOpenMenu", Character('2'), kNothing, true, {"M1"}},
        KeyCase{"ADigitPastTheMenuIsDropped", Character('4'), kNothing, true, {}},
        KeyCase{"ArrowsGoToAnOpenMenu", Key(TerminalKey::Down), kNothing, true, {"K40"}},
        KeyCase{"OtherFunctionKeysDoNothing", Key(Function(5)), kNothing, false, {}}),
    CaseName());

// The decoder over inputs that come in reads: what a paste, a control string
// and a sequence that came apart across reads make, read by read.
std::vector<std::vector<CursesInput>> decoderReads;
// decoderRead is the read under way and decoderAt the next input within it. They live outside
// ReadScripted because it is given nothing but the place to write the input, so each case has to
// set them back to zero.
std::size_t decoderRead = 0, decoderAt = 0;

// The next input of the read under way; Nothing at its end, and the next read then.
void ReadScripted(CursesInput* input) {
    *input = CursesInput{};
    // Past the last read the input stays Nothing, however often it is asked for.
    if (decoderRead >= decoderReads.size()) return;
    if (decoderAt < decoderReads[decoderRead].size()) {
        *input = decoderReads[decoderRead][decoderAt++];
        return;
    }
    // Moving on happens in the call that answers Nothing, not in the one that gives the last
    // input. Reads of two inputs and one input therefore come out as input, input, Nothing, input,
    // Nothing, and the decoder sees every gap between reads.
    ++decoderRead;
    decoderAt = 0;
}

CursesInput Mouse() {
    CursesInput input;
    input.kind = CursesInput::Kind::Mouse;
    return input;
}

// Characters of text, one input each.
std::vector<CursesInput> Text(const std::string& text) {
    std::vector<CursesInput> inputs;
    // The unsigned char keeps a byte above 0x7F from being sign-extended into a huge code point.
    // Bytes are not decoded as UTF-8; each becomes its own input.
    for (unsigned char c : text) inputs.push_back(Character(c));
    return inputs;
}

std::vector<CursesInput> Joined(std::vector<std::vector<CursesInput>> parts) {
    std::vector<CursesInput> inputs;
    for (const std::vector<CursesInput>& part : parts) inputs.insert(inputs.end(), part.begin(), part.end());
    return inputs;
}

struct DecoderCase {
    const char* name;
    std::vector<std::vector<CursesInput>> reads;
    std::vector<std::string> decoded;  // events as Describe writes them, or the front end's step
};
// GoogleTest finds this by argument lookup and prints the case's name in place of a dump of the
// object's bytes.
void PrintTo(const DecoderCase& testCase, std::ostream* out) { *out << testCase.name; }

class InputDecoderTest : public ::testing::TestWithParam<DecoderCase> {};

TEST_P(InputDecoderTest, DecodesAcrossReads) {
    decoderReads = GetParam().reads;
    // The script's position outlives a test, so without this the second case would start where the
    // first one stopped.
    decoderRead = decoderAt = 0;
    InputDecoder decoder(ReadScripted);
    // The menu is closed, so digits in the scripts count as typed characters, such as the C50 from
    // a pasted '2'.
    const InputTarget target{MenuState{}, true, false};
    std::vector<std::string> decoded;
    // decoderRead reaches the end only after the Nothing that closes the last read was handed out,
    // so the decoder gets to act on that last pause before the loop stops.
    while (decoderRead < decoderReads.size()) {
        DecodedInput one = decoder.Next(target);
        if (one.kind == DecodedInput::Kind::Mouse) decoded.push_back("mouse");
        if (one.kind == DecodedInput::Kind::Redraw) decoded.push_back("redraw");
        for (const InputEvent& event : one.events) decoded.push_back(Describe(event));
    }
    EXPECT_EQ(decoded, GetParam().decoded);
    // Each script completes the paste or sequence it begins, so the decoder must not be left in
    // the middle of one.
    EXPECT_FALSE(decoder.Open());
}

// Most cases end with a plain character behind the split sequence: its event shows that decoding
// resumed at the right place, and the absence of others shows that no piece of the sequence leaked
// out as typing. In the paste with stray escapes, the 0x1B inputs vanish while "[A[2x" comes
// through as C91, C65, C91, C50, C120. In the first case there is one carriage return inside the
// paste and one after it, yet only one K13 is expected.
INSTANTIATE_TEST_SUITE_P(
    Reads, InputDecoderTest,
    ::testing::Values(
        DecoderCase{"APasteStartApart",
                    {Text("\x1b["), Text("200~a\r"), {Key(TerminalKey::PasteEnd), Character(0x0D)}},
                    {"C97", "K13"}},
        DecoderCase{"APasteEndApart",
                    {Joined({{Key(TerminalKey::PasteStart)}, Text("a\x1b")}), Text("[201"), Text("~b")},
                    {"C97", "C98"}},
        DecoderCase{"AnEscapeInAPasteThatEndsNothing",
                    {Joined({{Key(TerminalKey::PasteStart)}, Text("\x1b[A\x1b\x1b[2x")}),
                     {Key(TerminalKey::PasteEnd)}},
                    {"C91", "C65", "C91", "C50", "C120"}},
        DecoderCase{"AMouseReportAndCtrlLInAPaste",
                    {{Key(TerminalKey::PasteStart), Mouse(), Character(0x0C), Character('x'),
                      Key(TerminalKey::PasteEnd), Mouse()}},
                    {"C120", "mouse"}},
        DecoderCase{"AnOscApart", {Text("\x1b]11;"), Text("rgb:0/0/0\x1b"), Text("\\x")}, {"C120"}},
        DecoderCase{"ADcsEndedByBelApart", {Text("\x1bP>|"), Text("xterm(1)"), Text("\x07y")}, {"C121"}},
        DecoderCase{"AnUnknownSequenceApart", {Text("\x1b[9"), Text("9;"), Text("1~z")}, {"C122"}}),
    CaseName());

struct ReportCase {
    const char* name;
    const char* bytes;
    // The column in the report, or -1 where the bytes hold no complete report.
    int column;
};

class CursorReportTest : public ::testing::TestWithParam<ReportCase> {};

TEST_P(CursorReportTest, ReadsTheColumn) {
    const ReportCase& c = GetParam();
    // The length leaves out the terminating zero, so a report that is cut short ends exactly at
    // its last byte.
    EXPECT_EQ(ReportedColumn(c.bytes, static_cast<int>(std::string(c.bytes).size())), c.column);
}

// A report is Escape, '[', row, ';', column, 'R'. From "\x1b[24;3R" the result is 3, not the row
// 24. Typed keys in front of it are passed over, but a missing row, column, Escape or final R
// makes it no report.
INSTANTIATE_TEST_SUITE_P(
    Reports, CursorReportTest,
    ::testing::Values(ReportCase{"OneCell", "\x1b[5;2R", 2}, ReportCase{"TwoCells", "\x1b[24;3R", 3},
                      ReportCase{"AfterTypedKeys", "ab\x1b[1;3R", 3}, ReportCase{"WideColumn", "\x1b[1;120R", 120},
                      ReportCase{"NoRow", "\x1b[;3R", -1}, ReportCase{"NoEscape", "[5;2R", -1},
                      ReportCase{"NotEnded", "\x1b[5;2", -1}, ReportCase{"NoColumn", "\x1b[5;R", -1}),
    CaseName());

TEST(AmbiguousWidthTest, TheSettingWinsAndNoTerminalCountsOneCell) {
    terminalCalls.getenv = [](const char* name) -> const char* {
        // Other variables read as unset, so the answer 2 can come only from this one.
        return std::string(name) == "PQV_AMBIGUOUS_WIDTH" ? "2" : nullptr;
    };
    const char* how = "";
    EXPECT_EQ(AmbiguousWidthOfTerminal(&how), 2);
    EXPECT_STREQ(how, "PQV_AMBIGUOUS_WIDTH");
    terminalCalls.getenv = [](const char*) -> const char* { return "3"; };  // not a width: measured instead
    terminalCalls.isatty = [](int) { return 0; };
    EXPECT_EQ(AmbiguousWidthOfTerminal(&how), 1);
    EXPECT_STREQ(how, "not a terminal");
    ResetOutsideCalls();
}

// The two probe characters as the locale's encoding writes them: UTF-8, or
// EUC-KR (what ko_KR.EUC-KR's wcrtomb gives).
std::size_t Utf8Probe(char* bytes, wchar_t character, std::mbstate_t*) {
    // Whatever is not U+2501 is taken for U+25B7, so this serves only the two probes. Three bytes
    // are copied without a terminating zero and their number is returned, as wcrtomb does.
    const char* encoded = character == L'\u2501' ? "\xe2\x94\x81" : "\xe2\x96\xb7";
    std::memcpy(bytes, encoded, 3);
    return 3;
}
std::size_t EucKrProbe(char* bytes, wchar_t character, std::mbstate_t*) {
    std::memcpy(bytes, character == L'\u2501' ? "\xa6\xac" : "\xa2\xb9", 2);
    return 2;
}

// A terminal that answers each cursor position request as one that shows the
// ambiguous characters in two cells; the characters reach it in the locale's
// encoding.
TEST(AmbiguousWidthTest, MeasuresWhatTheTerminalReports) {
    // Static, because the lambdas below capture nothing and can still use static locals. Statics
    // keep their contents when the test is repeated in one process, hence the clearing.
    static std::string written;
    static std::string answer;
    written.clear();
    answer.clear();
    terminalCalls.wcrtomb = Utf8Probe;
    terminalCalls.getenv = [](const char*) -> const char* { return nullptr; };
    terminalCalls.isatty = [](int) { return 1; };
    terminalCalls.tcgetattr = [](int, struct termios* modes) {
        *modes = termios{};
        return 0;
    };
    terminalCalls.tcsetattr = [](int, int, const struct termios*) { return 0; };
    sys.writeBytes = [](int, const void* bytes, std::size_t length) -> long {
        written.append(static_cast<const char*>(bytes), length);
        // Looks at the end of everything written so far, so a request sent in pieces is still
        // recognised. After "\r" a character starts in column 1; one that fills two cells leaves
        // the cursor in column 3, so the reported 3 means a width of 3 - 1 = 2.
        if (written.size() >= 4 && written.compare(written.size() - 4, 4, "\x1b[6n") == 0) answer += "\x1b[7;3R";
        return static_cast<long>(length);
    };
    // Ready exactly as long as bytes of the answer are left, so a reader that polls before each
    // read stops when the report is used up.
    terminalCalls.poll = [](struct pollfd*, nfds_t, int) { return answer.empty() ? 0 : 1; };
    terminalCalls.read = [](int, void* buffer, std::size_t) -> ssize_t {
        if (answer.empty()) return 0;
        *static_cast<char*>(buffer) = answer[0];
        // One byte is handed out per read, so the six bytes of the report have to be gathered over
        // several reads.
        answer.erase(0, 1);
        return 1;
    };
    const char* how = "";
    EXPECT_EQ(AmbiguousWidthOfTerminal(&how), 2);
    EXPECT_STREQ(how, "measured");
    EXPECT_NE(written.find("\r\xe2\x94\x81\x1b[6n"), std::string::npos);  // ━ then the request
    EXPECT_NE(written.find("\r\xe2\x96\xb7\x1b[6n"), std::string::npos);  // ▷ then the request
    EXPECT_EQ(written.substr(written.size() - 4), "\r\x1b[K");           // the line cleared
    // Emptied so that the searches below cannot match the UTF-8 run's output.
    written.clear();
    terminalCalls.wcrtomb = EucKrProbe;
    EXPECT_EQ(AmbiguousWidthOfTerminal(&how), 2);
    EXPECT_NE(written.find("\r\xa6\xac\x1b[6n"), std::string::npos);  // ━ in EUC-KR
    EXPECT_NE(written.find("\r\xa2\xb9\x1b[6n"), std::string::npos);  // ▷ in EUC-KR
    // An encoding without them: nothing is written, one cell.
    written.clear();
    // The value (size_t)-1 is how wcrtomb says that a character cannot be written in the locale's
    // encoding.
    terminalCalls.wcrtomb = [](char*, wchar_t, std::mbstate_t*) { return static_cast<std::size_t>(-1); };
    EXPECT_EQ(AmbiguousWidthOfTerminal(&how), 1);
    EXPECT_EQ(written, "");
    // The probes must be writable again, or the next part would end before it ever waits for an
    // answer.
    terminalCalls.wcrtomb = Utf8Probe;
    // A terminal that never answers: one cell, after the wait.
    sys.writeBytes = [](int, const void*, std::size_t length) -> long { return static_cast<long>(length); };
    terminalCalls.poll = [](struct pollfd*, nfds_t, int) { return 0; };
    std::uint64_t clock = 0;
    static std::uint64_t* now = &clock;
    // Each call moves the time on by 50 milliseconds, giving 50, 100, 150 and so on. With poll
    // returning at once, a wait measured by this clock runs out without real time passing.
    sys.nowMilliseconds = [] { return *now += 50; };
    EXPECT_EQ(AmbiguousWidthOfTerminal(&how), 1);
    EXPECT_STREQ(how, "no answer");
    ResetOutsideCalls();
}

class TerminalSignalTest : public ::testing::Test {
  protected:
    // A failed ASSERT here skips the test body. That matters because raising SIGINT, SIGTERM or
    // SIGHUP with no handler installed would by default end the test program itself.
    void SetUp() override { ASSERT_TRUE(InstallTerminalSignals()); }
    void TearDown() override { RemoveTerminalSignals(); }
    // Whether the signals give up the load waiting on its transfer.
    static bool GiveUpTheLoad() {
        // Asking is not without effect: it marks a load as running until the next NoteInputWait,
        // and it uses up a pending interrupt. An ending, in contrast, is reported again on later
        // calls.
        const LoadSignals signals = TakeLoadSignals();
        return signals.interrupted || signals.ending;
    }
};

TEST_F(TerminalSignalTest, CtrlCDuringALoadGivesUpItsTransferOnceAndIsNotQueued) {
    NoteInputWait();
    EXPECT_FALSE(GiveUpTheLoad());  // a transfer waits: a load runs
    // raise returns only after the handler has run, so the next line already sees its effect.
    std::raise(SIGINT);
    EXPECT_TRUE(GiveUpTheLoad());
    EXPECT_FALSE(GiveUpTheLoad());  // once
    EXPECT_EQ(QuitSignal(), 0);                // the program goes on
    // Going back to waiting for input must not turn the Ctrl+C already spent on the load into a
    // quit.
    NoteInputWait();
    EXPECT_EQ(QuitSignal(), 0);
}

TEST_F(TerminalSignalTest, CtrlCWithNoLoadEndsTheProgramAndWakesTheWait) {
    // No load is asked about after this, and that alone makes the same SIGINT end the program here
    // while it only stopped a transfer in the test above.
    NoteInputWait();
    std::raise(SIGINT);
    EXPECT_EQ(QuitSignal(), SIGINT);
    struct pollfd wake = {SignalWakeDescriptor(), POLLIN, 0};
    // The zero timeout makes poll a plain check: 1 means the descriptor is readable and would wake
    // a wait, and after draining it must be 0, or later waits would return at once.
    EXPECT_EQ(poll(&wake, 1, 0), 1);
    DrainSignalWake();
    EXPECT_EQ(poll(&wake, 1, 0), 0);
    // A load that starts now gives up at once: the program is ending.
    EXPECT_TRUE(GiveUpTheLoad());
}

TEST_F(TerminalSignalTest, TerminateAndHangUpEndTheProgramEvenDuringALoad) {
    // Marks a load as running, the state in which SIGINT would be spent on the transfer alone.
    EXPECT_FALSE(GiveUpTheLoad());
    std::raise(SIGTERM);
    EXPECT_EQ(QuitSignal(), SIGTERM);
    EXPECT_TRUE(GiveUpTheLoad());
    std::raise(SIGHUP);
    EXPECT_EQ(QuitSignal(), SIGTERM);  // the first one stands
}

TEST_F(TerminalSignalTest, AResizeIsTakenOnce) {
    // Nothing is pending before the signal, so the true result below comes from SIGWINCH, and
    // taking it clears it.
    EXPECT_FALSE(TakeResize());
    std::raise(SIGWINCH);
    EXPECT_TRUE(TakeResize());
    EXPECT_FALSE(TakeResize());
}

}  // namespace
