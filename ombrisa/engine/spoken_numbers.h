// Numbers as recorded words: "123" is one, hundred, twenty, three. Each word
// is the name of a recording ("1", "hundred", "20", "point", ...).
#pragma once

#include <string>
#include <vector>

namespace ombrisa {

std::vector<std::string> numberWords(double n);

}  // namespace ombrisa
