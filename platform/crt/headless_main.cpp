// The process entry of the headless program: the program's resources, then
// WinMain under the headless front end; its result is the exit status.
#include <windows.h>

#include <iostream>

#include "platform/front/headless/headless.h"
#include "platform/user/resources.h"

int main() {
    SetResourceTable(programResources);
    return RunHeadlessProgram(std::cin, std::cout, std::cerr, WinMain);
}
