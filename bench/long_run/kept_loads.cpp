// pqv-long-run: 10,000 loads in one process, each with handles of its own as the
// program makes them, through a loopback host of its own (a child process) that
// keeps connections alive and now and then closes or resets one: after an
// answer, or on a kept connection before the answer. Prints, at points along the
// way, the open descriptors, the live heap (the C library's in-use bytes) and
// the resident memory, and at the end the loads that failed and the
// connections the host accepted. Not a test: nothing fails on a figure.
// With --quiet-every N, the run and its host are in a network namespace of
// their own, and before every Nth load the kept connection dies without a
// word: its packets are dropped from then on (nftables). Where no namespace can
// be had, it says so and runs without.
// Usage: pqv-long-run [LOADS] [--quiet-every N]
#include <wininet.h>

#include <dirent.h>
#include <malloc.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/memory/program_memory.h"
#include "tests/support/loopback_server.h"
#include "tests/support/network_namespace.h"
#include "tools/sample_board/sample_board.h"

namespace {

// The host's part of a load, by its number: most are pages on a kept connection.
loopback::Answer AnswerFor(int load, const std::string& page) {
    loopback::Reply reply;
    reply.body = page;
    reply.gzip = load % 2 == 0;
    reply.headers = {"Content-Type: text/html; charset=utf-8"};
    loopback::Answer answer = loopback::Respond(reply);
    if (load % 97 == 0) answer.push_back(loopback::Close());  // closed after the answer
    if (load % 89 == 0) answer.push_back(loopback::Reset());  // reset after the answer
    return answer;
}

// Runs the host until its standard input (the pipe from the parent) ends, then
// writes the connections it accepted and the requests it read.
[[noreturn]] void RunHost(int loads, int portOut, int stopIn) {
    loopback::Server server;
    server.KeepConnectionsAlive();
    std::string page = sample::ListPage("cats", 1);
    for (int load = 1; load <= loads; ++load) {
        // Now and then the kept connection is reset before the answer: the
        // client sends the request again, and the page after it answers that.
        // Not when the load before ended its connection: a new connection
        // reset so fails its load, as it should.
        bool kept = (load - 1) % 97 != 0 && (load - 1) % 89 != 0;
        if (load % 101 == 0 && kept) server.Script({loopback::Reset()});
        server.Script(AnswerFor(load, page));
    }
    std::string port = std::to_string(server.Port()) + "\n";
    if (write(portOut, port.data(), port.size()) < 0) _exit(1);
    close(portOut);
    char scrap;
    while (read(stopIn, &scrap, 1) > 0) {
    }
    std::string counts = std::to_string(server.Connections()) + " " + std::to_string(server.Requests().size()) + "\n";
    if (write(1, counts.data(), counts.size()) < 0) _exit(1);
    _exit(0);
}

int OpenDescriptors() {
    int count = 0;
    DIR* fds = opendir("/proc/self/fd");
    if (fds == nullptr) return -1;
    while (dirent* entry = readdir(fds))
        if (entry->d_name[0] != '.') ++count;
    closedir(fds);
    return count - 1;  // the directory's own
}

long ResidentKib() {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return -1;
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmRSS: %ld", &kib) == 1) break;
    std::fclose(status);
    return kib;
}

// One load as FetchPage makes it; the body's length, or -1 when the load failed.
long Load() {
    HINTERNET internet = InternetOpenW(u"HTTPTEST", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    HINTERNET connection =
        internet ? InternetConnectW(internet, u"" PQV_LONG_RUN_HOST, 0, u"", u"", INTERNET_SERVICE_HTTP, 0, 0)
                 : nullptr;
    HINTERNET request = connection ? HttpOpenRequestW(connection, u"GET", u"list.php?page=1&id=cats", nullptr,
                                                      nullptr, nullptr, INTERNET_FLAG_RELOAD, 0)
                                   : nullptr;
    long length = -1;
    if (request != nullptr && HttpSendRequestW(request, nullptr, 0, nullptr, 0)) {
        static char chunk[64999];
        length = 0;
        for (;;) {
            DWORD got = 0;
            BOOL ok = InternetReadFile(request, chunk, sizeof chunk, &got);
            if (!ok) length = -1;
            if (got == 0) break;
            length += got;
        }
    }
    for (HINTERNET handle : {request, connection, internet})
        if (handle != nullptr) InternetCloseHandle(handle);
    ReturnLoadSlack();
    return length;
}

}  // namespace

// The local port of this process's established connection to port on
// 127.0.0.1 (the one a load kept), from /proc/net/tcp; -1 when there is none.
int KeptClientPort(int port) {
    FILE* table = std::fopen("/proc/net/tcp", "r");
    if (table == nullptr) return -1;
    char line[512];
    int found = -1;
    while (std::fgets(line, sizeof line, table)) {
        unsigned localAddress = 0, localPort = 0, remoteAddress = 0, remotePort = 0, state = 0;
        if (std::sscanf(line, " %*d: %x:%x %x:%x %x", &localAddress, &localPort, &remoteAddress, &remotePort,
                        &state) != 5)
            continue;
        if (state == 1 && static_cast<int>(remotePort) == port) found = static_cast<int>(localPort);
    }
    std::fclose(table);
    return found;
}

int main(int argc, char** argv) {
    SetProgramHeap();
    int loads = 10000;
    int quietEvery = 0;
    bool usage = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--quiet-every" && i + 1 < argc) {
            quietEvery = std::atoi(argv[++i]);
            usage = usage || quietEvery <= 0;
        } else {
            loads = std::atoi(argv[i]);
            usage = usage || loads <= 0;
        }
    }
    if (usage) {
        std::fprintf(stderr, "usage: pqv-long-run [LOADS] [--quiet-every N]\n");
        return 2;
    }
    // Before the host is forked, so that it is in the namespace too.
    std::unique_ptr<NetworkNamespace> quiet;
    if (quietEvery > 0) {
        quiet = std::make_unique<NetworkNamespace>();
        if (!quiet->Made()) {
            std::printf("quiet deaths: skipped (%s)\n", quiet->Why().c_str());
            quietEvery = 0;
        }
    }
    int portPipe[2], stopPipe[2], countPipe[2];
    if (pipe(portPipe) != 0 || pipe(stopPipe) != 0 || pipe(countPipe) != 0) return 1;
    pid_t host = fork();
    if (host < 0) return 1;
    if (host == 0) {
        close(portPipe[0]);
        close(stopPipe[1]);
        close(countPipe[0]);
        dup2(countPipe[1], 1);
        RunHost(loads, portPipe[1], stopPipe[0]);
    }
    close(portPipe[1]);
    close(stopPipe[0]);
    close(countPipe[1]);
    char text[32] = {};
    if (read(portPipe[0], text, sizeof text - 1) <= 0) return 1;
    close(portPipe[0]);
    std::string proxy = "http://127.0.0.1:" + std::to_string(std::atoi(text));
    setenv("http_proxy", proxy.c_str(), 1);
    unsetenv("no_proxy");
    unsetenv("NO_PROXY");

    const int hostPort = std::atoi(text);
    long expected = static_cast<long>(sample::ListPage("cats", 1).size());
    int failed = 0, short_ = 0, silenced = 0;
    std::printf("%8s %12s %14s %12s\n", "loads", "descriptors", "live heap", "resident");
    for (int load = 1; load <= loads; ++load) {
        if (quietEvery > 0 && load % quietEvery == 0) {
            std::string why;
            const int kept = KeptClientPort(hostPort);
            if (kept > 0 && quiet->DropConnection(kept, why)) ++silenced;
            else std::printf("load %d: no kept connection silenced %s\n", load, why.c_str());
        }
        long length = Load();
        if (length < 0) {
            ++failed;
            std::printf("load %d failed\n", load);
        } else if (length != expected) {
            ++short_;
        }
        if (load == 1 || load == 10 || load == 100 || load % 1000 == 0 || load == loads) {
            struct mallinfo2 heap = mallinfo2();
            std::printf("%8d %12d %12zu B %9ld KiB\n", load, OpenDescriptors(), heap.uordblks, ResidentKib());
            std::fflush(stdout);
        }
    }
    close(stopPipe[1]);
    char counts[64] = {};
    ssize_t got = read(countPipe[0], counts, sizeof counts - 1);
    close(countPipe[0]);
    int status = 0;
    waitpid(host, &status, 0);
    int connections = 0;
    std::size_t requests = 0;
    if (got > 0) std::sscanf(counts, "%d %zu", &connections, &requests);
    std::printf("%d loads: %d failed, %d with another length; the host accepted %d connections and read %zu "
                "requests; %d kept connections died without a word\n",
                loads, failed, short_, connections, requests, silenced);
    return 0;
}
