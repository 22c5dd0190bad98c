// WQL-Mathematics-2.2: scalars, random numbers, vectors, 4x4 matrices, quaternions and
// geometry tests on single-precision floats.
//
// Results do not depend on the build: the library computes its sines, cosines and arc
// tangents itself, so the same inputs give the same bits on every target.
//
// Matrices are rows of row vectors: a point p is transformed as p x M, row 3 holds the
// translation, and A x B applies A first. Angles are radians. Functions that write a
// record take the destination first; it may be the same object as any source. Every
// record pointer must point to a valid record unless its line says that null is allowed.
#pragma once

#include "wq_types.h"

// The values the library computes with. Values near zero are those below WQ_MATH_EPSILON.
inline constexpr f32 WQ_MATH_EPSILON = 1e-6f;
inline constexpr f32 WQ_MATH_PI = 3.14159265f;
inline constexpr f32 WQ_MATH_HALF_PI = 1.5707964f;
inline constexpr f32 WQ_MATH_DEG_TO_RAD = 0.017453292f;
inline constexpr f32 WQ_MATH_RAD_TO_DEG = 57.295776f;

struct Vector2 { f32 x, y; };
struct Vector3 { f32 x, y, z; };
struct Vector4 { f32 x, y, z, w; };
struct Quaternion { f32 x, y, z, w; };   // identity (0, 0, 0, 1)
struct Matrix4 { f32 m[16]; };            // element (row r, column c) at m[4 * r + c]

// Geometry shapes. Constructors normalise what must be unit length.
struct Line3D { Vector3 point; Vector3 direction; };             // direction of unit length
struct LineSegment3D { Vector3 start; Vector3 end; };
struct Plane { Vector3 normal; f32 d; };                         // p lies on it when normal . p + d = 0
struct Triangle { Vector3 p0, p1, p2; };
struct Sphere { Vector3 center; f32 radius; };
struct Capsule { LineSegment3D segment; f32 radius; };
struct Box { Vector3 center; Vector3 axis[3]; f32 extent[3]; };  // unit axes, half-extents along them

static_assert(sizeof(Vector3) == 12 && sizeof(Vector4) == 16 && sizeof(Quaternion) == 16);
static_assert(sizeof(Matrix4) == 64);
static_assert(sizeof(Line3D) == 24 && sizeof(LineSegment3D) == 24 && sizeof(Plane) == 16);
static_assert(sizeof(Triangle) == 36 && sizeof(Sphere) == 16 && sizeof(Capsule) == 28);
static_assert(sizeof(Box) == 60);

// ---------------------------------------------------------------------------------------
// Start-up. The library's only state is the random generator and a start-up count.

WQ_API void wqGetMathLibraryVersion(u32* major, u32* minor, u32* build);  // 2, 2, 18; null outputs are skipped
WQ_API s32 wqMathInitialize();           // 0; a call from a count of 0 traces the banner and seeds with 4357
WQ_API s32 wqMathTerminate();            // the count left; 0 when it was 0 already

// ---------------------------------------------------------------------------------------
// Scalars. Sines, cosines and arc tangents are within one unit in the last place of the
// exact value. Out-of-domain arguments give NaN, as the underlying operation does.

WQ_API f32 wqSqrt(f32 x);
WQ_API f32 wqInvSqrt(f32 x);             // 1 / sqrt(x); +inf for 0
WQ_API f32 wqAbs(f32 x);
WQ_API f32 wqSin(f32 angle);
WQ_API f32 wqCos(f32 angle);
WQ_API f32 wqTan(f32 angle);
WQ_API void wqSinCos(f32* sine, f32* cosine, f32 angle);   // null outputs are skipped
WQ_API f32 wqArcSin(f32 x);              // atan2(x, sqrt(1 - x * x)); NaN outside [-1, 1]
WQ_API f32 wqArcCos(f32 x);              // WQ_MATH_HALF_PI - wqArcSin(x)
WQ_API f32 wqArcTan(f32 x);              // atan2(x, 1)
WQ_API f32 wqArcTan2(f32 y, f32 x);      // in [-pi, pi], with the usual signed-zero rules
WQ_API f32 wqDegToRad(f32 degrees);      // degrees * WQ_MATH_DEG_TO_RAD
WQ_API f32 wqRadToDeg(f32 radians);      // radians * WQ_MATH_RAD_TO_DEG

// ---------------------------------------------------------------------------------------
// Random numbers: a Mersenne Twister (MT19937, seeded as its 1998 reference). Not
// thread-safe. A generator used before any seeding seeds itself with 4357 first.

