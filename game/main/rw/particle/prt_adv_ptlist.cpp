// Point-list emitters: the particles the standard emit has just made are put
// at points of a list held in the emitter, in order or at random, jittered,
// optionally with the point's own direction as their velocity direction.
#include <algorithm>

#include "game/guest_memory.h"
#include "game/main/rw/particle/prtadv_shape.h"

using namespace prtadv_shape;

namespace {

struct PointListEmitterData {
    static constexpr Field<s32> pointCount{0};
    static constexpr Field<u32> nextPoint{4};
    static constexpr Field<s32> useDirections{8};
    static constexpr Field<s32> randomOrder{12};
    static constexpr Field<u32> points{16};
    static constexpr Field<u32> directions{20};
};
using D = PointListEmitterData;
constexpr u32 HEADER = 24;

// The rounded size of the emitter's point-list block, 0 without one.
u32 block_size(EeCtx* c, u32 e) {
    u32 t = RpPrtStdEClass::propTab.get(c, E::emitterClass.get(c, e));
    s32 i = prt_prop_index(c, t, rpPRTADVPROPERTYCODEPOINTLIST);
    return i < 0 ? 0 : ld<u32>(c, RpPrtStdPropTab::propSizes.get(c, t) + 4u * (u32)i);
}

// How many 12-byte entries a list can hold inside its own block: from its
// pointer up to the next list or the block's end. A pointer outside the
// block's storage holds nothing the block can vouch for.
u32 list_room(EeCtx* c, u32 b, u32 size, u32 list, u32 other) {
    u32 lo = b + HEADER, hi = b + size;
    if (list < lo || list >= hi) return 0;
    u32 end = other > list && other < hi ? other : hi;
    return (end - list) / 12;
}

}  // namespace

GAME_FUNC(RpPrtAdvEmtPtListEmitCB, 0x219838, SIZE_UNKNOWN) {
    enter(c, 0x219838);
    u32 e = arg(c, 1);
    shape_emit(c, addr_of::RpPrtAdvEmtPtListEmitCB, e, [&](u32* state, u32 std_, u32 pos, u32 local, u32 dir, u32 vel) {
        u32 d = e + (u32)A::emitterShapeOffsets.get(c, 0);
        float r1 = offset_draw(state);
        u32 n = (u32)D::pointCount.get(c, d), i;
        if (D::randomOrder.get(c, d) == 0) {
            // A next index at or past the count (the count was lowered)
            // starts again at the first point.
            i = D::nextPoint.get(c, d);
            if (i >= n) i = 0;
            D::nextPoint.set(c, d, i + 1 >= n ? 0 : i + 1);
        } else {
            float x = fpu_mul(n & 0x80000000u ? fpu_add(fpu_cvt_s((s32)(n >> 1 | (n & 1))),
                                                        fpu_cvt_s((s32)(n >> 1 | (n & 1))))
                                              : fpu_cvt_s((s32)n),
                              r1);
            i = (u32)fpu_cvt_w(x);
            // A draw of exactly 1.0 would pick the point past the last.
            if (n > 0 && i >= n) i = n - 1;
        }
        // Without points the particle is jittered around the origin, with
        // the same draws.
        u32 points = D::points.get(c, d), dirs = D::directions.get(c, d);
        bool have = n > 0 && points != 0;
        for (u32 k = 0; k < 3; k++) {
            float base = have ? ld<float>(c, points + 12 * i + 4 * k) : 0.0f;
            st<float>(c, local + 4 * k, fpu_add(fpu_mul(ld<float>(c, std_ + 40 + 4 * k), signed_of(draw(state))), base));
        }
        to_world(c, addr_of::RpPrtAdvEmtPtListEmitCB, std_, pos, local);
        if (D::useDirections.get(c, d) == 1 && dirs != 0) {
            for (u32 k = 0; k < 3; k++) {
                float base = n > 0 ? ld<float>(c, dirs + 12 * i + 4 * k) : 0.0f;
                st<float>(c, dir + 4 * k, fpu_add(fpu_mul(ld<float>(c, std_ + 104 + 4 * k), signed_of(draw(state))), base));
            }
            finish_direction(c, addr_of::RpPrtAdvEmtPtListEmitCB, std_, dir, state, vel);
        }
    });
    ret(c, e);
}

GAME_FUNC(RpPrtAdvEmtPtListCreateCB, 0x21A270, SIZE_UNKNOWN) {
    enter(c, 0x21A270);
    u32 e = arg(c, 1);
    // The callback comes with the class's shape flag; a class read from a
    // stream may carry the flag without the property, and has no list to set.
    s32 off = prt_emitter_prop_offset(c, e, rpPRTADVPROPERTYCODEPOINTLIST);
    if (off < 0) return ret(c, e);
    u32 size = block_size(c, e);
    u32 b = e + (u32)off;
    u32 k = size >= HEADER ? (size - HEADER) / 24 : 0;
    D::randomOrder.set(c, b, 0);
    D::points.set(c, b, b + HEADER);
    D::useDirections.set(c, b, 0);
    D::nextPoint.set(c, b, 0);
    D::pointCount.set(c, b, (s32)k);
    D::directions.set(c, b, b + HEADER + 12 * k);
    ret(c, e);
}

