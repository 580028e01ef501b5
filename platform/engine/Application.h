#pragma once
// The application base: the hooks the platform calls through the life of the
// app. One instance per process; the host (or a test) creates the game's
// subclass and drives it: launch(), then frames, background and foreground.
#include <string>

namespace engine {

struct GLContextAttrs {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
};

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    // The live instance, or null.
    static Application* getInstance();

    // Asked before the window exists; an override calls setGLContextAttrs().
    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    // What the platform calls: the context attributes hook, then the launch hook (once).
    bool launch();
    void enterBackground();
    void enterForeground();
    bool hasLaunched() const { return launched_; }

    // Two-letter device language code ("en", "de", ...), set by the host.
    std::string getCurrentLanguageCode() const;
    static void setCurrentLanguageCode(const std::string& code);
    static void setKeepScreenOn(bool on);
    static bool isKeepScreenOn();

private:
    bool launched_ = false;
};

}  // namespace engine
