#pragma once
// The phone's start-up hook: creates the game's application object.
#include <memory>

#include "engine/Application.h"

namespace host {

// The game's application object, as the phone's start-up hook creates it.
std::unique_ptr<engine::Application> createGameApplication();

}  // namespace host
