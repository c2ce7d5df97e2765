// The program's --dump: the fetch and the reading as the screens do them, and
// the printing of what the screens would show (its arguments are
// dump_arguments.h's, its writing dump_output.h's).
#include "ui/dump.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "board/board_state.h"
#include "board/convert.h"
#include "board/fetch.h"
#include "scrape/list_reader.h"
#include "scrape/post_reader.h"
#include "ui/dump_arguments.h"
#include "ui/dump_output.h"
#include "ui/list_screen.h"
#include "ui/post_screen.h"
#include "ui/resources/resource.h"
#include "ui/screens.h"
#include "ui/start_screen.h"

namespace {

const WCHAR kDumpWord[] = TEXT("--dump");

// Fetches board's request path with profile's agent, showing nothing.
FetchResult FetchQuietly(const FetchProfile& profile, char* page) {
    FetchProfile quiet = profile;
    quiet.progressWindow = nullptr;
    quiet.onConnected = nullptr;
    return FetchPage(quiet, board.requestPath, page);
}

// The caption that dialog template templateId gives its screen, into caption
// (room units); empty when the template cannot be had. The template is a
// DLGTEMPLATE: 18 bytes of header, the menu and the class (each none, an ordinal
// or a text), then the caption.
void TemplateCaption(int templateId, WCHAR* caption, int room) {
    caption[0] = 0;
    HRSRC found = FindResourceW(screens.instance, MAKEINTRESOURCEW(templateId), RT_DIALOG);
    if (found == nullptr) return;
    HGLOBAL loaded = LoadResource(screens.instance, found);
    const unsigned char* bytes = loaded != nullptr ? static_cast<const unsigned char*>(LockResource(loaded)) : nullptr;
    if (bytes == nullptr) return;
    const std::size_t size = SizeofResource(screens.instance, found);
    std::size_t at = 18;
    auto unit = [&](std::size_t offset) {
        WCHAR value = 0;
        if (offset + 2 <= size) std::memcpy(&value, bytes + offset, 2);
        return value;
    };
    for (int field = 0; field < 2; ++field) {  // the menu, then the class
        WCHAR first = unit(at);
        if (first == 0) {
            at += 2;
        } else if (first == 0xFFFF) {
            at += 4;
        } else {
            while (at + 2 <= size && unit(at) != 0) at += 2;
            at += 2;
        }
    }
    int length = 0;
    while (at + 2 <= size && unit(at) != 0 && length < room - 1) {
        caption[length++] = unit(at);
        at += 2;
    }
    caption[length] = 0;
}

// Writes the object's start: "{", the board ID, and name with value in decimal.
void WriteJsonHead(HANDLE out, const char* name, int value, WCHAR* wide) {
    char number[16];
    std::snprintf(number, sizeof number, "%d", value);
    WriteBytes(out, "{");
    WriteJsonField(out, "board", board.boardId, wide);
    WriteBytes(out, ",");
    WriteJsonField(out, name, number, wide);
}

// --- the two dumps ---

// The status of a dump whose page was printed, and its line on standard error:
// a lost output first, then a transfer cut short, then a page with nothing to read.
int PrintedStatus(FetchResult fetched, bool read, const char* nothing) {
    if (OutputLost()) return Refuse("the output could not be written", kDumpNotWritten);
    if (FetchFailed(fetched)) return Refuse("the transfer failed before the page's end: what came is printed",
                                            kDumpTransferFailed);
    if (!read) return Refuse(nothing, kDumpNothingRead);
    return kDumpRead;
}

// The status of a fetch that brought no byte of the page, with its line.
int FetchedNothingStatus(FetchResult fetched) {
    return Refuse(fetched == kFetchNotConnected
                      ? "the page could not be fetched: no connection to the board host"
                      : "the page could not be fetched: the transfer failed before its first byte",
                  kDumpTransferFailed);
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
        WriteJsonHead(out, "page", request.page, wide);
        WriteBytes(out, ",\"caption\":");
        WriteJsonString(out, ListCaption(list, wide));
        WriteBytes(out, ",\"rows\":[");
        for (int i = 0; i < list.rowCount; ++i) {
            const ListRow& row = list.rows[i];
            WriteBytes(out, i == 0 ? "{" : ",{");
            // As field IDC_ROW_NUMBER shows it.
            std::snprintf(number, sizeof number, "%u", static_cast<unsigned>(row.number));
            WriteJsonField(out, "number", number, wide);
            std::snprintf(number, sizeof number, "%d", row.postNumber);  // as the post path has it
            WriteBytes(out, ",");
            WriteJsonField(out, "post", number, wide);
            WriteBytes(out, ",");
            WriteJsonField(out, "author", row.author, wide);
            WriteBytes(out, ",");
            WriteJsonField(out, "title", row.title, wide);
            WriteBytes(out, "}");
        }
        WriteBytes(out, "]}\n");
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
    board.rowPostNumbers[0] = request.postNumber;
    board.selectedRow = 0;
    BuildPostPath();
    FetchResult fetched = FetchQuietly(PostFetchProfile, page);
    if (FetchedNothing(fetched)) return FetchedNothingStatus(fetched);
    const bool read = ReadPost(page, postText) > 0;
    const char* nothing = "the page holds no post";
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (request.json) {
        WriteJsonHead(out, "post", request.postNumber, wide);
        WriteBytes(out, ",");
        WriteJsonField(out, "text", postText, wide);
        WriteBytes(out, "}\n");
        return PrintedStatus(fetched, read, nothing);
    }
    WritePostLines(out, postText, wide);
    return PrintedStatus(fetched, read, nothing);
}

}  // namespace

bool AsksForDump(const WCHAR* commandLine) {
    if (commandLine == nullptr) return false;
    int i = 0;
    while (kDumpWord[i] != 0 && commandLine[i] == kDumpWord[i]) ++i;
    return kDumpWord[i] == 0 && (commandLine[i] == 0 || commandLine[i] == ' ');
}

int RunDump(const WCHAR* commandLine) {
    static WCHAR storage[kBufferSize];
    const WCHAR* words[kMostArguments];
    int count = 0;
    const WCHAR* arguments = commandLine + LengthOf(kDumpWord);
    if (LengthOf(arguments) >= kBufferSize || !SplitArguments(arguments, storage, words, &count))
        return Refuse("--dump takes BOARD [--page N | --post NUMBER] [--json]", kDumpRefused);
    DumpRequest request;
    if (int refused = ReadRequest(words, count, &request)) return refused;
    StoreTypedBoardId(request.board);
    return request.post ? DumpPost(request) : DumpList(request);
}
