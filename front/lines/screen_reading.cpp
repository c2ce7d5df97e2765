// A screen read as lines (screen_reading.h).
#include "front/lines/screen_reading.h"

#include <algorithm>

#include "common/utf8.h"
#include "platform/user/view.h"

namespace {

// The functions here turn a dialog's windows into text along two paths. ReadingOf, FieldsOf and
// the label in PromptOf walk the visible controls in the order ControlsOf gives and sort them by
// kind, style and neighbour; KeyPlaceOf, EntriesOfKeyTarget and PromptOf start from the control
// the keys go to. Nothing is kept between calls, so each one reads the windows as they are then.
// None of these calls PlainLine: control characters in a window's text are still in what they
// return.
constexpr const char16_t* kListPrompt = u"\uBAA9\uB85D";  // 목록
constexpr const char16_t* kTextPrompt = u"\uAE00";        // 글

bool IsVisible(HWND control) { return (StyleOfWindow(control) & WS_VISIBLE) != 0; }

// Hidden controls go before any neighbour is looked at, so one standing between a label and its
// field does not part them.
std::vector<HWND> VisibleControlsOf(HWND dialog) {
    std::vector<HWND> shown;
    for (HWND control : ControlsOf(dialog))
        if (IsVisible(control)) shown.push_back(control);
    return shown;
}

// What kind of box a control is, by its style (the reader needs no more of
// an edit control than that, and its lines are the text's own).
enum class BoxKind { none, oneLine, readOnlyLine, manyLines };
BoxKind BoxKindOf(HWND control) {
    if (KindOfWindow(control) != WindowKind::Edit) return BoxKind::none;
    const DWORD style = StyleOfWindow(control);
    // Tested before ES_READONLY, so a read-only box of many lines still counts as content.
    if ((style & ES_MULTILINE) != 0) return BoxKind::manyLines;
    return (style & ES_READONLY) != 0 ? BoxKind::readOnlyLine : BoxKind::oneLine;
}

bool IsField(HWND control) {
    return BoxKindOf(control) == BoxKind::oneLine ||
           (KindOfWindow(control) == WindowKind::Static && (ExStyleOfWindow(control) & WS_EX_STATICEDGE) != 0);
}

bool IsPushButton(HWND control) {
    // The type is a number in the low bits, not a flag: BS_PUSHBUTTON (0) and BS_DEFPUSHBUTTON (1)
    // pass, while check boxes, radio buttons and group boxes are higher.
    return KindOfWindow(control) == WindowKind::Button &&
           (StyleOfWindow(control) & BS_TYPEMASK) <= static_cast<DWORD>(BS_DEFPUSHBUTTON);
}

// Whether controls[i] labels the field after it.
bool IsLabel(const std::vector<HWND>& controls, std::size_t i) {
    // A static text with an edge is a field itself and never labels the next one. The bound is
    // tested before controls[i + 1] is touched.
    return KindOfWindow(controls[i]) == WindowKind::Static && !IsField(controls[i]) &&
           !TextOfWindow(controls[i]).empty() && i + 1 < controls.size() && IsField(controls[i + 1]);
}

// A label without its trailing blanks and colon.
std::u16string Trimmed(std::u16string label) {
    while (!label.empty() && (label.back() == u' ' || label.back() == u':')) label.pop_back();
    return label;
}

std::u16string CaptionOf(HWND dialog) {
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so both must be set; a window with only a
    // border has no title bar.
    return (StyleOfWindow(dialog) & WS_CAPTION) == WS_CAPTION ? TextOfWindow(dialog) : std::u16string();
}

// Any overlap in height is enough, but touching is not: y 10 with height 10 and y 20 are two rows,
// since 20 < 20 fails.
bool OnOneRow(const WindowRect& a, const WindowRect& b) { return a.y < b.y + b.height && b.y < a.y + a.height; }

// A static text with the push buttons on its row, left to right.
std::u16string RowOf(const std::vector<HWND>& controls, HWND text) {
    const WindowRect rect = RectOfWindow(text);
    std::vector<HWND> row{text};
    for (HWND control : controls)
        if (IsPushButton(control) && OnOneRow(rect, RectOfWindow(control))) row.push_back(control);
    // The text is sorted along with its buttons, so "<" at x 10, "1" at 30 and ">" at 50 read "< 1
    // >".
    std::sort(row.begin(), row.end(), [](HWND a, HWND b) { return RectOfWindow(a).x < RectOfWindow(b).x; });
    std::u16string line;
    for (HWND control : row) {
        if (!line.empty()) line += u' ';
        line += TextOfWindow(control);
    }
    return line;
}

void AddContent(HWND control, std::vector<std::u16string>* lines) {
    if (KindOfWindow(control) == WindowKind::ListBox) {
        ListBoxView view;
        if (!ViewListBox(control, &view)) return;
        for (std::size_t i = 0; i < view.entries.size(); ++i) {
            const std::string number = std::to_string(i + 1) + ". ";
            lines->push_back(std::u16string(number.begin(), number.end()) + view.entries[i]);
        }
        return;
    }
    if (BoxKindOf(control) == BoxKind::manyLines)
        for (const std::u16string& line : LinesOfText(TextOfWindow(control))) lines->push_back(line);
}

// A character no line of the reader's holds, nor a picture of it.
bool IsDropped(char16_t unit) {
    // In order: C1 controls, the line and paragraph separators, then the direction marks,
    // embeddings and overrides, isolates and the Arabic letter mark.
    return (unit >= 0x80 && unit <= 0x9F) || unit == 0x2028 || unit == 0x2029 ||
           (unit >= 0x200E && unit <= 0x200F) || (unit >= 0x202A && unit <= 0x202E) ||
           (unit >= 0x2066 && unit <= 0x2069) || unit == 0x061C;
}

}  // namespace

