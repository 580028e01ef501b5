/*
 * Asks the engine's application object for the language code, tolerating a missing application.
 */
#include "services/DeviceLanguage.h"

#include "engine/Application.h"

namespace vx {

std::string deviceLanguageCode() {
    engine::Application* app = engine::Application::getInstance();
    return app ? app->getCurrentLanguageCode() : std::string();
}

}  // namespace vx