WQ_API void wqRandomize(u32 seed);
// min and max are cut to their low 16 bits (lo, hi); the result is
// lo + (((r >> 16) * (hi - lo + 1)) >> 16) in unsigned 32-bit arithmetic, r the next
// output. For 0 <= min <= max <= 65535 it lies in [min, max]; other arguments still give
// that formula's value.
WQ_API int wqRand(int min, int max);

// ---------------------------------------------------------------------------------------
// Vectors. Normalising a vector whose length is not above WQ_MATH_EPSILON gives zero.

WQ_API void wqCopyVector2(Vector2* d, const Vector2* a);
WQ_API void wqSetZeroVector2(Vector2* d);
WQ_API void wqAddVector2(Vector2* d, const Vector2* a, const Vector2* b);
WQ_API void wqSubtractVector2(Vector2* d, const Vector2* a, const Vector2* b);  // a - b
WQ_API void wqScaleVector2(Vector2* d, const Vector2* a, f32 s);
WQ_API f32 wqComputeVector2DotProduct(const Vector2* a, const Vector2* b);
WQ_API f32 wqGetVector2Length(const Vector2* a);
WQ_API f32 wqGetVector2SquaredLength(const Vector2* a);
WQ_API void wqNormalizeVector2(Vector2* d, const Vector2* a);

WQ_API void wqCopyVector3(Vector3* d, const Vector3* a);
WQ_API void wqSetZeroVector3(Vector3* d);
WQ_API void wqAddVector3(Vector3* d, const Vector3* a, const Vector3* b);
WQ_API void wqSubtractVector3(Vector3* d, const Vector3* a, const Vector3* b);  // a - b
WQ_API void wqScaleVector3(Vector3* d, const Vector3* a, f32 s);
WQ_API f32 wqComputeVector3DotProduct(const Vector3* a, const Vector3* b);
WQ_API f32 wqGetVector3Length(const Vector3* a);
WQ_API f32 wqGetVector3SquaredLength(const Vector3* a);
WQ_API void wqNormalizeVector3(Vector3* d, const Vector3* a);
WQ_API Vector3* wqComputeVector3CrossProduct(Vector3* d, const Vector3* a, const Vector3* b);  // d = a x b; returns d
WQ_API f32 wqComputeVector3SquaredCrossProduct(const Vector3* a, const Vector3* b);          // |a x b|^2
// Right-handed turns of a point: the same as p x wqSet?RotationMatrix4(angle).
WQ_API void wqRotateVector3AroundX(Vector3* d, const Vector3* a, f32 angle);
WQ_API void wqRotateVector3AroundY(Vector3* d, const Vector3* a, f32 angle);
WQ_API void wqRotateVector3AroundZ(Vector3* d, const Vector3* a, f32 angle);

WQ_API void wqCopyVector4(Vector4* d, const Vector4* a);
WQ_API void wqSetZeroVector4(Vector4* d);
WQ_API void wqAddVector4(Vector4* d, const Vector4* a, const Vector4* b);
WQ_API void wqSubtractVector4(Vector4* d, const Vector4* a, const Vector4* b);  // a - b
WQ_API void wqScaleVector4(Vector4* d, const Vector4* a, f32 s);
WQ_API f32 wqComputeVector4DotProduct(const Vector4* a, const Vector4* b);
WQ_API f32 wqGetVector4Length(const Vector4* a);
WQ_API f32 wqGetVector4SquaredLength(const Vector4* a);
WQ_API void wqNormalizeVector4(Vector4* d, const Vector4* a);
WQ_API void wqHomogenizeVector4(Vector4* d, const Vector4* a);  // (x/w, y/w, z/w, 1); (x, y, z, 0) when w is near zero

// ---------------------------------------------------------------------------------------
// Matrices

