// The words a front end says for what the layer tells it (front_end.h): why a
// transfer failed, that the network is gone, what came to nothing. In the
// program's language, Korean, as UTF-16 without a leading or trailing space;
// each front end places them in its own way (the terminal's bottom line, the
// line reader's lines). The dump names the same causes in English (ui/dump.cpp).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/user/front_end.h"

// Why a transfer failed (error: the ERROR_INTERNET_* or ERROR_* code the call
// gave), with the body bytes that had come when there were any: "연결 거부됨",
// "연결이 끊김 (16590바이트 뒤)", "중지함" (given up); a code of no cause named
// here as "오류 N".
std::u16string CauseWords(DWORD error, std::uint64_t bodyBytes);

// The same led by "실패: " (failed).
std::u16string FailureWords(DWORD error, std::uint64_t bodyBytes);

// "네트워크 없음": a transfer waits for a route.
std::u16string NoNetworkWords();

// What came to nothing: "브라우저를 열 수 없음" (no browser started), "여기서는
// 할 수 없음" (a key could do nothing where it was).
std::u16string NoticeWords(LayerNotice notice);
