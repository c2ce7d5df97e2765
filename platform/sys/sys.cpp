#include "platform/sys/sys.h"

#include <fcntl.h>
#include <langinfo.h>
#include <malloc.h>
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdlib>

#include "platform/front/terminal/terminal_signals.h"

namespace {

std::uint64_t SteadyMilliseconds() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// curl_easy_setopt for each kind of value the HTTP layer gives it.
CURLcode SetoptLong(CURL* easy, CURLoption option, long value) {
    return curl_easy_setopt(easy, option, value);
}
CURLcode SetoptText(CURL* easy, CURLoption option, const char* text) {
    return curl_easy_setopt(easy, option, text);
}
CURLcode SetoptPointer(CURL* easy, CURLoption option, void* pointer) {
    return curl_easy_setopt(easy, option, pointer);
}
CURLcode SetoptWrite(CURL* easy, CURLoption option, curl_write_callback callback) {
    return curl_easy_setopt(easy, option, callback);
}
CURLcode SetoptProgress(CURL* easy, CURLoption option, curl_xferinfo_callback callback) {
    return curl_easy_setopt(easy, option, callback);
}

int WindowSize(int descriptor, struct winsize* size) { return ioctl(descriptor, TIOCGWINSZ, size); }

int NonBlockingPipe(int descriptors[2]) { return pipe2(descriptors, O_NONBLOCK | O_CLOEXEC); }

const char* GetEnvironment(const char* name) { return std::getenv(name); }

bool StackBounds(std::uintptr_t* low, std::uintptr_t* high) {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return false;
    void* base = nullptr;
    std::size_t size = 0;
    bool known = pthread_attr_getstack(&attributes, &base, &size) == 0 && base != nullptr && size > 0;
    pthread_attr_destroy(&attributes);
    if (!known) return false;
    *low = reinterpret_cast<std::uintptr_t>(base);
    *high = *low + size;
    return true;
}

const char* LocaleCodeset() { return nl_langinfo(CODESET); }

// AVX2, with the BMI and POPCNT that the loops also use; the answer of the
// CPU's identification, which also tells whether the system saves the wide
// registers.
bool CpuHasAvx2() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    static const bool has =
        __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("popcnt");
    return has;
#else
    return false;
#endif
}

}  // namespace

const SysCalls defaultSysCalls = {
    std::malloc,
    std::free,
    mallopt,
    malloc_trim,
    StackBounds,
    madvise,
    SteadyMilliseconds,
    // HTTP layer
    curl_global_init,
    curl_easy_init,
    curl_easy_cleanup,
    SetoptLong,
    SetoptText,
    SetoptPointer,
    SetoptWrite,
    SetoptProgress,
    curl_easy_pause,
    curl_slist_append,
    curl_slist_free_all,
    curl_multi_init,
    curl_multi_cleanup,
    curl_multi_add_handle,
    curl_multi_remove_handle,
    curl_multi_perform,
    curl_multi_poll,
    curl_multi_info_read,
    TerminalAbandonsTransfer,  // false but while the terminal's user interrupts a load
    // code page services
    CpuHasAvx2,
    // terminal front end
    CursesStart,
    CursesSetModes,
    CursesKeepProgramModes,
    CursesEnd,
    CursesSize,
    CursesResize,
    CursesStartColours,
    CursesErase,
    CursesPutCell,
    CursesPlaceCursor,
    CursesShow,
    CursesRead,
    CursesRestoreBytes,
    ::poll,
    ::read,
    ::write,
    ::isatty,
    ::tcgetattr,
    ::tcsetattr,
    WindowSize,
    ::sigaction,
    NonBlockingPipe,
    ::wcwidth,
    GetEnvironment,
    std::setlocale,
    LocaleCodeset,
};

SysCalls sys = defaultSysCalls;
