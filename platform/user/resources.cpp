// Module resources over the program's resource table: a resource handle is its
// table entry, and a loaded resource is the entry's data itself.
#include "platform/user/resources.h"

#include "platform/user/front_end.h"
#include "platform/user/window.h"

// A weak reference: a program that links its table finds it here, and one that
// links none (a test of the layer alone) sees a null address.
extern const ResourceEntry programResources[] __attribute__((weak));

namespace {

const ResourceEntry* chosenTable = nullptr;

const ResourceEntry* Table() {
    if (chosenTable != nullptr) return chosenTable;
    return programResources;
}

char16_t Upper(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }

// A type or name given as "#123" means the number 123.
bool NumberFromString(LPCWSTR text, ULONG_PTR* number) {
    if (text[0] != u'#' || text[1] == 0) return false;
    ULONG_PTR value = 0;
    for (LPCWSTR at = text + 1; *at != 0; ++at) {
        if (*at < u'0' || *at > u'9') return false;
        value = value * 10 + static_cast<ULONG_PTR>(*at - u'0');
        if (value > 0xFFFF) return false;
    }
    *number = value;
    return true;
}

// Resource ids compare as numbers, or as names ignoring ASCII case.
bool SameId(LPCWSTR wanted, LPCWSTR held) {
    if (wanted == nullptr || held == nullptr) return false;
    ULONG_PTR number = 0;
    if (!IS_INTRESOURCE(wanted) && NumberFromString(wanted, &number))
        wanted = MAKEINTRESOURCEW(number);
    if (IS_INTRESOURCE(wanted) || IS_INTRESOURCE(held)) return wanted == held;
    std::size_t i = 0;
    for (; wanted[i] != 0 && held[i] != 0; ++i)
        if (Upper(wanted[i]) != Upper(held[i])) return false;
    return wanted[i] == held[i];
}

// The entry of table (null: none) that wanted holds, or null.
template <typename Wanted>
const ResourceEntry* FindIn(const ResourceEntry* table, const Wanted& wanted) {
    for (const ResourceEntry* entry = table; entry != nullptr && entry->data != nullptr; ++entry)
        if (wanted(*entry)) return entry;
    return nullptr;
}

// The entry that wanted holds: the program's, else the front end's (asked for
// only then); null for none.
template <typename Wanted>
const ResourceEntry* FindEntry(const Wanted& wanted) {
    if (const ResourceEntry* entry = FindIn(Table(), wanted)) return entry;
    return FindIn(FrontEndResources(), wanted);
}

}  // namespace

void SetResourceTable(const ResourceEntry* table) { chosenTable = table; }

const ResourceEntry* FindResourceHolding(const void* address) {
    if (address == nullptr) return nullptr;
    auto at = static_cast<const unsigned char*>(address);
    return FindEntry([at](const ResourceEntry& entry) {
        auto start = static_cast<const unsigned char*>(entry.data);
        return at >= start && at < start + entry.size;
    });
}

HRSRC FindResourceW(HMODULE, LPCWSTR name, LPCWSTR type) {
    const ResourceEntry* found =
        FindEntry([&](const ResourceEntry& entry) { return SameId(type, entry.type) && SameId(name, entry.name); });
    return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(found));
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
    if (resource == nullptr) return nullptr;
    return const_cast<void*>(reinterpret_cast<const ResourceEntry*>(resource)->data);
}

LPVOID LockResource(HGLOBAL loaded) { return loaded; }

DWORD SizeofResource(HMODULE, HRSRC resource) {
    return resource != nullptr ? reinterpret_cast<const ResourceEntry*>(resource)->size : 0;
}
