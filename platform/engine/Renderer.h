#pragma once
// The drawing interface between the scene graph and a backend. Nodes submit
// textured, coloured triangles in window points (origin bottom-left) in draw
// order, plus rectangular clip push/pop. Pointers are only valid during the call.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Types.h"

namespace engine {

class Texture2D;

enum class BlendMode : uint8_t {
    Opaque,    // no blending
    Alpha,     // source-over with straight alpha
    Additive,  // source * alpha + destination
};

struct Vertex {
    float x, y;  // window points
    float u, v;  // texture coordinates 0..1, v down from the image's top row
    Color4B color;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void beginFrame(const Size& windowSize, const Color4B& clearColor) = 0;
    // texture may be null: the triangles are filled with their vertex colours.
    virtual void drawTriangles(const Texture2D* texture, BlendMode blend, const Vertex* vertices,
                               std::size_t vertexCount, const uint16_t* indices, std::size_t indexCount) = 0;
    // Clips nested by intersection; rect in window points.
    virtual void pushClip(const Rect& windowRect) = 0;
    virtual void popClip() = 0;
    virtual void endFrame() = 0;

    // Convenience for a quad given as bottom-left, top-left, top-right, bottom-right.
    void drawQuad(const Texture2D* texture, BlendMode blend, const Vertex quad[4]) {
        static constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
        drawTriangles(texture, blend, quad, 4, kQuadIndices, 6);
    }
};

// Draws nothing: frames nobody will see still walk the scene (lazy layouts run as when drawn), at
// none of the cost of filling pixels.
class DiscardingRenderer : public Renderer {
public:
    void beginFrame(const Size&, const Color4B&) override {}
    void drawTriangles(const Texture2D*, BlendMode, const Vertex*, std::size_t, const uint16_t*, std::size_t) override {}
    void pushClip(const Rect&) override {}
    void popClip() override {}
    void endFrame() override {}
};

// Keeps the last frame's commands for headless tests.
class RecordingRenderer : public Renderer {
public:
    struct Command {
        enum class Kind : uint8_t { Triangles, PushClip, PopClip } kind = Kind::Triangles;
        const Texture2D* texture = nullptr;
        uint64_t textureId = 0;
        BlendMode blend = BlendMode::Alpha;
        std::size_t firstVertex = 0, vertexCount = 0;
        std::size_t firstIndex = 0, indexCount = 0;
        Rect clip;
    };
    void beginFrame(const Size& windowSize, const Color4B& clearColor) override;
    void drawTriangles(const Texture2D* texture, BlendMode blend, const Vertex* vertices, std::size_t vertexCount,
                       const uint16_t* indices, std::size_t indexCount) override;
    void pushClip(const Rect& windowRect) override;
    void popClip() override;
    void endFrame() override;

    const std::vector<Command>& commands() const { return commands_; }
    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<uint16_t>& indices() const { return indices_; }
    Size windowSize() const { return windowSize_; }
    Color4B clearColor() const { return clearColor_; }
    int framesDrawn() const { return frames_; }

private:
    std::vector<Command> commands_;
    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
    Size windowSize_;
    Color4B clearColor_;
    int frames_ = 0;
};

}  // namespace engine
