#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The element tables and check characters of the seven bar-code symbologies. A pattern
// is a text of element letters: "b" a bar and "s" a space of one module (EAN/UPC, Code
// 93; for POSTNET "b" a full and "s" a half bar), or "n" narrow and "w" wide elements
// that start with a bar (Code 39, Interleaved 2 of 5, Codabar).
namespace barcode {

// EAN/UPC number sets A (left, odd parity), B (left, even parity), C (right) and the
// parity letters ("O" set A, "E" set B) of the digits 3 to 7 for each first digit.
// Empty for a value outside 0..9.
std::string_view EanSetA(int32_t digit);
std::string_view EanSetB(int32_t digit);
std::string_view EanSetC(int32_t digit);
std::string_view EanParity(int32_t digit);

// Code 39, its 44 characters with the trailing narrow gap; empty for other text.
std::string_view Code39Pattern(std::string_view ch);
// Code 93 value 0..47, and 48 the stop with its termination bar; empty otherwise.
std::string_view Code93Pattern(int32_t value);
// The full-ASCII values of a character code 0..127: second is -1 for one symbol.
// Codes outside that range give -1, -1 (nothing drawn).
void Code93Values(int32_t code, int32_t& first, int32_t& second);
// POSTNET: the five bars of a digit value; empty otherwise.
std::string_view PostnetPattern(int32_t digit);
// Interleaved 2 of 5: a pair 0..99, bars of the tens interleaved with spaces of the ones.
std::string Interleaved25Pattern(int32_t pair);
// Codabar: its 20 characters with the trailing narrow gap; empty for other text.
std::string_view CodabarPattern(std::string_view ch);

// Check digits over a text whose non-digits count 0: the GS1 mod-10 check (positions
// counted from the right, odd ones weighted 3) and the plain digit-sum check.
int32_t EanCheckDigit(std::string_view message);
int32_t DigitSumCheck(std::string_view message);
// The two Code 93 checks over the data values in drawing order.
void Code93Checks(const int32_t* values, int32_t count, int32_t& c, int32_t& k);

}  // namespace barcode
