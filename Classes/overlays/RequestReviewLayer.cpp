#include "overlays/RequestReviewLayer.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Label.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "overlays/ShareTexts.h"
#include "overlays/SocialButton.h"
#include "overlays/SuggestButton.h"
#include "services/Localized.h"
#include "services/TextureManager.h"
#include "shell/ScreenFlow.h"
#include "shell/ViewSettings.h"
#include "skeleton/SkeletonNode.h"
#include "ui/IconButton.h"

namespace Game {

namespace {

const engine::Color4B kBackdrop(0, 0, 0, 155);
const engine::Color4B kTextOutline(23, 52, 110, 255);
const char* const kBackgroundSkin = "boy_home";
const char* const kSuggestNormal = "textures/request_review/suggest_normal.png";
const char* const kSuggestPressed = "textures/request_review/suggest_pressed.png";
constexpr float kTextSize = 45.f;
constexpr float kSuggestTextSize = 38.f;
constexpr float kRowGap = 20.f;
// The panel behind the words and buttons, from above the rate button to under the suggestion button.
const engine::Size kPanelSize(740.f, 880.f);
const engine::Rect kPanelInsets(60.f, 60.f, 80.f, 80.f);
const engine::Size kTextBox(680.f, 100.f);

// The y values here, in kDividerYs and in init() count from the centre of the screen in design
// units. Together they form one column in steps of 100, from the rate button at 350 down to the
// suggestion button at -350, so a new row means moving its neighbours.
struct TextLine {
    const char* key;
    float y;
};
const TextLine kTexts[] = {
    {"Rate us", 250.f},
    {"Share with your friends", 50.f},
    {"What else we can do to improve?", -250.f},
};
const float kDividerYs[] = {150.f, -150.f};
// Left to right from x = -250.
const SocialButtonType kShareRow[] = {SocialButtonType::Facebook, SocialButtonType::Twitter,
                                      SocialButtonType::GooglePlus, SocialButtonType::Share,
                                      SocialButtonType::Website};
constexpr float kShareRowX = -250.f;
constexpr float kShareRowY = -50.f;

// The key is looked up when the label is made, so the text keeps the language of that moment.
engine::Label* whiteLabel(const char* key, float size) {
    engine::Label* label = engine::Label::createWithSystemFont(
        vx::localized::shared()->getLocString(key), TextureManager::shared()->getSystemFontName(MainFont), size);
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setTextColor(engine::Color4B(255, 255, 255, 255));
    // The window lies on the bright sky of the background skeleton: a dark border keeps the white
    // words readable there.
    label->enableOutline(kTextOutline, 3);
    return label;
}

}  // namespace

RequestReviewLayer* RequestReviewLayer::create(bool exitMode) {
    auto* layer = createModal<RequestReviewLayer>(kBackdrop);
    if (layer) layer->init(exitMode);
    return layer;
}

bool RequestReviewLayer::init(bool exitModeOn) {
    exitMode = exitModeOn;
    const float g = ViewSettings::getGuiScale();
    const engine::Size window = engine::Director::getInstance()->getWinSize();

    // The window itself stays on the window: moved up by the origin offset, as once laid out, its
    // top (the close button) left a cut screen and the home screen showed below it. Only the
    // background follows the canvas, as the home screen's own does.
    placeScreenLayer(addScreenBackground(this, kBackgroundSkin));

    engine::Node* container = engine::Node::create();
    container->setScale(g);
    container->setPosition(window.width * 0.5f, window.height * 0.5f);
    addChild(container);
    const TextureInfo panelTexture = TextureManager::shared()->getTextureInfo(ReviewPanel);
    panel = engine::Scale9Sprite::create(panelTexture.fileName, panelTexture.rect, kPanelInsets);
    panel->setContentSize(kPanelSize);
    panel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    container->addChild(panel, -1);

    IconButton* closeButton = IconButton::create(IconButtonType::Close, [this](IconButton*, bool) {
        if (exitMode) {
            endAppFromWindow("RequestReviewLayer");
        } else {
            close();
        }
    });
    closeButton->setScale(g * 1.2f);
    closeButton->setAnchorPoint(engine::Vec2(1.f, 1.f));
    // At the canvas's top-right corner, which is the window's own unless the window is wider or
    // taller than the canvas.
    const engine::Point corner = ViewSettings::canvasToWindow(engine::Point(800.f, 1600.f));
    const float top = std::min(window.height, corner.y);
    closeButton->setPosition(corner.x - 50.f * g, top - 150.f * g);
    addChild(closeButton, 1);

    SocialButton* rate = SocialButton::create(SocialButtonType::Rate, false);
    rate->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    rate->setPosition(0.f, 350.f);
    container->addChild(rate);

    for (const TextLine& text : kTexts) {
        engine::Label* label = whiteLabel(text.key, kTextSize);
        // Long translations wrap, then shrink, inside the panel and between their neighbours.
        label->setDimensions(kTextBox.width, kTextBox.height);
        label->setAlignment(engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
        label->setShrinkToFit(true);
        label->setPosition(0.f, text.y);
        container->addChild(label);
    }
    for (float y : kDividerYs) {
        engine::Sprite* divider = TextureManager::shared()->createSprite(ReviewLine);
        divider->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        divider->setPosition(0.f, y);
        container->addChild(divider);
    }

    float x = kShareRowX;
    for (SocialButtonType type : kShareRow) {
        SocialButton* button = SocialButton::create(type, false);
        button->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        button->setPosition(x, kShareRowY);
        container->addChild(button);
        x += button->getContentSize().width + kRowGap;
    }

    SuggestButton* suggest = SuggestButton::create(kSuggestNormal, kSuggestPressed);
    suggest->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    suggest->setPosition(0.f, -350.f);
    container->addChild(suggest);
    engine::Label* suggestText = whiteLabel("Suggest", kSuggestTextSize);
    suggestText->setPosition(suggest->getContentSize().width * 0.5f, suggest->getContentSize().height * 0.5f);
    suggest->addChild(suggestText);

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        if (code != engine::EventKeyboard::KeyCode::KEY_BACK) return;
        // The window answers the back key; the screen beneath must not act on it too.
        event->stopPropagation();
        onBackReleased();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void RequestReviewLayer::close() {
    if (exitMode) {
        endAppFromWindow("RequestReviewLayer");
        return;
    }
    dissapear();
}

// Unlike close(), the back key takes the layer away at once, without the closing animation. The
// removal stands last because the layer may not outlive it.
void RequestReviewLayer::onBackReleased() {
    if (exitMode) {
        endAppFromWindow("RequestReviewLayer");
        return;
    }
    removeFromParent();
}

void RequestReviewLayer::onExit() {
    // The listener's callback holds a plain pointer to the layer, so it must not stay registered
    // once the layer has left. The false limits the removal to the layer's own listeners and
    // leaves those of its children alone.
    getEventDispatcher()->removeEventListenersForTarget(this, false);
    BaseWindow::onExit();
}

}  // namespace Game
