// The preprocessing of a resource script: #include, #define, #undef, #if and its
// kin, #pragma code_page and #pragma once, with object-like macros expanded.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/rc/token.h"

namespace rc {

class Preprocessor {
  public:
    explicit Preprocessor(std::vector<std::string> includeDirectories)
        : includeDirectories_(std::move(includeDirectories)) {}

    // Reads the script at path and everything it includes, and returns its tokens
    // with macros expanded. Of an included file whose name ends in ".h" only the
    // directives count, as with the platform's own resource compiler: its C
    // declarations are passed over.
    std::vector<Token> Run(const std::string& path);

    // The code page the script declared with #pragma code_page, 0 when none.
    int CodePage() const { return codePage_; }

    // The value of name after Run when it is an object-like macro defined as
    // one number (as a resource header's are); false otherwise.
    bool NumberOf(const std::string& name, std::int64_t* value) const;

    // Finds file beside the directory given or in the include directories; "" when absent.
    std::string Locate(const std::string& file, const std::string& besideDirectory) const;

  private:
    struct Macro {
        bool functionLike = false;
        std::vector<Token> body;
    };
    struct Conditional {
        bool enclosingActive;  // the lines around this #if are read
        bool active;           // the lines of the current branch are read
        bool taken;            // some branch of this #if has been read
    };

    std::vector<std::string> includeDirectories_;
    std::map<std::string, Macro> macros_;
    std::set<std::string> onceFiles_;
    std::vector<Token> output_;
    int codePage_ = 0;
    int depth_ = 0;

    void ProcessFile(const std::string& path, bool directivesOnly);
    void Directive(const std::vector<Token>& tokens, const std::string& path,
                   std::vector<Conditional>& conditionals);
    void Include(const std::string& rest, const std::string& path, int line, bool directivesOnly);
    void Expand(const Token& token, std::vector<Token>& out, std::set<std::string>& expanding) const;
    bool Condition(const std::vector<Token>& tokens) const;
};

}  // namespace rc
