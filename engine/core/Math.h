/*
 * Value types for positions, rotations, matrices and rectangles, with the short operations inline
 * and the longer ones only declared. Euler angles become a Quaternion, TRS combines that with a
 * position and a scale into a Matrix4x4, and the matrix then carries points and directions.
 * Default values are neutral: zero vectors, no rotation, the identity matrix and an empty
 * rectangle. Comparison with == is exact for each component; Mathf::Approximately is the tolerant
 * test, for single floats.
 */
#pragma once
#include <cmath>

// Small value types of the world: left-handed, y up, angles in degrees where
// the game speaks of Euler angles.

struct Vector2 {
    float x = 0.0f, y = 0.0f;
    friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
    friend Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
    // The divisor is not checked: dividing by 0 gives infinities or NaN, as floats do.
    friend Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
    friend bool operator==(Vector2, Vector2) = default;
    Vector2& operator+=(Vector2 b) { x += b.x; y += b.y; return *this; }
    Vector2& operator-=(Vector2 b) { x -= b.x; y -= b.y; return *this; }
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
};

struct Vector3 {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    friend Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    friend bool operator==(Vector3, Vector3) = default;
    Vector3& operator+=(Vector3 b) { x += b.x; y += b.y; z += b.z; return *this; }
    Vector3& operator-=(Vector3 b) { x -= b.x; y -= b.y; z -= b.z; return *this; }
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // A vector too short to have a usable direction gives the zero vector instead of a division by
    // almost nothing, so the result is not always of length 1. (3, 0, 4) has length 5 and gives
    // (0.6, 0, 0.8).
    Vector3 Normalized() const { const float m = Magnitude(); return m > 1e-12f ? *this / m : Vector3{}; }
    static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters: Right x Up gives Forward, and Up x Right gives its negative.
    static Vector3 Cross(Vector3 a, Vector3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
    static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    // t is not clamped, unlike in Mathf::Lerp: 1.5 goes half the distance beyond b.
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
};

struct Vector4 {
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
    friend bool operator==(Vector4, Vector4) = default;
};

struct Quaternion {
    // w starts at 1, so a default quaternion is the identity rotation.
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;
    friend bool operator==(Quaternion, Quaternion) = default;

    static constexpr Quaternion Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    // Rotation about z, then x, then y (degrees), as the game's Euler angles mean.
    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    Vector3 EulerAngles() const;   // degrees, each in [0, 360)
    // Turns by b first, then by a; a parent's rotation goes on the left of its child's.
    friend Quaternion operator*(Quaternion a, Quaternion b);
    // Rotates v; q must be of unit length or the vector's length changes too.
    friend Vector3 operator*(Quaternion q, Vector3 v);
    Quaternion Inverse() const { return {-x, -y, -z, w}; }   // unit quaternions only
};

// Column-major 4x4 matrix: m[column * 4 + row].
struct Matrix4x4 {
    // The identity. The position of a transform sits in m[12], m[13] and m[14], the top of the
    // last column.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    friend bool operator==(const Matrix4x4&, const Matrix4x4&) = default;

    // At(1, 3) is m[13]. Both indices must lie in 0 to 3; they are not checked.
    float& At(int row, int column) { return m[column * 4 + row]; }
    float At(int row, int column) const { return m[column * 4 + row]; }
    static Matrix4x4 Identity() { return {}; }
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
    Vector3 MultiplyPoint(Vector3 p) const;      // with the perspective divide
    Vector3 MultiplyPoint3x4(Vector3 p) const;   // affine only
    Vector3 MultiplyVector(Vector3 v) const;
    Matrix4x4 Inverse() const;                   // identity when singular
};

struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    friend bool operator==(Rect, Rect) = default;
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // The lower edges belong to the rectangle and the upper ones do not, so a point on the border
    // of two adjoining rectangles is in only one. With x = 0 and width = 10, 0 is inside and 10 is
    // outside. A zero or negative size contains nothing.
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

namespace Mathf {
inline constexpr float Deg2Rad = 3.14159265358979f / 180.0f;
inline constexpr float Rad2Deg = 180.0f / 3.14159265358979f;
// lo must not be greater than hi.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// The share of the way from a to b: 15 between 10 and 20 gives 0.5, and a may also be the larger
// end. Equal ends give 0 instead of a division by zero.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
// The tolerance grows with the larger value: about 0.001 near 1000, but fixed at 0.000001 for
// values up to 1, so comparisons with zero still work.
inline bool Approximately(float a, float b) { return std::fabs(a - b) < 1e-6f * std::fmax(1.0f, std::fmax(std::fabs(a), std::fabs(b))); }
}  // namespace Mathf
