// The characters speak the chosen language from its installed voice pack, and English otherwise.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CallsHarness.h"
#include "phone/CallerScene.h"
#include "services/DownloadManager.h"
#include "services/SettingsManager.h"
#include "skeleton/SkeletonNode.h"

namespace {

using callstest::CallsHarness;
using Game::CallerScene;
using Game::DownloadManager;
using Game::Language;

// Writes the named lines of `code`'s pack where the download manager unpacks it.
void placePack(const CallsHarness& h, const std::string& code, const std::vector<std::string>& names) {
    // Builds paths such as es/sound_pack_es/calling/character_entry_1.mp3 under the writable
    // folder. The names carry a subfolder of their own, so the parent folders are made for each
    // file; making them again does no harm.
    for (const std::string& name : names) {
        const std::filesystem::path file = h.writableDir() + code + "/sound_pack_" + code + "/" + name + ".mp3";
        std::filesystem::create_directories(file.parent_path());
        // Three bytes are enough, because the tests look at which path was asked for and not at
        // what it holds.
        std::ofstream(file, std::ios::binary) << "ID3";
    }
}

// A pack line as the harness names effects (without ".mp3").
std::string packFile(const CallsHarness& h, const std::string& code, const std::string& name) {
    // Must build the same path as placePack, less the extension. Keeping the whole path tells a
    // pack line from the game's own line of the same name.
    return h.writableDir() + code + "/sound_pack_" + code + "/" + name;
}

// The first row meets every condition for the pack. Each later row changes one thing, the
// language, the installed flag or the line in the pack, so a failing row points at the condition
// that was not looked at.
TEST(CallerVoices, TheGreetingComesFromTheChosenLanguagesPackWhenItIsThere) {
    const std::string greeting = "calling/character_entry_1";
    struct Case {
        const char* what;
        Language chosen;
        bool installed;                   // the Spanish pack's flag in the store
        std::vector<std::string> inPack;  // lines in the unpacked Spanish pack
        bool fromPack;
    };
    const Case cases[] = {
        {"Spanish chosen, pack installed", Game::Spanish, true, {greeting}, true},
        {"English chosen", Game::English, true, {greeting}, false},
        {"pack not installed (files of a download cut short)", Game::Spanish, false, {greeting}, false},
        {"line missing from the pack", Game::Spanish, true, {"calling/character_entry_2"}, false},
        {"another language chosen", Game::French, true, {greeting}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CallsHarness h;
        // The files, the flag and the language have to be in place before open(), since the
        // greeting starts as the screen opens.
        placePack(h, "es", c.inPack);
        if (c.installed) DownloadManager::shared()->setSoundPackInstalled(Game::Spanish);
        Game::SettingsManager::shared()->setLanguage(c.chosen);
        h.open(CallerScene::createScene(0));
        ASSERT_NE(h.screen<CallerScene>(), nullptr);
        // Exactly one effect in every row: falling back to English replaces the line, it neither
        // drops it nor adds a second one.
        ASSERT_EQ(h.effectNames().size(), 1u);
        EXPECT_EQ(h.effectNames()[0], c.fromPack ? packFile(h, "es", greeting) : greeting);
    }
}

// The voice is looked up for each line as it starts, not once for the call, so one call can greet
// in English and talk in Spanish.
TEST(CallerVoices, APackInstalledDuringTheCallSpeaksFromTheNextLine) {
    CallsHarness h;
    Game::SettingsManager::shared()->setLanguage(Game::Spanish);
    h.open(CallerScene::createScene(3));
    CallerScene* caller = h.screen<CallerScene>();
    ASSERT_NE(caller, nullptr);
    ASSERT_EQ(h.effectNames(), std::vector<std::string>{"calling/character_entry_4"}) << "no pack yet";

    // The download finishes while the character greets.
    placePack(h, "es", {"calling/character_entry_4", "calling/character_sound_4"});
    DownloadManager::shared()->setSoundPackInstalled(Game::Spanish);
    // Together with the 0.6 s of opening this goes 0.6 s past the greeting, so the talking line
    // has been chosen after the pack was marked installed.
    h.step(caller->getCharacterSkeleton()->getCurrent(0)->getEndTime());
    EXPECT_EQ(h.loopsPlaying(), std::vector<std::string>{packFile(h, "es", "calling/character_sound_4")});
    // The pack holds the greeting as well, so a replay from it would be possible and would show up
    // as a third effect.
    EXPECT_EQ(h.effectNames().size(), 2u) << "the greeting is not played again";
}

}  // namespace
