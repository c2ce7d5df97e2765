// The program's writing when it prints (its help, its refusals, the dump): to
// standard output or standard error as the console handles give them, UTF-8
// bytes as they stand, the screens' texts through the console's stand-ins for
// control characters, and JSON strings. A write that fails is kept: OutputLost
// then says so, and the dump's status with it.
#pragma once

#include <windows.h>

#include <cstddef>

// Whether a write of the program's output failed.
bool OutputLost();

// The status when the output was lost, kExitNotWritten, said on standard
// error unless the output's reader had gone away (a pipe into `head`), which
// is no error worth a line.
int OutputLostStatus();

// Writes text (ASCII or UTF-8 bytes) to handle as it stands.
void WriteBytes(HANDLE handle, const char* text, std::size_t length);
void WriteBytes(HANDLE handle, const char* text);

// Says why on standard error, as one line, and gives status.
int Refuse(const char* why, int status);

// The units of wide text up to its terminator.
DWORD LengthOf(const WCHAR* text);

// Writes wide text as the screens show it: through the console's stand-ins.
void WriteWide(HANDLE out, const WCHAR* text);

// Writes narrow page text as the screens show it, through wide (kBufferSize units).
void WriteShown(HANDLE out, const char* text, WCHAR* wide);

// Writes the post text's lines, each ended by LF in place of its CR LF (the
// text's CRs are overwritten as it goes).
void WritePostLines(HANDLE out, char* postText, WCHAR* wide);

enum {
    kUtf8Chunk = 512,  // units converted to UTF-8 before they are written
};

// The sink of the program's JSON lines (text/json_writer.h), to out: the
// structure's bytes as they stand, a string's escaped units as UTF-8, a chunk
// at a time (a surrogate pair never split).
struct JsonOutput {
    HANDLE out;
    WCHAR chunk[kUtf8Chunk];
    int used;
    void Bytes(const char* bytes, std::size_t count);
    void Units(const WCHAR* units, std::size_t count);
};
