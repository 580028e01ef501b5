#pragma once
// Building textured quads for the drawing nodes (sprite, nine-slice, progress).
#include "engine/FloatVectors.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"
#include "engine/Types.h"

namespace engine {

// Texture coordinates of a rectangle given in texture pixels (origin top-left).
struct UvRect {
    float u0 = 0.f, v0 = 0.f, u1 = 1.f, v1 = 1.f;  // (u0, v0) is the top-left corner
    static UvRect ofPixels(const Texture2D& texture, const Rect& pixels) {
        const float w = float(texture.getPixelsWide()), h = float(texture.getPixelsHigh());
        if (w <= 0.f || h <= 0.f) return {};
        return {pixels.getMinX() / w, pixels.getMinY() / h, pixels.getMaxX() / w, pixels.getMaxY() / h};
    }
};

// Fills quad (bottom-left, top-left, top-right, bottom-right) for a rectangle in node space.
inline void makeQuad(Vertex quad[4], const AffineTransform& toWorld, const Rect& local, const UvRect& uv,
                     const Color4B& color) {
    const Vec2 corners[4] = {{local.getMinX(), local.getMinY()},
                             {local.getMinX(), local.getMaxY()},
                             {local.getMaxX(), local.getMaxY()},
                             {local.getMaxX(), local.getMinY()}};
    const float us[4] = {uv.u0, uv.u0, uv.u1, uv.u1};
    const float vs[4] = {uv.v1, uv.v0, uv.v0, uv.v1};
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = toWorld.apply(corners[i]);
        quad[i] = Vertex{p.x, p.y, us[i], vs[i], color};
    }
}

// Texture coordinates of the four corners in quad order, flips applied.
struct QuadUv {
    Float2 corner[4];
    static QuadUv of(const UvRect& uv, bool flippedX, bool flippedY) {
        const float u0 = flippedX ? uv.u1 : uv.u0, u1 = flippedX ? uv.u0 : uv.u1;
        const float v0 = flippedY ? uv.v1 : uv.v0, v1 = flippedY ? uv.v0 : uv.v1;
        return {{Float2{u0, v1}, Float2{u0, v0}, Float2{u1, v0}, Float2{u1, v1}}};
    }
};

// makeQuad for the rectangle (0, 0, size): the same corners without the products with zero, a pair
// at a time, with the corners' texture coordinates ready.
inline void makeQuadAtOrigin(Vertex quad[4], const AffineTransform& t, const Size& size, const QuadUv& uv,
                             const Color4B& color) {
    const Color4B c = color;
    const Float2 origin = loadFloat2(&t.tx), across = loadFloat2(&t.a) * size.width,
                 up = loadFloat2(&t.c) * size.height;
    const Float2 corners[4] = {origin, up + origin, across + up + origin, across + origin};
    for (int i = 0; i < 4; ++i) {
        storeFloat2(&quad[i].x, corners[i]);
        storeFloat2(&quad[i].u, uv.corner[i]);
        quad[i].color = c;
    }
}

// Opaque textures drawn fully opaque need no blending (much cheaper in software).
inline BlendMode chooseBlend(const Texture2D& texture, const Color4B& color) {
    return texture.isOpaque() && color.a == 255 ? BlendMode::Opaque : BlendMode::Alpha;
}

}  // namespace engine
