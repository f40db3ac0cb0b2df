// Texture-step emitters: each new particle gets a randomised timetable of
// texture-coordinate pairs, and its coordinates jump to the next pairs as
// its age passes each step time.
#include <algorithm>

#include "game/guest_memory.h"
#include "game/main/rw/core/rwcore.h"
#include "game/main/rw/particle/prtadv.h"

using A = RpPrtAdvGlobals;
using E = RpPrtStdEmitter;
using B = RpPrtStdParticleBatch;
using S = RpPrtStdEmitterStandard;

namespace {

// The header is seven words: the count, the record address and five offsets. A record is ten
// floats, a base and a bias for each of the time and the four coordinates.
constexpr u32 HEADER = 28, RECORD = 40;

// The five offsets are measured from the start of the particle's block, not of this one. `steps`
// is an absolute guest address that normally points just past this header, so it has to be set
// anew whenever the block is copied or read.
struct TexStepEmitterData {
    static constexpr Field<s32> stepCount{0};
    static constexpr Field<u32> steps{4};
    static constexpr Field<s32> timesOffset{8}, uv0BaseOffset{12}, uv0SlopeOffset{16}, uv1BaseOffset{20},
        uv1SlopeOffset{24};
};
using T = TexStepEmitterData;

// Size of one property as the table records it, or 0 when the table does not hold the property, so
// callers can treat absent and too small alike.
u32 rounded_size(EeCtx* c, u32 table, s32 id) {
    s32 i = prt_prop_index(c, table, id);
    return i < 0 ? 0 : ld<u32>(c, RpPrtStdPropTab::propSizes.get(c, table) + 4u * (u32)i);
}
u32 emitter_table(EeCtx* c, u32 e) { return RpPrtStdEClass::propTab.get(c, E::emitterClass.get(c, e)); }
// The records the emitter block has room for.
u32 room(EeCtx* c, u32 e) {
    u32 size = rounded_size(c, emitter_table(c, e), rpPRTADVPROPERTYCODETEXSTEP);
    // The test comes first because the subtraction is unsigned and would wrap for a short block. A
    // size of 200 gives (200 - 28) / 40 = 4 records, with the remaining 12 bytes unused.
    return size >= HEADER ? (size - HEADER) / RECORD : 0;
}
// Guest address of the emitter's block, or 0 when the emitter lacks the property; the callbacks
// below then leave the emitter as it is.
u32 block(EeCtx* c, u32 e) {
    s32 off = prt_emitter_prop_offset(c, e, rpPRTADVPROPERTYCODETEXSTEP);
    return off >= 0 ? e + (u32)off : 0;
}
// The particle block is a step counter, n times, n first pairs and n second pairs, 4 + 20n bytes
// in all. For n = 3 the times start at 4, the first pairs at 16 and the second at 40, ending at
// 64. The emit callback writes by the same formulas, so a change here has to be made there too.
void set_offsets(EeCtx* c, u32 b, u32 n) {
    T::timesOffset.set(c, b, 4);
    T::uv0BaseOffset.set(c, b, (s32)(4 + 4 * n));
    T::uv1BaseOffset.set(c, b, (s32)(4 + 12 * n));
}

}  // namespace

