#pragma once

#include "engine/core/Math.h"

namespace vantile {

// Design-space sizes, width by height, in points. Every position of the screens is in the
// 1592 by 2816 design space; the other three are the resolutions the art was made for.
inline constexpr engine::Size kDesignResolutionSize{1592.0f, 2816.0f};
inline constexpr engine::Size kSmallResolutionSize{320.0f, 480.0f};
inline constexpr engine::Size kMediumResolutionSize{768.0f, 1024.0f};
inline constexpr engine::Size kLargeResolutionSize{1536.0f, 2048.0f};

// Seconds between frames.
inline constexpr double kFrameInterval = 1.0 / 60.0;

// The content scale factor for a screen whose frame is this many pixels high: the ratio of
// the resolution the art was made for to the design resolution (the smaller of height and
// width ratios). Above 1024 the large art (2048/2816), above 480 the medium (1024/2816), else
// the small (480/2816).
[[nodiscard]] float contentScaleFactorForFrameHeight(float frameHeight);

// The drawing surface the game asks for: 8 bits per colour channel and alpha, a 24-bit depth
// buffer, an 8-bit stencil buffer, no multisampling.
struct SurfaceAttributes {
    int red = 8;
    int green = 8;
    int blue = 8;
    int alpha = 8;
    int depth = 24;
    int stencil = 8;
    int multisamplingCount = 0;
};

// Hands the attributes to the video system before the window exists (they take effect when
// the window's renderer makes its surface). False when there is no video system.
bool applySurfaceAttributes(const SurfaceAttributes& attributes);
// Whether the video system shows windows on a screen. Without a display SDL falls back to
// drivers that open invisible windows ("offscreen", "dummy"): those count only when chosen
// on purpose (SDL_VIDEODRIVER names them, as the tests do).
[[nodiscard]] bool windowsAreVisible();

// Lets go of the video system taken by applySurfaceAttributes.
void releaseSurfaceAttributes();

}  // namespace vantile
