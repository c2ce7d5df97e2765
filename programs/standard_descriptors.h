// The three standard descriptors of a program that was started without some.
#pragma once

// Opens /dev/null on each of standard input, output and error that is closed, so
// that no file or socket the program opens later takes its number (a socket on
// descriptor 2 would get the program's messages). It is opened for reading only:
// input ends at once, and a write fails as it would on the closed descriptor, so
// that output that goes nowhere is still reported (the dump's status 1).
// Called first, as a program starts.
void OpenClosedStandardDescriptors();
