// A directory of one test's own for the files it writes: made with mkdtemp under
// GoogleTest's temporary directory, so that no other test, nor another run of
// the suite on the same machine, shares it; removed with all it holds when it
// goes, and nothing else with it.
#pragma once

#include <filesystem>
#include <string>

class ScratchDirectory {
  public:
    // Fails the test when no directory can be made (Path() is then empty).
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The path of name inside it.
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // Writes a shell script of body (after its "#!/bin/sh" line) as program
    // name inside it, which its owner may run: its path.
    std::string Program(const std::string& name, const std::string& body) const;

  private:
    std::filesystem::path path_;
};
