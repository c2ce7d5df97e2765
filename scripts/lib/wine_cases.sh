#!/usr/bin/env bash
# The desktop build in place of the headless program, for the scripted cases
# (PQV_CASE_PROGRAM of tests/ui/scripted_cases_test.cpp): the Windows test
# driver's script mode under Wine, with this program's standard input, output
# and environment (http_proxy names the case's loopback server). Set up by
# scripts/lib/wine_session.sh: PQV_WINDOWS_DRIVER (the driver's Unix path) and
# PQV_WINDOWS_PROGRAM (the program's Windows path), WINEPREFIX, TMPDIR, DISPLAY
# and the locale.
exec wine "$PQV_WINDOWS_DRIVER" --script "$PQV_WINDOWS_PROGRAM"
