/*
 * Checks plain arithmetic without a harness or a scene. The first tests turn a flat list of x, y
 * vertex values into an upright bounding box, including mirrored scales and lists too short to
 * hold a vertex. The last one checks the length and position of a scroll roller for a given view,
 * content and track.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ui/ScrollRoller.h"
#include "ui/VertexBounds.h"

namespace {

TEST(VertexBounds, RotatedQuadGivesTheAxisAlignedBoxOfItsCorners) {
    // A 100 x 40 rectangle centred on (50, 60), turned by 30 degrees.
    const float c = std::cos(30.f * 3.14159265f / 180.f), s = std::sin(30.f * 3.14159265f / 180.f);
    std::vector<float> xy;
    for (auto [x, y] : {std::pair{-50.f, -20.f}, {50.f, -20.f}, {50.f, 20.f}, {-50.f, 20.f}}) {
        xy.push_back(50.f + x * c - y * s);
        xy.push_back(60.f + x * s + y * c);
    }
    engine::Rect box;
    // The count is the number of floats, 8 here, not the number of vertices.
    ASSERT_TRUE(Game::scaledVertexBounds(xy.data(), int(xy.size()), 1.f, 1.f, box));
    // With 30 degrees, halfW = 43.30 + 10 = 53.30 and halfH = 25 + 17.32 = 42.32, so the box
    // starts near (-3.30, 17.68).
    const float halfW = 50.f * c + 20.f * s, halfH = 50.f * s + 20.f * c;
    EXPECT_NEAR(box.origin.x, 50.f - halfW, 1e-3);
    EXPECT_NEAR(box.origin.y, 60.f - halfH, 1e-3);
    EXPECT_NEAR(box.size.width, 2 * halfW, 1e-3);
    EXPECT_NEAR(box.size.height, 2 * halfH, 1e-3);
}

TEST(VertexBounds, MirroredScaleKeepsTheSizePositive) {
    const float xy[] = {10.f, 20.f, 30.f, 20.f, 30.f, 50.f, 10.f, 50.f};
    struct Case { float sx, sy; engine::Rect expected; };
    // Under a negative scale the smallest and largest values swap. With scale y = -0.5, y from 20
    // to 50 becomes -10 to -25, so the origin has to be -25 and the height 15, not -15.
    const std::vector<Case> cases = {
        {1.f, 1.f, engine::Rect(10, 20, 20, 30)},
        {-1.f, 1.f, engine::Rect(-30, 20, 20, 30)},
        {2.f, -0.5f, engine::Rect(20, -25, 40, 15)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.sx << ", " << c.sy);
        engine::Rect box;
        ASSERT_TRUE(Game::scaledVertexBounds(xy, 8, c.sx, c.sy, box));
        EXPECT_FLOAT_EQ(box.origin.x, c.expected.origin.x);
        EXPECT_FLOAT_EQ(box.origin.y, c.expected.origin.y);
        EXPECT_FLOAT_EQ(box.size.width, c.expected.size.width);
        EXPECT_FLOAT_EQ(box.size.height, c.expected.size.height);
    }
}

TEST(VertexBounds, NoVerticesNoBoxAndTheEmptyRectContainsNothing) {
    engine::Rect box(1, 2, 3, 4);
    EXPECT_FALSE(Game::scaledVertexBounds(nullptr, 0, 1.f, 1.f, box));
    const float one[] = {5.f};
    EXPECT_FALSE(Game::scaledVertexBounds(one, 1, 1.f, 1.f, box));

    // The point itself comes first: a rect of zero size there would still contain it if edges
    // count as inside.
    const engine::Rect empty = Game::emptyHitRect(engine::Point(40, 60));
    for (const engine::Point& p : {engine::Point(40, 60), engine::Point(39.5f, 59.5f), engine::Point(0, 0)}) {
        EXPECT_FALSE(empty.containsPoint(p)) << p.x << ", " << p.y;
    }
}

struct RollerCase {
    const char* what;
    float view, content, track, containerY;
    float height, y;
};

TEST(ScrollRoller, LengthAndPlaceFollowTheView) {
    // Height is track * view / content: 200 * 400 / 4000 = 20. The container's y runs from view -
    // content at the top to 0 at the bottom, so -1800 of -3600 is halfway and y = (200 - 20) / 2 =
    // 90. Overscroll is held at the ends of the track. In the first row nothing can scroll, so
    // content - view is 0 and y must still come out as 0.
    const std::vector<RollerCase> cases = {
        {"content exactly as tall as the view", 500, 500, 300, 0, 300, 0},
        {"showing the top", 500, 1000, 300, -500, 150, 150},
        {"showing the bottom", 500, 1000, 300, 0, 150, 0},
        {"halfway", 500, 1000, 300, -250, 150, 75},
        {"overscrolled past the top", 500, 1000, 300, -700, 150, 150},
        {"overscrolled past the bottom", 500, 1000, 300, 100, 150, 0},
        {"long list, short track", 400, 4000, 200, -1800, 20, 90},
    };
    for (const RollerCase& c : cases) {
        SCOPED_TRACE(c.what);
        const float height = Game::rollerHeight(c.view, c.content, c.track);
        EXPECT_FLOAT_EQ(height, c.height);
        EXPECT_FLOAT_EQ(Game::rollerY(c.view, c.content, c.track, c.containerY, height), c.y);
    }
}

}  // namespace
