/*
 * Small value types that the rest of the engine can copy and compare freely. Rect is built from
 * Vec2 and Size, and Affine maps points and, through their corners, rectangles. Default colours
 * are opaque white and a default Affine changes nothing. Comparisons are exact, with no tolerance
 * for rounding.
 */
#pragma once
// Plain value types of the design space: points, sizes, rectangles, colours and
// 2-D affine transforms. Design space is y-up, origin bottom-left.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vec2&) const = default;

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

// Width and height are expected not to be negative: with a negative width minX() exceeds maxX(),
// and contains() is false for any point.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}

    constexpr float minX() const { return origin.x; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr Vec2 center() const { return {origin.x + size.width / 2, origin.y + size.height / 2}; }

    // Edges are inclusive, so a zero-size rectangle still holds its own origin.
    constexpr bool contains(Vec2 p) const {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    // Rectangles that merely touch intersect, in keeping with contains(): one spanning x 0 to 10
    // meets one starting at x 10, since 10 < 10 is false.
    constexpr bool intersects(const Rect& o) const {
        return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
    }
    constexpr bool operator==(const Rect&) const = default;
};

struct Color3B {
    std::uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
};

struct Color4B {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B&) const = default;
};

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color4F&) const = default;
};

inline constexpr Color3B kWhite{255, 255, 255};
inline constexpr Color3B kBlack{0, 0, 0};

// Column-vector affine transform: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr Affine identity() { return {}; }
    static constexpr Affine translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }

    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

    // (this * o) applies o first, then this.
    constexpr Affine operator*(const Affine& o) const {
        // Order matters: a move by (10, 0) times a scale by 2 takes (1, 0) to (12, 0), while the
        // scale times the move takes it to (22, 0).
        return {a * o.a + c * o.b,           b * o.a + d * o.b,
                a * o.c + c * o.d,           b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx,    b * o.tx + d * o.ty + ty};
    }

    // Undoes apply(). For a scale by 2 with tx 10, det is 4 and inv 0.25, which gives a scale of
    // 0.5 and tx of -5; the point (12, 0) goes back to (1, 0).
    Affine inverse() const {
        const float det = a * d - b * c;
        // No inverse exists here, and dividing by det would fill the result with infinities or
        // NaN. Callers get their point back unchanged instead.
        if (det == 0) return identity();  // a node scaled to 0 maps everything to one point
        const float inv = 1.0f / det;
        return {d * inv, -b * inv, -c * inv, a * inv,
                (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }

    // Axis-aligned bounds of a transformed rectangle.
    Rect applyToRect(const Rect& r) const {
        // All four corners are needed, since a turn or a mirroring changes which of them is
        // lowest. A quarter turn (a 0, b 1, c -1, d 0) takes the rectangle 0, 0, 4, 2 to -2, 0, 2,
        // 4.
        const Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                           apply({r.minX(), r.maxY()}), apply({r.maxX(), r.maxY()})};
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (const Vec2& q : p) {
            x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

inline constexpr float kPi = 3.14159265358979323846f;
// For example, 90 degrees gives about 1.5708.
constexpr float degToRad(float deg) { return deg * kPi / 180.0f; }

}  // namespace engine
