// Ties between atomics or local lights and the atomic sectors their bounds
// reach: building them down the sector tree at each frame synchronisation,
// and destroying them.
#include <immintrin.h>

#include "game/main/rw/world/rp_atomic_bodies.h"

using T = RpTie;

namespace {

u32 tie_list(EeCtx* c) { return rpWorldObjGlobals::tieFreeList.get(c, rpw_obj_globals(c)); }
u32 light_tie_list(EeCtx* c) { return rpWorldObjGlobals::lightTieFreeList.get(c, rpw_obj_globals(c)); }

// Pushes the box {min, max} down the world's tree and ties the object to
// each atomic sector it reaches. A free list that gives no entry ends the
// tying of this object.
void tie_down_tree(EeCtx* c, u32 from, u32 world, const float mn[3], const float mx[3], u32 list, u32 object,
                   u32 sector_head_off, u32 object_head) {
    GuestFrame f(c, 4 * RP_WALK_STACK_WORDS);
    u32 base = f.addr(), top = 0;
    u32 node = RpWorld::rootSector.get(c, world);
    if (node == 0) return;
    const __m128 mnv = _mm_setr_ps(mn[0], mn[1], mn[2], 0.0f), mxv = _mm_setr_ps(mx[0], mx[1], mx[2], 0.0f);
    for (;;) {
        // A node that lies wholly in RAM or the scratchpad is read through
        // its host bytes; any other through the guest loads, field by field,
        // in the order the walk needs them.
        const u8* host = rt_guest_range(node, RP_PLANE_SECTOR_SIZE);
        s32 type = host ? rt_load_<s32>(host) : RpWorldSector::type.get(c, node);
        bool pop = false;
        if (type < 0) {
            u32 tie = rpw_fl_alloc(c, from, list, RP_TIE_HINT);
            if (tie == 0) return;
            // The new tie's words through one host view, in the order the
            // links are made.
            u32 head = node + sector_head_off;
            u32 first = rd32(c, head);
            GuestRec t(c, tie, RP_TIE_SIZE);
            t.store<u32>(T::sectorLink + 4, head);
            t.store<u32>(T::sectorLink, first);
            t.set(T::sector, node);
            t.set(T::object, object);
            wr32(c, first + 4, tie);
            wr32(c, head, tie);
            u32 ofirst = rd32(c, object_head);
            t.store<u32>(T::objectLink + 4, object_head);
            t.store<u32>(T::objectLink, ofirst);
            wr32(c, ofirst + 4, tie + T::objectLink);
            wr32(c, object_head, tie + T::objectLink);
            pop = true;
        } else if ((u32)type > 8 || (type & 3) != 0) {
            pop = true;  // not a plane this walk can split on
        } else if (host) {
            // Both subtrees are read from the host bytes and the side picked
            // without a branch: which side a box goes is as good as random.
            // The plane's values are compared with all three axes of the box
            // at once (the same ordered compares as mn[k] < lv, mx[k] > rv),
            // so that the walk's next step waits on the plane's bytes alone
            // and not on a load indexed by its type.
            using P = RpPlaneSector;
            u32 k = (u32)type / 4;
            __m128 lv = _mm_set1_ps(rt_load_<float>(host + P::leftValue.off));
            __m128 rv = _mm_set1_ps(rt_load_<float>(host + P::rightValue.off));
            u32 l = (u32)_mm_movemask_ps(_mm_cmplt_ps(mnv, lv)) >> k & 1;
            u32 r = (u32)_mm_movemask_ps(_mm_cmpgt_ps(mxv, rv)) >> k & 1;
            u32 left = rt_load_<u32>(host + P::leftSubTree.off), right = rt_load_<u32>(host + P::rightSubTree.off);
            u32 sides = l << 1 | r;  // 3: both, 2: left, 1: right, 0: neither
            if (__builtin_expect(sides == 3, 0) && top + 1 < RP_WALK_STACK_WORDS) {
                top++;
                wr32(c, base + 4 * top, right);
            }
            node = l ? left : right;
            pop = sides == 0;
        } else {
            using P = RpPlaneSector;
            u32 k = (u32)type / 4;
            float lv = P::leftValue.get(c, node);
            float rv = P::rightValue.get(c, node);
            if (mn[k] < lv) {
                if (mx[k] > rv && top + 1 < RP_WALK_STACK_WORDS) {
                    top++;
                    wr32(c, base + 4 * top, P::rightSubTree.get(c, node));
                }
                node = P::leftSubTree.get(c, node);
            } else if (mx[k] > rv) {
                node = P::rightSubTree.get(c, node);
            } else {
                pop = true;
            }
        }
        if (pop) {
            if (top == 0) return;
            node = rd32(c, base + 4 * top);
            top--;
        }
        preempt(c);
    }
}

// The atomic's saved sync callback, called by its address from 0x1A1358.
// While that address holds the atomic module's own callback, its body runs
// in place, with a0 and ra as the call leaves them; any other makes the
// call.
inline u32 atomic_saved_sync(EeCtx* c, u32 fn, u32 atomic) {
    if (__builtin_expect(rt_holds(fn, _rpAtomicFrameSyncCallBack), 1)) {
        c->r[R_A0].d[0] = sext32(atomic);
        c->r[R_RA].d[0] = sext32(0x1A1358 + 8);
        rp_atomic_frame_sync_body(c, atomic);
        c->r[R_RA].d[0] = sext32(0x1A1358 + 8);
        return atomic;
    }
    return call<u32>(c, 0x1A1358, fn, atomic);
}

inline void box_of(const float centre[3], float r, float mn[3], float mx[3]) {
    for (int i = 0; i < 3; i++) {
        mn[i] = fpu_sub(centre[i], r);
        mx[i] = fpu_add(centre[i], r);
    }
}

}  // namespace

