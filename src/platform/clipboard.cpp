#include "platform/clipboard.h"

#include <QBuffer>
#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <cstring>

#include "platform/dib_section.h"
#include "platform/metafile/metafile_picture.h"
#include "platform/picture.h"

namespace platform::Clipboard {
namespace {

constexpr const char* kBmpMimeType = "image/bmp";
constexpr const char* kPngMimeType = "image/png";
const char* const kMetafileTypes[] = {"image/x-emf", "image/emf", "image/x-wmf", "image/wmf"};

bool opened = false;

// Without a GUI application (tools, some tests) the clipboard is this process's own.
std::unique_ptr<QMimeData>& LocalData() {
  static std::unique_ptr<QMimeData> data;
  return data;
}

QClipboard* System() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr; }

const QMimeData* Current() {
  if (QClipboard* c = System()) return c->mimeData();
  return LocalData().get();
}

void Publish(QMimeData* data) {
  if (QClipboard* c = System()) c->setMimeData(data);
  else LocalData().reset(data);
}

uint32_t U32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }

// The block as a picture for other programs. It reads only the forms our own writer
// makes (40-byte header, rows bottom-up, 16-bit with or without masks).
QImage ImageOfBlock(const std::vector<uint8_t>& block) {
  if (block.size() < 40) return {};
  const uint8_t* d = block.data();
  const uint32_t headerSize = U32(d);
  const int32_t w = int32_t(U32(d + 4)), h = int32_t(U32(d + 8));
  const int bits = d[14] | (d[15] << 8);
  const uint32_t compression = U32(d + 16);
  uint32_t colours = U32(d + 32);
  if (headerSize != 40 || w <= 0 || h <= 0) return {};
  if (bits <= 8 && colours == 0) colours = 1u << bits;
  if (bits > 8) colours = 0;
  uint64_t pos = 40 + (compression == 3 ? 12 : 0) + 4ull * colours;
  const int64_t stride = SectionStride(w, bits);
  if (pos + uint64_t(stride) * uint64_t(h) > block.size()) return {};
  QImage::Format format;
  switch (bits) {
    case 1: format = QImage::Format_Mono; break;
    case 4:
    case 8: format = QImage::Format_Indexed8; break;
    case 16: format = compression == 3 ? QImage::Format_RGB16 : QImage::Format_RGB555; break;
    case 24: format = QImage::Format_BGR888; break;
    case 32: format = QImage::Format_ARGB32; break;
    default: return {};
  }
  QImage image(w, h, format);
  if (image.isNull()) return {};
  if (bits <= 8) {
    QList<QRgb> table;
    for (uint32_t i = 0; i < colours && i < 256; ++i) {
      const uint8_t* e = d + 40 + 4 * i;
      table.push_back(qRgb(e[2], e[1], e[0]));
    }
    image.setColorTable(table);
  }
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* src = d + pos + uint64_t(h - 1 - y) * uint64_t(stride);
    uint8_t* dst = image.scanLine(y);
    if (bits == 4) {
      for (int32_t x = 0; x < w; ++x) dst[x] = (src[x / 2] >> ((x % 2) ? 0 : 4)) & 0x0F;
    } else {
      std::memcpy(dst, src, size_t(std::min<int64_t>(stride, image.bytesPerLine())));
    }
  }
  return image;
}

// Whether a PNG file's head says it has alpha: a colour type with an alpha channel (4
// grey and alpha, 6 colour and alpha) or a transparency chunk before the image data.
bool PngHasAlpha(const QByteArray& file) {
  const auto* d = reinterpret_cast<const uint8_t*>(file.constData());
  const uint64_t size = uint64_t(file.size());
  static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', 13, 10, 26, 10};
  if (size < 33 || std::memcmp(d, signature, 8) != 0 || std::memcmp(d + 12, "IHDR", 4) != 0) return false;
  if (d[25] == 4 || d[25] == 6) return true;
  for (uint64_t pos = 8; pos + 8 <= size;) {
    const uint32_t length =
        (uint32_t(d[pos]) << 24) | (uint32_t(d[pos + 1]) << 16) | (uint32_t(d[pos + 2]) << 8) | d[pos + 3];
    const uint8_t* type = d + pos + 4;
    if (std::memcmp(type, "tRNS", 4) == 0) return true;
    if (std::memcmp(type, "IDAT", 4) == 0) return false;
    pos += 12 + uint64_t(length);
  }
  return false;
}

// Another program's picture: its PNG when it offers one (alpha true when that has real
// transparency), else an image in any form the toolkit converts.
QImage ForeignImage(const QMimeData& data, bool& alpha) {
  alpha = false;
  if (data.hasFormat(kPngMimeType)) {
    const QImage png = QImage::fromData(data.data(kPngMimeType), "PNG");
    if (!png.isNull()) {
      alpha = png.hasAlphaChannel();
      return png;
    }
  }
  return data.hasImage() ? qvariant_cast<QImage>(data.imageData()) : QImage();
}

}  // namespace

bool Open() {
  if (opened) return false;
  opened = true;
  return true;
}

