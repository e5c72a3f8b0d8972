// How a document enters a view, and how a view is emptied.
#include <cmath>
#include <cstring>

#include <QTimer>

#include "image/cimage.h"
#include "image/utility_pixel.h"
#include "image/utility_time_stamp.h"
#include "view/canvas.h"
#include "view/image_sources.h"
#include "view/packed_dib.h"

void Canvas::DisposeBitmaps() {
  // Each bitmap is taken out of its device context before it is freed, so the context never holds
  // a deleted one.
  backBufferDC_.Select(nullptr);
  backBuffer_.reset();
  checkerDC_.Select(nullptr);
  checker_.reset();
  // The sizes go with the bitmaps: a remembered size without its bitmap would stop the
  // next rebuild at the same size.
  backBufferWidth_ = backBufferHeight_ = backBufferStride_ = 0;
  checkerWidth_ = checkerHeight_ = 0;
  checkerRows_[0].clear();
  checkerRows_[1].clear();
}

// Has to run again whenever Cimg or Selection is replaced, or the history would go on listening to
// the old objects.
void Canvas::ListenToDocument() { history_->Listen(Cimg, Selection); }

// Empties the view in a fixed order: the timer and the history's listening stop first, then the
// objects they work with are released. The null checks let it run on a view that has no document
// yet. ZoomFactor is left as it was.
void Canvas::DisposeAll() {
  timAnt_->stop();
  history_->Listen(nullptr, nullptr);
  if (Cimg) Cimg->DisposeResource();
  if (Selection) Selection->DisposeResource();
  if (MarchingAnt) MarchingAnt->Dispose();
  Cimg.reset();
  Selection.reset();
  MarchingAnt.reset();
  DisposeBitmaps();
  history_->PurgeHistory();
  geo_.ScrollX = geo_.ScrollY = 0;
  geo_.ScrollMaxX = geo_.ScrollMaxY = 0;
  geo_.AppliedScrollX = geo_.AppliedScrollY = 0;
  geo_.AppliedScrollMaxX = geo_.AppliedScrollMaxY = 0;
  rulerOriginX_ = rulerOriginY_ = 0;
  // The document is gone: nothing is left unsaved.
  history_->SetImageChanged(false);
}

// The common end of the loaders. Cimg must already hold a usable image, since it is used without a
// check. Callers pass true to have the history purged here.
void Canvas::InstallLoadedImage(bool emptyHistoryAndClearAnts) {
  Selection = std::make_shared<CSelection>();
  MarchingAnt = std::make_unique<CMarchingAnt>();
  if (emptyHistoryAndClearAnts) history_->PurgeHistory();
  // Comes after the new Selection is made, so that the history gets this one and not its
  // predecessor.
  ListenToDocument();
  geo_.CanvasWidth = Cimg->Width();
  geo_.CanvasHeight = Cimg->Height();
  Selection->CreateNewSelection(geo_.CanvasWidth, geo_.CanvasHeight);
  // The image gets a bare pointer while the view keeps ownership, so every replaced Selection must
  // be set on the image again.
  Cimg->SetSelection(Selection.get());
  if (emptyHistoryAndClearAnts) MarchingAnt->Clear();
  timAnt_->stop();
  // Runs last because it needs the canvas size and selection set above.
  ShowImageAtBestPosition();
}

// The old document is dropped before the read, so a failed read leaves the view empty instead of
// restoring it.
bool Canvas::LoadPictureFromFile(const std::string& fileName, int32_t& index) {
  DisposeAll();
  const double kUnits = double(Utility::kTimeStampUnitsPerMs);
  const double t0 = std::nearbyint(double(TimeStamp()) / kUnits);
  Cimg = CImage::New();
  // Captures by reference, so RunFileReading must have finished with it by the time it returns.
  // Without that hook the read runs directly.
  const auto read = [&] { return Cimg->LoadPictureFromFile(fileName, index); };
  if (!(view::RunFileReading ? view::RunFileReading(read) : read())) {
    Cimg.reset();
    return false;
  }
  InstallLoadedImage(false);
  UpdateSelectionRange();
  const int64_t elapsed = int64_t(std::floor(double(TimeStamp()) / kUnits - t0));
  DrawTextToPic("打开图像:" + std::to_string(elapsed) + "ms");
  return true;
}

bool Canvas::LoadPictureFromClipBoard() {
  // Without an installed clipboard reader this counts as a failed load.
  return LoadNewDocument([](CImage& img) { return view::LoadImageFromClipboard && view::LoadImageFromClipboard(img); });
}

