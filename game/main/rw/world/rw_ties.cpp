// Ties between atomics or local lights and the atomic sectors their bounds
// reach: building them down the sector tree at each frame synchronisation,
// and destroying them.
#include "game/main/rw/world/rp_atomic_bodies.h"

using T = RpTie;

namespace {

u32 tie_list(EeCtx* c) { return rpWorldObjGlobals::tieFreeList.get(c, rpw_obj_globals(c)); }
u32 light_tie_list(EeCtx* c) { return rpWorldObjGlobals::lightTieFreeList.get(c, rpw_obj_globals(c)); }

// The host bytes of the plane or sector record at `node` (the 24 bytes the
// walk reads), or null: rt_guest_range's answer, with the common case, a
// record in RAM, taken in one test.
[[gnu::always_inline]] inline const u8* plane_bytes(u32 node) {
    const u32 off = node & (RT_RAM_SIZE - 1);
    const bool ram = ((0x70Du >> (node >> 28)) & 1) & ((node & 0x0E000000u) == 0) &
                     (off <= RT_RAM_SIZE - RP_PLANE_SECTOR_SIZE);
    if (__builtin_expect(ram, 1)) return rt_ram + off;
    return rt_guest_range(node, RP_PLANE_SECTOR_SIZE);
}

// Pushes the box {min, max} down the world's tree and ties the object to
// each atomic sector it reaches. A free list that gives no entry ends the
// tying of this object.
void tie_down_tree(EeCtx* c, u32 from, u32 world, const float mn[3], const float mx[3], u32 list, u32 object,
                   u32 sector_head_off, u32 object_head) {
    GuestFrame f(c, 4 * RP_WALK_STACK_WORDS);
    u32 base = f.addr(), top = 0;
    u32 node = RpWorld::rootSector.get(c, world);
    if (node == 0) return;
    const float lo[3] = {mn[0], mn[1], mn[2]}, hi[3] = {mx[0], mx[1], mx[2]};
    enum Step { DOWN, POP, SECTOR };
    // One step at `node`, its words read by `word(offset)`. The side a box
    // goes is taken by branches: a level whose branch is predicted goes on
    // to the next node's bytes without waiting for this plane's values (the
    // re-ties of a frame mostly repeat the descents of the frame before),
    // which the tie benchmark measured faster than a branch-free choice.
    auto step = [&](auto word) {
        s32 type = (s32)word(RpWorldSector::type.off);
        if (type < 0) return SECTOR;
        if ((u32)type > 8 || (type & 3) != 0) return POP;  // not a plane this walk can split on
        using P = RpPlaneSector;
        u32 k = (u32)type / 4;
        float lv = bits_float(word(P::leftValue.off));
        float rv = bits_float(word(P::rightValue.off));
        if (lo[k] < lv) {
            if (hi[k] > rv && top + 1 < RP_WALK_STACK_WORDS) {
                top++;
                st<u32>(c, base + 4 * top, word(P::rightSubTree.off));
            }
            node = word(P::leftSubTree.off);
            return DOWN;
        }
        if (hi[k] > rv) {
            node = word(P::rightSubTree.off);
            return DOWN;
        }
        return POP;
    };
    for (;;) {
        // A node that lies wholly in RAM or the scratchpad is read through
        // its host bytes; any other through the guest loads, field by field,
        // in the order the walk needs them.
        const u32 at = node;
        Step next;
        if (const u8* host = plane_bytes(at); __builtin_expect(host != nullptr, 1))
            next = step([host](u32 off) { return rt_load_<u32>(host + off); });
        else
            next = step([c, at](u32 off) { return ld<u32>(c, at + off); });
        bool pop = next == POP;
        if (next == SECTOR) {
            u32 tie = rpw_fl_alloc(c, from, list, RP_TIE_HINT);
            if (tie == 0) return;
            // The new tie's words through one host view, in the order the
            // links are made.
            u32 head = node + sector_head_off;
            u32 first = ld<u32>(c, head);
            GuestRec t(c, tie, RP_TIE_SIZE);
            t.store<u32>(T::sectorLink.off + 4, head);
            t.store<u32>(T::sectorLink.off, first);
            t.set(T::sector, node);
            t.set(T::object, object);
            st<u32>(c, first + 4, tie);
            st<u32>(c, head, tie);
            u32 ofirst = ld<u32>(c, object_head);
            t.store<u32>(T::objectLink + 4, object_head);
            t.store<u32>(T::objectLink, ofirst);
            st<u32>(c, ofirst + 4, tie + T::objectLink);
            st<u32>(c, object_head, tie + T::objectLink);
            pop = true;
        }
        if (pop) {
            if (top == 0) return;
            node = ld<u32>(c, base + 4 * top);
            top--;
        }
        preempt(c);
    }
}

// The atomic's saved sync callback, called by its address from 0x1A1358.
// While it is the atomic module's own callback and the table holds that
// there, its body runs in place, with a0 and ra as the call leaves them; any
// other makes the call.
inline u32 atomic_saved_sync(EeCtx* c, u32 fn, u32 atomic) {
    if (__builtin_expect(fn == addr_of::_rpAtomicFrameSyncCallBack && rt_holds(fn, _rpAtomicFrameSyncCallBack), 1)) {
        run_in_place(
            c,
            addr_of::_rpAtomicWorldSync, [&]() __attribute__((always_inline)) { rp_atomic_frame_sync_body(c, atomic); },
            atomic);
        return atomic;
    }
    return call<u32>(c, addr_of::_rpAtomicWorldSync, fn, atomic);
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
        rpw_unlink(c, tie + T::sectorLink.off);
        rpw_fl_free(c, addr_of::_rpTieDestroy, list, tie);
    }
    ret(c, 1u);
}

