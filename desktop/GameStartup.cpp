/*
 * Hands the host a Game::AppDelegate, owned through its engine::Application base.
 */
#include "GameStartup.h"

#include "AppDelegate.h"

namespace host {

std::unique_ptr<engine::Application> createGameApplication() { return std::make_unique<Game::AppDelegate>(); }

}  // namespace host