std::vector<std::u16string> ReadingOf(HWND dialog) {
    std::vector<std::u16string> lines;
    const std::u16string caption = CaptionOf(dialog);
    if (!caption.empty()) lines.push_back(caption);
    const std::vector<HWND> controls = VisibleControlsOf(dialog);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        HWND control = controls[i];
        if (KindOfWindow(control) != WindowKind::Static || IsField(control) || IsLabel(controls, i)) continue;
        const std::u16string text = TextOfWindow(control);
        if (text.empty() || text == caption) continue;
        lines.push_back(RowOf(controls, control));
    }
    // A second pass, so that content follows all the static lines even where its control comes
    // earlier in the dialog.
    for (HWND control : controls) AddContent(control, &lines);
    return lines;
}

std::u16string FieldsOf(HWND dialog) {
    const std::vector<HWND> controls = VisibleControlsOf(dialog);
    std::u16string fields;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (!IsLabel(controls, i)) continue;
        // In range, because IsLabel has checked that a field follows.
        const std::u16string value = TextOfWindow(controls[i + 1]);
        if (value.empty()) continue;
        if (!fields.empty()) fields += u", ";
        fields += Trimmed(TextOfWindow(controls[i])) + u" " + value;
    }
    return fields;
}

KeyPlace KeyPlaceOf(HWND dialog) {
    HWND target = KeyTargetOf(dialog);
    if (KindOfWindow(target) == WindowKind::ListBox) return KeyPlace::list;
    switch (BoxKindOf(target)) {
        case BoxKind::manyLines:
            return KeyPlace::text;
        case BoxKind::oneLine:
            return KeyPlace::box;
        default:
            return KeyPlace::other;
    }
}

int EntriesOfKeyTarget(HWND dialog) {
    ListBoxView view;
    // The list view is asked for only once the target is known to be a list box; a view that fails
    // counts as 0.
    if (KeyPlaceOf(dialog) != KeyPlace::list || !ViewListBox(KeyTargetOf(dialog), &view)) return 0;
    return static_cast<int>(view.entries.size());
}

std::u16string PromptOf(HWND dialog) {
    std::u16string name;
    switch (KeyPlaceOf(dialog)) {
        case KeyPlace::list:
            name = kListPrompt;
            break;
        case KeyPlace::text:
            name = kTextPrompt;
            break;
        case KeyPlace::box: {
            HWND box = KeyTargetOf(dialog);
            const std::vector<HWND> controls = VisibleControlsOf(dialog);
            // Written as i + 1 < size, since size() - 1 would wrap round when no control is
            // visible.
            for (std::size_t i = 0; i + 1 < controls.size(); ++i)
                if (controls[i + 1] == box && IsLabel(controls, i)) name = Trimmed(TextOfWindow(controls[i]));
            // Reached when the box has no label, or one of blanks and colons only, which Trimmed
            // empties.
            if (name.empty()) name = CaptionOf(dialog);
            const std::u16string text = TextOfWindow(box);
            if (!text.empty()) name += u" [" + text + u"]";
            break;
        }
        case KeyPlace::other:
            name = CaptionOf(dialog);
            break;
    }
    return name + u"> ";
}

std::string PlainLine(std::u16string_view text) {
    std::u16string kept;
    kept.reserve(text.size());
    // Going unit by unit is enough: no value tested here is a surrogate, so pairs reach the
    // conversion whole. CR and LF become pictures too (ESC, 0x1B, gives 0x241B), which keeps the
    // result to one line.
    for (char16_t unit : text) {
        if (unit == u'\t') kept += u' ';
        else if (unit < 0x20) kept += static_cast<char16_t>(0x2400 + unit);  // its picture, as the terminal shows it
        else if (unit == 0x7F) kept += u'\u2421';
        else if (!IsDropped(unit)) kept += unit;
    }
    return nls::Utf8FromUtf16(kept);
}

std::vector<std::u16string> LinesOfText(const std::u16string& text) {
    std::vector<std::u16string> lines;
    std::u16string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            // Steps over the LF of a CR LF, so the pair is one break: "a\r\n\r\nb" gives "a", ""
            // and "b".
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            lines.push_back(line);
            line.clear();
            continue;
        }
        line += text[i];
    }
    // A break at the end adds no empty line: "a\n" gives just "a", and an empty text gives no
    // lines.
    if (!line.empty()) lines.push_back(line);
    return lines;
}
