// pqv-rc: compiles the program's resource script into a C++ source holding the
// resources in the layouts the platform's loader reads.
//   pqv-rc [-I directory]... script.rc output.cpp
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/rc/emit.h"
#include "tools/rc/preprocessor.h"
#include "tools/rc/script.h"

namespace {

// What LocateFile needs, bundled because a plain function pointer cannot capture. The preprocessor
// is borrowed and must outlive the ParseScript call.
struct LocateContext {
    const rc::Preprocessor* preprocessor;
    std::string scriptDirectory;
};

// Callback for ParseScript; context must point to a LocateContext. Files are sought beside the
// main script first, then in the -I directories.
std::string LocateFile(const std::string& file, void* context) {
    auto* locate = static_cast<LocateContext*>(context);
    return locate->preprocessor->Locate(file, locate->scriptDirectory);
}

int Usage() {
    std::fprintf(stderr, "usage: pqv-rc [-I directory]... script.rc output.cpp\n");
    // Exit code 2 marks a wrong command line, 1 an error in the script or its output.
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> includes, files;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "-I") {
            // An -I with nothing after it has no directory to take.
            if (++i == argc) return Usage();
            includes.push_back(argv[i]);
        } else if (argument.rfind("-I", 0) == 0) {
            includes.push_back(argument.substr(2));
        } else {
            files.push_back(argument);
        }
    }
    if (files.size() != 2) return Usage();
    try {
        rc::Preprocessor preprocessor(includes);
        std::vector<rc::Token> tokens = preprocessor.Run(files[0]);
        for (const rc::Token& token : tokens) {
            bool ascii = true;
            // The cast matters where char is signed: a byte such as 0xC3 would be negative and
            // pass as ASCII.
            for (char c : token.text) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
            // CodePage is meaningful only after Run has seen the directives, so the check cannot
            // move above it.
            if (token.kind == rc::TokenKind::String && !ascii && preprocessor.CodePage() != 65001)
                rc::Fail(token, "text beyond ASCII needs #pragma code_page(65001) before it");
        }
        LocateContext context{&preprocessor, std::filesystem::path(files[0]).parent_path().string()};
        std::vector<rc::Resource> resources = rc::ParseScript(tokens, LocateFile, &context);
        std::string source = rc::ResourceTableSource(resources, std::filesystem::path(files[0]).filename().string());
        std::string temporary = files[1] + ".tmp";
        {
            // Writes to a neighbouring name first, so a failed write leaves an existing output
            // untouched. The block closes the stream before the rename.
            std::ofstream out(temporary, std::ios::binary);
            out << source;
            if (!out) throw rc::ScriptError{files[1] + ": cannot be written"};
        }
        std::filesystem::rename(temporary, files[1]);
    } catch (const rc::ScriptError& error) {
        std::fprintf(stderr, "pqv-rc: %s\n", error.message.c_str());
        return 1;
    }
    return 0;
}
