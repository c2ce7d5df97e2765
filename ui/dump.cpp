// The program's --dump: the fetch and the reading as the screens do them, and
// the printing of what the screens would show (its arguments are
// dump_arguments.h's, its writing program_output.h's).
#include "ui/dump.h"

#include <wininet.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "board/board_state.h"
#include "board/convert.h"
#include "board/fetch.h"
#include "scrape/list_reader.h"
#include "scrape/post_reader.h"
#include "text/json_writer.h"
#include "ui/dump_arguments.h"
#include "ui/program_output.h"
#include "ui/list_screen.h"
#include "ui/post_screen.h"
#include "ui/resources/resource.h"
#include "ui/screens.h"
#include "ui/start_screen.h"

namespace {

// Fetches board's request path with profile's agent, showing nothing.
FetchResult FetchQuietly(const FetchProfile& profile, char* page) {
    FetchProfile quiet = profile;
    quiet.showProgress = nullptr;
    quiet.onConnected = nullptr;
    return FetchPage(quiet, board.requestPath, page);
}

// A dialog procedure that does nothing of its own: the template's windows alone.
INT_PTR CALLBACK TemplateOnly(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// The caption that dialog template templateId gives its screen, into caption
// (room units), as the window system reads the template: a dialog made from it
// with no procedure of its own and not shown, read and destroyed. Empty when
// the template cannot be had.
void TemplateCaption(int templateId, WCHAR* caption, int room) {
    caption[0] = 0;
    HRSRC found = FindResourceW(screens.instance, MAKEINTRESOURCEW(templateId), RT_DIALOG);
    if (found == nullptr) return;
    HGLOBAL loaded = LoadResource(screens.instance, found);
    LPCDLGTEMPLATEW dialogTemplate = loaded != nullptr ? static_cast<LPCDLGTEMPLATEW>(LockResource(loaded)) : nullptr;
    if (dialogTemplate == nullptr) return;
    HWND dialog = CreateDialogIndirectParamW(screens.instance, dialogTemplate, nullptr, TemplateOnly, 0);
    if (dialog == nullptr) return;
    GetWindowTextW(dialog, caption, room);
    DestroyWindow(dialog);
}

// The dump's JSON line, written to standard output.
using JsonLine = json::Writer<JsonOutput>;

// Writes the JSON string of wide text, a CR LF pair as \n.
void WriteString(JsonLine& json, const WCHAR* text) { json.String(text, LengthOf(text), json::LineBreaks::AsNewline); }

// Writes the member name with the JSON string of narrow text, through wide.
void WriteNarrowMember(JsonLine& json, const char* name, const char* text, WCHAR* wide) {
    json.Key(name);
    WriteString(json, WidenText(text, wide));
}

// Starts the line's object: the board ID, and name with value in decimal (a string).
void WriteJsonHead(JsonLine& json, const char* name, int value, WCHAR* wide) {
    char number[16];
    std::snprintf(number, sizeof number, "%d", value);
    json.BeginObject();
    WriteNarrowMember(json, "board", board.boardId, wide);
    WriteNarrowMember(json, name, number, wide);
}

// Writes the member "address": the address of path on the board host.
void WriteJsonAddress(JsonLine& json, const char* path, WCHAR* wide) {
    BuildPageAddress(path, wide, kBufferSize);
    json.Key("address");
    WriteString(json, wide);
}

// --- the two dumps ---

// Why a transfer failed, as the HTTP layer says it (GetLastError's codes).
struct FailureCause {
    DWORD error;
    const char* words;
};
const FailureCause kFailureCauses[] = {
    {ERROR_INTERNET_NAME_NOT_RESOLVED, "the host's name, or the proxy's, did not resolve"},
    {ERROR_CONNECTION_REFUSED, "the connection was refused"},
    {ERROR_NETWORK_UNREACHABLE, "there is no route to the host"},
    {ERROR_HOST_UNREACHABLE, "there is no route to the host"},
    {ERROR_INTERNET_CANNOT_CONNECT, "the connection was refused, or there is no route to the host"},
    {ERROR_INTERNET_TIMEOUT, "it timed out"},
    {ERROR_INTERNET_CONNECTION_RESET, "the connection was reset"},
    {ERROR_INTERNET_CONNECTION_ABORTED, "the connection was closed early"},
    {ERROR_INTERNET_SEC_CERT_ERRORS, "the host's certificate failed the check"},
    {ERROR_INTERNET_HTTPS_TO_HTTP_ON_REDIR, "the host redirected from https to plain http"},
    {ERROR_HTTP_INVALID_SERVER_RESPONSE, "the host's answer could not be taken"},
    {ERROR_INTERNET_OPERATION_CANCELLED, "it was given up"},
};

// The words for error; null when the layer said nothing known.
const char* CauseOf(DWORD error) {
    for (const FailureCause& cause : kFailureCauses)
        if (cause.error == error) return cause.words;
    return nullptr;
}

// The status of a dump whose page was printed, and its line on standard error:
// a lost output first, then a transfer cut short, then a page with nothing to
// read. "What came is printed" only when read: a list's title came, or a post's text.
int PrintedStatus(FetchResult fetched, bool read, const char* nothing) {
    if (OutputLost()) return OutputLostStatus();
    if (FetchFailed(fetched)) {
        const FetchFailure failure = LastFetchFailure();
        const char* cause = CauseOf(failure.error);
        char why[256];
        std::snprintf(why, sizeof why, "the transfer failed before the page's end, after %lu bytes%s%s%s: %s",
                      static_cast<unsigned long>(failure.bodyBytes), cause != nullptr ? " (" : "", cause != nullptr ? cause : "",
                      cause != nullptr ? ")" : "",
                      read ? "what came is printed" : "nothing of the page could be read");
        return Refuse(why, kExitTransferFailed);
    }
    if (!read) return Refuse(nothing, kExitNothingRead);
    return kExitDone;
}

// The status of a fetch that brought no byte of the page, with its line: why,
// where the layer said.
int FetchedNothingStatus(FetchResult fetched) {
    if (fetched == kFetchNotConnected)
        return Refuse("the page could not be fetched: no connection to the board host", kExitTransferFailed);
    const char* cause = CauseOf(LastFetchFailure().error);
    char why[256];
    std::snprintf(why, sizeof why, "the page could not be fetched: %s",
                  cause != nullptr ? cause : "the transfer failed before its first byte");
    return Refuse(why, kExitTransferFailed);
}

// The list screen's caption once it has shown list, into wide (kBufferSize
// units): the page's title, or the screen's own caption when the page has none.
const WCHAR* ListCaption(const ListPage& list, WCHAR* wide) {
    if (list.title != nullptr) return WidenText(list.title, wide);
    TemplateCaption(IDD_LIST, wide, kBufferSize);
    return wide;
}

int DumpList(const DumpRequest& request) {
    char page[kBufferSize];
    WCHAR wide[kBufferSize];
    char number[16];
    static ListPage list;
    board.pageNumber = request.page;
    BuildListPath();
    FetchResult fetched = FetchQuietly(ListFetchProfile, page);
    if (FetchedNothing(fetched)) return FetchedNothingStatus(fetched);
    ReadListPage(page, &list);
    // The list screen shows its failure message for a page without a title.
    const bool read = list.title != nullptr;
    const char* nothing = "the page holds no list: the list screen says it could not read the board";

    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (request.json) {
        JsonOutput output{out, {}, 0};
        JsonLine json(output);
        WriteJsonHead(json, "page", request.page, wide);
        WriteJsonAddress(json, board.requestPath, wide);
        json.Key("caption");
        WriteString(json, ListCaption(list, wide));
        json.Key("rows");
        json.BeginArray();
        for (int i = 0; i < list.rowCount; ++i) {
            const ListRow& row = list.rows[i];
            json.BeginObject();
            // As field IDC_ROW_NUMBER shows it.
            std::snprintf(number, sizeof number, "%u", static_cast<unsigned>(row.number));
            WriteNarrowMember(json, "number", number, wide);
            std::snprintf(number, sizeof number, "%d", row.postNumber);  // as the post path has it
            WriteNarrowMember(json, "post", number, wide);
            BuildPostPath(row.postNumber);
            WriteJsonAddress(json, board.requestPath, wide);
            WriteNarrowMember(json, "author", row.author, wide);
            WriteNarrowMember(json, "title", row.title, wide);
            json.EndObject();
        }
        json.EndArray();
        json.EndObject();
        WriteBytes(out, "\n");
        return PrintedStatus(fetched, read, nothing);
    }
    WriteWide(out, ListCaption(list, wide));
    WriteBytes(out, "\n");
    for (int i = 0; i < list.rowCount; ++i) {
        const ListRow& row = list.rows[i];
        std::snprintf(number, sizeof number, "%d\t", row.postNumber);  // as --post takes it
        WriteBytes(out, number);
        // As field IDC_ROW_NUMBER shows it.
        std::snprintf(number, sizeof number, "%u\t", static_cast<unsigned>(row.number));
        WriteBytes(out, number);
        WriteShown(out, row.author, wide);
        WriteBytes(out, "\t");
        WriteShown(out, row.title, wide);
        WriteBytes(out, "\n");
    }
    return PrintedStatus(fetched, read, nothing);
}

int DumpPost(const DumpRequest& request) {
    char page[kBufferSize];
    static char postText[kBufferSize];
    WCHAR wide[kBufferSize];
    BuildPostPath(request.postNumber);
    FetchResult fetched = FetchQuietly(PostFetchProfile, page);
    if (FetchedNothing(fetched)) return FetchedNothingStatus(fetched);
    const bool read = ReadPost(page, postText) > 0;
    const char* nothing = "the page holds no post";
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (request.json) {
        JsonOutput output{out, {}, 0};
        JsonLine json(output);
        WriteJsonHead(json, "post", request.postNumber, wide);
        WriteJsonAddress(json, board.requestPath, wide);
        WriteNarrowMember(json, "text", postText, wide);
        json.EndObject();
        WriteBytes(out, "\n");
        return PrintedStatus(fetched, read, nothing);
    }
    WritePostLines(out, postText, wide);
    return PrintedStatus(fetched, read, nothing);
}

}  // namespace

int RunDump(const WCHAR* const* words, int count) {
    DumpRequest request;
    if (int refused = ReadRequest(words, count, &request)) return refused;
    StoreTypedBoardId(request.board);
    return request.post ? DumpPost(request) : DumpList(request);
}
