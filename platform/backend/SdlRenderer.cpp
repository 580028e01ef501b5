#include "backend/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <thread>

#include "engine/Log.h"
#include "engine/Texture2D.h"

namespace engine {
namespace {

SDL_BlendMode sdlBlend(BlendMode mode) {
    switch (mode) {
        case BlendMode::Opaque: return SDL_BLENDMODE_NONE;
        case BlendMode::Alpha: return SDL_BLENDMODE_BLEND;
        case BlendMode::Additive: return SDL_BLENDMODE_ADD;
    }
    return SDL_BLENDMODE_BLEND;
}

// SDL's software triangle filler samples only the first texel across a side of two texels,
// so tiny textures are enlarged by whole factors (nearest sampling gives the same picture).
int softwareEnlargement(int side) { return side > 1 && side < 4 ? (4 + side - 1) / side : 1; }

// Each texel becomes a block of fx by fy pixels: whole division maps output columns 0 and 1 to
// texel 0 when fx is 2. A side of 3 gets the factor (4 + 2) / 3 = 2 and grows to 6.
std::vector<uint8_t> enlarge(const std::vector<uint8_t>& rgba, int w, int h, int fx, int fy) {
    std::vector<uint8_t> out(std::size_t(w * fx) * std::size_t(h * fy) * 4);
    std::size_t o = 0;
    for (int y = 0; y < h * fy; ++y)
        for (int x = 0; x < w * fx; ++x, o += 4) {
            const std::size_t i = (std::size_t(y / fy) * std::size_t(w) + std::size_t(x / fx)) * 4;
            std::copy(rgba.begin() + long(i), rgba.begin() + long(i) + 4, out.begin() + long(o));
        }
    return out;
}

bool allVerticesOpaque(const Vertex* vertices, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (vertices[i].color.a != 255) return false;
    return true;
}

// Blending costs several times more than a plain copy in software, so anything that cannot
// show what lies beneath is drawn without it.
BlendMode cheapestBlend(BlendMode blend, const Texture2D* texture, const Vertex* vertices, std::size_t count) {
    // Both sources of alpha must be solid, the texture's and the vertices'. Additive is left
    // alone, since it needs the pixels beneath even at full alpha.
    if (blend == BlendMode::Alpha && (!texture || texture->isOpaque()) && allVerticesOpaque(vertices, count))
        return BlendMode::Opaque;
    return blend;
}

// Attachment edges, and the boundaries between texels inside an image, often fall exactly on pixel
// centres (x.5): at a scale of 9/16, every eighth texel boundary does. How such a tie goes is left to
// rounding, and the GPU (filling in its own bottom-up frame) and our rasterizer (stepping texture
// coordinates in fixed point) round differently: the GPU leaves a top row out or samples a left column
// from beside the region, ours takes the texel before a boundary where the GPU takes the one after
// (a 1-px line down a card's inner edge). Both move the geometry up and left by a fraction of a pixel,
// so no pixel centre sits on a tie any more and both take the same pixels and texels; the shift stays
// far below anything the eye could see.
constexpr float kTieBreak = 1.f / 64.f;

// A broken mesh draws nothing rather than reading past the end of its vertices.
bool indicesInRange(const uint16_t* indices, std::size_t count, std::size_t vertexCount) {
    for (std::size_t i = 0; i < count; ++i)
        if (indices[i] >= vertexCount) return false;
    return true;
}

}  // namespace

// The factories below pass either a renderer or a surface, never both, and this object frees
// whichever it got.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, bool software)
    : renderer_(renderer), surface_(surface), software_(software) {}

SdlRenderer::~SdlRenderer() {
    // Textures belong to their renderer, so they go before it.
    for (auto& entry : textures_) SDL_DestroyTexture(entry.second.texture);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

std::unique_ptr<SdlRenderer> SdlRenderer::createSoftware(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("SdlRenderer: bad surface size %dx%d", width, height);
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        log("SdlRenderer: cannot create a %dx%d surface: %s", width, height, SDL_GetError());
        return nullptr;
    }
    // Drawn by our own rasterizer: SDL's software triangles blend several times slower.
    std::unique_ptr<SdlRenderer> out(new SdlRenderer(nullptr, surface, true));
    // The pitch is in bytes, while the rasterizer counts in pixels of four bytes.
    out->raster_.setTarget(static_cast<uint32_t*>(surface->pixels), width, height, surface->pitch / 4);
    // A few cores draw bands of rows; small surfaces are not worth the hand-over.
    const int cores = int(std::thread::hardware_concurrency());
    // The caller draws too, so one core is left to it: 8 cores give 3 helpers, 2 give 1. An
    // unknown count of 0 becomes -1 and is clamped to no helpers.
    out->queue_ = std::make_unique<RasterQueue>(out->raster_, height >= 256 ? std::clamp(cores - 1, 0, 3) : 0);
    return out;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window, bool vsync) {
    const Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    bool software = false;
    if (!renderer) {
        log("SdlRenderer: no accelerated renderer (%s), drawing in software", SDL_GetError());
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        software = true;
    }
    if (!renderer) {
        log("SdlRenderer: cannot create a renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info;
    // The renderer's own flags decide, as they tell what SDL really created; textureFor() enlarges
    // small textures by this.
    if (SDL_GetRendererInfo(renderer, &info) == 0) software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, nullptr, software));
}

void SdlRenderer::beginFrame(const Size& windowSize, const Color4B& clearColor) {
    frameOpen_ = true;
    // The frame number is the clock by which pruneTextures() measures idleness.
    ++frame_;
    if (surface_) {
        outputWidth_ = surface_->w;
        outputHeight_ = surface_->h;
    } else {
        SDL_GetRendererOutputSize(renderer_, &outputWidth_, &outputHeight_);
    }
    windowHeight_ = windowSize.height;
    // A window 480 points wide on 960 pixels gives a scale of 2; a size of zero falls back to 1
    // instead of dividing by it.
    scaleX_ = windowSize.width > 0.f ? float(outputWidth_) / windowSize.width : 1.f;
    scaleY_ = windowSize.height > 0.f ? float(outputHeight_) / windowSize.height : 1.f;
    clips_.clear();
    if (surface_) {
        raster_.resetClip();
        queue_->begin(SoftwareRaster::toArgb(clearColor.r, clearColor.g, clearColor.b, 255));
        return;
    }
    // SDL keeps its clip between frames, so it is reset before the clear.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clearColor.r, clearColor.g, clearColor.b, 255);
    SDL_RenderClear(renderer_);
}

SDL_Texture* SdlRenderer::textureFor(const Texture2D& texture) {
    CachedTexture& entry = textures_[texture.id()];
    entry.lastUsedFrame = frame_;
    if (entry.texture && entry.version == texture.version()) return entry.texture;

    int w = texture.getPixelsWide(), h = texture.getPixelsHigh();
    const int fx = software_ ? softwareEnlargement(w) : 1, fy = software_ ? softwareEnlargement(h) : 1;
    // The window's textures are RGBA: an opaque texture kept as RGB is widened for the upload.
    std::vector<uint8_t> widened;
    if (texture.getChannels() != 4) widened = texture.rgbaPixels();
    const std::vector<uint8_t>& rgba = widened.empty() ? texture.pixels() : widened;
    std::vector<uint8_t> enlarged;
    if (fx > 1 || fy > 1) {
        enlarged = enlarge(rgba, w, h, fx, fy);
        w *= fx;
        h *= fy;
    }
    if (entry.texture && (entry.width != w || entry.height != h)) {
        SDL_DestroyTexture(entry.texture);
        entry.texture = nullptr;
    }
    if (!entry.texture) {
        entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!entry.texture) {
            // Remember the version so a texture that cannot be uploaded logs once, not every frame.
            if (entry.version != texture.version())
                log("SdlRenderer: cannot upload a %dx%d texture: %s", w, h, SDL_GetError());
            entry.version = texture.version();
            return nullptr;
        }
        entry.width = w;
        entry.height = h;
        // Nearest texels, as the headless rasterizer samples: filtering reaches over an atlas region's
        // edge into its neighbour (a seam where strips meet) and darkens soft edges with the colour of
        // transparent texels.
        SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeNearest);
    }
    SDL_UpdateTexture(entry.texture, nullptr, enlarged.empty() ? rgba.data() : enlarged.data(), w * 4);
    entry.version = texture.version();
    return entry.texture;
}

