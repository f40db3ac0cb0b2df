// Multi-property emitters: colour, texture-coordinate and size keys over a
// particle's life. The emit turns a new particle's keys into one straight
// segment per key; the particle update switches the particle's standard
// start and delta fields to the next segment when its key time comes.
#include <algorithm>

#include "game/guest_memory.h"
#include "game/main/rw/core/rwcore.h"
#include "game/main/rw/particle/prtadv.h"

using A = RpPrtAdvGlobals;
using E = RpPrtStdEmitter;
using B = RpPrtStdParticleBatch;
using S = RpPrtStdEmitterStandard;

namespace {

// The three properties: id, emitter-cache word (in emitterAdvOffsetsB),
// particle-cache word (particleAdvOffsets), standard particle cache word
// (particleStdOffsets), header size, key size, components, and the standard
// block's delta offset.
struct Multi {
    s32 id;
    u32 eword, pword, sword;
    u32 header, key_size, comps, delta;
};
constexpr Multi MULTI[3] = {
    {rpPRTADVPROPERTYCODEMULTICOLOR, 0, 2, 2, 20, 40, 4, 16},
    {rpPRTADVPROPERTYCODEMULTITEXCOORDS, 1, 3, 3, 28, 40, 4, 16},
    {rpPRTADVPROPERTYCODEMULTISIZE, 3, 5, 4, 20, 24, 2, 8},
};

// The header offsets for n keys.
void set_offsets(EeCtx* c, const Multi& m, u32 b, u32 n) {
    st<s32>(c, b + 8, 4);
    if (m.id == rpPRTADVPROPERTYCODEMULTITEXCOORDS) {
        st<u32>(c, b + 12, 4 + 4 * n);
        st<u32>(c, b + 16, 4 + 12 * n);
        st<u32>(c, b + 20, 4 + 20 * n);
        st<u32>(c, b + 24, 4 + 28 * n);
    } else {
        st<u32>(c, b + 12, 4 + 4 * n);
        st<u32>(c, b + 16, 4 + (m.comps == 4 ? 20 : 12) * n);
    }
}

// The block of a property in the emitter's class table, and its key room.
u32 block(EeCtx* c, u32 e, const Multi& m) {
    s32 off = prt_emitter_prop_offset(c, e, m.id);
    return off >= 0 ? e + (u32)off : 0;
}
u32 room(EeCtx* c, u32 e, const Multi& m) {
    u32 t = RpPrtStdEClass::propTab.get(c, E::emitterClass.get(c, e));
    s32 i = prt_prop_index(c, t, m.id);
    if (i < 0) return 0;
    u32 size = ld<u32>(c, RpPrtStdPropTab::propSizes.get(c, t) + 4u * (u32)i);
    return size >= m.header ? (size - m.header) / m.key_size : 0;
}

float spread(EeCtx* c, u32* state, u32 base, u32 bias) {
    return prt_spread(ld<float>(c, base), ld<float>(c, bias), prt_rand_signed(state));
}

// Where component i of a key lies, and its bias.
u32 value_off(const Multi& m, u32 i) {
    if (m.id == rpPRTADVPROPERTYCODEMULTITEXCOORDS) return i < 2 ? 8 + 4 * i : 24 + 4 * (i - 2);
    return 8 + 4 * i;
}
u32 bias_off(const Multi& m, u32 i) {
    if (m.id == rpPRTADVPROPERTYCODEMULTITEXCOORDS) return i < 2 ? 16 + 4 * i : 32 + 4 * (i - 2);
    return 8 + 4 * m.comps + 4 * i;
}
// Segment k's base and slope of component i in a particle block laid out
// for n keys.
u32 seg_base(const Multi& m, u32 q, u32 n, u32 k, u32 i) {
    if (m.id == rpPRTADVPROPERTYCODEMULTITEXCOORDS)
        return i < 2 ? q + 4 + 4 * n + 8 * k + 4 * i : q + 4 + 20 * n + 8 * k + 4 * (i - 2);
    return q + 4 + 4 * n + 4 * m.comps * k + 4 * i;
}
u32 seg_slope(const Multi& m, u32 q, u32 n, u32 k, u32 i) {
    if (m.id == rpPRTADVPROPERTYCODEMULTITEXCOORDS)
        return i < 2 ? q + 4 + 12 * n + 8 * k + 4 * i : q + 4 + 28 * n + 8 * k + 4 * (i - 2);
    return q + 4 + (m.comps == 4 ? 20 : 12) * n + 4 * m.comps * k + 4 * i;
}

// The bytes of a property's particle block in the particle class (0 when
// the class has none), and the keys it has room for.
u32 particle_size(EeCtx* c, u32 e, const Multi& m) {
    u32 t = RpPrtStdPClass::propTab.get(c, E::particleClass.get(c, e));
    s32 i = prt_prop_index(c, t, m.id);
    return i < 0 ? 0 : ld<u32>(c, RpPrtStdPropTab::propSizes.get(c, t) + 4u * (u32)i);
}
u32 particle_room(EeCtx* c, u32 e, const Multi& m) {
    u32 size = particle_size(c, e, m);
    u32 per = m.id == rpPRTADVPROPERTYCODEMULTISIZE ? 20 : 36;
    return size >= 4 ? (size - 4) / per : 0;
}

// The segments of one property of a new particle.
void set_up(EeCtx* c, const Multi& m, u32 eb, u32 n, u32 q, u32 sb, float life, u32* state) {
    u32 keys = ld<u32>(c, eb + 4);
    float end[4], v[4], first[4];
    for (u32 i = 0; i < m.comps; i++) end[i] = fpu_add(ld<float>(c, sb + 4 * i), ld<float>(c, sb + m.delta + 4 * i));
    float t = spread(c, state, keys, keys + 4);
    for (u32 i = 0; i < m.comps; i++) v[i] = first[i] = spread(c, state, keys + value_off(m, i), keys + bias_off(m, i));
    float t0 = t;
    auto segment = [&](u32 k, const float* to, float inv) {
        for (u32 i = 0; i < m.comps; i++) {
            float slope = fpu_mul(fpu_sub(to[i], v[i]), inv);
            st<float>(c, seg_slope(m, q, n, k, i), slope);
            st<float>(c, seg_base(m, q, n, k, i), fpu_sub(v[i], fpu_mul(slope, t)));
        }
    };
    for (u32 j = 1; j < n; j++) {
        u32 key = keys + j * m.key_size;
        float t1 = spread(c, state, key, key + 4);
        st<float>(c, q + 4 + 4 * (j - 1), fpu_mul(life, t));
        float d = fpu_sub(t1, t), inv = d > 0.0f ? fpu_div(1.0f, d) : 0.0f;
        float v1[4];
        for (u32 i = 0; i < m.comps; i++) v1[i] = spread(c, state, key + value_off(m, i), key + bias_off(m, i));
        segment(j - 1, v1, inv);
        t = t1;
        for (u32 i = 0; i < m.comps; i++) v[i] = v1[i];
    }
    st<float>(c, q + 4 + 4 * (n - 1), fpu_mul(life, t));
    float d = fpu_sub(1.0f, t), inv = d > 0.0f ? fpu_div(1.0f, d) : 0.0f;
    segment(n - 1, end, inv);
    st<s32>(c, q, 0);
    float r0 = fpu_div(1.0f, t0);
    for (u32 i = 0; i < m.comps; i++)
        st<float>(c, sb + m.delta + 4 * i, fpu_mul(fpu_sub(first[i], ld<float>(c, sb + 4 * i)), r0));
}

}  // namespace

