// Everyday Korean board wording for the sample board: nouns by topic, title,
// sentence and comment templates, nicknames. Lines come back as plain UTF-8 in
// which '&' and '"' stand for the entities "&amp;" and "&quot;".
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "tools/sample_board/rich_text.h"
#include "tools/sample_board/seed.h"

namespace sample {

// Topics of the known boards; every other board talks about everyday things.
enum Topic { kEveryday, kCooking, kTravel, kBaseball, kCats, kBicycles, kCamping, kFood, kTopicCount };

std::string TitleLine(Seed& seed, int topic);
std::string NoticeTitleLine(Seed& seed);
std::string SentenceLine(Seed& seed, int topic);
std::string HeadingLine(Seed& seed, int topic);
std::string CommentLine(Seed& seed, int topic);
std::string MemberNickname(Seed& seed);
std::string GuestNickname(Seed& seed);
std::string UserId(Seed& seed);

// The plain line as a stretch of page text: '&' and '"' become their entities,
// and each blank (lines hold single blanks only) becomes what blank() appends.
RichText Rich(std::string_view plain, const std::function<void(RichText&)>& blank);
// The same with every blank a single blank.
RichText Rich(std::string_view plain);

}  // namespace sample
