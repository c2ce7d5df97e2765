// The calls of curl_calls.h bound to libcurl.
#include "platform/sys/curl_calls.h"

namespace {

// curl_easy_setopt for each kind of value the HTTP layer gives it.
CURLcode SetoptLong(CURL* easy, CURLoption option, long value) {
    // curl_easy_setopt is variadic and converts nothing to the type an option expects; the long
    // parameter makes sure that an int argument is widened first.
    return curl_easy_setopt(easy, option, value);
}
CURLcode SetoptText(CURL* easy, CURLoption option, const char* text) {
    // libcurl copies most strings, but CURLOPT_POSTFIELDS keeps only the pointer, so that buffer
    // must outlive the transfer.
    return curl_easy_setopt(easy, option, text);
}
CURLcode SetoptPointer(CURL* easy, CURLoption option, void* pointer) {
    // Only the address is stored. What it points to, such as a header list, must stay valid while
    // the handle uses it.
    return curl_easy_setopt(easy, option, pointer);
}
CURLcode SetoptWrite(CURL* easy, CURLoption option, curl_write_callback callback) {
    // Callbacks have setters of their own because a function pointer does not convert implicitly
    // to void*.
    return curl_easy_setopt(easy, option, callback);
}
CURLcode SetoptProgress(CURL* easy, CURLoption option, curl_xferinfo_callback callback) {
    // libcurl calls this one only while CURLOPT_NOPROGRESS is 0.
    return curl_easy_setopt(easy, option, callback);
}
CURLcode SetoptPrereq(CURL* easy, CURLoption option, curl_prereq_callback callback) {
    return curl_easy_setopt(easy, option, callback);
}
CURLcode SetoptSockopt(CURL* easy, CURLoption option, curl_sockopt_callback callback) {
    return curl_easy_setopt(easy, option, callback);
}
CURLcode SetoptOpenSocket(CURL* easy, CURLoption option, curl_opensocket_callback callback) {
    return curl_easy_setopt(easy, option, callback);
}

CURLcode SetoptCloseSocket(CURL* easy, CURLoption option, curl_closesocket_callback callback) {
    // The counterpart of the open-socket callback: sockets made there can be closed by matching
    // code.
    return curl_easy_setopt(easy, option, callback);
}

// curl_easy_getinfo for a number.
CURLcode GetinfoLong(CURL* easy, CURLINFO info, long* value) { return curl_easy_getinfo(easy, info, value); }

// curl_multi_setopt for a number, curl_share_setopt for a kind of data.
CURLMcode MultiSetoptLong(CURLM* multi, CURLMoption option, long value) {
    // Variadic as well, so the value must arrive as a long.
    return curl_multi_setopt(multi, option, value);
}
CURLSHcode ShareSetoptData(CURLSH* share, CURLSHoption option, curl_lock_data data) {
    // The kinds of data are not bit flags, so sharing several takes one call for each.
    return curl_share_setopt(share, option, data);
}

}  // namespace

// Functions with fixed parameters are bound directly; the variadic ones go through the wrappers
// above. C++ wants designators in declaration order, so a new entry must sit where the struct
// declares it.
const CurlCalls defaultCurlCalls = {
    .globalInit = curl_global_init,
    .easyInit = curl_easy_init,
    .easyCleanup = curl_easy_cleanup,
    .easySetoptLong = SetoptLong,
    .easySetoptText = SetoptText,
    .easySetoptPointer = SetoptPointer,
    .easySetoptWrite = SetoptWrite,
    .easySetoptProgress = SetoptProgress,
    .easySetoptPrereq = SetoptPrereq,
    .easySetoptSockopt = SetoptSockopt,
    .easySetoptCloseSocket = SetoptCloseSocket,
    .easySetoptOpenSocket = SetoptOpenSocket,
    .easyGetinfoLong = GetinfoLong,
    .easyPause = curl_easy_pause,
    .slistAppend = curl_slist_append,
    .slistFreeAll = curl_slist_free_all,
    .multiInit = curl_multi_init,
    .multiCleanup = curl_multi_cleanup,
    .multiAddHandle = curl_multi_add_handle,
    .multiRemoveHandle = curl_multi_remove_handle,
    .multiPerform = curl_multi_perform,
    .multiPoll = curl_multi_poll,
    .multiInfoRead = curl_multi_info_read,
    .multiSetoptLong = MultiSetoptLong,
    .shareInit = curl_share_init,
    .shareCleanup = curl_share_cleanup,
    .shareSetoptData = ShareSetoptData,
};

// A writable copy of the table: replacing an entry here leaves defaultCurlCalls unchanged, and
// assigning that back restores the libcurl bindings.
CurlCalls curlCalls = defaultCurlCalls;
