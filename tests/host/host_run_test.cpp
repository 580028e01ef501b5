// Whole runs of the host, headless and in this process: failures give one line and status 1,
// the dump describes a small skeleton, scripts tap skeleton parts found in any node of the scene.
#include <gtest/gtest.h>
#include <json/json.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "FigureFixture.h"
#include "HostRun.h"
#include "SceneProbe.h"
#include "WindowRuns.h"
#include "data/BuildSettings.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "shell/SkeletonLoading.h"
#include "skeleton/SkeletonNode.h"
#include "support/Harness.h"
#include "support/PngPixels.h"

namespace fs = std::filesystem;
using host::HostOptions;

namespace {

// Gives each test a temporary tree with the figure under assets/animations and a data folder
// beside it. The host runs inside the test process, so whatever it changes in process-wide objects
// outlasts the run and has to be put back.
class HostRunTest : public ::testing::Test {
public:
    void SetUp() override {
        // mkdtemp replaces the six X's in place, so after the call this string holds the real
        // folder name; it must be a writable variable.
        std::string pattern = (fs::temp_directory_path() / "toyphone-host-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern + "/";
        fs::create_directories(root + "assets/animations");
        hosttest::writeFigure(root + "assets/animations/");
        // FileUtils is one instance for the whole process. Its root is remembered here and
        // restored in TearDown, so later tests do not look into a deleted folder.
        savedRoot = engine::FileUtils::getInstance()->getDefaultResourceRootPath();
        options = defaults();
    }
    // Returns a fresh value each time, so tests that loop over cases can drop the settings of the
    // case before. It sets neither a time limit nor a script: a test that plays frames adds one of
    // them.
    HostOptions defaults() const {
        HostOptions o;
        o.assets = root + "assets";
        o.dataDir = root + "data";
        o.headless = true;
        o.width = 200;
        o.height = 300;
        return o;
    }
    void TearDown() override {
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(savedRoot);
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // Runs the host; returns its status with what it wrote in out/err.
    int run() {
        // Each call replaces out and err, so a test has to check them before it runs the host
        // again.
        windowtest::HostOutput result = windowtest::runHostCapturing(options);
        out = std::move(result.out);
        err = std::move(result.err);
        return result.status;
    }
    std::string write(const std::string& name, const std::string& text) {
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before its path is handed on.
        std::ofstream(root + name) << text;
        return root + name;
    }

    std::string root, savedRoot, out, err;
    HostOptions options;
};

}  // namespace

TEST_F(HostRunTest, FailuresEndWithOneLineAndStatusOne) {
    struct Case {
        const char* what;
        // Receives the fixture as a parameter, so the lambdas capture nothing, yet can set the
        // options and write files into the test's own folder.
        std::function<void(HostRunTest&)> set;
        std::string mentions;
    };
    const Case cases[] = {
        {"missing asset folder", [](HostRunTest& t) { t.options.assets = t.root + "nowhere"; },
         "cannot read the asset folder"},
        {"missing script", [](HostRunTest& t) { t.options.script = t.root + "none.txt"; }, "none.txt"},
        {"syntax error on line 3",
         [](HostRunTest& t) { t.options.script = t.write("bad.txt", "wait 0.1\n# fine\ntap 10\nback\n"); },
         "bad.txt:3:"},
        {"script that is a FIFO",
         [](HostRunTest& t) {
             ::mkfifo((t.root + "fifo.txt").c_str(), 0600);
             // Opening a FIFO to read blocks until someone opens it to write, and nobody does
             // here. The host has to look at the kind of file first, or this case would hang.
             t.options.script = t.root + "fifo.txt";
         },
         "fifo.txt (not a regular file)"},
        {"event log in a missing folder",
         [](HostRunTest& t) {
             // A short limit, so the run is bounded if the expected failure does not come.
             t.options.seconds = 0.1;
             t.options.eventLog = t.root + "no/such/log.jsonl";
         },
         "cannot write the event log"},
        {"unknown skeleton",
         [](HostRunTest& t) {
             t.options.seconds = 0.1;
             t.options.viewSkeleton = "nobody";
         },
         "no skeleton nobody.json"},
        {"unknown animation",
         [](HostRunTest& t) {
             t.options.seconds = 0.1;
             t.options.viewSkeleton = "figure";
             // The message lists what the skeleton does have, so renaming or adding an animation
             // in the figure changes the expected text.
             t.options.animation = "dance";
         },
         "no animation dance (animations: spin, swoop)"},
        {"unknown skin in a dump",
         [](HostRunTest& t) {
             // A dump plays no frames and so needs neither a time limit nor a script.
             t.options.dumpSkeleton = "figure";
             t.options.skin = "tiny";
         },
         "no skin tiny"},
        {"expected screen differs",
         [](HostRunTest& t) {
             t.options.viewSkeleton = "figure";
             // The viewer's own screen is a LayerColor, so the second line fails after the wait
             // has passed, and the message carries line number 2.
             t.options.script = t.write("expect.txt", "wait 0.1\nexpect-screen HomeScene\n");
         },
         "expect.txt:2: expect-screen HomeScene: the running screen is engine::LayerColor"},
        {"tap on a slot that shows nothing",
         [](HostRunTest& t) {
             // The slot exists but has no attachment, so there is no middle to tap. This is
             // reported apart from an unknown slot.
             t.options.viewSkeleton = "figure";
             t.options.script = t.write("tap.txt", "tap-slot figure empty\n");
         },
         "tap.txt:1: tap-slot figure empty: slot empty shows nothing"},
        {"screenshot into a missing folder",
         [](HostRunTest& t) {
             t.options.viewSkeleton = "figure";
             t.options.seconds = 0.1;
             // The picture is saved at the end, so this failure comes after the frames have played
             // and must still turn the status into 1.
             t.options.screenshot = t.root + "no/such/shot.png";
         },
         "cannot save the screenshot"},
    };
    for (const Case& c : cases) {
        options = defaults();
        c.set(*this);
        EXPECT_EQ(run(), 1) << c.what;
        // rfind with position 0 can match only at the start, so this checks the prefix.
        EXPECT_EQ(err.rfind("toyphone: ", 0), 0u) << c.what << ": " << err;
        EXPECT_NE(err.find(c.mentions), std::string::npos) << c.what << ": " << err;
        // Exactly one newline: the message is a single line, and it is ended.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what << ": " << err;
    }
}

using windowtest::ScopedEnv;

TEST_F(HostRunTest, AWindowWithoutADisplaySaysHowToRunAndEndsWithStatusTwo) {
    struct Case {
        const char* what;
        // nullptr removes the variable and "" sets it to nothing; both have to count as no
        // display.
        const char* display;
    };
    for (const Case& c : {Case{"no display set", nullptr}, Case{"an empty display", ""}}) {
        // All three are cleared because either of the others could still give SDL a way to open a
        // window. The values come back at the end of each turn.
        ScopedEnv env{{"SDL_VIDEODRIVER", nullptr}, {"DISPLAY", c.display}, {"WAYLAND_DISPLAY", nullptr}};
        options = defaults();
        options.headless = false;
        options.viewSkeleton = "figure";
        // Status 2 sets a missing display apart from the other failures, which end with 1.
        EXPECT_EQ(run(), 2) << c.what;
        EXPECT_EQ(err.rfind("toyphone: no display found", 0), 0u) << c.what << ": " << err;
        EXPECT_NE(err.find("--headless --seconds"), std::string::npos) << err;
        EXPECT_NE(err.find("xvfb-run"), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what << ": " << err;
    }
    // Headless needs none.
    ScopedEnv env{{"SDL_VIDEODRIVER", nullptr}, {"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}};
    // The environment is still without a display here; only headless, left true by defaults(),
    // differs from the failing runs.
    options = defaults();
    options.viewSkeleton = "figure";
    options.seconds = 0.1;
    EXPECT_EQ(run(), 0) << err;
}

TEST_F(HostRunTest, DumpDescribesTheSkeleton) {
    options.headless = false;  // a dump opens no window either way
    options.dumpSkeleton = "figure";
    ASSERT_EQ(run(), 0) << err;
    Json::Value doc;
    std::istringstream in(out);
    std::string errors;
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &doc, &errors)) << out;

    ASSERT_EQ(doc["bones"].size(), 3u);
    EXPECT_EQ(doc["bones"][0]["name"], "root");
    // jsoncpp also reads a missing member as null, so this holds whether the dump writes null or
    // leaves the parent out.
    EXPECT_TRUE(doc["bones"][0]["parent"].isNull());
    EXPECT_EQ(doc["bones"][1]["parent"], "root");
    ASSERT_EQ(doc["slots"].size(), 3u);
    EXPECT_EQ(doc["slots"][0]["bone"], "turn");
    EXPECT_EQ(doc["slots"][0]["attachment"], "white");
    EXPECT_TRUE(doc["slots"][2]["attachment"].isNull());
    ASSERT_EQ(doc["skins"].size(), 2u);
    Json::Value big;
    // Searched by name, so the order of the skins does not matter. If "big" is missing, the value
    // stays null, its list has size 0, and the next check stops the test.
    for (const auto& skin : doc["skins"])
        if (skin["name"] == "big") big = skin;
    ASSERT_EQ(big["attachments"]["glow"].size(), 1u) << doc["skins"];
    EXPECT_EQ(big["attachments"]["glow"][0], "white");
    // A skin lists only its own attachments, not those it falls back on in the default skin.
    EXPECT_FALSE(big["attachments"].isMember("diamond"));
    EXPECT_EQ(doc["animations"][0]["name"], "spin");
    // The duration is the time of the last key of "spin".
    EXPECT_DOUBLE_EQ(doc["animations"][0]["duration"].asDouble(), 2.0);
    EXPECT_EQ(doc["events"][0], "ding");

    // The turned square reaches half its diagonal (28.284) from the origin; the glow ends at x 45.
    const Json::Value& b = doc["bounds"];
    EXPECT_NEAR(b["x"].asDouble(), -28.284, 0.002);
    EXPECT_NEAR(b["y"].asDouble(), -28.284, 0.002);
    // From the diamond's left corner to the glow's right edge: 28.284 + 45 = 73.284. The height is
    // the diamond's full diagonal, 2 x 28.284, as the glow reaches only 5 points up and down.
    EXPECT_NEAR(b["width"].asDouble(), 73.284, 0.002);
    EXPECT_NEAR(b["height"].asDouble(), 56.569, 0.002);

    // With the big skin the glow is 30 points wide and reaches x 55.
    options.skin = "big";
    ASSERT_EQ(run(), 0) << err;
    std::istringstream again(out);
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), again, &doc, &errors));
    EXPECT_NEAR(doc["bounds"]["width"].asDouble(), 83.284, 0.002);
}

