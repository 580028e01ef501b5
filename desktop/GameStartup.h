#pragma once
// The phone's start-up hook: creates the game's application object.
#include <memory>

#include "engine/Application.h"

namespace host {

// The game's application object; null while the game has none (the host then shows a skeleton).
std::unique_ptr<engine::Application> createGameApplication();

}  // namespace host
