// pqv-rc on small scripts of its own: what its preprocessing takes from headers,
// the defaults it starts styles from, and the mistakes it refuses.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/case_name.h"
#include "tests/support/scratch_directory.h"
#include "tools/rc/layouts.h"
#include "tools/rc/preprocessor.h"
#include "tools/rc/script.h"

namespace {

namespace fs = std::filesystem;

// Compiles small scripts and looks at the resources that come out. A test puts script.rc and the
// files it names into scratch_ with Write, then calls Compile, which runs the preprocessor and the
// parser and turns a ScriptError into its message.
class ResourceCompilerTest : public ::testing::Test {
  protected:
    void Write(const std::string& name, const std::string& text) {
        // Binary mode keeps the bytes as given. The stream is a temporary, so it is flushed and
        // closed at the end of this statement, before Compile reads the file.
        std::ofstream(scratch_.Path() / name, std::ios::binary) << text;
    }

    // Static because the parser is handed a plain function with a context pointer; Compile passes
    // this as that context. An empty result means the file is not there, which the MissingIcon
    // case relies on.
    static std::string Locate(const std::string& file, void* context) {
        auto* self = static_cast<ResourceCompilerTest*>(context);
        fs::path path = self->scratch_.Path() / file;
        return fs::exists(path) ? path.string() : "";
    }

    // Compiles script.rc; the message of the error, or "" when it compiled.
    std::string Compile(std::vector<rc::Resource>& out) {
        try {
            rc::Preprocessor preprocessor({scratch_.Path().string()});
            // When either stage throws, the assignment never happens and out keeps what it held.
            out = rc::ParseScript(preprocessor.Run((scratch_.Path() / "script.rc").string()), Locate, this);
            return "";
        } catch (const rc::ScriptError& error) {
            return error.message;
        }
    }

