#pragma once
// The three ways the program turns a control's text into a number. None depends on the locale.

#include <cstdint>
#include <string_view>

namespace vantor {

// Reads a leading number (blanks skipped, also between digits); stops at the first other
// character. Never fails: empty or non-numeric text gives 0, "7.50m" gives 7.5, "1,5" gives 1.
double lenientReal(std::string_view text);

// The whole text (surrounding blanks allowed) must be a number; rounded to the nearest whole
// number, ties to even. Throws Fault: type mismatch when not a number, overflow outside
// -32768..32767.
std::int16_t strictInteger(std::string_view text);

// The whole text must be a number; throws Fault type mismatch otherwise, overflow when the
// number is beyond the range of a double.
double strictReal(std::string_view text);

// Rounds a double to a 16-bit integer, ties to even; overflow outside -32768..32767 (or NaN).
std::int16_t roundToInt16(double value);

}  // namespace vantor