GAME_FUNC(RpTieSetFreeListCreateParams, 0x19FB78, SIZE_UNKNOWN) {
    enter(c, 0x19FB78);
    rpTieFreeListParams.set(c, 0, arg<s32>(c, 0));
    rpTieFreeListParams.set(c, 1, arg<s32>(c, 1));
}

GAME_FUNC(RpLightTieSetFreeListCreateParams, 0x19FB88, SIZE_UNKNOWN) {
    enter(c, 0x19FB88);
    rpLightTieFreeListParams.set(c, 0, arg<s32>(c, 0));
    rpLightTieFreeListParams.set(c, 1, arg<s32>(c, 1));
}

// Once the tie free lists are gone (the module closed first at engine
// stop), their entries are no longer touched.
GAME_FUNC(_rpTieDestroy, 0x1A0888, SIZE_UNKNOWN) {
    enter(c, 0x1A0888);
    u32 tie = arg(c, 0);
    u32 list = tie_list(c);
    if (list && T::object.get(c, tie) && T::sector.get(c, tie)) {
        rpw_unlink(c, tie + T::objectLink);
        rpw_unlink(c, tie + T::sectorLink);
        rpw_fl_free(c, 0x1A0888, list, tie);
    }
    ret(c, 1u);
}

GAME_FUNC(_rpLightTieDestroy, 0x1A0908, SIZE_UNKNOWN) {
    enter(c, 0x1A0908);
    u32 tie = arg(c, 0);
    if (u32 list = light_tie_list(c)) {
        rpw_unlink(c, tie + T::objectLink);
        rpw_unlink(c, tie + T::sectorLink);
        rpw_fl_free(c, 0x1A0908, list, tie);
    }
    ret(c, 1u);
}

