#include "backend/SoftwareRaster.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// x * y / 255, rounded, for bytes.
inline uint32_t mul255(uint32_t x, uint32_t y) {
    // Replaces the division by 255 with shifts: 200 * 100 gives t = 20128, then (20128 + 78) >> 8
    // = 78, where the exact quotient is 78.43. Multiplying by 255 returns x unchanged.
    const uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// Source-over of a straight colour 0x00RRGGBB with alpha a; red and blue share one multiply.
inline uint32_t blendOver(uint32_t rgb, uint32_t a, uint32_t dst) {
    // The weights a and na add up to 255, so a channel's sum with its rounding 128 is at most
    // 65153. That fits 16 bits, which keeps blue from spilling into red.
    const uint32_t na = 255 - a;
    uint32_t rb = (rgb & 0xFF00FFu) * a + (dst & 0xFF00FFu) * na + 0x800080u;
    uint32_t g = (rgb & 0x00FF00u) * a + (dst & 0x00FF00u) * na + 0x008000u;
    // The closing step of mul255() on two channels at once; the masks remove the bits that slide
    // over from the neighbouring channel.
    rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    g = ((g + ((g >> 8) & 0x00FF00u)) >> 8) & 0x00FF00u;
    return 0xFF000000u | rb | g;
}

// Adds the colour scaled by its alpha. The cap at 255 keeps a sum such as 200 + 128 from carrying
// into the next channel.
inline uint32_t blendAdd(uint32_t rgb, uint32_t a, uint32_t dst) {
    const uint32_t r = std::min(255u, ((dst >> 16) & 0xFFu) + mul255((rgb >> 16) & 0xFFu, a));
    const uint32_t g = std::min(255u, ((dst >> 8) & 0xFFu) + mul255((rgb >> 8) & 0xFFu, a));
    const uint32_t b = std::min(255u, (dst & 0xFFu) + mul255(rgb & 0xFFu, a));
    return 0xFF000000u | r << 16 | g << 8 | b;
}

// How the vertex colours change the texels.
enum class Tint { None, Flat, Smooth };

// Attributes along one span, starting at its first pixel centre.
struct SpanState {
    float u, v, du, dv;            // texels
    float r, g, b, a, dr, dg, db, da;  // 0..255
};

template <BlendMode Mode, bool Textured, Tint Kind>
void drawSpan(uint32_t* out, int count, const RasterImage* image, SpanState s, const Color4B& flat) {
    // Shades one texel and stores it; smooth colours step along with the pixels.
    auto put = [&](uint32_t& dst, uint32_t texel) {
        uint32_t a = texel >> 24;
        uint32_t rgb = texel & 0xFFFFFFu;
        if constexpr (Kind != Tint::None) {
            uint32_t cr = flat.r, cg = flat.g, cb = flat.b, ca = flat.a;
            if constexpr (Kind == Tint::Smooth) {
                // Pixel centres near an edge lie a little outside the triangle: keep to bytes.
                cr = uint32_t(std::clamp(s.r, 0.f, 255.f)), cg = uint32_t(std::clamp(s.g, 0.f, 255.f));
                cb = uint32_t(std::clamp(s.b, 0.f, 255.f)), ca = uint32_t(std::clamp(s.a, 0.f, 255.f));
                s.r += s.dr, s.g += s.dg, s.b += s.db, s.a += s.da;
            }
            rgb = mul255((rgb >> 16) & 0xFFu, cr) << 16 | mul255((rgb >> 8) & 0xFFu, cg) << 8 | mul255(rgb & 0xFFu, cb);
            a = mul255(a, ca);
        }
        if constexpr (Mode == BlendMode::Opaque) {
            dst = 0xFF000000u | rgb;
        } else if constexpr (Mode == BlendMode::Alpha) {
            if (a == 255)
                dst = 0xFF000000u | rgb;
            else if (a != 0)
                dst = blendOver(rgb, a, dst);
        } else {
            if (a != 0) dst = blendAdd(rgb, a, dst);
        }
    };
    if constexpr (!Textured) {
        for (int i = 0; i < count; ++i) put(out[i], 0xFFFFFFFFu);
        return;
    } else {
        const int w = image->width, h = image->height;
        const uint32_t* texels = image->texels;
        const float lastU = s.u + s.du * float(count - 1), lastV = s.v + s.dv * float(count - 1);
        const bool inside = std::min(s.u, lastU) >= 0.f && std::max(s.u, lastU) < float(w) &&
                            std::min(s.v, lastV) >= 0.f && std::max(s.v, lastV) < float(h);
        if (!inside) {
            // Spans that touch the image's border: clamp every texel.
            for (int i = 0; i < count; ++i, s.u += s.du, s.v += s.dv) {
                const int tx = std::clamp(int(s.u), 0, w - 1), ty = std::clamp(int(s.v), 0, h - 1);
                put(out[i], texels[std::size_t(ty) * std::size_t(w) + std::size_t(tx)]);
            }
            return;
        }
        // 32.32 fixed point from here: the span stays inside the image. Sixteen bits of fraction would
        // drift by up to a few thousandths of a texel along a wide span, enough to cross a texel
        // boundary the exact coordinates keep clear of (a stretched strip's last pixel takes the texel
        // beyond its region).
        constexpr double kOne = 4294967296.0;
        int64_t u = int64_t(double(s.u) * kOne), du = int64_t(double(s.du) * kOne);
        if (int(s.v) == int(lastV)) {
            // One texel row (upright quads): only u moves.
            const uint32_t* row = texels + std::size_t(int(s.v)) * std::size_t(w);
            for (int i = 0; i < count; ++i, u += du) put(out[i], row[std::min(w - 1, int(u >> 32))]);
            return;
        }
        int64_t v = int64_t(double(s.v) * kOne), dv = int64_t(double(s.dv) * kOne);
        for (int i = 0; i < count; ++i, u += du, v += dv) {
            const int tx = std::clamp(int(u >> 32), 0, w - 1), ty = std::clamp(int(v >> 32), 0, h - 1);
            put(out[i], texels[std::size_t(ty) * std::size_t(w) + std::size_t(tx)]);
        }
    }
}

using SpanFn = void (*)(uint32_t*, int, const RasterImage*, SpanState, const Color4B&);

template <BlendMode Mode, bool Textured>
SpanFn pickTint(Tint kind) {
    switch (kind) {
        case Tint::None: return &drawSpan<Mode, Textured, Tint::None>;
        case Tint::Flat: return &drawSpan<Mode, Textured, Tint::Flat>;
        case Tint::Smooth: return &drawSpan<Mode, Textured, Tint::Smooth>;
    }
    return nullptr;
}

template <BlendMode Mode>
SpanFn pickTexture(bool textured, Tint kind) {
    return textured ? pickTint<Mode, true>(kind) : pickTint<Mode, false>(kind);
}

// Turns run-time values into template arguments, one per helper. A new blend mode needs its own
// case here, because fillRows() calls the result without checking for null.
SpanFn pickSpan(BlendMode mode, bool textured, Tint kind) {
    switch (mode) {
        case BlendMode::Opaque: return pickTexture<BlendMode::Opaque>(textured, kind);
        case BlendMode::Alpha: return pickTexture<BlendMode::Alpha>(textured, kind);
        case BlendMode::Additive: return pickTexture<BlendMode::Additive>(textured, kind);
    }
    return nullptr;
}

bool sameColor(const Color4B& a, const Color4B& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// The plane of one attribute over the triangle: f(x, y) = f0 + dx (x - ax) + dy (y - ay).
struct Gradient {
    // f0 is the value at corner a, so at() has to be given that corner's position. dx doubles as
    // the step from one pixel to the next.
    float f0, dx, dy;
    float at(float x, float y, float ax, float ay) const { return f0 + dx * (x - ax) + dy * (y - ay); }
};

}  // namespace

// pitch counts pixels, not bytes, as it is added to a uint32_t pointer. The clip is reset because
// the old one was clamped to the previous size.
void SoftwareRaster::setTarget(uint32_t* pixels, int width, int height, int pitch) {
    pixels_ = pixels;
    width_ = width;
    height_ = height;
    pitch_ = pitch;
    resetClip();
}

void SoftwareRaster::setClip(int x0, int y0, int x1, int y1) {
    clip_.x0 = std::clamp(x0, 0, width_);
    clip_.y0 = std::clamp(y0, 0, height_);
    // Clamping from the new x0 makes a reversed or outside rectangle empty instead of negative: at
    // width 100, 120 to 150 becomes 100 to 100.
    clip_.x1 = std::clamp(x1, clip_.x0, width_);
    clip_.y1 = std::clamp(y1, clip_.y0, height_);
}

// Ignores the clip, and leaves any padding between width_ and pitch_ untouched.
void SoftwareRaster::clearRows(uint32_t argb, int rowBegin, int rowEnd) const {
    if (!pixels_) return;
    for (int y = std::max(0, rowBegin); y < std::min(height_, rowEnd); ++y)
        std::fill_n(pixels_ + std::size_t(y) * std::size_t(pitch_), width_, argb);
}

void SoftwareRaster::fillRows(const Box& clip, int rowBegin, int rowEnd, const RasterImage* image, BlendMode mode,
                              const RasterPoint& a, const RasterPoint& b, const RasterPoint& c) const {
    // The clip is not checked against the target here, so it must already lie inside it, as the
    // boxes made by setClip() do.
    const int clipY0 = std::max(clip.y0, rowBegin), clipY1 = std::min(clip.y1, rowEnd);
    if (!pixels_ || clip.x0 >= clip.x1 || clipY0 >= clipY1) return;
    const bool textured = image && image->texels && image->width > 0 && image->height > 0;
    // Twice the signed area. Its sign follows the winding and cancels out in the planes, so both
    // windings are drawn.
    const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (!(std::fabs(area) > 1e-6f)) return;  // also refuses NaN

    const float minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
    // Takes rows whose centre lies in [minY, maxY): 10.2 to 12.6 gives ceil(9.7) = 10 up to
    // ceil(12.1) = 13, so rows 10, 11 and 12.
    const int y0 = std::max(clipY0, int(std::ceil(minY - 0.5f)));
    const int y1 = std::min(clipY1, int(std::ceil(maxY - 0.5f)));
    if (y0 >= y1) return;

    // Solves for the slopes from the two edges leaving a. With corners (0,0), (4,0), (0,4) and
    // values 0, 8, 0, area is 16, dx = 8 * 4 / 16 = 2 and dy = 0.
    auto plane = [&](float f0, float f1, float f2) {
        return Gradient{f0, ((f1 - f0) * (c.y - a.y) - (f2 - f0) * (b.y - a.y)) / area,
                        ((f2 - f0) * (b.x - a.x) - (f1 - f0) * (c.x - a.x)) / area};
    };
    const float tw = textured ? float(image->width) : 0.f, th = textured ? float(image->height) : 0.f;
    const Gradient gu = plane(a.u * tw, b.u * tw, c.u * tw), gv = plane(a.v * th, b.v * th, c.v * th);

    Tint kind = Tint::Smooth;
    if (sameColor(a.color, b.color) && sameColor(a.color, c.color))
        kind = sameColor(a.color, Color4B(255, 255, 255, 255)) ? Tint::None : Tint::Flat;
    Gradient gr{}, gg{}, gb{}, ga{};
    if (kind == Tint::Smooth) {
        // Half a step up so that truncating gives rounded bytes.
        gr = plane(a.color.r + 0.5f, b.color.r + 0.5f, c.color.r + 0.5f);
        gg = plane(a.color.g + 0.5f, b.color.g + 0.5f, c.color.g + 0.5f);
        gb = plane(a.color.b + 0.5f, b.color.b + 0.5f, c.color.b + 0.5f);
        ga = plane(a.color.a + 0.5f, b.color.a + 0.5f, c.color.a + 0.5f);
    }
    const SpanFn span = pickSpan(mode, textured, kind);
    const RasterPoint* edges[3][2] = {{&a, &b}, {&b, &c}, {&c, &a}};

    for (int row = y0; row < y1; ++row) {
        const float yc = float(row) + 0.5f;
        // A row crosses exactly two edges; counting an edge's lower end but not its upper one
        // keeps rows through a vertex from seeing it twice.
        float xl = 0.f, xr = 0.f;
        int hits = 0;
        for (const auto& e : edges) {
            const RasterPoint& p = *e[0];
            const RasterPoint& q = *e[1];
            // A horizontal edge fails both tests, so the division below never sees equal heights.
            if ((p.y <= yc && yc < q.y) || (q.y <= yc && yc < p.y)) {
                const float x = p.x + (yc - p.y) * (q.x - p.x) / (q.y - p.y);
                if (hits++ == 0) {
                    xl = xr = x;
                } else {
                    xl = std::min(xl, x);
                    xr = std::max(xr, x);
                }
            }
        }
        if (hits < 2) continue;
        // The same centre rule across: 3.2 to 6.5 covers pixels 3 to 5, and pixel 6, centred right
        // on the end, is left to a neighbouring triangle.
        const int x0 = std::max(clip.x0, int(std::ceil(xl - 0.5f)));
        const int x1 = std::min(clip.x1, int(std::ceil(xr - 0.5f)));
        if (x0 >= x1) continue;
        // Attributes are taken at the first pixel left after clipping, so a clipped span keeps its
        // texture and colours in place.
        const float xc = float(x0) + 0.5f;
        SpanState s{};
        if (textured) {
            s.u = gu.at(xc, yc, a.x, a.y);
            s.v = gv.at(xc, yc, a.x, a.y);
            s.du = gu.dx;
            s.dv = gv.dx;
        }
        if (kind == Tint::Smooth) {
            s.r = gr.at(xc, yc, a.x, a.y), s.g = gg.at(xc, yc, a.x, a.y);
            s.b = gb.at(xc, yc, a.x, a.y), s.a = ga.at(xc, yc, a.x, a.y);
            s.dr = gr.dx, s.dg = gg.dx, s.db = gb.dx, s.da = ga.dx;
        }
        span(pixels_ + std::size_t(row) * std::size_t(pitch_) + std::size_t(x0), x1 - x0, image, s, a.color);
    }
}

}  // namespace engine
