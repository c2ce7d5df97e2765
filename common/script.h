// The headless front end's script: one command a line, read from standard input.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

enum class ScriptVerb {
    Nothing,      // a blank line, or a comment starting with '#'
    Wait,         // wait
    Type,         // type TEXT
    Key,          // key NAME
    SoftKey,      // softkey left|right
    Menu,         // menu N (from 1)
    Command,      // command ID [CODE]
    Select,       // select ID INDEX
    DoubleClick,  // dblclick ID
    Focus,        // focus ID
    Set,          // set ID TEXT, or setjson ID "TEXT" (TEXT with JSON escapes)
    Trace,        // trace on|off
    Dump,         // dump
};

struct ScriptCommand {
    ScriptVerb verb = ScriptVerb::Nothing;
    std::u16string text;  // Type, Set
    int id = 0;           // Command, Select, DoubleClick, Focus, Set
    int number = 0;       // Command: the code; Select: the index; Menu: the item from 0; SoftKey: 0 left, 1 right
    UINT key = 0;         // Key: the virtual key
    bool shift = false;   // Key: SHIFT+TAB
    bool control = false; // Key: CTRL+O
    bool on = false;      // Trace
};

// Reads one line (without its line feed; a CR before it is dropped). Returns false
// with the reason when the line is not a command.
bool ParseScriptLine(std::string_view line, ScriptCommand* command, std::string* reason);

// A JSON string literal (quotes included, the whole of text) as UTF-16: the
// escapes \" \\ \/ \b \f \n \r \t and \uXXXX (any code unit, surrogates
// unpaired too), other characters as UTF-8 at U+0020 and above. False for
// anything else.
bool JsonStringToUtf16(std::string_view text, std::u16string* out);
