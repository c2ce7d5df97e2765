// The locale the terminal program runs in, whose encoding the terminal's
// characters are read and written in.
#pragma once

// Takes the user's locale: UTF-8, or another encoding the C library has (such
// as ko_KR.EUC-KR), in which the screens are then written, what it lacks shown
// as "?". The C locale, which says nothing of the terminal, gives C.UTF-8 for
// the characters (said on standard error); false when there is none (said too).
bool TakeTerminalLocale();

// Whether the locale taken encodes in UTF-8 (every character).
bool LocaleIsUtf8();
