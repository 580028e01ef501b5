#pragma once
// The round icon button of every screen and window. It can demand a press
// held for 3 seconds before it counts (the grown-ups' gate).
#include <cstdint>
#include <functional>

#include "engine/Button.h"

namespace Game {

enum class IconButtonType { Close, Home, LanguageMenu };

class IconButton : public engine::Button {
public:
    // Receives the button and whether the press was held long enough (always true for a
    // button without the long press).
    using Callback = std::function<void(IconButton* button, bool heldLongEnough)>;

    static constexpr int64_t kLongPressMs = 3000;

    // `longPress` forces the long press on any type; LanguageMenu always has it.
    static IconButton* create(IconButtonType type, Callback callback, bool longPress = false);
    // The warning box scales its close button by this.
    static float scaleMultiplier() { return 0.9f; }

    bool needsLongPress() const { return needLongPress; }

private:
    void onTouch(engine::Widget::TouchEventType type, const Callback& callback);

    int64_t pressStart = 0;
    bool needLongPress = false;
};

}  // namespace Game
