// The standard particle update in its scalar form: ages one batch, drops the
// particles whose life is over by compacting the survivors in place, moves
// and resizes them, and writes their drawing attributes into the emitter's
// tank from its previous buffer into its current one.
#include <algorithm>

#include "game/main/rw/particle/prtstd_cb.h"
#include "game/guest_memory.h"

using G = RpPrtStdGlobals;
using B = RpPrtStdParticleBatch;
using E = RpPrtStdEmitter;
using T = RpPrtStdEmitterTankLink;
using PB = RpPrtStdParticleStandard;
using PV = RpPrtStdParticleVelocity;
using PC = RpPrtStdParticleColor;
using PT = RpPrtStdParticleTexCoords;
using PS = RpPrtStdParticleSize;
using PR = RpPrtStdParticleRotate;

namespace {

// Tank attribute bits and the order of their cursor slots.
constexpr u32 SLOT_BITS[6] = {ptankPosition, ptankColor, ptankSize, ptankMatrix, ptank2DRotate, ptankUV};
// The order the attributes are written in.
constexpr u32 WRITE_BITS[6] = {ptankPosition, ptankMatrix, ptankSize, ptankColor, ptankUV, ptank2DRotate};

// One tank attribute's place in the two buffers: r is the address read from the previous buffer, w
// the address written in the current one, and s the byte stride for both. slot is the attribute's
// index in the tank's cursor lists. An entry that stays off also has write false, so the write
// loop passes over it.
struct Cursor {
    bool on = false;     // the bit is in attributeMask
    bool write = false;  // and in updateMask
    u32 slot = 0, r = 0, w = 0;
    s32 s = 0;
};

// start and delta are guest addresses, and delta holds the change over a whole life, not the end
// value. With start 2, delta 6 and t 0.5 the result is 5.
float lerp(EeCtx* c, u32 start, u32 delta, float t) {
    return fpu_add(ld<float>(c, start), fpu_mul(ld<float>(c, delta), t));
}
// Gives the squared distance from the three floats at p to e. No root is taken here or later, so m
// and the E::boundRadius it feeds are squared lengths.
float dist2(EeCtx* c, u32 p, const float e[3]) {
    float d[3];
    for (u32 i = 0; i < 3; i++) d[i] = fpu_sub(ld<float>(c, p + 4 * i), e[i]);
    return fpu_add(fpu_add(fpu_mul(d[0], d[0]), fpu_mul(d[1], d[1])), fpu_mul(d[2], d[2]));
}

}  // namespace

