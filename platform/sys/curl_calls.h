// The outside calls of the HTTP layer (platform/inet): libcurl's easy, multi and
// share interfaces, one entry for each curl function the layer calls, with curl's
// own signature; the variadic curl_easy_setopt, curl_easy_getinfo,
// curl_multi_setopt and curl_share_setopt have one entry for each kind of value
// they are given. A test swaps an entry to make a call fail and restores
// defaultCurlCalls afterwards; the program itself never changes the table.
// Only platform/inet, the binding (curl_calls.cpp) and tests include this.
#pragma once

#include <curl/curl.h>

struct CurlCalls {
    CURLcode (*globalInit)(long flags);
    CURL* (*easyInit)();
    void (*easyCleanup)(CURL* easy);
    CURLcode (*easySetoptLong)(CURL* easy, CURLoption option, long value);
    CURLcode (*easySetoptText)(CURL* easy, CURLoption option, const char* text);
    CURLcode (*easySetoptPointer)(CURL* easy, CURLoption option, void* pointer);
    CURLcode (*easySetoptWrite)(CURL* easy, CURLoption option, curl_write_callback callback);
    CURLcode (*easySetoptProgress)(CURL* easy, CURLoption option, curl_xferinfo_callback callback);
    CURLcode (*easySetoptPrereq)(CURL* easy, CURLoption option, curl_prereq_callback callback);
    CURLcode (*easySetoptSockopt)(CURL* easy, CURLoption option, curl_sockopt_callback callback);
    CURLcode (*easySetoptCloseSocket)(CURL* easy, CURLoption option, curl_closesocket_callback callback);
    CURLcode (*easySetoptOpenSocket)(CURL* easy, CURLoption option, curl_opensocket_callback callback);
    CURLcode (*easyGetinfoLong)(CURL* easy, CURLINFO info, long* value);
    CURLcode (*easyPause)(CURL* easy, int bitmask);
    curl_slist* (*slistAppend)(curl_slist* list, const char* text);
    void (*slistFreeAll)(curl_slist* list);
    CURLM* (*multiInit)();
    CURLMcode (*multiCleanup)(CURLM* multi);
    CURLMcode (*multiAddHandle)(CURLM* multi, CURL* easy);
    CURLMcode (*multiRemoveHandle)(CURLM* multi, CURL* easy);
    CURLMcode (*multiPerform)(CURLM* multi, int* runningHandles);
    CURLMcode (*multiPoll)(CURLM* multi, curl_waitfd extraFds[], unsigned int extraCount,
                           int timeoutMilliseconds, int* readyCount);
    CURLMsg* (*multiInfoRead)(CURLM* multi, int* messagesLeft);
    CURLMcode (*multiSetoptLong)(CURLM* multi, CURLMoption option, long value);
    CURLSH* (*shareInit)();
    CURLSHcode (*shareCleanup)(CURLSH* share);
    CURLSHcode (*shareSetoptData)(CURLSH* share, CURLSHoption option, curl_lock_data data);
};

extern CurlCalls curlCalls;

// The table as the program starts with it; tests restore it after swapping entries.
extern const CurlCalls defaultCurlCalls;
