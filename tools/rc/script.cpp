#include "tools/rc/script.h"

#include <fstream>
#include <iterator>
#include <strings.h>

#include "tools/rc/expression.h"
#include "tools/rc/layouts.h"

namespace rc {

namespace {

// Decodes UTF-8 into UTF-16, refusing ill-formed text.
std::u16string Utf16(const Token& token) {
    const std::string& text = token.text;
    std::u16string out;
    for (std::size_t i = 0; i < text.size();) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        std::uint32_t code = 0;
        std::size_t length = 0;
        // The lead byte gives the length and the top bits of the code. C3 A9 gives 3, then 3 << 6
        // | 0x29 = 0xE9. Leads 0xC0 and 0xC1 are refused, as they could only begin overlong forms.
        if (lead < 0x80) {
            code = lead;
            length = 1;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            code = lead & 0x1F;
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            code = lead & 0x0F;
            length = 3;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            code = lead & 0x07;
            length = 4;
        } else {
            Fail(token, "string is not UTF-8");
        }
        // Checked before the continuation bytes are read, so a sequence cut short at the end is
        // not read past the text.
        if (i + length > text.size()) Fail(token, "string is not UTF-8");
        for (std::size_t k = 1; k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) Fail(token, "string is not UTF-8");
            code = code << 6 | (next & 0x3F);
        }
        // Smallest code allowed for each length, indexed by it. E0 80 80 decodes to 0, below
        // 0x800, and is refused as overlong; surrogate codes are refused as well.
        static const std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            Fail(token, "string is not UTF-8");
        // Codes past 16 bits become a surrogate pair: U+1F600 less 0x10000 is 0xF600, giving
        // 0xD83D and 0xDE00.
        if (code >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
        i += length;
    }
    return out;
}

std::u16string UpperAscii(const std::string& text) {
    std::u16string out;
    // Only a to z change, independent of the locale.
    for (char c : text) out += static_cast<char16_t>((c >= 'a' && c <= 'z') ? c - 32 : c);
    return out;
}

ResourceId Ordinal(std::uint16_t number) {
    ResourceId id;
    id.ordinal = number;
    return id;
}

class Parser {
  public:
    Parser(const std::vector<Token>& tokens, std::string (*locate)(const std::string&, void*), void* context,
           std::vector<Resource>& out)
        : cursor_{&tokens}, locate_(locate), context_(context), out_(out) {}

    void Script() {
        while (!cursor_.AtEnd()) {
            // Tested before Name, which would take the word LANGUAGE for a resource name.
            if (cursor_.IsKeyword("LANGUAGE")) {
                cursor_.Next();
                // Holds for the resources that follow, until the next LANGUAGE at this level.
                language_ = Language();
                continue;
            }
            ResourceId name = Name();
            const Token& kind = cursor_.Peek();
            if (cursor_.IsKeyword("DIALOG")) {
                cursor_.Next();
                Dialog(name);
            } else if (cursor_.IsKeyword("MENU")) {
                cursor_.Next();
                Menu(name);
            } else if (cursor_.IsKeyword("ICON")) {
                cursor_.Next();
                Icon(name);
            } else if (kind.kind == TokenKind::Identifier || kind.kind == TokenKind::Number) {
                // Any other word or number is a type of its own; it is not consumed here because
                // UserData reads it through Name.
                UserData(name);
            } else {
                Fail(kind, "resource type expected");
            }
        }
    }

  private:
    TokenCursor cursor_;
    std::string (*locate_)(const std::string&, void*);
    void* context_;
    std::vector<Resource>& out_;
    std::uint16_t language_ = 0;
    // Shared by all icons of the script, so that no two images get the same ordinal.
    std::uint16_t nextIconId_ = 1;

    std::uint16_t Language() {
        std::int64_t primary = ReadExpression(cursor_, false).value;
        cursor_.Expect(",");
        std::int64_t sub = ReadExpression(cursor_, false).value;
        // The sublanguage goes above the ten bits of the primary language: 9 and 1 give 1 << 10 |
        // 9 = 0x0409.
        return static_cast<std::uint16_t>((sub << 10) | primary);
    }