GAME_FUNC(RpPrtAdvEmtMultiPropEmitCB, 0x2160A8, SIZE_UNKNOWN) {
    enter(c, 0x2160A8);
    u32 e = arg(c, 1);
    call(c, addr_of::RpPrtAdvEmtMultiPropEmitCB, addr_of::_rpPrtAdvEmitterGetPropOffset,
         e);  // _rpPrtAdvEmitterGetPropOffset
    u32 std_ = e + (u32)A::emitterStdOffsets.get(c, 0);
    if (ld<float>(c, std_ + 64) > S::currentTime.get(c, std_)) return ret(c, e);
    u32 batch = E::activeBatches.get(c, e);
    if (batch == 0 || B::firstNew.get(c, batch) < 0) return ret(c, e);
    u32 state = prt_rand_step(S::seed.get(c, std_));
    u32 ps = (u32)RpPrtStdPClass::dataSize.get(c, E::particleClass.get(c, e));
    // Offsets and rooms are taken once, before any particle.
    s32 eoff[3], poff[3], soff[3];
    u32 n[3];
    for (u32 k = 0; k < 3; k++) {
        eoff[k] = A::emitterAdvOffsetsB.get(c, MULTI[k].eword);
        poff[k] = A::particleAdvOffsets.get(c, MULTI[k].pword);
        soff[k] = A::particleStdOffsets.get(c, MULTI[k].sword);
        n[k] = 0;
        if (eoff[k] >= 0) {
            s32 nk = ld<s32>(c, e + (u32)eoff[k]);
            // Keys beyond the room of either block are not laid out.
            n[k] = nk < 1 ? 0 : std::min({(u32)nk, room(c, e, MULTI[k]), particle_room(c, e, MULTI[k])});
        }
    }
    for (s32 i = B::firstNew.get(c, batch); i < B::liveCount.get(c, batch); i++) {
        u32 p = batch + (u32)B::dataOffset.get(c, batch) + (u32)i * ps;
        if (ld<float>(c, p + 4) != 0.0f) continue;
        for (u32 k = 0; k < 3; k++)
            if (n[k] >= 1 && poff[k] >= 0 && soff[k] >= 0)
                set_up(c, MULTI[k], e + (u32)eoff[k], n[k], p + (u32)poff[k], p + (u32)soff[k], ld<float>(c, p + 8),
                       &state);
        preempt(c);
    }
    S::seed.set(c, std_, state);
    ret(c, e);
}