void rpw_tie_destroy_atomic_ties(EeCtx* c, u32 from, u32 atomic) {
    u32 head = atomic + RpAtomic::tieList;
    u32 list = tie_list(c);
    if (list == 0) return rpw_list_init(c, head);
    for (u32 link = rd32(c, head); link != head;) {
        // The tie's words through one host view, read live after each
        // unlink's stores; it is not used past the free.
        u32 tie = link - T::objectLink;
        GuestRec t(c, tie, RP_TIE_SIZE);
        u32 next = t.load<u32>(T::objectLink);
        if (t.get(T::object) && t.get(T::sector)) {
            u32 on = t.load<u32>(T::objectLink), op = t.load<u32>(T::objectLink + 4);
            wr32(c, op, on);
            wr32(c, on + 4, op);
            u32 sn = t.load<u32>(T::sectorLink), sp = t.load<u32>(T::sectorLink + 4);
            wr32(c, sp, sn);
            wr32(c, sn + 4, sp);
            rpw_fl_free(c, from, list, tie);
        }
        link = next;
        preempt(c);
    }
}

void rpw_light_destroy_ties(EeCtx* c, u32 from, u32 light) {
    u32 head = light + RpLight::tieList;
    u32 list = light_tie_list(c);
    if (list == 0) return rpw_list_init(c, head);
    for (u32 link = rd32(c, head); link != head;) {
        u32 next = rd32(c, link);
        u32 tie = link - T::objectLink;
        rpw_unlink(c, link);
        rpw_unlink(c, tie + T::sectorLink);
        rpw_fl_free(c, from, list, tie);
        link = next;
        preempt(c);
    }
}

GAME_FUNC(_rpAtomicBuildSectorTies, 0x19EE38, SIZE_UNKNOWN) {
    enter(c, 0x19EE38);
    u32 world = arg(c, 0), atomic = arg(c, 1);
    u32 sphere = call<u32>(c, 0x19EE38, RpAtomicGetWorldBoundingSphere, atomic);
    GuestRec sp(c, sphere, 16);
    float centre[3] = {sp.load<float>(0), sp.load<float>(4), sp.load<float>(8)};
    float mn[3], mx[3];
    box_of(centre, sp.load<float>(12), mn, mx);
    u32 list = tie_list(c);
    if (list == 0) return;
    tie_down_tree(c, 0x19EE38, world, mn, mx, list, atomic, RpWorldSector::tieList, atomic + RpAtomic::tieList);
}

GAME_FUNC(_rpAtomicWorldSync, 0x1A1358, SIZE_UNKNOWN) {
    enter(c, 0x1A1358);
    u32 atomic = arg(c, 0);
    u32 ext = rpw_atomic_ext(c, atomic);
    if (atomic_saved_sync(c, rpAtomicWorldExt::savedSync.get(c, ext), atomic) == 0) return ret(c, 0u);
    u32 world = rpAtomicWorldExt::world.get(c, ext);
    if (world == 0) return ret(c, atomic);
    rpw_tie_destroy_atomic_ties(c, 0x1A1358, atomic);
    call(c, 0x1A1358, _rpAtomicBuildSectorTies, world, atomic);
    ret(c, atomic);
}

GAME_FUNC(_rpLightWorldSync, 0x19F048, SIZE_UNKNOWN) {
    enter(c, 0x19F048);
    u32 light = arg(c, 0);
    u32 ext = rpw_light_ext(c, light);
    if (call<u32>(c, 0x19F048, rpLightWorldExt::savedSync.get(c, ext), light) == 0) {
        rpw_error(c, 0x19F048, 0x80000016u);
        return ret(c, light);
    }
    if ((RpLight::subType.get(c, light) & 0x80) == 0) return ret(c, light);
    u32 world = rpLightWorldExt::world.get(c, ext), frame = RpLight::frame.get(c, light);
    if (world == 0 || frame == 0) return ret(c, light);
    rpw_light_destroy_ties(c, 0x19F048, light);
    u32 ltm = call<u32>(c, 0x19F048, RwFrameGetLTM, frame);
    float centre[3] = {ld<float>(c, ltm + 48), ld<float>(c, ltm + 52), ld<float>(c, ltm + 56)};
    float mn[3], mx[3];
    box_of(centre, RpLight::radius.get(c, light), mn, mx);
    if (u32 list = light_tie_list(c))
        tie_down_tree(c, 0x19F048, world, mn, mx, list, light, RpWorldSector::lightTieList, light + RpLight::tieList);
    ret(c, light);
}
