// The SPU2 reverb: the ten effect presets, their set-up, and one step of
// the half-rate reverb over a core's work area in sound memory.
#include <cstring>

#include "runtime/ee/cpu.h"
#include "runtime/iop/spu2_state.h"

namespace {

// Runs a core's reverb in a ring of 16-bit samples inside sound memory. spu2_set_effect copies a
// preset into the core, places the work area below its end address and forces the cached offsets
// to be rebuilt. spu2_reverb_step, called by mix_core on alternate frames with spu2_lock held,
// takes the accumulated input, updates the reflections, sums four taps, applies two all-pass
// stages and leaves the result for mix_core to scale and add.
struct Preset {
    u32 size;  // work area in 16-byte units
    u16 p[32];
};

// Modes 0-9; 7 and 8 have their echo derived at set-up.
const Preset PRESETS[10] = {
    {1, {0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0001,
         0x0001, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0001, 0x0001, 0x0000, 0x0000,
         0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000}},
    {620, {0x007D, 0x005B, 0x6D80, 0x54B8, 0xBED0, 0x0000, 0x0000, 0xBA80, 0x5800, 0x5300, 0x04D6,
           0x0333, 0x03F0, 0x0227, 0x0374, 0x01EF, 0x0336, 0x01B7, 0x0335, 0x01B6, 0x0334, 0x01B5,
           0x0334, 0x01B5, 0x0334, 0x01B5, 0x01B4, 0x0136, 0x00B8, 0x005C, 0x8000, 0x8000}},
    {500, {0x0033, 0x0025, 0x70F0, 0x4FA8, 0xBCE0, 0x4410, 0xC0F0, 0x9C00, 0x5280, 0x4EC0, 0x03E4,
           0x031B, 0x03A4, 0x02AF, 0x0372, 0x0266, 0x031C, 0x025D, 0x025C, 0x018E, 0x022F, 0x0135,
           0x01D2, 0x00B7, 0x018F, 0x00B5, 0x00B4, 0x0080, 0x004C, 0x0026, 0x8000, 0x8000}},
    {1156, {0x00B1, 0x007F, 0x70F0, 0x4FA8, 0xBCE0, 0x4510, 0xBEF0, 0xB4C0, 0x5280, 0x4EC0, 0x0904,
            0x076B, 0x0824, 0x065F, 0x07A2, 0x0616, 0x076C, 0x05ED, 0x05EC, 0x042E, 0x050F, 0x0305,
            0x0462, 0x02B7, 0x042F, 0x0265, 0x0264, 0x01B2, 0x0100, 0x0080, 0x8000, 0x8000}},
    {1790, {0x00E3, 0x00A9, 0x6F60, 0x4FA8, 0xBCE0, 0x4510, 0xBEF0, 0xA680, 0x5680, 0x52C0, 0x0DFB,
            0x0B58, 0x0D09, 0x0A3C, 0x0BD9, 0x0973, 0x0B59, 0x08DA, 0x08D9, 0x05E9, 0x07EC, 0x04B0,
            0x06EF, 0x03D2, 0x05EA, 0x031D, 0x031C, 0x0238, 0x0154, 0x00AA, 0x8000, 0x8000}},
    {2782, {0x01A5, 0x0139, 0x6000, 0x5000, 0x4C00, 0xB800, 0xBC00, 0xC000, 0x6000, 0x5C00, 0x15BA,
            0x11BB, 0x14C2, 0x10BD, 0x11BC, 0x0DC1, 0x11C0, 0x0DC3, 0x0DC0, 0x09C1, 0x0BC4, 0x07C1,
            0x0A00, 0x06CD, 0x09C2, 0x05C1, 0x05C0, 0x041A, 0x0274, 0x013A, 0x8000, 0x8000}},
    {3948, {0x033D, 0x0231, 0x7E00, 0x5000, 0xB400, 0xB000, 0x4C00, 0xB000, 0x6000, 0x5400, 0x1ED6,
            0x1A31, 0x1D14, 0x183B, 0x1BC2, 0x16B2, 0x1A32, 0x15EF, 0x15EE, 0x1055, 0x1334, 0x0F2D,
            0x11F6, 0x0C5D, 0x1056, 0x0AE1, 0x0AE0, 0x07A2, 0x0464, 0x0232, 0x8000, 0x8000}},
    {6148, {0x0003, 0x0003, 0x7FFF, 0x7FFF, 0x0000, 0x0000, 0x0000, 0x8100, 0x0000, 0x0000, 0x1FFD,
            0x0FFD, 0x1009, 0x0009, 0x0000, 0x0000, 0x1009, 0x0009, 0x1FFF, 0x1FFF, 0x1FFE, 0x1FFE,
            0x1FFE, 0x1FFE, 0x1FFE, 0x1FFE, 0x1008, 0x1004, 0x0008, 0x0004, 0x8000, 0x8000}},
    {6148, {0x0003, 0x0003, 0x7FFF, 0x7FFF, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x1FFD,
            0x0FFD, 0x1009, 0x0009, 0x0000, 0x0000, 0x1009, 0x0009, 0x1FFF, 0x1FFF, 0x1FFE, 0x1FFE,
            0x1FFE, 0x1FFE, 0x1FFE, 0x1FFE, 0x1008, 0x1004, 0x0008, 0x0004, 0x8000, 0x8000}},
    {960, {0x0017, 0x0013, 0x70F0, 0x4FA8, 0xBCE0, 0x4510, 0xBEF0, 0x8500, 0x5F80, 0x54C0, 0x0371,
           0x02AF, 0x02E5, 0x01DF, 0x02B0, 0x01D7, 0x0358, 0x026A, 0x01D6, 0x011E, 0x012D, 0x00B1,
           0x011F, 0x0059, 0x01A0, 0x00E3, 0x0058, 0x0040, 0x0028, 0x0014, 0x8000, 0x8000}},
};

// Parameters by role.
enum {
    // Indexes into Preset::p and Spu2Core::rev. Entries used with + j hold left first and right
    // next, so COMB_A_SRC covers 12 and 13. CROSS_SRC is the exception, with right at 24 and left
    // at 25.
    APF1 = 0, APF2 = 1, IIR_ALPHA = 2, COMB_A = 3, COMB_B = 4, COMB_C = 5, COMB_D = 6, IIR_COEF = 7,
    APF_VOL1 = 8, APF_VOL2 = 9, SAME_DST_L = 10, SAME_DST_R = 11, COMB_A_SRC = 12, COMB_B_SRC = 14,
    SAME_SRC_L = 16, SAME_SRC_R = 17, CROSS_DST_L = 18, CROSS_DST_R = 19, COMB_C_SRC = 20,
    COMB_D_SRC = 22, CROSS_SRC_R = 24, CROSS_SRC_L = 25, APF1_DST = 26, APF2_DST = 28, IN_L = 30,
    IN_R = 31,
};

}  // namespace

