/*
 * Exercises the language window over a harness screen: its list of entries, the translation of
 * visible texts, the scroll position, the social row, closing and touch blocking. LanguagesWindow
 * builds the screen and opens the layer, and the tests act on it by tapping entries and running a
 * frame, so the change goes through the shared settings to the labels. Entries far down the list
 * must be scrolled into view before a tap can reach them. A language that should hold at opening
 * is set before the fixture is built.
 */
#include <gtest/gtest.h>

#include "OverlayTestSupport.h"
#include "data/DataUtils.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "overlays/FlagRadioBtn.h"
#include "overlays/LanguagesLayer.h"
#include "overlays/SocialButton.h"
#include "services/Language.h"
#include "services/LocLabel.h"
#include "services/Localized.h"
#include "services/SettingsManager.h"
#include "ui/IconButton.h"
#include "ui/VerticalScrollBar.h"

namespace {

using Game::FlagRadioBtn;
using Game::Language;
using overlaytest::OverlayHarness;

// Opens the window over a screen and waits for the opening to finish. The harness must be declared
// before it.
struct LanguagesWindow {
    explicit LanguagesWindow(OverlayHarness& h) {
        scene = h.showScreen();
        // A text of the screen beneath, which must follow the language too.
        screenLabel = Game::LocLabel::createWithSystemFont("Suggest", "", 30);
        // The scene's second child holds the screen's content; the touch test uses the same index
        // for its listener.
        scene->getChildren()[1]->addChild(screenLabel);
        layer = Game::LanguagesLayer::create();
        scene->addChild(layer.get());
        layer->show();
        h.step(0.3f);
    }
    // Returns all ticked entries rather than the first, so comparing with a single language also
    // proves that no other entry is ticked.
    std::vector<Language> checked() const {
        std::vector<Language> on;
        for (FlagRadioBtn* entry : layer->getFlagButtons()) {
            if (entry->isChecked()) on.push_back(entry->getLanguage());
        }
        return on;
    }
    // Gives null for a language that is not listed; callers pass supported ones and use the result
    // directly.
    FlagRadioBtn* entry(Language language) const {
        for (FlagRadioBtn* each : layer->getFlagButtons()) {
            if (each->getLanguage() == language) return each;
        }
        return nullptr;
    }
    // Every localized label of the window, and the screen's.
    std::vector<Game::LocLabel*> locLabels() const {
        std::vector<engine::Label*> labels;
        // Starts from the scene and not from the window, so the label on the screen beneath is
        // included.
        overlaytest::collectLabels(scene, labels);
        std::vector<Game::LocLabel*> loc;
        for (engine::Label* label : labels) {
            if (auto* l = dynamic_cast<Game::LocLabel*>(label)) loc.push_back(l);
        }
        return loc;
    }
    engine::Scene* scene = nullptr;
    Game::LocLabel* screenLabel = nullptr;
    // Holds a reference of its own, so the layer can still be asked for its parent after closing
    // has taken it out of the scene.
    engine::RefPtr<Game::LanguagesLayer> layer;
};

TEST(LanguagesLayer, ListsTheFourteenLanguagesInOrderWithTheCurrentChecked) {
    OverlayHarness h;
    Game::SettingsManager::shared()->setLanguage(Game::Hindi);
    LanguagesWindow window(h);
    std::vector<Language> listed;
    for (FlagRadioBtn* entry : window.layer->getFlagButtons()) listed.push_back(entry->getLanguage());
    EXPECT_EQ(listed, Game::SettingsManager::getSupportedLanguages());
    EXPECT_EQ(listed.size(), 14u);
    EXPECT_EQ(window.checked(), std::vector<Language>{Game::Hindi});
    EXPECT_EQ(window.layer->getTag(), 17188);
    // Entries sit in the scroll view's inner container, one under the other.
    const auto& entries = window.layer->getFlagButtons();
    for (std::size_t i = 1; i < entries.size(); ++i) {
        // Positions fall from one entry to the next, with a gap of 12 points between neighbours.
        EXPECT_NEAR(entries[i - 1]->getPositionY() - entries[i]->getPositionY(),
                    entries[i]->getContentSize().height + 12.f, 0.01f);
    }
    const engine::Size inner = window.layer->getScrollView()->getInnerContainerSize();
    // Fourteen entries have 13 gaps of 12, which is 156 points. The formula gives 14 * 12 - 6 =
    // 162 beyond the entries themselves, so 6 points are left as margin.
    EXPECT_NEAR(inner.height, 14.f * (entries[0]->getContentSize().height + 12.f) - 6.f, 0.01f);
}

TEST(LanguagesLayer, TapChecksOnlyThatEntryPlaysOnceAndTranslatesEveryVisibleText) {
    OverlayHarness h;
    LanguagesWindow window(h);
    ASSERT_EQ(window.checked(), std::vector<Language>{Game::English});
    for (Game::LocLabel* label : window.locLabels()) {
        if (label->getKey() == "Suggest") {
            EXPECT_EQ(label->getString(), "Suggest");
        }
    }
    // From here the record holds only the sounds of the taps: one after the first, two after the
    // second.
    h.audio.clear();
    // The second entry is in view at the top of the list.
    h.tapNode(window.entry(Game::Spanish));
    h.frame();
    EXPECT_EQ(window.checked(), std::vector<Language>{Game::Spanish});
    EXPECT_EQ(h.effectsPlayed(),
              std::vector<std::string>{OverlayHarness::assetDir() + "/sound/language_selection/selecting_language.mp3"});
    EXPECT_EQ(Game::SettingsManager::shared()->getLanguage(), Game::Spanish);
    int suggests = 0;
    for (Game::LocLabel* label : window.locLabels()) {
        if (label->getKey() != "Suggest") continue;
        ++suggests;
        EXPECT_EQ(label->getString(), "Sugerir");
    }
    // An exact count, so the loop cannot pass by finding no label or only one of the two.
    EXPECT_EQ(suggests, 2) << "the window's button text and the screen's";
    EXPECT_EQ(window.entry(Game::Spanish)->getNameLabel()->getString(),
              vx::localized::shared()->getLocString(Game::languageDisplayNameKey(Game::Spanish).c_str()));

    // The checked entry again: all steps once more.
    h.tapNode(window.entry(Game::Spanish));
    h.frame();
    EXPECT_EQ(window.checked(), std::vector<Language>{Game::Spanish});
    EXPECT_EQ(h.effectsPlayed().size(), 2u);
}

TEST(LanguagesLayer, EveryNameStaysOnItsStripInEveryLanguage) {
    OverlayHarness h;
    LanguagesWindow window(h);
    for (Language language : Game::SettingsManager::getSupportedLanguages()) {
        SCOPED_TRACE(language);
        // Through the window, as a grown-up would: the list scrolled to the entry, then a tap.
        FlagRadioBtn* entry = window.entry(language);
        engine::ScrollView* list = window.layer->getScrollView();
        const float middle = entry->getPositionY() + entry->getContentSize().height * 0.5f;
        // Moves the container so that the entry's middle lies at half the list's height. With a
        // list 560 high and a middle at 1000, the container goes to 280 - 1000 = -720, and the
        // entry shows at 280.
        list->setInnerContainerPosition(engine::Vec2(0.f, list->getContentSize().height * 0.5f - middle));
        h.frame();
        h.tapNode(entry);
        h.frame();
        // Stops here if the tap missed the entry, since the checks below would then run in the
        // wrong language.
        ASSERT_EQ(Game::SettingsManager::shared()->getLanguage(), language);
        for (FlagRadioBtn* each : window.layer->getFlagButtons()) {
            const engine::Rect name = each->getNameLabel()->getBoundingBox();
            const engine::Rect mark = each->getRadioMark()->getBoundingBox();
            // The name has to start to the right of the radio mark and end before the strip does,
            // with no glyph missing from the font.
            EXPECT_GT(name.getMinX(), mark.getMaxX()) << each->getNameLabel()->getString();
            EXPECT_LT(name.getMaxX(), each->getContentSize().width) << each->getNameLabel()->getString();
            EXPECT_EQ(each->getNameLabel()->getMissingGlyphCount(), 0) << each->getNameLabel()->getString();
        }
    }
}

// The rows a label's glyphs cover, in its parent's points.
struct InkRows {
    float low = 0.f, high = 0.f;
};
// Measures the drawn glyphs and not the label's box, which may have empty space above and below
// them. Pixels with an alpha above 100 count as ink, so faint edges are ignored. A label without a
// texture gives 0 for both.
InkRows inkRows(engine::Label* label) {
    InkRows rows;
    engine::Texture2D* t = label->getTexture();
    if (!t) return rows;
    int top = -1, bottom = -1;
    for (int y = 0; y < t->getPixelsHigh(); ++y)
        for (int x = 0; x < t->getPixelsWide(); ++x)
            if (t->alphaAt(x, y) > 100) {
                // Rows are scanned from the top down: the first one with ink fixes top, and bottom
                // moves on to the last one.
                if (top < 0) top = y;
                bottom = y;
            }
    const engine::Rect box = label->getBoundingBox();
    // Points per pixel row. With a box 30 high ending at 50 and a texture of 60 rows, a row is 0.5
    // points; ink in rows 10 to 49 gives high = 50 - 5 = 45 and low = 50 - 25 = 25.
    const float unit = box.size.height / float(t->getPixelsHigh());
    rows.high = box.getMaxY() - float(top) * unit;
    // One is added because the ink reaches down to the lower edge of its last row.
    rows.low = box.getMaxY() - float(bottom + 1) * unit;
    return rows;
}

TEST(LanguagesLayer, EveryEntryShowsItsOwnNameWithTheCurrentLanguagesWordForIt) {
    OverlayHarness h;
    LanguagesWindow window(h);
    // A parent whose phone speaks Thai still finds "English", and the Thai word for it.
    engine::ScrollView* list = window.layer->getScrollView();
    for (Language current : {Game::English, Game::Thai, Game::Arabic, Game::Japanese}) {
        SCOPED_TRACE(current);
        const float middle = window.entry(current)->getBoundingBox().getMidY();
        // Brings the entry to the middle of the list, since a tap can only reach what is in view.
        list->setInnerContainerPosition(engine::Vec2(0.f, list->getContentSize().height * 0.5f - middle));
        h.frame();
        h.tapNode(window.entry(current));
        h.frame();
        ASSERT_EQ(Game::SettingsManager::shared()->getLanguage(), current);
        for (FlagRadioBtn* each : window.layer->getFlagButtons()) {
            engine::Label* own = each->getOwnNameLabel();
            Game::LocLabel* word = each->getNameLabel();
            SCOPED_TRACE(word->getString());
            std::string expected = Game::languageOwnName(each->getLanguage());
            ASSERT_FALSE(expected.empty());
            // Arabic names are held by the label in reversed character order, so the expected name
            // is reversed too.
            if (isUtf8StringContainsArabicSymbols(expected)) expected = getReversedUtf8String(expected);
            EXPECT_EQ(own->getString(), expected);
            EXPECT_EQ(own->getMissingGlyphCount(), 0);
            EXPECT_EQ(word->getString(),
                      vx::localized::shared()->getLocString(Game::languageDisplayNameKey(each->getLanguage()).c_str()));
            // the entry of the current language needs no second word for itself
            EXPECT_EQ(own->isVisible(), each->getLanguage() != current);
            // A hidden own name takes no space, so the layout checks apply only to entries that
            // show two names.
            if (!own->isVisible()) continue;
            const InkRows a = inkRows(own), b = inkRows(word);
            const engine::Rect mark = each->getRadioMark()->getBoundingBox();
            // The own name stands above the translated word; its lowest ink must be higher than
            // the word's highest.
            EXPECT_GT(a.low, b.high) << "the two names overlap";
            EXPECT_GT(b.high - b.low, 10.f) << "the word is too small to read";
            for (const InkRows& r : {a, b}) {
                // Both names must keep their ink within the strip's height.
                EXPECT_GE(r.low, 0.f);
                EXPECT_LE(r.high, each->getContentSize().height);
            }
            for (engine::Label* l : {own, static_cast<engine::Label*>(word)}) {
                EXPECT_GT(l->getBoundingBox().getMinX(), mark.getMaxX());
                EXPECT_LT(l->getBoundingBox().getMaxX(), each->getContentSize().width);
            }
        }
    }
    // The settings are shared, and the loop leaves them on Japanese.
    Game::SettingsManager::shared()->setLanguage(Game::English);
}

TEST(LanguagesLayer, OpensWithTheTickedEntryInView) {
    for (Language current : {Game::English, Game::Russian, Game::Thai, Game::ChineseTraditional}) {
        SCOPED_TRACE(current);
        // A new harness and window for each language, because the check concerns the scroll
        // position chosen at opening.
        OverlayHarness h;
        Game::SettingsManager::shared()->setLanguage(current);
        LanguagesWindow window(h);
        engine::ScrollView* list = window.layer->getScrollView();
        FlagRadioBtn* entry = window.entry(current);
        ASSERT_TRUE(entry->isChecked());
        const engine::Rect box = entry->getBoundingBox();
        // The container's offset turns the entry's place in the list into its place in the view:
        // an offset of -720 and an entry bottom at 900 give 180.
        const float bottom = list->getInnerContainerPosition().y + box.getMinY();
        EXPECT_GE(bottom, 0.f) << "below the list's foot";
        EXPECT_LE(bottom + box.size.height, list->getContentSize().height) << "above its top";
        // the inner container stays within its range: no gap above the first entry or under the last
        EXPECT_LE(list->getInnerContainerPosition().y, 0.f);
        // The lowest offset puts the top of the content at the top of the view. A view of 560 over
        // content of 1500 allows offsets from -940 to 0; the 0.01 absorbs rounding.
        EXPECT_GE(list->getInnerContainerPosition().y,
                  list->getContentSize().height - list->getInnerContainerSize().height - 0.01f);
        Game::SettingsManager::shared()->setLanguage(Game::English);
    }
}

TEST(LanguagesLayer, ListIsShorterAndLowerOnACutCanvas) {
    struct Case {
        engine::Size window;
        float height;
        float aboveCentre;
    } cases[] = {{engine::Size(800, 1600), 560.f, 150.f}, {engine::Size(800, 1100), 500.f, 90.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window.height);
        OverlayHarness h(c.window);
        LanguagesWindow window(h);
        engine::ScrollView* list = window.layer->getScrollView();
        const engine::Size box = window.layer->getWindow()->getContentSize();
        EXPECT_FLOAT_EQ(list->getContentSize().height, c.height);
        // Measured from the centre of the window's picture, so the expected numbers do not depend
        // on its size.
        EXPECT_FLOAT_EQ(list->getPositionY() - box.height * 0.5f, c.aboveCentre);
        EXPECT_FLOAT_EQ(list->getPositionX() - box.width * 0.5f, -30.f);
    }
}

TEST(LanguagesLayer, SocialRowIsGatedAndCloseLeavesEverythingAsItWas) {
    OverlayHarness h;
    LanguagesWindow window(h);
    std::vector<Game::SocialButtonType> types;
    for (engine::Node* child : window.layer->getWindow()->getChildren()) {
        if (auto* button = dynamic_cast<Game::SocialButton*>(child)) {
            // Collected in child order, so the comparison below fixes the order of the buttons as
            // well as which ones are there.
            types.push_back(button->getType());
            EXPECT_TRUE(button->needsLongPress());
        }
    }
    using T = Game::SocialButtonType;
    EXPECT_EQ(types, (std::vector<T>{T::Rate, T::Facebook, T::Twitter, T::GooglePlus, T::Share, T::Website}));
    Game::VerticalScrollBar* bar = nullptr;
    for (engine::Node* child : window.layer->getWindow()->getChildren()) {
        if (auto* b = dynamic_cast<Game::VerticalScrollBar*>(child)) bar = b;
    }
    ASSERT_NE(bar, nullptr);

    Game::IconButton* close = nullptr;
    for (engine::Node* child : window.layer->getWindow()->getChildren()) {
        if (auto* b = dynamic_cast<Game::IconButton*>(child)) close = b;
    }
    ASSERT_NE(close, nullptr);
    h.audio.clear();
    h.tapNode(close);
    // Closing takes time: straight after the tap the layer is still in the scene, and it is gone
    // once the 0.25 s have passed.
    EXPECT_EQ(window.layer->getParent(), window.scene);
    h.step(0.25f);
    EXPECT_EQ(window.layer->getParent(), nullptr);
    EXPECT_EQ(Game::SettingsManager::shared()->getLanguage(), Game::English);
    // Closing with this button plays no effect.
    EXPECT_TRUE(h.effectsPlayed().empty());
}

TEST(LanguagesLayer, WindowTakesEveryTouchWhileOpen) {
    OverlayHarness h;
    LanguagesWindow window(h);
    int behind = 0;
    auto* touches = engine::EventListenerTouchOneByOne::create();
    // Counts the touch and returns true to claim it, so one that got through would show as behind
    // = 1.
    touches->onTouchBegan = [&](engine::Touch*, engine::Event*) { return ++behind > 0; };
    // Scene graph priority offers a touch to nodes in front first, so this listener on the screen
    // beneath hears it only if the window lets it pass.
    h.director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, window.scene->getChildren()[1]);
    // A point close to the canvas corner, to show that touches are taken there too and not just at
    // the window's controls.
    h.tap(20, 20);
    EXPECT_EQ(behind, 0);
}

}  // namespace