WQ_API void wqCopyMatrix4(Matrix4* d, const Matrix4* a);
WQ_API void wqSetIdentityMatrix4(Matrix4* d);
WQ_API void wqSetZeroMatrix4(Matrix4* d);
WQ_API void wqAddMatrix4(Matrix4* d, const Matrix4* a, const Matrix4* b);
WQ_API void wqSubtractMatrix4(Matrix4* d, const Matrix4* a, const Matrix4* b);  // a - b
WQ_API void wqMultiplyMatrix4ByScalar(Matrix4* d, const Matrix4* a, f32 s);
WQ_API void wqMultiplyMatrix4(Matrix4* d, const Matrix4* a, const Matrix4* b);  // d = a x b: a applies first
WQ_API void wqTransposeMatrix4(Matrix4* d, const Matrix4* a);
// Gauss-Jordan with partial pivoting. Returns the determinant; 0 when a pivot is near zero,
// and then d is left as it was.
WQ_API f32 wqInvertMatrix4(Matrix4* d, const Matrix4* a);
WQ_API void wqSetTranslationMatrix4(Matrix4* d, f32 x, f32 y, f32 z);  // identity with (x, y, z) in row 3
WQ_API void wqSetScalingMatrix4(Matrix4* d, f32 x, f32 y, f32 z);      // diagonal (x, y, z, 1)
WQ_API void wqSetXRotationMatrix4(Matrix4* d, f32 angle);
WQ_API void wqSetYRotationMatrix4(Matrix4* d, f32 angle);
WQ_API void wqSetZRotationMatrix4(Matrix4* d, f32 angle);
WQ_API void wqSetAxisRotationMatrix4(Matrix4* d, const Vector3* axis, f32 angle);  // axis normalised first
WQ_API void wqSetXYZRotationMatrix4(Matrix4* d, f32 ax, f32 ay, f32 az);  // X(ax) x Y(ay) x Z(az): X turns first
WQ_API void wqSetZXYRotationMatrix4(Matrix4* d, f32 ax, f32 ay, f32 az);  // Z(az) x X(ax) x Y(ay): Z turns first
// In place. Translation and the turns are applied after what m already does (m x T);
// scaling before it (S x m).
WQ_API void wqMultiplyTranslationMatrix4(Matrix4* m, f32 x, f32 y, f32 z);
WQ_API void wqMultiplyScalingMatrix4(Matrix4* m, f32 x, f32 y, f32 z);
WQ_API void wqMultiplyXRotationMatrix4(Matrix4* m, f32 angle);
WQ_API void wqMultiplyYRotationMatrix4(Matrix4* m, f32 angle);
WQ_API void wqMultiplyZRotationMatrix4(Matrix4* m, f32 angle);
WQ_API void wqTransformVector4ByMatrix4(Vector4* d, const Vector4* v, const Matrix4* m);   // v x m
// A direction: the upper 3x3 only.
WQ_API void wqTransformVector3ByMatrix4(Vector3* d, const Vector3* v, const Matrix4* m);
WQ_API void wqTransformVector3ToVector4ByMatrix4(Vector4* d, const Vector3* v, f32 w, const Matrix4* m);  // (v, w) x m
// (v, 1) x m divided by its w; (0, 0, 0) when that w is near zero.
WQ_API void wqTransformPositionVector3ByMatrix4(Vector3* d, const Vector3* v, const Matrix4* m);
WQ_API void wqConvertQuaternionToMatrix4(Matrix4* d, const Quaternion* q);  // q taken as unit length

// ---------------------------------------------------------------------------------------
// Quaternions {x, y, z, w}

WQ_API void wqSetIdentityQuaternion(Quaternion* d);
WQ_API void wqAddQuaternion(Quaternion* d, const Quaternion* a, const Quaternion* b);
WQ_API void wqSubtractQuaternion(Quaternion* d, const Quaternion* a, const Quaternion* b);
WQ_API f32 wqGetQuaternionLength(const Quaternion* a);
WQ_API f32 wqGetQuaternionSquaredLength(const Quaternion* a);
// The Hamilton product a.b; as rotations b turns first: its matrix is matrix(b) x matrix(a).
WQ_API void wqMultiplyQuaternion(Quaternion* d, const Quaternion* a, const Quaternion* b);
// The conjugate over the squared length; zero when that is near zero.
WQ_API void wqInvertQuaternion(Quaternion* d, const Quaternion* a);
WQ_API void wqConjugateQuaternion(Quaternion* d, const Quaternion* a);
WQ_API void wqNormalizeQuaternion(Quaternion* d, const Quaternion* a);  // zero when the length is near zero
WQ_API void wqSetAxisRotationQuaternion(Quaternion* d, const Vector3* axis, f32 angle);  // axis normalised first
WQ_API void wqSetXYZRotationQuaternion(Quaternion* d, f32 ax, f32 ay, f32 az);  // as wqSetXYZRotationMatrix4
WQ_API void wqSetZXYRotationQuaternion(Quaternion* d, f32 ax, f32 ay, f32 az);  // as wqSetZXYRotationMatrix4
// Spherical interpolation along the shorter arc: t = 0 gives a, t = 1 gives b or -b.
WQ_API void wqInterpolateQuaternion(Quaternion* d, const Quaternion* a, const Quaternion* b, f32 t);

// ---------------------------------------------------------------------------------------
// Geometry. Tests return nonzero when the shapes touch or overlap (comparisons are
// inclusive) and 0 otherwise. Out pointers marked "or null" may be null.