void spu2_set_effect(u32 core, u32 mode, s16 depth_left, s16 depth_right, s32 delay, s32 feedback) {
    const u32 m = mode & 0xFF;
    // An unknown mode leaves the current effect fully in place.
    if (m >= 10) return;
    std::lock_guard<std::mutex> hold(spu2_lock);
    Spu2Core& k = spu2_chip.cores[core & 1];
    u16* p = k.rev;
    std::memcpy(p, PRESETS[m].p, sizeof k.rev);
    if (m == 7 || m == 8) {
        // Offsets count 8-byte units, so each delay step adds 256 bytes. Delay 127 gives e =
        // 0x1000, p[10] = 0x1FFD and p[16] = 0x1009, the same as the table. The preset must be
        // copied first, since p[0], p[1], p[13], p[17], p[28] and p[29] are inputs here.
        const u32 e = (u32)(delay + 1) * 32;
        // Scales feedback to a signed 16-bit fraction: 127 gives 0x7FFE, just under 1.0. From 128
        // on, the value reads as negative in the step.
        p[7] = (u16)(feedback * 258);
        p[10] = (u16)((u32)(delay + 1) * 64 - p[0]);
        p[11] = (u16)(e - p[1]);
        p[16] = (u16)(p[17] + e);
        p[12] = (u16)(p[13] + e);
        p[26] = (u16)(p[28] + e);
        p[27] = (u16)(p[29] + e);
    }
    k.effect_mode = (s32)m;
    k.rev_offset = 0;
    // No real area has size 0, so the next step rebuilds its offsets. Without this, a new preset
    // over an area of unchanged length would keep the old ones.
    k.rev_size = 0;
    k.effect_left = depth_left;
    k.effect_right = depth_right;
    // The area extends down from work_end. Mode 1 takes 620 * 16 = 0x26C0 bytes, so an end of
    // 0x1FFFFF gives a start of 0x1FD941.
    k.work_start = (k.work_end + 2 - 16 * PRESETS[m].size) & SPU2_RAM_MASK;
    // If the start wrapped round to above the end, clearing is skipped; mix_core leaves the reverb
    // off in that case as well.
    if ((mode & 0x100) && k.work_start <= k.work_end)
        std::memset(spu2_chip.ram + k.work_start, 0, k.work_end - k.work_start + 1);
}

