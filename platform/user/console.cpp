// The console's output (wincon.h): standard output and standard error, through
// the sys table's write.
#include <windows.h>

#include <string>

#include "platform/nls/control_pictures.h"
#include "platform/nls/utf8.h"
#include "platform/sys/sys.h"

namespace {

// The two handles: tokens that name descriptors 1 and 2.
int standardOutput = 1;
int standardError = 2;

// The descriptor of handle, or -1.
int DescriptorOf(HANDLE handle) {
    if (handle == &standardOutput) return 1;
    if (handle == &standardError) return 2;
    return -1;
}

}  // namespace

HANDLE GetStdHandle(DWORD which) {
    if (which == STD_OUTPUT_HANDLE) return &standardOutput;
    if (which == STD_ERROR_HANDLE) return &standardError;
    return nullptr;
}

BOOL WriteFile(HANDLE file, LPCVOID bytes, DWORD count, LPDWORD written, LPVOID) {
    if (written != nullptr) *written = 0;
    int descriptor = DescriptorOf(file);
    if (descriptor < 0 || (bytes == nullptr && count > 0)) return FALSE;
    if (count == 0) return TRUE;
    if (sys.writeBytes(descriptor, bytes, count) != static_cast<long>(count)) return FALSE;
    if (written != nullptr) *written = count;
    return TRUE;
}

BOOL WriteConsoleW(HANDLE console, const void* text, DWORD count, LPDWORD written, LPVOID) {
    if (written != nullptr) *written = 0;
    int descriptor = DescriptorOf(console);
    if (descriptor < 0 || (text == nullptr && count > 0)) return FALSE;
    // Control characters are single units, and so are their stand-ins.
    std::u16string shown(static_cast<const char16_t*>(text), count);
    for (char16_t& unit : shown)
        if (nls::IsControlCharacter(unit)) unit = static_cast<char16_t>(nls::ControlPicture(unit));
    std::string bytes = nls::Utf8FromUtf16(shown);
    if (!bytes.empty() && sys.writeBytes(descriptor, bytes.data(), bytes.size()) != static_cast<long>(bytes.size()))
        return FALSE;
    if (written != nullptr) *written = count;
    return TRUE;
}
