// The program's writing: bytes, the screens' text and JSON strings to a handle,
// and refusals on standard error; a failed write is kept for the dump's status.
#include "ui/program_output.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "board/convert.h"
#include "board/desktop.h"
#include "ui/exit_status.h"

namespace {

// Set once a write of the output failed: the dump then ends with
// kExitNotWritten; and whether it failed because its reader went away.
bool outputLost = false;
bool readerGone = false;

// A write that failed: kept, with whether the reader had gone.
void LoseOutput() {
    outputLost = true;
    if (GetLastError() == ERROR_BROKEN_PIPE) readerGone = true;
}

}  // namespace

bool OutputLost() {
    // What the console still holds goes out first: its failure is the output's.
    // The desktop's console holds nothing, and its FlushFileBuffers fails on a
    // console and waits for a pipe's reader: there every write went out at once.
    if (!kDesktopWindows && !FlushFileBuffers(GetStdHandle(STD_OUTPUT_HANDLE))) LoseOutput();
    return outputLost;
}

int OutputLostStatus() {
    // A reader that went away (`--dump cooking | head -1`) asked for no more:
    // nothing to say, as a program ended by SIGPIPE says nothing.
    if (readerGone) return kExitNotWritten;
    return Refuse("the output could not be written", kExitNotWritten);
}

void WriteBytes(HANDLE handle, const char* text, std::size_t length) {
    DWORD written = 0;
    if (!WriteFile(handle, text, static_cast<DWORD>(length), &written, nullptr) || written != length) LoseOutput();
}

void WriteBytes(HANDLE handle, const char* text) { WriteBytes(handle, text, std::strlen(text)); }

int Refuse(const char* why, int status) {
    // One line, in one write.
    char line[512];
    const int length = std::snprintf(line, sizeof line, "pocket-quenvale: %s\n", why);
    if (length > 0) WriteBytes(GetStdHandle(STD_ERROR_HANDLE), line, std::min<std::size_t>(length, sizeof line - 1));
    return status;
}

// --- text ---

DWORD LengthOf(const WCHAR* text) { return static_cast<DWORD>(std::char_traits<WCHAR>::length(text)); }

void WriteWide(HANDLE out, const WCHAR* text) {
    DWORD written = 0;
    // The desktop's WriteConsoleW writes to a console only: into a file or a
    // pipe the text goes as UTF-8, as the Linux console writes it there.
    if constexpr (kDesktopWindows) {
        const DesktopWrite write = WriteWideOutsideAConsole(out, text, LengthOf(text));
        if (write == DesktopWrite::failed) LoseOutput();
        if (write != DesktopWrite::aConsole) return;
    }
    if (!WriteConsoleW(out, text, LengthOf(text), &written, nullptr)) LoseOutput();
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

namespace {

// Writes the chunk's units but (unless all) a high surrogate at its end, which
// waits for its pair in the next chunk.
void FlushChunk(JsonOutput& output, bool all) {
    const int keep = !all && output.used > 0 && output.chunk[output.used - 1] >= 0xD800 &&
                     output.chunk[output.used - 1] <= 0xDBFF;
    const int count = output.used - keep;
    if (count > 0) {
        char bytes[3 * kUtf8Chunk + 1];
        int length = WideCharToMultiByte(CP_UTF8, 0, output.chunk, count, bytes, sizeof bytes, nullptr, nullptr);
        if (length > 0) WriteBytes(output.out, bytes, static_cast<std::size_t>(length));
    }
    if (keep) output.chunk[0] = output.chunk[output.used - 1];
    output.used = keep;
}

}  // namespace

void JsonOutput::Bytes(const char* bytes, std::size_t count) {
    FlushChunk(*this, true);
    WriteBytes(out, bytes, count);
}

void JsonOutput::Units(const WCHAR* units, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (used == kUtf8Chunk) FlushChunk(*this, false);
        chunk[used++] = units[i];
    }
}
