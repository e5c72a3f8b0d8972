#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// The data elements whose value representation the reader must know when a file
// does not spell it out (implicit VR data). Only two VRs change the walk: a sequence
// is entered and everything else is skipped by its length.
namespace DcmDictionary {

// Two letters as one code: first letter * 256 + second ("SQ" is 0x5351).
constexpr uint16_t VrCode(char a, char b) { return uint16_t((uint8_t(a) << 8) | uint8_t(b)); }

struct Entry {
  uint32_t Tag;  // group * 65536 + element
  char Vr[3];
};

// All 744 entries, sorted by tag.
std::span<const Entry> Entries();

// The VR code of a known tag, or 0.
uint16_t VrOf(uint32_t tag);

// Whether the key, a tag as eight upper-case hex digits, is in the dictionary.
bool IsKnownTag(const std::string& key);

// A tag as eight upper-case hexadecimal digits, group first: (0002,0010) is "00020010".
std::string TagToHex(uint32_t tag);

}  // namespace DcmDictionary