GAME_FUNC(_rpLightTieDestroy, 0x1A0908, SIZE_UNKNOWN) {
    enter(c, 0x1A0908);
    u32 tie = arg(c, 0);
    if (u32 list = light_tie_list(c)) {
        rpw_unlink(c, tie + T::objectLink);
        rpw_unlink(c, tie + T::sectorLink.off);
        rpw_fl_free(c, addr_of::_rpLightTieDestroy, list, tie);
    }
    ret(c, 1u);
}

void rpw_tie_destroy_atomic_ties(EeCtx* c, u32 from, u32 atomic) {
    u32 head = atomic + RpAtomic::tieList.off;
    u32 list = tie_list(c);
    if (list == 0) return rpw_list_init(c, head);
    for (u32 link = ld<u32>(c, head); link != head;) {
        // The tie's words through one host view, read live after each
        // unlink's stores; it is not used past the free.
        u32 tie = link - T::objectLink;
        GuestRec t(c, tie, RP_TIE_SIZE);
        u32 next = t.load<u32>(T::objectLink);
        if (t.get(T::object) && t.get(T::sector)) {
            u32 on = t.load<u32>(T::objectLink), op = t.load<u32>(T::objectLink + 4);
            st<u32>(c, op, on);
            st<u32>(c, on + 4, op);
            u32 sn = t.load<u32>(T::sectorLink.off), sp = t.load<u32>(T::sectorLink.off + 4);
            st<u32>(c, sp, sn);
            st<u32>(c, sn + 4, sp);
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
    for (u32 link = ld<u32>(c, head); link != head;) {
        u32 next = ld<u32>(c, link);
        u32 tie = link - T::objectLink;
        rpw_unlink(c, link);
        rpw_unlink(c, tie + T::sectorLink.off);
        rpw_fl_free(c, from, list, tie);
        link = next;
        preempt(c);
    }
}

namespace {

// _rpAtomicBuildSectorTies(world, atomic): the atomic tied to every sector
// its world sphere's box reaches. Its call of RpAtomicGetWorldBoundingSphere
// is direct: the body runs in place.
[[gnu::always_inline]] inline void build_sector_ties_body(EeCtx* c, u32 world, u32 atomic) {
    enter(c, addr_of::_rpAtomicBuildSectorTies);
    u32 sphere =
        rp_atomic_world_sphere_in(c, addr_of::_rpAtomicBuildSectorTies, GuestRec(c, atomic, RP_ATOMIC_CORE_SIZE));
    GuestRec sp(c, sphere, 16);
    float centre[3] = {sp.load<float>(0), sp.load<float>(4), sp.load<float>(8)};
    float mn[3], mx[3];
    box_of(centre, sp.load<float>(12), mn, mx);
    u32 list = tie_list(c);
    if (list == 0) return;
    tie_down_tree(c, addr_of::_rpAtomicBuildSectorTies, world, mn, mx, list, atomic, RpWorldSector::tieList.off,
                  atomic + RpAtomic::tieList.off);
}

}  // namespace

GAME_FUNC(_rpAtomicBuildSectorTies, 0x19EE38, SIZE_UNKNOWN) { build_sector_ties_body(c, arg(c, 0), arg(c, 1)); }

// Its call of _rpAtomicBuildSectorTies is direct: the body runs in place,
// with a0, a1 and ra as the call leaves them.
GAME_FUNC(_rpAtomicWorldSync, 0x1A1358, SIZE_UNKNOWN) {
    enter(c, addr_of::_rpAtomicWorldSync);
    u32 atomic = arg(c, 0);
    u32 ext = rpw_atomic_ext(c, atomic);
    if (atomic_saved_sync(c, rpAtomicWorldExt::savedSync.get(c, ext), atomic) == 0) return ret(c, 0u);
    u32 world = rpAtomicWorldExt::world.get(c, ext);
    if (world == 0) return ret(c, atomic);
    rpw_tie_destroy_atomic_ties(c, addr_of::_rpAtomicWorldSync, atomic);
    run_in_place(
        c,
        addr_of::_rpAtomicWorldSync, [&]() __attribute__((always_inline)) { build_sector_ties_body(c, world, atomic); },
        world, atomic);
    ret(c, atomic);
}

GAME_FUNC(_rpLightWorldSync, 0x19F048, SIZE_UNKNOWN) {
    enter(c, 0x19F048);
    u32 light = arg(c, 0);
    u32 ext = rpw_light_ext(c, light);
    if (call<u32>(c, addr_of::_rpLightWorldSync, rpLightWorldExt::savedSync.get(c, ext), light) == 0) {
        rpw_error(c, addr_of::_rpLightWorldSync, 0x80000016u);
        return ret(c, light);
    }
    if ((RpLight::subType.get(c, light) & 0x80) == 0) return ret(c, light);
    u32 world = rpLightWorldExt::world.get(c, ext), frame = RpLight::frame.get(c, light);
    if (world == 0 || frame == 0) return ret(c, light);
    rpw_light_destroy_ties(c, addr_of::_rpLightWorldSync, light);
    u32 ltm = call<u32>(c, addr_of::_rpLightWorldSync, RwFrameGetLTM, frame);
    float centre[3] = {ld<float>(c, ltm + 48), ld<float>(c, ltm + 52), ld<float>(c, ltm + 56)};
    float mn[3], mx[3];
    box_of(centre, RpLight::radius.get(c, light), mn, mx);
    if (u32 list = light_tie_list(c))
        tie_down_tree(c, addr_of::_rpLightWorldSync, world, mn, mx, list, light, RpWorldSector::lightTieList.off,
                      light + RpLight::tieList);
    ret(c, light);
}
