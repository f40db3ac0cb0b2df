// The standard emit callback in its scratchpad form: the emitter's
// parameters go to the scratchpad once, particles are built there a chunk at
// a time with scalar float arithmetic, and each chunk goes back by DMA to the
// batch and to the tank's attribute arrays.
#include <algorithm>

#include "game/guest_memory.h"
#include "game/main/lib/sce.h"
#include "game/main/rw/particle/prtstd.h"

using G = RpPrtStdGlobals;
using E = RpPrtStdEmitter;
using B = RpPrtStdParticleBatch;
using T = RpPrtStdEmitterTankLink;
using S = RpPrtStdEmitterStandard;
using EC = RpPrtStdEmitterColor;
using ET = RpPrtStdEmitterTexCoords;
using ES = RpPrtStdEmitterSize;
using ER = RpPrtStdEmitterRotate;
using EM = RpPrtStdEmitterMatrix;
using PB = RpPrtStdParticleStandard;
using PC = RpPrtStdParticleColor;
using PT = RpPrtStdParticleTexCoords;
using PS = RpPrtStdParticleSize;
using PR = RpPrtStdParticleRotate;

namespace {

// The work block takes the first 880 bytes (0x370) of the scratchpad and the chunk area starts
// right behind it, so CHUNK_BASE has to move whenever WORK_SIZE does. Together they use 880 +
// 15488 = 16368 of the 16384 bytes there are.
constexpr u32 WORK_SIZE = 880, CHUNK_AREA = 15488, CHUNK_BASE = PRT_SPR + 0x370;
// The attributes the emit fills, in their entry order, and the work-block
// slots of their stride and write pointer (position and matrix share one).
struct Attr { u32 flag; u32 slot; };
// The order is that of the tank's packed cursor and stride arrays, so reordering these rows would
// pair attributes with the wrong entries.
constexpr Attr ATTRS[6] = {{0x01, 0}, {0x02, 1}, {0x04, 3}, {0x08, 0}, {0x20, 4}, {0x80, 2}};
// Attribute slots: 0 position or matrix, 1 colour, 2 texture coordinates,
// 3 size, 4 rotation.
constexpr u32 W_STRIDE = 0x0C4, W_WRITE = 0x0E4, W_ARRAY = 0x124, W_CURSOR = 0x17C;
constexpr u32 stride_slot(u32 k) { return W_STRIDE + 4 * k; }
constexpr u32 write_slot(u32 k) { return W_WRITE + 8 * k; }
constexpr u32 array_slot(u32 k) { return W_ARRAY + 4 * k; }
// There is room for exactly five cursors: slot 4 lies at 0x19C and ends at 0x1A0, where the
// generator state begins, so a sixth would overwrite the generator.
constexpr u32 cursor_slot(u32 k) { return W_CURSOR + 8 * k; }
// The work block's generator and its copies of the emitter's parameters:
// the standard ones, the emission matrix and the optional blocks.
struct Work {
    // This offset is also where the second upload to the scratchpad starts; fields from here on
    // are not valid there until that transfer has been waited for.
    static constexpr Field<u32> state{0x1A0};
    static constexpr Field<float> lastDraw{0x1A4};
    static constexpr Field<float> position{0x1A8};       // [3], then positionBias [3]
    static constexpr Field<float> positionBias{0x1B4};
    static constexpr Field<float> speed{0x1C0};          // speed, speedBias, life, lifeBias
    static constexpr Field<float> speedBias{0x1C4};
    static constexpr Field<float> life{0x1C8};
    static constexpr Field<float> lifeBias{0x1CC};
    static constexpr Field<float> direction{0x1D0};      // [3], then directionBias [3]
    static constexpr Field<float> directionBias{0x1DC};
    static constexpr Field<float> size{0x1E8};           // [2]
    // The block offsets leave room for the byte counts that the callback copies, and rotate's 16
    // bytes end at 0x370, the end of the work block. Growing a block means moving those behind it
    // and raising WORK_SIZE.
    static constexpr u32 matrix = 0x1F0, color = 0x230, texCoords = 0x270, sizes = 0x2B0, matrixBlock = 0x2E0,
                         rotate = 0x360;
};

s32 eoff(EeCtx* c, u32 slot) { return G::emitterPropOffsets.get(c, slot); }
s32 poff(EeCtx* c, u32 slot) { return G::particlePropOffsets.get(c, slot); }

// The emitter's generator, kept in the scratchpad work block while the
// emission runs.
struct Gen {
    EeCtx* c;
    // Reads the state from the scratchpad and stores it back on each draw, so the sequence carries
    // on from one particle and one chunk to the next without any state in Gen itself.
    float s() {
        u32 st_ = Work::state.get(c, PRT_SPR);
        float v = prt_rand_signed(&st_);
        Work::state.set(c, PRT_SPR, st_);
        Work::lastDraw.set(c, PRT_SPR, v);
        return v;
    }
    // Costs one draw per call. The order and number of spread calls therefore decide which random
    // value each property gets, and moving one shifts the values of those after it.
    float spread(u32 base, u32 bias) { return prt_spread(ld<float>(c, base), ld<float>(c, bias), s()); }
};

// The identity's rows, its flags marked and its other flag bits and pads kept.
void marked_identity(EeCtx* c, u32 m) {
    identity_rows(c, m);
    st<u32>(c, m + 12, ld<u32>(c, m + 12) | 0x20003u);
}

// Normalizes in place, with v as both source and destination; at is the guest address of the
// calling function that call() is given.
void normalize(EeCtx* c, u32 at, u32 v) { call(c, at, addr_of::RwV3dNormalize, v, v); }

// Builds one particle at p and its tank attributes at the cursors.
void build_particle(EeCtx* c, u32 at, u32 p, Gen& g) {
    // Needs the work block uploaded and the five cursors set. Within the block, 0x30 holds a
    // working vector, 0x40 the start colour, 0x50 the start texture coordinates, 0x60 the size and
    // 0x68 the rotation; the tank section at the end reads them from there.
    constexpr u32 W = PRT_SPR;
    PB::zero.set(c, p, 0);
    PB::age.set(c, p, 0.0f);
    float life = g.spread(Work::life.at(W), Work::lifeBias.at(W));
    PB::lifeTime.set(c, p, life);
    PB::invLifeTime.set(c, p, fpu_div(1.0f, life));
    u32 v = W + 0x30;
    // The direction is drawn even when the particle has no velocity block, so these three draws
    // are spent either way; only the speed draw depends on the block.
    for (u32 i = 0; i < 3; i++)
        st<float>(c, v + 4 * i, g.spread(Work::direction.at(W, i), Work::directionBias.at(W, i)));
    normalize(c, at, v);
    // A vector transform leaves out the matrix's translation, which suits a direction. Since the
    // speed is multiplied in afterwards, any scale in the matrix also scales the velocity.
    call(c, at, addr_of::RwV3dTransformVector, v, v, W + Work::matrix);
    if (poff(c, PRT_PCACHE_VELOCITY) >= 0) {
        float speed = g.spread(Work::speed.at(W), Work::speedBias.at(W));
        u32 vel = p + (u32)poff(c, PRT_PCACHE_VELOCITY);
        for (u32 i = 0; i < 3; i++)
            RpPrtStdParticleVelocity::velocity.set(c, vel, i, fpu_mul(ld<float>(c, v + 4 * i), speed));
    }
    // Reuses the vector that held the direction, so the velocity has to be stored before this
    // point. From here on v holds the emission position, which the tank section copies.
    for (u32 i = 0; i < 3; i++) st<float>(c, v + 4 * i, g.spread(Work::position.at(W, i), Work::positionBias.at(W, i)));
    call(c, at, addr_of::RwV3dTransformPoint, v, v, W + Work::matrix);
    if (poff(c, PRT_PCACHE_POSITION) >= 0)
        copy_words(c, p + (u32)poff(c, PRT_PCACHE_POSITION), v, 12);
    // Particle blocks the emitter has no source for are written as zeros.
    auto zero = [&](s32 off, u32 bytes) {
        if (off >= 0)
            for (u32 i = 0; i < bytes; i += 4) st<u32>(c, p + (u32)off + i, 0);
    };
    // Colour.
    s32 pc = poff(c, PRT_PCACHE_COLOR);
    if (eoff(c, PRT_ECACHE_COLOR) >= 0) {
        const u32 ec = W + Work::color;
        // The start colour goes to the work block even when the particle has no colour block,
        // because the tank attribute is taken from there. The end colour is drawn only for a
        // particle that stores it.
        for (u32 i = 0; i < 4; i++)
            st<float>(c, W + 0x40 + 4 * i, g.spread(EC::startColor.at(ec, i), EC::startColorBias.at(ec, i)));
        if (pc >= 0) {
            u32 b = p + (u32)pc;
            for (u32 i = 0; i < 4; i++) PC::startColor.set(c, b, i, ld<float>(c, W + 0x40 + 4 * i));
            for (u32 i = 0; i < 4; i++)
                PC::deltaColor.set(c, b, i, fpu_sub(g.spread(EC::endColor.at(ec, i), EC::endColorBias.at(ec, i)),
                                                    ld<float>(c, W + 0x40 + 4 * i)));
        }
    } else {
        zero(pc, 32);
    }
    // Texture coordinates: u, v of the first pair, then of the second.
    s32 pt = poff(c, PRT_PCACHE_TEXCOORDS);
    if (eoff(c, PRT_ECACHE_TEXCOORDS) >= 0) {
        const u32 et = W + Work::texCoords;
        auto uv = [&](Field<float> first, Field<float> second, u32 i) {
            return i < 2 ? first.at(et, i) : second.at(et, i - 2);
        };
        for (u32 i = 0; i < 4; i++)
            st<float>(c, W + 0x50 + 4 * i,
                      g.spread(uv(ET::startUV0, ET::startUV1, i), uv(ET::startUV0Bias, ET::startUV1Bias, i)));
        if (pt >= 0) {
            u32 b = p + (u32)pt;
            for (u32 i = 0; i < 4; i++) PT::startUV.set(c, b, i, ld<float>(c, W + 0x50 + 4 * i));
            for (u32 i = 0; i < 4; i++)
                PT::deltaUV.set(c, b, i,
                                fpu_sub(g.spread(uv(ET::endUV0, ET::endUV1, i), uv(ET::endUV0Bias, ET::endUV1Bias, i)),
                                        ld<float>(c, W + 0x50 + 4 * i)));
        }
    } else {
        zero(pt, 32);
    }
    // Identity particle matrix (its pad words are not written).
    if (poff(c, PRT_PCACHE_MATRIX) >= 0) marked_identity(c, p + (u32)poff(c, PRT_PCACHE_MATRIX));
    // Size.
    s32 ps = poff(c, PRT_PCACHE_SIZE);
    if (eoff(c, PRT_ECACHE_SIZE) < 0) {
        // Without a size block the emitter's fixed size is moved as raw words and no draws are
        // spent.
        st<u32>(c, W + 0x60, ld<u32>(c, Work::size.at(W, 0)));
        st<u32>(c, W + 0x64, ld<u32>(c, Work::size.at(W, 1)));
        zero(ps, 32);
    } else {
        const u32 es = W + Work::sizes;
        float sx = g.spread(ES::startSize.at(es, 0), ES::startSizeBias.at(es, 0)),
              sy = g.spread(ES::startSize.at(es, 1), ES::startSizeBias.at(es, 1));
        st<float>(c, W + 0x60, sx);
        st<float>(c, W + 0x64, sy);
        if (ps >= 0) {
            u32 b = p + (u32)ps;
            PS::startSize.set(c, b, 0, sx);
            PS::startSize.set(c, b, 1, sy);
            PS::currentSize.set(c, b, 0, sx);
            PS::currentSize.set(c, b, 1, sy);
            // The inverse is guarded: a size of 4 stores 0.25, while a zero or negative size
            // stores 0 instead of being divided by.
            PS::invCurrentSize.set(c, b, 0, sx > 0.0f ? fpu_div(1.0f, sx) : 0.0f);
            PS::invCurrentSize.set(c, b, 1, sy > 0.0f ? fpu_div(1.0f, sy) : 0.0f);
            PS::deltaSize.set(c, b, 0, fpu_sub(g.spread(ES::endSize.at(es, 0), ES::endSizeBias.at(es, 0)), sx));
            PS::deltaSize.set(c, b, 1, fpu_sub(g.spread(ES::endSize.at(es, 1), ES::endSizeBias.at(es, 1)), sy));
        }
    }
    // Rotation.
    s32 pr = poff(c, PRT_PCACHE_ROTATE);
    if (eoff(c, PRT_ECACHE_ROTATE) >= 0) {
        const u32 er = W + Work::rotate;
        float r0 = g.spread(ER::startRotate.at(er), ER::startRotateBias.at(er));
        st<float>(c, W + 0x68, r0);
        if (pr >= 0) {
            PR::startRotation.set(c, p + (u32)pr, r0);
            PR::deltaRotation.set(c, p + (u32)pr,
                                  fpu_sub(g.spread(ER::endRotate.at(er), ER::endRotateBias.at(er)), r0));
        }
    } else {
        zero(pr, 8);
    }
    // Tank attributes.
    auto cursor = [&](u32 k) { return ld<u32>(c, W + cursor_slot(k)); };
    auto advance = [&](u32 k) { st<u32>(c, W + cursor_slot(k), cursor(k) + ld<u32>(c, W + stride_slot(k))); };
    // A stride of 0 means the attribute is absent or masked out, because the work block starts out
    // zeroed; the tests below rely on that.
    auto stride = [&](u32 k) { return ld<s32>(c, W + stride_slot(k)); };
    // Position and matrix share slot 0, and the stride tells them apart: 16 bytes is a bare
    // position, 64 a whole matrix.
    if (stride(0) == 16) {
        copy_words(c, cursor(0), v, 12);
        advance(0);
    }
    if (stride(1) > 0) {
        // Each component becomes an integer and the cast keeps its low eight bits, so components
        // need to lie between 0 and 255; 260 would be stored as 4.
        for (u32 i = 0; i < 4; i++) st<u8>(c, cursor(1) + i, (u8)fpu_cvt_w(ld<float>(c, W + 0x40 + 4 * i)));
        advance(1);
    }
    if (stride(2) > 0) {
        copy_words(c, cursor(2), W + 0x50, 16);
        advance(2);
    }
    if (stride(3) > 0) {
        st<u32>(c, cursor(3), ld<u32>(c, W + 0x60));
        st<u32>(c, cursor(3) + 4, ld<u32>(c, W + 0x64));
        advance(3);
    }
    if (stride(4) > 0) {
        st<u32>(c, cursor(4), ld<u32>(c, W + 0x68));
        advance(4);
    }
    // The matrix has to come last. Its axes reuse 0x40 and 0x50, which hold the colour and texture
    // coordinates until those are copied out above, and it still needs the size at 0x60 and the
    // position in v.
    if (stride(0) == 64) {
        u32 a = W + 0x40, b = W + 0x50;   // at axis, up hint
        const u32 em = W + Work::matrixBlock;
        for (u32 i = 0; i < 3; i++) st<float>(c, a + 4 * i, g.spread(EM::at.at(em, i), EM::atBias.at(em, i)));
        normalize(c, at, a);
        for (u32 i = 0; i < 3; i++) st<float>(c, b + 4 * i, g.spread(EM::up.at(em, i), EM::upBias.at(em, i)));
        normalize(c, at, b);
        auto cross = [&](u32 x, u32 y, float out[3]) {
            float x0 = ld<float>(c, x), x1 = ld<float>(c, x + 4), x2 = ld<float>(c, x + 8);
            float y0 = ld<float>(c, y), y1 = ld<float>(c, y + 4), y2 = ld<float>(c, y + 8);
            out[0] = fpu_sub(fpu_mul(x1, y2), fpu_mul(x2, y1));
            out[1] = fpu_sub(fpu_mul(x2, y0), fpu_mul(x0, y2));
            out[2] = fpu_sub(fpu_mul(x0, y1), fpu_mul(x1, y0));
        };
        float right[3], up[3];
        // right is at x hint and up is right x at. An at axis of (0,0,1) with a hint of (0,1,0)
        // gives right (-1,0,0) and up (0,1,0). Neither result is normalized again, so both shorten
        // as the hint leans towards the at axis and become zero when the two are parallel.
        cross(a, b, right);
        // up = right x a
        float ax = ld<float>(c, a), ay = ld<float>(c, a + 4), az = ld<float>(c, a + 8);
        up[0] = fpu_sub(fpu_mul(right[1], az), fpu_mul(right[2], ay));
        up[1] = fpu_sub(fpu_mul(right[2], ax), fpu_mul(right[0], az));
        up[2] = fpu_sub(fpu_mul(right[0], ay), fpu_mul(right[1], ax));
        float sx = ld<float>(c, W + 0x60), sy = ld<float>(c, W + 0x64);
        u32 m = cursor(0);
        // Rows are 16 bytes apart and the fourth word of each is not written. The particle's size
        // is carried by the lengths of right and up, while at stays unscaled and the position
        // fills the last row.
        for (u32 i = 0; i < 3; i++) {
            st<float>(c, m + 4 * i, fpu_mul(right[i], sx));
            st<float>(c, m + 16 + 4 * i, fpu_mul(up[i], sy));
            st<u32>(c, m + 32 + 4 * i, ld<u32>(c, a + 4 * i));
            st<u32>(c, m + 48 + 4 * i, ld<u32>(c, v + 4 * i));
        }
        advance(0);
    }
}

}  // namespace

