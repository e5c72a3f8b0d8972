#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class StdPicture;

// The system clipboard, opened and closed around each use as the editor expects.
// A packed device-independent bitmap (header, colour table, rows bottom-up) goes out
// in our own type, carrying the exact block, and as an image other programs read
// (BMP file bytes and any picture type the desktop asks for). Without a GUI
// application the clipboard lives in this process only.
namespace platform::Clipboard {

// The private type that carries our packed bitmaps unchanged.
constexpr const char* kDibMimeType = "application/x-dravn-tessaline-dib";

// False while it is open already.
bool Open();
void Close();
bool IsOpen();

// The calls below work while the clipboard is open.
void Empty();
// Puts a packed bitmap on the clipboard (this editor's one and an image for others).
void SetDib(const std::vector<uint8_t>& block);

struct Dib {
  std::vector<uint8_t> Block;
  // Where the rows start in Block when a file header said so, else -1.
  int64_t PixelOffset = -1;
};
// Our own block, else a BMP another program offered (its file header checked and
// taken off).
std::optional<Dib> GetDib();
// Any other picture on the clipboard: a bitmap (32-bit) that the platform can read.
std::shared_ptr<StdPicture> GetPicture();

// True while the clipboard holds a bitmap or a picture of a kind the editor reads.
bool HoldsPicture();

std::string Text();
void SetText(const std::string& text);

}  // namespace platform::Clipboard
