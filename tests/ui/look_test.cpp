#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "backend/SdlRenderer.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "ui/IconButton.h"
#include "ui/Spinwheel.h"
#include "ui/WarningMessageBox.h"

namespace {

struct Rgb {
    int r, g, b;
};

// Frames drawn by the software renderer, read back in window points (origin bottom-left).
class SoftwareFrames {
public:
    explicit SoftwareFrames(uitest::UiHarness& h) : harness(h) {
        const engine::Size size = h.director().getWinSize();
        renderer = engine::SdlRenderer::createSoftware(int(size.width), int(size.height));
        h.director().setRenderer(renderer.get());
    }
    ~SoftwareFrames() { harness.director().setRenderer(&harness.renderer()); }

    using Pixels = std::vector<uint8_t>;
    void read() { ASSERT_TRUE(renderer->readLastFrame(rgba, width, height)); }
    Rgb at(float x, float y) const { return at(rgba, x, y); }
    Rgb at(const Pixels& pixels, float x, float y) const {
        const int px = int(x), py = height - 1 - int(y);
        const uint8_t* p = &pixels[(std::size_t(py) * std::size_t(width) + std::size_t(px)) * 4];
        return {p[0], p[1], p[2]};
    }
    // Where the build keeps screenshots for people to look at.
    void save(const std::string& name) {
        const char* binary = std::getenv("TOYPHONE_BINARY_DIR");
        const std::string dir = (binary ? std::string(binary) + "/" : ::testing::TempDir()) + "screenshots/";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(renderer->saveScreenshot(dir + name));
    }

    uitest::UiHarness& harness;
    std::unique_ptr<engine::SdlRenderer> renderer;
    Pixels rgba;
    int width = 0, height = 0;
};

void expectNear(const Rgb& got, const Rgb& want, int tolerance, const char* where) {
    EXPECT_NEAR(got.r, want.r, tolerance) << where;
    EXPECT_NEAR(got.g, want.g, tolerance) << where;
    EXPECT_NEAR(got.b, want.b, tolerance) << where;
}

int brightness(const Rgb& c) { return (c.r + c.g + c.b) / 3; }

int distance(const Rgb& a, const Rgb& b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// Share of the pixels of the square of half side `half` around (x, y) that are far from both
// colours: what a drawn image covers there.
float shareUnlike(const SoftwareFrames& frames, float x, float y, float half, const Rgb& one, const Rgb& other) {
    int unlike = 0, all = 0;
    for (float px = x - half; px < x + half; px += 1)
        for (float py = y - half; py < y + half; py += 1, ++all)
            unlike += distance(frames.at(px, py), one) > 60 && distance(frames.at(px, py), other) > 60;
    return float(unlike) / float(all);
}

// A screen of one colour under a warning box, then a busy spinner over both. The generated
// assets are used where they exist, the toolkit's fixtures otherwise.
TEST(Look, WarningBoxAndSpinnerOverAColourLayer) {
    uitest::UiHarness h(engine::Size(450, 900));
    std::vector<std::string> paths;
    if (std::filesystem::exists(testsupport::Harness::assetDir() + "/textures/misc/white_pixel.png"))
        paths.push_back(testsupport::Harness::assetDir() + "/");
    paths.push_back(uitest::fixtureAssets());
    engine::FileUtils::getInstance()->setSearchPaths(paths);
    SoftwareFrames frames(h);

    const Rgb blue{60, 160, 220};
    engine::LayerColor* background = engine::LayerColor::create(engine::Color4B(60, 160, 220, 255));
    engine::Scene* scene = h.show(background);
    Game::WarningMessageBox* box =
        Game::WarningMessageBox::create("Long press and hold for 3 seconds to open", false);
    scene->addChild(box, 10);
    h.step(0.3f);
    frames.read();
    frames.save("ui_warning_box.png");

    // Behind the box the screen is darkened by black at 200 of 255.
    const float dim = 1.f - 200.f / 255.f;
    const Rgb dimmed{int(blue.r * dim), int(blue.g * dim), int(blue.b * dim)};
    expectNear(frames.at(10, 10), dimmed, 6, "darkened screen");
    expectNear(frames.at(440, 890), dimmed, 6, "darkened screen");

    // The white card, 560 x 200 at 1.1 g, around the centre, with an orange rim and rounded
    // corners; the message in black inside it.
    const float g = 450.f / 800.f;
    const float halfW = 280.f * 1.1f * g, halfH = 100.f * 1.1f * g;
    expectNear(frames.at(225 - halfW + 20, 450 - halfH + 20), Rgb{255, 255, 255}, 4, "inside the card");
    expectNear(frames.at(225 + halfW - 40, 450 + halfH - 20), Rgb{255, 255, 255}, 4, "inside the card");
    expectNear(frames.at(225 - halfW + 2, 450), Rgb{255, 179, 71}, 40, "the card's rim");
    expectNear(frames.at(225 - halfW + 1, 450 + halfH - 1), dimmed, 8, "a rounded corner");
    expectNear(frames.at(225 - halfW - 6, 450), dimmed, 6, "just left of the panel");
    int dark = 0;
    for (float x = 225 - halfW; x < 225 + halfW; x += 1)
        for (float y = 450 - 30; y < 450 + 30; y += 2) dark += brightness(frames.at(x, y)) < 90;
    EXPECT_GT(dark, 100) << "black text on the panel";

    // The close button on the panel's top-right corner is neither panel nor backdrop.
    const engine::Vec2 close = box->getCloseButton()->convertToWorldSpace(
        engine::Vec2(box->getCloseButton()->getContentSize().width * 0.5f,
                     box->getCloseButton()->getContentSize().height * 0.5f));
    EXPECT_NEAR(close.x, 225 + halfW, 1.f);
    EXPECT_NEAR(close.y, 450 + halfH, 1.f);
    EXPECT_GT(shareUnlike(frames, close.x, close.y, 12, Rgb{255, 255, 255}, dimmed), 0.3f) << "the close icon";

    // The spinner darkens everything again and shows its wheel in the middle.
    const SoftwareFrames::Pixels before = frames.rgba;
    Game::Spinwheel* spinner = Game::Spinwheel::create();
    scene->addChild(spinner, 20);
    h.step(0.3f);
    frames.read();
    frames.save("ui_warning_box_spinner.png");
    const Rgb twiceDimmed{int(dimmed.r * dim), int(dimmed.g * dim), int(dimmed.b * dim)};
    expectNear(frames.at(10, 10), twiceDimmed, 4, "darkened twice");
    expectNear(frames.at(225 - halfW + 20, 450 - halfH + 20), Rgb{55, 55, 55}, 6, "panel under the spinner");
    // The wheel's background, 0.7 g, at full strength in the middle.
    const engine::Size wheelBack = spinner->getWheel()->getParent()->getContentSize();
    const float halfBack = wheelBack.width * 0.7f * g * 0.5f;
    EXPECT_GT(halfBack, 20.f);
    // Where the wheel is drawn, the frame is not just the earlier one darkened.
    int covered = 0, all = 0;
    for (float x = 225 - halfBack * 0.8f; x < 225 + halfBack * 0.8f; x += 1)
        for (float y = 450 - halfBack * 0.8f; y < 450 + halfBack * 0.8f; y += 1, ++all) {
            const Rgb was = frames.at(before, x, y);
            covered += distance(frames.at(x, y), Rgb{int(was.r * dim), int(was.g * dim), int(was.b * dim)}) > 30;
        }
    EXPECT_GT(float(covered) / float(all), 0.5f) << "the spinner's wheel at full strength";
}

}  // namespace
