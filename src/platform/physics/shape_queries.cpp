/*
 * Answers ray and sphere queries against a Bullet box, sphere or capsule with closed-form
 * geometry. Both entry points carry the query into the shape's own frame, where the primitive is
 * centred on the origin and lined up with the axes, then switch on the shape type; other types
 * report no hit. Ray queries go to one helper per primitive, and the normal is rotated back to
 * world space on a hit. Distances need no conversion, because the transform is rigid and keeps
 * lengths. Sphere queries reduce the shape to its closest point and a reach.
 */
#include "platform/physics/shape_queries.h"

#include <cmath>

namespace platform::detail {

namespace {

// Compared with a direction component in RayBox but with a squared length in RayCapsule, where it
// corresponds to a cross-axis part of about 1e-6.
constexpr btScalar kParallel = btScalar(1e-12);
// Widens the reach so that rounding does not lose a sphere that exactly touches.
constexpr btScalar kTouchSlack = btScalar(1e-5);

/// Nearest entry of a ray into a sphere at `c`; false when it starts inside or never enters.
bool RaySphere(const btVector3& o, const btVector3& d, const btVector3& c, btScalar r,
               btScalar& t) {
    btVector3 oc = o - c;
    // The quadratic has no leading coefficient, so `d` must be unit length. With o = (0,0,-5), d =
    // (0,0,1), c at the origin and r = 1: b = -5, cc = 24, disc = 1, and t = 5 - 1 = 4.
    btScalar b = oc.dot(d);
    btScalar cc = oc.length2() - r * r;
    if (cc <= 0) return false;  // inside
    if (b > 0) return false;    // outside and moving away
    btScalar disc = b * b - cc;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    return t >= 0;
}

// Slab method: [enter, exit] starts as [0, maxT] and each axis narrows it to the stretch between
// its two faces. With half = (1,1,1), o = (-3,0,0) and d = (1,0,0), the x axis gives 2..4, y and z
// are parallel and add no limit, so t = 2 with normal (-1,0,0).
bool RayBox(const btVector3& o, const btVector3& d, const btVector3& half, btScalar maxT,
            btScalar& t, btVector3& normal) {
    btScalar enter = 0, exit = maxT;
    int enterAxis = -1;
    btScalar enterSign = 0;
    bool inside = true;
    for (int axis = 0; axis < 3; ++axis) {
        btScalar lo = -half[axis], hi = half[axis];
        if (o[axis] < lo || o[axis] > hi) inside = false;
        // Dividing by a near-zero component would give infinities, or NaN for an origin on a face.
        // Such a ray stays between the two faces for its whole length or never gets there.
        if (std::fabs(d[axis]) < kParallel) {
            if (o[axis] < lo || o[axis] > hi) return false;
            continue;
        }
        btScalar inv = btScalar(1) / d[axis];
        btScalar t0 = (lo - o[axis]) * inv, t1 = (hi - o[axis]) * inv;
        btScalar sign = -1;  // entering through the low face
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1;
        }
        // The strict comparison lets the lower axis keep the normal when a ray enters exactly
        // through an edge or corner.
        if (t0 > enter) {
            enter = t0;
            enterAxis = axis;
            enterSign = sign;
        }
        if (t1 < exit) exit = t1;
        if (enter > exit) return false;
    }
    if (inside || enterAxis < 0) return false;
    t = enter;
    normal.setZero();
    normal[enterAxis] = enterSign;
    return true;
}

/// A capsule along `axis` with caps centred at ±halfHeight.
bool RayCapsule(const btVector3& o, const btVector3& d, int axis, btScalar halfHeight, btScalar r,
                btScalar maxT, btScalar& t, btVector3& normal) {
    btVector3 a(0, 0, 0), b(0, 0, 0);
    a[axis] = -halfHeight;
    b[axis] = halfHeight;
    auto closestOnSegment = [&](const btVector3& p) {
        btScalar s = btClamped(p[axis], -halfHeight, halfHeight);
        btVector3 q(0, 0, 0);
        q[axis] = s;
        return q;
    };
    // Settled first, since the side and cap tests below look only for entries from outside. A
    // start on the surface counts as inside.
    if ((o - closestOnSegment(o)).length2() <= r * r) return false;  // inside
    btScalar best = maxT;
    bool found = false;
    // The side: the ray against the infinite cylinder, kept where it lies between the caps.
    btVector3 dPerp = d, oPerp = o;
    dPerp[axis] = 0;
    oPerp[axis] = 0;
    btScalar qa = dPerp.length2();
    // A ray along the axis never crosses the side, and qa would be a near-zero divisor; only the
    // caps can stop it.
    if (qa > kParallel) {
        btScalar qb = oPerp.dot(dPerp);
        btScalar qc = oPerp.length2() - r * r;
        btScalar disc = qb * qb - qa * qc;
        if (disc >= 0) {
            // The smaller root is the entry. Unlike in RaySphere, qa stays in the formula because
            // the flattened direction is shorter than one for a slanted ray.
            btScalar side = (-qb - std::sqrt(disc)) / qa;
            btScalar along = o[axis] + side * d[axis];
            if (side >= 0 && side <= best && along >= -halfHeight && along <= halfHeight) {
                best = side;
                found = true;
            }
        }
    }
    // The caps are tested as whole spheres. Their inner halves lie within the cylinder, so a ray
    // reaching one has already crossed the side or the other cap, and the nearest entry wins.
    for (const btVector3& cap : {a, b}) {
        btScalar capT;
        if (RaySphere(o, d, cap, r, capT) && capT <= best) {
            best = capT;
            found = true;
        }
    }
    if (!found) return false;
    t = best;
    btVector3 p = o + d * t;
    normal = (p - closestOnSegment(p)).normalized();
    return true;
}

}  // namespace

