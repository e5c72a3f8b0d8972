#pragma once
#include <cstdint>
#include <string>

class CImage;

// Where a document came from, as far as saving it back needs to know. The image only
// keeps its name and format; whether that name may be written over is the view's
// business.
struct DocumentOrigin {
  // The image's FileName names a file of its own that Save may write back to. False
  // for new, pasted, acquired and duplicated documents, and for thumbnails taken out
  // of a database, whose FileName is the database.
  bool HasRealPath = false;
  // Frames, pages or images of that file. Our writers keep one, so writing back over
  // a file of several loses the others.
  int32_t FrameCount = 1;
  // The format of the file at that path as it was read or last written; Save writes
  // back only in this format (a writer may record its code on a document whose own
  // record was lost, while the file it names is still of another).
  int32_t FileFormat = 0;
};

// The origin of an image just read from fileName.
DocumentOrigin OriginOfLoadedFile(const CImage& img, const std::string& fileName);
