#include "GameStartup.h"

#if __has_include("shell/AppDelegate.h")
#include "shell/AppDelegate.h"
#define TOYPHONE_HAS_GAME 1
#endif

namespace host {

std::unique_ptr<engine::Application> createGameApplication() {
#ifdef TOYPHONE_HAS_GAME
    return std::make_unique<AppDelegate>();
#else
    return nullptr;
#endif
}

}  // namespace host
