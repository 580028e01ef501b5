#pragma once
// A picture button with one fixed sharing or linking action, optionally behind
// the grown-ups' 3-second press.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Button.h"

namespace Game {

enum class SocialButtonType : int {
    Facebook = 0,
    Twitter = 1,
    GooglePlus = 2,
    Email = 3,
    Website = 4,
    Rate = 5,
    None = 6,
    Share = 7,
};

class SocialButton : public engine::Button {
public:
    static constexpr int64_t kLongPressMs = 3000;

    static SocialButton* create(SocialButtonType type, bool needsLongPress);

    SocialButtonType getType() const { return type; }
    bool needsLongPress() const { return longPress; }

private:
    void onTouch(engine::Widget::TouchEventType event);
    void runTapAction();

    int64_t pressStartTime = 0;
    SocialButtonType type = SocialButtonType::None;
    bool longPress = false;
    std::string shareText;
    std::string mailText;
    std::string mailSubject;
};

}  // namespace Game
