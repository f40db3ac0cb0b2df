// Line intersections with the triangles of a world's atomic sectors,
// through their collision trees; the line-triangle test and the triangle
// record shared with the geometry query.
#include "game/main/rw/collision/rpcollision.h"


namespace {
// The world line query reads these guest values once at its start and keeps them for the whole
// walk.
constexpr Global<float> worldLineT0{0x3C8DAC}, worldLineT1{0x3C8DB0}, worldLineMargin{0x3C8DB4},
    worldTreeMargin{0x3C8DB8}, worldDetLimit{0x3C8DBC}, worldTolerance{0x3C8DC0};

void sub3(float o[3], const float a[3], const float b[3]) {
    for (u32 i = 0; i < 3; i++) o[i] = fpu_sub(a[i], b[i]);
}
float dot3(const float a[3], const float b[3]) {
    return fpu_add(fpu_add(fpu_mul(a[0], b[0]), fpu_mul(a[1], b[1])), fpu_mul(a[2], b[2]));
}
}  // namespace

// Solves for the hit with u, v and t scaled by det, and divides once at the end. E is the least
// determinant accepted and R the fraction of det by which the limits widen. *dist is written on a
// hit alone, so a caller must not read it after false.
bool coll_line_triangle(const CollLine& L, const float v0[3], const float v1[3], const float v2[3], float E, float R,
                        float* dist) {
    float e1[3], e2[3], pv[3], tv[3], qv[3];
    sub3(e1, v1, v0);
    sub3(e2, v2, v0);
    const float* d = L.d;
    pv[0] = fpu_sub(fpu_mul(d[1], e2[2]), fpu_mul(d[2], e2[1]));
    pv[1] = fpu_sub(fpu_mul(d[2], e2[0]), fpu_mul(d[0], e2[2]));
    pv[2] = fpu_sub(fpu_mul(d[0], e2[1]), fpu_mul(d[1], e2[0]));
    float det = dot3(e1, pv);
    if (!(det > E)) return false;
    // With det 4 and R 0.5, lo is -2 and hi is 6, so a hit slightly outside an edge or past an end
    // of the line can still count when R is positive.
    float lo = fpu_mul(-det, R), hi = fpu_sub(det, lo);
    sub3(tv, L.s, v0);
    float u = dot3(tv, pv);
    if (!(lo <= u && u <= hi)) return false;
    qv[0] = fpu_sub(fpu_mul(tv[1], e1[2]), fpu_mul(tv[2], e1[1]));
    qv[1] = fpu_sub(fpu_mul(tv[2], e1[0]), fpu_mul(tv[0], e1[2]));
    qv[2] = fpu_sub(fpu_mul(tv[0], e1[1]), fpu_mul(tv[1], e1[0]));
    float v = dot3(d, qv);
    if (!(v >= lo && fpu_add(u, v) <= hi)) return false;
    float t = dot3(e2, qv);
    if (!(lo <= t && t <= hi)) return false;
    *dist = fpu_div(t, det);
    return true;
}

// Builds the record from three guest vertex addresses. The normal follows e1 x e2, so swapping two
// vertices reverses it. The record keeps the addresses themselves besides a copy of the first
// point, so its vertex entries depend on that memory staying in place.
void coll_fill_triangle(EeCtx* c, u32 tri, u32 p0, u32 p1, u32 p2, s32 index) {
    float v0[3], v1[3], v2[3], e1[3], e2[3], n[3];
    for (u32 i = 0; i < 3; i++) {
        v0[i] = ld<float>(c, p0 + 4 * i);
        v1[i] = ld<float>(c, p1 + 4 * i);
        v2[i] = ld<float>(c, p2 + 4 * i);
    }
    sub3(e1, v1, v0);
    sub3(e2, v2, v0);
    n[0] = fpu_sub(fpu_mul(e1[1], e2[2]), fpu_mul(e2[1], e1[2]));
    n[1] = fpu_sub(fpu_mul(e2[0], e1[2]), fpu_mul(e2[2], e1[0]));
    n[2] = fpu_sub(fpu_mul(e1[0], e2[1]), fpu_mul(e1[1], e2[0]));
    float len = fpu_sqrt(dot3(n, n));
    // A triangle without area gets a zero normal instead of a division by zero.
    float scale = len > 0.0f ? fpu_div(1.0f, len) : 0.0f;
    for (u32 i = 0; i < 3; i++) {
        RpCollisionTriangle::normal.set(c, tri, i, fpu_mul(n[i], scale));
        RpCollisionTriangle::point.set(c, tri, i, v0[i]);
    }
    RpCollisionTriangle::index.set(c, tri, index);
    RpCollisionTriangle::vertices.set(c, tri, 0, p0);
    RpCollisionTriangle::vertices.set(c, tri, 1, p1);
    RpCollisionTriangle::vertices.set(c, tri, 2, p2);
}

