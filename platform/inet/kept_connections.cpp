// Connections and resolved names kept between requests: one curl share handle
// for the life of the program, which every request's easy handle uses.
#include "platform/inet/inet_handles.h"

namespace {

// The share handle, and its end as the program ends: curl closes the
// connections it still keeps and frees the names.
struct KeptCache {
    CURLSH* share = nullptr;
    KeptCache() {
        share = curlCalls.shareInit();
        if (share == nullptr) return;
        if (curlCalls.shareSetoptData(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT) != CURLSHE_OK ||
            curlCalls.shareSetoptData(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS) != CURLSHE_OK) {
            curlCalls.shareCleanup(share);
            share = nullptr;
        }
    }
    ~KeptCache() {
        // In use only while a request handle was never closed: then it stays.
        if (share != nullptr) curlCalls.shareCleanup(share);
    }
    KeptCache(const KeptCache&) = delete;
    KeptCache& operator=(const KeptCache&) = delete;
};

}  // namespace

CURLSH* KeptConnections() {
    static KeptCache cache;
    return cache.share;
}
