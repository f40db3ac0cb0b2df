// The standard particle update in its vector-unit form: a batch's particles
// go to the scratchpad a chunk at a time; each tank stream is produced for
// the chunk by VU0 macro passes that count the survivors in VI1; the ageing
// pass compacts the particles; survivors go back to the batch and the tank.
#include <algorithm>

#include "game/guest_memory.h"
#include "game/main/lib/sce.h"
#include "game/main/rw/particle/prtstd.h"
#include "game/main/rw/ps2/rwsky.h"
#include "game/vu0_macro.h"

using namespace vu0m;
using G = RpPrtStdGlobals;
using B = RpPrtStdParticleBatch;
using E = RpPrtStdEmitter;
using T = RpPrtStdEmitterTankLink;
using PB = RpPrtStdParticleStandard;
using PC = RpPrtStdParticleColor;
using PT = RpPrtStdParticleTexCoords;
using PS = RpPrtStdParticleSize;
using PR = RpPrtStdParticleRotate;

namespace {

// Advances one batch of particles by a time step, drops the dead ones and writes the survivors'
// attributes into the emitter's particle tank. For each chunk, DMA brings the particles into the
// scratchpad, one flag per particle records who lives, and each active stream's pass fills the
// shared output area and sends it to main memory before the next begins. The ageing pass comes
// last, since the others read the old ages and uncompacted records. Force, time step, emitter
// position, bound and transform sit in a control block above the staging area, and stream cursors
// carry over from chunk to chunk.
constexpr u32 STAGING = 0x3D60;              // particle buffer and output area
constexpr u32 CTRL_MATRIX = PRT_SPR + 0x3EE0;
constexpr Global<float> prtRotationWrap{0x3C8A58};  // C: the half turn of the rotation wrap

// Registers of the passes.
enum : u32 {
    // R_CTRL holds the force in xyz and the time step in w, R_EPOS the emitter position. Both are
    // loaded once before the chunk loop, so a pass must leave them alone.
    R_PRT = 1, R_T = 2, R_TMP = 3, R_DIST = 4, R_SUM = 5, R_START = 6, R_DELTA = 7, R_OUT = 8, R_INT = 9,
    R_FDT = 10, R_CTRL = 11, R_EPOS = 12, R_BOUND = 13, R_VEL = 14, R_ONE = 19, R_M = 20, R_TM = 24,
    R_SCALE = 28, R_NSIZE = 29, R_SIZE0 = 30, R_SIZE1 = 31
};

// The passes work on the scratchpad: its quadwords and words are moved
// straight between the host block and the VF registers, with the guest
// access kept for any address outside it.
inline void lq(EeCtx* c, u32 vf, u32 addr) {
    addr &= ~15u;
    if (!rt_is_spr(addr)) return lqc2(c, vf, addr);
    if (vf) std::memcpy(c->vf[vf], rt_spr + (addr & (RT_SPR_SIZE - 1)), 16);
}
inline void sq(EeCtx* c, u32 vf, u32 addr) {
    addr &= ~15u;
    if (!rt_is_spr(addr)) return sqc2(c, vf, addr);
    std::memcpy(rt_spr + (addr & (RT_SPR_SIZE - 1)), c->vf[vf], 16);
}
template <class T>
inline T sld(EeCtx* c, u32 a) {
    if (!rt_is_spr(a)) return ld<T>(c, a);
    T v;
    std::memcpy(&v, rt_spr + (a & (RT_SPR_SIZE - 1)), sizeof v);
    return v;
}
template <class T>
inline void sst(EeCtx* c, u32 a, T v) {
    if (!rt_is_spr(a)) return st<T>(c, a, v);
    std::memcpy(rt_spr + (a & (RT_SPR_SIZE - 1)), &v, sizeof v);
}

void xfer_to(EeCtx* c, u32 spr, u32 ram, u32 qwc) {
    if (qwc == 0) return;
    prt_spr_to(c, spr, ram, qwc);
    prt_spr_wait_to(c);
}
// Waits for the end of the transfer, so the output area can be reused at once. A count of 0, as
// for a chunk without survivors, starts none.
void xfer_from(EeCtx* c, u32 spr, u32 ram, u32 qwc) {
    if (qwc == 0) return;
    prt_spr_from(c, spr, ram, qwc);
    prt_spr_wait_from(c);
}

// A pass with interrupts off, counting survivors in VI1.
struct Pass {
    EeCtx* c;
    explicit Pass(EeCtx* c_) : c(c_) {
        // Interrupts stay off until end(), which reads VI1 before it turns them on again. There is
        // no destructor, so a path that leaves a pass without end() would keep them off. The DMA
        // transfers of the passes lie outside this span.
        sky_di(c);
        vu0_exec(c, viadd(1, 0, 0));
    }
    void count() { vu0_exec(c, viaddi(1, 1, 1)); }
    s32 end() {
        s32 k = (s32)vu0_cfc2(c, 1);
        sky_ei(c);
        return k;
    }
};

struct Stream {
    u32 rd = 0, wr = 0;   // cursors in main memory
    // 0 means that the tank lacks the attribute or does not have it in its write mask; the main
    // loop then skips the pass.
    s32 stride = 0;
    s32 index = -1;       // its entry in the tank block's arrays
};

struct Chunk {
    u32 buf;              // the particle buffer
    u32 out;              // the output area
    s32 n;                // particles of the chunk
    s32 ps;               // particle stride
    const u8* alive;      // 1 for each particle that lives on
};

u32 rec(const Chunk& k, s32 i) { return k.buf + (u32)i * (u32)k.ps; }

// t = min((age + dt) x invLifeTime, 1) into R_T.y, from the particle's
// standard block loaded whole (age in y, invLifeTime in w).
[[gnu::always_inline]] inline void life_fraction(EeCtx* c, u32 p) {
    lq(c, R_PRT, p);
    // With age 1.5, dt 0.5 and invLifeTime 0.25 this gives (1.5 + 0.5) x 0.25 = 0.5. The age in
    // the record is still the one from before this update.
    vu0_exec(c, vadd_bc(Y, R_T, R_PRT, R_CTRL, BC_W));
    vu0_exec(c, vmul_bc(Y, R_T, R_T, R_PRT, BC_W));
    // The w of VF0 is 1, which caps the fraction for a particle that passes its lifetime in this
    // step.
    vu0_exec(c, vmini_bc(Y, R_T, R_T, 0, BC_W));
}

// The copy pass of a stream without its particle property (E = 4 or 8),
// then the write-back. Returns the survivors.
s32 copy_pass(EeCtx* c, const Chunk& k, Stream& s, u32 e_size) {
    u32 A = k.out, w = s.wr & 15, per_q = 16 / e_size;
    // The write cursor may stand inside a quadword; the bytes before it belong to earlier output
    // and have to be there when the whole quadword is sent back.
    if (w) xfer_to(c, A, s.wr & ~15u, 1);
    // Whole quadwords are fetched, plus one for a read cursor that is not aligned. Five 4-byte
    // elements round up to 8, or 2 quadwords, and 3 are fetched.
    u32 rounded = ((u32)k.n + per_q - 1) / per_q * per_q;
    xfer_to(c, A + 16, s.rd & ~15u, rounded * (u32)s.stride / 16 + 1);
    // The input begins at least 16 bytes into the area and the output less than 16, and the output
    // never advances faster, so compacting in place does not overwrite unread elements. Both step
    // by e_size while the cursors move by stride, so the two must be equal.
    u32 src = A + 16 + (s.rd & 15), outp = A + w;
    s.rd += (u32)k.n * (u32)s.stride;
    Pass pass(c);
    for (s32 i = 0; i < k.n; i++) {
        for (u32 b = 0; b < e_size; b += 4) sst<u32>(c, outp + b, sld<u32>(c, src + b));
        src += e_size;
        if (k.alive[i]) {
            outp += e_size;
            pass.count();
        }
    }
    s32 kept = pass.end();
    // Fills the lanes after the last survivor, since write_back sends whole quadwords: they are
    // taken from the quadword where src stopped, at the same position within it.
    u32 from = (src & ~15u) + (outp & 15);
    for (u32 b = 0; b < (e_size == 4 ? 12u : 8u); b += 4) sst<u32>(c, outp + b, sld<u32>(c, from + b));
    return kept;
}

void write_back(EeCtx* c, const Chunk& k, Stream& s, u32 e_size, s32 kept) {
    u32 per_q = 16 / e_size, w = s.wr & 15;
    // Counts the elements from the start of the first quadword and rounds up. With w = 8, e_size =
    // 4 and 3 survivors, 2 + 3 = 5 becomes 8 elements, or 2 quadwords; the cursor still moves by
    // 12 bytes only, so the next chunk has to load the part-filled quadword again.
    u32 els = ((w / e_size) + (u32)kept + per_q - 1) / per_q * per_q;
    xfer_from(c, k.out, s.wr & ~15u, els * (u32)s.stride / 16);
    s.wr += (u32)kept * (u32)s.stride;
}

// The head of a stream's first output quadword when its write cursor is
// not aligned.
void head(EeCtx* c, const Chunk& k, Stream& s) {
    if (s.wr & 15) xfer_to(c, k.out, s.wr & ~15u, 1);
}

void colour_pass(EeCtx* c, const Chunk& k, Stream& s, s32 off) {
    s32 kept;
    if (off < 0) {
        kept = copy_pass(c, k, s, 4);
    } else {
        s.rd += (u32)k.n * (u32)s.stride;
        head(c, k, s);
        u32 outp = k.out + (s.wr & 15);
        Pass pass(c);
        for (s32 i = 0; i < k.n; i++) {
            u32 p = rec(k, i);
            life_fraction(c, p);
            lq(c, R_START, PC::startColor.at(p + (u32)off));
            lq(c, R_DELTA, PC::deltaColor.at(p + (u32)off));
            vu0_exec(c, vmul_bc(XYZW, R_OUT, R_DELTA, R_T, BC_Y));
            vu0_exec(c, vadd(XYZW, R_OUT, R_OUT, R_START));
            // The conversion truncates and the cast below keeps the low byte with no clamping, so
            // start + delta x t has to stay within 0 to 255. Start 255, delta -255 and t 0.5 give
            // 127.5, stored as 127.
            vu0_exec(c, vftoi0(XYZW, R_INT, R_OUT));
            for (u32 l = 0; l < 4; l++) sst<u8>(c, outp + l, (u8)float_bits(vf(c, R_INT, l)));
            if (k.alive[i]) {
                outp += 4;
                pass.count();
            }
        }
        kept = pass.end();
    }
    write_back(c, k, s, 4, kept);
}

void uv_pass(EeCtx* c, const Chunk& k, Stream& s, s32 off) {
    u32 outp = k.out;
    // Without the property the existing entries are compacted in place. The cursors go to the DMA
    // unmasked and entries are 16 bytes apart, so this pass needs quadword-aligned cursors and a
    // stride of 16.
    if (off < 0) xfer_to(c, k.out, s.rd, (u32)k.n * (u32)s.stride / 16);
    Pass pass(c);
    for (s32 i = 0; i < k.n; i++) {
        if (off >= 0) {
            if (!k.alive[i]) continue;
            u32 p = rec(k, i);
            life_fraction(c, p);
            lq(c, R_START, PT::startUV.at(p + (u32)off));
            lq(c, R_DELTA, PT::deltaUV.at(p + (u32)off));
            vu0_exec(c, vmul_bc(XYZW, R_OUT, R_DELTA, R_T, BC_Y));
            vu0_exec(c, vadd(XYZW, R_OUT, R_OUT, R_START));
            sq(c, R_OUT, outp);
        } else {
            lq(c, R_OUT, k.out + 16 * (u32)i);
            sq(c, R_OUT, outp);
            if (!k.alive[i]) continue;
        }
        outp += 16;
        pass.count();
    }
    s32 kept = pass.end();
    s.rd += (u32)k.n * (u32)s.stride;
    xfer_from(c, k.out, s.wr, (u32)kept * (u32)s.stride / 16);
    s.wr += (u32)kept * (u32)s.stride;
}

void size_pass(EeCtx* c, const Chunk& k, Stream& s, s32 off) {
    s32 kept;
    if (off < 0) {
        kept = copy_pass(c, k, s, 8);
    } else {
        s.rd += (u32)k.n * (u32)s.stride;
        head(c, k, s);
        u32 outp = k.out + (s.wr & 15);
        Pass pass(c);
        for (s32 i = 0; i < k.n; i++) {
            if (!k.alive[i]) continue;
            u32 p = rec(k, i);
            life_fraction(c, p);
            lq(c, R_SIZE0, PS::startSize.at(p + (u32)off));  // startSize in xy, deltaSize in zw
            vu0_exec(c, vmul_bc(Z | W, R_NSIZE, R_SIZE0, R_T, BC_Y));
            vu0_exec(c, vadd_bc(X, R_NSIZE, R_SIZE0, R_NSIZE, BC_Z));
            vu0_exec(c, vadd_bc(Y, R_NSIZE, R_SIZE0, R_NSIZE, BC_W));
            sst<float>(c, outp, vf(c, R_NSIZE, 0));
            sst<float>(c, outp + 4, vf(c, R_NSIZE, 1));
            outp += 8;
            pass.count();
        }
        kept = pass.end();
    }
    write_back(c, k, s, 8, kept);
}

void rotation_pass(EeCtx* c, const Chunk& k, Stream& s, s32 off, float dt) {
    s32 kept;
    if (off < 0) {
        kept = copy_pass(c, k, s, 4);
    } else {
        s.rd += (u32)k.n * (u32)s.stride;
        head(c, k, s);
        float C = prtRotationWrap.get(c), C2 = fpu_add(C, C);
        // Lands in the x word of the bound's quadword. Only its w carries the bound, so the value
        // collected so far is kept.
        st<float>(c, PRT_SPR + 0x3EA0, C);
        u32 outp = k.out + (s.wr & 15);
        Pass pass(c);
        for (s32 i = 0; i < k.n; i++) {
            if (!k.alive[i]) continue;
            u32 p = rec(k, i);
            u32 r = p + (u32)off;
            float u = fpu_mul(fpu_add(PB::age.get(c, p), dt), PB::invLifeTime.get(c, p));
            float a = fpu_add(PR::startRotation.get(c, r), fpu_mul(PR::deltaRotation.get(c, r), u));
            // Brings the angle into -C to C by one full turn at most: 1.25 C becomes -0.75 C, and
            // C itself becomes -C.
            if (!(a < C)) a = fpu_sub(a, C2);
            else if (a < -C) a = fpu_add(a, C2);
            sst<float>(c, outp, a);
            outp += 4;
            pass.count();
        }
        kept = pass.end();
    }
    write_back(c, k, s, 4, kept);
}

// The squared distance of register reg's xyz from the emitter position,
// into the bound's w when larger. Inlined, so that its macro words are
// constants.
[[gnu::always_inline]] inline void bound_of(EeCtx* c, u32 reg) {
    vu0_exec(c, vsub(XYZ, R_DIST, reg, R_EPOS));
    vu0_exec(c, vmul(XYZ, R_DIST, R_DIST, R_DIST));
    vu0_exec(c, vadd_bc(X, R_SUM, R_DIST, R_DIST, BC_Y));
    vu0_exec(c, vadd_bc(X, R_SUM, R_SUM, R_DIST, BC_Z));
    vu0_exec(c, vmax_bc(W, R_BOUND, R_BOUND, R_SUM, BC_X));
}

void position_pass(EeCtx* c, const Chunk& k, Stream& s, s32 vel_off, s32 mat_off, s32 size_off) {
    xfer_to(c, k.out, s.rd, (u32)k.n * (u32)s.stride / 16);
    s.rd += (u32)k.n * (u32)s.stride;
    // With a matrix property each particle supplies its own transform, so src moves one record per
    // turn; otherwise the shared matrix is used and src stays put. The step sits in the loop
    // header so that a dead particle's continue still takes it.
    u32 src = mat_off >= 0 ? rec(k, 0) + (u32)mat_off : CTRL_MATRIX;
    u32 advance = mat_off >= 0 ? (u32)k.ps : 0;
    // Force x time step, once per chunk.
    vu0_exec(c, vmul_bc(XYZ, R_FDT, R_CTRL, R_CTRL, BC_W));
    lq(c, R_BOUND, PRT_SPR + 0x3EA0);
    s32 kept = k.n;
    if (s.stride == 16 || s.stride == 64) {
        u32 outp = k.out;
        Pass pass(c);
        for (s32 i = 0; i < k.n; i++, src += advance) {
            u32 p = rec(k, i), entry = k.out + (u32)i * (u32)s.stride;
            // Without a velocity property the velocity is 0 and nothing is
            // written back.
            if (vel_off >= 0) lq(c, R_VEL, p + (u32)vel_off);
            else for (u32 l = 0; l < 4; l++) vf(c, R_VEL, l) = 0.0f;
            if (s.stride == 16) {
                // Velocity changes first and the new velocity moves the particle: from rest, a
                // force of 10 and dt 0.1 give velocity 1 and a move of 0.1.
                vu0_exec(c, vadd(XYZ, R_VEL, R_VEL, R_FDT));
                lq(c, R_TMP, entry);
                vu0_exec(c, vmul_bc(XYZ, R_OUT, R_VEL, R_CTRL, BC_W));
                vu0_exec(c, vadd(XYZ, R_TMP, R_TMP, R_OUT));
                if (!k.alive[i]) continue;
                if (vel_off >= 0) sq(c, R_VEL, p + (u32)vel_off);
                sq(c, R_TMP, outp);
                bound_of(c, R_TMP);
                outp += 16;
            } else {
                if (!k.alive[i]) continue;
                vu0_exec(c, vadd(XYZ, R_VEL, R_VEL, R_FDT));
                vf(c, R_VEL, 3) = vf(c, R_CTRL, 3);
                for (u32 r = 0; r < 4; r++) {
                    lq(c, R_M + r, src + 16 * r);
                    lq(c, R_TM + r, entry + 16 * r);
                }
                if (size_off >= 0) {
                    u32 sb = p + (u32)size_off;
                    life_fraction(c, p);
                    lq(c, R_SIZE0, PS::startSize.at(sb));    // startSize, deltaSize
                    lq(c, R_SIZE1, PS::currentSize.at(sb));  // currentSize, invCurrentSize
                    vu0_exec(c, vmul_bc(Z | W, R_NSIZE, R_SIZE0, R_T, BC_Y));
                    vu0_exec(c, vadd_bc(X, R_NSIZE, R_SIZE0, R_NSIZE, BC_Z));
                    vu0_exec(c, vadd_bc(Y, R_NSIZE, R_SIZE0, R_NSIZE, BC_W));
                    // The tank matrix already contains the current size, so it is scaled by new
                    // size over current: current 2 (inverse 0.5) and new 3 give 1.5. The new size
                    // and its inverse must then be stored, or the next update would scale from the
                    // wrong base.
                    vu0_exec(c, vmul_bc(X, R_SCALE, R_NSIZE, R_SIZE1, BC_Z));
                    vu0_exec(c, vmul_bc(Y, R_SCALE, R_NSIZE, R_SIZE1, BC_W));
                    vu0_exec(c, vmul_bc(XYZ, R_TM + 0, R_TM + 0, R_SCALE, BC_X));
                    vu0_exec(c, vmul_bc(XYZ, R_TM + 1, R_TM + 1, R_SCALE, BC_Y));
                    // currentSize = new size; invCurrentSize = its reciprocals.
                    vu0_exec(c, vadd(X | Y, R_SIZE1, R_NSIZE, 0));
                    // Together with the next line this sets all four lanes to 1, so that vmulq can
                    // put the quotient into a single lane. There is one Q register, so each
                    // quotient is used before the next division.
                    vu0_exec(c, vadd_bc(XYZ, R_ONE, 0, 0, BC_W));
                    vu0_exec(c, vmul_bc(W, R_ONE, 0, 0, BC_W));
                    vu0_exec(c, vdiv(0, BC_W, R_NSIZE, BC_X));
                    vu0_exec(c, vmulq(Z, R_SIZE1, R_ONE));
                    vu0_exec(c, vdiv(0, BC_W, R_NSIZE, BC_Y));
                    vu0_exec(c, vmulq(W, R_SIZE1, R_ONE));
                    sq(c, R_SIZE0, PS::startSize.at(sb));
                    sq(c, R_SIZE1, PS::currentSize.at(sb));
                }
#pragma GCC unroll 3
                // Multiplies rows 0 to 2 by the transform's 3x3 part. The row is source and
                // destination at once, which works because the last step reads z before it writes.
                for (u32 r = 0; r < 3; r++) {
                    u32 t = R_TM + r;
                    vu0_exec(c, vmula_bc(XYZ, R_M + 0, t, BC_X));
                    vu0_exec(c, vmadda_bc(XYZ, R_M + 1, t, BC_Y));
                    vu0_exec(c, vmadd_bc(XYZ, t, R_M + 2, t, BC_Z));
                }
                // The position is only shifted by the transform's fourth row, not rotated, so a
                // particle turns about its own place.
                vu0_exec(c, vadd(XYZ, R_TM + 3, R_TM + 3, R_M + 3));
                vu0_exec(c, vmul_bc(XYZ, R_OUT, R_VEL, R_CTRL, BC_W));
                vu0_exec(c, vadd(XYZ, R_TM + 3, R_TM + 3, R_OUT));
                if (vel_off >= 0) sq(c, R_VEL, p + (u32)vel_off);
                for (u32 r = 0; r < 4; r++) sq(c, R_TM + r, outp + 16 * r);
                bound_of(c, R_TM + 3);
                outp += 64;
            }
            pass.count();
        }
        kept = pass.end();
    }
    sq(c, R_BOUND, PRT_SPR + 0x3EA0);
    xfer_from(c, k.out, s.wr, (u32)kept * (u32)s.stride / 16);
    s.wr += (u32)kept * (u32)s.stride;
}

}  // namespace

