// How many cells the terminal gives an East Asian ambiguous character.
#include "front/terminal/ambiguous_width.h"

#include <unistd.h>

#include <climits>
#include <cstring>
#include <cwchar>

#include "platform/sys/sys.h"
#include "front/terminal/terminal_calls.h"

namespace {

void WriteAll(const char* bytes) { sys.writeBytes(STDOUT_FILENO, bytes, std::strlen(bytes)); }

// Reads until a report ends ('R') or the wait is over; the reported column or -1.
int AwaitReport() {
    char reply[64];
    int length = 0;
    std::uint64_t until = sys.nowMilliseconds() + kCursorReportWaitMs;
    while (length < static_cast<int>(sizeof reply)) {
        std::uint64_t now = sys.nowMilliseconds();
        if (now >= until) break;
        struct pollfd input = {STDIN_FILENO, POLLIN, 0};
        if (terminalCalls.poll(&input, 1, static_cast<int>(until - now)) <= 0) continue;
        ssize_t got = terminalCalls.read(STDIN_FILENO, reply + length, 1);
        if (got <= 0) break;
        length += 1;
        if (reply[length - 1] == 'R') return ReportedColumn(reply, length);
    }
    return -1;
}

// The cells the character takes, written in the locale's encoding: the column
// after it less one; -1 when the encoding lacks it.
int MeasureOne(wchar_t character) {
    char bytes[MB_LEN_MAX + 1] = {};
    std::mbstate_t state{};
    std::size_t length = terminalCalls.wcrtomb(bytes, character, &state);
    if (length == static_cast<std::size_t>(-1) || length > MB_LEN_MAX) return -1;
    WriteAll("\r");
    WriteAll(bytes);
    WriteAll("\x1b[6n");
    int column = AwaitReport();
    WriteAll("\r\x1b[K");
    return column < 0 ? -1 : column - 1;
}

}  // namespace

int ReportedColumn(const char* bytes, int length) {
    // Back from the final 'R' over the column's digits, then ';', the row's
    // digits and "ESC [".
    if (length < 6 || bytes[length - 1] != 'R') return -1;
    int at = length - 2;
    int column = 0, scale = 1, digits = 0;
    while (at >= 0 && bytes[at] >= '0' && bytes[at] <= '9' && digits < 5) {
        column += (bytes[at] - '0') * scale;
        scale *= 10;
        ++digits;
        --at;
    }
    if (digits == 0 || at < 0 || bytes[at] != ';') return -1;
    --at;
    int rowDigits = 0;
    while (at >= 0 && bytes[at] >= '0' && bytes[at] <= '9' && rowDigits < 5) {
        ++rowDigits;
        --at;
    }
    if (rowDigits == 0 || at < 1 || bytes[at] != '[' || bytes[at - 1] != '\x1b') return -1;
    return column;
}

int AmbiguousWidthOfTerminal(const char** how) {
    const char* setting = terminalCalls.getenv("PQV_AMBIGUOUS_WIDTH");
    if (setting != nullptr && (std::strcmp(setting, "1") == 0 || std::strcmp(setting, "2") == 0)) {
        *how = "PQV_AMBIGUOUS_WIDTH";
        return setting[0] - '0';
    }
    if (!terminalCalls.isatty(STDIN_FILENO) || !terminalCalls.isatty(STDOUT_FILENO)) {
        *how = "not a terminal";
        return 1;
    }
    struct termios before;
    if (terminalCalls.tcgetattr(STDIN_FILENO, &before) != 0) {
        *how = "not a terminal";
        return 1;
    }
    struct termios quiet = before;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    quiet.c_cc[VMIN] = 0;
    quiet.c_cc[VTIME] = 0;
    terminalCalls.tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    int line = MeasureOne(L'\u2501');                           // ━
    int triangle = line < 0 ? -1 : MeasureOne(L'\u25B7');       // ▷
    terminalCalls.tcsetattr(STDIN_FILENO, TCSANOW, &before);
    if (line < 0 || triangle < 0) {
        *how = "no answer";
        return 1;
    }
    *how = "measured";
    // The wider of the two: a character counted wider than the terminal shows it
    // leaves a blank cell; one counted narrower would push the line past its edge.
    return line >= 2 || triangle >= 2 ? 2 : 1;
}
