// The driver's wide texts (the system's, as its calls give them) as UTF-8.
#pragma once

#include <string>

// text as UTF-8.
std::string Utf8(const std::wstring& text);
