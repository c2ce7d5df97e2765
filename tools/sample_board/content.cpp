/*
 * Makes up posts, bodies and comments from seeds and writes authors and dates the way the pages
 * show them. MetaOf settles a post's flags, counts, title and author; BodyOf and CommentsOf take
 * that result, so it must come first. Each of the three starts its own seed from the board ID, a
 * label and the post number, so one does not disturb another's draws, while within each the order
 * of draws decides the text.
 */
#include "tools/sample_board/content.h"

#include <chrono>
#include <cstdio>

#include "tools/sample_board/seed.h"
#include "tools/sample_board/words.h"

namespace sample {

namespace {

// The body of the well-known benchmark post is this long in markup bytes.
constexpr std::size_t kBenchmarkBodyBytes = 27000;

const int kAddressFirst[] = {211, 218, 223, 175, 110, 121, 59, 39, 106, 58, 222, 61};

// Fills either address or userId, never both, since Guest() tells the two apart by an empty
// userId. About 40% are guests.
Person PersonFrom(Seed& seed) {
    Person person;
    if (seed.Chance(40)) {
        person.nick = Rich(GuestNickname(seed));
        person.address = std::to_string(seed.Pick(kAddressFirst)) + "." + std::to_string(seed.Between(0, 255));
    } else {
        person.nick = Rich(MemberNickname(seed));
        person.userId = UserId(seed);
        person.gallogLink = seed.Chance(50);
    }
    return person;
}

// Puts at most one oddity into a title: an "&nbsp;" in place of a blank, a blank
// and an "&nbsp;", or two "&nbsp;" in a row.
RichText TitleText(std::string_view plain, Seed& seed) {
    // The blanks are counted first so that one can be picked by its position. For "a b c" there
    // are two; odd = 1 and kind = 2 turn the second into a blank followed by "&nbsp;".
    int blanks = 0;
    for (char c : plain) blanks += c == ' ';
    int odd = -1;
    int kind = 0;
    if (blanks > 0 && seed.Chance(15)) {
        odd = seed.Below(blanks);
        kind = seed.Between(1, 3);
    }
    // Captured by reference, so the count carries over from one blank to the next.
    int at = 0;
    return Rich(plain, [&](RichText& out) {
        if (at++ != odd) {
            out.Blanks(1);
        } else if (kind == 1) {
            out.Nbsp();
        } else if (kind == 2) {
            out.Blanks(1).Nbsp();
        } else {
            out.NbspPair();
        }
    });
}

}  // namespace

// Must agree with the visible text of the author cells: a guest reads as nick(211.36), while a
// member's ID sits only in attributes and adds nothing here.
std::string AuthorText(const Person& person) {
    std::string text = person.nick.Cell();
    if (person.Guest()) text += "(" + person.address + ")";
    return text;
}

std::string ListAuthorCell(const Person& person, std::string_view staticHost) {
    if (person.Guest()) {
        return "<span class=user_name>" + person.nick.Markup() + "</span><font class=list_ip>(" +
               person.address + ")</font>";
    }
    // A linked member gets no icon and no user_name span in the list, unlike on the post page,
    // where the icon follows either way.
    if (person.gallogLink) {
        return "<a href=\"/gallog.php?id=" + person.userId + "\" target=_blank onClick=\"return open_gallog('" +
               person.userId + "')\">" + person.nick.Markup() + "</a>";
    }
    return "<span class=user_name title=\"" + person.userId + "\">" + person.nick.Markup() +
           "</span><img src=\"http://" + std::string(staticHost) +
           "/gallery/skin/quenvale_skin/icon_member.gif\" width=12 height=12 align=absmiddle border=0>";
}

namespace {

// The name in the span the site's name search hangs on; a member's name may link
// to their own page.
std::string NameSearchSpan(const Person& person) {
    if (person.Guest()) return "<span class=\"nameSearch\">" + person.nick.Markup() + "</span>";
    std::string name = person.nick.Markup();
    if (person.gallogLink) {
        name = "<a href=\"/gallog.php?id=" + person.userId + "\" target=_blank>" + name + "</a>";
    }
    return "<span class=\"nameSearch\" user_id=\"" + person.userId + "\">" + name + "</span>";
}

}  // namespace

std::string PostAuthorCell(const Person& person, std::string_view staticHost) {
    if (person.Guest()) return NameSearchSpan(person) + "<font class=view_ip>(" + person.address + ")</font>";
    return NameSearchSpan(person) + "<img src=\"http://" + std::string(staticHost) +
           "/gallery/skin/quenvale_skin/icon_member.gif\" width=12 height=12 align=absmiddle border=0>";
}

// A guest's address goes outside the span, so it is not part of the name stretch.
std::string CommentNameCell(const Person& person) {
    if (person.Guest()) return NameSearchSpan(person) + "<font class=comment_ip>(" + person.address + ")</font>";
    return NameSearchSpan(person);
}

PostMeta MetaOf(const BoardProfile& board, int postNumber) {
    PostMeta post;
    post.number = postNumber;
    Seed seed = SeedFor(board.id, "post", postNumber);
    // Post numbers advance three to a post, hence the division by 3. With topPostNumber 1000,
    // number 970 and 10 minutes a post this is 100, plus 0 to 10 drawn minutes.
    post.minutesBack = static_cast<long long>(board.topPostNumber - postNumber) * board.minutesPerPost / 3 +
                       seed.Below(board.minutesPerPost + 1);
    // A number above topPostNumber would lie in the future; it counts as posted now.
    if (post.minutesBack < 0) post.minutesBack = 0;
    // Wraps after 3153600 minutes, six years of 365 days: 4000000 becomes 846400. Beyond that
    // point a lower number no longer means an earlier date.
    post.minutesBack %= 6LL * 365 * 24 * 60;
    // Notices return early, so hot and picture stay false for them.
    if (IsNotice(board, postNumber)) {
        post.notice = true;
        post.title = Rich(NoticeTitleLine(seed));
        post.author.nick = Rich("운영자");
        post.author.userId = "quenvale_" + board.id;
        post.commentCount = seed.Chance(50) ? 0 : seed.Between(1, 6);
        post.hits = seed.Between(3000, 90000);
        post.recommends = seed.Between(0, 40);
        return post;
    }
    bool benchmark = board.id == kBenchmarkBoard && postNumber == BenchmarkPostNumber();
    // The short circuit saves the benchmark post a draw. Swapping the operands would change its
    // picture flag, title and author.
    post.hot = benchmark || seed.Chance(3);
    post.picture = seed.Chance(25);
    post.title = TitleText(TitleLine(seed, board.topic), seed);
    post.author = PersonFrom(seed);
    if (benchmark) {
        post.commentCount = 30;
    } else if (post.hot) {
        post.commentCount = seed.Between(22, 30);
    } else {
        post.commentCount = seed.Chance(35) ? 0 : seed.Between(1, 12);
    }
    post.hits = post.hot ? seed.Between(2000, 30000) : seed.Between(5, 900);
    post.recommends = post.hot ? seed.Between(30, 400) : seed.Between(0, 12);
    return post;
}

RichText BodyOf(const BoardProfile& board, const PostMeta& post, std::string_view staticHost) {
    Seed seed = SeedFor(board.id, "body", post.number);
    std::string host(staticHost);
    // Chosen once per post, so a post mostly keeps to one form of line break: LineBreak gets true
    // nine times in ten if this is set, one time in twenty otherwise.
    bool capitals = seed.Chance(25);
    auto lineBreak = [&](RichText& text) {
        text.LineBreak(capitals ? !seed.Chance(10) : seed.Chance(5));
        if (seed.Chance(25)) text.NewLine();
    };
    // Blanks inside a sentence: mostly one, now and then an "&nbsp;" the editor put in.
    auto blank = [&](RichText& text) {
        int roll = seed.Below(200);
        if (roll == 0) {
            text.Blanks(1).Nbsp();
        } else if (roll == 1) {
            text.Nbsp();
        } else {
            text.Blanks(1);
        }
    };

    RichText body;
    // Hot posts open with a picture even where post.picture is false.
    if (post.picture || post.hot) {
        body.Tag("<img src=\"http://" + host + "/gallery/upload/" + board.id + "/" + std::to_string(post.number) +
                 "_1.jpg\" width=480 border=0 onClick=\"window.open(this.src)\" style=\"cursor:pointer\">");
        lineBreak(body);
        lineBreak(body);
    }
    // A hot post is sized by targetBytes of markup, any other by its number of sentences; the
    // figure not used stays 0.
    std::size_t targetBytes = 0;
    int sentences = 0;
    if (post.hot) {
        bool benchmark = board.id == kBenchmarkBoard && post.number == BenchmarkPostNumber();
        targetBytes = benchmark ? kBenchmarkBodyBytes : static_cast<std::size_t>(seed.Between(12000, 22000));
    } else {
        sentences = post.notice ? seed.Between(4, 9) : seed.Between(2, 22);
    }

    int written = 0;
    int paragraph = 0;
    // The size is checked only between paragraphs, so a hot body may run past targetBytes by part
    // of its last paragraph. The picture at the end is not counted either.
    while (post.hot ? body.Markup().size() < targetBytes : written < sentences) {
        if (written > 0) {
            lineBreak(body);
            lineBreak(body);
        }
        if (post.hot && paragraph % 3 == 0) {
            body.Tag("<b>").Append(Rich(HeadingLine(seed, board.topic))).Tag("</b>");
            lineBreak(body);
        }
        int inParagraph = seed.Between(1, 4);
        // The second test cuts an ordinary post's paragraph short: with 5 sentences wanted and 4
        // written, a draw of 3 adds just one.
        for (int i = 0; i < inParagraph && (post.hot || written < sentences); ++i, ++written) {
            if (i > 0) {
                // The limits are cumulative: 62% one blank, 26% a line break, 5% two blanks, 4%
                // three, 1% a "<br />" and 2% an "&nbsp;" with a blank.
                int roll = seed.Below(100);
                if (roll < 62) {
                    body.Blanks(1);
                } else if (roll < 88) {
                    lineBreak(body);
                } else if (roll < 93) {
                    body.Blanks(2);
                } else if (roll < 97) {
                    body.Blanks(3);
                } else if (roll < 98) {
                    body.Tag("<br />");
                } else {
                    body.Nbsp().Blanks(1);
                }
            }
            RichText sentence = Rich(SentenceLine(seed, board.topic), blank);
            // Bold 4%, coloured 3%, linked 1%, plain 92%.
            int dress = seed.Below(100);
            if (dress < 4) {
                body.Tag("<b>").Append(sentence).Tag("</b>");
            } else if (dress < 7) {
                body.Tag("<font color=#D24A4A>").Append(sentence).Tag("</font>");
            } else if (dress < 8) {
                body.Tag("<a href=\"/list.php?id=" + board.id + "&amp;no=" + std::to_string(post.number - 1) +
                         "\" target=_blank>")
                    .Append(sentence)
                    .Tag("</a>");
            } else {
                body.Append(sentence);
            }
        }
        ++paragraph;
    }
    if (post.hot && seed.Chance(50)) {
        lineBreak(body);
        body.Tag("<img src=\"http://" + host + "/gallery/upload/" + board.id + "/" + std::to_string(post.number) +
                 "_2.jpg\" width=480 border=0>");
    }
    return body;
}

std::vector<CommentEntry> CommentsOf(const BoardProfile& board, const PostMeta& post,
                                     std::string_view staticHost) {
    Seed seed = SeedFor(board.id, "comments", post.number);
    std::vector<CommentEntry> comments;
    for (int k = 0; k < post.commentCount; ++k) {
        CommentEntry comment;
        comment.author = PersonFrom(seed);
        // 5% are pictures, 4% have two lines, 4% have widened blanks, 2% end in "&nbsp;ㅋㅋ" and 85%
        // are plain.
        int roll = seed.Below(100);
        // Drawn before the kind is acted on; a picture comment leaves it unused.
        std::string line = CommentLine(seed, board.topic);
        if (roll < 5) {
            comment.text.Tag("<img src=\"http://" + std::string(staticHost) + "/gallery/emoticon/" +
                             std::to_string(seed.Between(1, 40)) + ".gif\" border=0>");
        } else if (roll < 9) {
            comment.text = Rich(line);
            comment.text.LineBreak(false).Append(Rich(CommentLine(seed, board.topic)));
        } else if (roll < 13) {
            comment.text = Rich(line, [&](RichText& out) { out.Blanks(seed.Between(1, 3)); });
        } else if (roll < 15) {
            comment.text = Rich(line);
            comment.text.Nbsp().Text("ㅋㅋ");
        } else {
            comment.text = Rich(line);
        }
        comments.push_back(std::move(comment));
    }
    return comments;
}

namespace {

struct Moment {
    int year, month, day, hour, minute;
};

Moment MomentOf(long long minutesBack) {
    using namespace std::chrono;
    constexpr long long kNow = 23 * 60 + 40;
    long long total = kNow - minutesBack;  // minutes since the start of the last day
    // Rounds down, where plain division would round toward zero and leave a negative time of day.
    // For minutesBack 1421, total is -1, dayOffset -1 and inDay 1439: 23:59 on 29 June.
    long long dayOffset = total >= 0 ? total / 1440 : -((-total + 1439) / 1440);
    long long inDay = total - dayOffset * 1440;
    year_month_day date{sys_days{2008y / June / 30} + days{dayOffset}};
    return {int(date.year()), int(unsigned(date.month())), int(unsigned(date.day())), int(inDay / 60),
            int(inDay % 60)};
}

}  // namespace

std::string ListDate(long long minutesBack) {
    Moment m = MomentOf(minutesBack);
    char text[16];
    // The year is compared as well, so a post from 30 June 2007 shows "06.30" and not a time.
    if (m.year == 2008 && m.month == 6 && m.day == 30) {
        std::snprintf(text, sizeof text, "%02d:%02d", m.hour, m.minute);
    } else {
        std::snprintf(text, sizeof text, "%02d.%02d", m.month, m.day);
    }
    return text;
}

// The seconds wrap without a carry: 75 prints as 15 and leaves the minute alone.
std::string FullDate(long long minutesBack, int seconds) {
    Moment m = MomentOf(minutesBack);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", m.year, m.month, m.day, m.hour, m.minute,
                  seconds % 60);
    return text;
}

}  // namespace sample
