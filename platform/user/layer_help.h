// What the layer reads from the environment, as the program's help lists it:
// each front end's part of the help (front_end.h) prints it among its own.
#pragma once

#include <string>

// The lines of the layer's variables, UTF-8, each ended by a line feed, the
// names in a column of 24 after two blanks.
std::string LayerEnvironmentHelp();
