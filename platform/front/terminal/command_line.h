// The terminal program's command line: a board ID to open at once, or --help or
// --version, which answer on standard output as terminal programs do.
#pragma once

#include <string>

struct CommandLineAnswer {
    bool run = false;     // true: start the reader
    std::u16string board; // when run: the board ID to open at once, or empty
    int status = 0;       // otherwise: the exit status
    std::string output;   // for standard output
    std::string errors;   // for standard error
};

// What the arguments (argv[1] on) ask for.
CommandLineAnswer AnswerCommandLine(int argc, const char* const* argv);

// The text of --help.
std::string HelpText();
