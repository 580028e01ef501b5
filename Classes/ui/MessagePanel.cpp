#include "ui/MessagePanel.h"

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scale9Sprite.h"
#include "services/TextureManager.h"

namespace Game {

namespace {

// The card's corners and rim, in pixels of its texture: they keep their size as the card stretches.
const engine::Rect kCardInsets(56.f, 56.f, 48.f, 42.f);

// Black, centred, wrapped at a share of the panel's width.
engine::Label* createMessageLabel(const std::string& text, float panelWidth) {
    const std::string font = TextureManager::shared()->getSystemFontName(MainFont);
    // Height 0 sets no limit on the number of lines; only the width is bound, so a panel 600 wide
    // wraps its text at 480.
    engine::Label* label = engine::Label::createWithSystemFont(
        text, font, kMessageFontSize, engine::Size(kMessageWidthShare * panelWidth, 0.f),
        engine::TextHAlignment::CENTER);
    label->setColor(engine::Color3B(0, 0, 0));
    return label;
}

}  // namespace

engine::Scale9Sprite* createMessagePanel(const engine::Size& size, float scale, const std::string& text,
                                         engine::Label** labelOut) {
    const TextureInfo card = TextureManager::shared()->getTextureInfo(MessagePanel);
    engine::Scale9Sprite* panel = engine::Scale9Sprite::create(card.fileName, card.rect, kCardInsets);
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    panel->setContentSize(size);
    panel->setScale(scale);
    panel->setPosition(window.width * 0.5f, window.height * 0.5f);
    panel->setCascadeOpacityEnabled(true);

    engine::Label* label = createMessageLabel(text, size.width);
    label->setPosition(size.width * 0.5f, size.height * 0.5f);
    panel->addChild(label);
    if (labelOut) *labelOut = label;
    return panel;
}

}  // namespace Game
