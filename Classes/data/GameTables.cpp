/*
 * Defines the game's fixed tables and passes on the build settings. The tables are built during
 * static initialisation and then stay constant, whereas each accessor asks for the current
 * settings when called, so the first such call may read the settings file. Entries are found by
 * position, which makes their order part of the data.
 */
#include "data/GameTables.h"

#include "data/BuildSettings.h"

namespace gamemetadata {

using Game::GameItem;
using Game::MusicInstrument;

const std::vector<std::string> adEventNames = {
    "On Resume", "On Level Ended", "Event 1", "Event 2", "Event 3",
};

// Each name carries its position plus one: index 0 is caller1 and index 9 is caller10. Inserting
// or reordering entries breaks that match.
const std::vector<std::string> callerIds = {
    "caller1_gigi",      "caller2_chi-chi", "caller3_pet-a-peter", "caller4_lel-io", "caller5_willie-wee",
    "caller6_gaga",      "caller7_na-na",   "caller8_moo",         "caller9_lio",    "caller10_daw",
};

// Names are file names: capitals, the space and "Keybord" are as the assets spell them.
const std::vector<MusicInstrument> musicInstruments = {
    {"Drum", "drum", 18.0f},
    {"bass_guitar", "electric_guitar", 10.0f},
    {"Harp", "harp", 10.3f},
    {"trumpet", "trumpet", 15.5f},
    {"saxophone", "saxophone", 9.8f},
    {"xylophone", "xylophone", 12.0f},
    {"Guitar", "guitar", 9.5f},
    {"Keybord", "keyboard", 9.5f},
    {"cat violin", "violin", 9.0f},
    {"flute", "flute", 9.0f},
    {"Piano", "piano", 12.0f},
};

// Octopus comes before fish on the selection keypad.
const std::vector<GameItem> gameItems = {
    {0, Game::Elephant}, {1, Game::Elephant}, {2, Game::Elephant}, {2, Game::Kangaroo},
    {2, Game::Monkey},   {2, Game::Lion},     {2, Game::Parrot},   {2, Game::Rabbit},
    {2, Game::Giraffe},  {2, Game::Tiger},    {2, Game::Octopus},  {2, Game::Fish},
};

// Initialised at start-up in no fixed order relative to other source files, so their static
// initialisers must not read it.
const std::string shareTitle = "Fun Tootleberry, Toy Game Play";

// These are functions because a constant would keep the value from before the settings were
// loaded. The reference points into the shared settings, so a later load changes what it shows.
const std::string& shareImageUrl() { return Game::BuildSettings::current().shareImageUrl; }
const std::string& websiteUrl() { return Game::BuildSettings::current().websiteUrl; }
const std::string& storeUrl() { return Game::BuildSettings::current().storeUrl; }
const std::string& voicePackServer() { return Game::BuildSettings::current().voicePackServer; }
const std::string& supportEmail() { return Game::BuildSettings::current().supportEmail; }
const std::vector<std::string>& moreAppsLinks() { return Game::BuildSettings::current().moreAppsLinks; }
// One entry shorter than the links: index 4 exists there but not here.
const std::vector<std::string>& moreAppsNames() { return Game::BuildSettings::current().moreAppsNames; }
const std::string& flurryApiKey() { return Game::BuildSettings::current().flurryApiKey; }
const std::string& adMobUnitId() { return Game::BuildSettings::current().adMobUnitId; }
const std::string& googleAnalyticsTrackingId() { return Game::BuildSettings::current().googleAnalyticsTrackingId; }

}  // namespace gamemetadata
