/*
 * Drives the grown-ups page of the language window by taps and checks the settings behind it.
 * GrownUpsPage opens the window, lets it settle and taps through to the panel; the tests then tap
 * choice buttons and compare the shared settings, the play clock and the recorded audio with what
 * the rows show as lit. A frame is run after a tap before its result is read.
 */
#include <gtest/gtest.h>

#include "OverlayTestSupport.h"
#include "engine/Button.h"
#include "engine/ScrollView.h"
#include "overlays/FlagRadioBtn.h"
#include "overlays/GrownUpsPanel.h"
#include "overlays/LanguagesLayer.h"
#include "services/LocLabel.h"
#include "services/PlayClock.h"
#include "services/SettingsManager.h"
#include "services/SoundManager.h"

namespace {

using Game::GrownUpsPanel;
using Game::SettingsManager;
using overlaytest::OverlayHarness;

// Indexes into getChoiceButtons(), which holds one list of buttons for each row. They must follow
// the order in which the panel builds its rows.
constexpr std::size_t kSoundRow = 0, kVolumeRow = 1, kPlayTimeRow = 2;

// The harness is held by reference and must outlive the page, so tests declare it first.
struct GrownUpsPage {
    explicit GrownUpsPage(OverlayHarness& harness) : h(harness) {
        engine::Scene* scene = h.showScreen();
        layer = Game::LanguagesLayer::create();
        scene->addChild(layer.get());
        layer->show();
        // Lets the opening finish before the button is tapped.
        h.step(0.3f);
        h.tapNode(layer->getGrownUpsButton());
        h.frame();
    }
    GrownUpsPanel* panel() const { return layer->getGrownUpsPanel(); }
    engine::Button* choice(std::size_t row, std::size_t index) const {
        return panel()->getChoiceButtons()[row][index];
    }
    // The choices lit in a row.
    std::vector<std::size_t> lit(std::size_t row) const {
        // A choice counts as lit when its first child has full red (255). Returning all lit
        // indexes lets a comparison with a one-element vector also prove that the other choices
        // are dark.
        std::vector<std::size_t> on;
        const auto& buttons = panel()->getChoiceButtons()[row];
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            if (buttons[i]->getChildrenCount() && buttons[i]->getChildren()[0]->getColor().r == 255) on.push_back(i);
        }
        return on;
    }
    OverlayHarness& h;
    engine::RefPtr<Game::LanguagesLayer> layer;
};

TEST(GrownUpsPanel, TheGrownUpsButtonTurnsTheWindowToItsPageAndLanguagesTurnsItBack) {
    OverlayHarness h;
    GrownUpsPage page(h);
    ASSERT_TRUE(page.panel()->isShown());
    EXPECT_FALSE(page.layer->getScrollView()->isVisible());
    EXPECT_EQ(page.panel()->getChoiceButtons().size(), 3u);
    // A touch where the list lies under the page changes no language.
    Game::FlagRadioBtn* spanish = page.layer->getFlagButtons()[1];
    // The same tap is repeated after the page is turned back and then does change the language,
    // which shows that the spot is right and the page was what blocked it.
    h.tapNode(spanish);
    h.frame();
    EXPECT_EQ(SettingsManager::shared()->getLanguage(), Game::English);

    h.tapNode(page.panel()->getBackButton());
    h.frame();
    EXPECT_FALSE(page.panel()->isShown());
    EXPECT_TRUE(page.layer->getScrollView()->isVisible());
    h.tapNode(spanish);
    h.frame();
    EXPECT_EQ(SettingsManager::shared()->getLanguage(), Game::Spanish);
}

TEST(GrownUpsPanel, EachChoiceChangesItsSettingAndLightsOnlyItself) {
    OverlayHarness h;
    GrownUpsPage page(h);
    EXPECT_EQ(page.lit(kSoundRow), std::vector<std::size_t>{0});
    EXPECT_EQ(page.lit(kVolumeRow), std::vector<std::size_t>{1});
    EXPECT_EQ(page.lit(kPlayTimeRow), std::vector<std::size_t>{0});

    h.tapNode(page.choice(kVolumeRow, 2));
    h.frame();
    EXPECT_EQ(SettingsManager::shared()->getVolume(), Game::SoundVolume::Loud);
    EXPECT_EQ(page.lit(kVolumeRow), std::vector<std::size_t>{2});

    // Under a limit the clock counts; no limit counts nothing.
    SettingsManager::shared()->setPlayTimeMinutes(10);
    // Puts 100 s on the clock under the 10-minute limit, so the later check for less than 1 s can
    // pass only if the new limit reset it.
    Game::PlayClock::shared()->add(100.f);
    h.tapNode(page.choice(kPlayTimeRow, 2));
    h.frame();
    EXPECT_EQ(SettingsManager::shared()->getPlayTimeMinutes(), 20);
    EXPECT_EQ(page.lit(kPlayTimeRow), std::vector<std::size_t>{2});
    EXPECT_LT(Game::PlayClock::shared()->getPlayedSeconds(), 1.f) << "another limit starts a new period";

    const unsigned tune = Game::SoundManager::shared()->playEffectByName("home/home_screen_default", true);
    // Forgets the recorded start of the tune, so a playEffect call found later must come from the
    // tap.
    h.audio.clear();
    h.tapNode(page.choice(kSoundRow, 1));
    h.frame();
    EXPECT_FALSE(SettingsManager::shared()->isSoundEnabled());
    EXPECT_FALSE(h.audio.isEffectPlaying(tune));
    EXPECT_TRUE(h.audio.callsOf("playEffect").empty()) << "turned off, it answers without a sound";
    EXPECT_EQ(page.lit(kSoundRow), std::vector<std::size_t>{1});
    h.tapNode(page.choice(kSoundRow, 0));
    h.frame();
    EXPECT_TRUE(SettingsManager::shared()->isSoundEnabled());
    // The record was last cleared before the tap that turned sound off, so this one effect belongs
    // to turning it on again.
    EXPECT_EQ(h.effectCount("language_selection/selecting_language.mp3"), 1);
}

TEST(GrownUpsPanel, ItsTextsFollowTheLanguage) {
    OverlayHarness h;
    // Set before the page is built, so the labels are created with Japanese already chosen.
    SettingsManager::shared()->setLanguage(Game::Japanese);
    GrownUpsPage page(h);
    std::vector<engine::Label*> labels;
    overlaytest::collectLabels(page.panel(), labels);
    bool titled = false;
    for (engine::Label* label : labels) {
        auto* loc = dynamic_cast<Game::LocLabel*>(label);
        if (!loc) continue;
        EXPECT_NE(loc->getString(), "unknown key") << loc->getKey();
        // If no label has this key, titled stays false, so the final check also proves that the
        // title exists.
        if (loc->getKey() == "Grown-ups") titled = loc->getString() == "保護者の方へ";
    }
    EXPECT_TRUE(titled);
}

}  // namespace
