// Running one of the program's screens from its dialog template.
#pragma once

#include <windows.h>

// Finds dialog template templateId (RT_DIALOG) among the program's resources,
// loads it and runs it modally under owner with procedure and initialisation
// value 0; returns when that screen has closed. A template that cannot be found
// or loaded is passed over, as if its screen had opened and closed again.
void RunDialog(int templateId, HWND owner, DLGPROC procedure);
