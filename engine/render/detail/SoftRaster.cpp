#include "engine/render/detail/SoftRaster.h"

#include <pixman.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace engine::detail {

namespace {

// A division by 255 done with a shift. It is exact at the ends: 0 gives 0, and multiplying by 255
// returns the other value unchanged (200 * 255 + 255 = 51255, >> 8 = 200).
inline uint32_t mul255(uint32_t a, uint32_t b) {
    return (a * b + 255) >> 8;
}

template <RasterBlend B>
inline void blendPixel(uint8_t* d, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    if constexpr (B == RasterBlend::Opaque) {
        d[0] = uint8_t(r), d[1] = uint8_t(g), d[2] = uint8_t(b), d[3] = 255;
    } else if constexpr (B == RasterBlend::Additive) {
        // The sum can pass 255 and would wrap in a byte without the clamp. Destination alpha is
        // left as it was.
        d[0] = uint8_t(std::min<uint32_t>(255, d[0] + mul255(r, a)));
        d[1] = uint8_t(std::min<uint32_t>(255, d[1] + mul255(g, a)));
        d[2] = uint8_t(std::min<uint32_t>(255, d[2] + mul255(b, a)));
    } else if constexpr (B == RasterBlend::Premultiplied) {
        uint32_t k = 255 - a;
        // The source colour is already multiplied by its alpha, so only the destination is scaled.
        d[0] = uint8_t(std::min<uint32_t>(255, r + mul255(d[0], k)));
        d[1] = uint8_t(std::min<uint32_t>(255, g + mul255(d[1], k)));
        d[2] = uint8_t(std::min<uint32_t>(255, b + mul255(d[2], k)));
        d[3] = uint8_t(std::min<uint32_t>(255, a + mul255(d[3], k)));
    } else {
        if (a == 0) return;
        if (a >= 255) {
            d[0] = uint8_t(r), d[1] = uint8_t(g), d[2] = uint8_t(b), d[3] = 255;
            return;
        }
        uint32_t k = 255 - a;
        // No clamp is needed, as the two weights add up to 255. Red 200 at alpha 128 over 100
        // gives 100 + 50 = 150.
        d[0] = uint8_t(mul255(r, a) + mul255(d[0], k));
        d[1] = uint8_t(mul255(g, a) + mul255(d[1], k));
        d[2] = uint8_t(mul255(b, a) + mul255(d[2], k));
        d[3] = uint8_t(a + mul255(d[3], k));
    }
}

// Straight-alpha source-over of an untinted texture, four pixels at a time (SSE2, which
// every x86-64 has), with the scalar blend's very arithmetic: each channel
// (s * a + 255) >> 8 plus (d * (255 - a) + 255) >> 8, the alpha channel taking 255 for s
// (which gives a). pixman composites premultiplied pictures only, and the game's textures
// are straight alpha (a premultiplied copy of each would double their memory), so this blend
// is our own. Returns the first pixel not drawn (the rest go one at a time).
int alphaSpan4(uint8_t* d, const RasterImage* img, int xs, int xe, float ua, float va, float rowU,
               float rowS, int maxX, int maxY) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i c255 = _mm_set1_epi16(255);
    const __m128i alphaByte = _mm_set1_epi32(int(0xFF000000u));
    const __m128 steps = _mm_set_ps(3.5f, 2.5f, 1.5f, 0.5f);
    const __m128 highX = _mm_set1_ps(float(maxX)), highY = _mm_set1_ps(float(maxY));
    int x = xs;
    for (; x + 4 <= xe; x += 4, d += 16) {
        // The four texels' places, each from its pixel's centre as the scalar code takes it
        // (a multiply, then an add: the same rounding).
        const __m128 xc = _mm_add_ps(_mm_set1_ps(float(x)), steps);
        const __m128 u = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(ua), xc), _mm_set1_ps(rowU));
        const __m128 v = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(va), xc), _mm_set1_ps(rowS));
        const __m128i tx = _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(u, _mm_setzero_ps()), highX));
        const __m128i ty = _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), highY));
        alignas(16) int32_t txs[4], tys[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(txs), tx);
        _mm_store_si128(reinterpret_cast<__m128i*>(tys), ty);
        uint32_t texel[4];
        for (int k = 0; k < 4; ++k)
            std::memcpy(&texel[k], img->pixels + tys[k] * img->pitch + txs[k] * 4, 4);
        // Put together in registers (a store of four and a load of one stalls).
        const __m128i src =
            _mm_set_epi32(int(texel[3]), int(texel[2]), int(texel[1]), int(texel[0]));
        __m128i a = _mm_srli_epi32(src, 24);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) continue;  // all clear
        a = _mm_or_si128(a, _mm_slli_epi32(a, 8));
        a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
        const __m128i s = _mm_or_si128(src, alphaByte);
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
        auto half = [&](__m128i sv, __m128i av, __m128i dv) {
            const __m128i k = _mm_sub_epi16(c255, av);
            const __m128i fromS = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(sv, av), c255), 8);
            const __m128i fromD = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(dv, k), c255), 8);
            return _mm_add_epi16(fromS, fromD);
        };
        const __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(a, zero),
                                _mm_unpacklo_epi8(dst, zero));
        const __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(a, zero),
                                _mm_unpackhi_epi8(dst, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(lo, hi));
    }
    return x;