// The copy keeps each list within the copy's block: the count becomes what
// every copied list holds.
GAME_FUNC(RpPrtAdvEmtPtListCloneCB, 0x219E68, SIZE_UNKNOWN) {
    enter(c, 0x219E68);
    u32 src = arg(c, 1), dst = arg(c, 2);
    s32 so = prt_emitter_prop_offset(c, src, rpPRTADVPROPERTYCODEPOINTLIST),
        doff = prt_emitter_prop_offset(c, dst, rpPRTADVPROPERTYCODEPOINTLIST);
    if (so < 0 || doff < 0) return ret(c, dst);
    u32 s = src + (u32)so, d = dst + (u32)doff, dsize = block_size(c, dst);
    s32 sn = D::pointCount.get(c, s);
    u32 n = sn < 0 ? 0u : (u32)sn;
    D::useDirections.set(c, d, D::useDirections.get(c, s));
    D::randomOrder.set(c, d, D::randomOrder.get(c, s));
    u32 dp = D::points.get(c, d), dd = D::directions.get(c, d);
    u32 count = n;
    auto copy = [&](u32 from, u32 to, u32 other) {
        if (from == 0 || to == 0) return;
        u32 m = std::min(n, list_room(c, d, dsize, to, other));
        copy_words(c, to, from, 12 * m);
        count = std::min(count, m);
    };
    copy(D::points.get(c, s), dp, dd);
    copy(D::directions.get(c, s), dd, dp);
    D::pointCount.set(c, d, (s32)count);
    ret(c, dst);
}

GAME_FUNC(RpPrtAdvEmtPtListStreamGetSizeCB, 0x219F40, SIZE_UNKNOWN) {
    enter(c, 0x219F40);
    u32 e = arg(c, 1);
    s32 off = prt_emitter_prop_offset(c, e, rpPRTADVPROPERTYCODEPOINTLIST);
    s32 size = 0;
    if (off >= 0) {
        u32 b = e + (u32)off;
        s32 n12 = mul32(12, D::pointCount.get(c, b));
        size = 20;
        if (D::points.get(c, b)) size = add32(size, n12);
        if (D::directions.get(c, b)) size = add32(size, n12);
    }
    st<s32>(c, arg(c, 2), size);
    ret(c, e);
}

GAME_FUNC(RpPrtAdvEmtPtListStreamWriteCB, 0x21A110, SIZE_UNKNOWN) {
    enter(c, 0x21A110);
    u32 e = arg(c, 1), s = arg(c, 2);
    s32 off = prt_emitter_prop_offset(c, e, rpPRTADVPROPERTYCODEPOINTLIST);
    if (off < 0) return ret(c, e);
    u32 b = e + (u32)off;
    GuestFrame f(c, 4);
    auto word = [&](s32 v) {
        st<s32>(c, f.addr(0), v);
        call(c, addr_of::RpPrtAdvEmtPtListStreamWriteCB, RwStreamWriteInt32, s, f.addr(0), 4u);
    };
    s32 n = D::pointCount.get(c, b);
    word(n);
    word(D::useDirections.get(c, b) == 1 ? 1 : 0);
    word(D::randomOrder.get(c, b) == 1 ? 1 : 0);
    for (u32 list : {D::points.get(c, b), D::directions.get(c, b)}) {
        word(list ? 1 : 0);
        if (list) call(c, addr_of::RpPrtAdvEmtPtListStreamWriteCB, RwStreamWriteReal, s, list, (u32)mul32(12, n));
    }
    ret(c, e);
}

// The read keeps each list within the block: entries beyond its room are
// skipped, a list whose pointer is 0 skips its data, and the count becomes
// what every present list holds.
GAME_FUNC(RpPrtAdvEmtPtListStreamReadCB, 0x219FD8, SIZE_UNKNOWN) {
    enter(c, 0x219FD8);
    u32 e = arg(c, 1), s = arg(c, 2);
    s32 off = prt_emitter_prop_offset(c, e, rpPRTADVPROPERTYCODEPOINTLIST);
    if (off < 0) return ret(c, e);
    u32 b = e + (u32)off, size = block_size(c, e);
    GuestFrame f(c, 4);
    call(c, addr_of::RpPrtAdvEmtPtListStreamReadCB, RwStreamReadInt32, s, D::pointCount.at(b), 4u);
    s32 sn = D::pointCount.get(c, b);
    u32 n = sn < 0 ? 0u : (u32)sn;
    st<s32>(c, f.addr(0), 0);
    call(c, addr_of::RpPrtAdvEmtPtListStreamReadCB, RwStreamReadInt32, s, f.addr(0), 4u);
    D::useDirections.set(c, b, ld<s32>(c, f.addr(0)) == 1 ? 1 : 0);
    call(c, addr_of::RpPrtAdvEmtPtListStreamReadCB, RwStreamReadInt32, s, f.addr(0), 4u);
    D::randomOrder.set(c, b, ld<s32>(c, f.addr(0)) == 1 ? 1 : 0);
    u32 count = n;
    auto list = [&](Field<u32> which, Field<u32> other) {
        call(c, addr_of::RpPrtAdvEmtPtListStreamReadCB, RwStreamReadInt32, s, f.addr(0), 4u);
        if (ld<s32>(c, f.addr(0)) != 1) {
            which.set(c, b, 0);
            return;
        }
        u32 to = which.get(c, b);
        u32 m = to ? std::min(n, list_room(c, b, size, to, other.get(c, b))) : 0;
        if (m) call(c, addr_of::RpPrtAdvEmtPtListStreamReadCB, RwStreamReadReal, s, to, 12 * m);
        // The surplus can pass 32 bits: skipped in pieces, stopping at the
        // stream's end.
        for (u64 rest = 12 * (u64)(n - m); rest;) {
            u32 piece = (u32)std::min<u64>(rest, 0x40000000u);
            if (call<u32>(c, addr_of::RpPrtAdvEmtPtListStreamReadCB, RwStreamSkip, s, piece) == 0) break;
            rest -= piece;
        }
        if (to) count = std::min(count, m);
    };
    list(D::points, D::directions);
    list(D::directions, D::points);
    D::pointCount.set(c, b, (s32)count);
    ret(c, e);
}
