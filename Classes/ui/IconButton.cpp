/*
 * Creates icon buttons from a table of textures per type and reports each release along with
 * whether the press lasted long enough. create() settles needLongPress once; onTouch() stamps
 * pressStart when the touch begins and judges it when the touch ends, leaving it to the callback
 * what a short press means.
 */
#include "ui/IconButton.h"

#include "engine/Clock.h"
#include "services/TextureManager.h"

namespace Game {

namespace {

struct IconLook {
    IconButtonType type;
    TextureNames normal;
    TextureNames pressed;
    bool alwaysLongPress;
};

const IconLook kLooks[] = {
    {IconButtonType::Close, IconCloseNormal, IconClosePressed, false},
    {IconButtonType::Home, IconHomeNormal, IconHomePressed, false},
    {IconButtonType::LanguageMenu, LanguageButtonNormal, LanguageButtonPressed, true},
};

// A type without a row gets the Close look.
const IconLook& lookOf(IconButtonType type) {
    for (const IconLook& look : kLooks) {
        if (look.type == type) return look;
    }
    return kLooks[0];
}

}  // namespace

IconButton* IconButton::create(IconButtonType type, Callback callback, bool longPress) {
    auto* button = new (std::nothrow) IconButton();
    if (!button) {
        return nullptr;
    }
    const IconLook& look = lookOf(type);
    button->needLongPress = look.alwaysLongPress || longPress;
    std::shared_ptr<TextureManager> textures = TextureManager::shared();
    button->init(textures->getTextureFileName(look.normal), textures->getTextureFileName(look.pressed), "",
                 engine::Widget::TextureResType::LOCAL);
    button->autorelease();
    // The button is captured as a bare pointer because it holds this listener itself; a retaining
    // capture would keep it alive for good.
    button->addTouchEventListener([button, callback = std::move(callback)](engine::Ref*, engine::Widget::TouchEventType event) {
        button->onTouch(event, callback);
    });
    return button;
}

void IconButton::onTouch(engine::Widget::TouchEventType type, const Callback& callback) {
    switch (type) {
        case engine::Widget::TouchEventType::BEGAN:
            if (needLongPress) pressStart = engine::Clock::nowMillis();
            break;
        case engine::Widget::TouchEventType::ENDED:
            // The callback runs for short presses too, with false: begun at 5000, a release at
            // 7999 gives false and one at 8000 gives true.
            if (callback) callback(this, !needLongPress || engine::Clock::nowMillis() >= pressStart + kLongPressMs);
            break;
        case engine::Widget::TouchEventType::MOVED:
        // A cancelled touch reports nothing, and the next BEGAN overwrites the old pressStart.
        case engine::Widget::TouchEventType::CANCELED:
            break;
    }
}

}  // namespace Game
