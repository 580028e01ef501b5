/*
 * Checks that a translated label is scaled to the width its English text has in the same font. The
 * expected widths are taken from real labels in the fixture font, so no pixel sizes are written
 * down here. The tests that need German set the device language before they first ask for the text
 * service, because it picks its first table when it is built.
 */
#include <string>

#include "FrameTest.h"
#include "engine/Label.h"

namespace {

const char* const kFont = "fonts/test_font.fnt";

// Every glyph of the fixture font advances 5 pixels, so widths follow the character count.
class LabelFitTest : public FrameTest {
protected:
    engine::Label* bitmapLabel(const std::string& text) {
        engine::Label* label = engine::Label::createWithBMFont(kFont, text);
        // The scene holds the label, so the plain pointer stays valid for the rest of the test.
        scene->addChild(label);
        return label;
    }
    std::shared_ptr<vx::localized> loc() { return vx::localized::shared(); }
};

TEST_F(LabelFitTest, EnglishSizeIsThatOfTheEnglishText) {
    setDeviceLanguage("de");
    const engine::Size english = loc()->getEnLabelSize(kFont, "New game");
    EXPECT_EQ(english.width, bitmapLabel("New game")->getContentSize().width);
    EXPECT_GT(english.width, 0.0f);
    EXPECT_EQ(loc()->getEnLabelSizeF(kFont, "Count %d", 12).width, bitmapLabel("Count 12")->getContentSize().width);
    EXPECT_EQ(loc()->getEnLabelSize(kFont, "No such key").width, bitmapLabel("unknown key")->getContentSize().width);
}

TEST_F(LabelFitTest, LongerTranslationsShrinkToTheEnglishWidth) {
    setDeviceLanguage("de");
    engine::Label* german = bitmapLabel(loc()->getLocString("New game"));  // "Neues Spiel"
    // A scale other than 1 shows that fitting multiplies the scale already set. With 8 characters
    // against 11 the result is 2 * 40 / 55, about 1.45.
    german->setScale(2.0f);
    const float englishWidth = loc()->getEnLabelSize(kFont, "New game").width;
    const float ownWidth = german->getContentSize().width;
    ASSERT_LT(englishWidth, ownWidth);
    loc()->scaleLabelToFitEng(german, kFont, "New game");
    EXPECT_FLOAT_EQ(german->getScaleX(), 2.0f * englishWidth / ownWidth);
    EXPECT_FLOAT_EQ(german->getScaleY(), 2.0f * englishWidth / ownWidth);

    // A shorter translation is left as it is by the plain form...
    engine::Label* shorter = bitmapLabel("Hi");
    loc()->scaleLabelToFitEng(shorter, kFont, "New game");
    EXPECT_EQ(shorter->getScale(), 1.0f);
    // ...and enlarged by the formatted form, which has no width test.
    loc()->scaleLabelToFitEngF(shorter, kFont, "Count %d", 5);
    // "Count 5" has 7 characters and "Hi" has 2, so the scale becomes 35 / 10 = 3.5.
    EXPECT_FLOAT_EQ(shorter->getScale(), loc()->getEnLabelSizeF(kFont, "Count %d", 5).width /
                                             shorter->getContentSize().width);
    EXPECT_GT(shorter->getScale(), 1.0f);
}

TEST_F(LabelFitTest, OwnTextFormAndAnEmptyLabel) {
    engine::Label* label = bitmapLabel("Hello");
    loc()->scaleLabelToFitEng(label, kFont);  // same text in the same font: unchanged
    EXPECT_EQ(label->getScale(), 1.0f);

    // The capture must exist before the fitting call to catch the one line it logs.
    LogCapture log;
    engine::Label* empty = bitmapLabel("");
    loc()->scaleLabelToFitEngF(empty, kFont, "Count %d", 5);
    EXPECT_EQ(empty->getScale(), 1.0f);
    EXPECT_EQ(log.startingWith("localized: ").size(), 1u);
}

}  // namespace
