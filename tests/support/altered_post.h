// A host that answers a list page and then one of its posts altered: bytes put
// at the start of the post's body, as a page with hostile content would have
// them (for the tests of what such bytes may never do).
#pragma once

#include <string>

#include "tests/support/loopback_server.h"

// Scripts server's next two answers: list page 1 of board, then the post
// postNumber of board with bytes at the start of its body. False, with nothing
// scripted, when the post has no body to put them in.
bool ScriptAlteredPost(loopback::Server& server, const std::string& board, int postNumber, const std::string& bytes);
