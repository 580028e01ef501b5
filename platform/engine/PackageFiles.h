#pragma once
// File work of package updates, safe to run off the main thread: md5 sums,
// writes through a temporary file, and unpacking zip files without letting
// any entry land outside the target folder.
#include <string>

namespace engine {

// Lower-case hex md5 of the bytes.
std::string md5Hex(const std::string& bytes);

// Writes `bytes` to folder + relativePath (creating folders) through a temporary file and a rename.
// False with a reason in `error` when the path is unsafe or the write fails.
bool writePackageFile(const std::string& folder, const std::string& relativePath, const std::string& bytes,
                      std::string& error);

// Unpacks every entry of the zip file into `folder` (which ends with '/'). An entry whose name is
// absolute or climbs out with ".." stops the unpacking before anything of it is written.
bool unpackZip(const std::string& zipPath, const std::string& folder, std::string& error);

}  // namespace engine