#else
    (void)d, (void)img, (void)xe, (void)ua, (void)va, (void)rowU, (void)rowS, (void)maxX,
        (void)maxY;
    return xs;
#endif
}

struct Edge {
    float x0, y0, dxdy;
    [[nodiscard]] float at(float y) const { return x0 + (y - y0) * dxdy; }
};

// The edge from the upper to the lower point (ties broken by x), so that two triangles
// sharing it compute the same x on every row.
Edge makeEdge(SDL_FPoint a, SDL_FPoint b) {
    if (b.y < a.y || (b.y == a.y && b.x < a.x)) std::swap(a, b);
    float dy = b.y - a.y;
    // A horizontal edge gets slope 0 instead of a division by zero.
    return Edge{a.x, a.y, dy != 0.f ? (b.x - a.x) / dy : 0.f};
}

template <RasterBlend B, bool Textured>
void fill(RasterTarget& t, const RasterImage* img, const SDL_Vertex* v) {
    SDL_FPoint p[3] = {v[0].position, v[1].position, v[2].position};
    int order[3] = {0, 1, 2};
    std::sort(order, order + 3, [&](int a, int b) {
        return p[a].y < p[b].y || (p[a].y == p[b].y && p[a].x < p[b].x);
    });
    SDL_FPoint top = p[order[0]], mid = p[order[1]], bot = p[order[2]];
    for (const SDL_FPoint& q : p) {
        if (!std::isfinite(q.x) || !std::isfinite(q.y)) return;  // a broken transform
    }
    if (bot.y - top.y <= 0.f) return;

    // Screen-to-texture mapping u = ua x + ub y + uc (and v likewise), in texels.
    float ua = 0, ub = 0, uc = 0, va = 0, vb = 0, vc = 0;
    if constexpr (Textured) {
        float x0 = p[0].x, y0 = p[0].y, x1 = p[1].x, y1 = p[1].y, x2 = p[2].x, y2 = p[2].y;
        float det = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
        if (std::fabs(det) < 1e-12f) return;
        float w = float(img->width), h = float(img->height);
        float u0 = v[0].tex_coord.x * w, u1 = v[1].tex_coord.x * w, u2 = v[2].tex_coord.x * w;
        float s0 = v[0].tex_coord.y * h, s1 = v[1].tex_coord.y * h, s2 = v[2].tex_coord.y * h;
        ua = ((u1 - u0) * (y2 - y0) - (u2 - u0) * (y1 - y0)) / det;
        ub = ((u2 - u0) * (x1 - x0) - (u1 - u0) * (x2 - x0)) / det;
        uc = u0 - ua * x0 - ub * y0;
        va = ((s1 - s0) * (y2 - y0) - (s2 - s0) * (y1 - y0)) / det;
        vb = ((s2 - s0) * (x1 - x0) - (s1 - s0) * (x2 - x0)) / det;
        vc = s0 - va * x0 - vb * y0;
    }

    Edge longEdge = makeEdge(top, bot), upper = makeEdge(top, mid), lower = makeEdge(mid, bot);
    const uint32_t cr = v[0].color.r, cg = v[0].color.g, cb = v[0].color.b, ca = v[0].color.a;
    const bool plainColour = cr == 255 && cg == 255 && cb == 255;

    // Rows and columns are clamped in float first: a far-off vertex must not overflow int.
    auto clampTo = [](float value, int lo, int hi) {
        return int(std::clamp(value, float(lo), float(hi)));
    };
    const int clipT = t.clip.y, clipB = t.clip.y + t.clip.h;
    const int clipL = t.clip.x, clipR = t.clip.x + t.clip.w;
    int yStart = clampTo(std::ceil(top.y - 0.5f), clipT, clipB);
    int yEnd = clampTo(std::ceil(bot.y - 0.5f), clipT, clipB);
    for (int y = yStart; y < yEnd; ++y) {
        float yc = float(y) + 0.5f;
        float xa = longEdge.at(yc);
        float xb = yc < mid.y ? upper.at(yc) : lower.at(yc);
        if (xa > xb) std::swap(xa, xb);
        if (!std::isfinite(xa) || !std::isfinite(xb)) continue;
        int xs = clampTo(std::ceil(xa - 0.5f), clipL, clipR);
        int xe = clampTo(std::ceil(xb - 0.5f), clipL, clipR);
        if (xs >= xe) continue;
        uint8_t* d = t.pixels + y * t.pitch + xs * 4;
        if constexpr (!Textured) {
            for (int x = xs; x < xe; ++x, d += 4) blendPixel<B>(d, cr, cg, cb, ca);
        } else {
            // Each pixel's texel from its own centre (not stepped along the span), so that
            // a pixel reads the same texel whatever clip cut the span: partial redraws of a
            // rectangle match the whole frame.
            const float rowU = ub * yc + uc, rowS = vb * yc + vc;
            const int maxX = img->width - 1, maxY = img->height - 1;
            int x = xs;
            if constexpr (B == RasterBlend::Alpha) {
                if (plainColour && ca == 255) {
                    x = alphaSpan4(d, img, xs, xe, ua, va, rowU, rowS, maxX, maxY);
                    d += (x - xs) * 4;
                }
            }
            for (; x < xe; ++x, d += 4) {
                const float xc = float(x) + 0.5f;
                const float u = ua * xc + rowU, s = va * xc + rowS;
                int tx = int(std::clamp(u, 0.f, float(maxX)));
                int ty = int(std::clamp(s, 0.f, float(maxY)));
                const uint8_t* src = img->pixels + ty * img->pitch + tx * 4;
                uint32_t a = ca == 255 ? src[3] : mul255(src[3], ca);
                if constexpr (B == RasterBlend::Alpha || B == RasterBlend::Additive) {
                    if (a == 0) continue;
                }
                if (plainColour) {
                    blendPixel<B>(d, src[0], src[1], src[2], a);
                } else {
                    blendPixel<B>(d, mul255(src[0], cr), mul255(src[1], cg), mul255(src[2], cb), a);
                }
            }
        }
    }
}

