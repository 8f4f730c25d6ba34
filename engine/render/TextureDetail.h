#pragma once
// Texture detail: how much of each image's resolution the textures loaded from files keep.
// A small window cannot show every pixel of art drawn for a large screen, so it keeps half or
// a quarter of them and saves three quarters or fifteen sixteenths of the memory. A texture at
// a lower detail keeps its full-resolution size as its pixel size (getPixelsWide / High), so
// atlas frame rectangles, sprite sizes and the content scale factor stay what the art says;
// only the stored image is smaller, and texture coordinates (0..1) land on the same places.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace engine {

enum class TextureDetail {
    Full,     // every pixel of the image
    Half,     // half the width and half the height
    Quarter,  // a quarter of each
};

// 1, 2 or 4: image pixels per stored pixel along each axis.
[[nodiscard]] int detailDivisor(TextureDetail detail);

// "full", "half" or "quarter".
[[nodiscard]] const char* detailName(TextureDetail detail);
// The detail a name gives ("full", "half", "quarter"); nothing for any other text.
[[nodiscard]] std::optional<TextureDetail> detailNamed(const std::string& name);

// The detail for a frame of framePixels showing a design area of designPoints with the
// show-all policy, for art drawn at one image pixel per design point: the smallest stored
// images that still give every output pixel at least one texel of its own, so pictures stay
// sharp. A frame or design size that is empty gives Full.
[[nodiscard]] TextureDetail detailForFrame(const Size& framePixels, const Size& designPoints);

// The stored size of an image side of `pixels` at a detail: the side divided by the divisor,
// rounded up (at least 1).
[[nodiscard]] int storedSide(int pixels, TextureDetail detail);

// Resamples a straight-alpha RGBA image (4 bytes per pixel, rows `srcPitch` bytes apart) of
// srcW x srcH onto dstW x dstH (not larger) by area: each output pixel is the average of the
// source area it covers, weighted by alpha, so transparent pixels do not darken the edges of
// what they surround. The output's edges cover the source's edges exactly, whatever the
// ratio, so a texture coordinate finds the same picture in both.
void downscaleImage(const uint8_t* src, int srcW, int srcH, int srcPitch, uint8_t* dst, int dstW,
                    int dstH, int dstPitch);

}  // namespace engine
