// The vector-unit interpreter: decoding, the pair step with its pipelines,
// flag history, branch and end delays, the lower instructions, and the
// microprogram start with its diagnostics.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime/ee/cpu.h"
#include "runtime/gs/gsrec.h"
#include "runtime/ee/kernel.h"
#include "runtime/ee/prof.h"
#include "runtime/dma/vu_internal.h"

// ---- Decoding -------------------------------------------------------------

static void vu_decode_lower(VuDec* d, u32 w) {
    d->lit = (u8)vu_it(w);
    d->lis = (u8)vu_is(w);
    d->lid = (u8)vu_id(w);
    d->lfs = (u8)vu_fs(w);
    d->lft = (u8)vu_ft(w);
    d->ldest = (u8)vu_dest(w);
    d->lfsf = (u8)vu_fsf(w);
    d->lftf = (u8)vu_ftf(w);
    d->limm = 0;
    d->lk = 0xFF;
    u32 op = w >> 25;
    if (op < 0x30) {
        d->lk = (u8)op;
        if (op >= 0x08 && op <= 0x09) d->limm = (s32)vu_imm15(w);
        else if (op >= 0x10 && op <= 0x13) d->limm = (s32)vu_imm24(w);
        else if (op >= 0x14 && op <= 0x17) d->limm = (s32)vu_imm12(w);
        else d->limm = vu_imm11(w);
        return;
    }
    if (op != 0x40) return;
    u32 f = w & 0x3F;
    if (f >= 0x3C) {
        d->lk = (u8)(0x40 + vu_ext(w));
        return;
    }
    if (f == 0x30 || f == 0x31 || f == 0x32 || f == 0x34 || f == 0x35) {
        d->lk = (u8)f;
        if (f == 0x32) d->limm = vu_imm5(w);
    }
}

// Upper kinds of the interpreter's dispatch: sixteen entries per operation
// and operand shape (the kind times 16), one for each combination of the
// four variant bits, so that the kind indexes the loop's table of handlers.
enum : u16 {
    UK_NONE = 0,
    UK_FMAC_V = 1 << 4,   // + 16 * FMAC op, second operand a whole vector
    UK_FMAC_B = 8 << 4,   // + 16 * FMAC op, second operand one float broadcast
    UK_OPMULA = 15 << 4,
    UK_OPMSUB = 16 << 4,
    UK_ITOF = 17 << 4,
    UK_FTOI = 18 << 4,
    UK_ABS = 19 << 4,
    UK_CLIP = 20 << 4,
    UK_KINDS = 21 << 4,
    UK_ALONE = 1,  // added when the lower word is NOP
    UK_FULL = 2,   // added when the result writes all four lanes
    UK_ACC = 4,    // added when the result goes to ACC (held in a register by the loop)
    UK_DEAD = 8,   // added by the pair loop when nobody sees the MAC and Z/S bits set (fdead)
};
// Lower cases beyond the opcodes: the pair loads I, or the lower word is NOP.
constexpr u8 LK_ILOAD = 0xFE, LK_NOP = 0xFF;
// DIV, SQRT and RSQRT whose result goes to Q at once (set by the pair loop,
// see q_waited).
constexpr u8 LK_QNOW = 0xC0;

static void vu_decode_fields(VuDec* d, u32 lw, u32 uw);

static u16 vf_off(u32 r, u32 lane = 0) { return (u16)(offsetof(Vu, vf) + r * 16 + lane * 4); }

void vu_decode(VuDec* d, u32 lw, u32 uw) {
    vu_decode_fields(d, lw, uw);
    d->lk2 = d->ibit ? LK_ILOAD : d->lower_nop ? LK_NOP : d->lk;
    d->uk = UK_NONE;
    d->ua = vf_off(d->fs);
    d->ub = vf_off(d->ft);
    d->ud = vf_off(0);
    d->umask = 0;
    d->fmask = 0;
    // Results for VF00 go nowhere: the write keeps VF00 under a zero mask.
    auto to = [d](u16 off, u32 reg, u32 mask) {
        if (reg) d->ud = off, d->umask = (u8)mask;
    };
    switch (d->cls) {
    case 1:
        d->uk = (u16)((d->src == 0 ? UK_FMAC_V : UK_FMAC_B) + 16 * d->op);
        if (d->src == 1) d->ub = vf_off(d->ft, d->bc);
        else if (d->src == 2) d->ub = (u16)offsetof(Vu, i);
        else if (d->src == 3) d->ub = (u16)offsetof(Vu, q);
        if (d->op < 5) d->fmask = (u8)(vu_rev4(d->dest) * 0x11);
        if (d->to_acc) to((u16)offsetof(Vu, acc), 1, d->dest);
        else to(vf_off(d->fd), d->fd, d->dest);
        break;
    case 2: case 3:
        d->uk = d->cls == 2 ? UK_OPMSUB : UK_OPMULA;
        d->fmask = (u8)(vu_rev4(14) * 0x11);
        if (d->cls == 3) to((u16)offsetof(Vu, acc), 1, 14);
        else to(vf_off(d->fd), d->fd, 14);
        break;
    case 4: case 5: case 6:
        d->uk = d->cls == 4 ? UK_ITOF : d->cls == 5 ? UK_FTOI : UK_ABS;
        to(vf_off(d->ft), d->ft, d->dest);
        break;
    case 7: d->uk = UK_CLIP; break;
    default: break;
    }
    if (d->lk2 == LK_NOP) d->uk |= UK_ALONE;
    if (d->umask == 15 && d->uk != UK_CLIP && d->uk != (UK_CLIP | UK_ALONE)) d->uk |= UK_FULL;
    if (d->umask && d->ud == offsetof(Vu, acc)) d->uk |= UK_ACC;
}

static void vu_decode_fields(VuDec* d, u32 lw, u32 uw) {
    std::memset(d, 0, sizeof *d);
    d->lower = lw;
    d->upper = uw;
    d->ibit = (uw >> 31) & 1;
    d->ebit = (uw >> 30) & 1;
    d->lower_nop = lw == 0x8000033C && !d->ibit;
    d->dest = (u8)vu_dest(uw);
    d->fs = (u8)vu_fs(uw);
    d->ft = (u8)vu_ft(uw);
    d->fd = (u8)vu_fd(uw);
    d->bc = uw & 3;
    d->valid = 1;
    vu_decode_lower(d, lw);
    static const u8 bc_ops[7] = {0, 1, 2, 3, 5, 6, 4};  // add sub madd msub max mini mul
    auto fmac = [d](int op, int src) {
        d->cls = 1;
        d->op = (u8)op;
        d->src = (u8)src;
    };
    u32 op = uw & 0x3F;
    if (op < 0x1C) {
        fmac(bc_ops[op >> 2], 1);
        return;
    }
    switch (op) {
    case 0x1C: fmac(4, 3); return;
    case 0x1D: fmac(5, 2); return;
    case 0x1E: fmac(4, 2); return;
    case 0x1F: fmac(6, 2); return;
    case 0x20: fmac(0, 3); return;
    case 0x21: fmac(2, 3); return;
    case 0x22: fmac(0, 2); return;
    case 0x23: fmac(2, 2); return;
    case 0x24: fmac(1, 3); return;
    case 0x25: fmac(3, 3); return;
    case 0x26: fmac(1, 2); return;
    case 0x27: fmac(3, 2); return;
    case 0x28: fmac(0, 0); return;
    case 0x29: fmac(2, 0); return;
    case 0x2A: fmac(4, 0); return;
    case 0x2B: fmac(5, 0); return;
    case 0x2C: fmac(1, 0); return;
    case 0x2D: fmac(3, 0); return;
    case 0x2E: d->cls = 2; return;
    case 0x2F: fmac(6, 0); return;
    case 0x3C: case 0x3D: case 0x3E: case 0x3F: break;
    default: return;
    }
    u32 e = vu_ext(uw);
    d->to_acc = 1;
    d->bc = e & 3;
    if (e < 16) { fmac(bc_ops[e >> 2], 1); return; }
    if (e >= 24 && e < 28) { fmac(4, 1); return; }
    switch (e) {
    case 16: case 17: case 18: case 19: d->cls = 4; d->variant = e & 3; d->to_acc = 0; return;
    case 20: case 21: case 22: case 23: d->cls = 5; d->variant = e & 3; d->to_acc = 0; return;
    case 28: fmac(4, 3); return;
    case 29: d->cls = 6; d->to_acc = 0; return;
    case 30: fmac(4, 2); return;
    case 31: d->cls = 7; d->to_acc = 0; return;
    case 32: fmac(0, 3); return;
    case 33: fmac(2, 3); return;
    case 34: fmac(0, 2); return;
    case 35: fmac(2, 2); return;
    case 36: fmac(1, 3); return;
    case 37: fmac(3, 3); return;
    case 38: fmac(1, 2); return;
    case 39: fmac(3, 2); return;
    case 40: fmac(0, 0); return;
    case 41: fmac(2, 0); return;
    case 42: fmac(4, 0); return;
    case 44: fmac(1, 0); return;
    case 45: fmac(3, 0); return;
    case 46: d->cls = 3; return;
    default: d->to_acc = 0; return;
    }
}

