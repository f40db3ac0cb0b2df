// The query of the atomic sectors of a world that a line, point, sphere,
// box or atomic may touch, over the world's sector tree alone.
#include "game/guest_memory.h"
#include "game/main/rw/collision/rpcollision.h"


namespace {
constexpr Global<float> sectorLineT0{0x3C8D94}, sectorLineT1{0x3C8D98}, sectorLineMargin{0x3C8D9C};

// Turns the callback's answer into the walk's: 0 becomes false and any other value true.
bool report(EeCtx* c, u32 at, u32 cb, u32 inter, u32 sector, u32 data) {
    return call<u32>(c, at, cb, inter, sector, data) != 0;
}

// Serves both the point and the box case; a point passes one array as both corners, making a box
// without extent.
void box_case(EeCtx* c, u32 at, u32 world, u32 inter, u32 cb, u32 data, const float sup[3], const float inf[3]) {
    coll_box_walk(c, world, sup, inf, [&](u32 s) { return report(c, at, cb, inter, s, data); });
}
}  // namespace

GAME_FUNC(_rpWorldForAllWorldSectorLineIntersections, 0x25F830, 772) {
    enter(c, 0x25F830);
    u32 world = arg(c, 0), inter = arg(c, 1), cb = arg(c, 2), data = arg(c, 3);
    // The walk also supplies the line's span in each sector, which is ignored here because no
    // triangles are tested.
    coll_line_walk(c, world, inter, sectorLineT0.get(c), sectorLineT1.get(c), sectorLineMargin.get(c),
                   [&](u32 s, float, float) {
                       return report(c, addr_of::_rpWorldForAllWorldSectorLineIntersections, cb, inter, s, data);
                   });
}

// The sphere and the primitive are separate arguments, so an atomic can be searched by its
// bounding sphere while the callback still receives the atomic's own primitive.
GAME_FUNC(_rpWorldForAllWorldSectorSphereIntersections, 0x25FB38, 684) {
    enter(c, 0x25FB38);
    u32 world = arg(c, 0), sphere = arg(c, 1), inter = arg(c, 2), cb = arg(c, 3), data = arg(c, 4);
    float ctr[3], sup[3], inf[3];
    float r = ld<float>(c, sphere + 12);
    for (u32 i = 0; i < 3; i++) {
        ctr[i] = ld<float>(c, sphere + 4 * i);
        // The walk works on the box around the sphere: a centre at 5 with radius 2 gives 3..7 on
        // that axis.
        sup[i] = fpu_add(r, ctr[i]);
        inf[i] = fpu_sub(ctr[i], r);
    }
    float r2 = fpu_mul(r, r);
    coll_box_walk(c, world, sup, inf, [&](u32 s) {
        // Drops sectors that meet the enclosing box but not the sphere. With r = 1 and a nearest
        // point 0.9 away on two axes, the squared distance 1.62 exceeds 1. An equal distance is
        // kept, and a dropped sector returns true so the walk continues.
        if (coll_point_box_dist2(c, ctr, s + 72, s + 84) > r2) return true;
        return report(c, addr_of::_rpWorldForAllWorldSectorSphereIntersections, cb, inter, s, data);
    });
}

static void sector_intersections(EeCtx* c, u32 entry);

GAME_FUNC(RpWorldForAllWorldSectorIntersections, 0x265050, 856) {
    enter(c, 0x265050);
    sector_intersections(c, addr_of::RpWorldForAllWorldSectorIntersections);
}
// This and the labels below pass their own address as the entry, which must match a case constant
// in sector_intersections; they read no type and make no enter call.
GAME_LABEL(RpWorldForAllWorldSectorIntersections_5c, RpWorldForAllWorldSectorIntersections, 0x2650AC) {
    sector_intersections(c, 0x2650AC);
}
GAME_LABEL(RpWorldForAllWorldSectorIntersections_1a4, RpWorldForAllWorldSectorIntersections, 0x2651F4) {
    sector_intersections(c, 0x2651F4);
}
GAME_LABEL(RpWorldForAllWorldSectorIntersections_1c0, RpWorldForAllWorldSectorIntersections, 0x265210) {
    sector_intersections(c, 0x265210);
}
GAME_LABEL(RpWorldForAllWorldSectorIntersections_1d8, RpWorldForAllWorldSectorIntersections, 0x265228) {
    sector_intersections(c, 0x265228);
}
GAME_LABEL(RpWorldForAllWorldSectorIntersections_2ec, RpWorldForAllWorldSectorIntersections, 0x26533C) {
    sector_intersections(c, 0x26533C);
}

// The body and its five cases; a label runs its case from a0..a3 as the
// dispatch left them.
static void sector_intersections(EeCtx* c, u32 entry) {
    u32 world = arg(c, 0), inter = arg(c, 1), cb = arg(c, 2), data = arg(c, 3);
    u32 to = entry;
    if (entry == addr_of::RpWorldForAllWorldSectorIntersections) {
        // The subtraction is unsigned, so type 0 wraps to 0xFFFFFFFF and leaves with the types
        // above 5, before the table is read.
        u32 k = (u32)RpIntersection::type.get(c, inter) - 1;
        if (k >= 5) return ret(c, world);
        to = jump_word(c, rpCollisionSectorDispatch, k);
    }
    switch (to) {
    case 0x2650AC: {  // point
        float p[3];
        for (u32 i = 0; i < 3; i++) p[i] = RpIntersection::v.get(c, inter, i);
        box_case(c, addr_of::RpWorldForAllWorldSectorIntersections, world, inter, cb, data, p, p);
        break;
    }
    case 0x2651F4:  // line
        call(c, addr_of::RpWorldForAllWorldSectorIntersections, _rpWorldForAllWorldSectorLineIntersections, world,
             inter, cb, data);
        break;
    case 0x265210:  // sphere
        // The primitive is passed twice, as the sphere's address and as what the callback
        // receives, since the sphere data sits at its start.
        call(c, addr_of::RpWorldForAllWorldSectorIntersections, _rpWorldForAllWorldSectorSphereIntersections, world,
             inter, inter, cb, data);
        break;
    case 0x265228: {  // box
        float sup[3], inf[3];
        for (u32 i = 0; i < 3; i++) {
            // The upper corner occupies values 0..2 and the lower corner 3..5.
            sup[i] = RpIntersection::v.get(c, inter, i);
            inf[i] = RpIntersection::v.get(c, inter, 3 + i);
        }
        box_case(c, addr_of::RpWorldForAllWorldSectorIntersections, world, inter, cb, data, sup, inf);
        break;
    }
    case 0x26533C: {  // atomic: its world bounding sphere
        u32 sph = call<u32>(c, addr_of::RpWorldForAllWorldSectorIntersections, addr_of::RpAtomicGetWorldBoundingSphere,
                            RpIntersection::atomic.get(c, inter));
        GuestFrame f(c, 16);
        // The 16 bytes are the centre and the radius, the layout the sphere query reads.
        copy_words(c, f.addr(0), sph, 16);
        call(c, addr_of::RpWorldForAllWorldSectorIntersections, _rpWorldForAllWorldSectorSphereIntersections, world,
             f.addr(0), inter, cb, data);
        break;
    }
    default:
        // A table word that matches none of the cases is jumped to directly, and the final return
        // of the world is skipped.
        return jump(c, to);
    }
    // The world is returned whether the walk finished or a callback stopped it.
    ret(c, world);
}
