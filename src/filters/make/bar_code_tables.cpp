/*
 * Holds the element patterns of the symbologies and computes their check digits. EAN, Code 93 and
 * Postnet patterns use 'b' and 's', while Code 39, Interleaved 2 of 5 and Codabar use 'n' and 'w'
 * for widths, with bars and spaces alternating from a bar. Lookups return views of string
 * literals, which stay valid for the whole run, and an empty view for input without a pattern.
 * Nothing here keeps state between calls.
 */
#include "filters/make/bar_code_tables.h"

#include <array>
#include <vector>

namespace barcode {

namespace {

// Seven modules a digit, starting with a space and ending with a bar. The three sets are tied
// together: set C is set A with bars and spaces swapped, and set B is set C read backwards.
constexpr std::array<std::string_view, 10> kSetA = {"sssbbsb", "ssbbssb", "ssbssbb", "sbbbbsb", "sbsssbb",
                                                    "sbbsssb", "sbsbbbb", "sbbbsbb", "sbbsbbb", "sssbsbb"};
constexpr std::array<std::string_view, 10> kSetB = {"sbssbbb", "sbbssbb", "ssbbsbb", "sbssssb", "ssbbbsb",
                                                    "sbbbssb", "ssssbsb", "ssbsssb", "sssbssb", "ssbsbbb"};
constexpr std::array<std::string_view, 10> kSetC = {"bbbssbs", "bbssbbs", "bbsbbss", "bssssbs", "bsbbbss",
                                                    "bssbbbs", "bsbssss", "bsssbss", "bssbsss", "bbbsbss"};
// Indexed by the leading EAN-13 digit; each letter picks set A ('O') or set B ('E') for one of
// digits 3 to 7.
constexpr std::array<std::string_view, 10> kParity = {"OOOOO", "OEOEE", "OEEOE", "OEEEO", "EOOEE",
                                                      "EEOOE", "EEEOO", "EOEOE", "EOEEO", "EEOEO"};

struct Coded {
  char Ch;
  std::string_view Pattern;
};

// Nine elements and a closing narrow gap, three of the ten wide. There are no lower-case entries,
// so such letters find no pattern.
constexpr Coded kCode39[] = {
    {'0', "nnnwwnwnnn"}, {'1', "wnnwnnnnwn"}, {'2', "nnwwnnnnwn"}, {'3', "wnwwnnnnnn"}, {'4', "nnnwwnnnwn"},
    {'5', "wnnwwnnnnn"}, {'6', "nnwwwnnnnn"}, {'7', "nnnwnnwnwn"}, {'8', "wnnwnnwnnn"}, {'9', "nnwwnnwnnn"},
    {'A', "wnnnnwnnwn"}, {'B', "nnwnnwnnwn"}, {'C', "wnwnnwnnnn"}, {'D', "nnnnwwnnwn"}, {'E', "wnnnwwnnnn"},
    {'F', "nnwnwwnnnn"}, {'G', "nnnnnwwnwn"}, {'H', "wnnnnwwnnn"}, {'I', "nnwnnwwnnn"}, {'J', "nnnnwwwnnn"},
    {'K', "wnnnnnnwwn"}, {'L', "nnwnnnnwwn"}, {'M', "wnwnnnnwnn"}, {'N', "nnnnwnnwwn"}, {'O', "wnnnwnnwnn"},
    {'P', "nnwnwnnwnn"}, {'Q', "nnnnnnwwwn"}, {'R', "wnnnnnwwnn"}, {'S', "nnwnnnwwnn"}, {'T', "nnnnwnwwnn"},
    {'U', "wwnnnnnnwn"}, {'V', "nwwnnnnnwn"}, {'W', "wwwnnnnnnn"}, {'X', "nwnnwnnnwn"}, {'Y', "wwnnwnnnnn"},
    {'Z', "nwwnwnnnnn"}, {'-', "nwnnnnwnwn"}, {'.', "wwnnnnwnnn"}, {' ', "nwwnnnwnnn"}, {'*', "nwnnwnwnnn"},
    {'$', "nwnwnwnnnn"}, {'/', "nwnwnnnwnn"}, {'+', "nwnnnwnwnn"}, {'%', "nnnwnwnwnn"},
};

// The index is the symbol value used in the check sums: digits, letters from 10, punctuation from
// 36, shifts from 43, then start (47) and stop (48). The stop entry has a tenth module, its
// closing bar.
constexpr std::array<std::string_view, 49> kCode93 = {
    "bsssbsbss", "bsbssbsss", "bsbsssbss", "bsbssssbs", "bssbsbsss", "bssbssbss", "bssbsssbs", "bsbsbssss",
    "bsssbssbs", "bssssbsbs", "bbsbsbsss", "bbsbssbss", "bbsbsssbs", "bbssbsbss", "bbssbssbs", "bbsssbsbs",
    "bsbbsbsss", "bsbbssbss", "bsbbsssbs", "bssbbsbss", "bsssbbsbs", "bsbsbbsss", "bsbssbbss", "bsbsssbbs",
    "bssbsbbss", "bsssbsbbs", "bbsbbsbss", "bbsbbssbs", "bbsbsbbss", "bbsbssbbs", "bbssbsbbs", "bbssbbsbs",
    "bsbbsbbss", "bsbbssbbs", "bssbbsbbs", "bssbbbsbs", "bssbsbbbs", "bbbsbsbss", "bbbsbssbs", "bbbssbsbs",
    "bsbbsbbbs", "bsbbbsbbs", "bbsbsbbbs", "bssbssbbs", "bbbsbbsbs", "bbbsbsbbs", "bssbbssbs", "bsbsbbbbs",
    "bsbsbbbbsb",
};

// Full-ASCII values: 43 ($), 44 (%), 45 (/), 46 (+); letters are 10 + their index.
constexpr int32_t kShiftDollar = 43, kShiftPercent = 44, kShiftSlash = 45, kShiftPlus = 46;
constexpr int32_t Letter(char c) { return 10 + (c - 'A'); }

// Two tall bars in five, weighted 7, 4, 2, 1, 0: "ssbbs" is 2 + 1 = 3. Zero is the exception,
// written as 7 + 4.
constexpr std::array<std::string_view, 10> kPostnet = {"bbsss", "sssbb", "ssbsb", "ssbbs", "sbssb",
                                                       "sbsbs", "sbbss", "bsssb", "bssbs", "bsbss"};

// Two wide elements in five, weighted 1, 2, 4, 7, 0, with zero as 4 + 7. The fixed count makes
// every digit pair equally wide.
constexpr std::array<std::string_view, 10> kTwoOfFive = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw",
                                                         "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};

// Seven elements and a closing narrow gap. Digits, '-' and '$' have two wide elements, the others
// three, a difference the width calculation depends on.
constexpr Coded kCodabar[] = {
    {'0', "nnnnnwwn"}, {'1', "nnnnwwnn"}, {'2', "nnnwnnwn"}, {'3', "wwnnnnnn"}, {'4', "nnwnnwnn"},
    {'5', "wnnnnwnn"}, {'6', "nwnnnnwn"}, {'7', "nwnnwnnn"}, {'8', "nwwnnnnn"}, {'9', "wnnwnnnn"},
    {'-', "nnnwwnnn"}, {'$', "nnwwnnnn"}, {':', "wnnnwnwn"}, {'/', "wnwnnnwn"}, {'.', "wnwnwnnn"},
    {'+', "nnwnwnwn"}, {'A', "nnwwnwnn"}, {'B', "nwnwnnwn"}, {'C', "nnnwnwwn"}, {'D', "nnnwwwnn"},
};

template <size_t N>
std::string_view Lookup(const Coded (&table)[N], std::string_view ch) {
  if (ch.size() != 1) return {};
  for (const Coded& c : table)
    if (c.Ch == ch[0]) return c.Pattern;
  return {};
}

// Takes digits unchecked from callers, so this range test is what keeps a non-digit from indexing
// outside the table.
std::string_view At(const std::array<std::string_view, 10>& table, int32_t digit) {
  return digit >= 0 && digit <= 9 ? table[size_t(digit)] : std::string_view();
}

int32_t DigitValue(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

}  // namespace

std::string_view EanSetA(int32_t digit) { return At(kSetA, digit); }
std::string_view EanSetB(int32_t digit) { return At(kSetB, digit); }
std::string_view EanSetC(int32_t digit) { return At(kSetC, digit); }
std::string_view EanParity(int32_t digit) { return At(kParity, digit); }
std::string_view PostnetPattern(int32_t digit) { return At(kPostnet, digit); }

std::string_view Code39Pattern(std::string_view ch) { return Lookup(kCode39, ch); }
std::string_view CodabarPattern(std::string_view ch) { return Lookup(kCodabar, ch); }

std::string_view Code93Pattern(int32_t value) {
  return value >= 0 && value <= 48 ? kCode93[size_t(value)] : std::string_view();
}

// Gives one value, or a shift and a letter, with -1 for an unused place; codes above 127 leave
// both at -1. 'b' becomes 46 and 11, the plus shift and B.
void Code93Values(int32_t code, int32_t& first, int32_t& second) {
  first = second = -1;
  if (code < 0 || code > 127) return;
  const char c = char(code);
  // Characters with a symbol of their own must be taken first: '$', '%' and '+' also lie within
  // the '!' to ',' range tested further down.
  if (c >= '0' && c <= '9') { first = c - '0'; return; }
  if (c >= 'A' && c <= 'Z') { first = Letter(c); return; }
  switch (c) {
    case '-': first = 36; return;
    case '.': first = 37; return;
    case ' ': first = 38; return;
    case '$': first = 39; return;
    case '/': first = 40; return;
    case '+': first = 41; return;
    case '%': first = 42; return;
    default: break;
  }
  auto pair = [&](int32_t shift, char letter) {
    first = shift;
    second = Letter(letter);
  };
  if (code == 0) pair(kShiftPercent, 'U');
  else if (code <= 26) pair(kShiftDollar, char('A' + code - 1));
  else if (code <= 31) pair(kShiftPercent, char('A' + code - 27));
  else if (code >= 'a' && code <= 'z') pair(kShiftPlus, char('A' + code - 'a'));
  else if (code >= '!' && code <= ',') pair(kShiftSlash, char('A' + code - '!'));  // ! " # & ' ( ) * ,
  else if (c == ':') pair(kShiftSlash, 'Z');
  else if (code >= ';' && code <= '?') pair(kShiftPercent, char('F' + code - ';'));
  else if (c == '@') pair(kShiftPercent, 'V');
  else if (code >= '[' && code <= '_') pair(kShiftPercent, char('K' + code - '['));
  else if (c == '`') pair(kShiftPercent, 'W');
  else if (code >= '{' && code <= 127) pair(kShiftPercent, char('P' + code - '{'));
}

// The tens digit sets the bars and the units digit the spaces between them: 38 weaves "wwnnn" and
// "wnnwn" into "wwwnnnnwnn".
std::string Interleaved25Pattern(int32_t pair) {
  if (pair < 0 || pair > 99) return {};
  const std::string_view bars = kTwoOfFive[size_t(pair / 10)], spaces = kTwoOfFive[size_t(pair % 10)];
  std::string out;
  for (size_t i = 0; i < 5; ++i) {
    out += bars[i];
    out += spaces[i];
  }
  return out;
}

// Weights run 3, 1, 3 from the right, so the same code serves 11 and 12 digits. "123456789012"
// sums to 92 and gives 8.
int32_t EanCheckDigit(std::string_view message) {
  int32_t sum = 0;
  const size_t n = message.size();
  for (size_t i = 0; i < n; ++i) {
    const size_t fromRight = n - i;  // the last character is position 1
    sum += DigitValue(message[i]) * (fromRight % 2 == 1 ? 3 : 1);
  }
  // The outer remainder turns 10 into 0 when the sum is already a multiple of ten.
  return (10 - sum % 10) % 10;
}

// The digit that brings the plain sum up to a multiple of ten: "12345" sums to 15 and gives 5.
int32_t DigitSumCheck(std::string_view message) {
  int32_t sum = 0;
  for (char c : message) sum += DigitValue(c);
  return (10 - sum % 10) % 10;
}

void Code93Checks(const int32_t* values, int32_t count, int32_t& c, int32_t& k) {
  int64_t sumC = 0, sumK = 0;
  // Weights count up from the last value and return to 1 after 20. Values 10, 11 give 11 * 1 + 10
  // * 2 = 31.
  for (int32_t i = count - 1, weight = 1; i >= 0; --i, weight = weight % 20 + 1) sumC += int64_t(values[i]) * weight;
  c = int32_t(sumC % 47);
  // C itself takes weight 1 of K's series, the last data value 2.
  sumK = c;
  // Here the weights return to 1 after 15. The same values give 31 + 11 * 2 + 10 * 3 = 83, and 83
  // % 47 = 36.
  for (int32_t i = count - 1, weight = 2; i >= 0; --i, weight = weight % 15 + 1) sumK += int64_t(values[i]) * weight;
  k = int32_t(sumK % 47);
}

}  // namespace barcode
