#pragma once
// One finger on the screen. Locations are window points, origin bottom-left.
#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& location);
    bool init(int id, const Vec2& location);

    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    // The previous location becomes the old current one.
    void moveTo(const Vec2& location);

private:
    int id_ = 0;
    Vec2 location_, previous_, start_;
};

}  // namespace engine
