#pragma once
// Numbers read from object names: drag objects are named by their id and group ("12-3"), items
// by their index ("7").
//   parseDecimalInt   a decimal 32-bit integer, optionally signed, blanks around it allowed
#include <string_view>

/// Parses a decimal 32-bit integer: optional blanks, an optional '+' or '-', digits, optional
/// blanks. Returns false and leaves `out` untouched for anything else (empty text, other
/// characters, a value outside the 32-bit range).
bool parseDecimalInt(std::string_view text, int& out);
