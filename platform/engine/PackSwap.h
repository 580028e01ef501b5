#pragma once
// Replacing an installed package whole. The next package is built complete
// in a staging folder beside the installed one; a marker file then commits
// the swap, and two folder renames put the staging folder in the installed
// one's place. Whatever moment a process dies at, the next start finds the
// marker and finishes the swap, or finds none and drops the staging folder:
// the installed folder is always the old package or the new one, never a mix.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

struct PackFolders {
    // storagePath: the installed package's folder (a trailing '/' is allowed).
    explicit PackFolders(const std::string& storagePath);
    std::string live;     // the installed package
    std::string staging;  // the next package, built whole
    std::string fetch;    // one asset as fetched and unpacked, before it joins the staging folder
    std::string old;      // the replaced package, until it is removed
    std::string marker;   // present from the commit until the swap is done
};

// Named moments of an install, for tests that stop a process at one of them.
using PackStageHook = std::function<void(const char* stage)>;

// Puts the staging folder in the live folder's place; false with a reason, the live folder as it was.
bool commitPack(const PackFolders& folders, const PackStageHook& hook, std::string& error);

// Run before the live folder is used: finishes a committed swap, drops an uncommitted staging
// folder and any leftovers. Returns what it did in a few words, empty when there was nothing to do.
std::string recoverPack(const PackFolders& folders);

// Which files (relative, folders ending in '/') each asset of an installed package put there, so
// that an update can carry the unchanged assets over into its staging folder.
using PackRecord = std::map<std::string, std::vector<std::string>>;
bool readPackRecord(const std::string& path, PackRecord& record);
std::string packRecordText(const PackRecord& record);
// Links (or, across file systems, copies) the named files of `from` to the same places under `to`.
// False when one is missing or not a plain file.
bool linkFiles(const std::string& from, const std::string& to, const std::vector<std::string>& names);

}  // namespace engine