// Chooses the blend mode once per triangle, which keeps the test out of the pixel loop.
template <bool Textured>
void dispatch(RasterTarget& t, const RasterImage* img, const SDL_Vertex* v, RasterBlend blend) {
    switch (blend) {
        case RasterBlend::Additive:
            fill<RasterBlend::Additive, Textured>(t, img, v);
            break;
        case RasterBlend::Premultiplied:
            fill<RasterBlend::Premultiplied, Textured>(t, img, v);
            break;
        case RasterBlend::Opaque:
            fill<RasterBlend::Opaque, Textured>(t, img, v);
            break;
        default:
            fill<RasterBlend::Alpha, Textured>(t, img, v);
            break;
    }
}

}  // namespace

void rasterTriangle(RasterTarget& target, const RasterImage* image, const SDL_Vertex* v,
                    RasterBlend blend) {
    if (!target.pixels || target.clip.w <= 0 || target.clip.h <= 0) return;
    // An image without pixels or with an empty size draws nothing; only a null image means solid
    // colour.
    if (image && image->pixels && image->width > 0 && image->height > 0) {
        dispatch<true>(target, image, v, blend);
    } else if (!image) {
        dispatch<false>(target, nullptr, v, blend);
    }
}

namespace {

std::atomic<int> usePixman{-1};  // -1: not decided yet (VANTILE_RASTER_PIXMAN=0 turns it off)

// The rectangle two triangles of one colour make, in pixels whose centres it holds, or
// nothing when they are not an axis-aligned rectangle.
bool solidRectangle(const SDL_Vertex* v, SDL_FRect& out) {
    for (int i = 1; i < 6; ++i) {
        if (std::memcmp(&v[i].color, &v[0].color, sizeof(SDL_Color)) != 0) return false;
    }
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (int i = 1; i < 6; ++i) {
        x0 = std::min(x0, v[i].position.x), x1 = std::max(x1, v[i].position.x);
        y0 = std::min(y0, v[i].position.y), y1 = std::max(y1, v[i].position.y);
    }
    if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1))
        return false;
    // Every corner of each triangle is a corner of the box, three apart in each triangle and
    // four in all: then the two share a diagonal and cover the box, each pixel once.
    unsigned seen = 0;
    for (int t = 0; t < 2; ++t) {
        unsigned mine = 0;
        for (int k = 0; k < 3; ++k) {
            const SDL_FPoint& p = v[t * 3 + k].position;
            const bool left = p.x == x0, right = p.x == x1, top = p.y == y0, bottom = p.y == y1;
            if ((!left && !right) || (!top && !bottom)) return false;
            mine |= 1u << ((right ? 1 : 0) + (bottom ? 2 : 0));
        }
        if (__builtin_popcount(mine) != 3) return false;
        seen |= mine;
    }
    if (seen != 15u) return false;
    out = SDL_FRect{x0, y0, x1 - x0, y1 - y0};
    return true;
}

