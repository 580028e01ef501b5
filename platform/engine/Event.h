/*
 * Carries an occurrence from the code that raises it to the listeners that want it. The base class
 * holds the kind plus two pieces of delivery state, the stop flag and the current node, which
 * EventDispatcher rewrites as it walks the listeners; the subclasses add the payload. Since that
 * state is reset for every dispatch, one event object can be sent again.
 */
#pragma once
// Events handed to listeners: touches, keys and named custom events.
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class Node;
class Touch;

class Event {
public:
    enum class Type { Touch, Keyboard, Custom };
    // The dispatcher picks a static_cast from this type, so a subclass has to pass the type that
    // matches its own class.
    explicit Event(Type type) : type_(type) {}
    virtual ~Event() = default;
    Type getType() const { return type_; }
    // Later listeners do not get this event.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    // The node of the scene-graph listener being called (null for fixed-priority listeners).
    Node* getCurrentTarget() const { return currentTarget_; }
    void setCurrentTarget(Node* node) { currentTarget_ = node; }
    // Also called between the touches of one event, so stopping one finger leaves the next
    // unaffected.
    void resetPropagation() { stopped_ = false; }

private:
    Type type_;
    bool stopped_ = false;
    Node* currentTarget_ = nullptr;
};

class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };
    EventTouch() : Event(Type::Touch) {}
    EventCode getEventCode() const { return code_; }
    void setEventCode(EventCode code) { code_ = code; }
    const std::vector<Touch*>& getTouches() const { return touches_; }
    // Copies the pointers without retaining the touches.
    void setTouches(const std::vector<Touch*>& touches) { touches_ = touches; }

private:
    EventCode code_ = EventCode::BEGAN;
    std::vector<Touch*> touches_;
};

class EventKeyboard : public Event {
public:
    // Codes the host maps its keys to. The device's back key is code 6.
    enum class KeyCode : int {
        KEY_NONE = 0,
        KEY_PAUSE = 1,
        KEY_SCROLL_LOCK = 2,
        KEY_PRINT = 3,
        KEY_SYSREQ = 4,
        KEY_BREAK = 5,
        KEY_ESCAPE = 6,
        // Shares value 6 with KEY_ESCAPE, so a listener cannot tell them apart and a switch can
        // name just one.
        KEY_BACK = 6,
        KEY_BACKSPACE = 7,
        KEY_TAB = 8,
        KEY_BACK_TAB = 9,
        KEY_RETURN = 10,
        KEY_ENTER = 35,
        KEY_SPACE = 59,
        KEY_LEFT_ARROW = 26,
        KEY_RIGHT_ARROW = 27,
        KEY_UP_ARROW = 28,
        KEY_DOWN_ARROW = 29,
        KEY_MENU = 15,
    };
    EventKeyboard(KeyCode code, bool pressed) : Event(Type::Keyboard), code_(code), pressed_(pressed) {}
    KeyCode getKeyCode() const { return code_; }
    bool isPressed() const { return pressed_; }

private:
    KeyCode code_;
    bool pressed_;
};

class EventCustom : public Event {
public:
    explicit EventCustom(std::string name) : Event(Type::Custom), name_(std::move(name)) {}
    const std::string& getEventName() const { return name_; }
    // Passed through as a bare pointer; sender and listener must agree on its type and lifetime.
    void setUserData(void* data) { data_ = data; }
    void* getUserData() const { return data_; }

private:
    std::string name_;
    void* data_ = nullptr;
};

}  // namespace engine
