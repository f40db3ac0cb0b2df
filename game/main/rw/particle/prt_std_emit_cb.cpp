// The standard emit callback in its scalar form: once the emitter clock has
// reached the next emission, draws a burst of particles into one batch and
// appends their drawing attributes to the emitter's tank.
#include "game/guest_memory.h"
#include "game/main/rw/particle/prtstd_cb.h"

using G = RpPrtStdGlobals;
using B = RpPrtStdParticleBatch;
using E = RpPrtStdEmitter;
using P = PrtStdEmitterStandardProp;
using T = RpPrtStdEmitterTankLink;
using EC = RpPrtStdEmitterColor;
using ET = RpPrtStdEmitterTexCoords;
using ES = RpPrtStdEmitterSize;
using ER = RpPrtStdEmitterRotate;
using PB = RpPrtStdParticleStandard;
using PV = RpPrtStdParticleVelocity;
using PC = RpPrtStdParticleColor;
using PT = RpPrtStdParticleTexCoords;
using PS = RpPrtStdParticleSize;
using PR = RpPrtStdParticleRotate;

namespace {

// The start-rotation wrap: lower bound, period, upper bound.
constexpr Global<float> prtStdRotateLower{0x3C8A64}, prtStdRotatePeriod{0x3C8A68}, prtStdRotateUpper{0x3C8A6C};

// Bit k's place here is its index in the local cursor arrays, and the order must match the tank's
// packed entries, because the loading loop counts slots along it.
constexpr u32 SLOT_BITS[6] = {ptankPosition, ptankColor, ptankSize, ptankMatrix, ptank2DRotate, ptankUV};
// The same six bits in the order they are written for each particle; kslot turns each back into
// its SLOT_BITS index.
constexpr u32 WRITE_BITS[6] = {ptankPosition, ptankMatrix, ptankSize, ptankColor, ptankUV, ptank2DRotate};

// Holds the generator state on the host for the length of the burst. Each spread uses one draw, so
// the order of the calls below fixes which value lands in which property.
struct Rand {
    u32 state;
    float spread(float b, float v) { return prt_spread(b, v, prt_rand_signed(&state)); }
};

// A negative offset means the particle layout lacks the block, and nothing is written. bytes has
// to be a multiple of 4, as whole words are cleared.
void zero(EeCtx* c, u32 p, s32 off, u32 bytes) {
    if (off >= 0)
        for (u32 i = 0; i < bytes; i += 4) st<u32>(c, p + (u32)off + i, 0);
}

}  // namespace

