#pragma once
#include <string>

namespace Utility {

// The temporary file that holds the background music; empty until it is written.
inline std::string MusicFilePath;

// Writes the built-in background music (resource "BACKMUSIC" of type "Resource") into
// a new private file in the temporary folder and points MusicFilePath at it. The file
// has a unique name, is created afresh (never an existing file or link) and readable
// by the user alone, and is removed when the program ends. Fails silently: without
// the resource, or when the file cannot be written, MusicFilePath stays empty.
void ExtractBackgroundMusic();

}  // namespace Utility
