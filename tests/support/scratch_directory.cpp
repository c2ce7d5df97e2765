/*
 * Makes a directory and keeps its path only once it exists, so an empty path tells the destructor
 * to remove nothing.
 */
#include "tests/support/scratch_directory.h"

#include <stdlib.h>

#include <fstream>

#include <gtest/gtest.h>

ScratchDirectory::ScratchDirectory() {
    // mkdtemp writes the chosen name over the X's, so it needs a writable string.
    std::string pattern = (std::filesystem::path(::testing::TempDir()) / "pqv-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "no directory could be made at " << pattern;
        return;
    }
    path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
    if (path_.empty()) return;
    // With an error_code, remove_all reports file errors here instead of throwing from a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string ScratchDirectory::Program(const std::string& name, const std::string& body) const {
    const std::filesystem::path path = path_ / name;
    {
        std::ofstream script(path);
        script << "#!/bin/sh\n" << body;
    }
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path.string();
}
