#include "tools/rc/emit.h"

#include <cstdio>

namespace rc {

namespace {

std::string Hex(unsigned value, int digits) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%0*X", digits, value);
    return buffer;
}

// A type or name as the table holds it: an ordinal through MAKEINTRESOURCEW, a
// name as a UTF-16 literal (ASCII only, as the compilers make names upper case).
std::string IdExpression(const ResourceId& id) {
    if (id.isOrdinal) return "MAKEINTRESOURCEW(" + std::to_string(id.ordinal) + ")";
    std::string literal = "u\"";
    for (char16_t unit : id.name) {
        if (unit < 0x20 || unit > 0x7E || unit == '"' || unit == '\\') {
            literal += "\\u" + Hex(unit, 4).substr(2);
        } else {
            literal += static_cast<char>(unit);
        }
    }
    return literal + "\"";
}

std::string Describe(const ResourceId& id) {
    if (id.isOrdinal) return std::to_string(id.ordinal);
    std::string text;
    for (char16_t unit : id.name) text += unit < 0x80 ? static_cast<char>(unit) : '?';
    return "\"" + text + "\"";
}

}  // namespace

std::string ResourceTableSource(const std::vector<Resource>& resources, const std::string& scriptName) {
    std::string out;
    out += "// The program's resources, compiled by pqv-rc from " + scriptName + ". Do not edit.\n";
    out += "#include \"platform/user/resources.h\"\n\nnamespace {\n\n";
    for (std::size_t i = 0; i < resources.size(); ++i) {
        const Resource& resource = resources[i];
        out += "// Type " + Describe(resource.type) + ", name " + Describe(resource.name) + ", language " +
               Hex(resource.language, 4) + ": " + std::to_string(resource.data.size()) + " bytes.\n";
        out += "alignas(8) const unsigned char kResource" + std::to_string(i) + "[] = {";
        for (std::size_t k = 0; k < resource.data.size(); ++k) {
            out += (k % 16 == 0) ? "\n    " : " ";
            out += Hex(resource.data[k], 2) + ",";
        }
        if (resource.data.empty()) out += "0";  // an array may not be empty; size says 0
        out += "\n};\n\n";
    }
    out += "}  // namespace\n\nconst ResourceEntry programResources[] = {\n";
    for (std::size_t i = 0; i < resources.size(); ++i) {
        const Resource& resource = resources[i];
        out += "    {" + IdExpression(resource.type) + ", " + IdExpression(resource.name) + ", " +
               Hex(resource.language, 4) + ", kResource" + std::to_string(i) + ", " +
               std::to_string(resource.data.size()) + "},\n";
    }
    out += "    {nullptr, nullptr, 0, nullptr, 0},\n};\n";
    return out;
}

}  // namespace rc
