#pragma once

// The only road between the windows' texts and the rules' numbers. The period is the
// decimal point whatever the user's locale, so nothing here consults a locale.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Lenient reading: blanks, tabs and line feeds are ignored anywhere; then an optional sign and
// digits with at most one period are read up to the first character that cannot continue them.
// Gives 0 when no number leads; a number too large for a double gives an infinity.
double leadingNumber(std::string_view text);

// Strict reading: optional blanks (spaces only), one number (sign, digits, at most one period),
// optional blanks, and nothing else; fails on anything else. A number too large for a double
// reads as an infinity, as the nearest rounding gives it: it is a number, just not one the rules
// can use, and they say so.
std::optional<double> strictNumber(std::string_view text);

// Rounded once to 15 significant digits, with no trailing zeros. Plain decimals from 1E-05 up to
// (not including) 1E+15; beyond that the exponent form "1.5E+20", "1E-07".
// Never writes "-0"; infinities and NaN, which the rules never pass, give an empty text.
std::string numberText(double value);

std::string integerText(std::int16_t value);
