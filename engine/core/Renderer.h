#pragma once
// The drawing seam between the scene graph and a backend. Nodes describe what they draw as
// triangles in design space; a backend's Renderer maps design space to its window (or to
// nothing, for tests). Texture is an abstract handle that the rendering module implements.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

// A loaded image. Pixel sizes are the image's own; the rendering module owns the pixels.
class Texture : public Ref {
public:
    [[nodiscard]] virtual int getPixelsWide() const = 0;
    [[nodiscard]] virtual int getPixelsHigh() const = 0;
    // The file it was loaded from, if any (for logs and tests).
    [[nodiscard]] virtual std::string getPath() const { return {}; }
    // Size in points: pixel size divided by the content scale factor.
    [[nodiscard]] Size getContentSize() const;
};

enum class BlendMode {
    Alpha,          // source-over with straight alpha (the default)
    Premultiplied,  // source-over with premultiplied alpha
    Additive,       // add colours (glows, particles)
    Opaque,         // no blending
};

// One corner of a triangle: position in design points, colour, texture coordinates (0..1,
// v = 0 at the top of the image).
struct Vertex {
    Vec2 position;
    Color4B color;
    float u = 0.0f;
    float v = 0.0f;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // Called by the director before the scene is visited.
    virtual void beginFrame() {}
    // Called by the director after the scene was visited.
    virtual void endFrame() {}
    // Draws count / 3 triangles; texture null means solid colour.
    virtual void drawTriangles(Texture* texture, const Vertex* vertices, int count,
                               BlendMode blend) = 0;
    // Restricts drawing to a rectangle in design points (intersected with the current one).
    virtual void pushScissor(const Rect& designRect) = 0;
    virtual void popScissor() = 0;
};

// A renderer that draws nothing and remembers every call, for tests.
class NullRenderer : public Renderer {
public:
    struct DrawCall {
        Texture* texture = nullptr;  // not retained: compare, don't dereference later
        std::vector<Vertex> vertices;
        BlendMode blend = BlendMode::Alpha;
        bool clipped = false;  // a scissor rectangle was active
        Rect scissor;          // the active scissor when clipped
    };

    void beginFrame() override;
    void drawTriangles(Texture* texture, const Vertex* vertices, int count,
                       BlendMode blend) override;
    void pushScissor(const Rect& designRect) override;
    void popScissor() override;

    // Calls of the last frame (cleared by beginFrame).
    [[nodiscard]] const std::vector<DrawCall>& getCalls() const { return calls_; }
    [[nodiscard]] int getFrameCount() const { return frames_; }
    [[nodiscard]] int getScissorDepth() const { return static_cast<int>(scissors_.size()); }
    // Stops recording vertices (keeps counting calls), for benchmarks.
    void setRecording(bool recording) { recording_ = recording; }
    [[nodiscard]] int getCallCount() const { return callCount_; }

private:
    std::vector<DrawCall> calls_;
    std::vector<Rect> scissors_;
    int frames_ = 0;
    int callCount_ = 0;  // calls in the last frame, recorded or not
    bool recording_ = true;
};

}  // namespace engine
