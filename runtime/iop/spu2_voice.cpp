// SPU2 voices: ADPCM block decoding, the volume envelope, and each voice's
// cubic-interpolated output at its pitch.
#include <cstring>

#include "runtime/iop/spu2_state.h"

namespace {

// Prediction filter pairs, in 64ths. The nibble's filter numbers 5-7 play
// as filter 4.
constexpr s32 FILT0[5] = {0, 60, 115, 98, 122};
constexpr s32 FILT1[5] = {0, 0, -52, -55, -60};

// The next source sample of voice `vi`: decodes a new block when the last
// one is used up and follows the block's end, repeat and loop-start flags.
inline s16 next_sample(Spu2Core& k, int core, int vi, Spu2Voice& v, u32 attr) {
    if (v.next >= 28) {
        u32 a = v.cur_addr & SPU2_RAM_MASK & ~15u;
        const u8* b = spu2.ram + a;
        v.flags = b[1];
        if (v.flags & 4) v.loop_addr = a;
        if ((attr & 4) && (k.irq_addr & SPU2_RAM_MASK & ~15u) == a)
            spu2_irq_bits.fetch_or(1u << core, std::memory_order_relaxed);
        spu2_decode_block(b, v.hist, v.decoded);
        v.next = 0;
    }
    s16 s = v.decoded[v.next++];
    if (v.next == 28) {
        if (v.flags & 1) {
            k.end_flags |= 1u << vi;
            v.cur_addr = v.loop_addr;
            if (!(v.flags & 2)) {
                v.env_level = 0;
                v.env_phase = ENV_OFF;
            }
        } else {
            v.cur_addr = (v.cur_addr + 16) & SPU2_RAM_MASK;
        }
    }
    return s;
}

}  // namespace

void spu2_decode_block(const u8* block, s16 hist[2], s16 out[28]) {
    int shift = block[0] & 15;
    if (shift > 12) shift = 9;
    int filter = (block[0] >> 4) & 7;
    if (filter > 4) filter = 4;
    const s32 f0 = FILT0[filter], f1 = FILT1[filter];
    s32 newest = hist[0], older = hist[1];
    for (int i = 0; i < 28; i++) {
        u32 nib = (block[2 + i / 2] >> ((i & 1) * 4)) & 15;
        s32 d = (s32)(s16)(u16)(nib << 12) >> shift;
        s32 s = d + ((newest * f0 + older * f1 + 32) >> 6);
        if (s > 32767) s = 32767;
        if (s < -32768) s = -32768;
        older = newest;
        newest = s;
        out[i] = (s16)s;
    }
    hist[0] = (s16)newest;
    hist[1] = (s16)older;
}

void spu2_envelope_step(Spu2Voice& v) {
    s32 shift, change;
    bool expo, down;
    switch (v.env_phase) {
    case ENV_ATTACK:
        expo = v.adsr1 & 0x8000;
        shift = (v.adsr1 >> 10) & 31;
        change = 7 - ((v.adsr1 >> 8) & 3);
        down = false;
        break;
    case ENV_DECAY:
        expo = true;
        shift = (v.adsr1 >> 4) & 15;
        change = -8;
        down = true;
        break;
    case ENV_SUSTAIN:
        expo = v.adsr2 & 0x8000;
        shift = (v.adsr2 >> 8) & 31;
        down = v.adsr2 & 0x4000;
        change = down ? ((v.adsr2 >> 6) & 3) - 8 : 7 - ((v.adsr2 >> 6) & 3);
        break;
    case ENV_RELEASE:
        expo = v.adsr2 & 0x20;
        shift = v.adsr2 & 31;
        change = -8;
        down = true;
        break;
    default:
        return;
    }
    if (shift < 11) change *= 1 << (11 - shift);
    u32 cycles = 1u << (shift > 11 ? shift - 11 : 0);
    // An exponential rise slows to a quarter in the top quarter.
    if (!down && expo && v.env_level > 0x6000) cycles *= 4;
    if ((u32)v.env_counter + 1 >= cycles) {
        v.env_counter = 0;
        if (down && expo) change = (change * v.env_level) >> 15;
        v.env_level += change;
        if (v.env_level > 0x7FFF) v.env_level = 0x7FFF;
        if (v.env_level < 0) {
            v.env_level = 0;
            if (v.env_phase == ENV_DECAY) v.env_phase = ENV_SUSTAIN;
            else if (v.env_phase == ENV_RELEASE) v.env_phase = ENV_OFF;
        }
    } else {
        v.env_counter++;
    }
    if (v.env_phase == ENV_ATTACK && v.env_level >= 0x7FFF) {
        v.env_phase = ENV_DECAY;
        v.env_counter = 0;
    } else if (v.env_phase == ENV_DECAY && v.env_level <= (s32)((v.adsr1 & 15) + 1) * 0x800) {
        v.env_phase = ENV_SUSTAIN;
        v.env_counter = 0;
    } else if (v.env_phase == ENV_RELEASE && v.env_level <= 0) {
        v.env_phase = ENV_OFF;
    }
}

void spu2_mix_voices(int core, float* left, float* right, float* rev_left, float* rev_right, int rev_on, int n) {
    Spu2Core& k = spu2.cores[core];
    const u32 attr = k.attr.load(std::memory_order_relaxed);
    constexpr float SCALE = 1.0f / 1073741824.0f;  // 2^-30
    for (int vi = 0; vi < SPU2_VOICES; vi++) {
        Spu2Voice& v = k.voices[vi];
        if (v.env_phase == ENV_OFF) continue;
        const float lf = spu2_vol_factor(v.vol_left), rf = spu2_vol_factor(v.vol_right);
        const float dl = (k.dry_left >> vi) & 1 ? lf : 0.0f;
        const float dr = (k.dry_right >> vi) & 1 ? rf : 0.0f;
        const float sl = rev_on && ((k.send_left >> vi) & 1) ? lf : 0.0f;
        const float sr = rev_on && ((k.send_right >> vi) & 1) ? rf : 0.0f;
        const u32 step = v.pitch < 0x3FFF ? v.pitch : 0x3FFF;
        float s0 = v.interp[0], s1 = v.interp[1], s2 = v.interp[2], s3 = v.interp[3];
        for (int i = 0; i < n && v.env_phase != ENV_OFF; i++) {
            v.pitch_counter += step;
            while (v.pitch_counter >= 4096) {
                v.pitch_counter -= 4096;
                s0 = s1;
                s1 = s2;
                s2 = s3;
                s3 = next_sample(k, core, vi, v, attr);
                if (v.env_phase == ENV_OFF) break;
            }
            const float t = (float)v.pitch_counter / 4096.0f;
            const float value =
                s1 + t / 2 * ((s2 - s0) + t * ((2 * s0 - 5 * s1 + 4 * s2 - s3) + t * (3 * (s1 - s2) + s3 - s0)));
            const float sample = value * (float)v.env_level * SCALE;
            left[i] += sample * dl;
            right[i] += sample * dr;
            if (rev_on) {
                rev_left[i] += sample * sl;
                rev_right[i] += sample * sr;
            }
            spu2_envelope_step(v);
        }
        v.interp[0] = (s16)s0;
        v.interp[1] = (s16)s1;
        v.interp[2] = (s16)s2;
        v.interp[3] = (s16)s3;
    }
}