GAME_FUNC(RpPrtAdvPrtMultiPropUpdateCB, 0x215DA0, SIZE_UNKNOWN) {
    enter(c, 0x215DA0);
    u32 e = arg(c, 0), batch = arg(c, 1);
    call(c, addr_of::RpPrtAdvPrtMultiPropUpdateCB, addr_of::_rpPrtAdvEmitterGetPropOffset, e);
    float dt = ld<float>(c, arg(c, 2));
    u32 ps = (u32)RpPrtStdPClass::dataSize.get(c, E::particleClass.get(c, e));
    // A particle block may hold fewer keys than its emitter: a key is taken
    // only when every word read for it lies inside the particle's block.
    u32 psize[3];
    for (u32 k = 0; k < 3; k++) psize[k] = particle_size(c, e, MULTI[k]);
    for (s32 i = 0; i < B::liveCount.get(c, batch); i++) {
        u32 p = batch + (u32)B::dataOffset.get(c, batch) + (u32)i * ps;
        float age = ld<float>(c, p + 4);
        if (!(age < ld<float>(c, p + 8))) continue;
        float T = fpu_add(age, dt);
        for (u32 k = 0; k < 3; k++) {
            const Multi& m = MULTI[k];
            s32 eo = A::emitterAdvOffsetsB.get(c, m.eword), po = A::particleAdvOffsets.get(c, m.pword),
                so = A::particleStdOffsets.get(c, m.sword);
            if (eo < 0 || po < 0) continue;
            u32 eb = e + (u32)eo, q = p + (u32)po;
            u32 key = ld<u32>(c, q);
            const bool tex = m.id == rpPRTADVPROPERTYCODEMULTITEXCOORDS;
            const u32 bytes = tex ? 8 : 4 * m.comps;
            auto inside = [&](u32 off) { return (u64)off + (u64)bytes * key + bytes <= psize[k]; };
            if (!(key < ld<u32>(c, eb)) || (u64)8 + 4 * (u64)key > psize[k]) continue;
            if (!inside(ld<u32>(c, eb + 12)) || !inside(ld<u32>(c, eb + 16)) ||
                (tex && (!inside(ld<u32>(c, eb + 20)) || !inside(ld<u32>(c, eb + 24)))))
                continue;
            if (!(ld<float>(c, q + 4 + 4 * key) <= T) || so < 0) continue;
            u32 sb = p + (u32)so;
            auto copy = [&](u32 to, u32 from, u32 bytes) {
                copy_words(c, to, from, bytes);
            };
            if (tex) {
                copy(sb, q + ld<u32>(c, eb + 12) + 8 * key, 8);
                copy(sb + 16, q + ld<u32>(c, eb + 16) + 8 * key, 8);
                copy(sb + 8, q + ld<u32>(c, eb + 20) + 8 * key, 8);
                copy(sb + 24, q + ld<u32>(c, eb + 24) + 8 * key, 8);
            } else {
                copy(sb, q + ld<u32>(c, eb + 12) + bytes * key, bytes);
                copy(sb + m.delta, q + ld<u32>(c, eb + 16) + bytes * key, bytes);
            }
            st<u32>(c, q, key + 1);
        }
        preempt(c);
    }
    ret(c, batch);
}