// ---- Register helpers -----------------------------------------------------

static inline __m128 ld(const float* p) { return _mm_load_ps(p); }

static const __m128 lane_masks[16] = {
#define M(b) _mm_castsi128_ps(_mm_set_epi32(((b) & 1) ? -1 : 0, ((b) & 2) ? -1 : 0, ((b) & 4) ? -1 : 0, ((b) & 8) ? -1 : 0))
    M(0), M(1), M(2), M(3), M(4), M(5), M(6), M(7),
    M(8), M(9), M(10), M(11), M(12), M(13), M(14), M(15),
#undef M
};

// Writes the lanes of x under dest (bit 3 = x) into dst.
static inline void put(float* dst, __m128 x, u32 dest) {
    if (dest == 15) _mm_store_ps(dst, x);
    else if (dest) _mm_store_ps(dst, _mm_blendv_ps(ld(dst), x, lane_masks[dest]));
}
static inline void put_vf(Vu* v, u32 r, __m128 x, u32 dest) {
    if (r) put(v->vf[r], x, dest);
}
static inline void set_vi(Vu* v, u32 r, u32 val) {
    if (r) v->vi[r] = (u16)val;
}
static inline float* data_qw(Vu* v, u32 index) {
    return (float*)(v->data_ptr + ((index * 16) & v->data_mask));
}
// data_qw of a unit whose data memory is its own array (UNIT 0 or 1, as
// interpret() checks before it picks the loop), -1 for any.
template <int UNIT>
static inline float* data_qw_of(Vu* v, u32 index) {
    if (UNIT == 1) return (float*)(vu1_mem + ((index * 16) & (VU1_MEM_SIZE - 1)));
    if (UNIT == 0) return (float*)(vu0_mem + ((index * 16) & (VU0_MEM_SIZE - 1)));
    return data_qw(v, index);
}
static inline void fill_history(Vu* v) {
    for (int k = 0; k < 4; k++) {
        v->fl_mac[k] = v->mac;
        v->fl_status[k] = v->status;
        v->fl_clip[k] = v->clip;
    }
}

// ---- Lower instructions ---------------------------------------------------

// First sight of each undefined extended code (either unit).
static std::atomic<u32> unknown_seen[128];

int vu_lower(Vu* v, u32 w, u32 addr, u32* target) {
    u32 it = vu_it(w), is = vu_is(w), dest = vu_dest(w);
    u32 ft = vu_ft(w), fs = vu_fs(w);
    const u32 seen_mac = v->fl_mac[v->fl_pos & 3];
    const u32 seen_status = v->fl_status[v->fl_pos & 3];
    const u32 seen_clip = v->fl_clip[v->fl_pos & 3];
    switch (w >> 25) {
    case 0x00: put_vf(v, ft, ld(data_qw(v, (u32)(vu_imm11(w) + v->vi[is]))), dest); return 0;
    case 0x01: put(data_qw(v, (u32)(vu_imm11(w) + v->vi[it])), ld(v->vf[fs]), dest); return 0;
    case 0x04:
        if (dest) set_vi(v, it, vu_word(data_qw(v, (u32)(vu_imm11(w) + v->vi[is])), vu_first_lane(dest)));
        return 0;
    case 0x05: {
        float* q = data_qw(v, (u32)(vu_imm11(w) + v->vi[is]));
        for (u32 l = 0; l < 4; l++)
            if (dest & (8 >> l)) vu_set_word(q, l, v->vi[it]);
        return 0;
    }
    case 0x08: set_vi(v, it, v->vi[is] + vu_imm15(w)); return 0;
    case 0x09: set_vi(v, it, v->vi[is] - vu_imm15(w)); return 0;
    case 0x10: set_vi(v, 1, (seen_clip & 0xFFFFFF) == vu_imm24(w)); return 0;
    case 0x11: v->clip = vu_imm24(w); fill_history(v); return 0;
    case 0x12: set_vi(v, 1, (seen_clip & vu_imm24(w)) != 0); return 0;
    case 0x13: set_vi(v, 1, ((seen_clip | vu_imm24(w)) & 0xFFFFFF) == 0xFFFFFF); return 0;
    case 0x14: set_vi(v, it, (seen_status & 0xFFF) == vu_imm12(w)); return 0;
    case 0x15: v->status = (v->status & 0x3F) | (vu_imm12(w) & 0xFC0); fill_history(v); return 0;
    case 0x16: set_vi(v, it, seen_status & vu_imm12(w)); return 0;
    case 0x17: set_vi(v, it, seen_status | vu_imm12(w)); return 0;
    case 0x18: set_vi(v, it, (seen_mac & 0xFFFF) == v->vi[is]); return 0;
    case 0x1A: set_vi(v, it, seen_mac & v->vi[is]); return 0;
    case 0x1B: set_vi(v, it, seen_mac | v->vi[is]); return 0;
    case 0x1C: set_vi(v, it, seen_clip & 0xFFF); return 0;
    case 0x20: *target = addr + 8 + (u32)vu_imm11(w) * 8; return 1;
    case 0x21:
        *target = addr + 8 + (u32)vu_imm11(w) * 8;
        set_vi(v, it, (addr + 16) / 8);
        return 1;
    case 0x24: *target = (u32)v->vi[is] * 8; return 1;
    case 0x25:
        *target = (u32)v->vi[is] * 8;
        set_vi(v, it, (addr + 16) / 8);
        return 1;
    case 0x28: case 0x29: case 0x2C: case 0x2D: case 0x2E: case 0x2F: {
        s16 a = (s16)v->vi[is];
        bool t;
        switch (w >> 25) {
        case 0x28: t = v->vi[it] == v->vi[is]; break;
        case 0x29: t = v->vi[it] != v->vi[is]; break;
        case 0x2C: t = a < 0; break;
        case 0x2D: t = a > 0; break;
        case 0x2E: t = a <= 0; break;
        default: t = a >= 0; break;
        }
        if (!t) return 0;
        *target = addr + 8 + (u32)vu_imm11(w) * 8;
        return 1;
    }
    case 0x40: break;
    default: return 0;
    }
    u32 id = vu_id(w);
    switch (w & 0x3F) {
    case 0x30: set_vi(v, id, v->vi[is] + v->vi[it]); return 0;
    case 0x31: set_vi(v, id, v->vi[is] - v->vi[it]); return 0;
    case 0x32: set_vi(v, it, v->vi[is] + (u32)vu_imm5(w)); return 0;
    case 0x34: set_vi(v, id, v->vi[is] & v->vi[it]); return 0;
    case 0x35: set_vi(v, id, v->vi[is] | v->vi[it]); return 0;
    case 0x3C: case 0x3D: case 0x3E: case 0x3F: break;
    default: return 0;
    }
    u32 e = vu_ext(w);
    const float* fsv = v->vf[fs];
    u32 fsf = vu_fsf(w), ftf = vu_ftf(w);
    switch (e) {
    case 48: put_vf(v, ft, ld(fsv), dest); return 0;
    case 49: {
        __m128 x = ld(fsv);
        put_vf(v, ft, _mm_shuffle_ps(x, x, _MM_SHUFFLE(0, 3, 2, 1)), dest);
        return 0;
    }
    case 52: put_vf(v, ft, ld(data_qw(v, v->vi[is])), dest); set_vi(v, is, v->vi[is] + 1); return 0;
    case 53: put(data_qw(v, v->vi[it]), ld(fsv), dest); set_vi(v, it, v->vi[it] + 1); return 0;
    case 54: {
        u32 a = (v->vi[is] - 1u) & 0xFFFF;
        set_vi(v, is, a);
        put_vf(v, ft, ld(data_qw(v, a)), dest);
        return 0;
    }
    case 55: {
        u32 a = (v->vi[it] - 1u) & 0xFFFF;
        set_vi(v, it, a);
        put(data_qw(v, a), ld(fsv), dest);
        return 0;
    }
    case 56: v->q_next = vu_q_div(fsv[fsf], v->vf[ft][ftf]); v->q_wait = 7; return 0;
    case 57: v->q_next = vu_q_sqrt(v->vf[ft][ftf]); v->q_wait = 7; return 0;
    case 58: v->q_next = vu_q_rsqrt(fsv[fsf], v->vf[ft][ftf]); v->q_wait = 13; return 0;
    case 59:
        if (v->q_wait) { v->q = v->q_next; v->q_wait = 0; }
        return 0;
    case 60: set_vi(v, it, vu_fbits(fsv[fsf]) & 0xFFFF); return 0;
    case 61: put_vf(v, ft, _mm_castsi128_ps(_mm_set1_epi32((s16)v->vi[is])), dest); return 0;
    case 62:
        if (dest) set_vi(v, it, vu_word(data_qw(v, v->vi[is]), vu_first_lane(dest)));
        return 0;
    case 63: {
        float* q = data_qw(v, v->vi[is]);
        for (u32 l = 0; l < 4; l++)
            if (dest & (8 >> l)) vu_set_word(q, l, v->vi[it]);
        return 0;
    }
    case 64:
        v->r = ((v->r << 1) & 0x7FFFFF) | (((v->r >> 4) ^ (v->r >> 22)) & 1) | 0x3F800000;
        [[fallthrough]];
    case 65: put_vf(v, ft, _mm_castsi128_ps(_mm_set1_epi32((int)v->r)), dest); return 0;
    case 66: v->r = (vu_fbits(fsv[fsf]) & 0x7FFFFF) | 0x3F800000; return 0;
    case 67: v->r = ((v->r ^ vu_fbits(fsv[fsf])) & 0x7FFFFF) | 0x3F800000; return 0;
    case 100: put_vf(v, ft, _mm_set1_ps(v->p), dest); return 0;
    case 104: set_vi(v, it, vu1_top); return 0;
    case 105: set_vi(v, it, vu1_itop); return 0;
    case 108:
        if (v->unit == 1) vu_xgkick_hook(vu1_mem, v->vi[is] & 0x3FF);
        return 0;
    case 112: case 113: case 114: case 115: case 116: case 117: case 118:
    case 120: case 121: case 122: case 124: case 125: case 126: {
        int lat;
        v->p_next = vu_p_calc((int)e, ld(fsv), (int)fsf, &lat);
        v->p_wait = lat;
        return 0;
    }
    case 123:
        if (v->p_wait) { v->p = v->p_next; v->p_wait = 0; }
        return 0;
    default:
        if (!unknown_seen[e]++) rt_log("vu", "VU%d: unknown lower instruction %08X", v->unit, w);
        return 0;
    }
}

