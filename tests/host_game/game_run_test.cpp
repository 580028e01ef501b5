// The game in the host, on the generated assets: a headless run records a first frame per new
// screen, and closing the window ends the app cleanly, with the store on disk.
#include <SDL.h>
#include <gtest/gtest.h>
#include <json/json.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "HostRun.h"
#include "support/Harness.h"

namespace fs = std::filesystem;

namespace {

struct GameRunTest : ::testing::Test {
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "toyphone-game-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern + "/";
        options.assets = testsupport::Harness::assetDir();
        options.dataDir = root + "data";
        options.eventLog = root + "events.jsonl";
        options.headless = true;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    int run() {
        std::FILE* sink = std::tmpfile();
        int status = host::HostRun(options, sink, sink).run();
        std::fclose(sink);
        return status;
    }
    std::vector<Json::Value> events(const std::string& kind) const {
        std::vector<Json::Value> found;
        std::ifstream in(options.eventLog);
        for (std::string line; std::getline(in, line);) {
            Json::Value v;
            std::istringstream text(line);
            if (Json::parseFromStream(Json::CharReaderBuilder(), text, &v, nullptr) && v["kind"] == kind)
                found.push_back(v);
        }
        return found;
    }

    bool homeShown() const {
        std::ifstream in(options.eventLog);
        for (std::string line; std::getline(in, line);)
            if (line.find("\"first-frame\",\"screen\":\"Game::HomeScene\"") != std::string::npos) return true;
        return false;
    }

    std::string root;
    host::HostOptions options;
};

TEST_F(GameRunTest, EachNewScreenHasOneFirstFrameAfterTheOneBefore) {
    options.seconds = 4.0;
    ASSERT_EQ(run(), 0);
    const std::vector<Json::Value> frames = events("first-frame");
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0]["screen"].asString(), "Game::SplashScene");
    EXPECT_EQ(frames[1]["screen"].asString(), "Game::HomeScene");
    EXPECT_GT(frames[0]["ms"].asDouble(), 0.0);
    EXPECT_GT(frames[1]["ms"].asDouble(), frames[0]["ms"].asDouble());
    // The splash is drawn by the first frame, the home screen by the frame after the splash's end.
    EXPECT_LT(frames[0]["t"].asDouble(), 0.02);
    EXPECT_NEAR(frames[1]["t"].asDouble(), 3.0, 0.05);
    // The splash's end to the home screen's first frame: a part of the time since the splash's first.
    EXPECT_EQ(frames[0]["afterFrameMs"].asDouble(), 0.0) << "no frame before the first";
    EXPECT_GT(frames[1]["afterFrameMs"].asDouble(), 0.0);
    EXPECT_LT(frames[1]["afterFrameMs"].asDouble(), frames[1]["ms"].asDouble() - frames[0]["ms"].asDouble());
}

TEST_F(GameRunTest, ClosingTheWindowEndsTheAppWithItsSoundsStoppedAndTheStoreWritten) {
    options.headless = false;  // the dummy video driver
    options.seconds = 60.0;
    // The window manager's close button, pressed a second after the home screen shows.
    std::thread closer([this] {
        for (int i = 0; i < 300 && !homeShown(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::this_thread::sleep_for(std::chrono::seconds(1));  // its loop starts after the jingle
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    });
    const auto start = std::chrono::steady_clock::now();
    const int status = run();
    closer.join();
    EXPECT_EQ(status, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(45)) << "ended by the close, not the time limit";

    const std::vector<Json::Value> scenes = events("scene");
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.back()["screen"].asString(), "Game::HomeScene");
    // The home screen's loop was started and is stopped as the app ends.
    unsigned loopId = 0;
    bool stopped = false;
    for (const Json::Value& s : events("sound")) {
        const std::string path = s["path"].asString();
        if (s["op"] == "playEffect" && path.find("home/home_screen_default") != std::string::npos)
            loopId = s["id"].asUInt();
        if (s["op"] == "stopEffect" && loopId && s["id"].asUInt() == loopId) stopped = true;
    }
    EXPECT_NE(loopId, 0u);
    EXPECT_TRUE(stopped);

    std::ifstream store(root + "data/UserDefault.json");
    Json::Value values;
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), store, &values, nullptr));
    EXPECT_GE(values.size(), 2u) << "the first-launch mark and the launch counter at least";
}

}  // namespace
