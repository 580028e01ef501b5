#pragma once
// engine::Renderer on SDL2: the 2D renderer (accelerated) in a window, or, for
// headless runs, our own rasterizer drawing into a 32-bit surface, where
// every frame stays readable for screenshots.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "backend/RasterQueue.h"
#include "backend/SoftwareRaster.h"
#include "engine/Renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Window;

namespace engine {

class SdlRenderer : public Renderer {
public:
    // Draws on the CPU into a surface of width x height pixels; needs no video subsystem.
    static std::unique_ptr<SdlRenderer> createSoftware(int width, int height);
    // A renderer for the window: accelerated when possible, otherwise software.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window, bool vsync);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void beginFrame(const Size& windowSize, const Color4B& clearColor) override;
    void drawTriangles(const Texture2D* texture, BlendMode blend, const Vertex* vertices, std::size_t vertexCount,
                       const uint16_t* indices, std::size_t indexCount) override;
    void pushClip(const Rect& windowRect) override;
    void popClip() override;
    void endFrame() override;

    // A window's back buffer is gone after presenting: with this on, every frame is copied
    // before it is shown so that screenshots can be taken between frames.
    void setKeepLastFrame(bool keep);
    bool keepsLastFrame() const { return keepLastFrame_; }
    // The last frame as straight RGBA rows top to bottom, alpha forced to 255 (what a window shows).
    bool readLastFrame(std::vector<uint8_t>& rgba, int& width, int& height);
    // Writes the last frame as PNG; false and one log line on failure.
    bool saveScreenshot(const std::string& path);

    std::size_t cachedTextureCount() const { return textures_.size() + images_.size(); }
    // Bytes held by the surface's converted copies of textures.
    std::size_t cachedImageBytes() const { return imageBytes_; }
    // Frames a live texture may go undrawn before its copy is dropped; copies of textures
    // that are gone are dropped at the next prune whatever their age.
    void setTextureIdleFrames(uint64_t frames) { textureIdleFrames_ = frames; }
    // The most the surface's copies may hold after a frame; the least recently drawn go first,
    // never one the frame just drawn used.
    void setImageBudgetBytes(std::size_t bytes) { imageBudgetBytes_ = bytes; }
    // A frame that ran without being drawn (headless runs draw few): copies age by it too.
    void passUndrawnFrame();
    // Frames begun plus frames passed undrawn.
    uint64_t frameCount() const { return frame_; }

private:
    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        uint64_t version = 0;
        int width = 0, height = 0;
        uint64_t lastUsedFrame = 0;
    };
    struct PixelRect {
        int x0, y0, x1, y1;  // half-open, output pixels, origin top-left
        bool empty() const { return x1 <= x0 || y1 <= y0; }
    };

    // Texels of a texture for the surface's rasterizer.
    struct SurfaceImage {
        std::shared_ptr<std::vector<uint32_t>> texels;  // replaced, not changed: queued triangles keep theirs
        RasterImage image;
        uint64_t version = 0;
        uint64_t lastUsedFrame = 0;
    };

    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, bool software);
    SurfaceImage* imageFor(const Texture2D& texture);
    void drawOnSurface(const Texture2D* texture, BlendMode blend, const Vertex* vertices, std::size_t vertexCount,
                       const uint16_t* indices, std::size_t indexCount);
    SDL_Texture* textureFor(const Texture2D& texture);
    void applyClip();
    void pruneTextures();
    void pruneImages();
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless target, owned; drawn by raster_
    SoftwareRaster raster_;
    std::unique_ptr<RasterQueue> queue_;
    std::unordered_map<uint64_t, SurfaceImage> images_;
    bool software_ = false;
    bool keepLastFrame_ = false;
    bool frameOpen_ = false;

    float windowHeight_ = 0.f;
    float scaleX_ = 1.f, scaleY_ = 1.f;
    int outputWidth_ = 0, outputHeight_ = 0;
    std::vector<PixelRect> clips_;

    std::unordered_map<uint64_t, CachedTexture> textures_;
    uint64_t frame_ = 0;
    uint64_t textureIdleFrames_ = 600;
    // About four screens' textures: enough that a screen drawn again soon is not converted again.
    std::size_t imageBudgetBytes_ = std::size_t(192) << 20;
    std::size_t imageBytes_ = 0;

    std::vector<SDL_Vertex> vertexScratch_;
    std::vector<int> indexScratch_;
    std::vector<uint8_t> lastFrame_;
    int lastFrameWidth_ = 0, lastFrameHeight_ = 0;
};

}  // namespace engine
