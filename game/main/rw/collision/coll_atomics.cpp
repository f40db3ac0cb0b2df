// The query of the collision atomics of a world whose world bounding
// spheres a primitive touches. Each query takes a fresh tag from the
// plugin's engine counter and marks every atomic it tests, so that an
// atomic tied to several sectors is tested and reported once.
#include "game/main/rw/collision/rpcollision.h"
#include "game/guest_memory.h"
#include "game/main/rw/core/rwcore.h"


namespace {
// Finds the atomics whose world bounding sphere is touched by a segment, box or sphere, and hands
// each to a callback with a distance. The dispatcher turns the record's type into one of three
// queries, first making a temporary sphere of a point or an atomic. Each query builds its own test
// and walks the sectors near the primitive, where tie_pass runs that test on the tied atomics. A
// callback answer of 0 becomes a false that tie_pass returns to the sector walk.
constexpr Global<float> atomicLineT0{0x3C8DA0}, atomicLineT1{0x3C8DA4}, atomicLineMargin{0x3C8DA8};

// The raised counter is stored before any atomic is tested, so older marks no longer match: a
// counter at 41 gives tag 42, and an atomic marked 41 is tested again.
u32 next_tag(EeCtx* c) {
    u32 slot = RW_ENGINE + (u32)rpCollisionEngineOffset.get(c);
    u32 tag = ld<u32>(c, slot) + 1;
    st<u32>(c, slot, tag);
    return tag;
}

// The tie pass over one atomic sector. `test` gets the atomic's world
// bounding sphere (centre, radius) and answers whether it hits, with the
// distance to report. False when the callback stopped the query.
template <class Test>
bool tie_pass(EeCtx* c, u32 at, u32 sector, u32 tag, u32 exclude, u32 inter, u32 cb, u32 data, Test test) {
    // The list is circular and ends at the sector's own list head; a head that holds its own
    // address means an empty list.
    u32 head = sector + RpWorldSector::tieList.off;
    u32 tagoff = (u32)rpCollisionAtomicOffset.get(c);
    for (u32 link = ld<u32>(c, head); link != head;) {
        // The next link is read before the callback runs, so a callback may untie the current
        // atomic without derailing the loop.
        u32 next = RpTie::sectorLink.get(c, link);
        u32 atomic = RpTie::object.get(c, link);
        link = next;
        preempt(c);
        if (!atomic || (exclude && atomic == exclude)) continue;
        if (ld<u32>(c, atomic + tagoff) == tag) continue;
        if (!(RpAtomic::flags.get(c, atomic) & rpATOMICCOLLISIONTEST)) continue;
        // The mark is set before the test and stays after a miss: the test does not depend on the
        // sector, so one miss settles the atomic for the whole query.
        st<u32>(c, atomic + tagoff, tag);
        u32 sph = call<u32>(c, at, addr_of::RpAtomicGetWorldBoundingSphere, atomic);
        float ctr[3] = {ld<float>(c, sph), ld<float>(c, sph + 4), ld<float>(c, sph + 8)};
        float dist;
        if (!test(ctr, ld<float>(c, sph + 12), &dist)) continue;
        if (!call<u32>(c, at, cb, inter, sector, atomic, data, dist)) return false;
    }
    return true;
}
}  // namespace

