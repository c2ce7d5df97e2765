/*
 * Draws Korean wording from fixed tables and turns finished lines into page text. For titles,
 * sentences, headings and comments a template is picked first, then Fill puts two different nouns
 * of the topic into its slots and Particle fits the particle to the noun's last syllable. Every
 * draw comes from the caller's Seed, so adding, removing or reordering table entries, or drawing
 * once more, changes the text that a given seed yields. Rich is a separate last step: until then
 * '&' and '"' stay plain characters.
 */
#include "tools/sample_board/words.h"

#include <cstdint>

namespace sample {

namespace {

// Nouns a topic's posts talk about, by topic (index: Topic).
const char* const kEverydayNouns[] = {
    "출근길", "점심 메뉴", "주말", "날씨", "시험", "과제", "회사", "동네 카페", "영화", "드라마",
    "노래방", "휴대폰", "노트북", "지하철", "버스", "운동", "산책", "다이어트", "자격증", "이사",
};
const char* const kCookingNouns[] = {
    "김치찌개", "된장찌개", "떡볶이", "라면", "계란말이", "불고기", "비빔밥", "잡채", "볶음밥", "카레",
    "수제비", "칼국수", "제육볶음", "닭갈비", "감자조림", "멸치볶음", "김밥", "부침개", "미역국", "파스타",
};
const char* const kTravelNouns[] = {
    "제주도", "부산", "강릉", "경주", "전주", "여수", "속초", "통영", "남해", "안동",
    "담양", "춘천", "게스트하우스", "기차 여행", "렌터카", "배낭", "항공권", "야간열차", "숙소", "올레길",
};
const char* const kBaseballNouns[] = {
    "선발투수", "마무리", "홈런", "삼진", "도루", "외야수", "포수", "불펜", "타율", "직관",
    "응원가", "끝내기", "더블헤더", "우천취소", "개막전", "트레이드", "신인", "한국시리즈", "번트", "수비",
};
const char* const kCatNouns[] = {
    "캣타워", "츄르", "모래", "사료", "발톱", "털갈이", "스크래처", "중성화", "동물병원", "캣닢",
    "길고양이", "새끼 고양이", "장난감", "화장실", "습식 사료", "꾹꾹이", "그루밍", "캣휠", "숨숨집", "목욕",
};
const char* const kBicycleNouns[] = {
    "로드", "하이브리드", "미니벨로", "헬멧", "전조등", "체인", "타이어", "펑크", "클릿", "안장",
    "한강", "업힐", "라이딩", "기어", "브레이크", "자물쇠", "자전거길", "속도계", "장갑", "물통",
};
const char* const kCampingNouns[] = {
    "텐트", "타프", "침낭", "버너", "코펠", "랜턴", "야영장", "오토캠핑", "화로대", "장작",
    "캠핑 의자", "매트", "아이스박스", "팩", "그늘막", "모기향", "계곡", "노지", "차박", "캠핑장",
};
const char* const kFoodNouns[] = {
    "국밥", "냉면", "삼겹살", "치킨", "피자", "족발", "짜장면", "짬뽕", "순대", "곱창",
    "초밥", "돈까스", "햄버거", "빵집", "디저트", "빙수", "만두", "떡갈비", "해장국", "보쌈",
};

// Carries the length beside the pointer, because an array loses its length once it is stored as a
// pointer in kNouns.
struct NounList {
    const char* const* words;
    int count;
};

// Reads the length from the array's type, so a noun can be added to a table without a count to
// update.
template <std::size_t N>
constexpr NounList List(const char* const (&words)[N]) {
    return {words, static_cast<int>(N)};
}

// Indexed by Topic, so the order must follow the enum: kCooking is 1 and finds kCookingNouns. A
// topic added to the enum alone would get a null table with count 0, and Fill would then take a
// remainder by zero in Seed::Below.
const NounList kNouns[kTopicCount] = {
    List(kEverydayNouns), List(kCookingNouns), List(kTravelNouns), List(kBaseballNouns),
    List(kCatNouns),      List(kBicycleNouns), List(kCampingNouns), List(kFoodNouns),
};

// Templates: {N} and {M} are two different nouns of the topic; a particle after a
// colon, as in {N:을}, is written in its form after a final consonant and is
// switched to the other form when the noun ends in a vowel.
const char* const kTitles[] = {
    "{N} 질문 있습니다",
    "{N:은} 어떻게 고르나요?",
    "오늘 {N} 후기",
    "{N} 추천 좀 해주세요",
    "{N:이랑} {M} 중에 뭐가 나아요?",
    "[질문] {N} 처음인데요",
    "{N} 사진 올려봅니다",
    "드디어 {N} 질렀습니다 ㅋㅋ",
    "{N} 때문에 고민입니다 ㅠㅠ",
    "{N} 정보 공유합니다",
    "요즘 {N} 어때요?",
    "{N} & {M} 조합 후기",
    "\"{N}\" 이거 저만 몰랐나요",
    "{N} 잘 아시는 분?",
    "주말 내내 {N} 생각만 했네요",
    "{N} 입문 3개월 차 느낀 점",
    "ㅋㅋㅋㅋ {N} 레전드",
    "{N} 가격 원래 이런가요?",
    "초보의 {N} 도전기",
    "{N:이} 이렇게 좋은 줄 몰랐네요",
    "{N} 관련해서 하나만 물어볼게요",
    "오랜만에 {N} 글 써봅니다",
    "{N} 싸게 사는 법 있나요",
    "이 {N} 괜찮은 건가요?",
    "{N&M} 둘 다 해본 사람?",
    "[정보] {N} 정리해봤습니다",
};

// NoticeTitleLine returns these without Fill, so a slot such as {N} would show up literally.
const char* const kNoticeTitles[] = {
    "[공지] 갤러리 이용 규칙 안내",
    "[공지] 도배 및 광고 글은 삭제됩니다",
    "[공지] 사진 올리실 때 주의사항",
    "[공지] 자주 묻는 질문 모음",
    "[공지] 신고는 이렇게 해주세요",
    "[공지] 말머리 사용 안내 & 부탁 말씀",
};

const char* const kSentences[] = {
    "안녕하세요. 갤러리에 처음 글 남겨봅니다.",
    "{N:을} 처음 해봤는데 생각보다 어렵네요.",
    "어제 {N} 때문에 하루 종일 고생했습니다.",
    "혹시 {N} 잘 아시는 분 계신가요?",
    "{N:은} 역시 {M:이랑} 같이 해야 제맛이죠.",
    "사진은 폰으로 찍어서 화질이 별로예요 ㅠㅠ",
    "가격은 생각보다 괜찮았습니다.",
    "다음에 또 후기 남기겠습니다.",
    "읽어주셔서 감사합니다 ^^",
    "솔직히 {N:은} 호불호가 좀 갈릴 것 같아요.",
    "주말에 날씨가 좋아서 밖에 나가기 딱 좋았어요.",
    "{N} 관련 글을 찾아봤는데 정보가 별로 없더라고요.",
    "조언 부탁드립니다.",
    "처음엔 {N:이} 뭔지도 몰랐는데 이제 좀 알 것 같습니다.",
    "ㅋㅋㅋ 저만 그런 거 아니죠?",
    "결론은 {N} 최고입니다.",
    "친구가 {N:을} 추천해 줘서 한번 해봤어요.",
    "인터넷으로 주문했는데 이틀 만에 왔네요.",
    "{N:과} {M:을} 비교해 보면 차이가 확실히 느껴집니다.",
    "생각보다 시간이 오래 걸렸어요.",
    "다들 {N} 어떻게 하시는지 궁금합니다.",
    "요즘 날이 더워서 그런지 더 힘들더라고요.",
    "아무튼 만족스러운 하루였습니다.",
    "자세한 건 아래 사진 참고하세요.",
    "비용은 대략 3만 원 정도 들었습니다.",
    "처음 하시는 분들은 너무 욕심내지 마세요.",
    "제 경험이 누군가에게 도움이 되면 좋겠네요.",
    "{N:은} 한 번 빠지면 헤어나오기 힘듭니다 ㅋㅋ",
    "{N} & {M} 세트로 샀더니 조금 싸더라고요.",
    "후기가 길어서 죄송합니다.",
    "검색창에 \"{N} 초보\"라고 치면 글이 많이 나옵니다.",
    "이상 허접한 후기였습니다.",
    "질문 받습니다 ^^",
    "내일 또 해볼 생각입니다.",
    "{M:으로} 바꾸고 나서 훨씬 편해졌어요.",
    "다음 주에는 {M:도} 도전해 보려고요.",
};

const char* const kHeadings[] = {
    "1. {N} 고르기",
    "2. 준비물",
    "3. 직접 해보니",
    "4. {N:과} {M} 비교",
    "5. 아쉬운 점",
    "6. 총평",
    "덧붙여서",
    "{N} 팁 몇 가지",
};

const char* const kComments[] = {
    "ㅋㅋㅋㅋㅋ",
    "추천 드립니다",
    "정보 감사합니다",
    "와 대박이네요",
    "저도 궁금했는데 감사해요",
    "{N} 좋죠",
    "ㄹㅇ",
    "글 잘 읽었습니다",
    "부럽다 ㅠㅠ",
    "사진 더 올려주세요",
    "저는 {M} 추천합니다",
    "ㅇㅇ 맞음",
    "오 {N} 괜찮네요",
    "이거 어디서 샀어요?",
    "나도 해봐야지",
    "굿굿",
    "{N} & {M} 최고죠",
    "헐 진짜요?",
    "좋은 정보네요 ^^",
    "퍼가요~",
    "저랑 생각이 똑같으시네요",
    "ㅠㅠ 저는 실패했어요",
    "다음 후기도 기대할게요",
    "\"{N}\" 검색해 보니 진짜 많네요",
};

const char* const kMemberNicknames[] = {
    "산들바람", "밥도둑", "새벽감성", "월요병", "달빛소나타", "감자튀김", "호박고구마",
    "바닐라라떼", "파란하늘", "곰돌이", "푸른솔", "초보입니다", "지나가던 행인", "야옹이",
    "김씨아저씨", "고수되고싶다", "톰&제리", "별빛", "구름빵", "오렌지", "늦잠대장", "라면은진라면",
};

// The repeated entry is a weight: it fills four of the eight places, so about half of the draws
// give it.
const char* const kGuestNicknames[] = {
    "ㅇㅇ", "ㅇㅇ", "ㅇㅇ", "ㅇㅇ", "ㅁㄴㅇㄹ", "익명", "지나가던 사람", "갤러",
};

const char* const kUserIdStems[] = {
    "sandeul", "babdoduk", "dawn", "monday", "moonlight", "potato", "pumpkin", "vanilla",
    "bluesky", "teddy", "pine", "newbie", "walker", "meow", "mrkim", "master", "tomjerry",
    "starlight", "cloud", "orange", "sleepy", "ramen",
};

// The code point of the last UTF-8 character of text, or 0.
std::uint32_t LastCodePoint(std::string_view text) {
    // Steps back over UTF-8 continuation bytes (10xxxxxx) until i is just past a lead byte. For
    // the six bytes of "카페" i goes from 6 to 4, and the lead byte is at index 3.
    std::size_t i = text.size();
    while (i > 0 && (static_cast<unsigned char>(text[i - 1]) & 0xC0) == 0x80) --i;
    if (i == 0) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + i - 1;
    if (*p < 0x80) return *p;
    // Hangul syllables take three bytes in UTF-8, so only that length is decoded; two-byte and
    // four-byte characters end in the 0 below. The size test keeps p[1] and p[2] inside the text.
    if ((*p & 0xF0) == 0xE0 && text.size() - (i - 1) >= 3) {
        return (std::uint32_t(p[0] & 0x0F) << 12) | (std::uint32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
    }
    return 0;
}

// The final-consonant index of a Hangul syllable (0 for none, 8 for ㄹ), or 0.
int FinalConsonant(std::string_view word) {
    std::uint32_t c = LastCodePoint(word);
    // A word that ends in a Latin letter, a digit or a sign counts as ending in a vowel.
    if (c < 0xAC00 || c > 0xD7A3) return 0;
    // Unicode lays the syllables out in runs of 28 that differ only in the final consonant, the
    // first having none. 밥 is U+BC25: 0x1025 is 4133, and 4133 % 28 is 17, so it has one; 페 is
    // U+D398: 10136 % 28 is 0, so it has none.
    return static_cast<int>((c - 0xAC00) % 28);
}

// The particle written in its after-a-consonant form, fitted to the word before it.
std::string Particle(std::string_view word, std::string_view particle) {
    int final = FinalConsonant(word);
    struct Pair {
        const char* consonant;
        const char* vowel;
    };
    static const Pair kPairs[] = {
        {"을", "를"}, {"이", "가"}, {"은", "는"}, {"과", "와"}, {"이랑", "랑"}, {"으로", "로"}, {"도", "도"},
    };
    for (const Pair& pair : kPairs) {
        if (particle != pair.consonant) continue;
        // After ㄹ this particle takes the vowel form although there is a final consonant: 출근길
        // gives 출근길로, not 출근길으로.
        if (particle == "으로" && final == 8) return "로";
        return final != 0 ? pair.consonant : pair.vowel;
    }
    // Only the after-a-consonant form is looked up, so a template that wrote {N:를} would match no
    // pair and keep 를 after every noun.
    return std::string(particle);
}

// Both nouns are drawn before the pattern is read, even if it has no slot. Each call therefore
// costs two draws whatever the pattern, and every {N} in one line is the same noun.
std::string Fill(std::string_view pattern, Seed& seed, int topic) {
    const NounList& nouns = kNouns[topic];
    int first = seed.Below(nouns.count);
    // The step from first is 1 to count - 1, so it never comes round to first again. With 20 nouns
    // and first 19, a draw of 0 gives 20 % 20 = 0 and a draw of 18 gives 38 % 20 = 18. A topic
    // needs at least two nouns, or Below gets 0.
    int second = (first + 1 + seed.Below(nouns.count - 1)) % nouns.count;
    std::string out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        if (pattern[i] != '{') {
            out += pattern[i++];
            continue;
        }
        // Templates must close each brace and name something inside it: with no '}' close would be
        // npos, and i would wrap round to 0 and start the pattern over.
        std::size_t close = pattern.find('}', i);
        std::string_view slot = pattern.substr(i + 1, close - i - 1);
        i = close + 1;
        if (slot == "N&M") {
            out += nouns.words[first];
            out += '&';
            out += nouns.words[second];
            continue;
        }
        std::string_view noun = slot[0] == 'M' ? nouns.words[second] : nouns.words[first];
        out += noun;
        // The slot letter and the colon are one byte each, so the particle starts at index 2: the
        // slot "N:을" passes on "을".
        if (slot.size() > 2 && slot[1] == ':') out += Particle(noun, slot.substr(2));
    }
    return out;
}

}  // namespace

std::string TitleLine(Seed& seed, int topic) {
    // The template is drawn before Fill runs, so a title takes three draws in all: one for the
    // template and two for the nouns.
    return Fill(seed.Pick(kTitles), seed, topic);
}

std::string NoticeTitleLine(Seed& seed) {
    return seed.Pick(kNoticeTitles);
}

std::string SentenceLine(Seed& seed, int topic) {
    return Fill(seed.Pick(kSentences), seed, topic);
}

std::string HeadingLine(Seed& seed, int topic) {
    return Fill(seed.Pick(kHeadings), seed, topic);
}

std::string CommentLine(Seed& seed, int topic) {
    return Fill(seed.Pick(kComments), seed, topic);
}

std::string MemberNickname(Seed& seed) {
    return seed.Pick(kMemberNicknames);
}

std::string GuestNickname(Seed& seed) {
    return seed.Pick(kGuestNicknames);
}

std::string UserId(Seed& seed) {
    return std::string(seed.Pick(kUserIdStems)) + std::to_string(seed.Between(1, 99));
}

RichText Rich(std::string_view plain, const std::function<void(RichText&)>& blank) {
    RichText out;
    std::size_t start = 0;
    // Appends the run of ordinary text before end, if there is one, and moves start past the
    // character at end. In "a & b" the '&' directly follows a blank, so its flush adds nothing and
    // no empty text is appended.
    auto flush = [&](std::size_t end) {
        if (end > start) out.Text(plain.substr(start, end - start));
        start = end + 1;
    };
    // Going byte by byte cannot split a Korean character: every byte of a multi-byte UTF-8
    // character is 0x80 or above and matches none of the cases.
    for (std::size_t i = 0; i < plain.size(); ++i) {
        switch (plain[i]) {
        case ' ':
            flush(i);
            blank(out);
            break;
        case '&':
            flush(i);
            out.Amp();
            break;
        case '"':
            flush(i);
            out.Quot();
            break;
        default:
            break;
        }
    }
    flush(plain.size());
    return out;
}

RichText Rich(std::string_view plain) {
    return Rich(plain, [](RichText& out) { out.Blanks(1); });
}

}  // namespace sample
