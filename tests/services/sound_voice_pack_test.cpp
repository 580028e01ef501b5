// Spoken lines by name come from the current language's installed voice pack; everything else,
// and every line the pack lacks, from the app's own files.
#include <filesystem>
#include <fstream>
#include <string>

#include "ServiceTest.h"
#include "engine/AudioEngine.h"
#include "engine/RecordingAudioBackend.h"
#include "services/DownloadManager.h"
#include "services/SoundManager.h"

using Game::SoundManager;

namespace {

// Lays out an app folder and an installed Spanish pack. text1 exists in both, button_tap only in
// the app, so the path played tells which source was chosen.
class SoundVoicePackTest : public ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        engine::AudioEngine::getInstance()->setBackend(&backend);
        SoundManager::releaseShared();
        app = dataDir + "/app/";
        pack = dataDir + "/es/sound_pack_es/";
        for (const std::string& file : {app + "sound/message/text1.mp3", app + "sound/home/button_tap.mp3",
                                        pack + "message/text1.mp3"}) {
            std::filesystem::create_directories(std::filesystem::path(file).parent_path());
            std::ofstream(file, std::ios::binary) << "ID3";
        }
        engine::FileUtils::getInstance()->setSearchPaths({app});
        // The pack counts as installed from the start; after this only the language changes in the
        // test.
        store()->setBoolForKey(Game::DownloadManager::installedKey(Game::Spanish), true);
    }
    void TearDown() override {
        SoundManager::releaseShared();
        // The backend is a member of the fixture, so the engine has to let go of it before it is
        // destroyed.
        engine::AudioEngine::getInstance()->setBackend(nullptr);
        ServiceTest::TearDown();
    }

    // The file the audio engine was last asked to play for `name`.
    std::string played(const std::string& name) {
        // Earlier plays are dropped so that only this call counts. Any number but one gives a text
        // such as "(0 plays)", which equals no path and shows up in the failure.
        backend.clear();
        SoundManager::shared()->playEffectByName(name, false);
        const auto plays = backend.callsOf("playEffect");
        return plays.size() == 1 ? plays[0].path : "(" + std::to_string(plays.size()) + " plays)";
    }
    void choose(Game::Language language) { Game::SettingsManager::shared()->setLanguage(language); }

    engine::RecordingAudioBackend backend;
    std::string app, pack;
};

// The language goes to Spanish, to English and back with the same manager. A path remembered from
// the first lookup of message/text1 would fail one of the later checks.
TEST_F(SoundVoicePackTest, EachLineIsLookedUpInTheLanguageOfTheMomentItIsSpoken) {
    EXPECT_EQ(played("message/text1"), app + "sound/message/text1.mp3");
    choose(Game::Spanish);
    EXPECT_EQ(played("message/text1"), pack + "message/text1.mp3");
    EXPECT_EQ(played("home/button_tap"), app + "sound/home/button_tap.mp3") << "effects are not in packs";
    choose(Game::English);
    EXPECT_EQ(played("message/text1"), app + "sound/message/text1.mp3");
    choose(Game::Spanish);
    EXPECT_EQ(played("message/text1"), pack + "message/text1.mp3");
}

}  // namespace