// The state the pair loop changes every pair, held in locals for the run
// (the unit record is written back at the end and around the rare
// instructions left to vu_lower).
struct Regs {
    u32 pc;
    s32 q_wait, p_wait;
    u32 mac, status, clip;
    u32 fl_pos;  // in the pair loop: the slot where the current budget began
    u32 hm[4], hs[4], hc[4];
};

static inline void regs_load(Regs& R, const Vu* v) {
    R.pc = v->pc;
    R.q_wait = v->q_wait;
    R.p_wait = v->p_wait;
    R.mac = v->mac;
    R.status = v->status;
    R.clip = v->clip;
    R.fl_pos = v->fl_pos;
    for (int k = 0; k < 4; k++) R.hm[k] = v->fl_mac[k], R.hs[k] = v->fl_status[k], R.hc[k] = v->fl_clip[k];
}
static inline void regs_store(const Regs& R, Vu* v) {
    v->pc = R.pc;
    v->q_wait = R.q_wait;
    v->p_wait = R.p_wait;
    v->mac = R.mac;
    v->status = R.status;
    v->clip = R.clip;
    v->fl_pos = R.fl_pos;
    for (int k = 0; k < 4; k++) v->fl_mac[k] = R.hm[k], v->fl_status[k] = R.hs[k], v->fl_clip[k] = R.hc[k];
}
static inline void regs_fill_history(Regs& R) {
    for (int k = 0; k < 4; k++) R.hm[k] = R.mac, R.hs[k] = R.status, R.hc[k] = R.clip;
}

