/*
 * Forwards creation and set-up to the engine's button unchanged; what differs is the empty
 * pressed-state override in the class, which skips the engine's change of look.
 */
#include "ui/ScrollableButton.h"

namespace Game {

ScrollableButton* ScrollableButton::create(const std::string& normal, const std::string& pressed,
                                           const std::string& disabled, engine::Widget::TextureResType type) {
    return engine::createAutoreleased<ScrollableButton>(normal, pressed, disabled, type);
}

bool ScrollableButton::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                            engine::Widget::TextureResType type) {
    return engine::Button::init(normal, pressed, disabled, type);
}

}  // namespace Game