pixman_image_t* targetImage(const RasterTarget& t) {
    return pixman_image_create_bits(PIXMAN_a8b8g8r8, t.width, t.height,
                                    reinterpret_cast<uint32_t*>(t.pixels), t.pitch);
}

// Fills the pixels whose centres lie in the rectangle, within the clip, as the triangles'
// blend would.
void fillRectangle(RasterTarget& t, const SDL_FRect& r, SDL_Color c, RasterBlend blend) {
    const auto clampTo = [](float value, int lo, int hi) {
        return int(std::clamp(value, float(lo), float(hi)));
    };
    const int xs = clampTo(std::ceil(r.x - 0.5f), t.clip.x, t.clip.x + t.clip.w);
    const int xe = clampTo(std::ceil(r.x + r.w - 0.5f), t.clip.x, t.clip.x + t.clip.w);
    const int ys = clampTo(std::ceil(r.y - 0.5f), t.clip.y, t.clip.y + t.clip.h);
    const int ye = clampTo(std::ceil(r.y + r.h - 0.5f), t.clip.y, t.clip.y + t.clip.h);
    if (xs >= xe || ys >= ye) return;
    pixman_op_t op = PIXMAN_OP_OVER;
    uint32_t a = c.a, red = c.r, green = c.g, blue = c.b;
    switch (blend) {
        case RasterBlend::Opaque:
            op = PIXMAN_OP_SRC, a = 255;
            break;
        case RasterBlend::Additive:
            // Adds the colour times its alpha; the target's alpha stays as it is.
            if (a == 0) return;
            op = PIXMAN_OP_ADD;
            red = (red * a + 127) / 255, green = (green * a + 127) / 255,
            blue = (blue * a + 127) / 255, a = 0;
            break;
        case RasterBlend::Premultiplied:
            break;  // already multiplied
        default:
            if (a == 0) return;
            if (a == 255) op = PIXMAN_OP_SRC;
            red = (red * a + 127) / 255, green = (green * a + 127) / 255,
            blue = (blue * a + 127) / 255;
            break;
    }
    pixman_image_t* image = targetImage(t);
    if (image == nullptr) return;
    const pixman_color_t colour{uint16_t(red * 257), uint16_t(green * 257), uint16_t(blue * 257),
                                uint16_t(a * 257)};
    const pixman_rectangle16_t box{int16_t(xs), int16_t(ys), uint16_t(xe - xs), uint16_t(ye - ys)};
    pixman_image_fill_rectangles(op, image, &colour, 1, &box);
    pixman_image_unref(image);
}

}  // namespace

void setRasterUsesPixman(bool use) {
    usePixman = use ? 1 : 0;
}

bool rasterUsesPixman() {
    int use = usePixman.load();
    if (use < 0) {
        const char* env = std::getenv("VANTILE_RASTER_PIXMAN");
        use = env != nullptr && std::strcmp(env, "0") == 0 ? 0 : 1;
        usePixman = use;
    }
    return use == 1;
}

void rasterTriangles(RasterTarget& target, const RasterImage* image, const SDL_Vertex* v, int count,
                     RasterBlend blend) {
    if (!target.pixels || target.clip.w <= 0 || target.clip.h <= 0) return;
    // Rectangles of a pixel grid: 16-bit coordinates in pixman.
    const bool pixman =
        image == nullptr && rasterUsesPixman() && target.width < 32768 && target.height < 32768;
    // Pairs from the first triangle on, whatever else is drawn: the threaded bands pair them
    // the same way, so both draw the same pixels.
    for (int i = 0; i + 2 < count; i += 6) {
        SDL_FRect r;
        if (pixman && i + 5 < count && solidRectangle(v + i, r)) {
            fillRectangle(target, r, v[i].color, blend);
            continue;
        }
        rasterTriangle(target, image, v + i, blend);
        if (i + 5 < count) rasterTriangle(target, image, v + i + 3, blend);
    }
}

void rasterClear(RasterTarget& target, const SDL_Rect& rect, uint32_t pixel) {
    SDL_Rect all{0, 0, target.width, target.height}, r;
    if (!target.pixels || !SDL_IntersectRect(&all, &rect, &r)) return;
    if (!pixman_fill(reinterpret_cast<uint32_t*>(target.pixels), target.pitch / 4, 32, r.x, r.y,
                     r.w, r.h, pixel)) {
        for (int y = r.y; y < r.y + r.h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(target.pixels + y * target.pitch) + r.x;
            std::fill(row, row + r.w, pixel);
        }
    }
}

}  // namespace engine::detail
