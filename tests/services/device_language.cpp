#include <string>

#include "engine/Application.h"

namespace {

// The services read the device language from the application object, as on a phone.
class TestApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
};

}  // namespace

void setDeviceLanguage(const std::string& code) {
    static TestApplication application;
    engine::Application::setCurrentLanguageCode(code);
}