void SdlRenderer::drawTriangles(const Texture2D* texture, BlendMode blend, const Vertex* vertices,
                                std::size_t vertexCount, const uint16_t* indices, std::size_t indexCount) {
    if (!frameOpen_ || vertexCount == 0 || indexCount < 3) return;
    if (!clips_.empty() && clips_.back().empty()) return;
    if (surface_) {
        drawOnSurface(texture, blend, vertices, vertexCount, indices, indexCount);
        return;
    }
    SDL_Texture* sdlTexture = nullptr;
    if (texture) {
        if (texture->isEmpty()) return;
        sdlTexture = textureFor(*texture);
        if (!sdlTexture) return;
    }

    const SDL_BlendMode mode = sdlBlend(cheapestBlend(blend, texture, vertices, vertexCount));
    const std::size_t count = indexCount - indexCount % 3;
    if (!indicesInRange(indices, count, vertexCount)) return;

    vertexScratch_.resize(vertexCount);
    const float nudge = software_ ? 0.f : kTieBreak;
    for (std::size_t i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        SDL_Vertex& out = vertexScratch_[i];
        out.position.x = v.x * scaleX_ - nudge;
        out.position.y = (windowHeight_ - v.y) * scaleY_ - nudge;
        out.color = SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a};
        out.tex_coord.x = v.u;
        out.tex_coord.y = v.v;
    }
    indexScratch_.assign(indices, indices + count);

    if (sdlTexture)
        SDL_SetTextureBlendMode(sdlTexture, mode);
    else
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    SDL_RenderGeometry(renderer_, sdlTexture, vertexScratch_.data(), int(vertexScratch_.size()),
                       indexScratch_.data(), int(indexScratch_.size()));
}

