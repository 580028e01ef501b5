/*
 * Shows a message panel at the GUI scale and lets two timed actions end it: one on the panel fades
 * it out, the other on the layer removes the whole toast. Both start at creation, so the caller
 * has nothing to stop.
 */
#include "ui/Toast.h"

#include "engine/Actions.h"
#include "engine/Scale9Sprite.h"
#include "services/Localized.h"
#include "shell/ViewSettings.h"
#include "ui/MessagePanel.h"

namespace Game {

namespace {
const engine::Size kPanelSize(700.f, 200.f);
constexpr float kPanelScale = 1.1f;
constexpr float kFadeDelay = 0.1f;
constexpr float kFadeSeconds = 0.7f;
// Equals kFadeDelay + kFadeSeconds (0.1 + 0.7), so the toast goes just as the fade ends. A shorter
// life would cut the fade off.
constexpr float kLifeSeconds = 0.8f;
}  // namespace

Toast* Toast::create(const std::string& key) {
    return createWithString(vx::localized::shared()->getLocString(key.c_str()));
}

Toast* Toast::createWithString(const std::string& text) {
    Toast* toast = engine::createAutoreleased<Toast>();
    if (!toast) {
        return nullptr;
    }
    const float g = ViewSettings::getGuiScale();
    toast->panel = createMessagePanel(kPanelSize, kPanelScale * g, text, &toast->message);
    toast->addChild(toast->panel);
    toast->panel->runAction(
        engine::Sequence::create(engine::DelayTime::create(kFadeDelay), engine::FadeOut::create(kFadeSeconds)));
    toast->runAction(engine::Sequence::create(engine::DelayTime::create(kLifeSeconds), engine::RemoveSelf::create(true)));
    return toast;
}

}  // namespace Game
