/*
 * Builds page text piece by piece and keeps the results expected from the readers in step with the
 * markup. Each adding method first passes its edges to Join, which checks them against the piece
 * before, and then appends to those of the four strings in which the piece survives. A rule broken
 * by the calling code ends the program through Misuse. The methods return the object itself, so
 * calls can be chained in page order.
 */
#include "tools/sample_board/rich_text.h"

#include <cstdio>
#include <cstdlib>

namespace sample {

namespace {

[[noreturn]] void Misuse(const char* what) {
    std::fprintf(stderr, "sample board: %s\n", what);
    std::abort();
}

}  // namespace

// Refuses neighbours whose bytes would be read together: two runs of blanks make
// one run, and two "&nbsp;" in a row are read differently from one each.
void RichText::Join(Edge head, Edge tail) {
    if (tail_ == Edge::Blank && head == Edge::Blank) Misuse("two runs of blanks side by side");
    if (tail_ == Edge::Nbsp && head == Edge::Nbsp) Misuse("two \"&nbsp;\" side by side");
    // Only the first piece sets head_, while every piece moves tail_; Append needs both to check a
    // whole stretch against its neighbour.
    if (head_ == Edge::None) head_ = head;
    tail_ = tail;
}

RichText& RichText::Text(std::string_view plain) {
    // Must come first: front() and back() below are undefined on an empty view.
    if (plain.empty()) return *this;
    for (char c : plain) {
        if (c == '<' || c == '>' || c == '&' || c == '\t') Misuse("markup characters in plain text");
    }
    if (plain.front() == ' ' || plain.back() == ' ' || plain.find("  ") != std::string_view::npos) {
        Misuse("blanks at the edge of plain text");
    }
    Join(Edge::Other, Edge::Other);
    markup_ += plain;
    cell_ += plain;
    body_ += plain;
    comment_ += plain;
    return *this;
}

RichText& RichText::Blanks(int count) {
    if (count < 1) Misuse("an empty run of blanks");
    Join(Edge::Blank, Edge::Blank);
    std::string run(static_cast<std::size_t>(count), ' ');
    markup_ += run;
    cell_ += run;
    // Blanks vanish in pairs in a body, so 5 leave one and 4 leave none.
    body_.append(static_cast<std::size_t>(count % 2), ' ');
    comment_ += run;
    return *this;
}

RichText& RichText::Amp() {
    Join(Edge::Other, Edge::Other);
    markup_ += "&amp;";
    cell_ += "&amp;";
    body_ += "&";
    comment_ += "&";
    return *this;
}

RichText& RichText::Quot() {
    Join(Edge::Other, Edge::Other);
    markup_ += "&quot;";
    cell_ += "&quot;";
    body_ += "&quot;";
    comment_ += "&quot;";
    return *this;
}

// Nothing goes to cell_ or body_, where a single "&nbsp;" is dropped.
RichText& RichText::Nbsp() {
    Join(Edge::Nbsp, Edge::Nbsp);
    markup_ += "&nbsp;";
    comment_ += "&nbsp;";
    return *this;
}

RichText& RichText::NbspPair() {
    Join(Edge::Nbsp, Edge::Nbsp);
    markup_ += "&nbsp;&nbsp;";
    cell_ += "&nbsp;";
    body_ += "&nbsp;";
    comment_ += "&nbsp;&nbsp;";
    return *this;
}

// cell_ and comment_ get nothing, since those extractions drop it like other tags.
RichText& RichText::LineBreak(bool capitals) {
    Join(Edge::Other, Edge::Other);
    markup_ += capitals ? "<BR>" : "<br>";
    body_ += "\r\n";
    return *this;
}

RichText& RichText::Tag(std::string_view tag) {
    // The size test runs first, so that size() - 2 cannot wrap around.
    if (tag.size() < 2 || tag.front() != '<' || tag.back() != '>' ||
        tag.substr(1, tag.size() - 2).find_first_of("<>") != std::string_view::npos) {
        Misuse("not a whole tag");
    }
    // Tag adds nothing to body_, so a break passed this way would lack its CR LF there.
    if (tag == "<br>" || tag == "<BR>") Misuse("a line break given as a tag");
    Join(Edge::Other, Edge::Other);
    markup_ += tag;
    return *this;
}

RichText& RichText::NewLine() {
    Join(Edge::Other, Edge::Other);
    markup_ += "\r\n";
    cell_ += "\r\n";
    body_ += "\r\n";
    comment_ += "\r\n";
    return *this;
}

RichText& RichText::Append(const RichText& other) {
    // An empty stretch would otherwise set tail_ to None and hide the real neighbour from the next
    // check.
    if (other.head_ == Edge::None) return *this;
    Join(other.head_, other.tail_);
    markup_ += other.markup_;
    cell_ += other.cell_;
    body_ += other.body_;
    comment_ += other.comment_;
    return *this;
}

}  // namespace sample