GAME_FUNC(RpPrtAdvEmtMultiPropCreateCB, 0x2179F8, SIZE_UNKNOWN) {
    enter(c, 0x2179F8);
    u32 e = arg(c, 1);
    for (auto& m : MULTI) {
        if (prt_emitter_prop_offset(c, e, m.id) <= 0) continue;
        u32 b = block(c, e, m), n = room(c, e, m);
        st<u32>(c, b, n);
        st<u32>(c, b + 4, b + m.header);
        set_offsets(c, m, b, n);
    }
    ret(c, e);
}

// The copy takes at most the keys its own block has room for.
GAME_FUNC(RpPrtAdvEmtMultiPropCloneCB, 0x2176D0, SIZE_UNKNOWN) {
    enter(c, 0x2176D0);
    u32 src = arg(c, 1), dst = arg(c, 2);
    for (auto& m : MULTI) {
        u32 sb = block(c, src, m), db = block(c, dst, m);
        if (!sb || !db) continue;
        s32 sn = ld<s32>(c, sb);
        u32 n = std::min(sn < 0 ? 0u : (u32)sn, room(c, dst, m));
        copy_words(c, db, sb, m.key_size * n + m.header);
        st<u32>(c, db, n);
        st<u32>(c, db + 4, db + m.header);
        if (n != (u32)sn) set_offsets(c, m, db, n);
    }
    ret(c, dst);
}

GAME_FUNC(RpPrtAdvEmtMultiPropStreamGetSizeCB, 0x217C38, SIZE_UNKNOWN) {
    enter(c, 0x217C38);
    u32 e = arg(c, 1);
    s32 size = 0;
    for (auto& m : MULTI)
        if (u32 b = block(c, e, m)) size = add32(size, add32(mul32((s32)m.key_size, ld<s32>(c, b)), 4));
    st<s32>(c, arg(c, 2), size);
    ret(c, e);
}

GAME_FUNC(RpPrtAdvEmtMultiPropStreamWriteCB, 0x217D08, SIZE_UNKNOWN) {
    enter(c, 0x217D08);
    u32 e = arg(c, 1), s = arg(c, 2);
    for (auto& m : MULTI) {
        u32 b = block(c, e, m);
        if (!b) continue;
        call(c, addr_of::RpPrtAdvEmtMultiPropStreamWriteCB, RwStreamWriteInt32, s, b, 4u);
        if (s32 n = ld<s32>(c, b))
            call(c, addr_of::RpPrtAdvEmtMultiPropStreamWriteCB, RwStreamWriteReal, s, ld<u32>(c, b + 4),
                 (u32)mul32((s32)m.key_size, n));
    }
    ret(c, e);
}

// The read keeps the keys within the block's room (the surplus is
// skipped), takes a negative count as 0 and lays the header offsets out for
// the count read at every version, so that the emit and the update agree.
GAME_FUNC(RpPrtAdvEmtMultiPropStreamReadCB, 0x217828, SIZE_UNKNOWN) {
    enter(c, 0x217828);
    u32 e = arg(c, 1), s = arg(c, 2);
    for (auto& m : MULTI) {
        u32 b = block(c, e, m);
        if (!b) continue;
        call(c, addr_of::RpPrtAdvEmtMultiPropStreamReadCB, RwStreamReadInt32, s, b, 4u);
        s32 sn = ld<s32>(c, b);
        u32 n = sn < 0 ? 0u : (u32)sn, keep = std::min(n, room(c, e, m));
        st<u32>(c, b + 4, b + m.header);
        if (keep)
            call(c, addr_of::RpPrtAdvEmtMultiPropStreamReadCB, RwStreamReadReal, s, b + m.header, m.key_size * keep);
        for (u64 left = (u64)m.key_size * (n - keep); left > 0;) {
            u32 piece = (u32)std::min<u64>(left, 0x40000000u);
            if (call<u32>(c, addr_of::RpPrtAdvEmtMultiPropStreamReadCB, RwStreamSkip, s, piece) == 0) break;
            left -= piece;
        }
        st<u32>(c, b, keep);
        set_offsets(c, m, b, keep);
    }
    ret(c, e);
}
