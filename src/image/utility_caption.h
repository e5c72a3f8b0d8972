#pragma once
#include <string>

class CImage;

namespace Utility {

// The tab caption of a document: the bare file name and the mode, " (RGB/8)*" and so on.
std::string GetDocumentCaption(const CImage& image);

}  // namespace Utility
