// The locale the terminal program runs in: its characters are UTF-8.
#pragma once

// Takes the user's locale when it is UTF-8, else C.UTF-8 for the character type
// (said on standard error); false when there is no UTF-8 locale at all (said too).
bool TakeUtf8Locale();
