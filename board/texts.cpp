/*
 * Writes the progress texts as hex escapes, so that their code page 949 bytes do not depend on the
 * encoding of this source file.
 */
#include "board/texts.h"

const char kTextOpening[] = "\xB4\xD9\xBF\xEE\xB7\xCE\xB5\xE5 \xC1\xDF..... ";  // "다운로드 중..... "
const char kTextDownloading[] = "\xB4\xD9\xBF\xEE\xB7\xCE\xB5\xE5 \xC1\xDF ";   // "다운로드 중 "
const char kTextMark[] = "\xA2\xB9";                                           // "▷"
const char kTextDone[] = "\xBF\xCF\xB7\xE1";                                   // "완료"
const char kTextProcessing[] = "\xC3\xB3\xB8\xAE\xC1\xDF.....";                // "처리중....."
