/*
 * Checks labels that keep a text key and show its text in the current language. Changing the
 * language through SettingsManager reaches the living labels, which look their keys up again
 * without being told by the test. No frames run here, so the autorelease pool is emptied only by
 * hand or in the teardown.
 */
#include <string>

#include "ServiceTest.h"
#include "engine/Ref.h"
#include "services/LocLabel.h"

using Game::LocLabel;

namespace {

class LocLabelTest : public ServiceTest {
protected:
    // Keeps a label alive past the autorelease drain at the end of the test.
    engine::RefPtr<LocLabel> make(const std::string& key) {
        return engine::RefPtr<LocLabel>(LocLabel::createWithSystemFont(key, "arial.ttf", 40));
    }
};

TEST_F(LocLabelTest, ShowsTheKeysTextInTheCurrentLanguage) {
    // Set before the first label is made, since the text service takes its language from the
    // device when it is built.
    setDeviceLanguage("de");
    auto label = make("Hello");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getString(), "Hallo");
    EXPECT_EQ(label->getKey(), "Hello");
    EXPECT_EQ(label->getSystemFontName(), "arial.ttf");
    EXPECT_EQ(label->getSystemFontSize(), 40.0f);
    EXPECT_EQ(label->getDimensions().width, 0.0f);
    EXPECT_EQ(label->getDimensions().height, 0.0f);
    label->setKey("New game");
    EXPECT_EQ(label->getString(), "Neues Spiel");
    // A key without a text shows the fallback text, not the key itself.
    label->setKey("");
    EXPECT_EQ(label->getString(), "unknown key");
}

TEST_F(LocLabelTest, TranslatesItselfAgainWhenTheLanguageChanges) {
    auto hello = make("Hello");
    auto game = make("New game");
    EXPECT_EQ(hello->getString(), "Hello");
    Game::SettingsManager::shared()->setLanguage(Game::German);
    EXPECT_EQ(hello->getString(), "Hallo");
    EXPECT_EQ(game->getString(), "Neues Spiel");
    Game::SettingsManager::shared()->setLanguage(Game::Arabic);
    EXPECT_EQ(hello->getString(), "1 \u0627\u0628\u062D\u0631\u0645");
    Game::SettingsManager::shared()->setLanguage(Game::English);
    EXPECT_EQ(game->getString(), "New game");
}

TEST_F(LocLabelTest, DestroyedLabelIsNoLongerNotified) {
    // Shows that living labels are still notified after another one has gone.
    auto kept = make("Hello");
    {
        // Leaving the block drops only the RefPtr's reference; the pool still holds the label
        // until it is cleared.
        auto dropped = make("Hello");
    }
    engine::AutoreleasePool::current().clear();  // the dropped label dies here
    Game::SettingsManager::shared()->setLanguage(Game::German);  // would touch freed memory otherwise
    EXPECT_EQ(kept->getString(), "Hallo");
}

}  // namespace
