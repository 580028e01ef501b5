/*
 * Copies a frame's drawing calls into one command list plus shared vertex and index arrays, so the
 * caller's buffers may go away after each call.
 */
#include "engine/Renderer.h"

#include "engine/Texture2D.h"

namespace engine {

void RecordingRenderer::beginFrame(const Size& windowSize, const Color4B& clearColor) {
    // Clearing here rather than in endFrame keeps a finished frame readable until the next one
    // begins.
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    windowSize_ = windowSize;
    clearColor_ = clearColor;
}

void RecordingRenderer::drawTriangles(const Texture2D* texture, BlendMode blend, const Vertex* vertices,
                                      std::size_t vertexCount, const uint16_t* indices, std::size_t indexCount) {
    Command c{};
    c.kind = Command::Kind::Triangles;
    c.texture = texture;
    c.textureId = texture ? texture->id() : 0;
    c.blend = blend;
    c.firstVertex = vertices_.size();
    c.vertexCount = vertexCount;
    c.firstIndex = indices_.size();
    c.indexCount = indexCount;
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    // Indices are stored unshifted, so they count from the command's firstVertex: index 2 with
    // firstVertex 4 means vertices_[6].
    indices_.insert(indices_.end(), indices, indices + indexCount);
    commands_.push_back(c);
}

void RecordingRenderer::pushClip(const Rect& windowRect) {
    Command c{};
    c.kind = Command::Kind::PushClip;
    c.clip = windowRect;
    commands_.push_back(c);
}

void RecordingRenderer::popClip() {
    Command c{};
    c.kind = Command::Kind::PopClip;
    commands_.push_back(c);
}

void RecordingRenderer::endFrame() { ++frames_; }

}  // namespace engine
