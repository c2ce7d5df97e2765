// The script mode's screen line (the script's "dump"): the program's top screen
// as one JSON line, in the shape the headless program prints
// (common/screen_line.h).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "windows/driver/program.h"
#include "windows/driver/templates.h"

// The top screen of program as one JSON line (no line feed): its template number
// (from templates), caption, focused control, controls in template order with
// number, kind, visibility and text (a list box: selection and entries), and
// the labels of its menu bar's top items as the soft keys.
std::string ScreenLine(const ProgramUnderTest& program, const std::vector<DialogTemplateInfo>& templates);
