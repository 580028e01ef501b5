#pragma once
// A full-screen layer standing for the screen behind an overlay: it counts the
// touches that reach it.
#include "engine/Layer.h"

namespace uitest {

class TouchCounter : public engine::Layer {
public:
    static TouchCounter* create() {
        TouchCounter* layer = engine::createAutoreleased<TouchCounter>();
        layer->setTouchEnabled(true);
        return layer;
    }
    bool onTouchBegan(engine::Touch*, engine::Event*) override {
        ++began;
        return true;
    }
    void onTouchEnded(engine::Touch*, engine::Event*) override { ++ended; }
    int began = 0;
    int ended = 0;
};

}  // namespace uitest
