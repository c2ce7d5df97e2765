// The top screen as the headless program dumps it: one JSON line with the
// screen's template number, caption, focused control and controls.
#pragma once

#include <string>
#include <vector>

#include "tests/support/json_value.h"

namespace headless {

class Screen {
  public:
    // Reads one dump line; false, with why set, when it is not one.
    bool Read(const std::string& line, std::string& why);

    int TopDialog() const;               // 0 when no screen is open
    std::string Caption() const;
    int Focus() const;                   // the focused control's number, 0 for none
    bool HasControl(int id) const;
    std::string Text(int id) const;
    std::vector<std::string> Items(int id) const;  // a list box's entries
    int Selection(int id) const;
    bool Visible(int id) const;
    std::vector<std::string> SoftKeys() const;

  private:
    const json::Value& Control(int id) const;
    json::Value dump_;
};

// The last dump line among the program's output lines (trace lines are skipped).
bool LastDump(const std::string& output, Screen& screen, std::string& why);

}  // namespace headless
