/*
 * Reads the asset folder's list of fallback fonts and hands the usable ones to SystemFont in list
 * order. Entries are checked one by one for their path, existence and readability, so a bad entry
 * costs only itself.
 */
#include "engine/FontFallbackList.h"

#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "engine/SystemFont.h"

namespace engine {

namespace {
std::string trimmed(const std::string& line) {
    // Stripping "\r" as well lets a list with Windows line ends work.
    const auto b = line.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return std::string();
    const auto e = line.find_last_not_of(" \t\r\n");
    return line.substr(b, e - b + 1);
}
}  // namespace

std::vector<std::string> readFallbackFontList(const std::string& assetRoot) {
    namespace fs = std::filesystem;
    std::vector<std::string> fonts;
    const fs::path root(assetRoot);
    const fs::path listPath = root / "fonts" / "fallback.list";
    std::ifstream in(listPath);
    if (!in) {
        // Without it, whole scripts may show as nothing.
        log("FontFallbackList: font list %s not found; labels keep the built-in fallback fonts",
            listPath.string().c_str());
        return fonts;
    }
    std::string line;
    while (std::getline(in, line)) {
        const std::string entry = trimmed(line);
        if (entry.empty() || entry[0] == '#') continue;
        // Entries are asset-relative: an absolute path or one climbing out of the folder is refused.
        const fs::path relative = fs::path(entry).lexically_normal();
        // Normalizing first brings any climb to the front: "a/../../x.ttf" becomes "../x.ttf" and
        // is refused, while "a/../x.ttf" becomes "x.ttf" and passes. The empty test must come
        // before begin() is dereferenced.
        if (relative.is_absolute() || relative.empty() || *relative.begin() == "..") {
            log("FontFallbackList: ignoring %s (not inside the asset folder)", entry.c_str());
            continue;
        }
        const fs::path full = root / relative;
        std::error_code ec;
        // With an error code, a failed lookup returns false instead of throwing, and the entry is
        // skipped.
        if (!fs::is_regular_file(full, ec)) {
            log("FontFallbackList: font %s not found", entry.c_str());
            continue;
        }
        std::string why;
        if (!SystemFont::canOpen(full.string(), why)) {
            log("FontFallbackList: font %s unreadable: %s", entry.c_str(), why.c_str());
            continue;
        }
        fonts.push_back(full.string());
    }
    return fonts;
}

std::size_t installFallbackFonts(const std::string& assetRoot) {
    std::vector<std::string> fonts = readFallbackFontList(assetRoot);
    // When no entry is usable the setter is not called, so the fonts set before stay in force and
    // 0 is returned.
    if (!fonts.empty()) SystemFont::setFallbackFonts(fonts);
    return fonts.size();
}

}  // namespace engine