bool Canvas::LoadPictureFormStdPicture(const StdPicture* stdPic) {
  return LoadNewDocument([stdPic](CImage& img) { return img.LoadPictureFromStdPicture(stdPic); });
}

// The shared path for sources that fill an image object themselves. The old document is gone even
// when load fails.
bool Canvas::LoadNewDocument(const std::function<bool(CImage&)>& load) {
  DisposeAll();
  Cimg = CImage::New();
  // A loader may report success and still leave no bitmap; a zero handle is treated as failure
  // too.
  if (!load(*Cimg) || Cimg->Handle() == 0) {
    Cimg.reset();
    return false;
  }
  InstallLoadedImage(true);
  return true;
}

bool Canvas::LoadPictureFromDib(const platform::GlobalMemory& dib) {
  DisposeAll();
  // The locked bytes are read for the layout, the palette and the rows, so the lock is held until
  // the end, and success and failure both pass through the one Unlock.
  const uint8_t* bytes = dib.Lock();
  bool ok = false;
  view::PackedDibLayout layout;
  if (view::ReadPackedDibLayout(bytes, dib.Size(), layout)) {
    Cimg = CImage::New();
    if (Cimg->CreateNewImage(layout.Width, layout.Height, layout.BitCount, 0) &&
        int64_t(Cimg->Stride()) == layout.Stride) {
      if (layout.BitCount <= 8) {
        const ColorPalette palette = view::PackedDibPalette(bytes, layout);
        Cimg->SetPalette(palette);
        // Only 8-bit images are split into gray and indexed, by their palette; lower depths keep
        // the format they were created with.
        if (layout.BitCount == 8)
          Cimg->SetPixelFormat(Utility::IsGrayPalette(palette) ? PixelFormat8bppGray : PixelFormat8bppIndexed);
      }
      const uint8_t* rows = bytes + layout.PixelOffset;
      const size_t stride = size_t(layout.Stride);
      if (layout.TopDown) {
        std::memcpy(Cimg->Pointer(), rows, stride * size_t(layout.Height));
      } else {
        // Bottom-up rows are mirrored: with a height of 3, row 0 takes source row 2, row 1 takes
        // row 1 and row 2 takes row 0.
        for (int32_t i = 0; i < layout.Height; ++i)
          std::memcpy(Cimg->Pointer() + stride * size_t(i), rows + stride * size_t(layout.Height - 1 - i), stride);
      }
      ok = true;
    } else {
      Cimg.reset();
    }
  }
  if (ok) {
    // Installed only once palette, format and pixels are in place, since this step also shows the
    // image.
    InstallLoadedImage(false);
    UpdateSelectionRange();
  }
  dib.Unlock();
  return ok;
}

bool Canvas::CreateNewImage(int32_t newWidth, int32_t newHeight, int32_t newColorBit, COLORREF newBackColor,
                            int32_t newResolution, const std::string& newFileName) {
  Cimg = CImage::New();
  if (!Cimg->CreateNewImage(newWidth, newHeight, newColorBit, newBackColor)) {
    Cimg.reset();
    return false;
  }
  Cimg->SetResolution(float(newResolution));
  Cimg->SetFileName(newFileName);
  // DisposeAll has not run on this path, so the true here is what purges the old history.
  InstallLoadedImage(true);
  return true;
}

bool Canvas::CopyFormCanvas(const Canvas& ctl) {
  if (!ctl.Cimg || ctl.Cimg->Handle() == 0) return false;
  // Cloned into a local first, so that a failed copy leaves this view's own document untouched.
  CImagePtr clone = ctl.Cimg->CloneImage();
  // A copy without pixels (out of memory) is no document.
  if (!clone || clone->Handle() == 0) return false;
  Cimg = std::move(clone);
  Cimg->SetFileName(Cimg->FileName() + "副本");
  if (ctl.Selection) {
    // InstallLoadedImage is not used here, as it would replace the copied selection with a new
    // one.
    Selection = ctl.Selection->CloneSelection();
  } else {
    Selection = std::make_shared<CSelection>();
    Selection->CreateNewSelection(Cimg->Width(), Cimg->Height());
  }
  geo_.CanvasWidth = Cimg->Width();
  geo_.CanvasHeight = Cimg->Height();
  MarchingAnt = std::make_unique<CMarchingAnt>();
  timAnt_->stop();
  ShowImageAtBestPosition();
  RefreshMarchingAnts();
  Selection->UpdateSelectionRegion();
  Cimg->SetSelection(Selection.get());
  // Waits until both the image and the selection are the final ones.
  ListenToDocument();
  return true;
}
