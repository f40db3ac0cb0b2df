// Line intersections with the triangles of a geometry's first morph
// target, through its collision tree or triangle by triangle.
#include "game/main/rw/collision/rpcollision.h"


namespace {
// Reports the triangles of a geometry that a segment crosses, each with its distance. With a
// collision tree, the segment is first clipped to the tree's box, and coll_tree_line_walk then
// hands over runs of leaf positions; without one, the call is passed on to a loop over all
// triangles. Both paths end in test_polygon, which fills one record in the guest frame, reused for
// each hit, and gives false once the callback answers 0.
constexpr Global<float> geomWiden{0x3C8DD0}, geomTreeMargin{0x3C8DD4}, geomDetLimit{0x3C8DD8},
    geomTolerance{0x3C8DDC}, geomNoTreeDetLimit{0x3C8DC8}, geomNoTreeTolerance{0x3C8DCC};

// Tests the triangle at `poly` of the geometry; on a hit fills the record
// and calls the callback. False when the callback stopped the query.
bool test_polygon(EeCtx* c, u32 at, const CollLine& L, u32 polys, u32 verts, u32 p, float E, float R, u32 tri,
                  u32 inter, u32 cb, u32 data) {
    // A triangle takes 8 bytes and starts with three 16-bit vertex numbers; a vertex takes 12.
    // Triangle 5 is at polys + 40, and its vertex 7 at verts + 84.
    u32 poly = polys + 8 * p;
    u32 a0 = verts + 12u * ld<u16>(c, poly), a1 = verts + 12u * ld<u16>(c, poly + 2),
        a2 = verts + 12u * ld<u16>(c, poly + 4);
    float v0[3], v1[3], v2[3], dist;
    for (u32 j = 0; j < 3; j++) {
        v0[j] = ld<float>(c, a0 + 4 * j);
        v1[j] = ld<float>(c, a1 + 4 * j);
        v2[j] = ld<float>(c, a2 + 4 * j);
    }
    if (!coll_line_triangle(L, v0, v1, v2, E, R, &dist)) return true;
    coll_fill_triangle(c, tri, a0, a1, a2, (s32)p);
    return call<u32>(c, at, cb, inter, tri, data, dist) != 0;
}
}  // namespace

GAME_FUNC(_rpCollisionGeometryForAllLineIntersectionsNoTree, 0x262550, 1164) {
    enter(c, 0x262550);
    u32 geom = arg(c, 0), line = arg(c, 1), inter = arg(c, 2), cb = arg(c, 3), data = arg(c, 4);
    GuestFrame f(c, RP_COLLISION_TRIANGLE_SIZE);
    const CollLine L = coll_line_state(c, line);
    const float E = geomNoTreeDetLimit.get(c), R = geomNoTreeTolerance.get(c);
    for (s32 i = 0; i < RpGeometry::numTriangles.get(c, geom); i++) {
        // Vertices, triangles and their count are read anew on each pass, so changes made by the
        // callback take effect at the next triangle.
        u32 verts = RpMorphTarget::verts.get(c, RpGeometry::morphTarget.get(c, geom));
        if (!test_polygon(c, addr_of::_rpCollisionGeometryForAllLineIntersectionsNoTree, L,
                          RpGeometry::triangles.get(c, geom), verts, (u32)i, E, R, f.addr(0), inter, cb, data))
            return;
        preempt(c);
    }
}

GAME_FUNC(_rpCollisionGeometryForAllLineIntersections, 0x262C18, 2756) {
    enter(c, 0x262C18);
    u32 geom = arg(c, 0), line = arg(c, 1), inter = arg(c, 2), cb = arg(c, 3), data = arg(c, 4);
    u32 tree = ld<u32>(c, coll_geometry_tree_slot(c, geom));
    if (!tree)
        return call(c, addr_of::_rpCollisionGeometryForAllLineIntersections,
                    _rpCollisionGeometryForAllLineIntersectionsNoTree, geom, line, inter, cb, data);
    // Clip the segment to the tree's box.
    float tmin = 0.0f, tmax = 1.0f;
    for (u32 i = 0; i < 3; i++) {
        float s = ld<float>(c, line + 4 * i), e = ld<float>(c, line + 12 + 4 * i);
        float mx = RpCollTree::bboxSup.get(c, tree, i), mn = RpCollTree::bboxInf.get(c, tree, i);
        // A segment parallel to this pair of faces would divide by zero; it either lies between
        // them for its whole length or misses.
        if (e == s) {
            if (!(mn <= s && s <= mx)) return;
            continue;
        }
        float r = fpu_div(1.0f, fpu_sub(e, s));
        float tin, tout;
        // The direction decides which face is entered first. From s = 10 to e = 0 with a box from
        // 2 to 6, r is -0.1, so tin = (6 - 10) * -0.1 = 0.4 and tout = 0.8.
        if (r > 0.0f) {
            tin = fpu_mul(fpu_sub(mn, s), r);
            tout = fpu_mul(fpu_sub(mx, s), r);
        } else {
            tin = fpu_mul(fpu_sub(mx, s), r);
            tout = fpu_mul(fpu_sub(mn, s), r);
        }
        if (!(tout >= tmin && tin <= tmax)) return;
        if (tin > tmin) tmin = tin;
        if (tout < tmax) tmax = tout;
    }
    GuestFrame f(c, RP_COLLISION_TRIANGLE_SIZE);
    const CollLine L = coll_line_state(c, line);
    const float G = geomWiden.get(c), E = geomDetLimit.get(c), R = geomTolerance.get(c);
    const u32 map = RpCollTree::map.get(c, tree);
    const u32 polys = RpGeometry::triangles.get(c, geom);
    const u32 verts = RpMorphTarget::verts.get(c, RpGeometry::morphTarget.get(c, geom));
    // The clipped range is widened by G at both ends before the walk, while the triangle test
    // still uses the whole segment in L.
    coll_tree_line_walk(c, tree, L, fpu_sub(tmin, G), fpu_add(tmax, G), geomTreeMargin.get(c),
                        [&](u32 first, u32 count) {
                            for (u16 i = (u16)first, k = 0; k < count; i++, k++) {
                                // Leaves name positions in tree order; the map turns them into
                                // triangle numbers, and without a map the two are the same.
                                u32 p = map ? ld<u16>(c, map + 2u * i) : i;
                                if (!test_polygon(c, addr_of::_rpCollisionGeometryForAllLineIntersections, L, polys,
                                                  verts, p, E, R, f.addr(0), inter, cb, data))
                                    return false;
                                preempt(c);
                            }
                            return true;
                        });
}
