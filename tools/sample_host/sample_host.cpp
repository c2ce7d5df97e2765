#include "tools/sample_host/sample_host.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <thread>

#include "tools/sample_host/host_answer.h"

namespace sample {

namespace {

using Clock = std::chrono::steady_clock;

// Lets every wait of a transfer end at once when the host stops.
class Stopper {
public:
    // Waits until the time; false when the host stops first.
    bool WaitUntil(Clock::time_point when) {
        std::unique_lock<std::mutex> lock(mutex_);
        return !wake_.wait_until(lock, when, [this] { return stopping_; });
    }
    bool Stopping() {
        std::lock_guard<std::mutex> lock(mutex_);
        return stopping_;
    }
    void Stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
};

std::optional<std::string> Param(const httplib::Request& request, const char* name) {
    if (!request.has_param(name)) return std::nullopt;
    return request.get_param_value(name);
}

}  // namespace

struct SampleHost::State {
    HostOptions options;
    std::unique_ptr<httplib::Server> server;  // made as it starts: plain, or TLS
    std::thread thread;
    std::shared_ptr<Stopper> stopper = std::make_shared<Stopper>();
    std::atomic<long> requests{0};
    std::atomic<bool> listenEnded{false};
    int port = 0;
    bool running = false;

    void Serve(const httplib::Request& request, httplib::Response& response);
};

void SampleHost::State::Serve(const httplib::Request& request, httplib::Response& response) {
    HostRequest asked;
    asked.path = request.path;
    asked.id = Param(request, "id");
    asked.page = Param(request, "page");
    asked.no = Param(request, "no");
    asked.acceptEncoding = request.get_header_value("Accept-Encoding");
    HostAnswer answer = Answer(options, asked);
    ++requests;
    if (options.log) {
        // The client's address and port name the connection the request came on.
        std::fprintf(stderr, "%s %s -> %d, %zu bytes%s, agent \"%s\", connection %s:%d\n", request.method.c_str(),
                     request.target.c_str(), answer.status, answer.body.size(), answer.gzipped ? " gzip" : "",
                     request.get_header_value("User-Agent").c_str(), request.remote_addr.c_str(),
                     request.remote_port);
    }
    std::shared_ptr<Stopper> stop = stopper;
    if (answer.latencyMs > 0 &&
        !stop->WaitUntil(Clock::now() + std::chrono::milliseconds(answer.latencyMs))) {
        answer.dropAfter = 0;
    }

    response.status = answer.status;
    response.set_header("Server", "quenvale-sample-host");
    response.set_header("Cache-Control", "no-cache, no-store");
    if (options.gzip) response.set_header("Vary", "Accept-Encoding");
    if (answer.gzipped) response.set_header("Content-Encoding", "gzip");
    if (!answer.location.empty()) response.set_header("Location", answer.location);
    auto body = std::make_shared<const std::string>(std::move(answer.body));
    long rate = answer.tricklePerSecond;
    std::size_t dropAfter = answer.dropAfter;
    auto begun = std::make_shared<Clock::time_point>();
    // A provider with the length given goes out as it is, never recompressed.
    response.set_content_provider(
        body->size(), "text/html; charset=utf-8",
        [body, rate, dropAfter, stop, begun](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            if (stop->Stopping() || offset >= dropAfter) return false;  // drops the connection
            std::size_t count = std::min(length, dropAfter - offset);
            if (rate > 0) {
                if (offset == 0) *begun = Clock::now();
                count = std::min<std::size_t>(count, static_cast<std::size_t>(std::max(1L, rate / 20)));
                auto due = *begun + std::chrono::microseconds(static_cast<long long>(offset) * 1000000 / rate);
                if (!stop->WaitUntil(due)) return false;
            }
            return sink.write(body->data() + offset, count);
        });
}

SampleHost::SampleHost(HostOptions options) : state_(std::make_unique<State>()) {
    state_->options = std::move(options);
}

SampleHost::~SampleHost() {
    Stop();
}

bool SampleHost::Start(std::string& error) {
    State& state = *state_;
    if (state.running) return true;
    if (!state.options.anyAddress && !IsLoopbackAddress(state.options.address)) {
        error = "refusing to listen on " + state.options.address + ": loopback addresses only";
        return false;
    }
    // A client that hangs up mid-body must not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    if (state.options.tlsCertificate.empty()) {
        state.server = std::make_unique<httplib::Server>();
    } else {
        auto tls = std::make_unique<httplib::SSLServer>(state.options.tlsCertificate.c_str(),
                                                        state.options.tlsKey.c_str());
        if (!tls->is_valid()) {
            error = "cannot serve TLS with " + state.options.tlsCertificate + " and " + state.options.tlsKey;
            return false;
        }
        state.server = std::move(tls);
    }
    // Connections stay open for the client's next request, as a board's host
    // keeps them: idle for --keep-alive seconds at most (2 unless told), and up
    // to 1000 requests each.
    state.server->set_keep_alive_timeout(state.options.keepAliveSeconds);
    state.server->set_keep_alive_max_count(1000);
    // The head and the body go out in writes of their own: with Nagle's
    // algorithm the body would wait for the head's acknowledgement, a round trip.
    state.server->set_tcp_nodelay(true);
    state.server->Get(".*", [&state](const httplib::Request& request, httplib::Response& response) {
        state.Serve(request, response);
    });
    std::string address = state.options.address;
    if (address.size() >= 2 && address.front() == '[') address = address.substr(1, address.size() - 2);
    if (state.options.port == 0) {
        state.port = state.server->bind_to_any_port(address);
        if (state.port <= 0) state.port = 0;
    } else if (state.server->bind_to_port(address, state.options.port)) {
        state.port = state.options.port;
    }
    if (state.port == 0) {
        error = "cannot listen on " + address + ":" + std::to_string(state.options.port);
        return false;
    }
    state.thread = std::thread([&state] {
        state.server->listen_after_bind();
        state.listenEnded = true;
    });
    // stop() only reaches a server that has begun to listen.
    while (!state.server->is_running() && !state.listenEnded) std::this_thread::yield();
    state.running = true;
    return true;
}

int SampleHost::Port() const {
    return state_->port;
}

std::string SampleHost::Endpoint() const {
    std::string address = state_->options.address;
    if (address.find(':') != std::string::npos && address.front() != '[') address = "[" + address + "]";
    return address + ":" + std::to_string(state_->port);
}

void SampleHost::Stop() {
    State& state = *state_;
    if (!state.running) return;
    state.stopper->Stop();
    state.server->stop();
    state.thread.join();  // the listener returns once its workers are done
    state.running = false;
}

long SampleHost::RequestCount() const {
    return state_->requests.load();
}

}  // namespace sample
