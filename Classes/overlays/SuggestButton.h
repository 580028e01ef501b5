#pragma once
// A picture button that opens an e-mail of suggestions to the makers.
#include <string>

#include "engine/Button.h"

namespace Game {

class SuggestButton : public engine::Button {
public:
    static SuggestButton* create(const std::string& normalTexture, const std::string& pressedTexture);
    using engine::Button::init;
    bool init(const std::string& normalTexture, const std::string& pressedTexture);
};

}  // namespace Game
