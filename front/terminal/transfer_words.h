// What the bottom line says of a load in place of the soft keys: how to give it
// up, that the network is gone, and why the last one failed, in the layer's
// words (platform/user/layer_words.h), each led by a space.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/user/front_end.h"

// " Esc 중지": the key that gives a running load up.
std::u16string GiveUpHint();

// " 네트워크 없음 — Esc 중지": the load waits for a route.
std::u16string OfflineHint();

// What the layer said came to nothing: " 브라우저를 열 수 없음" (no browser
// started), " 여기서는 할 수 없음" (a key could do nothing where it was).
std::u16string BarNotice(LayerNotice notice);

// Why a load failed, as the HTTP layer said (error), with the body bytes that
// had come when there were any: " 실패: 연결 거부됨", " 실패: 연결이 끊김 (16590바이트 뒤)".
// (A load the user gave up is not said: the front end shows nothing for it.)
std::u16string FailureNote(DWORD error, std::uint64_t bodyBytes);