void spu2_reverb_step(Spu2Core& k) {
    const u32 start = k.work_start;
    // Must not be 0, as it is the divisor below; mix_core guarantees this by requiring work_start
    // < work_end.
    const u32 x = k.work_end - start + 1;
    if (k.rev_size != x) {
        // Reduces the offsets once per change of area length, so that addressing a sample needs
        // only a subtraction.
        for (int i = 0; i < 32; i++) k.rev_mod[i] = 8u * k.rev[i] % x;
        for (int j = 0; j < 2; j++) {
            // The all-pass read point lies APF1 units behind its write point. Adding x first keeps
            // the unsigned difference from going below zero: in mode 1, 3488 - 1000 gives 2488.
            k.rev_apf[j] = (k.rev_mod[APF1_DST + j] + x - k.rev_mod[APF1]) % x;
            k.rev_apf[2 + j] = (k.rev_mod[APF2_DST + j] + x - k.rev_mod[APF2]) % x;
        }
        k.rev_size = x;
    }
    u32 s = k.rev_offset;
    // The position may lie past the end if the area has shrunk; addr subtracts x only once and
    // relies on s < x.
    if (s >= x) s %= x;
    u8* ram = spu2_chip.ram;
    // o below: offsets already taken modulo x.
    auto addr = [&](u32 o) {
        u32 r = s + o;
        if (r >= x) r -= x;
        // Clearing bit 0 is needed because the start, and so the sum, can be odd.
        return (start + r) & SPU2_RAM_MASK & ~1u;
    };
    auto sample = [&](u32 a) {
        s16 v;
        std::memcpy(&v, ram + a, 2);
        return (float)v;
    };
    auto at = [&](u32 o) { return sample(addr(o)); };
    // Reads the sample 2 bytes behind offset o. As the ring advances by 2 per step, this is what
    // the previous step stored at o. The sum can reach almost 3x, hence the loop.
    auto before = [&](u32 o) {
        u32 r = s + o + x - 2;
        while (r >= x) r -= x;
        return sample((start + r) & SPU2_RAM_MASK & ~1u);
    };
    auto store = [&](u32 o, float v) {
        // Written as a negated test so that NaN also becomes -32768. Clamping must come before the
        // cast, because converting an out-of-range float to an integer is undefined.
        if (!(v >= -32768.0f)) v = -32768.0f;
        if (v > 32767.0f) v = 32767.0f;
        s16 w = (s16)(s32)v;
        std::memcpy(ram + addr(o), &w, 2);
    };
    // Coefficients are signed fractions: 0x8000 is -1.0, so presets with that input volume feed
    // the signal in inverted.
    auto c = [&](int i) { return (float)(s16)k.rev[i] / 32768.0f; };
    const u32* off = k.rev_mod;

    const float lin = c(IN_L) * k.acc_left;
    const float rin = c(IN_R) * k.acc_right;
    // alpha sets how far each reflection moves from its previous value towards the new one: 0
    // holds the old value, 1 takes the new one outright. Mode 1 has 0x6D80, about 0.86.
    const float coef = c(IIR_COEF), alpha = c(IIR_ALPHA);

    // Same-side reflections.
    store(off[SAME_DST_L], (at(off[SAME_SRC_L]) * coef + lin - before(off[SAME_DST_L])) * alpha +
                               before(off[SAME_DST_L]));
    store(off[SAME_DST_R], (at(off[SAME_SRC_R]) * coef + rin - before(off[SAME_DST_R])) * alpha +
                               before(off[SAME_DST_R]));
    // Cross reflections.
    store(off[CROSS_DST_L], (at(off[CROSS_SRC_L]) * coef + lin - before(off[CROSS_DST_L])) * alpha +
                                before(off[CROSS_DST_L]));
    // The right side reads near the left side's delay and the reverse: in mode 1 its source is
    // 0x0334, beside SAME_SRC_L at 0x0336.
    store(off[CROSS_DST_R], (at(off[CROSS_SRC_R]) * coef + rin - before(off[CROSS_DST_R])) * alpha +
                                before(off[CROSS_DST_R]));

    float out[2];
    for (int j = 0; j < 2; j++) {
        // Taken after the reflections are stored, so a tap that lands on one of them hears this
        // step's value.
        const float acc = at(off[COMB_A_SRC + j]) * c(COMB_A) + at(off[COMB_B_SRC + j]) * c(COMB_B) +
                          at(off[COMB_C_SRC + j]) * c(COMB_C) + at(off[COMB_D_SRC + j]) * c(COMB_D);
        const u32 a_off = k.rev_apf[j];
        const float a = at(a_off);
        const float xv = acc - a * c(APF_VOL1);
        store(off[APF1_DST + j], xv);
        const u32 b_off = k.rev_apf[2 + j];
        const float b = at(b_off);
        // The first all-pass output is the input of the second. at(a_off) is read again after the
        // store, so the new value counts if both offsets coincide.
        const float yv = at(a_off) + c(APF_VOL1) * xv - b * c(APF_VOL2);
        store(off[APF2_DST + j], yv);
        out[j] = at(b_off) + c(APF_VOL2) * yv;
    }

    s += 2;
    // One subtraction is enough, since s was below x before the step.
    if (s >= x) s -= x;
    k.rev_offset = s;
    k.acc_left = k.acc_right = 0;
    // The last two results are kept because mix_core averages them on frames without a step.
    k.prev_left = k.cur_left;
    k.prev_right = k.cur_right;
    k.cur_left = out[0];
    k.cur_right = out[1];
}
