// The driver's output: one line per step or check, in UTF-8 on standard output,
// and the screenshot handshake with the script that runs it.
#pragma once

#include <windows.h>

#include <string>

// Prints one line.
void Say(const std::string& line);

// Counts a check that held and prints it.
void Passed(const std::string& what);

// The number of checks that held.
int PassedCount();

// Prints why the run failed, takes a screenshot named "failure" (when they are
// asked for), ends the program under test (when one was started) and leaves the
// driver with exit status 1.
[[noreturn]] void Fail(const std::string& why);

// The program under test, described and ended by Fail.
void SetProgramUnderTest(HANDLE process, DWORD processId);

// With screenshots asked for, prints "shot NAME" and waits for the script's
// answer line on standard input (it takes the picture meanwhile); otherwise nothing.
void Screenshot(const char* name);
void AskForScreenshots();
