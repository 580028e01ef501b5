/*
 * Puts the strip and the Home button on a screen as its children, the button one z-order higher so
 * that it draws over the strip.
 */
#include "ui/ScreenHeader.h"

#include <utility>

#include "shell/ViewSettings.h"
#include "ui/Header.h"
#include "ui/IconButton.h"

namespace Game {

namespace {
constexpr int kHeaderZ = 1;
constexpr int kBackButtonZ = 2;
constexpr float kBackButtonScale = 1.2f;
}  // namespace

Header* addScreenHeader(engine::Node* screen) {
    Header* header = Header::create();
    screen->addChild(header, kHeaderZ);
    return header;
}

IconButton* addHomeButton(engine::Node* screen, std::function<void()> onTap) {
    IconButton* button =
        IconButton::create(IconButtonType::Home, [onTap = std::move(onTap)](IconButton*, bool) {
            // Calling an empty std::function throws, so a screen may pass none and the tap does
            // nothing.
            if (onTap) onTap();
        });
    button->setScale(kBackButtonScale * ViewSettings::getGuiScale());
    button->setAnchorPoint(engine::Vec2(1.f, 1.f));
    button->setPosition(ViewSettings::getExitPos());
    screen->addChild(button, kBackButtonZ);
    return button;
}

}  // namespace Game