SdlRenderer::SurfaceImage* SdlRenderer::imageFor(const Texture2D& texture) {
    SurfaceImage& entry = images_[texture.id()];
    entry.lastUsedFrame = frame_;
    if (entry.version != texture.version() || !entry.texels) {
        const std::vector<uint8_t>& px = texture.pixels();
        const std::size_t n = std::size_t(texture.getChannels());
        auto texels = std::make_shared<std::vector<uint32_t>>(px.size() / n);
        // RGBA, or RGB for an opaque texture.
        for (std::size_t i = 0; i < texels->size(); ++i) {
            const uint8_t* p = &px[i * n];
            (*texels)[i] = SoftwareRaster::toArgb(p[0], p[1], p[2], n == 4 ? p[3] : uint8_t(255));
        }
        if (entry.texels) imageBytes_ -= entry.texels->size() * sizeof(uint32_t);
        imageBytes_ += texels->size() * sizeof(uint32_t);
        entry.texels = std::move(texels);
        entry.image = RasterImage{entry.texels->data(), texture.getPixelsWide(), texture.getPixelsHigh()};
        entry.version = texture.version();
    }
    return &entry;
}

void SdlRenderer::drawOnSurface(const Texture2D* texture, BlendMode blend, const Vertex* vertices,
                                std::size_t vertexCount, const uint16_t* indices, std::size_t indexCount) {
    SurfaceImage* image = nullptr;
    if (texture) {
        if (texture->isEmpty()) return;
        image = imageFor(*texture);
    }
    blend = cheapestBlend(blend, texture, vertices, vertexCount);
    const std::size_t count = indexCount - indexCount % 3;
    if (!indicesInRange(indices, count, vertexCount)) return;
    auto point = [&](uint16_t index) {
        const Vertex& v = vertices[index];
        return RasterPoint{v.x * scaleX_ - kTieBreak, (windowHeight_ - v.y) * scaleY_ - kTieBreak, v.u, v.v, v.color};
    };
    for (std::size_t i = 0; i < count; i += 3)
        queue_->add(image ? image->texels : nullptr, image ? &image->image : nullptr, blend, point(indices[i]),
                    point(indices[i + 1]), point(indices[i + 2]));
}

void SdlRenderer::pushClip(const Rect& windowRect) {
    // Edges are rounded, not widths, so clips that touch in points also touch in pixels. The flip
    // swaps top and bottom: at height 100 and scale 1, y from 10 to 40 becomes rows 60 to 90.
    PixelRect r{int(std::lround(windowRect.getMinX() * scaleX_)),
                int(std::lround((windowHeight_ - windowRect.getMaxY()) * scaleY_)),
                int(std::lround(windowRect.getMaxX() * scaleX_)),
                int(std::lround((windowHeight_ - windowRect.getMinY()) * scaleY_))};
    // An inner clip can only narrow the outer one. Where they do not meet the edges cross: 0 to 50
    // with 60 to 80 gives x0 = 60 and x1 = 50.
    if (!clips_.empty()) {
        const PixelRect& outer = clips_.back();
        r = PixelRect{std::max(r.x0, outer.x0), std::max(r.y0, outer.y0), std::min(r.x1, outer.x1),
                      std::min(r.y1, outer.y1)};
    }
    clips_.push_back(r);
    applyClip();
}

void SdlRenderer::popClip() {
    if (clips_.empty()) return;
    clips_.pop_back();
    // Brings back the enclosing clip, already narrowed by its own parents, or none.
    applyClip();
}

