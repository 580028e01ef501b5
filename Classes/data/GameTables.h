#pragma once
// The game's fixed content, indexed by position by the screens: ad event names,
// the character roster, the music instruments and the game-selection items,
// plus the sharing values. Addresses and network identifiers are build settings
// (data/BuildSettings.h); the accessors below hand them out.
#include <string>
#include <utility>
#include <vector>

namespace Game {

enum AnimalType : int {
    Elephant = 0,
    Kangaroo = 1,
    Monkey = 2,
    Lion = 3,
    Parrot = 4,
    Rabbit = 5,
    Giraffe = 6,
    Tiger = 7,
    Fish = 8,
    Octopus = 9,
};

struct MusicInstrument {
    MusicInstrument(std::string name, std::string soundFolder, float tuneDuration)
        : name(std::move(name)), soundFolder(std::move(soundFolder)), tuneDuration(tuneDuration) {}

    std::string name;         // skeleton base name under "animations/"
    std::string soundFolder;  // note folder under "music/" and tune name under "music/popup_sounds/"
    float tuneDuration;       // seconds the tune plays before its pop-up closes
};

struct GameItem {
    int kind;           // 0 balloons, 1 bubbles, 2 animal fun
    AnimalType animal;  // used by animal fun only
};

}  // namespace Game

namespace gamemetadata {

extern const std::vector<std::string> adEventNames;
extern const std::vector<std::string> callerIds;
extern const std::vector<Game::MusicInstrument> musicInstruments;
extern const std::vector<Game::GameItem> gameItems;

extern const std::string shareTitle;

// Build settings; empty when no settings file was given.
const std::string& shareImageUrl();
const std::string& websiteUrl();
const std::string& storeUrl();
const std::string& supportEmail();
const std::string& voicePackServer();
const std::vector<std::string>& moreAppsLinks();  // always 5 entries
const std::vector<std::string>& moreAppsNames();  // always 4 entries
const std::string& flurryApiKey();
const std::string& adMobUnitId();
const std::string& googleAnalyticsTrackingId();

}  // namespace gamemetadata
