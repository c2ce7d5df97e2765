// Whether the user has given up on the transfer being awaited: a front end's
// policy (the terminal's interrupt key), which the HTTP layer asks at least
// every 100 ms (kLookEveryMs) while it waits for a transfer. When the answer is
// true the awaited call fails at once and the transfer's unread bytes are
// dropped. A front end that lets the user give up installs its question when it
// starts and takes it back when it stops; with none installed the answer is false.
#pragma once

using UserGivesUpQuestion = bool (*)();

// Installs question; null takes it back.
void SetUserGivesUpQuestion(UserGivesUpQuestion question);

// The installed question's answer; false when none is installed.
bool UserGivesUp();
