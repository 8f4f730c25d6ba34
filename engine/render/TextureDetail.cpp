/*
 * Chooses how far images are reduced for a given window and does the reduction. detailForFrame
 * picks the level, storedSide turns an image side into its stored length, and downscaleImage
 * resamples the pixels to whatever target size it is given. The resampling computes weights once
 * per axis and combines them, so each output pixel is the area average of the source pixels it
 * covers.
 */
#include "engine/render/TextureDetail.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

int detailDivisor(TextureDetail detail) {
    switch (detail) {
        case TextureDetail::Half:
            return 2;
        case TextureDetail::Quarter:
            return 4;
        default:
            return 1;
    }
}

const char* detailName(TextureDetail detail) {
    switch (detail) {
        case TextureDetail::Half:
            return "half";
        case TextureDetail::Quarter:
            return "quarter";
        default:
            return "full";
    }
}

// Compares against detailName, so the accepted words cannot drift from the printed ones. The match
// is case-sensitive.
std::optional<TextureDetail> detailNamed(const std::string& name) {
    for (TextureDetail d : {TextureDetail::Full, TextureDetail::Half, TextureDetail::Quarter}) {
        if (name == detailName(d)) return d;
    }
    return std::nullopt;
}

TextureDetail detailForFrame(const Size& framePixels, const Size& designPoints) {
    // Written as a negated test so that a NaN size also ends in Full, as zero and negative sizes
    // do.
    if (!(framePixels.width > 0 && framePixels.height > 0 && designPoints.width > 0 &&
          designPoints.height > 0)) {
        return TextureDetail::Full;
    }
    // Output pixels per design point under show-all, i.e. per image pixel of the art.
    const float scale =
        std::min(framePixels.width / designPoints.width, framePixels.height / designPoints.height);
    // A little slack, so that a frame of exactly half the design size counts as half.
    constexpr float kSlack = 1e-4f;
    if (scale <= 0.25f + kSlack) return TextureDetail::Quarter;
    if (scale <= 0.5f + kSlack) return TextureDetail::Half;
    return TextureDetail::Full;
}

// Rounds up so that a partly filled last pixel is kept: 5 pixels at Half give (5 + 1) / 2 = 3. The
// lower bound of 1 keeps a tiny or zero side from vanishing.
int storedSide(int pixels, TextureDetail detail) {
    const int d = detailDivisor(detail);
    return std::max(1, (pixels + d - 1) / d);
}

namespace {

// The source pixels one output pixel covers along an axis and how much of each.
struct Taps {
    int first = 0;
    std::vector<float> weights;  // sum to 1
};

// Output pixel j covers the source span from a to b, and each source pixel is weighted by its
// overlap with that span. Going from 5 to 3, the scale is 1.667: pixel 0 covers 0 to 1.667 and
// gets weights 0.6 and 0.4, pixel 1 covers 1.667 to 3.333 and gets 0.2, 0.6 and 0.2. Both lengths
// must be positive.
std::vector<Taps> areaTaps(int in, int out) {
    std::vector<Taps> taps(static_cast<size_t>(out));
    const double scale = double(in) / double(out);
    for (int j = 0; j < out; ++j) {
        const double a = j * scale, b = std::min(double(in), (j + 1) * scale);
        const int first = std::min(in - 1, static_cast<int>(std::floor(a)));
        const int last = std::max(first, std::min(in - 1, static_cast<int>(std::ceil(b)) - 1));
        Taps& t = taps[static_cast<size_t>(j)];
        t.first = first;
        double total = 0;
        for (int i = first; i <= last; ++i) {
            const double w = std::min(b, double(i + 1)) - std::max(a, double(i));
            t.weights.push_back(static_cast<float>(std::max(0.0, w)));
            total += std::max(0.0, w);
        }
        // Dividing by the total makes the weights sum to 1, so an area of one flat colour keeps
        // its value.
        for (float& w : t.weights) w = total > 0 ? static_cast<float>(w / total) : 0.f;
    }
    return taps;
}

}  // namespace

// Works on four bytes per pixel with alpha last; pitches are in bytes, and bytes beyond dstW * 4
// in an output row are not written. Null pointers or sizes of zero or below leave dst unchanged.
void downscaleImage(const uint8_t* src, int srcW, int srcH, int srcPitch, uint8_t* dst, int dstW,
                    int dstH, int dstPitch) {
    if (!src || !dst || srcW <= 0 || srcH <= 0 || dstW <= 0 || dstH <= 0) return;
    const std::vector<Taps> columns = areaTaps(srcW, dstW), rows = areaTaps(srcH, dstH);
    // One output row at a time: alpha-weighted colour sums and alpha, then back to straight.
    std::vector<float> acc(static_cast<size_t>(dstW) * 4);
    for (int oy = 0; oy < dstH; ++oy) {
        std::fill(acc.begin(), acc.end(), 0.f);
        const Taps& ry = rows[static_cast<size_t>(oy)];
        for (size_t k = 0; k < ry.weights.size(); ++k) {
            const float wy = ry.weights[k];
            if (wy <= 0.f) continue;
            const uint8_t* row = src + static_cast<size_t>(ry.first + int(k)) * size_t(srcPitch);
            float* out = acc.data();
            for (int ox = 0; ox < dstW; ++ox, out += 4) {
                const Taps& cx = columns[static_cast<size_t>(ox)];
                const uint8_t* p = row + static_cast<size_t>(cx.first) * 4;
                float r = 0, g = 0, b = 0, a = 0;
                for (float wx : cx.weights) {
                    // Weighting colour by alpha keeps invisible pixels from tinting the result.
                    // Opaque red averaged equally with fully transparent green gives red 255,
                    // green 0 and alpha 128, not a dark mix of the two.
                    const float wa = wx * float(p[3]);
                    r += wa * float(p[0]);
                    g += wa * float(p[1]);
                    b += wa * float(p[2]);
                    a += wa;
                    p += 4;
                }
                out[0] += wy * r;
                out[1] += wy * g;
                out[2] += wy * b;
                out[3] += wy * a;
            }
        }
        uint8_t* d = dst + static_cast<size_t>(oy) * size_t(dstPitch);
        const float* in = acc.data();
        for (int ox = 0; ox < dstW; ++ox, in += 4, d += 4) {
            const float a = in[3];
            // Without any alpha there is no colour to recover, and the division below would be by
            // zero.
            if (a <= 0.f) {
                d[0] = d[1] = d[2] = d[3] = 0;
                continue;
            }
            const float inv = 1.f / a;
            // Dividing by the summed alpha undoes the weighting. The cast truncates, so adding 0.5
            // rounds to nearest, and the clamp absorbs float error above 255.
            d[0] = static_cast<uint8_t>(std::clamp(in[0] * inv + 0.5f, 0.f, 255.f));
            d[1] = static_cast<uint8_t>(std::clamp(in[1] * inv + 0.5f, 0.f, 255.f));
            d[2] = static_cast<uint8_t>(std::clamp(in[2] * inv + 0.5f, 0.f, 255.f));
            d[3] = static_cast<uint8_t>(std::clamp(a + 0.5f, 0.f, 255.f));
        }
    }
}

}  // namespace engine
