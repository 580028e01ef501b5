#pragma once
// The fallback fonts of an asset folder: "fonts/fallback.list" holds one
// asset-relative font path a line, in the order glyphs are looked up.
#include <string>
#include <vector>

namespace engine {

// Full paths of the listed fonts that exist under assetRoot (blank lines and '#' lines skipped;
// a listed font that is missing or cannot be opened is left out with one log line). Empty, with
// one log line, when there is no list.
std::vector<std::string> readFallbackFontList(const std::string& assetRoot);

// Reads the list and hands it to SystemFont::setFallbackFonts; without a list nothing changes.
// Returns the number of fonts set.
std::size_t installFallbackFonts(const std::string& assetRoot);

}  // namespace engine