GAME_FUNC(RpPrtAdvEmtTexStepEmitCB, 0x217F78, SIZE_UNKNOWN) {
    enter(c, 0x217F78);
    u32 e = arg(c, 1);
    call(c, addr_of::RpPrtAdvEmtTexStepEmitCB, addr_of::_rpPrtAdvEmitterGetPropOffset,
         e);  // _rpPrtAdvEmitterGetPropOffset
    u32 std_ = e + (u32)A::emitterStdOffsets.get(c, 0);
    u32 tb = e + (u32)A::emitterAdvOffsetsB.get(c, 2);
    // The early returns here and two lines below come before the seed is stepped, so a call that
    // emits nothing leaves the random sequence where it was.
    if (!(ld<float>(c, std_ + 64) <= S::currentTime.get(c, std_))) return ret(c, e);
    u32 batch = E::activeBatches.get(c, e);
    if (batch == 0 || B::firstNew.get(c, batch) == -1) return ret(c, e);
    // The generator state is kept in a local through all the draws and written back once after the
    // loop.
    u32 state = prt_rand_step(S::seed.get(c, std_));
    s32 qo = A::particleAdvOffsets.get(c, 4), co = A::particleStdOffsets.get(c, 3);
    // Steps beyond the room of either block are not laid out.
    s32 sn = T::stepCount.get(c, tb);
    u32 pt = RpPrtStdPClass::propTab.get(c, E::particleClass.get(c, e));
    u32 psize = rounded_size(c, pt, rpPRTADVPROPERTYCODETEXSTEP);
    // The smallest of three limits wins: the count asked for, the records the emitter has and the
    // steps the particle block can hold. A count of 5 with room for 4 records and a 64-byte
    // particle block gives min(5, 4, (64 - 4) / 20 = 3) = 3.
    u32 n = sn <= 0 ? 0u : std::min({(u32)sn, room(c, e), psize >= 4 ? (psize - 4) / 20 : 0u});
    u32 ps = (u32)RpPrtStdPClass::dataSize.get(c, E::particleClass.get(c, e));
    u32 recs = T::steps.get(c, tb);
    s32 first = B::firstNew.get(c, batch);
    for (s32 i = first; i < B::liveCount.get(c, batch); i++) {
        u32 p = batch + (u32)B::dataOffset.get(c, batch) + (u32)i * ps;
        // Only particles whose age is exactly 0 are set up, and a negative offset means that the
        // class has no block for the timetable.
        if (ld<float>(c, p + 4) != 0.0f || qo < 0) continue;
        u32 q = p + (u32)qo;
        float life = ld<float>(c, p + 8);
        // With no steps in use the particle gets no timetable and no draws.
        st<u32>(c, q, 0);
        if (n > 0) {
            float step[5];
            // Fills `step` with the time, then the first pair, then the second pair. Each record
            // takes five draws in that order, so reordering the two tables would change which
            // value gets which random number.
            auto draw_step = [&](u32 r) {
                const u32 base[5] = {0, 8, 12, 24, 28}, bias[5] = {4, 16, 20, 32, 36};
                for (u32 k = 0; k < 5; k++)
                    step[k] = prt_spread(ld<float>(c, r + base[k]), ld<float>(c, r + bias[k]), prt_rand_signed(&state));
            };
            // Writes the values now in `step` as entry j. The time in a record is a fraction of
            // the particle's life: 0.25 with a life of 8 is stored as 2.0, which the update
            // compares directly with the age. The coordinates are stored unscaled.
            auto store = [&](u32 j) {
                st<float>(c, q + 4 + 4 * j, fpu_mul(step[0], life));
                for (u32 k = 0; k < 2; k++) {
                    st<float>(c, q + 4 + 4 * n + 8 * j + 4 * k, step[1 + k]);
                    st<float>(c, q + 4 + 12 * n + 8 * j + 4 * k, step[3 + k]);
                }
            };
            draw_step(recs);
            // For n = 3 the order is draw 0, draw 1, store 0, draw 2, store 1, and store 2 after
            // the loop. With n = 1 the loop does not run and the last store writes the single
            // entry.
            for (u32 j = 1; j < n; j++) {
                float prev[5];
                std::copy(step, step + 5, prev);
                // Step j's time is drawn before step j - 1 is stored, as the
                // draws are ordered per record.
                draw_step(recs + RECORD * j);
                float next[5];
                std::copy(step, step + 5, next);
                // `store` reads only `step`, so the previous record is swapped back in for the
                // write and the newer one restored afterwards.
                std::copy(prev, prev + 5, step);
                store(j - 1);
                std::copy(next, next + 5, step);
            }
            store(n - 1);
        }
        // Clears the four floats that follow the two coordinate pairs. The pairs themselves, at
        // offsets 0 to 15, are left alone here and change only when the update reaches a step.
        if (co >= 0) {
            u32 cb = p + (u32)co;
            for (u32 off : {28u, 16u, 20u, 24u}) st<float>(c, cb + off, 0.0f);
        }
        preempt(c);
    }
    S::seed.set(c, std_, state);
    ret(c, e);
}

// Moves each living particle on by at most one step per call. With times 1.0 and 1.2 and a new age
// of 1.5, this call applies the first and the next call the second. It returns the batch, not the
// emitter.
GAME_FUNC(RpPrtAdvPrtTexStepUpdateCB, 0x217E28, SIZE_UNKNOWN) {
    enter(c, 0x217E28);
    u32 e = arg(c, 0), batch = arg(c, 1);
    float dt = ld<float>(c, arg(c, 2));
    call(c, addr_of::RpPrtAdvPrtTexStepUpdateCB, addr_of::_rpPrtAdvEmitterGetPropOffset, e);
    u32 tb = e + (u32)A::emitterAdvOffsetsB.get(c, 2);
    u32 n = (u32)T::stepCount.get(c, tb);
    s32 qo = A::particleAdvOffsets.get(c, 4), co = A::particleStdOffsets.get(c, 3);
    u32 ps = (u32)RpPrtStdPClass::dataSize.get(c, E::particleClass.get(c, e));
    for (s32 i = 0; i < B::liveCount.get(c, batch); i++) {
        u32 p = batch + (u32)B::dataOffset.get(c, batch) + (u32)i * ps;
        float age = ld<float>(c, p + 4);
        if (!(age < ld<float>(c, p + 8)) || qo < 0) continue;
        // The stored age is not changed here, so the step is judged against the age the particle
        // will have after this time slice.
        float t = fpu_add(age, dt);
        u32 q = p + (u32)qo, k = ld<u32>(c, q);
        // The counter k is the index of the next step due. Once it equals the count the particle
        // keeps its last coordinates.
        if (k < n && ld<float>(c, q + 4 + 4 * k) <= t && co >= 0) {
            u32 cb = p + (u32)co;
            for (u32 w = 0; w < 8; w += 4) {
                // The pairs are copied as raw words, so their bits arrive unaltered by float
                // conversion.
                st<u32>(c, cb + w, ld<u32>(c, q + (u32)T::uv0BaseOffset.get(c, tb) + 8 * k + w));
                st<u32>(c, cb + 8 + w, ld<u32>(c, q + (u32)T::uv1BaseOffset.get(c, tb) + 8 * k + w));
            }
            st<u32>(c, q, k + 1);
        }
        preempt(c);
    }
    ret(c, batch);
}

