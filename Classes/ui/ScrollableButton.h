#pragma once
// A texture button that keeps its normal look while pressed, for content that
// scrolls under the finger.
#include <string>

#include "engine/Button.h"

namespace Game {

class ScrollableButton : public engine::Button {
public:
    static ScrollableButton* create(const std::string& normal, const std::string& pressed,
                                    const std::string& disabled,
                                    engine::Widget::TextureResType type = engine::Widget::TextureResType::LOCAL);
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
              engine::Widget::TextureResType type) override;

protected:
    void onPressStateChangedToPressed() override {}
};

}  // namespace Game
