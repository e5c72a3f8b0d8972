#pragma once
#include <string>

// How the main window names the files it opens.
namespace DocumentPaths {

// A name from the command line, a drop or a dialog as a clean absolute path; a file://
// URI becomes its local path. Other URIs stay as they are (they name no local file and
// are never fetched).
std::string LocalPath(const std::string& nameOrUri);
// Whether two paths name the same file: compared resolved (links, "." and "..") where
// both exist, else as clean absolute paths. Letter case counts, as it does on disk.
bool SameFile(const std::string& a, const std::string& b);
// The file's own name: the text behind the last "/" or "\".
std::string FileNamePart(const std::string& path);
// The folder part: the text before the last "/" or "\", or "" for a bare name.
std::string FolderPart(const std::string& path);
// The file a save to `path` writes: with the upper-case setting on, the file's own name
// in capitals (the folders keep theirs), as the save dispatch writes it.
std::string WrittenPath(const std::string& path);

}  // namespace DocumentPaths