    // A name or type: a number, or a word that names no macro, taken as an upper-case string.
    ResourceId Name() {
        // Quoted names are upper-cased like bare words; anything else must be an expression that
        // fits 16 bits.
        const Token& token = cursor_.Peek();
        if (token.kind == TokenKind::Identifier || token.kind == TokenKind::String) {
            cursor_.Next();
            ResourceId id;
            id.isOrdinal = false;
            id.name = UpperAscii(token.text);
            return id;
        }
        return Ordinal(Word(ReadExpression(cursor_, false).value, token));
    }

    static std::uint16_t Word(std::int64_t value, const Token& at) {
        // Accepts both signed and unsigned readings of 16 bits, so an id of -1 is stored as
        // 0xFFFF.
        if (value < -32768 || value > 65535) Fail(at, "value does not fit 16 bits");
        return static_cast<std::uint16_t>(value);
    }
    std::int16_t Coordinate() {
        const Token& at = cursor_.Peek();
        std::int64_t value = ReadExpression(cursor_, false).value;
        // Narrower than Word at the top, because coordinates are signed: 40000 would turn
        // negative.
        if (value < -32768 || value > 32767) Fail(at, "coordinate out of range");
        return static_cast<std::int16_t>(value);
    }
    // Keeps the low 32 bits, so -1 becomes 0xFFFFFFFF.
    std::uint32_t Dword() { return static_cast<std::uint32_t>(ReadExpression(cursor_, false).value); }

    // Terms joined by '|', each added to the default, or taken from it after NOT.
    std::uint32_t Style(std::uint32_t value) {
        for (;;) {
            bool remove = false;
            if (cursor_.IsKeyword("NOT")) {
                cursor_.Next();
                remove = true;
            }
            // Reads one operand at a time, leaving '|' and NOT to this loop. Starting from
            // 0x50000000, NOT 0x10000000 | 1 gives 0x40000001; NOT covers its own term only.
            std::uint32_t term = static_cast<std::uint32_t>(ReadOperand(cursor_).value);
            value = remove ? (value & ~term) : (value | term);
            if (!cursor_.IsPunctuator("|")) return value;
            cursor_.Next();
        }
    }

    std::u16string String() {
        const Token& token = cursor_.Next();
        if (token.kind != TokenKind::String) Fail(token, "quoted text expected");
        return Utf16(token);
    }

    void SkipMemoryOptions() {
        static const char* const kOptions[] = {"DISCARDABLE", "MOVEABLE", "FIXED", "PURE",
                                               "IMPURE", "PRELOAD", "LOADONCALL", "SHARED", "NONSHARED"};
        // Repeats until a full pass finds nothing, so the options may come in any order and
        // number. They have no effect on the output.
        for (bool again = true; again;) {
            again = false;
            for (const char* option : kOptions)
                if (cursor_.IsKeyword(option)) {
                    cursor_.Next();
                    again = true;
                }
        }
    }

    // Consumes the token only on a match, which lets Dialog use it as a loop test between
    // statements.
    bool Begin() {
        if (cursor_.IsKeyword("BEGIN") || cursor_.IsPunctuator("{")) {
            cursor_.Next();
            return true;
        }
        return false;
    }
    bool End() {
        if (cursor_.IsKeyword("END") || cursor_.IsPunctuator("}")) {
            cursor_.Next();
            return true;
        }
        // Without this the loops that wait for END would have nothing to stop them at the end of
        // the script.
        if (cursor_.AtEnd()) Fail(cursor_.tokens->back(), "END expected");
        return false;
    }
    void ExpectBegin() {
        if (!Begin()) Fail(cursor_.Peek(), "BEGIN expected");
    }

    // The language is a parameter because a dialog or menu may carry its own in place of
    // language_.
    void Add(ResourceId type, ResourceId name, std::vector<std::uint8_t> data, std::uint16_t language) {
        out_.push_back({std::move(type), std::move(name), language, std::move(data)});
    }

