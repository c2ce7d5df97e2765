// How many cells the terminal gives an East Asian ambiguous character ("━",
// "▷"): PQV_AMBIGUOUS_WIDTH=1 or 2 says so; otherwise, when standard input and
// output are a terminal, it is measured before curses starts: each of the two
// characters is written at the start of the line after a carriage return,
// followed by a cursor position request (ESC [ 6 n), and the column the
// terminal reports gives its width. The line is cleared afterwards. A terminal
// that does not answer within the time-out counts as one cell.
#pragma once

// The time a terminal has to answer each request.
constexpr int kCursorReportWaitMs = 250;

// 1 or 2, and how it was found ("PQV_AMBIGUOUS_WIDTH", "measured", "no answer",
// "not a terminal").
int AmbiguousWidthOfTerminal(const char** how);

// The column (from 1) in a cursor position report "ESC [ row ; column R" that
// ends bytes[0, length); -1 when there is none.
int ReportedColumn(const char* bytes, int length);
