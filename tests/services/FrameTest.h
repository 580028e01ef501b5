#pragma once
// Service tests that need running frames: the headless harness (director,
// virtual window, virtual clock) under the fresh store and fixture assets.
#include <memory>

#include "ServiceTest.h"
#include "support/Harness.h"

class FrameTest : public ServiceTest {
protected:
    void SetUp() override {
        harness = std::make_unique<testsupport::Harness>();
        ServiceTest::SetUp();
        scene = engine::Scene::create();
        harness->director().runWithScene(scene);
        harness->frame();
    }
    void TearDown() override {
        ServiceTest::TearDown();
        harness.reset();
    }

    std::unique_ptr<testsupport::Harness> harness;
    engine::Scene* scene = nullptr;
};
