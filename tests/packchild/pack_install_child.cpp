// A process that installs the Spanish voice pack through the download
// manager, for the test that kills it part way. Arguments: the data folder,
// the install stage to stop at ("none" for none) and "download" or "wait"
// ("wait" reads a line on stdin before downloading, so that the caller can
// look at the data folder as a fresh start left it). It prints
// "paused STAGE" and stops there for good when it reaches the stage, and
// otherwise "start installed N", then "end installed N EVENT".
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

#include "engine/AssetManager.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "services/DownloadManager.h"
#include "support/GameHarness.h"

namespace {

const char* nameOf(engine::EventAssetManager::EventCode code) {
    using Code = engine::EventAssetManager::EventCode;
    switch (code) {
        case Code::UPDATE_FINISHED: return "finished";
        case Code::UPDATE_FAILED: return "failed";
        case Code::ALREADY_UP_TO_DATE: return "up-to-date";
        case Code::ERROR_DOWNLOAD_MANIFEST: return "no-manifest";
        case Code::ERROR_PARSE_MANIFEST: return "bad-manifest";
        case Code::ERROR_NO_LOCAL_MANIFEST: return "no-local-manifest";
        default: return nullptr;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s DATA_DIR STAGE download|wait\n", argv[0]);
        return 2;
    }
    const std::string dataDir = argv[1], stopAt = argv[2], mode = argv[3];
    testsupport::GameHarness harness;
    engine::FileUtils::getInstance()->setWritablePath(dataDir);
    engine::UserDefault::destroyInstance();
    engine::AssetManager::setStageHook([stopAt](const char* stage) {
        if (stopAt != stage) return;
        std::printf("paused %s\n", stage);
        std::fflush(stdout);
        for (;;) ::pause();
    });

    auto manager = Game::DownloadManager::shared();
    std::printf("start installed %d\n", int(manager->isSoundPackInstalled(Game::Spanish)));
    std::fflush(stdout);
    if (mode == "wait") {
        std::string line;
        std::getline(std::cin, line);
    }
    std::string last = "none";
    engine::AssetManager* assets = manager->getAssetManager(Game::Spanish);
    auto* listener = engine::EventListenerAssetManager::create(assets, [&last](engine::EventAssetManager* event) {
        if (const char* name = nameOf(event->getEventCode())) last = name;
    });
    // After the download manager's own listener, which sets the installed flag.
    harness.director().getEventDispatcher()->addEventListenerWithFixedPriority(listener, 2);
    manager->downloadSoundPack(Game::Spanish);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (last == "none" && std::chrono::steady_clock::now() < deadline) {
        harness.frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A failure's retries run on: the first final event is what counts.
    std::printf("end installed %d %s\n", int(manager->isSoundPackInstalled(Game::Spanish)), last.c_str());
    std::fflush(stdout);
    harness.director().getEventDispatcher()->removeEventListener(listener);
    manager.reset();
    return 0;
}