    void Dialog(const ResourceId& name) {
        SkipMemoryOptions();
        rc::Dialog dialog;
        // As the resource compilers do: a dialog starts out a bordered pop-up with a
        // system menu; STYLE adds to that, CAPTION adds WS_CAPTION, FONT adds DS_SETFONT.
        dialog.style = 0x80000000u | 0x00800000u | 0x00080000u;
        dialog.x = Coordinate();
        cursor_.Expect(",");
        dialog.y = Coordinate();
        cursor_.Expect(",");
        dialog.width = Coordinate();
        cursor_.Expect(",");
        dialog.height = Coordinate();
        std::uint16_t language = language_;
        while (!Begin()) {
            const Token& statement = cursor_.Next();
            if (statement.kind != TokenKind::Identifier) Fail(statement, "dialog statement or BEGIN expected");
            std::string word = statement.text;
            if (strcasecmp(word.c_str(), "STYLE") == 0) {
                dialog.style = Style(dialog.style);
            } else if (strcasecmp(word.c_str(), "EXSTYLE") == 0) {
                dialog.exStyle = Dword();
            } else if (strcasecmp(word.c_str(), "CAPTION") == 0) {
                dialog.caption = String();
                dialog.style |= 0x00C00000u;
            } else if (strcasecmp(word.c_str(), "FONT") == 0) {
                dialog.pointSize = Word(ReadExpression(cursor_, false).value, statement);
                cursor_.Expect(",");
                dialog.typeface = String();
                dialog.style |= 0x40u;
            } else if (strcasecmp(word.c_str(), "LANGUAGE") == 0) {
                language = Language();
            } else {
                Fail(statement, "unsupported dialog statement " + word);
            }
        }
        while (!End()) dialog.controls.push_back(Control());
        Add(Ordinal(kTypeDialog), name, DialogTemplate(dialog), language);
    }

    // CONTROL text, id, class, style, x, y, width, height [, extended style]
    DialogControl Control() {
        const Token& statement = cursor_.Next();
        if (strcasecmp(statement.text.c_str(), "CONTROL") != 0 || statement.kind != TokenKind::Identifier)
            Fail(statement, "only CONTROL statements are supported in a dialog");
        DialogControl control;
        control.text = String();
        cursor_.Expect(",");
        control.id = Word(ReadExpression(cursor_, false).value, statement);
        cursor_.Expect(",");
        const Token& windowClass = cursor_.Next();
        if (windowClass.kind != TokenKind::String) Fail(windowClass, "quoted class name expected");
        control.windowClass = ClassId(windowClass);
        cursor_.Expect(",");
        // The starting flags can be taken away again with NOT, for instance to create a hidden
        // control.
        control.style = Style(0x40000000u | 0x10000000u);  // WS_CHILD | WS_VISIBLE, as the compilers start
        cursor_.Expect(",");
        control.x = Coordinate();
        cursor_.Expect(",");
        control.y = Coordinate();
        cursor_.Expect(",");
        control.width = Coordinate();
        cursor_.Expect(",");
        control.height = Coordinate();
        // The extended style is the only optional part, recognised by one more comma.
        if (cursor_.IsPunctuator(",")) {
            cursor_.Next();
            control.exStyle = Dword();
        }
        return control;
    }

    static ResourceId ClassId(const Token& token) {
        static const struct {
            const char* name;
            std::uint16_t ordinal;
        } kPredefined[] = {{"BUTTON", 0x80}, {"EDIT", 0x81}, {"STATIC", 0x82}, {"LISTBOX", 0x83},
                           {"SCROLLBAR", 0x84}, {"COMBOBOX", 0x85}};
        // A known class is stored by its ordinal, whatever its case: "button" gives 0x80. Other
        // names are stored as written, not upper-cased as Name does.
        for (const auto& predefined : kPredefined)
            if (strcasecmp(token.text.c_str(), predefined.name) == 0) return Ordinal(predefined.ordinal);
        ResourceId id;
        id.isOrdinal = false;
        id.name = Utf16(token);
        return id;
    }

    void Menu(const ResourceId& name) {
        SkipMemoryOptions();
        std::uint16_t language = language_;
        // Applies to this menu alone; language_ stays as it was.
        if (cursor_.IsKeyword("LANGUAGE")) {
            cursor_.Next();
            language = Language();
        }
        ExpectBegin();
        // MenuItems also consumes the closing END.
        Add(Ordinal(kTypeMenu), name, MenuTemplate(MenuItems()), language);
    }

