// The program's exit statuses when it prints rather than shows its screens:
// its help and version, its refusals of the command line, and the dump.
#pragma once

// Where a dump's page arrived, what it holds is printed whatever the status.
enum ExitStatus {
    kExitDone = 0,            // printed: the help, the version, or the dump's page arrived whole and was read
    kExitNotWritten = 1,      // the output could not be written (a full disk, a closed output)
    kExitRefused = 2,         // the command line (the dump's arguments among it) was refused
    kExitTransferFailed = 3,  // the dump: no connection, or the transfer failed before the page's end:
                              // nothing printed when no byte of it came, what came otherwise
    kExitNothingRead = 4,     // the dump: the page holds no list (the list screen's failure message)
                              // or no post (an empty text)
};