    ScratchDirectory scratch_;
};

// Reads a little-endian 32-bit value; the caller makes sure four bytes are there. The top byte is
// widened first, as shifting it as an int could reach the sign bit.
std::uint32_t Dword(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

TEST_F(ResourceCompilerTest, TakesOnlyTheDirectivesOfAnIncludedHeader) {
    // The second WS_TABSTOP stands in a branch that is not taken. Were it read, the control's
    // style below would hold 7 instead of 0x00010000.
    Write("api.h",
          "#pragma once\n"
          "typedef int BOOL;               // declarations are passed over\n"
          "BOOL DestroyWindow(void* w);\n"
          "#define WS_CHILD 0x40000000L\n"
          "#define WS_VISIBLE 0x10000000L\n"
          "#define WS_TABSTOP 0x00010000L\n"
          "#define MAKEWORD(a, b) ((a) | (b) << 8)\n"
          "#ifdef NOT_DEFINED_ANYWHERE\n"
          "#define WS_TABSTOP 7\n"
          "#endif\n");
    Write("script.rc",
          "#include <api.h>\n"
          "#include <cstddef>\n"  // a C++ library header: not there, not needed
          "#include \"api.h\"\n"
          "#define ID_BOX (1000 + 25)\n"
          "7 DIALOG 0, 0, 10, 10\n"
          "BEGIN\n"
          "  CONTROL \"\", ID_BOX, \"edit\", WS_CHILD | NOT WS_VISIBLE | WS_TABSTOP, 1, 2, 3, 4\n"
          "END\n");
    std::vector<rc::Resource> resources;
    ASSERT_EQ(Compile(resources), "");
    ASSERT_EQ(resources.size(), 1u);
    const std::vector<std::uint8_t>& bytes = resources[0].data;
    // A dialog with no STYLE is a bordered pop-up with a system menu.
    EXPECT_EQ(Dword(bytes, 0), 0x80000000u | 0x00800000u | 0x00080000u);
    // Header 18 bytes, menu, class, empty caption: 24; the control starts there.
    EXPECT_EQ(Dword(bytes, 24), 0x40000000u | 0x00010000u) << "NOT took WS_VISIBLE off the default";
    // A control's record starts with two 4-byte styles and four 2-byte measures, 16 bytes, so its
    // number is at 16. The class follows as a 2-byte marker at 18 and the ordinal at 20.
    EXPECT_EQ(bytes[24 + 16] | bytes[24 + 17] << 8, 1025);
    EXPECT_EQ(bytes[24 + 20] | bytes[24 + 21] << 8, 0x81) << "\"edit\" is the edit class's ordinal";
}

TEST_F(ResourceCompilerTest, CaptionAndFontAddTheirStyles) {
    Write("script.rc",
          "#pragma code_page(65001)\n"
          "LANGUAGE 0x12, 1\n"
          "1 DIALOG 0, 0, 5, 5\nSTYLE 0x80000000\nCAPTION \"창\"\nFONT 9, \"굴림\"\nBEGIN\nEND\n");
    std::vector<rc::Resource> resources;
    ASSERT_EQ(Compile(resources), "");
    ASSERT_EQ(resources.size(), 1u);
    // The sublanguage sits above the ten bits of the primary language: 1 << 10 | 0x12 is 0x0412.
    EXPECT_EQ(resources[0].language, 0x0412);
    // The script's own STYLE gives only 0x80000000, yet the default border and system menu bits
    // are still expected. CAPTION adds 0x00C00000 and FONT adds 0x40.
    EXPECT_EQ(Dword(resources[0].data, 0), 0x80000000u | 0x00800000u | 0x00080000u | 0x00C00000u | 0x40u);
    // The caption in UTF-16: U+CC3D, then the terminator.
    EXPECT_EQ(resources[0].data[22], 0x3D);
    EXPECT_EQ(resources[0].data[23], 0xCC);
}

TEST_F(ResourceCompilerTest, NumbersIconImagesAndKeepsSixteenAndThirtyTwoBitData) {
    // A one-image icon file: a directory entry and a bare 1x1 BITMAPINFOHEADER image.
    std::string image(40 + 8 + 4 + 4, '\0');
    // The header's size, a width of 1, a height of 2 because an icon counts its colour and mask
    // rows together, one plane and 32 bits a pixel.
    image[0] = 40;
    image[4] = 1;
    image[8] = 2;
    image[12] = 1;
    image[14] = 32;
    // The lengths are given because the literals hold null bytes, at which a plain conversion
    // would stop.
    std::string file = std::string("\0\0\1\0\1\0", 6) + std::string("\1\1\0\0\1\0\x20\0", 8);
    // The image is 56 bytes, so its size fits the lowest byte and the other three are zero. The
    // offset after it is 0x16, or 22: the 6-byte header and one 16-byte entry.
    file += static_cast<char>(image.size());
    file += std::string("\0\0\0", 3);
    file += std::string("\x16\0\0\0", 4);
    Write("one.ico", file + image);
    Write("script.rc", "5 ICON \"one.ico\"\nMARK CEUX\nBEGIN\n  1, 2L\nEND\n");
    std::vector<rc::Resource> resources;
    ASSERT_EQ(Compile(resources), "");
    ASSERT_EQ(resources.size(), 3u);
    EXPECT_EQ(resources[0].type.ordinal, rc::kTypeIcon);
    EXPECT_EQ(resources[0].name.ordinal, 1) << "images are numbered from 1";
    EXPECT_EQ(resources[1].type.ordinal, rc::kTypeGroupIcon);
    // A group entry takes 14 bytes and not the file's 16, since a 2-byte image number at offset 12
    // replaces the 4-byte file offset.
    EXPECT_EQ(resources[1].data.size(), 6u + 14u);
    EXPECT_EQ(resources[1].data[6 + 12], 1) << "the group entry names image 1";
    EXPECT_FALSE(resources[2].type.isOrdinal);
    EXPECT_EQ(resources[2].type.name, u"CEUX");
    EXPECT_EQ(resources[2].name.name, u"MARK");
    // A plain 1 takes two bytes, while the L suffix makes 2 a four-byte value.
    EXPECT_EQ(resources[2].data, (std::vector<std::uint8_t>{1, 0, 2, 0, 0, 0}));
}

struct RefusedCase {
    const char* name;
    const char* script;
    const char* complaint;  // part of the message
};

class RefusedScriptTest : public ResourceCompilerTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedScriptTest, NamesTheMistake) {
    Write("script.rc", GetParam().script);
    std::vector<rc::Resource> resources;
    std::string message = Compile(resources);
    // A script that compiles gives an empty message, so a mistake that is let through fails here
    // too.
    EXPECT_NE(message.find(GetParam().complaint), std::string::npos) << message;
    EXPECT_NE(message.find("script.rc:"), std::string::npos) << "the message names the place: " << message;
}

const RefusedCase kRefused[] = {
    {"UnknownName", "1 DIALOG 0, 0, WIDTH, 5\nBEGIN\nEND\n", "unknown name WIDTH"},
    {"MissingIcon", "1 ICON \"absent.ico\"\n", "cannot find absent.ico"},
    {"NotUtf8", "1 MENU\nBEGIN\n MENUITEM \"\xB0\xF8\", 5\nEND\n", "not UTF-8"},
    {"OtherStatementInDialog", "1 DIALOG 0, 0, 5, 5\nBEGIN\n LTEXT \"a\", 1, 0, 0, 5, 5\nEND\n", "only CONTROL"},
    {"MenuWithoutEnd", "1 MENU\nBEGIN\n MENUITEM \"a\", 5\n", "END expected"},
    {"UnclosedIf", "#ifdef X\n", "#if without its #endif"},
    {"WordTooLarge", "X CEUX\nBEGIN\n 70000\nEND\n", "16 bits"},
};

INSTANTIATE_TEST_SUITE_P(Scripts, RefusedScriptTest, ::testing::ValuesIn(kRefused), CaseName());

}  // namespace
