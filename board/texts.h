// The program's fixed texts, as code page 949 bytes.
#pragma once

extern const char kTextOpening[];        // "다운로드 중..... "
extern const char kTextDownloading[];    // "다운로드 중 "
extern const char kTextMark[];           // "▷"
extern const char kTextDone[];           // "완료"
extern const char kTextProcessing[];     // "처리중....."
