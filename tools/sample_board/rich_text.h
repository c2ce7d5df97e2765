// A stretch of page text held twice over: the markup as the page carries it, and
// what each kind of extraction the readers make turns it into. Pages are built
// from these pieces, so the sample board's models are exact by construction.
#pragma once

#include <string>
#include <string_view>

namespace sample {

class RichText {
public:
    // Plain text: no '<', '>', '&' or tab, no blank at either end, no run of blanks.
    RichText& Text(std::string_view plain);
    // A run of count blanks (count >= 1); never next to another run.
    RichText& Blanks(int count);
    // "&amp;".
    RichText& Amp();
    // "&quot;": an entity no extraction decodes.
    RichText& Quot();
    // "&nbsp;"; never next to another "&nbsp;".
    RichText& Nbsp();
    // "&nbsp;&nbsp;": the first is dropped where entities are, the second kept.
    RichText& NbspPair();
    // "<br>" or "<BR>": a line break in a body, a tag elsewhere.
    RichText& LineBreak(bool capitals);
    // A whole tag "<...>" with no '<' or '>' inside; never "<br>" or "<BR>".
    RichText& Tag(std::string_view tag);
    // The page's own line break, CR LF.
    RichText& NewLine();
    // Another stretch behind this one.
    RichText& Append(const RichText& other);

    bool Empty() const { return markup_.empty(); }
    // As the page holds it.
    const std::string& Markup() const { return markup_; }
    // As a cell extraction reads it: tags dropped, one "&nbsp;" a step dropped,
    // other entities kept as they stand.
    const std::string& Cell() const { return cell_; }
    // As the body extraction reads it: "<br>"/"<BR>" -> CR LF, blanks dropped in
    // pairs, "&nbsp;" dropped once a step, "&amp;" -> '&'.
    const std::string& Body() const { return body_; }
    // As the comment extraction reads it: tags dropped, "&amp;" -> '&', the rest kept.
    const std::string& Comment() const { return comment_; }

private:
    // What a stretch begins or ends with, as far as its neighbours care.
    enum class Edge { None, Blank, Nbsp, Other };
    void Join(Edge head, Edge tail);

    std::string markup_, cell_, body_, comment_;
    Edge head_ = Edge::None;
    Edge tail_ = Edge::None;
};

}  // namespace sample
