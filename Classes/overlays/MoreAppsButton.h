#pragma once
// One of the makers' other apps: its picture, its name under it, and a tap
// that opens its web link outside the app.
#include <string>

#include "engine/Button.h"

namespace engine {
class Label;
}

namespace Game {

enum MoreAppsButtonType : int {
    MoreApp1 = 0,
    MoreApp2 = 1,
    MoreApp3 = 2,
    MoreApp4 = 3,
};

class MoreAppsButton : public engine::Button {
public:
    static MoreAppsButton* create(MoreAppsButtonType type);

    // From the build settings; empty for an unknown type or when the settings lack it.
    const std::string& getLink() const { return link; }
    engine::Label* getNameLabel() const { return nameLabel; }

private:
    std::string link;
    engine::Label* nameLabel = nullptr;
};

}  // namespace Game
