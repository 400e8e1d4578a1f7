#pragma once
// How the board compares players' names: the name a replay carries (UTF-8,
// as the verifier reports it) trimmed of spaces at both ends, with ASCII
// letters folded to lower case. "Ann", " ann " and "ANN" are one name and
// belong to one key; letters beyond ASCII are compared as they are.
#include <string>
#include <string_view>

namespace board {

std::string NameKey(std::string_view name);

}  // namespace board
