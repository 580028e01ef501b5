#pragma once
// Values supplied with the build rather than compiled in: web addresses, the
// support mail address, the more-apps links and names, and the identifiers of
// the advertising and analytics networks, and the budgets of the caches. They are read at run time from a
// JSON settings file (the host's --settings option, or TOYPHONE_SETTINGS) and
// are never written to the log.
#include <string>
#include <vector>

namespace Game {

struct BuildSettings {
    static constexpr std::size_t kMoreAppsLinkCount = 5;
    static constexpr std::size_t kMoreAppsNameCount = 4;

    std::string shareImageUrl;
    std::string websiteUrl;
    std::string storeUrl;
    std::string supportEmail;
    // Base address of the voice packs: one folder per locale code holding the pack's
    // manifest and version file. Empty: no pack is ever fetched.
    std::string voicePackServer;
    std::vector<std::string> moreAppsLinks = std::vector<std::string>(kMoreAppsLinkCount);
    std::vector<std::string> moreAppsNames = std::vector<std::string>(kMoreAppsNameCount);
    std::string flurryApiKey;
    std::string adMobUnitId;
    std::string googleAnalyticsTrackingId;
    // Memory a device lends the caches, in MB: parsed skeletons with their atlas pages kept for
    // screens that come again, and decoded sound effects kept for playing again.
    int skeletonCacheMB = 16;
    int soundCacheMB = 8;

    // The settings in use. On first use without an explicit load, reads the file
    // named by TOYPHONE_SETTINGS; without one every value keeps its default (the
    // strings and lists empty, the cache budgets their sizes above).
    static const BuildSettings& current();

    // Replaces the settings in use by those of the file. An unreadable or
    // malformed file leaves every value at its default; returns false then.
    static bool load(const std::string& path);

    // Parses settings text; fields that are missing or of the wrong kind keep their defaults.
    // Returns false (and leaves `out` all at its defaults) when the text is not a JSON object.
    static bool parse(const std::string& text, BuildSettings& out);

    // Back to the state before any load (tests).
    static void reset();
};

}  // namespace Game
