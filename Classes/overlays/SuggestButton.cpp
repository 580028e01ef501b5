/*
 * Sets up a two-picture button whose click opens the mail composer with the support address, the
 * suggestion subject and an empty body.
 */
#include "overlays/SuggestButton.h"

#include <new>

#include "bridges/Helper.h"
#include "data/GameTables.h"
#include "overlays/ShareTexts.h"

namespace Game {

SuggestButton* SuggestButton::create(const std::string& normalTexture, const std::string& pressedTexture) {
    auto* button = new (std::nothrow) SuggestButton();
    if (!button || !button->init(normalTexture, pressedTexture)) {
        // Also reached when the allocation gave null, where delete does nothing. A button whose
        // init failed is not autoreleased yet, so it is freed here.
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

bool SuggestButton::init(const std::string& normalTexture, const std::string& pressedTexture) {
    if (!engine::Button::init(normalTexture, pressedTexture, "", engine::Widget::TextureResType::LOCAL)) return false;
    addClickEventListener([](engine::Ref*) {
        vx::Helper::shared()->presentEmailComposer({gamemetadata::supportEmail(), suggestionSubject(), "", {}});
    });
    return true;
}

}  // namespace Game