void SdlRenderer::applyClip() {
    // Only triangles added from now on are affected, as each queued one carries its own clip.
    if (surface_) {
        if (clips_.empty())
            raster_.resetClip();
        else
            raster_.setClip(clips_.back().x0, clips_.back().y0, clips_.back().x1, clips_.back().y1);
        return;
    }
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const PixelRect& r = clips_.back();
    if (r.empty()) return;  // nothing is drawn while an empty clip is on top
    SDL_Rect rect{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
    SDL_RenderSetClipRect(renderer_, &rect);
}

void SdlRenderer::endFrame() {
    if (!frameOpen_) return;
    frameOpen_ = false;
    // A clip pushed but not popped must not reach past its frame.
    clips_.clear();
    if (surface_) queue_->flush();
    pruneTextures();
    if (surface_) return;
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Copied before presenting, after which the back buffer's content can no longer be relied on.
    if (keepLastFrame_) readPixels(lastFrame_, lastFrameWidth_, lastFrameHeight_);
    SDL_RenderPresent(renderer_);
}

void SdlRenderer::passUndrawnFrame() {
    if (frameOpen_) return;
    ++frame_;
    pruneImages();
}

void SdlRenderer::pruneImages() {
    auto drop = [this](std::unordered_map<uint64_t, SurfaceImage>::iterator it) {
        if (it->second.texels) imageBytes_ -= it->second.texels->size() * sizeof(uint32_t);
        return images_.erase(it);
    };
    // A copy of a texture that has gone can never be drawn again.
    for (auto it = images_.begin(); it != images_.end();) {
        if (frame_ - it->second.lastUsedFrame > textureIdleFrames_ || !Texture2D::isLive(it->first))
            it = drop(it);
        else
            ++it;
    }
    if (imageBytes_ <= imageBudgetBytes_) return;
    // Over the budget: the least recently drawn go first (queued triangles hold their own texels).
    std::vector<std::pair<uint64_t, uint64_t>> byAge;  // last used frame, texture id
    for (const auto& [id, image] : images_)
        if (image.lastUsedFrame < frame_) byAge.emplace_back(image.lastUsedFrame, id);
    std::sort(byAge.begin(), byAge.end());
    for (const auto& [used, id] : byAge) {
        if (imageBytes_ <= imageBudgetBytes_) break;
        drop(images_.find(id));
    }
}

void SdlRenderer::pruneTextures() {
    pruneImages();
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsedFrame > textureIdleFrames_ || !Texture2D::isLive(it->first)) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderer::setKeepLastFrame(bool keep) {
    keepLastFrame_ = keep;
    if (!keep) {
        lastFrame_.clear();
        // Clearing alone would keep the memory of a whole frame reserved.
        lastFrame_.shrink_to_fit();
    }
}

bool SdlRenderer::readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (surface_) {
        // Reading in the middle of a frame draws what is queued so far. Later triangles go on top,
        // since the flush has used up the clear.
        queue_->flush();
        width = surface_->w;
        height = surface_->h;
        rgba.resize(std::size_t(width) * std::size_t(height) * 4);
        std::size_t o = 0;
        for (int y = 0; y < height; ++y) {
            // Rows are found by the pitch in bytes, as a surface may pad them.
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) +
                                                                std::size_t(y) * std::size_t(surface_->pitch));
            for (int x = 0; x < width; ++x, o += 4) {
                // Pixels are packed as ARGB: 0xFF102030 gives the bytes 16, 32, 48, and alpha is
                // written as 255.
                rgba[o] = uint8_t(row[x] >> 16);
                rgba[o + 1] = uint8_t(row[x] >> 8);
                rgba[o + 2] = uint8_t(row[x]);
                rgba[o + 3] = 255;
            }
        }
        return true;
    }
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    rgba.resize(std::size_t(w) * std::size_t(h) * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) != 0) {
        log("SdlRenderer: cannot read the frame back: %s", SDL_GetError());
        return false;
    }
    // Alpha is every fourth byte from index 3; it is made solid so the picture does not come out
    // see-through.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    // Set only after a successful read, so a failure leaves the caller's sizes as they were.
    width = w;
    height = h;
    return true;
}

bool SdlRenderer::readLastFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
    // A software surface keeps the frame after presenting; a window's back buffer does not.
    if (surface_ || frameOpen_) return readPixels(rgba, width, height);
    // For a window, keeping must be switched on before the frame ends, or there is no copy to hand
    // out.
    if (!keepLastFrame_ || lastFrame_.empty()) return false;
    rgba = lastFrame_;
    width = lastFrameWidth_;
    height = lastFrameHeight_;
    return true;
}

bool SdlRenderer::saveScreenshot(const std::string& path) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!readLastFrame(rgba, w, h)) {
        log("SdlRenderer: no frame to save as %s", path.c_str());
        return false;
    }
    // The surface borrows the memory of rgba without copying, so the vector has to outlive it;
    // freeing the surface leaves the pixels alone.
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!image) {
        log("SdlRenderer: cannot wrap the frame: %s", SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(image, path.c_str()) == 0;
    SDL_FreeSurface(image);
    if (!ok) log("SdlRenderer: cannot write %s: %s", path.c_str(), SDL_GetError());
    return ok;
}

}  // namespace engine
