#pragma once
// A short-lived message panel that fades out by itself; touches pass through.
#include <string>

#include "engine/Layer.h"

namespace engine {
class Label;
class Scale9Sprite;
}  // namespace engine

namespace Game {

class Toast : public engine::Layer {
public:
    // The key's text in the current language.
    static Toast* create(const std::string& key);
    static Toast* createWithString(const std::string& text);

    engine::Scale9Sprite* getPanel() const { return panel; }
    engine::Label* getMessageLabel() const { return message; }

private:
    engine::Scale9Sprite* panel = nullptr;
    engine::Label* message = nullptr;
};

}  // namespace Game