// Returns the emitter, or 0 when a new batch is needed and cannot be had. The flow is: decide the
// count, reserve room in a batch, fill the work block on the stack, upload it, then build and send
// chunks until the count is used up.
GAME_FUNC(RpPrtStdEmitterStdEmitSkyCB, 0x153120, SIZE_UNKNOWN) {
    enter(c, 0x153120);
    constexpr u32 W = PRT_SPR;
    u32 e = arg(c, 1);
    call(c, addr_of::RpPrtStdEmitterStdEmitSkyCB, addr_of::_rwDMAFreeSPR);
    // The standard block is required, as its offset is used without a test; the tank link is
    // optional and becomes 0 when its offset is negative.
    u32 std_ = e + (u32)eoff(c, PRT_ECACHE_STANDARD);
    s32 toff = eoff(c, PRT_ECACHE_PTANK);
    u32 tank = toff >= 0 ? e + (u32)toff : 0;
    if (S::nextEmitTime.get(c, std_) > S::currentTime.get(c, std_)) return ret(c, e);
    // The state is a local copy that reaches the emitter only at the very end. An early return
    // leaves the stored seed as it was, so the next call draws the same count again.
    u32 state = S::seed.get(c, std_);
    float s0 = prt_rand_signed(&state);
    // With an emitCount of 10, a bias of 4 and a draw of -0.5 the count is 10 - 2 = 8. A large
    // bias can take it to zero or below, which is tested after the tank limit.
    s32 count = add32(S::emitCount.get(c, std_), fpu_cvt_w(fpu_mul(s0, fpu_cvt_s(S::emitCountBias.get(c, std_)))));
    // The work block on the guest stack, zeroed.
    GuestFrame f(c, WORK_SIZE);
    u32 w = f.addr(0);
    // The zeros matter: strides that are not filled in stay 0 and mark attributes to skip, and
    // optional emitter blocks that are absent read as zeros.
    for (u32 i = 0; i < WORK_SIZE; i += 4) st<u32>(c, w + i, 0);
    s32 misalign[5] = {0, 0, 0, 0, 0};  // bytes, by attribute slot
    if (tank) {
        s32 cap = T::tankCapacity.get(c, tank), live = E::liveCount.get(c, e);
        // Trims the burst to the room left in the tank: a capacity of 100 with 95 live cuts 10 to
        // 5. A full tank gives 0, which ends the emission below.
        if (add32(live, count) > cap) count = sub32(cap, live);
        u32 flags = T::attribFlags.get(c, tank), mask = T::writeMask.get(c, tank);
        u32 idx = 0;
        // The tank's entries are packed, so idx moves only for flags that are present: flags 0x05
        // put position at entry 0 and size at entry 1. An attribute outside the write mask still
        // uses up its entry but keeps stride 0, so its pointer goes back unchanged.
        for (auto& a : ATTRS) {
            if (!(flags & a.flag)) continue;
            u32 wp = ld<u32>(c, T::writeCursors.get(c, tank) + 4 * idx);
            st<u32>(c, w + write_slot(a.slot), wp);
            if (mask & a.flag) {
                st<s32>(c, w + stride_slot(a.slot), ld<s32>(c, T::cursorStrides.get(c, tank) + 4 * idx));
                // Colour, size and rotation elements are smaller than the 16-byte unit of the DMA,
                // so their next free element may sit inside a quadword; the low four address bits
                // say how far in.
                if (a.slot == 1 || a.slot == 3 || a.slot == 4) misalign[a.slot] = (s32)(wp & 15);
            }
            idx++;
        }
    }
    if (count < 1) return ret(c, e);
    u32 pcls = E::particleClass.get(c, e);
    s32 psize = RpPrtStdPClass::dataSize.get(c, pcls);
    // One particle's share of the chunk area: its own data plus one element of each active tank
    // array. The 64-bit sum keeps large strides from wrapping past the test below.
    s64 total = psize;
    for (u32 k = 0; k < 5; k++) total += ld<s32>(c, w + stride_slot(k));
    // When four particles do not fit the staging area the emit does nothing
    // (a forced capacity of 4 would run past the scratchpad).
    if (total <= 0 || 4 * total > CHUNK_AREA) return ret(c, e);
    // Rounds down to a multiple of four. With 116 bytes per particle, 15488 / 116 gives 133 and
    // the mask makes it 132. For sizes that are multiples of 4, each array then fills whole
    // quadwords and the alignment between arrays costs no space.
    s32 capacity = (s32)((CHUNK_AREA / (u32)total) & 0x3FFC);
    // The batch.
    u32 batch = E::activeBatches.get(c, e);
    // A burst is not split between batches: with a capacity of 50 and 45 live, a count of 10 asks
    // for a new batch, and the count is then limited to maxPerBatch.
    if (batch == 0 || add32(B::liveCount.get(c, batch), count) > B::capacity.get(c, batch)) {
        batch = call<u32>(c, addr_of::RpPrtStdEmitterStdEmitSkyCB, addr_of::RpPrtStdEmitterNewParticleBatch, e);
        if (batch == 0) return ret(c, 0);
        B::firstNew.set(c, batch, 0);
        B::liveCount.set(c, batch, 0);
        if (count > E::maxPerBatch.get(c, e)) count = E::maxPerBatch.get(c, e);
    }
    E::liveCount.set(c, e, add32(E::liveCount.get(c, e), count));
    s32 old_live = B::liveCount.get(c, batch);
    // Marks where this burst begins, so the new particles are those from firstNew up to the new
    // liveCount.
    B::firstNew.set(c, batch, old_live);
    B::liveCount.set(c, batch, add32(old_live, count));
    // Copies of the emitter's blocks and parameters.
    auto copy_block = [&](s32 off, u32 to, u32 bytes) {
        if (off >= 0)
            copy_words(c, w + to, e + (u32)off, bytes);
    };
    copy_block(eoff(c, PRT_ECACHE_COLOR), Work::color, 64);
    copy_block(eoff(c, PRT_ECACHE_TEXCOORDS), Work::texCoords, 64);
    copy_block(eoff(c, PRT_ECACHE_SIZE), Work::sizes, 32);
    copy_block(eoff(c, PRT_ECACHE_MATRIX), Work::matrixBlock, 128);
    copy_block(eoff(c, PRT_ECACHE_ROTATE), Work::rotate, 16);
    Work::state.set(c, w, state);
    Work::lastDraw.set(c, w, s0);
    // These copies run across neighbouring fields in one go, so the emitter's block and the work
    // block have to keep the same field order.
    copy_words(c, Work::position.at(w), S::position.at(std_), 24);    // position, positionBias
    copy_words(c, Work::speed.at(w), S::speed.at(std_), 16);          // speed, speedBias, life, lifeBias
    copy_words(c, Work::direction.at(w), S::direction.at(std_), 24);  // direction, directionBias
    copy_words(c, Work::size.at(w), S::size.at(std_), 8);
    if (u32 ltm = S::frameLtm.get(c, std_)) {
        copy_words(c, w + Work::matrix, ltm, 64);
    } else {
        marked_identity(c, w + Work::matrix);
    }
    st<s32>(c, w + 0x008, count);
    st<s32>(c, w + 0x0C0, psize);
    // Destination of the first new particle: a data offset of 64, 10 live particles and 96 bytes
    // each give batch + 1024. It moves on after each chunk.
    u32 slot = batch + (u32)B::dataOffset.get(c, batch) + (u32)mul32(old_live, psize);
    st<u32>(c, w + 0x0DC, slot);
    st<s32>(c, w + 0x00C, capacity);
    // The chunk area: the particle array, then each tank array at the next
    // 16-byte boundary.
    u32 next = CHUNK_BASE + (u32)capacity * (u32)psize;
    st<u32>(c, w + 0x108, CHUNK_BASE);
    for (u32 k = 0; k < 5; k++) {
        next = (next + 15) & ~15u;
        st<u32>(c, w + array_slot(k), next);
        next += (u32)capacity * (u32)ld<s32>(c, w + stride_slot(k));
    }
    prt_spr_wait_to(c);
    prt_spr_wait_from(c);
    // The DMA reads main memory, not the data cache, so the stack block has to be written back
    // before it is uploaded. Stores to w must therefore stay above this line.
    call(c, addr_of::RpPrtStdEmitterStdEmitSkyCB, FlushCache, 0);
    // 26 quadwords cover the tables up to 0x1A0 and the 29 sent next cover the rest, 55 x 16 = 880
    // bytes. The wait in between makes the array and write slots readable for the head loads
    // below.
    prt_spr_to(c, W, w, 26);
    prt_spr_wait_to(c);
    prt_spr_to(c, W + 0x1A0, w + 0x1A0, 29);
    // Heads of misaligned colour, size and rotation arrays.
    const u32 shift[5] = {0, 2, 0, 3, 2};
    s32 elems[5] = {0, 0, 0, 0, 0};
    for (u32 k : {1u, 3u, 4u}) {
        if (misalign[k] > 0) {
            prt_spr_wait_to(c);
            // Fetches the quadword that the write pointer falls into, since whole quadwords are
            // sent back and the elements before the pointer must survive. A colour pointer 8 bytes
            // in keeps 2 existing elements.
            prt_spr_to(c, ld<u32>(c, W + array_slot(k)), ld<u32>(c, W + write_slot(k)) & ~15u, 1);
            elems[k] = misalign[k] >> shift[k];
        }
    }
    s32 m = std::max(elems[1], std::max(elems[3], elems[4]));
    st<s32>(c, W + 0x070, m);
    st<s32>(c, W + 0x074, elems[3]);
    st<s32>(c, W + 0x078, elems[4]);
    prt_spr_wait_to(c);
    Gen g{c};
    while (ld<s32>(c, W + 0x008) >= 1) {
        s32 remaining = ld<s32>(c, W + 0x008);
        // Head elements take space in the arrays, so the first chunk gives up m places: a capacity
        // of 132 with m = 3 builds at most 129. As m is at most 3 and the capacity at least 4, the
        // chunk holds at least one particle.
        s32 n = std::min(remaining, capacity - m);
        st<s32>(c, W + 0x004, n);
        st<s32>(c, W + 0x000, n - 1);
        // The colour cursor starts at the colour array's own misalignment:
        // the largest of the three only limits the chunk, so that every
        // array's head and particles fit.
        st<u32>(c, W + cursor_slot(0), ld<u32>(c, W + array_slot(0)));
        st<u32>(c, W + cursor_slot(2), ld<u32>(c, W + array_slot(2)));
        st<u32>(c, W + cursor_slot(1), ld<u32>(c, W + array_slot(1)) + 4 * (u32)elems[1]);
        st<u32>(c, W + cursor_slot(3), ld<u32>(c, W + array_slot(3)) + 8 * (u32)elems[3]);
        st<u32>(c, W + cursor_slot(4), ld<u32>(c, W + array_slot(4)) + 4 * (u32)elems[4]);
        u32 p = CHUNK_BASE;
        for (s32 i = 0; i < n; i++) {
            st<u32>(c, W + 0x13C, p);
            build_particle(c, addr_of::RpPrtStdEmitterStdEmitSkyCB, p, g);
            p += (u32)psize;
            st<s32>(c, W + 0x000, n - 2 - i);
            preempt(c);
        }
        // Starts the transfer without waiting; each tank transfer waits for the one before it, and
        // the wait at the end of the pass keeps the next chunk from overwriting data still being
        // sent.
        prt_spr_from(c, CHUNK_BASE, ld<u32>(c, W + 0x0DC), (u32)n * (u32)psize / 16);
        for (u32 k : {0u, 1u, 2u, 3u, 4u}) {
            s32 sd = ld<s32>(c, W + stride_slot(k));
            if (sd <= 0) continue;
            prt_spr_wait_from(c);
            u32 wp = ld<u32>(c, W + write_slot(k)), src = ld<u32>(c, W + array_slot(k));
            u32 qw;
            if (k == 0 || k == 2) {
                qw = (u32)n * (u32)sd / 16;
                prt_spr_from(c, src, wp, qw);
            } else {
                // Rounds up to whole quadwords, two sizes or four colours or rotations. With 2
                // head elements and 129 new colours, 131 becomes 132, or 33 quadwords, and the
                // last one carries an unused element.
                u32 round = k == 3 ? 1 : 3;
                u32 els = ((u32)elems[k] + (u32)n + round) & ~round;
                qw = els * (u32)sd / 16;
                prt_spr_from(c, src, wp & ~15u, qw);
            }
            st<u32>(c, W + 0x014, qw);
            // Moves by the elements really built, without the head or the padding, so the pointer
            // again marks the next free element.
            st<u32>(c, W + write_slot(k), wp + (u32)n * (u32)sd);
        }
        st<s32>(c, W + 0x008, remaining - n);
        m = 0;
        elems[1] = elems[3] = elems[4] = 0;
        st<s32>(c, W + 0x070, 0);
        st<s32>(c, W + 0x074, 0);
        st<s32>(c, W + 0x078, 0);
        st<u32>(c, W + 0x0DC, ld<u32>(c, W + 0x0DC) + (u32)n * (u32)psize);
        prt_spr_wait_from(c);
        preempt(c);
    }
    if (tank) {
        T::writtenCount.set(c, tank, add32(T::writtenCount.get(c, tank), count));
        // Walks the flags in the same order as the loading loop, so each pointer returns to the
        // entry it was read from.
        u32 flags = T::attribFlags.get(c, tank), idx = 0;
        for (auto& a : ATTRS) {
            if (!(flags & a.flag)) continue;
            st<u32>(c, T::writeCursors.get(c, tank) + 4 * idx, ld<u32>(c, W + write_slot(a.slot)));
            idx++;
        }
    }
    S::seed.set(c, std_, Work::state.get(c, W));
    ret(c, e);
}
