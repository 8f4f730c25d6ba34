#pragma once
// Texture coordinates of an upright image stored in a texture rectangle, shared by the
// particle and skeleton drawing. Internal to engine_fx; no compatibility promise.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Renderer.h"

namespace engine::detail {

// A piece of a texture: where the upright image is stored and how.
struct ImagePiece {
    RefPtr<Texture> texture;
    Rect rectPixels;           // top-left origin, upright size
    bool rotated = false;      // stored turned 90 degrees clockwise
    float widthPixels = 0.0f;  // upright size
    float heightPixels = 0.0f;
    Vec2 offsetPixels;  // trimmed centre from untrimmed centre, y up
};

// UVs of the upright image's corners: bottom-left, bottom-right, top-right, top-left.
inline void pieceUVs(const ImagePiece& piece, Vec2 out[4]) {
    float tw = piece.texture ? float(piece.texture->getPixelsWide()) : 1.0f;
    float th = piece.texture ? float(piece.texture->getPixelsHigh()) : 1.0f;
    if (tw <= 0) tw = 1;
    if (th <= 0) th = 1;
    float x = piece.rectPixels.origin.x, y = piece.rectPixels.origin.y;
    float w = piece.rectPixels.size.width, h = piece.rectPixels.size.height;
    if (!piece.rotated) {
        out[0] = Vec2(x, y + h);
        out[1] = Vec2(x + w, y + h);
        out[2] = Vec2(x + w, y);
        out[3] = Vec2(x, y);
    } else {
        // Stored turned clockwise: upright (u, v) sits at (x + h - v, y + u).
        out[0] = Vec2(x, y);
        out[1] = Vec2(x, y + w);
        out[2] = Vec2(x + h, y + w);
        out[3] = Vec2(x + h, y);
    }
    for (int i = 0; i < 4; ++i) out[i] = Vec2(out[i].x / tw, out[i].y / th);
}

// Appends the two triangles of a quad (corners in the same order as the UVs).
inline void appendQuad(std::vector<Vertex>& out, const Vec2 corners[4], const Vec2 uv[4],
                       Color4B color) {
    static constexpr int kCornerOrder[6] = {0, 1, 2, 0, 2, 3};
    for (int k : kCornerOrder) {
        Vertex v;
        v.position = corners[k];
        v.color = color;
        v.u = uv[k].x;
        v.v = uv[k].y;
        out.push_back(v);
    }
}

}  // namespace engine::detail
