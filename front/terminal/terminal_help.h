// The terminal front end's part of the program's help: its keys (from the key
// table), the environment it reads and the encoding it writes in. The program
// prints it after its own part (platform/user/front_end.h).
#pragma once

#include <string>

// The part, UTF-8, each line ended by a line feed; it starts with a blank line.
std::string TerminalHelpText();