// The same instructions from the fields taken apart by vu_decode (the
// interpreter's form; translated programs call vu_lower). The flag history
// is only read by the instructions that test it, in the slot `pos_end`
// - `left` (the loop keeps R.fl_pos where its budget of pairs began, and
// counts `left` down to the budget's end). Returns 1 and sets *target when a
// branch or jump is taken, 2 when a Q result is started (due R.q_wait - 1
// pairs on).
template <int UNIT>
__attribute__((always_inline)) static inline int lower_pre(Vu* v, Regs& R, const VuDec* d, u32 addr,
                                                          u32* target, u32 pos_end, u64 left) {
    // The fields are read where a case uses them, so that the common cases
    // load only their own.
#define it ((u32)d->lit)
#define is ((u32)d->lis)
#define dest ((u32)d->ldest)
#define ft ((u32)d->lft)
#define fs ((u32)d->lfs)
#define imm (d->limm)
#define hp ((pos_end - (u32)left) & 3)
    switch (d->lk2) {
    case LK_ILOAD: v->i = vu_bitsf(d->lower); return 0;
    case 0x00: put_vf(v, ft, ld(data_qw_of<UNIT>(v, (u32)(imm + v->vi[is]))), dest); return 0;
    case 0x01: put(data_qw_of<UNIT>(v, (u32)(imm + v->vi[it])), ld(v->vf[fs]), dest); return 0;
    case 0x04:
        if (dest) set_vi(v, it, vu_word(data_qw_of<UNIT>(v, (u32)(imm + v->vi[is])), vu_first_lane(dest)));
        return 0;
    case 0x05: {
        float* q = data_qw_of<UNIT>(v, (u32)(imm + v->vi[is]));
        for (u32 l = 0; l < 4; l++)
            if (dest & (8 >> l)) vu_set_word(q, l, v->vi[it]);
        return 0;
    }
    case 0x08: set_vi(v, it, v->vi[is] + (u32)imm); return 0;
    case 0x09: set_vi(v, it, v->vi[is] - (u32)imm); return 0;
    case 0x10: set_vi(v, 1, (R.hc[hp] & 0xFFFFFF) == (u32)imm); return 0;
    case 0x11: R.clip = (u32)imm; regs_fill_history(R); return 0;
    case 0x12: set_vi(v, 1, (R.hc[hp] & (u32)imm) != 0); return 0;
    case 0x13: set_vi(v, 1, ((R.hc[hp] | (u32)imm) & 0xFFFFFF) == 0xFFFFFF); return 0;
    case 0x14: set_vi(v, it, (R.hs[hp] & 0xFFF) == (u32)imm); return 0;
    case 0x15: R.status = (R.status & 0x3F) | ((u32)imm & 0xFC0); regs_fill_history(R); return 0;
    case 0x16: set_vi(v, it, R.hs[hp] & (u32)imm); return 0;
    case 0x17: set_vi(v, it, R.hs[hp] | (u32)imm); return 0;
    case 0x18: set_vi(v, it, (R.hm[hp] & 0xFFFF) == v->vi[is]); return 0;
    case 0x1A: set_vi(v, it, R.hm[hp] & v->vi[is]); return 0;
    case 0x1B: set_vi(v, it, R.hm[hp] | v->vi[is]); return 0;
    case 0x1C: set_vi(v, it, R.hc[hp] & 0xFFF); return 0;
    case 0x20: *target = addr + 8 + (u32)imm * 8; return 1;
    case 0x21:
        *target = addr + 8 + (u32)imm * 8;
        set_vi(v, it, (addr + 16) / 8);
        return 1;
    case 0x24: *target = (u32)v->vi[is] * 8; return 1;
    case 0x25:
        *target = (u32)v->vi[is] * 8;
        set_vi(v, it, (addr + 16) / 8);
        return 1;
#define BRANCH(cond)                               \
    if (!(cond)) return 0;                         \
    *target = addr + 8 + (u32)imm * 8;             \
    return 1;
    case 0x28: BRANCH(v->vi[it] == v->vi[is])
    case 0x29: BRANCH(v->vi[it] != v->vi[is])
    case 0x2C: BRANCH((s16)v->vi[is] < 0)
    case 0x2D: BRANCH((s16)v->vi[is] > 0)
    case 0x2E: BRANCH((s16)v->vi[is] <= 0)
    case 0x2F: BRANCH((s16)v->vi[is] >= 0)
#undef BRANCH
    case 0x30: set_vi(v, d->lid, v->vi[is] + v->vi[it]); return 0;
    case 0x31: set_vi(v, d->lid, v->vi[is] - v->vi[it]); return 0;
    case 0x32: set_vi(v, it, v->vi[is] + (u32)imm); return 0;
    case 0x34: set_vi(v, d->lid, v->vi[is] & v->vi[it]); return 0;
    case 0x35: set_vi(v, d->lid, v->vi[is] | v->vi[it]); return 0;
    case 0xFF: return 0;
#define fsv ((const float*)v->vf[fs])
#define fsf ((u32)d->lfsf)
#define ftf ((u32)d->lftf)
    case 0x40 + 48: put_vf(v, ft, ld(fsv), dest); return 0;
    case 0x40 + 49: {
        __m128 x = ld(fsv);
        put_vf(v, ft, _mm_shuffle_ps(x, x, _MM_SHUFFLE(0, 3, 2, 1)), dest);
        return 0;
    }
    case 0x40 + 52: put_vf(v, ft, ld(data_qw_of<UNIT>(v, v->vi[is])), dest); set_vi(v, is, v->vi[is] + 1); return 0;
    case 0x40 + 53: put(data_qw_of<UNIT>(v, v->vi[it]), ld(fsv), dest); set_vi(v, it, v->vi[it] + 1); return 0;
    case 0x40 + 54: {
        u32 a = (v->vi[is] - 1u) & 0xFFFF;
        set_vi(v, is, a);
        put_vf(v, ft, ld(data_qw_of<UNIT>(v, a)), dest);
        return 0;
    }
    case 0x40 + 55: {
        u32 a = (v->vi[it] - 1u) & 0xFFFF;
        set_vi(v, it, a);
        put(data_qw_of<UNIT>(v, a), ld(fsv), dest);
        return 0;
    }
    case 0x40 + 56: v->q_next = vu_q_div(fsv[fsf], v->vf[ft][ftf]); R.q_wait = 7; return 2;
    case 0x40 + 57: v->q_next = vu_q_sqrt(v->vf[ft][ftf]); R.q_wait = 7; return 2;
    case 0x40 + 58: v->q_next = vu_q_rsqrt(fsv[fsf], v->vf[ft][ftf]); R.q_wait = 13; return 2;
    case 0x40 + 59:
        if (R.q_wait) { v->q = v->q_next; R.q_wait = 0; }
        return 0;
    // The same, landed at once: what a WAITQ would land before anything
    // reads Q, leaving nothing on its way.
    case LK_QNOW + 0: v->q = v->q_next = vu_q_div(fsv[fsf], v->vf[ft][ftf]); R.q_wait = 0; return 0;
    case LK_QNOW + 1: v->q = v->q_next = vu_q_sqrt(v->vf[ft][ftf]); R.q_wait = 0; return 0;
    case LK_QNOW + 2: v->q = v->q_next = vu_q_rsqrt(fsv[fsf], v->vf[ft][ftf]); R.q_wait = 0; return 0;
    case 0x40 + 60: set_vi(v, it, vu_fbits(fsv[fsf]) & 0xFFFF); return 0;
    case 0x40 + 61: put_vf(v, ft, _mm_castsi128_ps(_mm_set1_epi32((s16)v->vi[is])), dest); return 0;
    case 0x40 + 62:
        if (dest) set_vi(v, it, vu_word(data_qw_of<UNIT>(v, v->vi[is]), vu_first_lane(dest)));
        return 0;
    case 0x40 + 63: {
        float* q = data_qw_of<UNIT>(v, v->vi[is]);
        for (u32 l = 0; l < 4; l++)
            if (dest & (8 >> l)) vu_set_word(q, l, v->vi[it]);
        return 0;
    }
    default: {
        // The rarer ones, unchanged, on the unit record.
        const u32 base = R.fl_pos;
        R.fl_pos = hp;
        regs_store(R, v);
        u32 to = 0;
        int taken = vu_lower(v, d->lower, addr, &to);
        regs_load(R, v);
        R.fl_pos = base;
        *target = to;
        return taken;
    }
    }
#undef it
#undef is
#undef dest
#undef ft
#undef fs
#undef imm
#undef hp
#undef fsv
#undef fsf
#undef ftf
}

// ---- The pair step --------------------------------------------------------

static inline void complete_pending(Vu* v) {
    if (v->q_wait) { v->q = v->q_next; v->q_wait = 0; }
    if (v->p_wait) { v->p = v->p_next; v->p_wait = 0; }
}

// The flags of an FMAC result from its zero lanes (bits 0-3, x in bit 0)
// and sign lanes (bits 4-7) under the lanes judged: `now` the MAC bits
// (x in bit 3) and the Z/S status bits with their sticky bits above them,
// `sticky` the sticky bits alone.
struct FlagTables {
    u16 now[256];
    u8 sticky[256];
    constexpr FlagTables() : now(), sticky() {
        constexpr u8 rev[16] = {0, 8, 4, 12, 2, 10, 6, 14, 1, 9, 5, 13, 3, 11, 7, 15};
        for (int k = 0; k < 256; k++) {
            u32 z = rev[k & 15], s = rev[k >> 4];
            u32 st = (z ? 0x41u : 0) | (s ? 0x82u : 0);
            now[k] = (u16)(z | s << 4 | st << 8);
            sticky[k] = (u8)(st & 0xC0);
        }
    }
};
static constexpr FlagTables flag_tab;