GAME_FUNC(_rpCollisionWorldForAllLineIntersections, 0x260988, 2604) {
    enter(c, 0x260988);
    u32 world = arg(c, 0), inter = arg(c, 1), cb = arg(c, 2), data = arg(c, 3);
    // One record serves all hits of the query, and the next hit overwrites it; a callback that
    // needs the data later must copy it.
    GuestFrame f(c, RP_COLLISION_TRIANGLE_SIZE);
    const u32 tri = f.addr(0);
    const CollLine L = coll_line_state(c, inter);
    const float M = worldTreeMargin.get(c), E = worldDetLimit.get(c), R = worldTolerance.get(c);
    coll_line_walk(c, world, inter, worldLineT0.get(c), worldLineT1.get(c), worldLineMargin.get(c),
                   [&](u32 sector, float t0, float t1) {
                       u32 tree = ld<u32>(c, coll_sector_tree_slot(c, sector));
                       // A sector without a collision tree is passed over, and true lets the walk
                       // go on.
                       if (!tree) return true;
                       const u32 map = RpCollTree::map.get(c, tree);
                       const u32 polys = RpWorldSector::triangles.get(c, sector);
                       const u32 verts = RpWorldSector::vertices.get(c, sector);
                       return coll_tree_line_walk(c, tree, L, t0, t1, M, [&](u32 first, u32 count) {
                           // The position is 16 bits wide and wraps: a run of 2 from 0xFFFF visits
                           // 0xFFFF and then 0.
                           for (u16 i = (u16)first, k = 0; k < count; i++, k++) {
                               // Tree positions go through the map's 16-bit entries when there is
                               // one, so position 5 reads map + 10; without a map the position is
                               // the triangle number itself.
                               u32 p = map ? ld<u16>(c, map + 2u * i) : i;
                               u32 poly = polys + 8 * p;
                               // A triangle takes 8 bytes, with its vertex numbers at +0, +2 and
                               // +4, and a vertex takes 12, so vertex 10 lies at verts + 120.
                               u32 a0 = verts + 12u * ld<u16>(c, poly), a1 = verts + 12u * ld<u16>(c, poly + 2),
                                   a2 = verts + 12u * ld<u16>(c, poly + 4);
                               float v0[3], v1[3], v2[3], dist;
                               for (u32 j = 0; j < 3; j++) {
                                   v0[j] = ld<float>(c, a0 + 4 * j);
                                   v1[j] = ld<float>(c, a1 + 4 * j);
                                   v2[j] = ld<float>(c, a2 + 4 * j);
                               }
                               preempt(c);
                               if (!coll_line_triangle(L, v0, v1, v2, E, R, &dist)) continue;
                               coll_fill_triangle(c, tri, a0, a1, a2, (s32)p);
                               // The callback gets the fraction along the line as its last
                               // argument. A result of 0 leaves the run and hands false to the
                               // tree walk, whose result goes on to the sector walk.
                               if (!call<u32>(c, addr_of::_rpCollisionWorldForAllLineIntersections, cb, inter, sector,
                                              tri, data, dist))
                                   return false;
                           }
                           return true;
                       });
                   });
}
