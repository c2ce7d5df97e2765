// ShellExecuteW: a page's address opened in the user's browser, as a desktop
// opens a document: the browsers $BROWSER names (a list parted by ':', each a
// command whose words are parted by spaces, "%s" standing for the address, else
// the address after its last word), else xdg-open. No shell ever reads the
// address: it is one argument, whatever it holds.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/utf8.h"
#include "platform/sys/sys.h"
#include "platform/user/front_end.h"

namespace {

constexpr int kLastSignal = 64;  // the kernel's signals are 1 to 64

// The browsers started without the terminal and not waited for, to be reaped.
std::vector<int> startedAlone;

HINSTANCE Result(std::intptr_t value) { return reinterpret_cast<HINSTANCE>(value); }

bool IsEmpty(LPCWSTR text) { return text == nullptr || *text == 0; }

// Whether address is one a browser may be given: http or https, with nothing
// that could end or split an argument (no control character, no space).
bool IsPageAddress(const std::string& address) {
    if (address.rfind("http://", 0) != 0 && address.rfind("https://", 0) != 0) return false;
    for (unsigned char c : address)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

// The words of one browser command, with the address put in.
std::vector<std::string> CommandWords(const std::string& command, const std::string& address) {
    std::vector<std::string> words;
    bool placed = false;
    std::string word;
    auto finish = [&] {
        if (word.empty()) return;
        std::string filled;
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (word[i] == '%' && i + 1 < word.size() && word[i + 1] == 's') {
                filled += address;
                placed = true;
                ++i;
            } else if (word[i] == '%' && i + 1 < word.size() && word[i + 1] == '%') {
                filled += '%';
                ++i;
            } else {
                filled += word[i];
            }
        }
        words.push_back(filled);
        word.clear();
    };
    for (char c : command) {
        if (c == ' ' || c == '\t') finish();
        else word += c;
    }
    finish();
    if (!words.empty() && !placed) words.push_back(address);
    return words;
}

// Whether a status programEnded gave is a signal's (128 + its number).
bool EndedBySignal(int status) { return status > 128 && status <= 128 + kLastSignal; }

// The browser commands to try, in order, and whether they take the terminal:
// $BROWSER's do (a terminal browser among them needs it); xdg-open does only
// where there is no display for a browser of its own window.
std::vector<std::string> BrowserCommands(bool* takeTerminal) {
    std::vector<std::string> commands;
    const char* browser = sys.environmentValue("BROWSER");
    if (browser != nullptr && *browser != 0) {
        std::string list = browser;
        std::size_t start = 0;
        for (std::size_t end; (end = list.find(':', start)) != std::string::npos; start = end + 1)
            commands.push_back(list.substr(start, end - start));
        commands.push_back(list.substr(start));
        *takeTerminal = true;
        return commands;
    }
    const char* x11 = sys.environmentValue("DISPLAY");
    const char* wayland = sys.environmentValue("WAYLAND_DISPLAY");
    *takeTerminal = (x11 == nullptr || *x11 == 0) && (wayland == nullptr || *wayland == 0);
    commands.push_back("xdg-open");
    return commands;
}

}  // namespace

HINSTANCE ShellExecuteW(HWND, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory, INT) {
    if ((verb != nullptr && nls::Utf8FromUtf16(verb) != "open") || file == nullptr || !IsEmpty(parameters) ||
        !IsEmpty(directory))
        return Result(ERROR_FILE_NOT_FOUND);
    const std::string address = nls::Utf8FromUtf16(file);
    if (!IsPageAddress(address)) return Result(ERROR_FILE_NOT_FOUND);
    std::erase_if(startedAlone, [](int process) { return sys.programEnded(process, false) >= 0; });

    bool takeTerminal = false;
    for (const std::string& command : BrowserCommands(&takeTerminal)) {
        std::vector<std::string> words = CommandWords(command, address);
        if (words.empty()) continue;
        std::vector<const char*> arguments;
        for (const std::string& word : words) arguments.push_back(word.c_str());
        arguments.push_back(nullptr);
        const bool lent = takeTerminal && FrontEndLendTerminal(true);
        const int process = sys.startProgram(arguments.data(), lent);
        if (process >= 0 && !takeTerminal) {
            startedAlone.push_back(process);
            return Result(33);
        }
        // One that holds the terminal opened the page when it ended well; one that
        // failed passes it on to the next, as a list of browsers is meant. One a
        // signal ended was stopped (by its user, or by a hang-up as the program
        // ends): it had started, and no other is started after it.
        if (process >= 0 && lent) FrontEndLentTo(process);
        const int status = process >= 0 ? sys.programEnded(process, true) : -1;
        if (lent) FrontEndLendTerminal(false);
        if (status == 0 || EndedBySignal(status)) return Result(33);
    }
    FrontEndNotice(LayerNotice::noBrowserStarted);
    return Result(SE_ERR_NOASSOC);
}