// MAC and status of an FMAC result (set_flags, looked up). A result whose
// MAC and Z/S bits nobody can see adds its sticky bits alone; `dead` is
// false in the last pairs before the pair limit, where the run may stop
// before a later result replaces them. `lanes` is a record's fmask.
__attribute__((always_inline)) static inline void up_flags(__m128 u, u32 lanes, Regs& R, bool dead) {
    u32 z = (u32)_mm_movemask_ps(_mm_cmpeq_ps(u, _mm_setzero_ps()));
    u32 s = (u32)_mm_movemask_ps(u);
    u32 k = (z | s << 4) & lanes;
    if (dead) {
        R.status |= flag_tab.sticky[k];
        return;
    }
    u32 t = flag_tab.now[k];
    R.mac = t & 0xFF;
    R.status = (R.status & 0xFC0) | (t >> 8);
}

// Whether the MAC and Z/S status set by the upper instruction of the pair at
// `pc` are unseen: on every way the code can go, a later pair sets them
// again, and up to three pairs after that one (while the flag history still
// holds the first result) no instruction reads or publishes flags and no
// XGKICK runs, and until then the run cannot end. Branches with a fixed
// target are followed (their delay slot first); a jump through a register,
// an end, a branch in a delay slot, more than VU_FLAG_SCAN pairs on one way
// or a pair further than VU_FLAG_SCAN from `pc` make the result seen. The
// pair before must not branch or end, since this pair would be its delay
// slot.
static bool sets_flags(u32 uw) {
    VuDec t;
    vu_decode(&t, 0x8000033C, uw);
    return (t.cls == 1 && t.op < 5) || t.cls == 2 || t.cls == 3;
}
// Lower words that see the flags or hand the unit's state on.
static bool reads_flags(u32 lw, u32 uw) {
    if (uw >> 31) return false;  // the lower word is I's value
    u32 op = lw >> 25;
    if (op >= 0x10 && op <= 0x1F) return true;  // flag and clip tests and sets
    return op == 0x40 && (lw & 0x3F) >= 0x3C && vu_ext(lw) == 108;  // XGKICK
}
// 0 no branch, 1 a branch with a fixed target, 2 a conditional one, 3 a jump
// through a register.
static int branch_kind(u32 lw, u32 uw) {
    if (uw >> 31) return 0;
    u32 op = lw >> 25;
    if (op == 0x20 || op == 0x21) return 1;
    if (op == 0x24 || op == 0x25) return 3;
    if (op == 0x28 || op == 0x29 || (op >= 0x2C && op <= 0x2F)) return 2;
    return 0;
}
namespace {
struct FlagScan {
    const u8* code;
    u32 cmask, npairs, origin;
    u32 lw(u32 a) const { return word(a * 8); }
    u32 uw(u32 a) const { return word(a * 8 + 4); }
    u32 word(u32 at) const {
        u32 w;
        std::memcpy(&w, code + (at & cmask), 4);
        return w;
    }
    bool near(u32 a) const {
        u32 d = (a - origin) & (npairs - 1);
        return d <= VU_FLAG_SCAN || npairs - d <= VU_FLAG_SCAN;
    }
    // One pair on the way: false when it makes the result seen, true with
    // *done when the result is unseen on this way.
    bool step(u32 a, int& left, bool& done) const {
        u32 l = lw(a), u = uw(a);
        if (reads_flags(l, u)) return false;
        if (left > 0 && --left == 0) return done = true;
        if (u & (1u << 30)) return false;  // E bit
        if (left < 0 && sets_flags(u)) left = 3;
        return true;
    }
    // From pair a on, `steps` pairs at most.
    bool from(u32 a, u32 steps, int left) const {
        for (;; a = (a + 1) & (npairs - 1)) {
            if (steps-- == 0 || !near(a)) return false;
            bool done = false;
            if (!step(a, left, done)) return false;
            if (done) return true;
            int k = branch_kind(lw(a), uw(a));
            if (k == 0) continue;
            if (k == 3) return false;
            u32 slot = (a + 1) & (npairs - 1);
            if (steps-- == 0 || !near(slot) || branch_kind(lw(slot), uw(slot))) return false;
            if (!step(slot, left, done)) return false;
            if (done) return true;
            u32 target = (u32)(a + 1 + vu_imm11(lw(a))) & (npairs - 1);
            if (k == 2 && !from((slot + 1) & (npairs - 1), steps, left)) return false;
            return from(target, steps, left);
        }
    }
};
}  // namespace
static bool flags_unseen(const u8* code, u32 pc, u32 cmask) {
    // The walk wraps as the pair loop does only for a power-of-two memory.
    if (((cmask + 1) & cmask) != 0 || cmask < 8 * 2 * VU_FLAG_SCAN) return false;
    const u32 npairs = (cmask + 1) / 8;
    FlagScan f{code, cmask, npairs, pc / 8};
    const u32 a = pc / 8, before = (a + npairs - 1) & (npairs - 1);
    if (!sets_flags(f.uw(a))) return false;
    if (branch_kind(f.lw(before), f.uw(before)) || (f.uw(before) & (1u << 30))) return false;
    // The pair's own lower instruction runs after its upper one.
    if (reads_flags(f.lw(a), f.uw(a)) || branch_kind(f.lw(a), f.uw(a)) || (f.uw(a) & (1u << 30))) return false;
    return f.from((a + 1) & (npairs - 1), VU_FLAG_SCAN, -1);
}

// Whether the flag-history entry the pair at `pc` writes is never read: the
// entry is read by the lower instruction of the fourth pair after it (and
// published when the run ends before that pair replaces it). On every way
// the code can go, none of the next four pairs reads or publishes flags and
// the run cannot end before the fourth; fixed branch targets are followed
// (their delay slot first), and what flags_unseen calls seen is seen here
// too (a jump through a register, a branch in a delay slot, a pair further
// than VU_FLAG_SCAN, a pair that is a delay slot or the last one).
static bool history_from(const FlagScan& f, u32 a, u32 j) {
    const u32 wrap = f.npairs - 1;
    for (;; a = (a + 1) & wrap, j++) {
        if (!f.near(a)) return false;
        u32 l = f.lw(a), u = f.uw(a);
        if (j >= 1 && reads_flags(l, u)) return false;
        if (j == 4) return true;
        if ((u & (1u << 30)) && j <= 2) return false;  // ends before the fourth pair
        int k = branch_kind(l, u);
        if (k == 0) continue;
        if (k == 3) return false;
        u32 slot = (a + 1) & wrap, sl = f.lw(slot), su = f.uw(slot);
        if (!f.near(slot) || reads_flags(sl, su)) return false;
        if (j + 1 == 4) return true;
        if (branch_kind(sl, su) || ((su & (1u << 30)) && j + 1 <= 2)) return false;
        u32 target = (u32)(a + 1 + vu_imm11(l)) & wrap;
        if (k == 2 && !history_from(f, (slot + 1) & wrap, j + 2)) return false;
        return history_from(f, target, j + 2);
    }
}
static bool history_unseen(const u8* code, u32 pc, u32 cmask) {
    if (((cmask + 1) & cmask) != 0 || cmask < 8 * 2 * VU_FLAG_SCAN) return false;
    const u32 npairs = (cmask + 1) / 8;
    FlagScan f{code, cmask, npairs, pc / 8};
    const u32 a = pc / 8, before = (a + npairs - 1) & (npairs - 1);
    if (branch_kind(f.lw(before), f.uw(before)) || (f.uw(before) & (1u << 30))) return false;
    return history_from(f, a, 0);
}

