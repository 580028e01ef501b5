#pragma once
// A small white panel with a message, a close button and a warning sound,
// over a darkened, untouchable screen. Nothing closes it but its button.
#include <string>

#include "ui/ModalLayer.h"

namespace engine {
class Label;
class Scale9Sprite;
}  // namespace engine

namespace Game {

class IconButton;

class WarningMessageBox : public ModalLayer {
public:
    // The key's text in the current language.
    static WarningMessageBox* create(const std::string& key, bool hideClose);
    static WarningMessageBox* createWithString(const std::string& text, bool hideClose);

    engine::Scale9Sprite* getPanel() const { return panel; }
    IconButton* getCloseButton() const { return closeButton; }
    engine::Label* getMessageLabel() const { return message; }

private:
    void close();

    engine::Scale9Sprite* panel = nullptr;
    IconButton* closeButton = nullptr;
    engine::Label* message = nullptr;
};

}  // namespace Game
