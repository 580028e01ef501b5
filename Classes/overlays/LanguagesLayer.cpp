/*
 * Builds the language window over a dimmed backdrop and runs its two pages. build() sets the
 * picture first, then hangs everything else on it as children, each part placed from the one
 * before: the list, the scroll bar at its side, the dividers and buttons below it, and last the
 * grown-ups' button and page. A tap on an entry moves the check mark, stores the language and fits
 * all the names again. showGrownUps() swaps the pages by visibility alone, so both live as long as
 * the window.
 */
#include "overlays/LanguagesLayer.h"

#include <algorithm>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/LayoutParameter.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/Button.h"
#include "overlays/FlagRadioBtn.h"
#include "overlays/GrownUpsPanel.h"
#include "overlays/SocialButton.h"
#include "overlays/SuggestButton.h"
#include "overlays/WindowArt.h"
#include "services/LocLabel.h"
#include "services/SettingsManager.h"
#include "services/SoundManager.h"
#include "services/TextureManager.h"
#include "shell/ViewSettings.h"
#include "ui/IconButton.h"
#include "ui/VerticalScrollBar.h"

namespace Game {

namespace {

const char* const kScrollRoller = "textures/languages_screen/scroll.png";
const char* const kScrollTrack = "textures/languages_screen/scroll_bar.png";
constexpr float kSeconds = 0.2f;
constexpr uint8_t kBackdropOpacity = 200;

// The whole canvas is always shown, so the window keeps one layout on every shape.
struct ListPlace {
    // Counted down from the top of the canvas or screen and multiplied by the GUI scale, unlike
    // the two below, which are in the picture's own points.
    float closeFromTop;
    float listHeight;
    // How far the list's middle lies above the picture's middle.
    float listAboveCentre;
};
constexpr ListPlace kPlace{135.f, 560.f, 150.f};

constexpr float kEntryMargin = 6.f;
constexpr float kScrollBarWidth = 30.f;
constexpr float kScrollBarGap = 24.f;

// Rate, Facebook, Twitter, Google+, share, website, each behind the 3-second press.
const SocialButtonType kSocialRow[] = {SocialButtonType::Rate,       SocialButtonType::Facebook,
                                       SocialButtonType::Twitter,    SocialButtonType::GooglePlus,
                                       SocialButtonType::Share,      SocialButtonType::Website};
// Six buttons at this step span 575 points; in a 720-point picture their middles run from 76 to
// 651.
constexpr float kSocialRowLeft = -284.f;
constexpr float kSocialRowStep = 115.f;
// The question's box: between the second divider and the window's foot, whatever the language.
constexpr float kQuestionWidth = 380.f;
constexpr float kQuestionHeight = 130.f;

// The grown-ups' button, at the window's left, and its page, under the close button.
constexpr float kGrownUpsButtonX = 70.f;
constexpr int kGrownUpsPageZ = 5;

}  // namespace

LanguagesLayer* LanguagesLayer::create() {
    // The backdrop starts with alpha 0; build() starts its fade to 200.
    auto* layer = createModal<LanguagesLayer>(engine::Color4B(0, 0, 0, 0));
    if (layer) layer->build();
    return layer;
}

bool LanguagesLayer::build() {
    setTag(kTag);
    const float g = ViewSettings::getGuiScale();
    const engine::Size screen = engine::Director::getInstance()->getWinSize();
    // The close button hangs from the canvas's top, or the window's where the canvas is cut.
    const float canvasTop = ViewSettings::canvasToWindow(engine::Point(0.f, 1600.f)).y;
    const ListPlace& place = kPlace;
    std::shared_ptr<TextureManager> textures = TextureManager::shared();
    const std::string font = textures->getSystemFontName(MainFont);

    engine::Sprite* picture = engine::Sprite::create(WindowArt::kPicture);
    // Must be scaled, placed and added before the close button is positioned, because
    // convertToNodeSpace below works through the window's scale and position.
    window = picture;
    window->setScale(g);
    window->setPosition(screen.width * 0.5f, screen.height * 0.5f);
    addChild(window);
    const engine::Size box = window->getContentSize();

    runAction(engine::FadeTo::create(kSeconds, kBackdropOpacity));
    window->runAction(engine::EaseExponentialOut::create(
        engine::Spawn::create(engine::ScaleTo::create(kSeconds, g), engine::FadeIn::create(kSeconds))));

    IconButton* closeIcon = IconButton::create(IconButtonType::Close, [this](IconButton*, bool) { close(); });
    // Remembered so that showGrownUps() can leave it visible on both pages.
    closeButton = closeIcon;
    closeIcon->setAnchorPoint(engine::Vec2(1.f, 1.f));
    closeIcon->setScale(1.2f);
    const engine::Vec2 closeAt =
        window->convertToNodeSpace(engine::Vec2(0.f, std::min(screen.height, canvasTop) - g * place.closeFromTop));
    // Only the height comes from the conversion. With a screen 1500 high, a canvas top at 1600 and
    // a scale of 0.8, the button's top is at 1500 - 0.8 * 135 = 1392 on the screen, then turned
    // into the window's points.
    closeIcon->setPosition(box.width - 70.f, closeAt.y);
    window->addChild(closeIcon, 10);

    // The list is as wide as one entry, measured on an English one made for it.
    const float entryWidth = FlagRadioBtn::create(English, nullptr)->getContentSize().width;
    scrollView = engine::ScrollView::create();
    scrollView->setDirection(engine::ScrollView::Direction::VERTICAL);
    // The layout places the entries from their parameters, so none of them is given a position
    // here.
    scrollView->setLayoutType(engine::LayoutType::VERTICAL);
    scrollView->setInertiaScrollEnabled(true);
    scrollView->setContentSize(engine::Size(entryWidth, place.listHeight));
    scrollView->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    scrollView->setPosition(box.width * 0.5f - 30.f, box.height * 0.5f + place.listAboveCentre);
    window->addChild(scrollView);

    // If the current language is not among the supported ones, no entry is checked and the list
    // keeps its initial scroll position.
    const Language current = SettingsManager::shared()->getLanguage();
    float height = 0.f;
    for (Language language : SettingsManager::getSupportedLanguages()) {
        auto* parameter = engine::LinearLayoutParameter::create();
        parameter->setGravity(engine::LinearLayoutParameter::LinearGravity::LEFT);
        parameter->setMargin(engine::Margin(0.f, kEntryMargin, 0.f, kEntryMargin));
        FlagRadioBtn* entry = FlagRadioBtn::create(language, [this](FlagRadioBtn* tapped) { onEntryTapped(tapped); });
        entry->setUnchecked();
        entry->setLayoutParameter(parameter);
        // Plain pointers: the scroll view holds the entries as its children, so an entry removed
        // from it must leave this vector too.
        flagButtons.push_back(entry);
        if (language == current) entry->setChecked();
        scrollView->addChild(entry);
        height += entry->getContentSize().height + 2.f * kEntryMargin;
    }
    // One margin is taken off the sum: ten entries of 100 points give 10 * 112 - 6 = 1114. The
    // size has to be set before showCheckedEntry(), which reads it to find how far the list may
    // scroll.
    scrollView->setInnerContainerSize(engine::Size(entryWidth, height - kEntryMargin));
    showCheckedEntry();

    // The box is in the window's points, so the bar and all that stands below the list can be
    // placed from it directly.
    const engine::Rect list = scrollView->getBoundingBox();
    VerticalScrollBar* bar = VerticalScrollBar::create(scrollView, engine::Size(kScrollBarWidth, list.size.height),
                                                       kScrollRoller, kScrollTrack);
    // Without a bar the window is still built.
    if (bar) {
        bar->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        bar->setPosition(list.getMaxX() + kScrollBarGap, scrollView->getPositionY());
        window->addChild(bar);
    }

    // Everything below the list hangs from this height. In a picture 1180 high the list spans 460
    // to 1020, so b is 430, the dividers lie at 430 and 270, the social buttons at 350 and the
    // question at 190.
    const float b = list.getMinY() - 30.f;
    const float middle = box.width * 0.5f;
    for (float y : {b, b - 160.f}) {
        engine::Sprite* divider = textures->createSprite(LanguageLine);
        divider->setScaleX(2.f);
        divider->setAnchorPoint(engine::Vec2(0.5f, 1.f));
        divider->setPosition(middle, y);
        window->addChild(divider);
    }

    int index = 0;
    for (SocialButtonType type : kSocialRow) {
        SocialButton* button = SocialButton::create(type, true);
        button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        button->setPosition(middle + kSocialRowLeft + kSocialRowStep * float(index++), b - 80.f);
        window->addChild(button);
    }

    LocLabel* question = LocLabel::createWithSystemFont("What else we can do to improve?", font, 45.f);
    question->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    question->setTextColor(WindowArt::kPictureText);
    question->setDimensions(kQuestionWidth, kQuestionHeight);
    // The box is fixed, so a longer translation gets smaller letters instead of reaching the
    // divider or the suggestion button.
    question->setShrinkToFit(true);
    question->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    question->setPosition(middle - 340.f, b - 240.f);
    window->addChild(question);

    SuggestButton* suggest = SuggestButton::create(WindowArt::kButtonNormal, WindowArt::kButtonPressed);
    suggest->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    // Placed from the question's box, so it moves along when kQuestionWidth changes.
    suggest->setPosition(question->getBoundingBox().getMaxX() + 40.f, b - 240.f);
    window->addChild(suggest);
    LocLabel* suggestText = LocLabel::createWithSystemFont("Suggest", font, 38.f);
    suggestText->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    suggestText->setPosition(suggest->getContentSize().width * 0.5f, suggest->getContentSize().height * 0.5f);
    suggestText->setColor(WindowArt::kButtonText);
    suggest->addChild(suggestText);

    // Passes the height of the close button's middle: it hangs from its top edge, and 1.2 repeats
    // the scale set on it above, so the two must change together.
    addGrownUps(closeAt.y - closeIcon->getContentSize().height * 1.2f * 0.5f);
    return true;
}

void LanguagesLayer::addGrownUps(float buttonY) {
    const std::string font = TextureManager::shared()->getSystemFontName(MainFont);
    // Across from the close button, on the same line.
    engine::Button* button = engine::Button::create(WindowArt::kButtonNormal, WindowArt::kButtonPressed);
    button->setAnchorPoint(engine::Vec2(0.f, 0.5f));
    button->setPosition(engine::Vec2(kGrownUpsButtonX, buttonY));
    button->addClickEventListener([this](engine::Ref*) { showGrownUps(true); });
    // Drawn above the page's level of 5, yet it does not show over the page, since showGrownUps()
    // hides it there.
    window->addChild(button, 10);
    LocLabel* text = LocLabel::createWithSystemFont("Grown-ups", font, 38.f);
    text->setDimensions(button->getContentSize().width - 20.f, button->getContentSize().height);
    text->setShrinkToFit(true);
    text->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    text->setPosition(button->getContentSize().width * 0.5f, button->getContentSize().height * 0.5f);
    text->setColor(WindowArt::kButtonText);
    button->addChild(text);
    grownUpsButton = button;

    grownUps = GrownUpsPanel::create(window->getContentSize(), [this] { showGrownUps(false); });
    // Hidden from the start, so the window opens on the language list.
    grownUps->setShown(false);
    window->addChild(grownUps, kGrownUpsPageZ);
}

void LanguagesLayer::showGrownUps(bool shown) {
    // The language page's parts hide, so none of them answers a touch through the other page.
    for (engine::Node* child : window->getChildren()) {
        // Turning back shows every other child of the window, so a part that was hidden for a
        // reason of its own would reappear here.
        if (child != closeButton && child != grownUps) child->setVisible(!shown);
    }
    grownUps->setShown(shown);
}

void LanguagesLayer::showCheckedEntry() {
    // The list opens on the ticked language, in its middle as far as the list's ends allow.
    scrollView->forceDoLayout();
    for (FlagRadioBtn* entry : flagButtons) {
        if (!entry->isChecked()) continue;
        const float view = scrollView->getContentSize().height;
        const float inner = scrollView->getInnerContainerSize().height;
        const float middle = entry->getBoundingBox().getMidY();
        // The container's y that brings the entry's middle to the view's middle, held between the
        // list's two ends. With a view of 560 and an inner height of 1114 the range is -554 to 0:
        // a middle at 800 gives -520, one at 1000 gives -720 and is held at -554. The inner min
        // keeps the lower bound from passing 0 when the list is shorter than the view, as
        // std::clamp requires.
        const float y = std::clamp(view * 0.5f - middle, std::min(0.f, view - inner), 0.f);
        scrollView->setInnerContainerPosition(engine::Vec2(0.f, y));
    }
}

void LanguagesLayer::onEntryTapped(FlagRadioBtn* entry) {
    // Clearing all entries first leaves exactly one checked, also when the tapped one already was.
    for (FlagRadioBtn* each : flagButtons) each->setUnchecked();
    entry->setChecked();
    SoundManager::shared()->playEffectByName(WindowArt::kChoiceSound, false);
    SettingsManager::shared()->setLanguage(entry->getLanguage());
    // Must follow setLanguage(): fitName() compares each entry with the stored language to decide
    // between one name and two.
    for (FlagRadioBtn* each : flagButtons) each->fitName();
}

void LanguagesLayer::show() {
    const float g = ViewSettings::getGuiScale();
    // Lets the window and its parts fade along with the layer's own opacity.
    setCascadeOpacityEnabled(true);
    setOpacity(0);
    window->setScale(g * 0.5f);
    window->runAction(engine::ScaleTo::create(kSeconds, g));
    runAction(engine::FadeIn::create(kSeconds));
}

void LanguagesLayer::close() {
    const float g = ViewSettings::getGuiScale();
    window->runAction(engine::EaseExponentialIn::create(
        engine::Spawn::create(engine::ScaleTo::create(kSeconds, g * 0.5f), engine::FadeOut::create(kSeconds))));
    // The fade lasts as long as the window's shrinking, so the layer goes when both are done.
    // Pointers to the layer or its parts must not be used after that unless they were retained.
    runAction(engine::Sequence::create(engine::FadeOut::create(kSeconds), engine::RemoveSelf::create(true)));
}

}  // namespace Game
