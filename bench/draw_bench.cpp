// Cost of one headless frame drawn by SDL's software renderer at 800 x 1600,
// the size of a tall phone: a full-screen background skeleton, three animated
// skeletons, thirty sprites and five labels, all from the generated assets.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "PlayStage.h"
#include "backend/SdlRenderer.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "shell/SkeletonLoading.h"
#include "skeleton/Animation.h"
#include "skeleton/SkeletonNode.h"

namespace {

using namespace engine;

// Loads the skeleton and atlas that share `name` and loops the skeleton's first animation on track
// 0, so that each frame has posing work to do. An empty `skin` leaves the skin as loaded, and a
// skeleton without animations is added but stays still.
skeleton::SkeletonNode* animated(const std::string& name, Vec2 at, const std::string& skin = "") {
    auto* node = Game::createScrambledSkeleton("animations/" + name + ".json", "animations/" + name + ".atlas", 1.f);
    if (!skin.empty()) node->setSkin(skin);
    const auto& data = node->getSkeletonData();
    if (data && !data->animations.empty()) node->setAnimation(0, data->animations.front()->getName(), true);
    node->setPosition(at);
    return node;
}

void BM_DrawFrameSoftware(benchmark::State& state) {
    if (!benchplay::haveAsset(state, "animations/bg.json")) return;
    const std::string assets = benchplay::assetDir();
    auto renderer = SdlRenderer::createSoftware(800, 1600);
    testsupport::HeadlessStage stage(Size(800, 1600), renderer.get());
    stage.useGameFiles();
    Director* d = &stage.director();

    Scene* scene = Scene::create();
    scene->addChild(animated("bg", Vec2(0, 0), "boy_home"));
    scene->addChild(animated("home_screen", Vec2(0, 0)));
    scene->addChild(animated("lion", Vec2(0, -300)));
    scene->addChild(animated("dialer_screen", Vec2(0, 100)));
    const char* const textures[] = {"textures/more_apps/app_icon1.png", "textures/more_apps/app_icon2.png",
                                    "textures/message_text/text1.png", "textures/message_text/text2.png",
                                    "textures/languages_screen/language_en.png"};
    for (int i = 0; i < 30; ++i) {
        Sprite* s = Sprite::create(textures[i % 5]);
        s->setPosition(float(100 + (i % 5) * 150), float(150 + (i / 5) * 230));
        scene->addChild(s);
    }
    const std::string font = std::filesystem::is_regular_file(assets + "/fonts/arial.ttf")
                                 ? "fonts/arial.ttf"
                                 : "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
    for (int i = 0; i < 5; ++i) {
        Label* l = Label::createWithSystemFont("Call me back, number " + std::to_string(i + 1), font, 44);
        l->setPosition(400, float(1450 - i * 60));
        scene->addChild(l);
    }
    d->runWithScene(scene);
    d->mainLoop(1.f / 60.f);  // textures are uploaded once, as in a running game

    for (auto _ : state) d->mainLoop(1.f / 60.f);
}
// Wall time: the frame is drawn by several threads.
BENCHMARK(BM_DrawFrameSoftware)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
