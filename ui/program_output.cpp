// The program's writing: bytes, the screens' text and JSON strings to a handle,
// and refusals on standard error; a failed write is kept for the dump's status.
#include "ui/program_output.h"

#include <cstring>
#include <string>

#include "board/convert.h"
#include "text/json_string.h"

namespace {

enum {
    kUtf8Chunk = 512,  // units converted to UTF-8 before they are written
};

// Set once a write of the output failed: the dump then ends with kDumpNotWritten.
bool outputLost = false;

}  // namespace

bool OutputLost() { return outputLost; }

void WriteBytes(HANDLE handle, const char* text, std::size_t length) {
    DWORD written = 0;
    if (!WriteFile(handle, text, static_cast<DWORD>(length), &written, nullptr) || written != length)
        outputLost = true;
}

void WriteBytes(HANDLE handle, const char* text) { WriteBytes(handle, text, std::strlen(text)); }

int Refuse(const char* why, int status) {
    HANDLE errors = GetStdHandle(STD_ERROR_HANDLE);
    WriteBytes(errors, "pocket-quenvale: ");
    WriteBytes(errors, why);
    WriteBytes(errors, "\n");
    return status;
}

// --- text ---

DWORD LengthOf(const WCHAR* text) { return static_cast<DWORD>(std::char_traits<WCHAR>::length(text)); }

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

// --- UTF-8 ---

namespace {

// Wide text on its way to out as UTF-8, a chunk at a time.
struct Utf8Chunks {
    HANDLE out;
    WCHAR chunk[kUtf8Chunk];
    char bytes[3 * kUtf8Chunk + 1];
    int used;
};

// Writes the chunk's units but (unless all) a high surrogate at its end, which
// waits for its pair in the next chunk.
void FlushChunk(Utf8Chunks& utf8, bool all) {
    int keep = !all && utf8.used > 0 && utf8.chunk[utf8.used - 1] >= 0xD800 && utf8.chunk[utf8.used - 1] <= 0xDBFF;
    int count = utf8.used - keep;
    if (count > 0) {
        int length = WideCharToMultiByte(CP_UTF8, 0, utf8.chunk, count, utf8.bytes, sizeof utf8.bytes, nullptr,
                                         nullptr);
        if (length > 0) WriteBytes(utf8.out, utf8.bytes, static_cast<std::size_t>(length));
    }
    if (keep) utf8.chunk[0] = utf8.chunk[utf8.used - 1];
    utf8.used = keep;
}

// Adds count units to the chunk, writing it out each time it is full.
void PutUnits(Utf8Chunks& utf8, const WCHAR* units, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (utf8.used == kUtf8Chunk) FlushChunk(utf8, false);
        utf8.chunk[utf8.used++] = units[i];
    }
}

}  // namespace

// --- JSON ---

// Writes the JSON string of text: escaped as every JSON line of the program is,
// a CR LF pair as \n, the rest as UTF-8.
void WriteJsonString(HANDLE out, const WCHAR* text) {
    Utf8Chunks utf8;
    utf8.out = out;
    utf8.used = 0;
    WriteBytes(out, "\"");
    json::EscapeString(text, LengthOf(text), json::LineBreaks::AsNewline,
                       [&](const WCHAR* units, std::size_t count) { PutUnits(utf8, units, count); });
    FlushChunk(utf8, true);
    WriteBytes(out, "\"");
}

void WriteJsonField(HANDLE out, const char* name, const char* text, WCHAR* wide) {
    WriteBytes(out, "\"");
    WriteBytes(out, name);
    WriteBytes(out, "\":");
    WriteJsonString(out, WidenText(text, wide));
}

