// The terminal program's command line: a board ID to open at once; --dump and
// its arguments, which the program answers without a terminal; or --help or
// --version, which answer on standard output as terminal programs do.
#pragma once

#include <string>

struct CommandLineAnswer {
    bool run = false;     // true: start the reader
    bool dump = false;    // when run: no terminal, the program prints what it is asked for
    std::u16string commandLine;  // when run: WinMain's command line (see AnswerCommandLine)
    int status = 0;       // otherwise: the exit status
    std::string output;   // for standard output
    std::string errors;   // for standard error
};

// What the arguments (argv[1] on) ask for. The command line WinMain gets is the
// board ID in double quotes (empty without one), or "--dump" and each argument
// after it in double quotes, a quote in it doubled: the program's own reading of
// the dump's arguments, and its refusals, come from WinMain.
CommandLineAnswer AnswerCommandLine(int argc, const char* const* argv);

// The text of --help.
std::string HelpText();
