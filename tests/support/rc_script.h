// Resources of a test's own written as resource-script text and compiled by the
// project's resource compiler (tools/rc), as the program's own are.
#pragma once

#include <string>
#include <vector>

#include "tools/rc/script.h"

// Compiles text, a resource script that may include <windows.h> (the platform's
// declarations); an error fails the test and gives no resources.
std::vector<rc::Resource> CompileScript(const std::string& text);
