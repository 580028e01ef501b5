#pragma once
// Tells listeners when nobody has touched the screen for a while. Each
// listener has its own idle limit; any touch anywhere resets every listener.
#include <map>
#include <memory>

#include "engine/Ref.h"

namespace engine {
class EventListenerTouchOneByOne;
}

namespace Game {

class IdleActionDispatcher;

class IdleActionListener {
public:
    virtual void onIdle(IdleActionDispatcher*) {}

protected:
    ~IdleActionListener() = default;
};

struct ListenerTimerInfo {
    explicit ListenerTimerInfo(float limit) : limit(limit) {}

    float elapsed = 0.0f;  // seconds since the last touch or firing
    float limit;           // seconds
    bool paused = false;
};

class IdleActionDispatcher : public engine::Ref {
public:
    // The single instance; the first call hooks it into the scheduler and the touch dispatch.
    static IdleActionDispatcher* shared();
    static void releaseShared();

    // Listeners are not owned and must remove themselves before they are destroyed.
    void addListener(IdleActionListener* listener, float limit);
    void removeListener(IdleActionListener* listener);
    void setIdleLimit(IdleActionListener* listener, float limit);
    // A paused listener keeps counting but is not called back.
    void setListenerPaused(IdleActionListener* listener, bool paused);
    void onUserInteraction();

    // The per-frame tick.
    void update(float dt);

private:
    IdleActionDispatcher() = default;
    ~IdleActionDispatcher() override;
    void start();
    bool isRegistered(IdleActionListener* listener, const std::shared_ptr<ListenerTimerInfo>& timer) const;

    std::map<IdleActionListener*, std::shared_ptr<ListenerTimerInfo>> listeners;
    engine::EventListenerTouchOneByOne* touchListener = nullptr;
};

}  // namespace Game