GAME_FUNC(_rpWorldForAllAtomicLineIntersections, 0x25FDE8, 1276) {
    enter(c, 0x25FDE8);
    u32 world = arg(c, 0), inter = arg(c, 1), cb = arg(c, 2), data = arg(c, 3);
    float s[3], d[3];
    for (u32 i = 0; i < 3; i++) {
        s[i] = RpIntersection::v.get(c, inter, i);
        d[i] = fpu_sub(RpIntersection::v.get(c, inter, 3 + i), s[i]);
    }
    float dd = fpu_add(fpu_add(fpu_mul(d[0], d[0]), fpu_mul(d[1], d[1])), fpu_mul(d[2], d[2]));
    u32 tag = next_tag(c);
    auto test = [&](const float ctr[3], float R, float* dist) {
        float v[3], w[3];
        for (u32 i = 0; i < 3; i++) v[i] = fpu_sub(ctr[i], s[i]);
        float dot = fpu_add(fpu_add(fpu_mul(v[0], d[0]), fpu_mul(v[1], d[1])), fpu_mul(v[2], d[2]));
        // w is dd times the perpendicular from the line to the centre, so k is dd * (R² -
        // perpendicular²), negative when even the endless line misses. With d = (10,0,0), v =
        // (4,3,0), R = 5: dd = 100, dot = 40, w = (0,300,0), k = 2500 - 900 = 1600, and the
        // distance is 40 / 100 = 0.4.
        for (u32 i = 0; i < 3; i++) w[i] = fpu_add(fpu_mul(dd, v[i]), fpu_mul(-dot, d[i]));
        float k = fpu_sub(fpu_mul(fpu_mul(R, R), dd),
                          fpu_add(fpu_add(fpu_mul(w[0], v[0]), fpu_mul(w[1], v[1])), fpu_mul(w[2], v[2])));
        if (k < 0.0f) return false;
        // The centre projects before the start, so the sphere must reach forward to it. With the
        // same segment and v = (-4,3,0), dot * dot and k are both 1600, a bare touch; the distance
        // is -0.4, so callbacks can see values outside 0..1.
        if (dot < 0.0f) {
            if (!(k >= fpu_mul(dot, dot))) return false;
        } else if (dot > dd) {
            // Past the end the overshoot is checked the same way: dot = 140 gives e = 40.
            float e = fpu_sub(dot, dd);
            if (!(k >= fpu_mul(e, e))) return false;
        }
        *dist = fpu_div(dot, dd);
        return true;
    };
    coll_line_walk(c, world, inter, atomicLineT0.get(c), atomicLineT1.get(c), atomicLineMargin.get(c),
                   [&](u32 sector, float, float) {
                       return tie_pass(c, addr_of::_rpWorldForAllAtomicLineIntersections, sector, tag, 0, inter, cb,
                                       data, test);
                   });
}
// A point inside the segment-sphere test that no caller enters.
GAME_LABEL(_rpWorldForAllAtomicLineIntersections_3f0, _rpWorldForAllAtomicLineIntersections, 0x2601D8) {
    rt_fatal(c, "entry %08X inside _rpWorldForAllAtomicLineIntersections has no behaviour of its own", 0x2601D8u);
}

GAME_FUNC(_rpWorldForAllAtomicBoxIntersections, 0x2602E8, 704) {
    enter(c, 0x2602E8);
    u32 world = arg(c, 0), inter = arg(c, 1), cb = arg(c, 2), data = arg(c, 3);
    float sup[3], inf[3];
    for (u32 i = 0; i < 3; i++) {
        sup[i] = RpIntersection::v.get(c, inter, i);
        inf[i] = RpIntersection::v.get(c, inter, 3 + i);
    }
    u32 tag = next_tag(c);
    auto test = [&](const float ctr[3], float R, float* dist) {
        *dist = 0.0f;
        return coll_point_box_dist2(c, ctr, inter, inter + 12) <= fpu_mul(R, R);
    };
    coll_box_walk(c, world, sup, inf, [&](u32 sector) {
        return tie_pass(c, addr_of::_rpWorldForAllAtomicBoxIntersections, sector, tag, 0, inter, cb, data, test);
    });
}

GAME_FUNC(_rpWorldForAllAtomicSphereIntersections, 0x2605A8, 992) {
    enter(c, 0x2605A8);
    // The sphere is passed apart from the record, so a temporary sphere can drive the search while
    // the callback still gets the caller's record.
    u32 world = arg(c, 0), sphere = arg(c, 1), inter = arg(c, 2), cb = arg(c, 3), data = arg(c, 4);
    float q[3], sup[3], inf[3];
    float Q = ld<float>(c, sphere + 12);
    for (u32 i = 0; i < 3; i++) {
        q[i] = ld<float>(c, sphere + 4 * i);
        sup[i] = fpu_add(Q, q[i]);
        inf[i] = fpu_sub(q[i], Q);
    }
    // An atomic's own sphere would touch itself, so it is left out; 0 excludes nothing.
    u32 exclude = RpIntersection::type.get(c, inter) == rpINTERSECTATOMIC ? RpIntersection::atomic.get(c, inter) : 0;
    u32 tag = next_tag(c);
    float Q2 = fpu_mul(Q, Q);
    auto test = [&](const float ctr[3], float R, float* dist) {
        float v[3];
        for (u32 i = 0; i < 3; i++) v[i] = fpu_sub(q[i], ctr[i]);
        float s = fpu_add(fpu_add(fpu_mul(v[0], v[0]), fpu_mul(v[1], v[1])), fpu_mul(v[2], v[2]));
        // The distance is the gap between centres as a share of the summed radii: radii 2 and 3
        // with centres 4 apart give s = 16, S2 = 25 and 0.8.
        float S = fpu_add(Q, R), S2 = fpu_mul(S, S);
        if (!(s <= S2)) return false;
        *dist = fpu_sqrt(fpu_div(s, S2));
        return true;
    };
    coll_box_walk(c, world, sup, inf, [&](u32 sector) {
        // The walk goes by the sphere's enclosing box, so a sector near a corner of that box can
        // still be out of the sphere's reach. Answering true skips it and goes on.
        if (coll_point_box_dist2(c, q, sector + 72, sector + 84) > Q2) return true;
        return tie_pass(c, addr_of::_rpWorldForAllAtomicSphereIntersections, sector, tag, exclude, inter, cb, data,
                        test);
    });
}