// Starts with the count at the full room of the block and offsets to match. The records themselves
// are not filled in here.
GAME_FUNC(RpPrtAdvEmtTexStepCreateCB, 0x2188B8, SIZE_UNKNOWN) {
    enter(c, 0x2188B8);
    u32 e = arg(c, 1);
    if (u32 b = block(c, e)) {
        u32 n = room(c, e);
        T::steps.set(c, b, b + HEADER);
        T::uv0SlopeOffset.set(c, b, 0);
        T::uv1SlopeOffset.set(c, b, 0);
        T::stepCount.set(c, b, (s32)n);
        set_offsets(c, b, n);
    }
    ret(c, e);
}

// The copy takes at most the records its own block has room for.
GAME_FUNC(RpPrtAdvEmtTexStepCloneCB, 0x218670, SIZE_UNKNOWN) {
    enter(c, 0x218670);
    u32 src = arg(c, 1), dst = arg(c, 2);
    u32 sb = block(c, src), db = block(c, dst);
    if (sb && db) {
        s32 sn = T::stepCount.get(c, sb);
        u32 n = std::min(sn < 0 ? 0u : (u32)sn, room(c, dst));
        // The copy brings over the whole header, including the source's record address, which is
        // why `steps` is pointed back into the destination straight after.
        copy_words(c, db, sb, HEADER + RECORD * n);
        T::steps.set(c, db, db + HEADER);
        T::stepCount.set(c, db, (s32)n);
        // The copied offsets suit the source's count only, so they are rebuilt when the count was
        // cut or was negative.
        if (n != (u32)sn) set_offsets(c, db, n);
    }
    ret(c, dst);
}

GAME_FUNC(RpPrtAdvEmtTexStepStreamGetSizeCB, 0x218708, SIZE_UNKNOWN) {
    enter(c, 0x218708);
    u32 e = arg(c, 1), b = block(c, e);
    // Only the count and the records go to the stream, not the address or offsets: three steps
    // take 4 + 40 * 3 = 124 bytes. This has to match what the write callback puts out.
    st<s32>(c, arg(c, 2), b ? add32(4, mul32(40, T::stepCount.get(c, b))) : 0);
    ret(c, e);
}

GAME_FUNC(RpPrtAdvEmtTexStepStreamWriteCB, 0x218830, SIZE_UNKNOWN) {
    enter(c, 0x218830);
    u32 e = arg(c, 1), s = arg(c, 2), b = block(c, e);
    if (b) {
        // The count is the first word of the block, so the block's address serves as the source of
        // the 4 bytes.
        call(c, addr_of::RpPrtAdvEmtTexStepStreamWriteCB, RwStreamWriteInt32, s, b, 4u);
        if (s32 n = T::stepCount.get(c, b))
            call(c, addr_of::RpPrtAdvEmtTexStepStreamWriteCB, RwStreamWriteReal, s, T::steps.get(c, b),
                 (u32)mul32(40, n));
    }
    ret(c, e);
}

// The read keeps the records within the block's room (the surplus is
// skipped), takes a negative count as 0 and lays the offsets out for the
// count read at every version, so that the emit and the update agree.
GAME_FUNC(RpPrtAdvEmtTexStepStreamReadCB, 0x218778, SIZE_UNKNOWN) {
    enter(c, 0x218778);
    u32 e = arg(c, 1), s = arg(c, 2), b = block(c, e);
    if (b) {
        // The count lands directly in the block and is replaced by the clamped one at the end.
        // With a count of 10 and room for 4, 160 bytes are read and 240 skipped, which leaves the
        // stream at the end of this property's data.
        call(c, addr_of::RpPrtAdvEmtTexStepStreamReadCB, RwStreamReadInt32, s, b, 4u);
        s32 sn = T::stepCount.get(c, b);
        u32 n = sn < 0 ? 0u : (u32)sn, keep = std::min(n, room(c, e));
        T::steps.set(c, b, b + HEADER);
        if (keep) call(c, addr_of::RpPrtAdvEmtTexStepStreamReadCB, RwStreamReadReal, s, b + HEADER, RECORD * keep);
        // The remainder is held in 64 bits because 40 times a large count exceeds 32, and is
        // skipped in pieces of at most 0x40000000 bytes. A failed skip ends the loop, since
        // further ones could not make progress.
        for (u64 left = (u64)RECORD * (n - keep); left > 0;) {
            u32 piece = (u32)std::min<u64>(left, 0x40000000u);
            if (call<u32>(c, addr_of::RpPrtAdvEmtTexStepStreamReadCB, RwStreamSkip, s, piece) == 0) break;
            left -= piece;
        }
        T::stepCount.set(c, b, (s32)keep);
        set_offsets(c, b, keep);
    }
    ret(c, e);
}