// Each survivor is updated in its own record at rd, copied down to wr, and then written to the
// tank from values still read at rd. The tank cursors are loaded once before the loop and stored
// once after it. The batch address is returned, even when nobody survives.
GAME_FUNC(RpPrtStdParticleStdUpdateCB, 0x159A20, 3612) {
    enter(c, addr_of::RpPrtStdParticleStdUpdateCB);
    u32 e = arg(c, 0), batch = arg(c, 1);
    float dt = ld<float>(c, arg(c, 2));
    auto eoff = [&](u32 k) { return G::emitterPropOffsets.get(c, k); };
    auto poff = [&](u32 k) { return G::particlePropOffsets.get(c, k); };

    // Unlike the matrix and tank properties, the standard one is used without testing its offset,
    // so an emitter given to this callback must have it.
    u32 std_ = e + (u32)eoff(PRT_ECACHE_STANDARD);
    u32 force = PrtStdEmitterStandardProp::force.at(std_);
    u32 ltm = PrtStdEmitterStandardProp::frameLTM.get(c, std_);
    // Without a frame matrix, distances are measured from the origin. Otherwise this takes the
    // matrix translation, which starts 48 bytes in.
    float epos[3] = {0, 0, 0};
    if (ltm)
        for (u32 i = 0; i < 3; i++) epos[i] = ld<float>(c, ltm + 48 + 4 * i);
    u32 emitter_matrix = 0;
    // A negative offset means the emitter lacks the property. emitter_matrix stays 0 unless the
    // property exists and its applyUpdateMatrix is set, and 0 later means no emitter transform.
    if (eoff(PRT_ECACHE_MATRIX) >= 0) {
        u32 mp = e + (u32)eoff(PRT_ECACHE_MATRIX);
        if (PrtStdEmitterMatrixProp::applyUpdateMatrix.get(c, mp) != 0) emitter_matrix = mp;
    }
    float m = 0.0f;

    u32 tank = eoff(PRT_ECACHE_PTANK) >= 0 ? e + (u32)eoff(PRT_ECACHE_PTANK) : 0;
    Cursor cur[6];
    // WRITE_BITS lists the same six bits as SLOT_BITS, so the lookup finds a match for each bit
    // the write loop passes. A bit added to one list must be added to the other, or it would land
    // on the position entry.
    auto cursor = [&](u32 bit) -> Cursor& {
        for (u32 k = 0; k < 6; k++)
            if (SLOT_BITS[k] == bit) return cur[k];
        return cur[0];
    };
    // With no tank the cursors all stay off, and the loop below only ages, moves, resizes and
    // compacts the particle records.
    if (tank) {
        u32 mask = T::attribFlags.get(c, tank), upd = T::writeMask.get(c, tank);
        u32 rc = T::readCursors.get(c, tank), wc = T::writeCursors.get(c, tank), sc = T::cursorStrides.get(c, tank);
        u32 slot = 0;
        for (u32 k = 0; k < 6; k++) {
            // Absent attributes take no slot, so the cursor lists are packed. With only position
            // and size present, position is slot 0 and size is slot 1, whose cursors lie 4 bytes
            // into each list.
            if (!(mask & SLOT_BITS[k])) continue;
            Cursor& q = cur[k];
            q.on = true;
            q.slot = slot;
            q.r = ld<u32>(c, rc + 4 * slot);
            q.w = ld<u32>(c, wc + 4 * slot);
            q.write = (upd & SLOT_BITS[k]) != 0;
            // A present attribute that is not to be written gets stride 0, so its cursors go back
            // to the tank unchanged.
            q.s = q.write ? ld<s32>(c, sc + 4 * slot) : 0;
            slot++;
        }
    }

    s32 o_pos = poff(PRT_PCACHE_POSITION), o_vel = poff(PRT_PCACHE_VELOCITY), o_size = poff(PRT_PCACHE_SIZE),
        o_col = poff(PRT_PCACHE_COLOR), o_uv = poff(PRT_PCACHE_TEXCOORDS), o_mat = poff(PRT_PCACHE_MATRIX),
        o_rot = poff(PRT_PCACHE_ROTATE);
    u32 psize = (u32)RpPrtStdPClass::dataSize.get(c, E::particleClass.get(c, e));
    s32 live = B::liveCount.get(c, batch);
    u32 base = batch + (u32)B::dataOffset.get(c, batch);
    // wr is where the next survivor goes. It equals rd until the first dead particle and then
    // trails it by a whole number of records.
    u32 wr = base;
    s32 kept = 0;
    GuestFrame frame(c, 64, 16);
    u32 scratch = frame.addr();

    for (s32 i = 0; i < live; i++) {
        u32 rd = base + (u32)i * psize;
        float age = PB::age.get(c, rd), life = PB::lifeTime.get(c, rd);
        // Age is tested before dt is added, so a particle that passes its life in this step is
        // still written once, at its end values. With life 1, age 0.9 and dt 0.2, age becomes 1.1
        // and t is clamped to 1; the next call drops it.
        if (age < life) {
            age = fpu_add(age, dt);
            PB::age.set(c, rd, age);
            float t = fpu_mul(age, PB::invLifeTime.get(c, rd));
            if (t > 1.0f) t = 1.0f;
            u32 vel = o_vel >= 0 ? rd + (u32)o_vel : 0;
            // Velocity changes before position, so the move uses the new velocity. With velocity
            // 10, force -20 and dt 0.1, velocity becomes 8 and the position moves by 0.8.
            if (vel)
                for (u32 k = 0; k < 3; k++)
                    PV::velocity.set(c, vel, k,
                                     fpu_add(PV::velocity.get(c, vel, k), fpu_mul(dt, ld<float>(c, force + 4 * k))));
            if (o_pos >= 0 && vel)
                for (u32 k = 0; k < 3; k++) {
                    u32 a = rd + (u32)o_pos + 4 * k;
                    st<float>(c, a, fpu_add(ld<float>(c, a), fpu_mul(dt, PV::velocity.get(c, vel, k))));
                }
            // The old size must be saved before currentSize is overwritten, because the matrix
            // case needs the ratio of new to old.
            float prev[2] = {0, 0};
            u32 size = o_size >= 0 ? rd + (u32)o_size : 0;
            if (size)
                for (u32 k = 0; k < 2; k++) {
                    prev[k] = PS::currentSize.get(c, size, k);
                    PS::currentSize.set(c, size, k, lerp(c, PS::startSize.at(size, k), PS::deltaSize.at(size, k), t));
                }
            // The copy follows the updates so that the moved record carries the new age, velocity,
            // position and size. wr lies at least one record below rd, so the two do not overlap
            // and the addresses into rd stay good for the tank writes.
            if (wr != rd) call(c, addr_of::RpPrtStdParticleStdUpdateCB, addr_of::memcpy, wr, rd, psize);

            for (u32 bit : WRITE_BITS) {
                Cursor& q = cursor(bit);
                if (!q.write) continue;
                u32 R = q.r, W = q.w;
                switch (bit) {
                case ptankPosition:
                    // The tank position advances from its own previous value, not from the
                    // particle's position property. Without a velocity it is copied as it is and
                    // does not count towards m.
                    if (vel) {
                        for (u32 k = 0; k < 3; k++)
                            st<float>(c, W + 4 * k,
                                      fpu_add(ld<float>(c, R + 4 * k), fpu_mul(dt, PV::velocity.get(c, vel, k))));
                        m = std::max(m, dist2(c, W, epos));
                    } else {
                        copy_words(c, W, R, 12);
                    }
                    break;
                case ptankMatrix: {
                    // The previous matrix already carries the previous size, so only the ratio is
                    // applied: from width 2 to 3 gives sx 1.5. A previous size of zero leaves the
                    // factor at 1 and avoids a division by zero.
                    float sx = 1.0f, sy = 1.0f;
                    if (size) {
                        float cw = PS::currentSize.get(c, size, 0), ch = PS::currentSize.get(c, size, 1);
                        if (prev[0] != 0.0f) sx = fpu_div(cw, prev[0]);
                        if (prev[1] != 0.0f) sy = fpu_div(ch, prev[1]);
                    }
                    // A particle's own matrix takes precedence over the emitter's.
                    u32 U = o_mat >= 0 ? rd + (u32)o_mat : emitter_matrix;
                    float p[3], term[3];
                    // The old translation is saved here because the transform branch clears it in
                    // R before multiplying.
                    for (u32 k = 0; k < 3; k++) {
                        p[k] = ld<float>(c, R + 48 + 4 * k);
                        term[k] = vel ? fpu_mul(dt, PV::velocity.get(c, vel, k)) : 0.0f;
                    }
                    // Scales the first two rows, x, y and z only, leaving the fourth word of each
                    // row alone.
                    auto scale_rows = [&](u32 mtx) {
                        if (!size) return;
                        for (u32 k = 0; k < 3; k++) {
                            st<float>(c, mtx + 4 * k, fpu_mul(ld<float>(c, mtx + 4 * k), sx));
                            st<float>(c, mtx + 16 + 4 * k, fpu_mul(ld<float>(c, mtx + 16 + 4 * k), sy));
                        }
                    };
                    if (U) {
                        // With the translation cleared, U cannot rotate or scale the particle's
                        // position, and the product's translation is just U's own. The saved
                        // position and the velocity step are added to that afterwards. This branch
                        // changes the previous buffer's matrix, so R cannot be reread for its old
                        // contents.
                        for (u32 k = 0; k < 3; k++) st<float>(c, R + 48 + 4 * k, 0.0f);
                        scale_rows(R);
                        call(c, addr_of::RpPrtStdParticleStdUpdateCB, addr_of::RwMatrixMultiply, scratch, R, U);
                        copy_words(c, W, scratch, 64);
                        for (u32 k = 0; k < 3; k++)
                            st<float>(c, W + 48 + 4 * k, fpu_add(fpu_add(p[k], term[k]), ld<float>(c, W + 48 + 4 * k)));
                    } else {
                        copy_words(c, W, R, 48);
                        scale_rows(W);
                        for (u32 k = 0; k < 3; k++) st<float>(c, W + 48 + 4 * k, fpu_add(p[k], term[k]));
                    }
                    m = std::max(m, dist2(c, W + 48, epos));
                    break;
                }
                case ptankSize:
                    if (size)
                        for (u32 k = 0; k < 2; k++) st<float>(c, W + 4 * k, PS::currentSize.get(c, size, k));
                    else
                        copy_words(c, W, R, 8);
                    break;
                case ptankColor:
                    if (o_col >= 0) {
                        u32 col = rd + (u32)o_col;
                        // The sum is cut to its low byte without clamping, so start plus delta
                        // times t must stay within 0 to 255. Start 200 with delta -100 gives 150
                        // at t 0.5.
                        for (u32 k = 0; k < 4; k++)
                            st<u8>(c, W + k,
                                   (u8)fpu_cvt_w(lerp(c, PC::startColor.at(col, k), PC::deltaColor.at(col, k), t)));
                    } else {
                        copy_words(c, W, R, 4);
                    }
                    break;
                case ptankUV:
                    if (o_uv >= 0) {
                        u32 uv = rd + (u32)o_uv;
                        for (u32 k = 0; k < 4; k++)
                            st<float>(c, W + 4 * k, lerp(c, PT::startUV.at(uv, k), PT::deltaUV.at(uv, k), t));
                    } else {
                        copy_words(c, W, R, 16);
                    }
                    break;
                case ptank2DRotate:
                    if (o_rot >= 0)
                        st<float>(c, W, lerp(c, PR::startRotation.at(rd + (u32)o_rot),
                                             PR::deltaRotation.at(rd + (u32)o_rot), t));
                    else
                        copy_words(c, W, R, 4);
                    break;
                }
                // The write cursor moves only for survivors, which keeps the output as tightly
                // packed as the records.
                q.w = W + (u32)q.s;
            }
            kept++;
            wr += psize;
        }
        // The read cursor moves for dead particles too, so it stays in step with rd. If the second
        // of three dies, the third is read from entry 2 and written to entry 1.
        for (Cursor& q : cur)
            if (q.on) q.r += (u32)q.s;
        preempt(c);
    }

    B::liveCount.set(c, batch, kept);
    if (tank) {
        // The count is added to and the cursors are stored back, so a later batch for the same
        // tank can continue where this one ended.
        T::writtenCount.set(c, tank, add32(T::writtenCount.get(c, tank), kept));
        u32 rc = T::readCursors.get(c, tank), wc = T::writeCursors.get(c, tank);
        for (const Cursor& q : cur)
            if (q.on) {
                st<u32>(c, rc + 4 * q.slot, q.r);
                st<u32>(c, wc + 4 * q.slot, q.w);
            }
        // The stored bound only grows here; a smaller m leaves it alone.
        if (E::boundRadius.get(c, e) < m) E::boundRadius.set(c, e, m);
    }
    ret(c, batch);
}