    // Calls itself for each POPUP. The inner call takes the inner END, so every level ends at its
    // own.
    std::vector<MenuItem> MenuItems() {
        std::vector<MenuItem> items;
        while (!End()) {
            const Token& statement = cursor_.Next();
            MenuItem item;
            if (strcasecmp(statement.text.c_str(), "MENUITEM") == 0) {
                if (cursor_.IsKeyword("SEPARATOR")) {
                    cursor_.Next();
                    item.separator = true;
                } else {
                    item.text = String();
                    cursor_.Expect(",");
                    item.id = Word(ReadExpression(cursor_, false).value, statement);
                }
            } else if (strcasecmp(statement.text.c_str(), "POPUP") == 0) {
                item.popup = true;
                item.text = String();
                ExpectBegin();
                item.items = MenuItems();
                if (item.items.empty()) Fail(statement, "a POPUP needs items");
            } else {
                Fail(statement, "MENUITEM or POPUP expected");
            }
            // Options after an item are refused rather than dropped, so a menu never silently
            // differs from its script.
            if (cursor_.IsPunctuator(",")) Fail(cursor_.Peek(), "menu item options are not supported");
            items.push_back(std::move(item));
        }
        if (items.empty()) Fail(cursor_.tokens->back(), "a menu needs items");
        return items;
    }

    void Icon(const ResourceId& name) {
        SkipMemoryOptions();
        const Token& file = cursor_.Next();
        if (file.kind != TokenKind::String) Fail(file, "quoted icon file name expected");
        std::string path = locate_(file.text, context_);
        if (path.empty()) Fail(file, "cannot find " + file.text);
        std::ifstream in(path, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<IconImage> images = ReadIconFile(bytes, path);
        // Remembered before the loop moves the counter on. With nextIconId_ at 4, three images get
        // 4, 5 and 6, and the group directory is told to start at 4.
        std::uint16_t first = nextIconId_;
        // The data is passed as a copy, since images is still needed for the directory below.
        for (IconImage& image : images) Add(Ordinal(kTypeIcon), Ordinal(nextIconId_++), image.data, language_);
        Add(Ordinal(kTypeGroupIcon), name, GroupIconDirectory(images, first), language_);
    }

    // name type BEGIN numbers END: each a WORD, or a DWORD when written with L.
    void UserData(const ResourceId& name) {
        ResourceId type = Name();
        // Of the type numbers below 256 only 10 passes; names and larger numbers are accepted.
        if (type.isOrdinal && type.ordinal < 256 && type.ordinal != 10)
            Fail(cursor_.Peek(), "numbered resource types other than RCDATA (10) are not supported");
        SkipMemoryOptions();
        ExpectBegin();
        std::vector<std::uint8_t> data;
        while (!End()) {
            const Token& at = cursor_.Peek();
            if (at.kind == TokenKind::String) Fail(at, "texts in raw data are not supported");
            ExpressionValue value = ReadExpression(cursor_, false);
            int bytes = value.isLong ? 4 : 2;
            // Called for its range check alone; the bytes come from the full value.
            if (!value.isLong) Word(value.value, at);
            // Low byte first: 0x1234 is stored as 34 12, and 1L as 01 00 00 00.
            for (int i = 0; i < bytes; ++i) data.push_back(static_cast<std::uint8_t>(value.value >> (8 * i)));
            if (cursor_.IsPunctuator(",")) cursor_.Next();
        }
        Add(type, name, data, language_);
    }
};

}  // namespace

std::vector<Resource> ParseScript(const std::vector<Token>& tokens,
                                  std::string (*locateFile)(const std::string& file, void* context),
                                  void* context) {
    std::vector<Resource> resources;
    // The parser fills resources by reference, in script order, with an icon's images ahead of
    // their group. The callback and its context are used only during this call.
    Parser parser(tokens, locateFile, context, resources);
    parser.Script();
    return resources;
}

}  // namespace rc
