// A list page and an altered post of the sample board (altered_post.h).
#include "tests/support/altered_post.h"

#include "tools/sample_board/sample_board.h"

bool ScriptAlteredPost(loopback::Server& server, const std::string& board, int postNumber, const std::string& bytes) {
    std::string page = sample::PostPage(board, postNumber);
    const std::string bodyStart = "<span style=line-height:160%>";
    const std::size_t at = page.find(bodyStart);
    if (at == std::string::npos) return false;
    page.insert(at + bodyStart.size(), bytes);
    loopback::Reply list;
    list.body = sample::ListPage(board, 1);
    loopback::Reply post;
    post.body = page;
    server.Script(loopback::Respond(list));
    server.Script(loopback::Respond(post));
    return true;
}
