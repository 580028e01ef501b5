#pragma once
// The grown-up windows' tests: a harness on the generated assets with fresh
// services, a fresh store, recorded sound and traced bridge calls, and a
// plain screen underneath to lay the windows over.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "data/BuildSettings.h"
#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/RecordingAudioBackend.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Trace.h"
#include "engine/UserDefault.h"
#include "services/DownloadManager.h"
#include "services/IdleActionDispatcher.h"
#include "services/Localized.h"
#include "services/SettingsManager.h"
#include "services/SoundManager.h"
#include "services/TextureManager.h"
#include "shell/ViewSettings.h"
#include "support/GameHarness.h"

namespace overlaytest {

class OverlayHarness : public testsupport::GameHarness {
public:
    explicit OverlayHarness(engine::Size window = engine::Size(800, 1600)) : GameHarness(window) {
        Game::BuildSettings::reset();
        engine::Trace::setSink([this](const std::string& kind, const std::string& body) {
            if (kind == "jni") jniCalls.push_back(body);
        });
    }
    ~OverlayHarness() {
        engine::Trace::setSink(nullptr);
        // Screens first: they may still read the settings while they go.
        director().reset();
        engine::AutoreleasePool::current().clear();
        Game::BuildSettings::reset();
    }

    // A running plain scene, after one frame: the screen the windows are laid over.
    engine::Scene* showScreen() {
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(engine::Node::create());
        director().runWithScene(scene);
        frame();
        return scene;
    }

    // Build settings from JSON text, as a settings file would give them.
    void useSettings(const std::string& json) {
        const std::string path = writableDir() + "settings.json";
        std::ofstream(path) << json;
        Game::BuildSettings::load(path);
    }

    // The bridge methods called so far ("sharedOpenUrl", ...), in order.
    std::vector<std::string> bridgeMethods() const {
        std::vector<std::string> methods;
        for (const std::string& body : jniCalls) {
            const std::string tag = "\"method\":\"";
            const std::size_t at = body.find(tag);
            if (at == std::string::npos) continue;
            const std::size_t from = at + tag.size();
            methods.push_back(body.substr(from, body.find('"', from) - from));
        }
        return methods;
    }
    int bridgeCalls(const std::string& method) const {
        const std::vector<std::string> methods = bridgeMethods();
        return int(std::count(methods.begin(), methods.end(), method));
    }

    // Taps the middle of a node's box (in world points).
    void tapNode(const engine::Node* node) {
        const engine::Vec2 at = centreOf(node);
        tap(at.x, at.y);
    }
    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
    }

    std::vector<std::string> jniCalls;
};

// Every label under `root` (itself included), depth first.
inline void collectLabels(engine::Node* root, std::vector<engine::Label*>& out) {
    if (auto* label = dynamic_cast<engine::Label*>(root)) out.push_back(label);
    for (engine::Node* child : root->getChildren()) collectLabels(child, out);
}

}  // namespace overlaytest
