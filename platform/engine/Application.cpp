/*
 * Holds the process-wide state behind both Application and Device: the live instance, the context
 * attributes, the language code, and the keep-awake flag with its handler. A launch runs the
 * attributes hook before the launch hook, so what a subclass stores in the first can be read back
 * afterwards. The screen setting goes from Application to Device, which records it and tells the
 * installed handler. None of this state is locked.
 */
#include "engine/Application.h"

#include "engine/Device.h"
#include "engine/Log.h"

namespace engine {
namespace {
Application* instance = nullptr;
GLContextAttrs contextAttrs;
std::string& languageCode() {
    static std::string code = "en";
    return code;
}
bool keepScreenOn = false;
std::function<void(bool)>& keepScreenOnHandler() {
    static std::function<void(bool)> handler;
    return handler;
}
}  // namespace

Application::Application() {
    if (instance) log("Application: a second instance replaces the first");
    instance = this;
}

Application::~Application() {
    // A replaced instance may die after its successor was created, and must not clear the
    // successor's pointer.
    if (instance == this) instance = nullptr;
}

Application* Application::getInstance() { return instance; }

void Application::setGLContextAttrs(const GLContextAttrs& attrs) { contextAttrs = attrs; }

GLContextAttrs Application::getGLContextAttrs() { return contextAttrs; }

bool Application::launch() {
    if (launched_) return true;
    // Set before the hooks run, so a launch() made from inside one returns at once instead of
    // recursing.
    launched_ = true;
    initGLContextAttrs();
    return applicationDidFinishLaunching();
}

void Application::enterBackground() { applicationDidEnterBackground(); }

void Application::enterForeground() { applicationWillEnterForeground(); }

std::string Application::getCurrentLanguageCode() const { return languageCode(); }

void Application::setCurrentLanguageCode(const std::string& code) { languageCode() = code; }

void Application::setKeepScreenOn(bool on) { Device::setKeepScreenOn(on); }

bool Application::isKeepScreenOn() { return Device::isKeepScreenOn(); }

void Device::setKeepScreenOn(bool on) {
    keepScreenOn = on;
    if (keepScreenOnHandler()) keepScreenOnHandler()(on);
}

bool Device::isKeepScreenOn() { return keepScreenOn; }

void Device::setKeepScreenOnHandler(std::function<void(bool)> handler) {
    keepScreenOnHandler() = std::move(handler);
    // A handler installed late is told the current value at once, so a setting made before it
    // existed still reaches it.
    if (keepScreenOnHandler()) keepScreenOnHandler()(keepScreenOn);
}

}  // namespace engine
