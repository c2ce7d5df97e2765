// The words for the layer's notes and notices (layer_words.h).
#include "platform/user/layer_words.h"

#include <wininet.h>

namespace {

// A cause, in words.
struct Cause {
    DWORD error;
    const char16_t* words;
};

const Cause kCauses[] = {
    {ERROR_INTERNET_NAME_NOT_RESOLVED, u"\uC8FC\uC18C\uB97C \uCC3E\uC9C0 \uBABB\uD568"},        // 주소를 찾지 못함
    {ERROR_CONNECTION_REFUSED, u"\uC5F0\uACB0 \uAC70\uBD80\uB428"},                              // 연결 거부됨
    {ERROR_NETWORK_UNREACHABLE, u"\uACBD\uB85C \uC5C6\uC74C"},                                   // 경로 없음
    {ERROR_HOST_UNREACHABLE, u"\uACBD\uB85C \uC5C6\uC74C"},                                      // 경로 없음
    {ERROR_INTERNET_CANNOT_CONNECT, u"\uC5F0\uACB0\uD560 \uC218 \uC5C6\uC74C"},                  // 연결할 수 없음
    {ERROR_INTERNET_TIMEOUT, u"\uC2DC\uAC04 \uCD08\uACFC"},                                      // 시간 초과
    {ERROR_INTERNET_CONNECTION_RESET, u"\uC5F0\uACB0\uC774 \uB04A\uAE40"},                      // 연결이 끊김
    {ERROR_INTERNET_CONNECTION_ABORTED, u"\uC5F0\uACB0\uC774 \uC77C\uCC0D \uB2EB\uD798"},       // 연결이 일찍 닫힘
    {ERROR_INTERNET_SEC_CERT_ERRORS, u"\uC778\uC99D\uC11C \uD655\uC778 \uC2E4\uD328"},           // 인증서 확인 실패
    {ERROR_INTERNET_HTTPS_TO_HTTP_ON_REDIR, u"https\uC5D0\uC11C http\uB85C \uB118\uACA8\uC9D0"},  // https에서 http로 넘겨짐
    {ERROR_HTTP_INVALID_SERVER_RESPONSE, u"\uC751\uB2F5\uC744 \uBC1B\uC744 \uC218 \uC5C6\uC74C"},  // 응답을 받을 수 없음
    {ERROR_INTERNET_OPERATION_CANCELLED, u"\uC911\uC9C0\uD568"},                                 // 중지함
};

constexpr const char16_t* kFailed = u"\uC2E4\uD328";                   // 실패
constexpr const char16_t* kError = u"\uC624\uB958";                    // 오류
constexpr const char16_t* kBytesAfter = u"\uBC14\uC774\uD2B8 \uB4A4";  // 바이트 뒤

std::u16string Decimal(std::uint64_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace

std::u16string CauseWords(DWORD error, std::uint64_t bodyBytes) {
    std::u16string words = std::u16string(kError) + u" " + Decimal(error);
    for (const Cause& known : kCauses)
        if (known.error == error) words = known.words;
    if (bodyBytes > 0) words += u" (" + Decimal(bodyBytes) + kBytesAfter + u")";
    return words;
}

std::u16string FailureWords(DWORD error, std::uint64_t bodyBytes) {
    return std::u16string(kFailed) + u": " + CauseWords(error, bodyBytes);
}

std::u16string NoNetworkWords() { return u"\uB124\uD2B8\uC6CC\uD06C \uC5C6\uC74C"; }  // 네트워크 없음

std::u16string NoticeWords(LayerNotice notice) {
    switch (notice) {
        case LayerNotice::noBrowserStarted:
            return u"\uBE0C\uB77C\uC6B0\uC800\uB97C \uC5F4 \uC218 \uC5C6\uC74C";  // 브라우저를 열 수 없음
        case LayerNotice::nothingDone:
            return u"\uC5EC\uAE30\uC11C\uB294 \uD560 \uC218 \uC5C6\uC74C";  // 여기서는 할 수 없음
    }
    return u"";
}
