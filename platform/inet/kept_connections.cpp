// Connections and resolved names kept between requests: one curl share handle
// for the life of the program, which every request's easy handle uses.
#include "platform/inet/inet_handles.h"
#include "platform/inet/network_watch.h"

namespace {

// The share handle, made on first use, and its end as the program ends: curl
// closes the connections it still keeps and frees the names.
struct KeptCache {
    CURLSH* share = nullptr;
    bool made = false;  // the share was made, or could not be
    KeptCache() = default;
    ~KeptCache() { Drop(); }
    KeptCache(const KeptCache&) = delete;
    KeptCache& operator=(const KeptCache&) = delete;

    void Make() {
        made = true;
        share = curlCalls.shareInit();
        if (share == nullptr) return;
        if (curlCalls.shareSetoptData(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT) != CURLSHE_OK ||
            curlCalls.shareSetoptData(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS) != CURLSHE_OK) {
            curlCalls.shareCleanup(share);
            share = nullptr;
        }
    }
    // In use only while a request handle was never closed: then it stays.
    void Drop() {
        if (share != nullptr && curlCalls.shareCleanup(share) != CURLSHE_OK) return;
        share = nullptr;
        made = false;
    }
};

KeptCache& Cache() {
    static KeptCache cache;
    return cache;
}

}  // namespace

CURLSH* KeptConnections() {
    KeptCache& cache = Cache();
    if (!cache.made) cache.Make();
    return cache.share;
}

void ForgetKeptConnections() { Cache().Drop(); }

bool ForgetKeptConnectionsAfterAChange() {
    if (!NetworkChanged()) return false;
    ForgetKeptConnections();
    return true;
}

CURLcode ShareKeptConnections(CURL* easy) {
    CURLSH* kept = KeptConnections();
    return kept != nullptr ? curlCalls.easySetoptPointer(easy, CURLOPT_SHARE, kept) : CURLE_OK;
}
