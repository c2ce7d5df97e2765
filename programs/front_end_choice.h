// Which front end the reader shows its screens through: the line reader with
// --lines among the options (before a "--"; it is then taken out of the
// arguments the program reads), or where TERM is "dumb" or not set, which
// cannot draw a screen; the terminal otherwise.
#pragma once

#include <string>
#include <vector>

struct FrontEndChoice {
    bool lines = false;
    std::vector<const char*> arguments;  // argv as the program is to read it, argv[0] first
    std::string note;  // for standard error, once a screen shows: why lines were chosen ("" when asked for)
};

// The choice for the process's arguments and its TERM (null: not set).
FrontEndChoice ChooseFrontEnd(int argc, const char* const* argv, const char* term);
