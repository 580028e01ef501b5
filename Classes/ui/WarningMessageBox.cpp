/*
 * Opens a modal box in one call: the layer darkens while the panel grows and fades in, and a sound
 * plays. The close button runs close(), which plays the panel's animation backwards and then
 * removes the whole layer. Opening and closing share kSeconds, so the dimming and the panel stay
 * in step.
 */
#include "ui/WarningMessageBox.h"

#include "engine/Actions.h"
#include "engine/Label.h"
#include "engine/Scale9Sprite.h"
#include "services/Localized.h"
#include "services/SoundManager.h"
#include "shell/ViewSettings.h"
#include "ui/IconButton.h"
#include "ui/MessagePanel.h"

namespace Game {

namespace {
const engine::Size kPanelSize(560.f, 200.f);
constexpr float kSmallScale = 0.5f;
constexpr float kOpenScale = 1.1f;
constexpr float kSeconds = 0.2f;
constexpr uint8_t kDimOpacity = 200;
const char* const kSound = "warning_message";
}  // namespace

WarningMessageBox* WarningMessageBox::create(const std::string& key, bool hideClose) {
    return createWithString(vx::localized::shared()->getLocString(key.c_str()), hideClose);
}

WarningMessageBox* WarningMessageBox::createWithString(const std::string& text, bool hideClose) {
    // Starts fully transparent, so that the FadeTo below can darken the screen gradually up to
    // kDimOpacity.
    auto* box = createModal<WarningMessageBox>(engine::Color4B(0, 0, 0, 0));
    if (!box) {
        return nullptr;
    }
    const float g = ViewSettings::getGuiScale();

    box->panel = createMessagePanel(kPanelSize, kSmallScale * g, text, &box->message);
    box->addChild(box->panel);
    box->runAction(engine::FadeTo::create(kSeconds, kDimOpacity));
    box->panel->runAction(engine::EaseExponentialOut::create(
        engine::Spawn::create(engine::ScaleTo::create(kSeconds, kOpenScale * g), engine::FadeIn::create(kSeconds))));

    // The callback holds a plain pointer to the box. The button hangs under the box's panel, so it
    // is part of what it closes.
    box->closeButton = IconButton::create(IconButtonType::Close, [box](IconButton*, bool) { box->close(); });
    box->closeButton->setPosition(kPanelSize.width, kPanelSize.height);
    box->closeButton->setScale(IconButton::scaleMultiplier());
    // With hideClose the button is hidden, not left out, so getCloseButton() still returns it.
    box->closeButton->setVisible(!hideClose);
    box->panel->addChild(box->closeButton);

    box->setLocalZOrder(1);
    SoundManager::shared()->playEffectByName(kSound, false);
    return box;
}

void WarningMessageBox::close() {
    panel->runAction(engine::EaseExponentialIn::create(engine::Spawn::create(
        engine::ScaleTo::create(kSeconds, kSmallScale * ViewSettings::getGuiScale()), engine::FadeOut::create(kSeconds))));
    // The removal waits for a fade as long as the panel's closing animation. Running it earlier
    // would take the panel away in mid-shrink.
    runAction(engine::Sequence::create(engine::FadeOut::create(kSeconds), engine::RemoveSelf::create(true)));
}

}  // namespace Game
