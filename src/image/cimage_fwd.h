#pragma once
#include <memory>

// The image's name alone, for headers that only pass images around (by reference, by
// pointer or shared): they need not see the class and its member blocks, so a change to
// one block recompiles only the sources that use the image's members.
class CImage;
using CImagePtr = std::shared_ptr<CImage>;
