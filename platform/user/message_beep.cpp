// MessageBeep: the program's "that cannot be done", told to the front end.
#include <windows.h>

#include "platform/user/front_end.h"

// Tells the front end that a request came to nothing; there is no sound of its
// own, and every type is the one notice.
BOOL MessageBeep(UINT) {
    FrontEndNotice(LayerNotice::nothingDone);
    return TRUE;
}
