// Our resource compiler against the toolchain's: the resource script compiled by
// the Windows toolchain's compiler (windres, into a .res file) holds every
// resource of the Linux build's table byte for byte, in the same language, and
// nothing more. One form differs and is allowed: where a control names a
// predefined class ("BUTTON"), windres writes the name and ours its number
// (0x0080), as the device's compiler does; both dialog managers take either.
// Runs where PQV_WINDRES names that compiler's full path (scripts/test-windows
// sets it); skipped elsewhere.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/dialog_template.h"
#include "platform/user/resources.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_directory.h"

namespace {

// A type or name of a .res entry: 0xFFFF and a number, or a text.
struct ResId {
    bool isNumber = false;
    std::uint16_t number = 0;
    std::u16string text;

    bool Is(LPCWSTR id) const {
        bool idIsNumber = IS_INTRESOURCE(id);
        if (idIsNumber != isNumber) return false;
        return isNumber ? number == reinterpret_cast<ULONG_PTR>(id) : text == std::u16string(id);
    }
};

struct ResEntry {
    ResId type, name;
    std::uint16_t language = 0;
    std::vector<std::uint8_t> data;
};

std::uint16_t Word(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes.at(at) | bytes.at(at + 1) << 8);
}
std::uint32_t Dword(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return Word(bytes, at) | static_cast<std::uint32_t>(Word(bytes, at + 2)) << 16;
}

ResId ReadId(const std::vector<std::uint8_t>& bytes, std::size_t* at) {
    ResId id;
    if (Word(bytes, *at) == 0xFFFF) {
        id.isNumber = true;
        id.number = Word(bytes, *at + 2);
        *at += 4;
        return id;
    }
    for (std::uint16_t unit; (unit = Word(bytes, *at)) != 0; *at += 2) id.text += static_cast<char16_t>(unit);
    *at += 2;
    return id;
}

// The entries of a .res file: each a header (data size, header size, type,
// name, DWORD-aligned, then version, flags, language, version, characteristics)
// and its data, DWORD-aligned; the empty entry that opens the file is left out.
std::vector<ResEntry> ReadResFile(const std::vector<std::uint8_t>& file) {
    std::vector<ResEntry> entries;
    std::size_t at = 0;
    while (at + 8 <= file.size()) {
        std::uint32_t dataSize = Dword(file, at), headerSize = Dword(file, at + 4);
        std::size_t field = at + 8;
        ResEntry entry;
        entry.type = ReadId(file, &field);
        entry.name = ReadId(file, &field);
        field = (field + 3) & ~std::size_t{3};
        entry.language = Word(file, field + 6);
        std::size_t data = at + headerSize;
        if (data + dataSize > file.size()) {
            ADD_FAILURE() << "an entry runs past the file's end at byte " << at;
            break;
        }
        entry.data.assign(file.begin() + data, file.begin() + data + dataSize);
        if (dataSize != 0) entries.push_back(std::move(entry));
        at = (data + dataSize + 3) & ~std::size_t{3};
    }
    return entries;
}

// The numbers of the predefined classes a template may name instead.
struct PredefinedClass {
    const char16_t* name;
    WORD number;
};
constexpr PredefinedClass kPredefinedClasses[] = {
    {u"BUTTON", 0x0080}, {u"EDIT", 0x0081},      {u"STATIC", 0x0082},
    {u"LISTBOX", 0x0083}, {u"SCROLLBAR", 0x0084}, {u"COMBOBOX", 0x0085},
};

// data, a dialog template, with each predefined class it names by its number;
// other data as it stands.
std::vector<std::uint8_t> WithClassNumbers(const ResId& type, const std::vector<std::uint8_t>& data) {
    DialogDescription dialog;
    if (!type.Is(RT_DIALOG) || !ReadDialogTemplate(data.data(), data.size(), &dialog)) return data;
    for (DialogItemDescription& item : dialog.items) {
        if (item.windowClass.isOrdinal) continue;
        std::u16string upper = item.windowClass.text;
        for (char16_t& unit : upper)
            if (unit >= u'a' && unit <= u'z') unit = static_cast<char16_t>(unit - 32);
        for (const PredefinedClass& predefined : kPredefinedClasses) {
            if (upper != predefined.name) continue;
            item.windowClass = TemplateName{true, predefined.number, {}};
        }
    }
    return WriteDialogTemplate(dialog);
}

TEST(WindresAgreementTest, EveryResourceIsTheToolchainsByteForByte) {
    const char* windres = std::getenv("PQV_WINDRES");
    if (windres == nullptr || *windres == 0) GTEST_SKIP() << "PQV_WINDRES names no resource compiler";
    const ScratchDirectory scratch;
    const std::string output = (scratch / "pocket_quenvale.res").string();
    ChildResult compiled = RunChild(windres,
                                    {"-I", PQV_RESOURCE_DIR, "-O", "res", PQV_RESOURCE_DIR "/pocket_quenvale.rc", output},
                                    {}, "", 60000);
    ASSERT_EQ(compiled.exitStatus, 0) << compiled.errors;
    std::ifstream in(output, std::ios::binary);
    ASSERT_TRUE(in) << output;
    std::vector<ResEntry> theirs = ReadResFile(
        std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));

    std::size_t ours = 0;
    for (const ResourceEntry* entry = programResources; entry->data != nullptr; ++entry, ++ours) {
        const ResEntry* match = nullptr;
        for (const ResEntry& candidate : theirs)
            if (candidate.type.Is(entry->type) && candidate.name.Is(entry->name)) match = &candidate;
        SCOPED_TRACE("resource " + std::to_string(ours));
        ASSERT_NE(match, nullptr);
        EXPECT_EQ(match->language, entry->language);
        const auto* bytes = static_cast<const std::uint8_t*>(entry->data);
        const std::vector<std::uint8_t> mine(bytes, bytes + entry->size);
        const std::vector<std::uint8_t> toolchains = WithClassNumbers(match->type, match->data);
        std::size_t differ = 0;
        while (differ < mine.size() && differ < toolchains.size() && mine[differ] == toolchains[differ]) ++differ;
        EXPECT_TRUE(toolchains == mine) << "type " << match->type.number << ", name " << match->name.number << ": "
                                        << mine.size() << " bytes against " << toolchains.size()
                                        << ", the first difference at byte " << differ;
    }
    EXPECT_EQ(theirs.size(), ours);
}

}  // namespace
