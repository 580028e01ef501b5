#pragma once
// Base of the tests that load the files in tests/fixtures/engine and look at what nodes draw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Renderer.h"
#include "engine/TextureCache.h"

namespace restest {

class EngineFixtureTest : public ::testing::Test {
protected:
    // Textures are dropped on both sides so no test sees another's cached pixels.
    void SetUp() override {
        saved_ = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({fixtureDir()});
        engine::TextureCache::getInstance()->removeAllTextures();
    }
    void TearDown() override {
        engine::AutoreleasePool::current().clear();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::FileUtils::getInstance()->setSearchPaths(saved_);
    }
    static std::string fixtureDir() { return std::string(TOYPHONE_FIXTURE_DIR) + "/engine"; }
    // One frame of `node` alone, recorded.
    const engine::RecordingRenderer& drawn(engine::Node* node) {
        renderer.beginFrame(engine::Size(800, 600), engine::Color4B::BLACK);
        node->visit(renderer, engine::AffineTransform::IDENTITY, engine::Color4B::WHITE);
        renderer.endFrame();
        return renderer;
    }

    engine::RecordingRenderer renderer;

private:
    std::vector<std::string> saved_;
};

}  // namespace restest
