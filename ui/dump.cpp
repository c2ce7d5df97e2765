// The program's --dump: the arguments, the fetch and the reading as the screens
// do them, and the printing of what the screens would show.
#include "ui/dump.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "board/board_state.h"
#include "board/convert.h"
#include "board/fetch.h"
#include "scrape/list_reader.h"
#include "scrape/post_reader.h"
#include "ui/list_screen.h"
#include "ui/post_screen.h"
#include "ui/resources/resource.h"
#include "ui/screens.h"
#include "ui/start_screen.h"

namespace {

enum {
    kMostArguments = 8,
    kJsonChunk = 512,  // units escaped before they are written
};

const WCHAR kDumpWord[] = TEXT("--dump");

// What the arguments ask for.
struct DumpRequest {
    const WCHAR* board;
    int page;        // 1..10
    bool post;       // the post postNumber, not a list page
    int postNumber;
    bool json;
};

// Set once a write of the output failed: the dump then ends with kDumpNotWritten.
bool outputLost = false;

// Writes text (ASCII or UTF-8 bytes) to handle as it stands.
void WriteBytes(HANDLE handle, const char* text, std::size_t length) {
    DWORD written = 0;
    if (!WriteFile(handle, text, static_cast<DWORD>(length), &written, nullptr) || written != length)
        outputLost = true;
}

void WriteBytes(HANDLE handle, const char* text) { WriteBytes(handle, text, std::strlen(text)); }

// Says why on standard error, as one line, and gives status.
int Refuse(const char* why, int status) {
    HANDLE errors = GetStdHandle(STD_ERROR_HANDLE);
    WriteBytes(errors, "pocket-quenvale: ");
    WriteBytes(errors, why);
    WriteBytes(errors, "\n");
    return status;
}

// Splits text into words at blanks; a word in double quotes runs to its closing
// quote, a doubled quote in it standing for one. The words are written, each
// NUL-ended, into storage (room for the text's length and a NUL); false when
// there are more than kMostArguments or a quote is not closed.
bool SplitArguments(const WCHAR* text, WCHAR* storage, const WCHAR* (&words)[kMostArguments], int* count) {
    *count = 0;
    const WCHAR* p = text;
    WCHAR* out = storage;
    for (;;) {
        while (*p == ' ') ++p;
        if (*p == 0) return true;
        if (*count == kMostArguments) return false;
        words[(*count)++] = out;
        if (*p == '"') {
            ++p;
            for (;;) {
                if (*p == 0) return false;
                if (*p == '"' && p[1] == '"') {
                    *out++ = '"';
                    p += 2;
                } else if (*p == '"') {
                    ++p;
                    break;
                } else {
                    *out++ = *p++;
                }
            }
        } else {
            while (*p != 0 && *p != ' ') *out++ = *p++;
        }
        *out++ = 0;
    }
}

// Whether text is the word word.
bool Is(const WCHAR* text, const char* word) {
    while (*word != 0 && *text == static_cast<WCHAR>(*word)) {
        ++text;
        ++word;
    }
    return *word == 0 && *text == 0;
}

// Reads text as decimal digits alone (no sign, no blank) into *value; false when
// it is not one or passes INT_MAX.
bool ReadDecimal(const WCHAR* text, int* value) {
    long long read = 0;
    if (*text == 0) return false;
    for (; *text != 0; ++text) {
        if (*text < '0' || *text > '9') return false;
        read = read * 10 + (*text - '0');
        if (read > 2147483647LL) return false;
    }
    *value = static_cast<int>(read);
    return true;
}

// Reads the words after "--dump" into request; returns 0, or the status of a
// refusal already said.
int ReadRequest(const WCHAR* const* words, int count, DumpRequest* request) {
    *request = DumpRequest{nullptr, kFirstPage, false, 0, false};
    // "--" comes before a board ID that begins with '-'.
    const int boardAt = count > 0 && Is(words[0], "--") ? 1 : 0;
    if (count <= boardAt) return Refuse("--dump needs a board ID", kDumpRefused);
    request->board = words[boardAt];
    bool paged = false;
    for (int i = boardAt + 1; i < count; ++i) {
        if (Is(words[i], "--json")) {
            request->json = true;
        } else if (Is(words[i], "--page") && i + 1 < count) {
            if (!ReadDecimal(words[++i], &request->page) || request->page < kFirstPage || request->page > kLastPage)
                return Refuse("--page takes a page from 1 to 10", kDumpRefused);
            paged = true;
        } else if (Is(words[i], "--post") && i + 1 < count) {
            if (!ReadDecimal(words[++i], &request->postNumber))
                return Refuse("--post takes a post number", kDumpRefused);
            request->post = true;
        } else {
            return Refuse("--dump takes BOARD [--page N | --post NUMBER] [--json]", kDumpRefused);
        }
    }
    if (paged && request->post) return Refuse("--page and --post do not go together", kDumpRefused);
    return 0;
}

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

// --- text ---

// The units of wide text up to its terminator.
DWORD LengthOf(const WCHAR* text) { return static_cast<DWORD>(std::char_traits<WCHAR>::length(text)); }

// Writes wide text as the screens show it: through the console's stand-ins.
void WriteWide(HANDLE out, const WCHAR* text) {
    DWORD written = 0;
    if (!WriteConsoleW(out, text, LengthOf(text), &written, nullptr)) outputLost = true;
}

// Writes narrow page text as the screens show it, through wide.
void WriteShown(HANDLE out, const char* text, WCHAR* wide) { WriteWide(out, WidenText(text, wide)); }

// The post text's lines, each ended by LF in place of its CR LF.
void WritePostLines(HANDLE out, char* postText, WCHAR* wide) {
    char* line = postText;
    while (*line != 0) {
        char* end = std::strstr(line, "\r\n");
        char* next = end != nullptr ? end + 2 : line + std::strlen(line);
        if (end != nullptr) *end = 0;
        WriteShown(out, line, wide);
        WriteBytes(out, "\n");
        line = next;
    }
}

// --- JSON ---

// Writes the JSON string of text: quote, backslash and every control character
// escaped, a CR LF pair as \n, the rest as UTF-8.
void WriteJsonString(HANDLE out, const WCHAR* text) {
    WCHAR chunk[kJsonChunk + 8];
    char bytes[3 * (kJsonChunk + 8) + 1];
    int used = 0;
    auto flush = [&](bool all) {
        // A high surrogate waits for its pair in the next chunk.
        int keep = !all && used > 0 && chunk[used - 1] >= 0xD800 && chunk[used - 1] <= 0xDBFF ? 1 : 0;
        int count = used - keep;
        if (count > 0) {
            int length = WideCharToMultiByte(CP_UTF8, 0, chunk, count, bytes, sizeof bytes, nullptr, nullptr);
            if (length > 0) WriteBytes(out, bytes, static_cast<std::size_t>(length));
        }
        if (keep) chunk[0] = chunk[used - 1];
        used = keep;
    };
    WriteBytes(out, "\"");
    for (const WCHAR* p = text; *p != 0; ++p) {
        WCHAR c = *p;
        if (c == '\r' && p[1] == '\n') {
            chunk[used++] = '\\';
            chunk[used++] = 'n';
            ++p;
        } else if (c == '"' || c == '\\') {
            chunk[used++] = '\\';
            chunk[used++] = c;
        } else if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
            static const char hex[] = "0123456789abcdef";
            const char escape[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0x0F]};
            for (char e : escape) chunk[used++] = static_cast<WCHAR>(e);
        } else {
            chunk[used++] = c;
        }
        if (used >= kJsonChunk) flush(false);
    }
    flush(true);
    WriteBytes(out, "\"");
}

// Writes "name": and the JSON string of narrow text, through wide.
void WriteJsonField(HANDLE out, const char* name, const char* text, WCHAR* wide) {
    WriteBytes(out, "\"");
    WriteBytes(out, name);
    WriteBytes(out, "\":");
    WriteJsonString(out, WidenText(text, wide));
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
    if (outputLost) return Refuse("the output could not be written", kDumpNotWritten);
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
            std::snprintf(number, sizeof number, "%u", static_cast<unsigned>(row.number));  // as field 1008 shows it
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
        std::snprintf(number, sizeof number, "%u\t", static_cast<unsigned>(row.number));  // as field 1008 shows it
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
