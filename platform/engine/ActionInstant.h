#pragma once
// Instant actions: call-backs, removal of the target, visibility.
#include <functional>

#include "engine/Action.h"

namespace engine {

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> callback);
    bool init(std::function<void()> callback);

protected:
    void execute() override;

private:
    std::function<void()> callback_;
};

// Removes the target from its parent (with cleanup unless asked otherwise).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);

protected:
    void execute() override;

private:
    bool cleanup_ = true;
};

class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }

protected:
    void execute() override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }

protected:
    void execute() override;
};

}  // namespace engine