static bool upper_reads_q(u32 uw) {
    VuDec t;
    vu_decode(&t, 0x8000033C, uw);
    return t.cls == 1 && t.src == 3;
}
// Whether the Q result that the pair at `pc` starts (due `wait` - 1 pairs
// on) is taken earlier by a WAITQ: the pairs up to the WAITQ run in a row
// after it (none of them branches and the pair is no delay slot), within
// VU_FLAG_SCAN pairs, and none of them starts another Q result. The loop's
// budget then need not end where the result is due, as nothing is left to
// land there (an end on the way lands it with the run's end). Returns 0
// when it is not, 1 when it is, and 2 when besides no upper instruction on
// the way (the WAITQ's own among them) reads Q: Q can then take the result
// at once.
static int q_waited(const u8* code, u32 pc, u32 cmask, u32 wait) {
    if (((cmask + 1) & cmask) != 0 || cmask < 8 * 2 * VU_FLAG_SCAN) return 0;
    const u32 npairs = (cmask + 1) / 8, wrap = npairs - 1;
    FlagScan f{code, cmask, npairs, pc / 8};
    const u32 a = pc / 8, before = (a + wrap) & wrap;
    if (branch_kind(f.lw(before), f.uw(before))) return 0;
    bool read = false;
    for (u32 j = 1; j < wait && j <= VU_FLAG_SCAN; j++) {
        u32 p = (a + j) & wrap, l = f.lw(p), u = f.uw(p);
        read = read || upper_reads_q(u);
        if (!(u >> 31) && (l >> 25) == 0x40 && (l & 0x3F) >= 0x3C) {
            u32 e = vu_ext(l);
            if (e == 59) return read ? 1 : 2;
            if (e >= 56 && e <= 58) return 0;
        }
        if (branch_kind(l, u)) return 0;
    }
    return 0;
}

// The upper operation of kind UK, on the registers as they were before the
// pair; MAC and status follow for the kinds that set them.
template <bool SUB, bool DEAD>
__attribute__((always_inline)) static inline __m128 up_opm(const u8* base, const VuDec* d, Regs& R, __m128 acc) {
    __m128 u = vu_opm(SUB, _mm_load_ps((const float*)(base + d->ua)), _mm_load_ps((const float*)(base + d->ub)), acc);
    up_flags(u, 0x77, R, DEAD);
    return u;
}

// The clamp bounds of the FMAC operations, read from memory by the
// instructions that clamp (registers are scarce in the pair loop). The
// table is not const, so that the compiler keeps it in memory instead of
// building the vectors again in registers.
struct Bounds {
    u32 lo[4], hi[4];
};
extern Bounds vu_bounds;
alignas(16) Bounds vu_bounds = {{0xFF7FFFFFu, 0xFF7FFFFFu, 0xFF7FFFFFu, 0xFF7FFFFFu},
                                {0x7F7FFFFFu, 0x7F7FFFFFu, 0x7F7FFFFFu, 0x7F7FFFFFu}};

// vu_fmac with the bounds given: the same operations, one instruction each
// for the clamp.
template <int OP>
__attribute__((always_inline)) static inline __m128 fmac_op(__m128 a, __m128 b, __m128 acc, const Bounds& k) {
    auto clamp = [&k](__m128 x) {
        return _mm_min_ps(_mm_max_ps(x, _mm_load_ps((const float*)k.lo)), _mm_load_ps((const float*)k.hi));
    };
    switch (OP) {
    case 0: return clamp(_mm_add_ps(a, b));
    case 1: return clamp(_mm_sub_ps(a, b));
    case 2: return clamp(_mm_add_ps(acc, _mm_mul_ps(a, b)));
    case 3: return clamp(_mm_sub_ps(acc, _mm_mul_ps(a, b)));
    case 4: return clamp(_mm_mul_ps(a, b));
    case 5: return _mm_max_ps(a, b);
    default: return _mm_min_ps(a, b);
    }
}

// FULL: the result writes all four lanes, so its MAC judgement covers them
// all; DEAD: nobody sees its MAC and Z/S bits.
template <int OP, bool BCAST, bool FULL, bool DEAD>
__attribute__((always_inline)) static inline __m128 up_fmac(const u8* base, const VuDec* d, Regs& R,
                                                             const Bounds& k, __m128 acc) {
    __m128 a = _mm_load_ps((const float*)(base + d->ua));
    __m128 b = BCAST ? _mm_set1_ps(*(const float*)(base + d->ub)) : _mm_load_ps((const float*)(base + d->ub));
    __m128 u = fmac_op<OP>(a, b, acc, k);
    if (OP < 5) up_flags(u, FULL ? 0xFFu : d->fmask, R, DEAD);
    return u;
}

// Bits 2 and 3 of a record's `tail`: its lower instruction starts the Q unit
// (DIV, SQRT, RSQRT) or the P unit.
static u32 vu_starts_qp(u32 lk2) {
    if (lk2 >= 0x40 + 56 && lk2 <= 0x40 + 58) return 1;
    u32 e = lk2 - 0x40;
    return lk2 >= 0x40 + 112 && lk2 <= 0x40 + 126 && e != 119 && e != 123 && e != 127 ? 2 : 0;
}