TEST_F(HostRunTest, ABadSettingsFileIsReadAlikeFromTheOptionAndTheEnvironmentAndTheRunGoesOn) {
    // As with the FIFO script, a plain open would wait for a writer forever.
    ASSERT_EQ(::mkfifo((root + "fifo.json").c_str(), 0600), 0);
    const std::pair<const char*, std::string> cases[] = {
        {"missing", root + "none.json"},
        {"corrupt", write("corrupt.json", R"({"websiteUrl": "https://secret.example/)")},
        {"not an object", write("list.json", R"(["https://secret.example/"])")},
        {"a value of the wrong kind", write("kind.json", R"({"websiteUrl": ["https://secret.example/"]})")},
        {"a FIFO", root + "fifo.json"},
        {"a folder", root + "assets"},
    };
    for (const auto& [what, path] : cases) {
        SCOPED_TRACE(what);
        std::vector<std::string> lines[2];
        // Each path is given twice, first as the option and then through the environment, and the
        // log lines of both runs are kept for comparison.
        for (int fromEnvironment = 0; fromEnvironment < 2; ++fromEnvironment) {
            options = defaults();
            options.viewSkeleton = "figure";
            options.seconds = 0.1;
            if (!fromEnvironment) options.settings = path;
            // On the first turn nullptr removes the variable, so a value from the tester's own
            // shell cannot mix with the option.
            ScopedEnv env({{"TOYPHONE_SETTINGS", fromEnvironment ? path.c_str() : nullptr}});
            // The settings are static and would outlive a run; they are reset before each one, and
            // again after both for the tests that follow.
            Game::BuildSettings::reset();
            std::vector<std::string>& got = lines[fromEnvironment];
            // The sink holds a reference to got, so it has to be removed before lines goes out of
            // scope at the end of the case.
            const int sink = engine::Log::addSink([&got](const std::string& line) {
                if (line.rfind("BuildSettings: ", 0) == 0) got.push_back(line);
            });
            // EXPECT and not ASSERT: an early return here would skip removeSink and leave the log
            // writing into a destroyed vector.
            EXPECT_EQ(run(), 0) << err;
            engine::Log::removeSink(sink);
        }
        Game::BuildSettings::reset();
        // Equal lines mean that the message cannot depend on which way the path was given.
        EXPECT_EQ(lines[0], lines[1]);
        ASSERT_EQ(lines[0].size(), 1u);
        // The word stands in the contents of three of the files, so finding it would mean the log
        // repeats a setting's value.
        EXPECT_EQ(lines[0][0].find("secret"), std::string::npos) << lines[0][0];
    }
}

TEST_F(HostRunTest, ScriptedViewerRunLogsStepsAndSavesScreenshots) {
    options.viewSkeleton = "figure";
    options.eventLog = root + "events.jsonl";
    options.screenshot = root + "last.png";
    // No time limit is set: the end of the script ends the run. expect-screen accepts the class
    // name without its namespace, though the failure message above prints it in full.
    options.script = write("run.txt", "wait 0.2\ntap-slot figure diamond\ntap-bone figure turn\n"
                                      "screenshot " + root + "mid.png\nexpect-screen LayerColor\n");
    ASSERT_EQ(run(), 0) << err;
    EXPECT_TRUE(fs::is_regular_file(root + "mid.png"));
    EXPECT_TRUE(fs::is_regular_file(root + "last.png"));

    std::ifstream log(root + "events.jsonl");
    std::vector<int> lines;
    for (std::string text; std::getline(log, text);) {
        Json::Value v;
        std::istringstream in(text);
        std::string errors;
        ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &v, &errors)) << text;
        // The log also holds other kinds of events; only script steps carry the line numbers
        // wanted here.
        if (v["kind"] == "script") lines.push_back(v["line"].asInt());
    }
    // Each of the five script lines must be logged once and in order, so a step that is skipped or
    // repeated fails the test.
    EXPECT_EQ(lines, (std::vector<int>{1, 2, 3, 4, 5}));
}

// The figures of the run: every one there, the peaks at least the finals.
TEST_F(HostRunTest, MemoryFiguresAreWrittenWhenTheRunEnds) {
    options.viewSkeleton = "figure";
    options.seconds = 0.5;
    options.memoryStats = root + "memory.json";
    ASSERT_EQ(run(), 0) << err;
    std::ifstream in(options.memoryStats);
    Json::Value v;
    std::string errors;
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), in, &v, &errors)) << errors;
    // A missing key reads as null and converts to 0.0, so this check also catches a figure that
    // was left out.
    for (const char* key : {"peakRssKb", "finalRssKb", "peakHeapKb", "finalHeapKb"})
        EXPECT_GT(v[key].asDouble(), 0.0) << key;
    EXPECT_GE(v["peakRssKb"].asDouble(), v["finalRssKb"].asDouble());
    EXPECT_GE(v["peakHeapKb"].asDouble(), v["finalHeapKb"].asDouble());

    // The figures are written when the run ends, so the frames play as before and only the final
    // write fails.
    options.memoryStats = root + "no-such-folder/memory.json";
    EXPECT_EQ(run(), 1);
    EXPECT_NE(err.find("cannot write the memory figures"), std::string::npos) << err;
}

// In a window (the dummy video driver) the frame is gone once shown; headless, frames are not drawn
// unless saved. Either way screenshots, from the script and at the end, hold the current frame.
TEST_F(HostRunTest, ScreenshotsHoldTheCurrentFrameInAWindowAndHeadless) {
    for (bool headless : {false, true}) {
        SCOPED_TRACE(headless ? "headless" : "window");
        options = defaults();
        options.headless = headless;
        options.viewSkeleton = "figure";
        options.seconds = 0.2;
        options.screenshot = root + "last.png";
        // The script takes its picture at about 0.1 seconds, while the run lasts until 0.2, so the
        // two files come from different moments.
        options.script = write("run.txt", "wait 0.1\nscreenshot " + root + "mid.png\n");
        ASSERT_EQ(run(), 0) << err;
        for (const char* name : {"mid.png", "last.png"}) {
            SCOPED_TRACE(name);
            testsupport::PngPixels png;
            std::string why;
            ASSERT_TRUE(testsupport::readPng(root + name, png, why)) << why;
            ASSERT_EQ(png.width, 200);
            ASSERT_EQ(png.height, 300);
            // The corner lies well outside the figure, so it shows pure background.
            EXPECT_EQ(png.rgbAt(0, 0), (std::vector<int>{96, 96, 104})) << "the viewer's background";
            // Counts only pure red. At a scale of 0.25 the diamond's sides are 10 pixels long, an
            // area of about 100 pixels; the limit of 80 leaves room for the slanted edges.
            int red = 0;
            for (int y = 0; y < png.height; ++y)
                for (int x = 0; x < png.width; ++x)
                    if (png.rgbAt(x, y) == std::vector<int>{255, 0, 0}) ++red;
            EXPECT_GT(red, 80) << "the red diamond: 40 x 40 at the viewer's scale of 200 / 800";
        }
        // Without this the headless turn could pass on the pictures left by the window turn.
        fs::remove(root + "mid.png");
        fs::remove(root + "last.png");
    }
}

// The viewer centres the art where it rests (the setup pose), also for an animation that brings
// it in from elsewhere.
TEST_F(HostRunTest, ViewerCentresTheSetupPose) {
    options.viewSkeleton = "figure";
    options.animation = "swoop";
    // The last key of "swoop" is at 1 second, so by 1.5 the diamond has arrived where the setup
    // pose has it. Had the viewer centred the first frame, 200 points further right, the picture
    // would be off by about 50 pixels.
    options.seconds = 1.5;
    options.screenshot = root + "last.png";
    ASSERT_EQ(run(), 0) << err;
    testsupport::PngPixels png;
    std::string why;
    ASSERT_TRUE(testsupport::readPng(root + "last.png", png, why)) << why;
    // Sums pixel centres, hence the 0.5, to get the middle of the red area. Across, the box's own
    // middle is (11.25 - 7.07) / 2 = 2.09, so 100 - 2.09 gives the 97.9 expected below.
    double sumX = 0, sumY = 0;
    int red = 0;
    for (int y = 0; y < png.height; ++y)
        for (int x = 0; x < png.width; ++x)
            if (png.rgbAt(x, y) == std::vector<int>{255, 0, 0}) sumX += x + 0.5, sumY += y + 0.5, ++red;
    // Stops the test before the divisions below when no red pixel was found.
    ASSERT_GT(red, 0);
    // At the viewer's scale (200 / 800) the setup box runs from x -7.07 to 11.25 around the
    // diamond, which therefore sits 2.09 points left of the middle (100, 150).
    EXPECT_NEAR(sumX / red, 97.9, 1.5);
    // Up and down the box is the diamond alone, even on both sides, so the middle stays at half of
    // 300.
    EXPECT_NEAR(sumY / red, 150.0, 1.5);
}

// tap-slot and tap-bone (the host's and the harness's) find skeleton nodes anywhere in the running
// scene, moved and scaled by their parents, and hit the middle of what the slot shows.
TEST(SceneProbe, PartCentresAreInWindowPointsForNestedNodes) {
    testsupport::Harness harness(engine::Size(400, 400));
    const std::string dir = harness.writableDir();
    hosttest::writeFigure(dir);

    engine::Scene* scene = engine::Scene::create();
    engine::Layer* screen = engine::Layer::create();
    // Each level adds something that a faulty conversion could lose: the screen moves by -50, the
    // holder moves and doubles, the figure moves inside the holder. The figure's origin lands at x
    // 100 + 2 x 10 = 120 and y 200 - 50 = 150.
    screen->setPosition(0, -50);
    engine::Node* holder = engine::Node::create();
    holder->setPosition(100, 200);
    holder->setScale(2.f);
    skeleton::SkeletonNode* fig = Game::createScrambledSkeleton(dir + "figure.json", dir + "figure.atlas", 1.f);
    fig->setPosition(10, 0);
    holder->addChild(fig);
    screen->addChild(holder);
    scene->addChild(screen);
    harness.director().runWithScene(scene);
    harness.frame();

    struct Case {
        const char* skeleton;
        const char* part;
        bool bone;
        bool found;
        engine::Vec2 at;  // window points: holder (100, 150) + 2 x (10 + part centre)
        const char* why;
    };
    // The glow sits at 10 + 40 = 50 inside the holder, so x is 200. "root" gives the same point,
    // as a bone is tapped where its slot shows something and not at its own origin, which would be
    // 120. The "turn" row also shows that a folder and the .json ending are accepted in a
    // skeleton's name.
    const Case cases[] = {
        {"figure", "glow", false, true, {100 + 2 * 50.f, 150}, ""},
        {"figure", "diamond", false, true, {100 + 2 * 10.f, 150}, ""},
        {"animations/figure.json", "turn", true, true, {120, 150}, ""},
        {"figure", "root", true, true, {100 + 2 * 50.f, 150}, ""},
        {"figure", "empty", false, false, {}, "slot empty shows nothing"},
        {"figure", "bare", true, false, {}, "no slot on bone bare shows anything"},
        {"figure", "tail", false, false, {}, "no slot tail"},
        {"figure", "tail", true, false, {}, "no bone tail"},
        {"home_screen", "glow", false, false, {}, "no skeleton home_screen in the running scene"},
    };
    for (const Case& c : cases) {
        engine::Vec2 at;
        std::string why;
        ASSERT_EQ(host::partCentre(c.skeleton, c.part, c.bone, at, why), c.found) << c.part << ": " << why;
        if (c.found) {
            EXPECT_NEAR(at.x, c.at.x, 0.01f) << c.part;
            EXPECT_NEAR(at.y, c.at.y, 0.01f) << c.part;
        } else {
            // Compared in full, unlike the fragments above, so any change of wording has to be
            // made here too.
            EXPECT_EQ(why, c.why);
        }
    }
    // The screen is the layer inside the scene, not the scene itself.
    EXPECT_EQ(host::runningScreenClass(), "engine::Layer");
    // Window (200, 150) is the glow's middle; (120, 150) the diamond's, with the glow beside it.
    EXPECT_EQ(host::slotsAt(*fig, engine::Vec2(200, 150)), (std::vector<std::string>{"glow"}));
    // The glow spans x 190 to 210 and the diamond about 63 to 177, so neither point lies in both.
    // (380, 380) is outside the two.
    EXPECT_EQ(host::slotsAt(*fig, engine::Vec2(120, 150)), (std::vector<std::string>{"diamond"}));
    EXPECT_TRUE(host::slotsAt(*fig, engine::Vec2(380, 380)).empty());

    // The harness taps the same points.
    std::vector<engine::Vec2> began;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch* t, engine::Event*) {
        // Records where each touch began in window points, the same units that partCentre returns.
        began.push_back(t->getLocation());
        return true;
    };
    harness.director().getEventDispatcher()->addEventListenerWithFixedPriority(listener, -1);
    EXPECT_TRUE(harness.tapSlot(*fig, "diamond"));
    EXPECT_TRUE(harness.tapBone(*fig, "root"));
    // A part that shows nothing, or does not exist, must return false and send no touch; the count
    // of 2 below confirms it.
    EXPECT_FALSE(harness.tapSlot(*fig, "empty"));
    EXPECT_FALSE(harness.tapBone(*fig, "tail"));
    ASSERT_EQ(began.size(), 2u);
    EXPECT_NEAR(began[0].x, 120.f, 0.01f);
    EXPECT_NEAR(began[1].x, 200.f, 0.01f);
    EXPECT_NEAR(began[1].y, 150.f, 0.01f);
    // The listener refers to began, which is destroyed before the harness, so it is taken out
    // first.
    harness.director().getEventDispatcher()->removeEventListener(listener);
}
