// The program's own options: the reader, the dump, the help and the version.
#include "ui/program_options.h"

#include "board/buffer_size.h"
#include "ui/dump.h"
#include "ui/exit_status.h"
#include "ui/program_output.h"

// The version comes from the build (CMake's project version), its one source.
#ifndef PQV_VERSION
#error "PQV_VERSION is set by the build"
#endif

namespace {

// The front end's part of the help among the resources: platform/user/front_end.h
// names it for the front ends.
const WCHAR kFrontEndHelp[] = TEXT("FRONT_END_HELP");

const char kUsage[] =
    "Usage: pocket-quenvale [BOARD | --help | --version]\n"
    "       pocket-quenvale --dump BOARD [--page N | --post NUMBER] [--json]\n";

// The program's part of the help; the statuses are ExitStatus's (ui/exit_status.h).
const char kHelp[] =
    "\n"
    "A reader for the Quenvale board site, in this terminal: type a board ID, browse\n"
    "list pages 1 to 10, and open a post as plain text. With BOARD, the reader starts\n"
    "with it in the board ID box and opens its list at once. With --dump, it prints\n"
    "list page N (1 to 10, default 1) of BOARD, or the post NUMBER, as UTF-8 text\n"
    "without a terminal: the list's caption, then a row a line,\n"
    "POST<TAB>NUMBER<TAB>AUTHOR<TAB>TITLE (POST the post's own number, which --post\n"
    "takes; NUMBER the one the list shows), or the post's text; --json prints one\n"
    "JSON object instead. Its options come in any order (--page=N, --post=NUMBER too;\n"
    "-- ends them). Status:\n"
    "  0  the page came whole and was read\n"
    "  1  the output could not be written\n"
    "  2  bad arguments\n"
    "  3  no connection, or the transfer failed before the page's end (what came\n"
    "     is printed)\n"
    "  4  the page holds no list (the list screen's failure message) or no post\n"
    "Each but 0 says what happened in one line on standard error, but 1 when the\n"
    "output's reader went away (a pipe into head).\n";

bool IsHelp(const WCHAR* word) { return IsWord(word, "--help") || IsWord(word, "-h"); }

ProgramOptions Answered(int status) { return ProgramOptions{ProgramTask::Answered, nullptr, nullptr, 0, status}; }

// An answer printed on standard output: 0, or 1 when it could not be written (said).
ProgramOptions Printed() {
    if (OutputLost()) return Answered(OutputLostStatus());
    return Answered(0);
}

// Prints the help: the program's part, then the front end's when it has one.
ProgramOptions Help() {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    WriteBytes(out, kUsage);
    WriteBytes(out, kHelp);
    HRSRC found = FindResourceW(nullptr, kFrontEndHelp, RT_RCDATA);
    HGLOBAL loaded = found != nullptr ? LoadResource(nullptr, found) : nullptr;
    const void* text = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (text != nullptr) WriteBytes(out, static_cast<const char*>(text), SizeofResource(nullptr, found));
    return Printed();
}

// Refuses the command line at word: said with the usage on standard error, the
// word's control characters shown by their pictures, as the screens show them.
ProgramOptions Unexpected(const WCHAR* word) {
    HANDLE errors = GetStdHandle(STD_ERROR_HANDLE);
    WriteBytes(errors, "pocket-quenvale: unexpected argument '");
    WriteWide(errors, word);
    WriteBytes(errors, "'\n");
    WriteBytes(errors, kUsage);
    return Answered(kExitRefused);
}

}  // namespace

bool IsWord(const WCHAR* text, const char* word) {
    while (*word != 0 && *text == static_cast<WCHAR>(*word)) {
        ++text;
        ++word;
    }
    return *word == 0 && *text == 0;
}

bool SplitWords(const WCHAR* text, WCHAR* storage, const WCHAR* (&words)[kMostWords], int* count) {
    *count = 0;
    const WCHAR* p = text;
    WCHAR* out = storage;
    for (;;) {
        while (*p == ' ') ++p;
        if (*p == 0) return true;
        if (*count == kMostWords) return false;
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

ProgramOptions ReadProgramOptions(const WCHAR* commandLine) {
    static WCHAR storage[kBufferSize];
    static const WCHAR* words[kMostWords];
    int count = 0;
    if (commandLine == nullptr) commandLine = TEXT("");
    if (LengthOf(commandLine) >= kBufferSize || !SplitWords(commandLine, storage, words, &count))
        return Answered(Refuse("the arguments cannot be read: too many, too long, or a quote not closed",
                               kExitRefused));
    if (count == 0) return ProgramOptions{ProgramTask::Reader, nullptr, nullptr, 0, 0};
    const WCHAR* first = words[0];
    if (count == 1 && IsHelp(first)) return Help();
    if (count == 1 && (IsWord(first, "--version") || IsWord(first, "-V"))) {
        WriteBytes(GetStdHandle(STD_OUTPUT_HANDLE), "pocket-quenvale " PQV_VERSION "\n");
        return Printed();
    }
    // --dump among the options (before a "--"), in any place: the dump of the
    // other words, in their order; the help asked for among them is the help.
    static const WCHAR* dumpWords[kMostWords];
    int dumpAt = -1;
    for (int i = 0; i < count && !IsWord(words[i], "--"); ++i)
        if (IsWord(words[i], "--dump")) dumpAt = i;
    if (dumpAt >= 0) {
        int dumpCount = 0;
        bool options = true;
        for (int i = 0; i < count; ++i) {
            if (i == dumpAt) continue;
            if (IsWord(words[i], "--")) options = false;
            if (options && IsHelp(words[i])) return Help();
            dumpWords[dumpCount++] = words[i];
        }
        return ProgramOptions{ProgramTask::Dump, nullptr, dumpWords, dumpCount, 0};
    }
    // BOARD, or "--" BOARD for one that begins with '-'.
    const int boardAt = IsWord(first, "--") ? 1 : 0;
    const bool boardFirst = boardAt == 1 || first[0] != '-';
    if (boardFirst && count == boardAt + 1) return ProgramOptions{ProgramTask::Reader, words[boardAt], nullptr, 0, 0};
    // The first word that does not fit.
    return Unexpected(boardFirst && count > boardAt + 1 ? words[boardAt + 1] : first);
}
