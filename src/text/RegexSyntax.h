#pragma once
// Rewrites a pattern written for the scripting engine's regular expressions (JavaScript syntax as
// VBScript.RegExp reads it) into ICU's syntax with the same meaning: \d, \w, \s and \b are ASCII
// classes, "." stops only at \n, \r, U+2028 and U+2029, ^ and $ see those line ends when
// multiline is set, and characters the engine takes literally ("{", "}", "]", unknown escapes)
// stay literal.
#include <string>
#include <string_view>

namespace orvane {

std::u16string translateRegexPattern(std::u16string_view pattern, bool multiline);

} // namespace orvane
