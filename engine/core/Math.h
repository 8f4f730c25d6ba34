#pragma once
// Plain 2D maths in design points: vectors, sizes, rectangles, colours and affine
// transforms. The y axis points up; angles given to nodes are degrees, clockwise positive.

#include <cstdint>
#include <numbers>

namespace engine {

// Pi, the one definition every file of the tree uses.
inline constexpr double kPi = std::numbers::pi;

// Degrees to radians and back, in float (the sense of turning stays the caller's).
constexpr float degreesToRadians(float degrees) {
    return degrees * (static_cast<float>(kPi) / 180.0f);
}
constexpr float radiansToDegrees(float radians) {
    return radians * (180.0f / static_cast<float>(kPi));
}

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    [[nodiscard]] float length() const;
    [[nodiscard]] float lengthSquared() const { return x * x + y * y; }
    [[nodiscard]] float distance(const Vec2& o) const { return (*this - o).length(); }
    [[nodiscard]] float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // Unit vector in the same direction; the zero vector stays zero.
    [[nodiscard]] Vec2 getNormalized() const;
    // Angle of the vector in radians, counter-clockwise from +x.
    [[nodiscard]] float getAngle() const;
    // Linear interpolation: alpha 0 gives *this, 1 gives target.
    [[nodiscard]] Vec2 lerp(const Vec2& target, float alpha) const {
        return *this + (target - *this) * alpha;
    }
    // True when both coordinates are within epsilon.
    [[nodiscard]] bool fuzzyEquals(const Vec2& o, float epsilon) const;

    static const Vec2 kZero;
    static const Vec2 kOne;
    static const Vec2 kAnchorMiddle;  // (0.5, 0.5)
    static const Vec2 kAnchorBottomLeft;
    static const Vec2 kAnchorTopLeft;
    static const Vec2 kAnchorTopRight;
    static const Vec2 kAnchorBottomRight;
    static const Vec2 kAnchorMiddleLeft;
    static const Vec2 kAnchorMiddleRight;
    static const Vec2 kAnchorMiddleTop;
    static const Vec2 kAnchorMiddleBottom;
};

constexpr Vec2 operator*(float s, const Vec2& v) {
    return v * s;
}

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr explicit Size(const Vec2& v) : width(v.x), height(v.y) {}

    constexpr Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
    constexpr Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr bool operator==(const Size& o) const {
        return width == o.width && height == o.height;
    }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }
    constexpr explicit operator Vec2() const { return {width, height}; }

    static const Size kZero;
};

struct Rect {
    Vec2 origin;  // bottom-left corner
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    [[nodiscard]] float getMinX() const { return origin.x; }
    [[nodiscard]] float getMidX() const { return origin.x + size.width * 0.5f; }
    [[nodiscard]] float getMaxX() const { return origin.x + size.width; }
    [[nodiscard]] float getMinY() const { return origin.y; }
    [[nodiscard]] float getMidY() const { return origin.y + size.height * 0.5f; }
    [[nodiscard]] float getMaxY() const { return origin.y + size.height; }
    // Edges count as inside.
    [[nodiscard]] bool containsPoint(const Vec2& p) const;
    [[nodiscard]] bool intersectsRect(const Rect& r) const;
    // Overlap of the two rectangles; zero size when they do not overlap.
    [[nodiscard]] Rect intersection(const Rect& r) const;
    // Smallest rectangle holding both.
    [[nodiscard]] Rect unionWithRect(const Rect& r) const;
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    constexpr bool operator!=(const Rect& o) const { return !(*this == o); }

    static const Rect kZero;
};

struct Color3B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(uint8_t pr, uint8_t pg, uint8_t pb) : r(pr), g(pg), b(pb) {}
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }

    static const Color3B kWhite;
    static const Color3B kBlack;
    static const Color3B kRed;
    static const Color3B kGreen;
    static const Color3B kBlue;
    static const Color3B kYellow;
    static const Color3B kOrange;
    static const Color3B kMagenta;
    static const Color3B kGray;
};

struct Color4F;

struct Color4B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t pr, uint8_t pg, uint8_t pb, uint8_t pa)
        : r(pr), g(pg), b(pb), a(pa) {}
    constexpr Color4B(const Color3B& c, uint8_t pa) : r(c.r), g(c.g), b(c.b), a(pa) {}
    explicit Color4B(const Color4F& c);
    constexpr bool operator==(const Color4B& o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
    constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }

    static const Color4B kWhite;
    static const Color4B kBlack;
    static const Color4B kTransparentBlack;
};

struct Color4F {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color4F() = default;
    constexpr Color4F(float pr, float pg, float pb, float pa) : r(pr), g(pg), b(pb), a(pa) {}
    constexpr explicit Color4F(const Color4B& c)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
    constexpr explicit Color4F(const Color3B& c, float pa = 1.0f)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(pa) {}
    constexpr bool operator==(const Color4F& o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
    constexpr bool operator!=(const Color4F& o) const { return !(*this == o); }

    static const Color4F kWhite;
    static const Color4F kBlack;
};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    [[nodiscard]] Vec2 apply(const Vec2& p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }
    // Applies only the linear part (for directions and sizes).
    [[nodiscard]] Vec2 applyVector(const Vec2& v) const {
        return {a * v.x + c * v.y, b * v.x + d * v.y};
    }
    // Axis-aligned box around the transformed rectangle.
    [[nodiscard]] Rect apply(const Rect& r) const;
    // The transform that applies *this first, then `then`.
    [[nodiscard]] AffineTransform concat(const AffineTransform& then) const;
    // Inverse; a singular transform (zero scale) inverts to the identity.
    [[nodiscard]] AffineTransform invert() const;
    [[nodiscard]] bool isIdentity() const { return *this == kIdentity; }
    bool operator==(const AffineTransform& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }

    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Rotation by an angle in degrees, clockwise positive (y up).
    static AffineTransform rotationDegreesClockwise(float degrees);

    static const AffineTransform kIdentity;
};

}  // namespace engine
