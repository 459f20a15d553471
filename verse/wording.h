#pragma once

#include <string>

// Small pieces of the findings' wording.
namespace verse {

// "1st", "2nd", "3rd", "4th" …: a place in a line as a message names it.
std::string ordinal(int number);

}  // namespace verse
