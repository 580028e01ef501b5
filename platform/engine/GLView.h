#pragma once
// The window view: window size in points, and the entry of input into the
// engine. The host's window subclasses it; HeadlessGLView serves tests and
// headless runs. Touch locations are window points, origin bottom-left.
#include <functional>
#include <map>
#include <string>

#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class Touch;

class GLView : public Ref {
public:
    using Factory = std::function<GLView*(const std::string& title)>;
    // A view for the platform: the host installs a factory for its window; without one the
    // view is headless (450 x 900). Autoreleased.
    static GLView* create(const std::string& title);
    static void setFactory(Factory factory);

    ~GLView() override;
    virtual Size getFrameSize() const { return frameSize_; }
    virtual void setFrameSize(float width, float height) { frameSize_ = Size(width, height); }
    Size getVisibleSize() const { return getFrameSize(); }
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    const std::string& getTitle() const { return title_; }

    virtual bool isOpenGLReady() const { return true; }
    // Closes the window (the director has ended).
    virtual void end() {}
    // Reads pending input and hands it to handle*() (the host's window).
    virtual void pollEvents() {}
    virtual void swapBuffers() {}
    virtual bool windowShouldClose() const { return false; }

    // Input, delivered through the director's event dispatcher. A begin for an id that is
    // still down cancels the old touch first; moves and ends of unknown ids are ignored.
    void handleTouchBegin(int id, float x, float y);
    void handleTouchMove(int id, float x, float y);
    void handleTouchEnd(int id, float x, float y);
    void handleTouchCancel(int id, float x, float y);
    void handleKey(EventKeyboard::KeyCode code, bool pressed);
    void handleKey(int code, bool pressed) { handleKey(EventKeyboard::KeyCode(code), pressed); }
    std::size_t activeTouchCount() const { return touches_.size(); }

protected:
    GLView() = default;
    bool initView(const std::string& title, const Size& frameSize);

private:
    void deliver(EventTouch::EventCode code, Touch* touch);
    void finish(int id, float x, float y, EventTouch::EventCode code);

    std::string title_;
    Size frameSize_;
    std::map<int, Touch*> touches_;  // retained
};

class HeadlessGLView : public GLView {
public:
    static HeadlessGLView* create(const Size& frameSize, const std::string& title = "headless");
    bool init(const Size& frameSize, const std::string& title) { return initView(title, frameSize); }
};

}  // namespace engine
