// WinMain's command line, made from a process's arguments: the program reads
// its options from it as it reads the command line the desktop hands over.
#pragma once

#include <string>

// The arguments argv[1] to argv[argc - 1], each in double quotes with a quote in
// it doubled, one blank between two, into *line (empty for none). False, with
// *line unspecified, when an argument is not UTF-8.
bool CommandLineOfArguments(int argc, const char* const* argv, std::u16string* line);
