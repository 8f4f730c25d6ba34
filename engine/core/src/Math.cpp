/*
 * Supplies the constants and the arithmetic for vectors, rectangles, colours and 2D affine
 * transforms. The operations return new values and leave their operands alone. Rectangles are
 * handled through their min and max edges. A transform maps x to a*x + c*y + tx and y to b*x + d*y
 * + ty, the convention that concat(), invert() and the rotation share.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

const Vec2 Vec2::kZero{0.0f, 0.0f};
const Vec2 Vec2::kOne{1.0f, 1.0f};
// Anchors are fractions of a size with y pointing up, so top is 1 and bottom is 0.
const Vec2 Vec2::kAnchorMiddle{0.5f, 0.5f};
const Vec2 Vec2::kAnchorBottomLeft{0.0f, 0.0f};
const Vec2 Vec2::kAnchorTopLeft{0.0f, 1.0f};
const Vec2 Vec2::kAnchorTopRight{1.0f, 1.0f};
const Vec2 Vec2::kAnchorBottomRight{1.0f, 0.0f};
const Vec2 Vec2::kAnchorMiddleLeft{0.0f, 0.5f};
const Vec2 Vec2::kAnchorMiddleRight{1.0f, 0.5f};
const Vec2 Vec2::kAnchorMiddleTop{0.5f, 1.0f};
const Vec2 Vec2::kAnchorMiddleBottom{0.5f, 0.0f};
const Size Size::kZero{0.0f, 0.0f};
const Rect Rect::kZero{0.0f, 0.0f, 0.0f, 0.0f};

const Color3B Color3B::kWhite{255, 255, 255};
const Color3B Color3B::kBlack{0, 0, 0};
const Color3B Color3B::kRed{255, 0, 0};
const Color3B Color3B::kGreen{0, 255, 0};
const Color3B Color3B::kBlue{0, 0, 255};
const Color3B Color3B::kYellow{255, 255, 0};
const Color3B Color3B::kOrange{255, 127, 0};
const Color3B Color3B::kMagenta{255, 0, 255};
const Color3B Color3B::kGray{166, 166, 166};
const Color4B Color4B::kWhite{255, 255, 255, 255};
const Color4B Color4B::kBlack{0, 0, 0, 255};
const Color4B Color4B::kTransparentBlack{0, 0, 0, 0};
const Color4F Color4F::kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Color4F Color4F::kBlack{0.0f, 0.0f, 0.0f, 1.0f};
const AffineTransform AffineTransform::kIdentity{1, 0, 0, 1, 0, 0};

namespace {
// Clamping first keeps the cast in range; halves round up, so 0.5 gives 127.5 and then 128.
uint8_t toByte(float channel) {
    return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

Color4B::Color4B(const Color4F& c)
    : r(toByte(c.r)), g(toByte(c.g)), b(toByte(c.b)), a(toByte(c.a)) {}

float Vec2::length() const {
    return std::sqrt(x * x + y * y);
}

Vec2 Vec2::getNormalized() const {
    float len = length();
    if (len == 0.0f) return *this;
    return {x / len, y / len};
}

float Vec2::getAngle() const {
    return std::atan2(y, x);
}

bool Vec2::fuzzyEquals(const Vec2& o, float epsilon) const {
    return std::fabs(x - o.x) <= epsilon && std::fabs(y - o.y) <= epsilon;
}

bool Rect::containsPoint(const Vec2& p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

// Rectangles that only touch along an edge count as intersecting, though intersection() gives them
// zero size.
bool Rect::intersectsRect(const Rect& r) const {
    return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
             r.getMaxY() < getMinY());
}

Rect Rect::intersection(const Rect& r) const {
    float minX = std::max(getMinX(), r.getMinX());
    float minY = std::max(getMinY(), r.getMinY());
    float maxX = std::min(getMaxX(), r.getMaxX());
    float maxY = std::min(getMaxY(), r.getMaxY());
    if (maxX <= minX || maxY <= minY) return {minX, minY, 0.0f, 0.0f};
    return {minX, minY, maxX - minX, maxY - minY};
}

// An empty rectangle is not ignored: its corner still stretches the result.
Rect Rect::unionWithRect(const Rect& r) const {
    float minX = std::min(getMinX(), r.getMinX());
    float minY = std::min(getMinY(), r.getMinY());
    float maxX = std::max(getMaxX(), r.getMaxX());
    float maxY = std::max(getMaxY(), r.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

// Rotation tilts the rectangle, so the result is the upright box around its four transformed
// corners and can be larger than the input.
Rect AffineTransform::apply(const Rect& r) const {
    Vec2 p[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                 apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::concat(const AffineTransform& t) const {
    // Result(p) = t(this(p)).
    return {t.a * a + t.c * b, t.b * a + t.d * b,          t.a * c + t.c * d,
            t.b * c + t.d * d, t.a * tx + t.c * ty + t.tx, t.b * tx + t.d * ty + t.ty};
}

AffineTransform AffineTransform::invert() const {
    float det = a * d - b * c;
    // A transform that flattens the plane, such as a zero scale, has no inverse; identity is
    // returned instead.
    if (det == 0.0f) return kIdentity;
    float inv = 1.0f / det;
    // Scale 2 with tx 10 has det 4: the inverse scales by 0.5 and has tx -20 / 4 = -5, so x = 3
    // maps to 16 and back to 3.
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

AffineTransform AffineTransform::rotationDegreesClockwise(float degrees) {
    // Positive angles turn counter-clockwise when y points up, hence the minus: 90 degrees gives
    // about {0, -1, 1, 0}, which takes (0, 1) to (1, 0).
    double radians = -static_cast<double>(degrees) * kPi / 180.0;
    float cs = static_cast<float>(std::cos(radians));
    float sn = static_cast<float>(std::sin(radians));
    return {cs, sn, -sn, cs, 0.0f, 0.0f};
}

}  // namespace engine