// Interprets from v->pc until the program ends or the pair limit; returns
// the pairs run. UNIT 0 or 1 fixes the unit's decoded pairs, code size and
// data memory at compile time (sparing the loop registers and loads), -1
// reads them. The loop starts on a cache line of its own, so that its
// dispatch and handlers lie on the same lines whatever the linker puts
// before it (their placement was measured to move its speed by a tenth).
template <int UNIT>
__attribute__((noinline, aligned(64))) static u64 interpret_on(Vu* v) {
    VuDec* const decs = UNIT >= 0 ? vu_decs[UNIT] : vu_decs[v->unit & 1];
    u8* const base = (u8*)v;
    const u32 cmask = UNIT == 1 ? VU1_MEM_SIZE - 1 : UNIT == 0 ? VU0_MEM_SIZE - 1 : v->code_mask;
    Regs R;
    regs_load(R, v);
    // No lower instruction reads or writes ACC, so the loop holds it.
    __m128 acc = _mm_load_ps(v->acc);
    const Bounds& bounds = vu_bounds;
    R.pc &= cmask;  // every later change of pc is masked where it is made
    // R.pc is the next pair, `after` the one after it: a taken branch sets
    // `after`, so its delay slot runs before the target.
    u32 after = (R.pc + 8) & cmask;
    // The decode-time judgements of unseen flags hold while every pair they
    // read runs before the pair limit. For the last pairs before it every
    // pair is judged again, seen (`near_limit`), and judged afresh after
    // the run.
    const u32 npairs = std::min<u32>((cmask + 1) / 8, VU1_PAIRS);
    bool near_limit = false;
    // The inner loop counts down `left` of a `budget` of pairs that ends
    // where something is due: `ran` pairs ran before it. An E bit ends the
    // run at `end_at` pairs (after its delay slot); a Q or P result lands
    // before the pair that follows `q_at` or `p_at` pairs, so that no pair
    // counts the pipelines down. While a result is on its way its wait stays
    // as it was set (only whether it is zero is read before it lands).
    constexpr u64 judged = 0x400000 - VU_FLAG_SCAN - 1;  // pairs before the last ones
    auto due = [](u64 now, s32 wait) { return wait > 0 ? now + (u64)wait - 1 : ~0ull; };
    u64 budget = 0, left = 0, ran = 0, end_at = ~0ull;
    u64 q_at = due(0, R.q_wait), p_at = due(0, R.p_wait);
    for (;;) {
    if (R.q_wait && ran == q_at) v->q = v->q_next, R.q_wait = 0;
    if (R.p_wait && ran == p_at) v->p = v->p_next, R.p_wait = 0;
    if (ran >= end_at || ran >= 0x400000) break;
    if (!near_limit && ran >= judged) {
        near_limit = true;
        for (u32 k = 0; k < npairs; k++) decs[k].fresh = 0;
    }
    {
        u64 stop = std::min<u64>(end_at, near_limit ? 0x400000 : judged);
        if (R.q_wait) stop = std::min(stop, q_at);
        if (R.p_wait) stop = std::min(stop, p_at);
        budget = left = stop - ran;
    }
    // The slot of the history the pair writes and reads is pos_end - left.
    u32 pos_end = R.fl_pos + (u32)budget - 1;
    while (left != 0) {
        left--;
        const u32 pc = R.pc;
        // A pair is 8 bytes of code and one 64-byte record.
        VuDec* d = (VuDec*)((u8*)decs + (size_t)pc * (sizeof(VuDec) / 8));
        // `valid` and `fresh` (0 or 1 each) side by side, tested in one.
        u16 valid_fresh;
        static_assert(offsetof(VuDec, fresh) == offsetof(VuDec, valid) + 1, "valid and fresh are neighbours");
        std::memcpy(&valid_fresh, &d->valid, 2);
        if (__builtin_expect(valid_fresh != 0x0101, 0)) {
            u32 lw, uw;
            std::memcpy(&lw, v->code_ptr + pc, 4);
            std::memcpy(&uw, v->code_ptr + pc + 4, 4);
            vu_decode(d, lw, uw);
            d->fdead = !near_limit && flags_unseen(v->code_ptr, pc, cmask);
            if (d->fdead) d->uk |= UK_DEAD;
            u32 qp = vu_starts_qp(d->lk2);
            if (qp & 1) {
                int w = q_waited(v->code_ptr, pc, cmask, d->lk2 == 0x40 + 58 ? 13 : 7);
                if (w) qp &= ~1u;
                if (w == 2) d->lk2 = (u8)(d->lk2 - (0x40 + 56) + LK_QNOW);
            }
            d->tail = (u8)((near_limit || !history_unseen(v->code_ptr, pc, cmask) ? 1 : 0) | d->ebit << 1 |
                           qp << 2);
            d->fresh = 1;
        }
        R.pc = after;
        after = (after + 8) & cmask;

        // Upper instruction, on the registers as they were before the pair.
        // Kinds with UK_ALONE have a NOP lower word; an upper NOP or CLIP
        // writes no register.
        __m128 u;
        u32 to;
        // The lower instruction: a taken branch sets the pair after the
        // delay slot, a Q result started is due where q_at says.
#define LOWER()                                                    \
    if (int r_ = lower_pre<UNIT>(v, R, d, pc, &to, pos_end, left)) { \
        if (r_ == 1) after = to & cmask;                           \
        else q_at = ran + budget - left + (u64)R.q_wait - 1;       \
    }
        // The handlers of every kind, sixteen per kind in the order of the
        // variant bits. Kinds other than the FMAC operations that set no
        // flags have no UK_DEAD handlers of their own; MAX and MINI keep
        // theirs, unused (without them the hot handlers moved and ran
        // slower).
#define T8(n) &&n##_b, &&n##_a, &&n##_f, &&n##_fa, &&n##_c, &&n##_ca, &&n##_cf, &&n##_cfa,
#define T16(n) T8(n) T8(n##_d)
#define TS(n) T8(n) T8(n)
#define TF(k) T16(fv##k)
#define TB(k) T16(fb##k)
        static const void* const up_tab[UK_KINDS] = {
            TS(none) TF(0) TF(1) TF(2) TF(3) TF(4) TF(5) TF(6) TB(0) TB(1) TB(2) TB(3) TB(4) TB(5) TB(6)
            T16(opmula) T16(opmsub) TS(itof) TS(ftoi) TS(abs) TS(clip)};
#undef TB
#undef TF
#undef TS
#undef T16
#undef T8
        goto *up_tab[d->uk];
        // F_ tells the expression that the result writes all four lanes,
        // D_ that nobody sees its MAC and Z/S bits.
#define UPV(n, F, D, ...) { [[maybe_unused]] constexpr bool F_ = F, D_ = D; __VA_ARGS__; }
#define UPD(n, D, ...) \
    n##_b: UPV(n, false, D, u = __VA_ARGS__) goto both; \
    n##_a: UPV(n, false, D, u = __VA_ARGS__) goto store; \
    n##_f: UPV(n, true, D, u = __VA_ARGS__) goto both_full; \
    n##_fa: UPV(n, true, D, u = __VA_ARGS__) goto store_full; \
    n##_c: UPV(n, false, D, u = __VA_ARGS__) acc = _mm_blendv_ps(acc, u, lane_masks[d->umask]); goto lower_only; \
    n##_ca: UPV(n, false, D, u = __VA_ARGS__) acc = _mm_blendv_ps(acc, u, lane_masks[d->umask]); goto done; \
    n##_cf: UPV(n, true, D, acc = __VA_ARGS__) goto lower_only; \
    n##_cfa: UPV(n, true, D, acc = __VA_ARGS__) goto done;
#define UP(n, ...) UPD(n, false, __VA_ARGS__)
#define UPF(n, ...) UPD(n, false, __VA_ARGS__) UPD(n##_d, true, __VA_ARGS__)
#define FM(k) \
        UPF(fv##k, up_fmac<k, false, F_, D_>(base, d, R, bounds, acc)) \
        UPF(fb##k, up_fmac<k, true, F_, D_>(base, d, R, bounds, acc))
        FM(0) FM(1) FM(2) FM(3) FM(4) FM(5) FM(6)
        UPF(opmula, up_opm<false, D_>(base, d, R, acc))
        UPF(opmsub, up_opm<true, D_>(base, d, R, acc))
        UP(itof, vu_itof(d->variant, ld((const float*)(base + d->ua))))
        UP(ftoi, vu_ftoi(d->variant, ld((const float*)(base + d->ua))))
        UP(abs, vu_abs(ld((const float*)(base + d->ua))))
#undef FM
#undef UPF
#undef UP
#undef UPD
#undef UPV
    clip_b:
        R.clip = vu_clip(R.clip, ld((const float*)(base + d->ua)), ld((const float*)(base + d->ub)));
        goto lower_only;
    clip_a:
        R.clip = vu_clip(R.clip, ld((const float*)(base + d->ua)), ld((const float*)(base + d->ub)));
        goto done;
    none_a:
        goto done;
    // An upper NOP, and the variants no decoded CLIP or NOP carries.
    none_b: none_f: none_fa: none_c: none_ca: none_cf: none_cfa:
    clip_f: clip_fa: clip_c: clip_ca: clip_cf: clip_cfa:
        goto lower_only;
    both:
        LOWER();
    store: {
        // The upper result lands after the lower instruction (a zero mask
        // keeps the destination).
        float* dst = (float*)(base + d->ud);
        _mm_store_ps(dst, _mm_blendv_ps(ld(dst), u, lane_masks[d->umask]));
        goto done;
    }
    both_full:
        LOWER();
    store_full:
        _mm_store_ps((float*)(base + d->ud), u);
        goto done;
    lower_only:
        LOWER();
#undef LOWER
    done:
        if (__builtin_expect(d->tail != 0, 0)) {
            if (d->tail & 1) {
                u32 pos = (pos_end - (u32)left) & 3;
                R.hm[pos] = R.mac;
                R.hs[pos] = R.status;
                R.hc[pos] = R.clip;
            }
            // The budget ends where this pair makes something due: the
            // end after the next pair (unless this one is the delay slot
            // of an earlier end), or a Q result (its lower instruction set
            // q_at) or P result it started.
            if (d->tail & 14) {
                const u64 now = ran + budget - left;
                u64 stop = ~0ull;
                if ((d->tail & 2) && now < end_at) stop = end_at = now + 1;
                if (d->tail & 4) stop = std::min(stop, q_at);
                if (d->tail & 8) stop = std::min(stop, p_at = due(now, R.p_wait));
                if (stop < now + left) {
                    const u64 cut = now + left - stop;
                    budget -= cut, left -= cut, pos_end -= (u32)cut;
                }
            }
        }
    }
    ran += budget;
    R.fl_pos = (R.fl_pos + (u32)budget) & 3;
    }
    const u64 n = ran;
    if (near_limit)
        for (u32 k = 0; k < npairs; k++) decs[k].fresh = 0;
    regs_store(R, v);
    _mm_store_ps(v->acc, acc);
    complete_pending(v);
    return n;
}

static u64 interpret(Vu* v) {
    if (v->unit == 1 && v->code_mask == VU1_MEM_SIZE - 1 && v->data_ptr == vu1_mem &&
        v->data_mask == VU1_MEM_SIZE - 1)
        return interpret_on<1>(v);
    if (v->unit == 0 && v->code_mask == VU0_MEM_SIZE - 1 && v->data_ptr == vu0_mem &&
        v->data_mask == VU0_MEM_SIZE - 1)
        return interpret_on<0>(v);
    return interpret_on<-1>(v);
}

// ---- Start ----------------------------------------------------------------

static int env_on(const char* name) {
    const char* s = std::getenv(name);
    return s != nullptr;
}

static void vu1_diagnostics_before(int start) {
    static int dump = -1, snap = -1;
    static bool dumped;
    if (dump < 0) dump = env_on("QORVEL_VUDUMP");
    if (dump && !dumped && vu_count.programs_run.load(std::memory_order_relaxed) > 200) {
        dumped = true;
        if (FILE* f = std::fopen("build/vu1_code.bin", "wb")) {
            std::fwrite(vu1_code, 1, VU1_MEM_SIZE, f);
            std::fclose(f);
        }
        if (FILE* f = std::fopen("build/vu1_mem.bin", "wb")) {
            std::fwrite(vu1_mem, 1, VU1_MEM_SIZE, f);
            std::fclose(f);
        }
        rt_log("vu", "dumped VU1 code and data before starting %03X", (unsigned)start);
    }
    if (snap < 0) snap = env_on("QORVEL_VUSNAP");
    static u32 vu1_starts;
    vu1_starts++;
    // VU1 code changed since the last start: its code version moved (every
    // MPG change and every recording load raise it).
    static u32 snap_version;
    if (snap && snap_version != vu_jit_code_version()) {
        snap_version = vu_jit_code_version();
        u64 h = 0x14650FB0739D0383ull;
        for (u32 k = 0; k < VU1_MEM_SIZE; k += 8) {
            u64 word;
            std::memcpy(&word, vu1_code + k, 8);
            h = (h ^ word) * 0x100000001B3ull;
        }
        static std::vector<u64> known;
        bool fresh = true;
        for (u64 k : known)
            if (k == h) fresh = false;
        if (fresh && known.size() < 4096) {
            known.push_back(h);
            rt_log("vu", "VU1 code snapshot %u: %016llX (after %u program starts)", (unsigned)known.size(),
                   (unsigned long long)h, vu1_starts);
        }
    }
}

// QORVEL_VUREC: the state around the starts of twenty vertical blanks.
static FILE* rec_file;
static int rec_state = -1;  // -1 unread, 0 off, 1 on
static u32 rec_from;

static bool rec_active() {
    if (rec_state < 0) {
        const char* path = std::getenv("QORVEL_VUREC");
        rec_state = 0;
        if (path && *path) {
            rec_file = std::fopen(path, "wb");
            rec_state = rec_file != nullptr;
            const char* from = std::getenv("QORVEL_VUREC_FROM");
            rec_from = from ? (u32)std::strtoul(from, nullptr, 0) : 8000;
        }
    }
    if (rec_state != 1) return false;
    u32 vb = kernel_vblank_count();
    if (vb >= rec_from + 20) {
        std::fclose(rec_file);
        rec_file = nullptr;
        rec_state = 0;
        return false;
    }
    return vb >= rec_from;
}

void vu_start(int unit, int start, u32 itop) {
    if (unit != 0 && unit != 1) return;
    Vu* v = &vu_units[unit];
    const bool timed = perf_timing.load(std::memory_order_relaxed) != 0;
    const u64 t0 = timed ? perf_tsc() : 0;
    if (unit == 1) {
        vu1_diagnostics_before(start);
        vu1_itop = itop;
        perf_counters.vu1_runs.fetch_add(1, std::memory_order_relaxed);
    }
    const u64 started = vu_count.programs_run.fetch_add(1, std::memory_order_relaxed) + 1;
    if (start >= 0) v->pc = ((u32)start * 8) & v->code_mask;
    v->vf[0][0] = v->vf[0][1] = v->vf[0][2] = 0.0f;
    v->vf[0][3] = 1.0f;
    const bool rec = unit == 1 && rec_active();
    if (rec) {
        std::fwrite(v, sizeof *v, 1, rec_file);
        std::fwrite(vu1_mem, 1, VU1_MEM_SIZE, rec_file);
        std::fwrite(vu1_code, 1, VU1_MEM_SIZE, rec_file);
        const u32 tops[2] = {vu1_top.load(), vu1_itop.load()};
        std::fwrite(tops, 4, 2, rec_file);
    }
    {
        VuFpMode mode;
        if (unit == 1 && vu_jit_run(v)) {
            complete_pending(v);
            vu_count.native_runs++;
        } else {
            if (unit == 1) {
                static int miss_log = -1;
                if (miss_log < 0) miss_log = env_on("QORVEL_VUJIT_MISS");
                vu_count.partial_runs++;
                vu_count.interp_starts[(v->pc >> 3) & (VU1_PAIRS - 1)]++;
                if (miss_log && (vu_count.partial_runs & 16383) == 0)
                    for (int k = 0; k < VU1_PAIRS; k++)
                        if (vu_count.interp_starts[k] > 500)
                            rt_log("vu", "interpreted from %03X: %u times", (unsigned)k * 8,
                                   vu_count.interp_starts[k]);
            }
            v->vf[0][0] = v->vf[0][1] = v->vf[0][2] = 0.0f;
            v->vf[0][3] = 1.0f;
            const u64 ti = timed ? perf_tsc() : 0;
            vu_count.pairs_run.fetch_add(interpret(v), std::memory_order_relaxed);
            if (timed)
                perf_counters.vu_interp_ns.fetch_add((u64)((double)(perf_tsc() - ti) * perf_tsc_ns),
                                            std::memory_order_relaxed);
        }
    }
    if (rec) {
        std::fwrite(v, sizeof *v, 1, rec_file);
        std::fwrite(vu1_mem, 1, VU1_MEM_SIZE, rec_file);
    }
    if (unit == 1 && (started & 0xFFFFF) == 0)
        rt_log("vu", "VU1: %llu programs fully native, %llu (partly) interpreted, %llu pairs interpreted",
               (unsigned long long)vu_count.native_runs, (unsigned long long)vu_count.partial_runs,
               (unsigned long long)vu_count.pairs_run.load());
    if (timed)
        perf_counters.vu_ns.fetch_add((u64)((double)(perf_tsc() - t0) * perf_tsc_ns), std::memory_order_relaxed);
}

void vu_stats() {
    rt_log("vu", "%llu programs, %llu instruction pairs", (unsigned long long)vu_count.programs_run.load(),
           (unsigned long long)vu_count.pairs_run.load());
}

void vu_state_io(FILE* f, int write) {
    Vu* v = &vu_units[1];
    Vu rec = *v;
    gsrec_io(f, &rec, sizeof rec, write);
    u32 top = vu1_top, itop = vu1_itop;
    gsrec_io(f, &top, 4, write);
    gsrec_io(f, &itop, 4, write);
    vu1_top = top;
    vu1_itop = itop;
    gsrec_io(f, vu1_mem, VU1_MEM_SIZE, write);
    gsrec_io(f, vu1_code, VU1_MEM_SIZE, write);
    if (write) return;
    // The host pointers and the unit's sizes are this process's own, never
    // the recording's.
    rec.data_ptr = v->data_ptr;
    rec.code_ptr = v->code_ptr;
    rec.data_mask = v->data_mask;
    rec.code_mask = v->code_mask;
    rec.unit = 1;
    *v = rec;
    vu_jit_code_changed();
    for (auto& d : vu_decs[1]) d.valid = 0;
}
