// Resource-script text compiled by the project's resource compiler.
#include "tests/support/rc_script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tools/rc/preprocessor.h"

namespace {

std::string NoFile(const std::string&, void*) { return ""; }

}  // namespace

std::vector<rc::Resource> CompileScript(const std::string& text) {
    const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / "test_script.rc";
    {
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    try {
        rc::Preprocessor preprocessor({PQV_SOURCE_DIR "/platform/include"});
        return rc::ParseScript(preprocessor.Run(path.string()), NoFile, nullptr);
    } catch (const rc::ScriptError& error) {
        ADD_FAILURE() << "the test's resource script: " << error.message;
        return {};
    }
}
