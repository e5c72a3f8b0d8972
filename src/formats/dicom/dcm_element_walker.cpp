#include "formats/dicom/dcm_element_walker.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "formats/dicom/dcm_dictionary.h"
#include "formats/dicom/dcm_file_source.h"

namespace {

using DcmDictionary::VrCode;

constexpr uint64_t kHeadSize = 132;
// Values of the attributes the reader keeps are short; longer ones are cut here.
constexpr uint64_t kLongestKeptText = 256;

constexpr uint32_t kTransferSyntax = 0x00020010;
constexpr uint32_t kSamplesPerPixel = 0x00280002;
constexpr uint32_t kPhotometric = 0x00280004;
constexpr uint32_t kPlanarConfiguration = 0x00280006;
constexpr uint32_t kRows = 0x00280010;
constexpr uint32_t kColumns = 0x00280011;
constexpr uint32_t kBitsAllocated = 0x00280100;
constexpr uint32_t kBitsStored = 0x00280101;
constexpr uint32_t kPixelRepresentation = 0x00280103;
constexpr uint32_t kIconImageSequence = 0x00880200;
constexpr uint32_t kPixelData = 0x7FE00010;
constexpr uint32_t kItem = 0xFFFEE000;
constexpr uint32_t kItemDelimitation = 0xFFFEE00D;
constexpr uint32_t kSequenceDelimitation = 0xFFFEE0DD;
constexpr uint16_t kItemGroup = 0xFFFE;

constexpr uint16_t kImplicitVr = 0x2D2D;
constexpr uint16_t kOw = VrCode('O', 'W');
constexpr uint64_t kUndefinedEnd = UINT64_MAX;
// Far deeper than any real file nests; a deeper file is refused as damaged.
constexpr size_t kDeepestNesting = 64;
constexpr uint16_t kSq = VrCode('S', 'Q');

constexpr const char* kBigEndianSyntax = "1.2.840.10008.1.2.2";
constexpr const char* kImplicitLittleSyntax = "1.2.840.10008.1.2";
constexpr const char* kDeflatedSyntax = "1.2.840.10008.1.2.1.99";

// VRs whose length is 16 bits, right after the two letters ("??" is an unknown VR
// some writers use).
bool HasShortLength(uint16_t vr) {
  static constexpr uint16_t kCodes[] = {
      VrCode('?', '?'), VrCode('A', 'E'), VrCode('A', 'S'), VrCode('A', 'T'), VrCode('C', 'S'), VrCode('D', 'A'),
      VrCode('D', 'S'), VrCode('D', 'T'), VrCode('F', 'D'), VrCode('F', 'L'), VrCode('I', 'S'), VrCode('L', 'O'),
      VrCode('L', 'T'), VrCode('P', 'N'), VrCode('S', 'H'), VrCode('S', 'L'), VrCode('S', 'S'), VrCode('S', 'T'),
      VrCode('T', 'M'), VrCode('U', 'I'), VrCode('U', 'L'), VrCode('U', 'S')};
  return std::find(std::begin(kCodes), std::end(kCodes), vr) != std::end(kCodes);
}

// VRs with two reserved bytes and a 32-bit length, the newer ones included: an element
// of one of those read with a 16-bit length would derail the walk.
bool HasLongLength(uint16_t vr) {
  static constexpr uint16_t kCodes[] = {VrCode('O', 'B'), VrCode('O', 'D'), VrCode('O', 'F'), VrCode('O', 'L'),
                                        VrCode('O', 'V'), VrCode('O', 'W'), VrCode('S', 'Q'), VrCode('S', 'V'),
                                        VrCode('U', 'C'), VrCode('U', 'N'), VrCode('U', 'R'), VrCode('U', 'T'),
                                        VrCode('U', 'V')};
  return std::find(std::begin(kCodes), std::end(kCodes), vr) != std::end(kCodes);
}

// A UID or code string without the padding that makes its length even.
std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\0' || text.back() == ' ')) text.pop_back();
  size_t start = 0;
  while (start < text.size() && text[start] == ' ') ++start;
  return text.substr(start);
}

class Walker {
 public:
  Walker(DcmFileSource& source, DcmImageInfo& info) : in_(source), info_(info) {}
  DcmWalkResult Run();

 private:
  bool ReadNextTag();
  bool ReadVrAndLength();
  void StartDataSet();
  bool PassOver();
  bool ReadUs(int32_t& value);
  bool ReadText(std::string& text);
  bool TakePixelData();
  bool Enter();
  void LeaveEndedContainers();

