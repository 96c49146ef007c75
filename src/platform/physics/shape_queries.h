// shape_queries.h: exact ray and sphere tests against the three collider primitives (internal to
// the physics layer).
//
// Bullet's broadphase finds the candidates; these tests decide. Bullet's own ray casters are
// iterative approximations (millimetres off over long rays, occasionally wrong on capsules), while
// a box, a sphere and a capsule have closed forms that are both exact and cheaper.
#pragma once

#include <btBulletCollisionCommon.h>

namespace platform::detail {

/// Where a ray first enters a shape placed at `world`: `t` metres along the unit `direction`
/// (at most `maxT`) and the outward normal there. A ray that starts inside the shape misses it.
bool RayHitsShape(const btCollisionShape& shape, const btTransform& world, const btVector3& origin,
                  const btVector3& direction, btScalar maxT, btScalar& t, btVector3& normal);

/// The sphere touches or overlaps the shape placed at `world`.
bool SphereTouchesShape(const btCollisionShape& shape, const btTransform& world,
                        const btVector3& center, btScalar radius);

}  // namespace platform::detail