WQ_API void wqConstructLine3DFromPointDirection(Line3D* line, const Vector3* point, const Vector3* direction);
WQ_API void wqConstructLineSegment3D(LineSegment3D* segment, const Vector3* start, const Vector3* end);
WQ_API void wqConstructPlaneFromPointNormal(Plane* plane, const Vector3* point, const Vector3* normal);
// The normal is (p1 - p0) x (p2 - p0) normalised: zero for collinear points.
WQ_API void wqConstructPlaneFromPoints(Plane* plane, const Vector3* p0, const Vector3* p1, const Vector3* p2);
WQ_API void wqComputePlaneNormal(const Vector3* p0, const Vector3* p1, const Vector3* p2, Vector3* normal);
WQ_API void wqConstructTriangle(Triangle* triangle, const Vector3* p0, const Vector3* p1, const Vector3* p2);
WQ_API void wqConstructSphere(Sphere* sphere, const Vector3* center, f32 radius);
WQ_API void wqConstructCapsule(Capsule* capsule, const Vector3* start, const Vector3* end, f32 radius);
// Each axis is normalised and its length becomes the half-extent along it. The axes must be
// at right angles to each other: the box tests rely on it.
WQ_API void wqConstructBox(Box* box, const Vector3* center, const Vector3* axis0, const Vector3* axis1,
                           const Vector3* axis2);

// Distances (never negative).
WQ_API f32 wqGetPointDistance(const Vector3* a, const Vector3* b);
WQ_API f32 wqGetPointLineDistance(const Vector3* point, const Line3D* line);
WQ_API f32 wqGetPointPlaneDistance(const Vector3* point, const Plane* plane);
WQ_API f32 wqGetLineDistance(const Line3D* line1, const Line3D* line2);
WQ_API f32 wqGetPointSegmentDistance(const Vector3* point, const LineSegment3D* segment);

// Relations.
WQ_API int wqIsLineParallelToLine(const Line3D* line1, const Line3D* line2);
WQ_API int wqIsLineParallelToPlane(const Line3D* line, const Plane* plane);
WQ_API int wqIsPlaneParallelToPlane(const Plane* plane1, const Plane* plane2);
WQ_API int wqIsPointOnSegment(const Vector3* point, const LineSegment3D* segment);
// The point is projected onto the triangle's plane along its main axis; edges and corners
// count (within WQ_MATH_EPSILON). 0 for a triangle that is degenerate in that projection.
WQ_API int wqIsPointInTriangle(const Vector3* point, const Triangle* triangle);

// Intersections. Unless a line says otherwise, an out point is written only on a hit.
// Line parallel to the plane: a hit (storing the line's point) only when the line lies in
// it; a miss stores (0, 0, 0).
WQ_API int wqIntersectLinePlane(const Line3D* line, const Plane* plane, Vector3* out_point_or_null);
WQ_API int wqIntersectSegmentPlane(const LineSegment3D* segment, const Plane* plane, Vector3* out_point_or_null);
// A segment parallel to the triangle hits it when it lies in its plane and touches it
// there; no point is stored for that case.
WQ_API int wqIntersectSegmentTriangle(const LineSegment3D* segment, const Triangle* triangle,
                                      Vector3* out_point_or_null);
WQ_API int wqIntersectSegmentSphere(const LineSegment3D* segment, const Sphere* sphere);
WQ_API int wqIntersectSegmentBox(const LineSegment3D* segment, const Box* box);
WQ_API int wqIntersectSegmentCapsule(const LineSegment3D* segment, const Capsule* capsule);
// On a hit the out point is the foot of the perpendicular from the centre onto the plane.
WQ_API int wqIntersectSpherePlane(const Sphere* sphere, const Plane* plane, Vector3* out_point_or_null);
WQ_API int wqIntersectSphereTrianglePlane(const Sphere* sphere, const Triangle* triangle, Vector3* out_point_or_null);
// Against the triangle itself; a degenerate triangle is measured by its edges.
WQ_API int wqIntersectSphereTriangle(const Sphere* sphere, const Triangle* triangle);
WQ_API int wqIntersectSphere(const Sphere* a, const Sphere* b);
WQ_API int wqIntersectSphereCapsule(const Sphere* sphere, const Capsule* capsule);
WQ_API int wqIntersectBox(const Box* a, const Box* b);
WQ_API int wqIntersectBoxPlane(const Box* box, const Plane* plane);
WQ_API int wqIntersectBoxTriangle(const Box* box, const Triangle* triangle);
WQ_API int wqIntersectBoxSphere(const Box* box, const Sphere* sphere);
WQ_API int wqIntersectBoxCapsule(const Box* box, const Capsule* capsule);
WQ_API int wqIntersectCapsule(const Capsule* a, const Capsule* b);
WQ_API int wqIntersectCapsulePlane(const Capsule* capsule, const Plane* plane);
