// Resource-script text compiled by the project's resource compiler.
#include "tests/support/rc_script.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/scratch_directory.h"
#include "tools/rc/preprocessor.h"

namespace {

std::string NoFile(const std::string&, void*) { return ""; }

}  // namespace

std::vector<rc::Resource> CompileScript(const std::string& text) {
    const ScratchDirectory directory;
    const std::filesystem::path path = directory / "script.rc";
    {
        // The inner block closes the stream, so the whole text is written out before the
        // preprocessor opens the file.
        std::ofstream out(path, std::ios::binary);
        out << text;
    }
    try {
        rc::Preprocessor preprocessor({PQV_SOURCE_DIR "/platform/include"});
        return rc::ParseScript(preprocessor.Run(path.string()), NoFile, nullptr);
    } catch (const rc::ScriptError& error) {
        // ADD_FAILURE records the failure without ending the test, so the caller goes on with an
        // empty vector and must check its size before indexing it.
        ADD_FAILURE() << "the test's resource script: " << error.message;
        return {};
    }
}
