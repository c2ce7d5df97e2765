// The bottom line's words for a load (transfer_words.h).
#include "front/terminal/transfer_words.h"

#include <string>

#include "front/terminal/terminal_draw.h"
#include "platform/user/layer_words.h"

// OfflineHint appends this whole, so a change here shows in both notices.
std::u16string GiveUpHint() { return u" " + std::u16string(kGiveUpKeyName) + u" " + kGiveUpLabel; }

// No space follows the dash, since GiveUpHint's own leading space separates them.
std::u16string OfflineHint() { return u" " + NoNetworkWords() + u" \u2014" + GiveUpHint(); }

std::u16string BarNotice(LayerNotice notice) { return u" " + NoticeWords(notice); }

// A bodyBytes of 0 is passed on as it is, not handled here.
std::u16string FailureNote(DWORD error, std::uint64_t bodyBytes) { return u" " + FailureWords(error, bodyBytes); }