  uint16_t U16(const uint8_t* b) const {
    return little_ ? uint16_t(b[0] | (b[1] << 8)) : uint16_t((b[0] << 8) | b[1]);
  }
  int32_t I32(const uint8_t* b) const {
    return int32_t(little_ ? uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24)
                           : uint32_t(b[3]) | (uint32_t(b[2]) << 8) | (uint32_t(b[1]) << 16) | (uint32_t(b[0]) << 24));
  }

  DcmFileSource& in_;
  DcmImageInfo& info_;
  bool little_ = true;
  bool oddLocations_ = false;
  // The file meta group comes first and spells its VRs; the data set's encoding is
  // known from the transfer syntax only once the meta group has ended.
  bool inMeta_ = true;
  bool implicitDataSet_ = false;
  std::string transferSyntax_;
  // The sequences and items the walk is inside, by the file offset where each ends
  // (kUndefinedEnd until its delimiter). Inside any of them the walk takes no
  // attribute, so a nested icon or lookup table cannot pass for the image.
  std::vector<uint64_t> containerEnds_;
  bool undefinedLength_ = false;

  uint32_t tag_ = 0;
  uint16_t vr_ = 0;
  int64_t length_ = 0;
};

DcmWalkResult Walker::Run() {
  if (!in_.Seek(kHeadSize)) return DcmWalkResult::Failed;
  for (;;) {
    LeaveEndedContainers();
    // The file ends, or a header is unreadable, before any pixel data: no image.
    if (!ReadNextTag()) return DcmWalkResult::Failed;
    if (in_.Position() % 2 == 1) oddLocations_ = true;
    // Pixel data of undefined length is compressed fragments, which no syntax the
    // reader knows uses.
    if (tag_ == kPixelData && undefinedLength_ && containerEnds_.empty()) return DcmWalkResult::Failed;
    // Inside a container, and for any value of undefined length (which opens one),
    // no attribute is taken.
    if (!containerEnds_.empty() || undefinedLength_) {
      if (!PassOver()) return DcmWalkResult::Failed;
      continue;
    }
    bool ok = true;
    switch (tag_) {
      case kTransferSyntax: {
        if (!ReadText(transferSyntax_)) return DcmWalkResult::Failed;
        transferSyntax_ = Trimmed(transferSyntax_);
        const std::string& ts = transferSyntax_;
        // JPEG, JPEG-LS, JPEG 2000 and MPEG syntaxes live under 1.2.4, run-length under
        // 1.2.5; a deflated data set cannot be walked as elements either.
        if (ts.find("1.2.4") != std::string::npos || ts.find("1.2.5") != std::string::npos || ts == kDeflatedSyntax)
          return DcmWalkResult::Compressed;
        break;
      }
      case kSamplesPerPixel: ok = ReadUs(info_.SamplesPerPixel); break;
      case kRows: ok = ReadUs(info_.Rows); break;
      case kColumns: ok = ReadUs(info_.Columns); break;
      case kBitsAllocated: ok = ReadUs(info_.BitsAllocated); break;
      case kBitsStored: ok = ReadUs(info_.BitsStored); break;
      case kPlanarConfiguration: ok = ReadUs(info_.PlanarConfiguration); break;
      case kPixelRepresentation: {
        int32_t v = 0;
        ok = ReadUs(v);
        info_.Signed = v != 0;
        break;
      }
      case kPhotometric:
        ok = ReadText(info_.Photometric);
        info_.Photometric = Trimmed(info_.Photometric);
        break;
      case kPixelData:
        if (length_ != 0) return TakePixelData() ? DcmWalkResult::Read : DcmWalkResult::Failed;
        ok = PassOver();
        break;
      default: ok = PassOver();
    }
    if (!ok) return DcmWalkResult::Failed;
  }
}

bool Walker::ReadNextTag() {
  uint8_t b[4];
  if (!in_.Read(b, 4)) return false;
  if (inMeta_ && (b[0] | (b[1] << 8)) != 0x0002) {
    inMeta_ = false;
    StartDataSet();
  }
  const uint16_t group = U16(b), element = U16(b + 2);
  tag_ = (uint32_t(group) << 16) | element;
  if (!ReadVrAndLength()) return false;
  // Some old writers stored 13 for a 10-byte value; files with values at odd
  // offsets are written byte-exact and keep their lengths.
  if (length_ == 13 && !oddLocations_) length_ = 10;
  undefinedLength_ = length_ == -1;
  if (undefinedLength_) length_ = 0;
  // Any other negative length is a damaged header.
  return length_ >= 0;
}

void Walker::StartDataSet() {
  if (transferSyntax_.empty()) return;  // no meta information: the VR test decides per element
  if (transferSyntax_.find(kBigEndianSyntax) != std::string::npos)
    little_ = false;
  else if (transferSyntax_ == kImplicitLittleSyntax)
    // Without VRs to go by, a length whose first two bytes happen to spell one must
    // not be taken for an explicit header.
    implicitDataSet_ = true;
}