// Returns the emitter, or 0 when a new batch is needed and cannot be had. Particles and tank
// attributes are written straight to their final places, and the batch and emitter counts are
// raised only after the loop has filled them in.
GAME_FUNC(RpPrtStdEmitterStdEmitCB, 0x15A840, 6148) {
    enter(c, addr_of::RpPrtStdEmitterStdEmitCB);
    u32 e = arg(c, 1);
    // Gives the address of an optional emitter block, or 0 when the emitter lacks it, so the code
    // below can test the address itself.
    auto eprop = [&](u32 k) -> u32 {
        s32 o = G::emitterPropOffsets.get(c, k);
        return o < 0 ? 0 : e + (u32)o;
    };
    auto poff = [&](u32 k) { return G::particlePropOffsets.get(c, k); };
    // The standard block's offset is used without a test, so the emitter must have one.
    u32 sp = e + (u32)G::emitterPropOffsets.get(c, PRT_ECACHE_STANDARD);
    u32 ecol = eprop(PRT_ECACHE_COLOR), euv = eprop(PRT_ECACHE_TEXCOORDS), erot = eprop(PRT_ECACHE_ROTATE),
        esize = eprop(PRT_ECACHE_SIZE), emat = eprop(PRT_ECACHE_MATRIX), tank = eprop(PRT_ECACHE_PTANK);
    auto f = [&](u32 a) { return ld<float>(c, a); };

    if (!(P::nextEmitTime.get(c, sp) <= P::currentTime.get(c, sp))) return ret(c, e);
    // Works on a copy of the seed that is stored back on the last path only. A call that returns
    // early leaves the seed alone, and the next one repeats the same count draw.
    Rand g{P::seed.get(c, sp)};
    float s = prt_rand_signed(&g.state);
    // The draw scales the variation before it is added: a count of 20, a variation of 8 and a draw
    // of 0.25 give 22.
    s32 n = add32(P::emitCount.get(c, sp), fpu_cvt_w(fpu_mul(s, fpu_cvt_s(P::emitCountVariation.get(c, sp)))));
    s32 live = E::liveCount.get(c, e);
    // Limits the burst to the tank's free places; with 100 of 100 in use n becomes 0 and the call
    // returns on the next line.
    if (tank && add32(live, n) > T::tankCapacity.get(c, tank)) n = T::tankCapacity.get(c, tank) - live;
    if (n <= 0) return ret(c, e);

    u32 batch = E::activeBatches.get(c, e);
    // The whole burst goes into one batch. If it does not fit behind the particles already there,
    // a new batch is requested and n is limited to that batch's capacity.
    if (batch == 0 || add32(B::liveCount.get(c, batch), n) > B::capacity.get(c, batch)) {
        batch = call<u32>(c, addr_of::RpPrtStdEmitterStdEmitCB, addr_of::RpPrtStdEmitterNewParticleBatch, e);
        if (batch == 0) return ret(c, 0u);
        B::firstNew.set(c, batch, 0);
        B::liveCount.set(c, batch, 0);
        if (B::capacity.get(c, batch) < n) n = B::capacity.get(c, batch);
        if (n <= 0) return ret(c, e);
    }

    u32 wcur[6] = {}, strides[6] = {}, slot_of[6] = {};
    u32 mask = 0, emit = 0;
    if (tank) {
        mask = T::attribFlags.get(c, tank);
        emit = T::emitMask.get(c, tank);
        u32 slot = 0;
        // Entries exist only for attributes the tank has. With position, size and texture
        // coordinates present, k = 0, 2 and 5 get slots 0, 1 and 2; slot_of keeps that mapping for
        // the write-back.
        for (u32 k = 0; k < 6; k++) {
            if (!(mask & SLOT_BITS[k])) continue;
            slot_of[k] = slot;
            wcur[k] = ld<u32>(c, T::writeCursors.get(c, tank) + 4 * slot);
            strides[k] = ld<u32>(c, T::cursorStrides.get(c, tank) + 4 * slot);
            slot++;
        }
    }
    // Returns the index into SLOT_BITS and the local arrays, not the tank's packed slot. The final
    // 0 is not reached from WRITE_BITS, whose six bits are all found.
    auto kslot = [&](u32 bit) {
        for (u32 k = 0; k < 6; k++)
            if (SLOT_BITS[k] == bit) return k;
        return 0u;
    };

    u32 ltm = P::frameLTM.get(c, sp);
    s32 o_vel = poff(PRT_PCACHE_VELOCITY), o_pos = poff(PRT_PCACHE_POSITION), o_mat = poff(PRT_PCACHE_MATRIX),
        o_size = poff(PRT_PCACHE_SIZE), o_col = poff(PRT_PCACHE_COLOR), o_rot = poff(PRT_PCACHE_ROTATE),
        o_uv = poff(PRT_PCACHE_TEXCOORDS);
    u32 psize = (u32)RpPrtStdPClass::dataSize.get(c, E::particleClass.get(c, e));
    s32 first = B::liveCount.get(c, batch);
    u32 base = batch + (u32)B::dataOffset.get(c, batch);
    // The vectors live in guest memory because the RwV3d functions take guest addresses. Four
    // 16-byte places hold the direction, the position and the two matrix axes.
    GuestFrame frame(c, 64, 16);
    u32 d = frame.addr(0), q = frame.addr(16), av = frame.addr(32), uv_ = frame.addr(48);

    for (s32 i = 0; i < n; i++) {
        // New particles follow the live ones without a gap: with first = 10 and 96 bytes each, the
        // first lands 960 bytes past base.
        u32 p = base + (u32)(first + i) * psize;
        float life = g.spread(P::particleLife.get(c, sp), P::particleLifeVariation.get(c, sp));
        PB::age.set(c, p, 0.0f);
        PB::lifeTime.set(c, p, life);
        PB::invLifeTime.set(c, p, fpu_div(1.0f, life));
        // Direction and speed are drawn only when the particle stores a velocity. A layout without
        // it skips these four draws, and the later properties get different values from the same
        // seed.
        if (o_vel >= 0) {
            for (u32 k = 0; k < 3; k++)
                st<float>(c, d + 4 * k,
                          g.spread(P::emitDirection.get(c, sp, k), P::emitDirectionVariation.get(c, sp, k)));
            call(c, addr_of::RpPrtStdEmitterStdEmitCB, addr_of::RwV3dNormalize, d, d);
            // Without a frame matrix the values are used as drawn. With one, the direction is
            // turned after being normalized and before the speed is applied, so a scale in the
            // matrix changes the final velocity.
            if (ltm) call(c, addr_of::RpPrtStdEmitterStdEmitCB, addr_of::RwV3dTransformVector, d, d, ltm);
            float s = g.spread(P::initialSpeed.get(c, sp), P::initialSpeedVariation.get(c, sp));
            for (u32 k = 0; k < 3; k++) PV::velocity.set(c, p + (u32)o_vel, k, fpu_mul(s, f(d + 4 * k)));
        }
        // The position is drawn whether or not the particle stores one, since the tank's position
        // or matrix attribute reads q. The point transform includes the matrix's translation.
        for (u32 k = 0; k < 3; k++)
            st<float>(c, q + 4 * k, g.spread(P::emitAreaCentre.get(c, sp, k), P::emitAreaExtent.get(c, sp, k)));
        if (ltm) call(c, addr_of::RpPrtStdEmitterStdEmitCB, addr_of::RwV3dTransformPoint, q, q, ltm);
        if (o_pos >= 0)
            copy_words(c, p + (u32)o_pos, q, 12);
        if (o_mat >= 0) {
            u32 m = p + (u32)o_mat;
            const float id[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
            // Writes three floats per 16-byte row and skips the fourth word; the one in the first
            // row only has bits added afterwards, so its other bits survive.
            for (u32 r = 0; r < 4; r++)
                for (u32 k = 0; k < 3; k++) st<float>(c, m + 16 * r + 4 * k, id[r][k]);
            st<u32>(c, m + 12, ld<u32>(c, m + 12) | 0x20003u);
        }
        // Size.
        float w, h;
        // w and h outlive this block because the tank's size and matrix attributes use them. The
        // end size is drawn only when the particle stores a size block.
        if (esize) {
            w = g.spread(ES::startSize.get(c, esize, 0), ES::startSizeBias.get(c, esize, 0));
            h = g.spread(ES::startSize.get(c, esize, 1), ES::startSizeBias.get(c, esize, 1));
            if (o_size >= 0) {
                u32 b = p + (u32)o_size;
                PS::startSize.set(c, b, 0, w);
                PS::startSize.set(c, b, 1, h);
                PS::currentSize.set(c, b, 0, w);
                PS::currentSize.set(c, b, 1, h);
                PS::deltaSize.set(c, b, 0,
                                  fpu_sub(g.spread(ES::endSize.get(c, esize, 0), ES::endSizeBias.get(c, esize, 0)), w));
                PS::deltaSize.set(c, b, 1,
                                  fpu_sub(g.spread(ES::endSize.get(c, esize, 1), ES::endSizeBias.get(c, esize, 1)), h));
            }
        } else {
            // The emitter's default size is used unvaried and spends no draws.
            w = P::defaultSize.get(c, sp, 0);
            h = P::defaultSize.get(c, sp, 1);
            zero(c, p, o_size, 32);
        }
        // Colour.
        float col[4] = {0, 0, 0, 0};
        if (ecol) {
            for (u32 k = 0; k < 4; k++)
                col[k] = g.spread(EC::startColor.get(c, ecol, k), EC::startColorBias.get(c, ecol, k));
            if (o_col >= 0) {
                u32 b = p + (u32)o_col;
                for (u32 k = 0; k < 4; k++) PC::startColor.set(c, b, k, col[k]);
                // The four start components are drawn before any end component, so the loops
                // cannot be merged without changing the sequence. Each delta is the full change:
                // 100 to 40 stores -60.
                for (u32 k = 0; k < 4; k++) {
                    float end = g.spread(EC::endColor.get(c, ecol, k), EC::endColorBias.get(c, ecol, k));
                    PC::deltaColor.set(c, b, k, fpu_sub(end, col[k]));
                }
            }
        } else {
            zero(c, p, o_col, 32);
        }
        // Rotation.
        float rho = 0.0f;
        if (erot) {
            rho = g.spread(ER::startRotate.get(c, erot), ER::startRotateBias.get(c, erot));
            // Each test shifts by a single period, which is enough for a start less than one
            // period outside the bounds. If the bounds were -180 and 180 with a period of 360, 200
            // would become -160.
            if (rho > prtStdRotateUpper.get(c)) rho = fpu_sub(rho, prtStdRotatePeriod.get(c));
            if (rho < prtStdRotateLower.get(c)) rho = fpu_add(rho, prtStdRotatePeriod.get(c));
            if (o_rot >= 0) {
                PR::startRotation.set(c, p + (u32)o_rot, rho);
                float end = g.spread(ER::endRotate.get(c, erot), ER::endRotateBias.get(c, erot));
                PR::deltaRotation.set(c, p + (u32)o_rot, fpu_sub(end, rho));
            }
        } else {
            zero(c, p, o_rot, 8);
        }
        // Texture coordinates: start (ua, va, ub, vb) and their ends.
        float tc[4] = {0, 0, 0, 0};
        if (euv) {
            // u, v of the first pair, then of the second.
            auto uv = [&](Field<float> first, Field<float> second, u32 k) {
                return k < 2 ? first.get(c, euv, k) : second.get(c, euv, k - 2);
            };
            // Like the colour, the start values are drawn for the tank even when the particle has
            // no block for them, and the ends only when it has.
            for (u32 k = 0; k < 4; k++)
                tc[k] = g.spread(uv(ET::startUV0, ET::startUV1, k), uv(ET::startUV0Bias, ET::startUV1Bias, k));
            if (o_uv >= 0) {
                u32 b = p + (u32)o_uv;
                for (u32 k = 0; k < 4; k++) PT::startUV.set(c, b, k, tc[k]);
                for (u32 k = 0; k < 4; k++)
                    PT::deltaUV.set(
                        c, b, k,
                        fpu_sub(g.spread(uv(ET::endUV0, ET::endUV1, k), uv(ET::endUV0Bias, ET::endUV1Bias, k)), tc[k]));
            }
        } else {
            zero(c, p, o_uv, 32);
        }
        // Tank attributes.
        for (u32 bit : WRITE_BITS) {
            // An attribute must be present in the tank and enabled for emission. Without a tank
            // mask stays 0, so the loop passes over each bit and no cursor is touched.
            if (!(mask & bit) || !(emit & bit)) continue;
            u32 k = kslot(bit), W = wcur[k];
            switch (bit) {
            case ptankPosition:
                copy_words(c, W, q, 12);
                break;
            case ptankMatrix: {
                // (A tank gets the matrix attribute only with the emitter's
                // matrix property; without one the directions are drawn
                // about zero.)
                auto mf = [&](Field<float> fld, u32 j) { return emat ? fld.get(c, emat, j) : 0.0f; };
                // These six draws are made once per particle even when the emitter has no matrix
                // block, so the random sequence does not depend on that block.
                for (u32 j = 0; j < 3; j++)
                    st<float>(c, av + 4 * j, g.spread(mf(PrtStdEmitterMatrixProp::atDirection, j),
                                                      mf(PrtStdEmitterMatrixProp::atDirectionVariation, j)));
                call(c, addr_of::RpPrtStdEmitterStdEmitCB, addr_of::RwV3dNormalize, av, av);
                for (u32 j = 0; j < 3; j++)
                    st<float>(c, uv_ + 4 * j, g.spread(mf(PrtStdEmitterMatrixProp::upDirection, j),
                                                       mf(PrtStdEmitterMatrixProp::upDirectionVariation, j)));
                call(c, addr_of::RpPrtStdEmitterStdEmitCB, addr_of::RwV3dNormalize, uv_, uv_);
                float a[3], u[3], rt[3], up[3];
                for (u32 j = 0; j < 3; j++) a[j] = f(av + 4 * j), u[j] = f(uv_ + 4 * j);
                auto cross = [](const float x[3], const float y[3], float o[3]) {
                    o[0] = fpu_sub(fpu_mul(x[1], y[2]), fpu_mul(x[2], y[1]));
                    o[1] = fpu_sub(fpu_mul(x[2], y[0]), fpu_mul(x[0], y[2]));
                    o[2] = fpu_sub(fpu_mul(x[0], y[1]), fpu_mul(x[1], y[0]));
                };
                // The hint only fixes the plane: with at (1,0,0) and hint (0,1,0), rt is (0,0,1)
                // and up, taken as rt x at, is (0,1,0). A hint parallel to at gives two zero rows.
                cross(a, u, rt);
                cross(rt, a, up);
                // The size is built into the first two rows as their length, while at keeps its
                // own. The last row is the position, copied as raw words.
                for (u32 j = 0; j < 3; j++) {
                    st<float>(c, W + 4 * j, fpu_mul(rt[j], w));
                    st<float>(c, W + 16 + 4 * j, fpu_mul(up[j], h));
                    st<float>(c, W + 32 + 4 * j, a[j]);
                    st<u32>(c, W + 48 + 4 * j, ld<u32>(c, q + 4 * j));
                }
                break;
            }
            case ptankSize:
                st<float>(c, W, w);
                st<float>(c, W + 4, h);
                break;
            case ptankColor:
                // Keeps the low eight bits of the integer value, so components are expected
                // between 0 and 255.
                for (u32 j = 0; j < 4; j++) st<u8>(c, W + j, (u8)fpu_cvt_w(col[j]));
                break;
            case ptankUV:
                for (u32 j = 0; j < 4; j++) st<float>(c, W + 4 * j, tc[j]);
                break;
            case ptank2DRotate:
                st<float>(c, W, rho);
                break;
            }
            // Steps by the tank's own stride rather than the bytes written, so the attribute may
            // be spaced wider than its data.
            wcur[k] = W + strides[k];
        }
        preempt(c);
    }

    if (tank) {
        T::writtenCount.set(c, tank, add32(T::writtenCount.get(c, tank), n));
        // Attributes that are present but not enabled for emission get back the cursor that was
        // read, unchanged.
        for (u32 k = 0; k < 6; k++)
            if (mask & SLOT_BITS[k]) st<u32>(c, T::writeCursors.get(c, tank) + 4 * slot_of[k], wcur[k]);
    }
    // first is the live count from before the burst, so firstNew up to liveCount spans just the
    // new particles; after 10 live and 5 new that is 10 up to 15.
    B::firstNew.set(c, batch, first);
    B::liveCount.set(c, batch, add32(first, n));
    E::liveCount.set(c, e, add32(live, n));
    P::seed.set(c, sp, g.state);
    ret(c, e);
}
