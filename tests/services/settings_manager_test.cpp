/*
 * Exercises the settings manager against the real key-value store and the localized texts. A test
 * stages a launch by writing store keys or setting the device language, then calls shared(), and
 * reads the result both from the manager and from the store. newLaunch() separates one simulated
 * run from the next. The order matters: whatever a launch should see has to be in place before its
 * first shared() call. A recording observer shows when and in what order language changes are
 * announced.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "ServiceTest.h"

using Game::Language;
using Game::SettingsManager;

namespace {

// The tests address the store directly through these keys, so they must equal the ones the
// settings manager uses. With a differing key a read just returns the default passed to it, which
// is why the checks pass a default that differs from the expected value.
const char* const kLanguageKey = "frf34345654366";
const char* const kSoundKey = "gdgdfdg444";
const char* const kExtraFlag1Key = "g5576556u8hhas";
const char* const kExtraFlag2Key = "sadads13121";
const char* const kRatedKey = "ffgregg3g34g";
const char* const kFirstLaunchKey = "fdsfffrewferferf";
const char* const kLaunchCountKey = "fsdf4334t4354747y4y";

// Records the languages it is told about, and where it sits in a shared order.
class RecordingObserver : public Game::SettingsManagerObserver {
public:
    void onLanguageChanged(Language language) override {
        languages.push_back(language);
        // Looks up a text during the callback itself, which shows whether the new language's texts
        // were already loaded when the observer was told.
        textAtNotification = vx::localized::shared()->getLocString("Hello");
        if (order) order->push_back(this);
    }
    std::vector<Language> languages;
    std::string textAtNotification;
    // Optional list shared by several observers and not owned by them; while it is null, only the
    // observer's own records are kept.
    std::vector<RecordingObserver*>* order = nullptr;
};

using SettingsManagerTest = ServiceTest;

TEST_F(SettingsManagerTest, FirstRunTakesTheDeviceLanguageWhenSupported) {
    struct Case {
        const char* device;
        int stored;
        int localization;
    };
    const Case cases[] = {
        {"hi", Game::Hindi, Game::Hindi},
        {"de", Game::German, Game::German},
        {"ko", Game::English, Game::English},  // Korean is not offered
        {"it", Game::English, Game::English},
        {"xx", Game::English, Game::English},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        // Each row needs a first run of its own, so the fixture is torn down and set up again
        // inside the loop. The calls stay balanced, because the framework's SetUp precedes the
        // first TearDown here and its TearDown follows the last SetUp.
        TearDown();
        SetUp();
        setDeviceLanguage(c.device);
        auto settings = SettingsManager::shared();
        EXPECT_TRUE(settings->isFirstLaunch());
        EXPECT_EQ(settings->getLanguage(), c.stored);
        EXPECT_EQ(vx::localized::shared()->getCurrentLanguage(), c.localization);
        EXPECT_EQ(store()->getIntegerForKey(kLanguageKey, -1), c.stored);
        EXPECT_FALSE(store()->getBoolForKey(kFirstLaunchKey, true));
        // The manager reports the launches before this one, while the store already includes it: 0
        // here against 1 saved.
        EXPECT_EQ(settings->getLaunchCount(), 0);
        EXPECT_EQ(store()->getIntegerForKey(kLaunchCountKey, -1), 1);
        EXPECT_TRUE(settings->isSoundEnabled());
    }
}

TEST_F(SettingsManagerTest, LaterRunsRestoreTheStoredLanguageAndCountLaunches) {
    setDeviceLanguage("hi");
    SettingsManager::shared();
    newLaunch();
    setDeviceLanguage("de");  // the device language no longer matters
    auto second = SettingsManager::shared();
    EXPECT_FALSE(second->isFirstLaunch());
    EXPECT_EQ(second->getLanguage(), Game::Hindi);
    EXPECT_EQ(vx::localized::shared()->getCurrentLanguage(), Game::Hindi);
    // The second launch reads the 1 saved by the first and saves 2; the third reads 2 and saves 3.
    EXPECT_EQ(second->getLaunchCount(), 1);
    EXPECT_EQ(store()->getIntegerForKey(kLaunchCountKey, -1), 2);
    newLaunch();
    EXPECT_EQ(SettingsManager::shared()->getLaunchCount(), 2);
    EXPECT_EQ(store()->getIntegerForKey(kLaunchCountKey, -1), 3);
}

TEST_F(SettingsManagerTest, StoredValuesAreReadAsTheyAre) {
    // Marks the run as a later one. Without this the launch would count as a first run and take
    // its language from the device instead of the stored value.
    store()->setBoolForKey(kFirstLaunchKey, false);
    store()->setIntegerForKey(kLanguageKey, Game::Korean);  // not offered, applied anyway
    store()->setBoolForKey(kSoundKey, false);
    store()->setBoolForKey(kRatedKey, true);
    store()->setIntegerForKey(kLaunchCountKey, 7);
    auto settings = SettingsManager::shared();
    EXPECT_EQ(settings->getLanguage(), Game::Korean);
    EXPECT_EQ(vx::localized::shared()->getCurrentLanguage(), Game::Korean);
    EXPECT_EQ(vx::localized::shared()->getLocString("Hello"), "Hello");
    EXPECT_FALSE(settings->isSoundEnabled());
    EXPECT_TRUE(settings->isRated());
    // The count is taken as stored, before this launch is added, so 7 comes back as 7.
    EXPECT_EQ(settings->getLaunchCount(), 7);
}

TEST_F(SettingsManagerTest, SetRatedRewritesOnlyTheSavedValues) {
    // The values differ from one another on purpose, with one extra flag on and one off, so a save
    // that mixed up or reset the fields would show.
    store()->setBoolForKey(kFirstLaunchKey, false);
    store()->setIntegerForKey(kLanguageKey, Game::French);
    store()->setBoolForKey(kSoundKey, false);
    store()->setBoolForKey(kExtraFlag1Key, true);
    store()->setBoolForKey(kExtraFlag2Key, false);
    SettingsManager::shared()->setRated();
    EXPECT_TRUE(store()->getBoolForKey(kRatedKey, false));
    EXPECT_EQ(store()->getIntegerForKey(kLanguageKey, -1), Game::French);
    EXPECT_FALSE(store()->getBoolForKey(kSoundKey, true));
    EXPECT_TRUE(store()->getBoolForKey(kExtraFlag1Key, false));
    EXPECT_FALSE(store()->getBoolForKey(kExtraFlag2Key, true));
    // No count was stored beforehand, so this launch saved 1, and setRated must not count it
    // again.
    EXPECT_EQ(store()->getIntegerForKey(kLaunchCountKey, -1), 1);

    // The store file itself holds them: a new process reads the same values.
    engine::UserDefault::destroyInstance();
    EXPECT_TRUE(store()->getBoolForKey(kRatedKey, false));
    EXPECT_EQ(store()->getIntegerForKey(kLanguageKey, -1), Game::French);
}

TEST_F(SettingsManagerTest, SetLanguageSavesReloadsThenNotifiesInAddressOrder) {
    auto settings = SettingsManager::shared();
    // Observers are registered by address, so the vector gets its full size at once; growing it
    // later could move the elements and leave the manager with stale pointers.
    std::vector<RecordingObserver> observers(4);
    std::vector<RecordingObserver*> order;
    // Registering from the last element to the first makes the registration order the opposite of
    // the address order, so the two cannot be confused in the check below.
    for (auto it = observers.rbegin(); it != observers.rend(); ++it) {
        it->order = &order;
        settings->addObserver(&*it);
    }
    settings->addObserver(&observers[2]);  // a second registration keeps one entry
    RecordingObserver stranger;
    settings->removeObserver(&stranger);  // harmless

    settings->setLanguage(Game::German);
    EXPECT_EQ(store()->getIntegerForKey(kLanguageKey, -1), Game::German);
    EXPECT_EQ(settings->getLanguage(), Game::German);
    std::vector<RecordingObserver*> ascending;
    for (RecordingObserver& o : observers) ascending.push_back(&o);
    std::sort(ascending.begin(), ascending.end());
    // Comparing whole lists also proves that the observer registered twice was called once: four
    // entries, not five.
    EXPECT_EQ(order, ascending);
    for (RecordingObserver& o : observers) {
        EXPECT_EQ(o.languages, std::vector<Language>{Game::German});
        EXPECT_EQ(o.textAtNotification, "Hallo");  // texts were reloaded before the notification
    }

    settings->removeObserver(&observers[1]);
    settings->setLanguage(Game::German);  // the same language still notifies
    // Observer 0 has now been told twice, while observer 1, removed after the first change, stays
    // at one.
    EXPECT_EQ(observers[0].languages.size(), 2u);
    EXPECT_EQ(observers[1].languages.size(), 1u);
    EXPECT_TRUE(stranger.languages.empty());
    // The vector dies with this test, and a later notification to a registered observer would
    // reach a destroyed object. Observer 1 is removed a second time here, which must do no harm.
    for (RecordingObserver& o : observers) settings->removeObserver(&o);
}

TEST_F(SettingsManagerTest, SupportedLanguagesInWindowOrder) {
    const std::vector<Language> expected = {Game::English, Game::Spanish,  Game::French,   Game::Hindi,
                                            Game::Portuguese, Game::Russian, Game::Chinese, Game::Japanese,
                                            Game::German,  Game::Dutch,    Game::Arabic,   Game::Thai,
                                            Game::Indonesian, Game::ChineseTraditional};
    EXPECT_EQ(SettingsManager::getSupportedLanguages(), expected);
    // Support is not a plain upper limit on the number: 13 is refused although the higher 21 is
    // accepted.
    EXPECT_FALSE(SettingsManager::isLanguageSupported(static_cast<Language>(13)));
    EXPECT_FALSE(SettingsManager::isLanguageSupported(Game::Korean));
    EXPECT_TRUE(SettingsManager::isLanguageSupported(static_cast<Language>(21)));
}

TEST_F(SettingsManagerTest, SoundSwitchIsSavedWithTheOtherValues) {
    auto settings = SettingsManager::shared();
    settings->setSoundEnabled(false);
    EXPECT_FALSE(store()->getBoolForKey(kSoundKey, true));
    // The switch has to survive into the next run, so it is read again from a manager started
    // after newLaunch().
    newLaunch();
    EXPECT_FALSE(SettingsManager::shared()->isSoundEnabled());
}

}  // namespace
