// The language window at the phone's size: the row under the list (social buttons, the suggestion
// button) stays inside the window's picture, and the button's word fits on it in every language.
#include <gtest/gtest.h>

#include <algorithm>

#include "OverlayTestSupport.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "overlays/LanguagesLayer.h"
#include "overlays/SocialButton.h"
#include "overlays/SuggestButton.h"
#include "services/LocLabel.h"
#include "services/SettingsManager.h"
#include "support/GameHarness.h"

namespace {

using overlaytest::OverlayHarness;

// The box of `node` in the window picture's space.
engine::Rect inWindow(engine::Node* node, engine::Node* window) {
    // The box is in the space of the node's parent. Two opposite corners go through world space
    // into the window's space, so scaling on the way is taken into account and their difference
    // gives the size as the window sees it.
    const engine::Rect box = node->getBoundingBox();
    const engine::Vec2 a = window->convertToNodeSpace(node->getParent()->convertToWorldSpace(box.origin));
    const engine::Vec2 b = window->convertToNodeSpace(
        node->getParent()->convertToWorldSpace(engine::Vec2(box.getMaxX(), box.getMaxY())));
    return engine::Rect(a.x, a.y, b.x - a.x, b.y - a.y);
}

// The language window opened over a screen, its opening slide done.
engine::Node* openedWindow(OverlayHarness& h) {
    engine::Scene* scene = h.showScreen();
    Game::LanguagesLayer* layer = Game::LanguagesLayer::create();
    scene->addChild(layer);
    layer->show();
    // Steps past the opening slide, since positions read during it would not be final. The
    // returned window belongs to the layer, which the scene keeps.
    h.step(0.5f);
    return layer->getWindow();
}

TEST(LanguagesFit, TheRowUnderTheListStaysInTheWindowAndTheSuggestionFitsItsButton) {
    OverlayHarness h(engine::Size(450, 900));
    engine::Node* window = openedWindow(h);
    const float width = window->getContentSize().width;

    const auto suggests = testsupport::findNodes<Game::SuggestButton>(window);
    // Exactly one suggestion button is required because suggests[0] is used as the button under
    // test.
    ASSERT_EQ(suggests.size(), 1u);
    Game::SuggestButton* suggest = suggests[0];
    std::vector<engine::Node*> row(suggests.begin(), suggests.end());
    for (Game::SocialButton* b : testsupport::findNodes<Game::SocialButton>(window)) row.push_back(b);
    // One suggestion button and at least six social buttons. Without this minimum, the loop below
    // could pass on a row that is nearly empty.
    ASSERT_GE(row.size(), 7u);
    for (engine::Node* node : row) {
        const engine::Rect box = inWindow(node, window);
        EXPECT_GE(box.getMinX(), 0.f);
        EXPECT_LE(box.getMaxX(), width) << "sticks out of the window's right edge";
    }

    const auto words = testsupport::findNodes<Game::LocLabel>(suggest);
    ASSERT_EQ(words.size(), 1u);
    for (Game::Language language : Game::SettingsManager::getSupportedLanguages()) {
        SCOPED_TRACE(int(language));
        // The window stays open while the language changes, and the frame lets its labels take up
        // the new text before they are measured.
        Game::SettingsManager::shared()->setLanguage(language);
        h.frame();
        // The content size leaves out the label's own scale, so the width is multiplied by it. A
        // word 200 wide at scale 0.5 takes 100 points of the button.
        EXPECT_LE(words[0]->getContentSize().width * words[0]->getScaleX(), suggest->getContentSize().width)
            << words[0]->getString();
    }
}

TEST(LanguagesFit, TheSuggestionQuestionStaysUnderTheDividerInEveryLanguage) {
    OverlayHarness h(engine::Size(450, 900));
    engine::Node* window = openedWindow(h);
    Game::LocLabel* question = nullptr;
    for (Game::LocLabel* l : testsupport::findNodes<Game::LocLabel>(window)) {
        // Found by its key, which stays the same while the shown string changes with the language.
        if (l->getKey() == "What else we can do to improve?") question = l;
    }
    ASSERT_NE(question, nullptr);
    // the dividers: the two stretched lines over the window's width
    float lowestDivider = 1e9f;
    for (engine::Sprite* s : testsupport::findNodes<engine::Sprite>(window)) {
        // A divider is recognised by three traits together: a direct child of the window, a
        // horizontal scale of 2 and an anchor at top centre. A change to how the dividers are
        // built must be repeated here.
        if (s->getParent() == window && s->getScaleX() == 2.f && s->getAnchorPoint() == engine::Vec2(0.5f, 1.f))
            lowestDivider = std::min(lowestDivider, s->getBoundingBox().getMinY());
    }
    // Still at its starting value if no sprite matched, and the comparison below would then pass
    // without testing anything.
    ASSERT_LT(lowestDivider, 1e9f);
    for (Game::Language language : Game::SettingsManager::getSupportedLanguages()) {
        SCOPED_TRACE(int(language));
        Game::SettingsManager::shared()->setLanguage(language);
        h.frame();
        const engine::Rect box = inWindow(question, window);
        // Keeps at least 5 points between the top of the question's box and the lowest divider.
        EXPECT_LE(box.getMaxY(), lowestDivider - 5.f) << question->getString();
        EXPECT_GE(box.getMinY(), 0.f);
        // its lines, laid out alone at the size shown, fit the box
        engine::Label* alone = engine::Label::createWithSystemFont(
            question->getString(), question->getSystemFontName(), question->getShownFontSize(),
            engine::Size(question->getDimensions().width, 0.f));
        // The separate label has the same text, font, shown size and width but a height of 0,
        // which leaves the height to the wrapped lines. If it comes out taller than the question's
        // box, some lines would not fit there.
        EXPECT_LE(alone->getContentSize().height, question->getContentSize().height) << question->getString();
    }
}

}  // namespace