bool Walker::ReadVrAndLength() {
  uint8_t b[4];
  if (!in_.Read(b, 4)) return false;
  // Items and delimiters carry no VR in any encoding.
  if (tag_ >> 16 == kItemGroup || implicitDataSet_) {
    vr_ = kImplicitVr;
    length_ = I32(b);
    return true;
  }
  vr_ = uint16_t((b[0] << 8) | b[1]);
  if (HasShortLength(vr_)) {
    length_ = little_ ? (b[3] << 8) | b[2] : (b[2] << 8) | b[3];
  } else if (HasLongLength(vr_) && (b[2] == 0 || b[3] == 0)) {
    uint8_t n[4];
    if (!in_.Read(n, 4)) return false;
    length_ = I32(n);
  } else {
    // No VR: the four bytes are the length.
    vr_ = kImplicitVr;
    length_ = I32(b);
  }
  return true;
}

bool Walker::PassOver() {
  if (tag_ == kItemDelimitation || tag_ == kSequenceDelimitation) {
    // Closes the innermost container of undefined length; a stray one closes nothing.
    if (!containerEnds_.empty() && containerEnds_.back() == kUndefinedEnd) containerEnds_.pop_back();
    return true;
  }
  if (vr_ == kImplicitVr) {
    if (const uint16_t known = DcmDictionary::VrOf(tag_)) vr_ = known;
  }
  if (tag_ == kItem) return Enter();  // go on with the item's first element
  if (vr_ == kSq) {
    // Icons and private sequences are skipped whole; others are entered.
    const bool privateGroup = (tag_ >> 16) % 2 == 1;
    if ((tag_ != kIconImageSequence && !privateGroup) || undefinedLength_) return Enter();
  } else if (undefinedLength_) {
    // A value of undefined length other than a sequence (UN data that holds one): its
    // items follow, up to a sequence delimiter.
    return Enter();
  }
  return in_.Skip(uint64_t(length_));
}

bool Walker::Enter() {
  if (containerEnds_.size() >= kDeepestNesting) return false;
  containerEnds_.push_back(undefinedLength_ ? kUndefinedEnd : in_.Position() + uint64_t(length_));
  return true;
}

void Walker::LeaveEndedContainers() {
  while (!containerEnds_.empty() && containerEnds_.back() != kUndefinedEnd &&
         in_.Position() >= containerEnds_.back())
    containerEnds_.pop_back();
}

bool Walker::ReadUs(int32_t& value) {
  uint8_t b[2] = {0, 0};
  if (uint64_t(length_) > in_.Remaining()) return false;
  if (length_ >= 2) in_.Read(b, 2);
  value = U16(b);
  // The whole value is consumed, whatever its length, so the next header is found.
  return in_.Skip(uint64_t(length_ >= 2 ? length_ - 2 : length_));
}

bool Walker::ReadText(std::string& text) {
  if (uint64_t(length_) > in_.Remaining()) return false;
  const uint64_t kept = std::min<uint64_t>(uint64_t(length_), kLongestKeptText);
  text.assign(size_t(kept), '\0');
  if (!in_.Read(text.data(), kept)) return false;
  return in_.Skip(uint64_t(length_) - kept);
}

bool Walker::TakePixelData() {
  info_.LittleEndian = little_;
  const uint64_t frame = DcmFrameBytes(info_);
  // Big-endian files store byte samples in a word value as swapped pairs, the last
  // one completed by the padding byte.
  const bool swapPairs = !little_ && vr_ == kOw && info_.BitsAllocated == 8;
  const uint64_t take = swapPairs ? frame + frame % 2 : frame;
  // The first frame must be there whole, in the element and in the file (a
  // truncated file may still hold it). Nothing is allocated before that is known.
  if (frame == 0 || take > uint64_t(length_) || take > in_.Remaining()) return false;
  try {
    info_.Pixels.resize(size_t(take));
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!in_.Read(info_.Pixels.data(), take)) return false;
  if (swapPairs) {
    for (size_t i = 0; i + 1 < info_.Pixels.size(); i += 2) std::swap(info_.Pixels[i], info_.Pixels[i + 1]);
    info_.Pixels.resize(size_t(frame));
  }
  return true;
}

}  // namespace

uint64_t DcmFrameBytes(const DcmImageInfo& info) {
  if (info.Rows <= 0 || info.Columns <= 0) return 0;
  if (info.BitsAllocated != 8 && info.BitsAllocated != 16) return 0;
  const uint64_t samples = info.SamplesPerPixel >= 3 ? 3 : 1;
  return uint64_t(info.Rows) * uint64_t(info.Columns) * samples * uint64_t(info.BitsAllocated / 8);
}

DcmWalkResult WalkDcmElements(const FileHead& head, DcmImageInfo& info) {
  DcmFileSource source;
  if (!source.Open(head)) return DcmWalkResult::Failed;
  info = DcmImageInfo();
  return Walker(source, info).Run();
}