static void atomic_intersections(EeCtx* c, u32 entry);

GAME_FUNC(RpWorldForAllAtomicIntersections, 0x265630, 320) {
    enter(c, 0x265630);
    atomic_intersections(c, addr_of::RpWorldForAllAtomicIntersections);
}
// This label and the four after it enter the shared body at one case, skipping the frame sync and
// the type lookup that the main entry does first.
GAME_LABEL(RpWorldForAllAtomicIntersections_58, RpWorldForAllAtomicIntersections, 0x265688) {
    atomic_intersections(c, 0x265688);
}
GAME_LABEL(RpWorldForAllAtomicIntersections_8c, RpWorldForAllAtomicIntersections, 0x2656BC) {
    atomic_intersections(c, 0x2656BC);
}
GAME_LABEL(RpWorldForAllAtomicIntersections_a8, RpWorldForAllAtomicIntersections, 0x2656D8) {
    atomic_intersections(c, 0x2656D8);
}
GAME_LABEL(RpWorldForAllAtomicIntersections_c0, RpWorldForAllAtomicIntersections, 0x2656F0) {
    atomic_intersections(c, 0x2656F0);
}
GAME_LABEL(RpWorldForAllAtomicIntersections_dc, RpWorldForAllAtomicIntersections, 0x26570C) {
    atomic_intersections(c, 0x26570C);
}

// The body and its five cases; a label runs its case from a0..a3.
static void atomic_intersections(EeCtx* c, u32 entry) {
    u32 world = arg(c, 0), inter = arg(c, 1), cb = arg(c, 2), data = arg(c, 3);
    u32 to = entry;
    if (entry == addr_of::RpWorldForAllAtomicIntersections) {
        call(c, addr_of::RpWorldForAllAtomicIntersections, addr_of::_rwFrameSyncDirty);
        // The subtraction is unsigned, so type 0 wraps to 0xFFFFFFFF and fails the range check
        // with everything above 5; such records return the world without a callback.
        u32 k = (u32)RpIntersection::type.get(c, inter) - 1;
        if (k >= 5) return ret(c, world);
        to = jump_word(c, rpCollisionAtomicDispatch, k);
    }
    switch (to) {
    case 0x265688: {  // point: a sphere of radius 0
        GuestFrame f(c, 16);
        copy_words(c, f.addr(0), inter, 12);
        st<float>(c, f.addr(12), 0.0f);
        call(c, addr_of::RpWorldForAllAtomicIntersections, _rpWorldForAllAtomicSphereIntersections, world, f.addr(0),
             inter, cb, data);
        break;
    }
    case 0x2656BC:
        call(c, addr_of::RpWorldForAllAtomicIntersections, _rpWorldForAllAtomicLineIntersections, world, inter, cb,
             data);
        break;
    case 0x2656D8:
        // The record serves twice, as the sphere to search with and as the callback's argument.
        call(c, addr_of::RpWorldForAllAtomicIntersections, _rpWorldForAllAtomicSphereIntersections, world, inter, inter,
             cb, data);
        break;
    case 0x2656F0:
        call(c, addr_of::RpWorldForAllAtomicIntersections, _rpWorldForAllAtomicBoxIntersections, world, inter, cb,
             data);
        break;
    case 0x26570C: {
        u32 sph = call<u32>(c, addr_of::RpWorldForAllAtomicIntersections, addr_of::RpAtomicGetWorldBoundingSphere,
                            RpIntersection::atomic.get(c, inter));
        GuestFrame f(c, 16);
        // The search asks for other atomics' spheres through the same function, so it works from a
        // private copy of this one.
        copy_words(c, f.addr(0), sph, 16);
        call(c, addr_of::RpWorldForAllAtomicIntersections, _rpWorldForAllAtomicSphereIntersections, world, f.addr(0),
             inter, cb, data);
        break;
    }
    default:
        return jump(c, to);
    }
    ret(c, world);
}