GAME_FUNC(_rpPrtStdParticleStdUpdateSky, 0x1504A0, SIZE_UNKNOWN) {
    enter(c, 0x1504A0);
    u32 e = arg(c, 0), batch = arg(c, 1), data = arg(c, 2);
    call(c, addr_of::_rpPrtStdParticleStdUpdateSky, addr_of::_rwDMAFreeSPR);
    s32 so = G::emitterPropOffsets.get(c, PRT_ECACHE_STANDARD), to = G::emitterPropOffsets.get(c, PRT_ECACHE_PTANK),
        mo = G::emitterPropOffsets.get(c, PRT_ECACHE_MATRIX);
    u32 tank = to >= 0 ? e + (u32)to : 0;
    // The transform of tank matrices.
    if (mo >= 0) {
        copy_words(c, CTRL_MATRIX, e + (u32)mo, 64);
    } else {
        const float id[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
        for (u32 i = 0; i < 16; i++) st<float>(c, CTRL_MATRIX + 4 * i, id[i]);
        st<u32>(c, CTRL_MATRIX + 12, 0x20003);
    }
    // Streams: pm (position or matrix), colour, uv, size, rotation.
    enum { PM, COL, UV, SIZE, ROT, NSTREAMS };
    Stream str[NSTREAMS];
    s32 largest = 0;
    if (tank) {
        u32 flags = T::attribFlags.get(c, tank), mask = T::writeMask.get(c, tank);
        struct F { u32 flag; int s; };
        const F order[6] = {{0x1, PM}, {0x2, COL}, {0x4, SIZE}, {0x8, PM}, {0x20, ROT}, {0x80, UV}};
        s32 k = 0;
        // The cursor arrays hold entries just for the attributes whose flag is set, in this order.
        // Flags 0x2, 0x4 and 0x80 give colour entry 0, size 1 and UV 2. The write-back after the
        // chunk loop has to count the same way.
        for (auto& o : order) {
            if (!(flags & o.flag)) continue;
            Stream& s = str[o.s];
            s.index = k;
            s.rd = ld<u32>(c, T::readCursors.get(c, tank) + 4u * (u32)k);
            s.wr = ld<u32>(c, T::writeCursors.get(c, tank) + 4u * (u32)k);
            s.stride = (mask & o.flag) ? ld<s32>(c, T::cursorStrides.get(c, tank) + 4u * (u32)k) : 0;
            k++;
        }
        for (auto& s : str)
            if (s.stride > 0) largest = std::max(largest, s.stride);
    }
    s32 ps = RpPrtStdPClass::dataSize.get(c, E::particleClass.get(c, e));
    s32 remaining = B::liveCount.get(c, batch);
    // Both cursors start at the same place: survivors are packed towards the front of the batch,
    // and wcur never passes rcur.
    u32 rcur = batch + (u32)B::dataOffset.get(c, batch), wcur = rcur;
    // Four particles must fit the staging area; when they do not, the batch
    // is left as it is (forcing four would overrun the control block).
    s64 per = (s64)largest + ps;
    if (per <= 0 || 4 * per > STAGING) return ret(c, batch);
    // Rounded down to a multiple of 4. With 160-byte particles and 64-byte entries, 15712 / 224 =
    // 70 becomes 68 particles.
    s32 capacity = (s32)((STAGING / (u32)per) & ~3u);
    float dt = ld<float>(c, data);
    u32 std_ = so >= 0 ? e + (u32)so : 0;
    for (u32 i = 0; i < 3; i++)
        st<float>(c, PRT_SPR + 0x3E90 + 4 * i, std_ ? RpPrtStdEmitterStandard::force.get(c, std_, i) : 0.0f);
    st<float>(c, PRT_SPR + 0x3E9C, dt);
    for (u32 i = 0; i < 16; i += 4) st<u32>(c, PRT_SPR + 0x3EA0 + i, 0);
    u32 ltm = std_ ? RpPrtStdEmitterStandard::frameLtm.get(c, std_) : 0;
    // Offset 48 is the matrix's fourth row, its translation; without a standard property or matrix
    // the distances are measured from the origin.
    for (u32 i = 0; i < 3; i++) st<float>(c, PRT_SPR + 0x3EB0 + 4 * i, ltm ? ld<float>(c, ltm + 48 + 4 * i) : 0.0f);
    st<float>(c, PRT_SPR + 0x3EBC, 0.0f);
    lqc2(c, R_CTRL, PRT_SPR + 0x3E90);
    lqc2(c, R_EPOS, PRT_SPR + 0x3EB0);
    // Earlier transfers must be finished before the channels are reused, and FlushCache(0) writes
    // the data cache back, because DMA reads main memory.
    prt_spr_wait_to(c);
    prt_spr_wait_from(c);
    call(c, addr_of::_rpPrtStdParticleStdUpdateSky, FlushCache, 0);
    const s32 off_col = G::particlePropOffsets.get(c, PRT_PCACHE_COLOR),
              off_uv = G::particlePropOffsets.get(c, PRT_PCACHE_TEXCOORDS),
              off_size = G::particlePropOffsets.get(c, PRT_PCACHE_SIZE),
              off_rot = G::particlePropOffsets.get(c, PRT_PCACHE_ROTATE),
              off_vel = G::particlePropOffsets.get(c, PRT_PCACHE_VELOCITY),
              off_mat = G::particlePropOffsets.get(c, PRT_PCACHE_MATRIX);
    s32 survivors = 0;
    std::vector<u8> alive((size_t)std::min(capacity, std::max(remaining, 0)));
    while (remaining > 0) {
        Chunk k;
        k.n = std::min(capacity, remaining);
        k.ps = ps;
        k.buf = PRT_SPR;
        k.out = PRT_SPR + (u32)capacity * (u32)ps;
        xfer_to(c, k.buf, rcur, (u32)k.n * (u32)ps / 16);
        // Tested against the age before dt is added. With lifeTime 1.0, age 0.95 and dt 0.1 the
        // particle survives this update at t = 1, ages to 1.05 and is dropped by the next.
        for (s32 i = 0; i < k.n; i++)
            alive[(size_t)i] = !(sld<float>(c, PB::lifeTime.at(rec(k, i))) <= sld<float>(c, PB::age.at(rec(k, i))));
        k.alive = alive.data();
        if (str[COL].stride > 0) colour_pass(c, k, str[COL], off_col);
        if (str[UV].stride > 0) uv_pass(c, k, str[UV], off_uv);
        if (str[SIZE].stride > 0) size_pass(c, k, str[SIZE], off_size);
        if (str[ROT].stride > 0) rotation_pass(c, k, str[ROT], off_rot, dt);
        // Updates velocity and current size inside the buffered records, so it has to run before
        // the compaction, which sends those records back.
        if (str[PM].stride > 0) position_pass(c, k, str[PM], off_vel, off_mat, off_size);
        // Ageing and compaction.
        s32 kept;
        {
            Pass pass(c);
            u32 to_ = k.buf;
            for (s32 i = 0; i < k.n; i++) {
                if (!k.alive[(size_t)i]) continue;
                u32 p = rec(k, i);
                sst<float>(c, PB::age.at(p), fpu_add(sld<float>(c, PB::age.at(p)), dt));
                if (to_ != p)
                    for (u32 b = 0; b < (u32)ps; b += 16) sst<u128>(c, to_ + b, sld<u128>(c, p + b));
                to_ += (u32)ps;
                pass.count();
            }
            kept = pass.end();
        }
        xfer_from(c, k.buf, wcur, (u32)kept * (u32)ps / 16);
        wcur += (u32)kept * (u32)ps;
        rcur += (u32)k.n * (u32)ps;
        survivors += kept;
        remaining -= k.n;
        preempt(c);
    }
    B::liveCount.set(c, batch, survivors);
    if (tank) {
        // Added to, not set, so that several batches add up; the render callback draws nothing
        // while this is 0.
        T::writtenCount.set(c, tank, add32(T::writtenCount.get(c, tank), survivors));
        u32 flags = T::attribFlags.get(c, tank);
        const u32 order[6] = {0x1, 0x2, 0x4, 0x8, 0x20, 0x80};
        const int which[6] = {PM, COL, SIZE, PM, ROT, UV};
        u32 k = 0;
        for (u32 j = 0; j < 6; j++) {
            if (!(flags & order[j])) continue;
            st<u32>(c, T::readCursors.get(c, tank) + 4 * k, str[which[j]].rd);
            st<u32>(c, T::writeCursors.get(c, tank) + 4 * k, str[which[j]].wr);
            k++;
        }
    }
    float bound = ld<float>(c, PRT_SPR + 0x3EAC);
    // The stored value is the squared distance, and it only grows here.
    if (E::boundRadius.get(c, e) < bound) E::boundRadius.set(c, e, bound);
    call(c, addr_of::_rpPrtStdParticleStdUpdateSky, FlushCache, 0);
    ret(c, batch);
}

GAME_FUNC(RpPrtStdParticleStdUpdateSkyCB, 0x1560B0, SIZE_UNKNOWN) {
    enter(c, 0x1560B0);
    // Passes its three arguments on and returns the batch, also when the update left it untouched.
    ret(c, call<u32>(c, addr_of::RpPrtStdParticleStdUpdateSkyCB, addr_of::_rpPrtStdParticleStdUpdateSky, arg(c, 0),
                     arg(c, 1), arg(c, 2)));
}

// A second table entry inside the size-scaled matrix loop, entered with the
// registers of a running update: nothing calls it.
GAME_LABEL(_rpPrtStdParticleStdUpdateSky_255c, _rpPrtStdParticleStdUpdateSky, 0x1529FC) {
    rt_fatal(c, "_rpPrtStdParticleStdUpdateSky+0x255c entered by a jump: the matrix loop cannot be resumed");
}
