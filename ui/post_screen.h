// The post screen (dialog 130): one post as plain text.
#pragma once

#include <windows.h>

#include "board/fetch.h"

// The post request: agent "HTTPTEST2", progress in text box IDC_POST_TEXT (from the first
// read on, "처리중....." at the end, or "다운로드 실패"), nothing to do once connected.
extern const FetchProfile PostFetchProfile;

// Loads the post of row selectedRow onto the post screen: builds its path, fetches
// it (when the fetch could not connect, returns at once, the text box keeping what
// it showed), reads the post text into text box IDC_POST_TEXT in place of whatever it held
// (unless the transfer failed and left no post: the box then keeps "다운로드 실패")
// and gives that box the focus.
void LoadPost();

// The post screen's dialog procedure. Returns FALSE for every message.
INT_PTR CALLBACK PostDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