void Close() { opened = false; }

bool IsOpen() { return opened; }

void Empty() {
  if (QClipboard* c = System()) c->clear();
  else LocalData().reset();
}

void SetDib(const std::vector<uint8_t>& block) {
  auto* data = new QMimeData;
  const QByteArray raw(reinterpret_cast<const char*>(block.data()), qsizetype(block.size()));
  data->setData(kDibMimeType, raw);
  // A BMP file is the block behind a 14-byte file header.
  if (block.size() >= 40) {
    const uint32_t headerSize = U32(block.data());
    const int bits = block[14] | (block[15] << 8);
    uint32_t colours = U32(block.data() + 32);
    if (bits <= 8 && colours == 0) colours = 1u << bits;
    if (bits > 8) colours = 0;
    const uint32_t masks = U32(block.data() + 16) == 3 && headerSize == 40 ? 12 : 0;
    const uint32_t offset = 14 + headerSize + masks + 4 * colours;
    const uint32_t total = uint32_t(14 + block.size());
    QByteArray file;
    file.reserve(qsizetype(total));
    const uint8_t head[14] = {'B', 'M', uint8_t(total), uint8_t(total >> 8), uint8_t(total >> 16), uint8_t(total >> 24),
                              0, 0, 0, 0, uint8_t(offset), uint8_t(offset >> 8), uint8_t(offset >> 16), uint8_t(offset >> 24)};
    file.append(reinterpret_cast<const char*>(head), 14);
    file.append(raw);
    data->setData(kBmpMimeType, file);
  }
  const QImage image = ImageOfBlock(block);
  if (!image.isNull()) data->setImageData(image);
  Publish(data);
}

std::optional<Dib> GetDib() {
  const QMimeData* data = Current();
  if (!data) return std::nullopt;
  if (data->hasFormat(kDibMimeType)) {
    const QByteArray raw = data->data(kDibMimeType);
    return Dib{std::vector<uint8_t>(raw.begin(), raw.end()), -1};
  }
  // A bitmap offered beside a PNG with alpha would lose the transparency: the PNG wins.
  const bool pngWithAlpha = data->hasFormat(kPngMimeType) && PngHasAlpha(data->data(kPngMimeType));
  if (data->hasFormat(kBmpMimeType) && !pngWithAlpha) {
    const QByteArray file = data->data(kBmpMimeType);
    if (file.size() >= 14 + 40 && file[0] == 'B' && file[1] == 'M') {
      const uint32_t offset = U32(reinterpret_cast<const uint8_t*>(file.constData()) + 10);
      Dib dib{std::vector<uint8_t>(file.begin() + 14, file.end()), -1};
      if (offset >= 14 + 12 && offset <= uint32_t(file.size())) dib.PixelOffset = int64_t(offset) - 14;
      return dib;
    }
  }
  return std::nullopt;
}

std::shared_ptr<StdPicture> GetPicture() {
  const QMimeData* data = Current();
  if (!data) return nullptr;
  // A metafile is drawn by our record player (transparent where it draws nothing).
  for (const char* type : kMetafileTypes) {
    if (!data->hasFormat(type)) continue;
    const QByteArray raw = data->data(type);
    if (std::shared_ptr<StdPicture> picture = metafile::PictureFromMetafile(std::vector<uint8_t>(raw.begin(), raw.end())))
      return picture;
  }
  bool alpha = false;
  // Straight (not premultiplied) alpha in blue, green, red, alpha order, as the image keeps it.
  const QImage image = ForeignImage(*data, alpha).convertToFormat(QImage::Format_ARGB32);
  if (image.isNull()) return nullptr;
  std::unique_ptr<DibSection> bits = DibSection::CreateUninitialized(image.width(), image.height(), 32);
  if (!bits) return nullptr;
  for (int32_t y = 0; y < image.height(); ++y)
    std::memcpy(bits->Bits() + int64_t(y) * bits->Stride(), image.constScanLine(y), size_t(image.width()) * 4);
  std::shared_ptr<StdPicture> picture = StdPicture::FromBitmap(std::move(bits));
  if (picture) picture->SetCarriesAlpha(alpha);
  return picture;
}

bool HoldsPicture() {
  const QMimeData* data = Current();
  if (!data) return false;
  if (data->hasFormat(kDibMimeType) || data->hasFormat(kBmpMimeType) || data->hasFormat(kPngMimeType) ||
      data->hasImage())
    return true;
  for (const char* type : kMetafileTypes)
    if (data->hasFormat(type)) return true;
  return false;
}

std::string Text() {
  if (QClipboard* c = System()) return c->text().toStdString();
  const QMimeData* data = LocalData().get();
  return data ? data->text().toStdString() : std::string();
}

void SetText(const std::string& text) {
  if (QClipboard* c = System()) {
    c->setText(QString::fromStdString(text));
    return;
  }
  auto* data = new QMimeData;
  data->setText(QString::fromStdString(text));
  LocalData().reset(data);
}

}  // namespace platform::Clipboard