// `direction` must be unit length for `t` to be in metres. On a miss `normal` is untouched, but
// `t` may have been written, for instance by a sphere lying beyond maxT.
bool RayHitsShape(const btCollisionShape& shape, const btTransform& world, const btVector3& origin,
                  const btVector3& direction, btScalar maxT, btScalar& t, btVector3& normal) {
    const btMatrix3x3& basis = world.getBasis();
    btVector3 o = world.invXform(origin);
    btVector3 d = direction * basis;  // the inverse rotation: basis transposed
    btVector3 n(0, 0, 0);
    bool hit = false;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const auto& box = static_cast<const btBoxShape&>(shape);
            hit = RayBox(o, d, box.getHalfExtentsWithMargin(), maxT, t, n);
            break;
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const auto& sphere = static_cast<const btSphereShape&>(shape);
            // RaySphere knows no range limit, so maxT is applied here.
            hit = RaySphere(o, d, btVector3(0, 0, 0), sphere.getRadius(), t) && t <= maxT;
            if (hit) n = (o + d * t).normalized();
            break;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            // Bullet's half height covers only the straight part, which puts the cap centres at
            // its ends.
            hit = RayCapsule(o, d, capsule.getUpAxis(), capsule.getHalfHeight(),
                             capsule.getRadius(), maxT, t, n);
            break;
        }
        default:
            return false;
    }
    if (hit) normal = basis * n;
    return hit;
}

// Touching means that the centre lies within `reach` of the closest point. For a box of half
// extents 1, a centre at (3,0,0) clamps to (1,0,0), so a radius of 2 just touches. A centre inside
// the box clamps to itself, at distance 0.
bool SphereTouchesShape(const btCollisionShape& shape, const btTransform& world,
                        const btVector3& center, btScalar radius) {
    btVector3 c = world.invXform(center);
    btScalar reach;
    btVector3 closest(0, 0, 0);
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            for (int axis = 0; axis < 3; ++axis)
                closest[axis] = btClamped(c[axis], -half[axis], half[axis]);
            reach = radius;
            break;
        }
        case SPHERE_SHAPE_PROXYTYPE:
            reach = radius + static_cast<const btSphereShape&>(shape).getRadius();
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            int axis = capsule.getUpAxis();
            closest[axis] = btClamped(c[axis], -capsule.getHalfHeight(), capsule.getHalfHeight());
            reach = radius + capsule.getRadius();
            break;
        }
        default:
            return false;
    }
    return (c - closest).length2() <= (reach + kTouchSlack) * (reach + kTouchSlack);
}

}  // namespace platform::detail
