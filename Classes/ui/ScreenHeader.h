#pragma once
// The top of every full-screen screen: the header strip and the Home button
// below it, at the place the view settings give.
#include <functional>

namespace engine {
class Node;
}

namespace Game {

class Header;
class IconButton;

// The header at z-order 1 of the screen.
Header* addScreenHeader(engine::Node* screen);
// The Home button at the exit position (z-order 2, scale 1.2 g, top-right anchor), calling
// `onTap` (the screen's close()) when tapped.
IconButton* addHomeButton(engine::Node* screen, std::function<void()> onTap);

}  // namespace Game
