// The screen line: the top screen as one JSON line, the shape the scripted
// cases read after the script's "dump" (its template number, caption and
// focused control, its controls in template order, its soft keys); and the
// trace's lines. Written by the headless front end from the window core, and by
// the Windows test driver from another process, so that both print the same.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "text/json_writer.h"

// The line for no screen open.
std::string LineOfNoScreen();

// Writes one screen's line, in order: the screen, each control, the soft keys.
class ScreenLineWriter {
  public:
    // screen: its template number; focus: the focused control's number, or
    // hasFocus false for none.
    ScreenLineWriter(int screen, const std::u16string& caption, bool hasFocus, int focus);
    ScreenLineWriter(const ScreenLineWriter&) = delete;
    ScreenLineWriter& operator=(const ScreenLineWriter&) = delete;

    // A control shown by its text; kind is "static", "button", "edit", "listbox"
    // or "other".
    void Control(int id, const char* kind, bool visible, const std::u16string& text);

    // A list box, shown by its highlighted entry (-1 for none) and its entries.
    void ListBox(int id, bool visible, int selection, const std::vector<std::u16string>& entries);

    // Ends the line with the soft keys' labels (left first) and returns it (no line feed).
    std::string Finish(const std::vector<std::u16string>& softKeys);

    // The line's bytes, for the JSON writer: the structure as it stands, a
    // string's units as UTF-8.
    struct Sink {
        std::string* out;
        void Bytes(const char* bytes, std::size_t count) { out->append(bytes, count); }
        void Units(const char* units, std::size_t count) { out->append(units, count); }  // ASCII
        void Units(const char16_t* units, std::size_t count);
    };

  private:
    void Begin(int id, const char* kind, bool visible);
    void Strings(const std::vector<std::u16string>& texts);

    std::string out_;
    Sink sink_{&out_};
    json::Writer<Sink> json_{sink_};
};

// One trace line of the headless program: a window's text changed (the
// screen's template number, the control's number, 0 for the screen itself).
std::string TextChangeLine(int screen, int id, const std::u16string& text);
