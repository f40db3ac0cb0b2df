// SPU2 voices: ADPCM block decoding, the volume envelope, and each voice's
// cubic-interpolated output at its pitch.
#include <cstring>
#include <immintrin.h>

#include "runtime/iop/spu2_state.h"

namespace {

// Prediction filter pairs, in 64ths. The nibble's filter numbers 5-7 play
// as filter 4.
constexpr s32 FILT0[5] = {0, 60, 115, 98, 122};
constexpr s32 FILT1[5] = {0, 0, -52, -55, -60};

// Takes up to `count` source samples of voice `vi` into `dst`: decodes a
// new block when the last one is used up and follows each block's end,
// repeat and loop-start flags. Stops after the sample whose block end
// stops the voice; returns the number taken.
u32 take_samples(Spu2Core& k, int core, int vi, Spu2Voice& v, u32 attr, float* dst, u32 count) {
    u32 taken = 0;
    while (taken < count) {
        if (v.next >= 28) {
            u32 a = v.cur_addr & SPU2_RAM_MASK & ~15u;
            const u8* b = spu2_chip.ram + a;
            v.flags = b[1];
            if (v.flags & 4) v.loop_addr = a;
            if ((attr & 4) && (k.irq_addr & SPU2_RAM_MASK & ~15u) == a)
                spu2_irq_bits.fetch_or(1u << core, std::memory_order_relaxed);
            spu2_decode_block(b, v.hist, v.decoded);
            v.next = 0;
        }
        u32 run = 28 - (u32)v.next;
        if (run > count - taken) run = count - taken;
        const s16* src = v.decoded + v.next;
        for (u32 r = 0; r < run; r++) dst[taken + r] = src[r];
        taken += run;
        v.next += (s32)run;
        if (v.next == 28) {
            if (v.flags & 1) {
                k.end_flags |= 1u << vi;
                v.cur_addr = v.loop_addr;
                if (!(v.flags & 2)) {
                    v.env_level = 0;
                    v.env_phase = ENV_OFF;
                    break;
                }
            } else {
                v.cur_addr = (v.cur_addr + 16) & SPU2_RAM_MASK;
            }
        }
    }
    return taken;
}

}  // namespace

void spu2_decode_block(const u8* block, s16 hist[2], s16 out[28]) {
    int shift = block[0] & 15;
    if (shift > 12) shift = 9;
    int filter = (block[0] >> 4) & 7;
    if (filter > 4) filter = 4;
    s32 d[28];
    for (int i = 0; i < 28; i++) {
        u32 nib = (block[2 + i / 2] >> ((i & 1) * 4)) & 15;
        d[i] = (s32)(s16)(u16)(nib << 12) >> shift;
    }
    if (filter == 0) {
        // No prediction, and a nibble's value always fits.
        for (int i = 0; i < 28; i++) out[i] = (s16)d[i];
        hist[0] = out[27];
        hist[1] = out[26];
        return;
    }
    const s32 f0 = FILT0[filter], f1 = FILT1[filter];
    s32 newest = hist[0], older = hist[1];
    for (int i = 0; i < 28; i++) {
        // d + ((newest * f0 + older * f1 + 32) >> 6), with d moved inside
        // the shift (a multiple of 64 passes through it unchanged) so that
        // only newest * f0 waits for the previous sample.
        const s32 rest = older * f1 + 32 + d[i] * 64;
        s32 s = (newest * f0 + rest) >> 6;
        if (s > 32767) s = 32767;
        if (s < -32768) s = -32768;
        older = newest;
        newest = s;
        out[i] = (s16)s;
    }
    hist[0] = (s16)newest;
    hist[1] = (s16)older;
}

namespace {

// The envelope's rate in the voice's current phase.
struct EnvRate {
    s32 change;
    u32 cycles;
    bool scaled;       // an exponential decrease: the change scales with the level
    bool level_bound;  // an exponential rise: the rate depends on the level
};

EnvRate env_rate(const Spu2Voice& v) {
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
        return {0, 0xFFFFFFFFu, false, false};
    }
    if (shift < 11) change *= 1 << (11 - shift);
    u32 cycles = 1u << (shift > 11 ? shift - 11 : 0);
    // An exponential rise slows to a quarter in the top quarter.
    if (!down && expo && v.env_level > 0x6000) cycles *= 4;
    return {change, cycles, down && expo, !down && expo};
}

// Counts one frame and applies the change when the cycles are complete;
// true when the level changed.
inline bool env_count(Spu2Voice& v, const EnvRate& r) {
    if ((u32)v.env_counter + 1 < r.cycles) {
        v.env_counter++;
        return false;
    }
    v.env_counter = 0;
    const s32 change = r.scaled ? (r.change * v.env_level) >> 15 : r.change;
    v.env_level += change;
    if (v.env_level > 0x7FFF) v.env_level = 0x7FFF;
    if (v.env_level < 0) {
        v.env_level = 0;
        if (v.env_phase == ENV_DECAY) v.env_phase = ENV_SUSTAIN;
        else if (v.env_phase == ENV_RELEASE) v.env_phase = ENV_OFF;
    }
    return true;
}

// The phase changes the level calls for.
inline void env_transitions(Spu2Voice& v) {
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

}  // namespace

void spu2_envelope_step(Spu2Voice& v) {
    if (v.env_phase == ENV_OFF) return;
    env_count(v, env_rate(v));
    env_transitions(v);
}

// Each voice is mixed in three passes over the frames: its envelope, its
// source samples laid out in a row, then the interpolation, which then
// reads the row without branches.
void spu2_mix_voices(int core, float* left, float* right, float* rev_left, float* rev_right, int rev_on, int n) {
    Spu2Core& k = spu2_chip.cores[core];
    const u32 attr = k.attr.load(std::memory_order_relaxed);
    constexpr float SCALE = 1.0f / 1073741824.0f;  // 2^-30
    // The levels of the frames; the interpolation samples before the call
    // followed by every sample taken in it (at most 3 a frame).
    static float fl[SPU2_MIX_MAX];
    static float row[4 + 4 * SPU2_MIX_MAX];
    if (n > SPU2_MIX_MAX) n = SPU2_MIX_MAX;
    for (int vi = 0; vi < SPU2_VOICES; vi++) {
        Spu2Voice& v = k.voices[vi];
        if (v.env_phase == ENV_OFF) continue;
        const u32 step = v.pitch < 0x3FFF ? v.pitch : 0x3FFF;

        // 1. The envelope, on a copy: a block end may yet stop the voice.
        Spu2Voice env = v;
        EnvRate rate = env_rate(env);
        bool check = true;  // the level or phase changed since the last look
        int m = 0;
        while (m < n) {
            fl[m++] = (float)env.env_level;
            const s32 phase = env.env_phase;
            if (env_count(env, rate)) check = true;
            if (check) {
                env_transitions(env);
                check = env.env_phase != phase;
            }
            if (env.env_phase == ENV_OFF) break;
            if (env.env_phase != phase || rate.level_bound) rate = env_rate(env);
            if (env.env_phase != phase) check = true;
        }

        // 2. The source samples the m frames take, up to a block end that
        // stops the voice: that frame plays at level 0 and is the last.
        row[0] = v.interp[0];
        row[1] = v.interp[1];
        row[2] = v.interp[2];
        row[3] = v.interp[3];
        const u32 c0 = v.pitch_counter;
        const u32 taken = take_samples(k, core, vi, v, attr, row + 4, (c0 + step * (u32)m) >> 12);
        const bool stopped = v.env_phase == ENV_OFF;
        if (stopped) {
            int i = 0;
            while (((c0 + step * (u32)(i + 1)) >> 12) < taken) i++;
            fl[i] = 0.0f;
            m = i + 1;
        }
        if (!stopped) {
            v.env_level = env.env_level;
            v.env_phase = env.env_phase;
            v.env_counter = env.env_counter;
        }
        v.pitch_counter = (c0 + step * (u32)m) & 4095;
        v.interp[0] = (s16)row[taken];
        v.interp[1] = (s16)row[taken + 1];
        v.interp[2] = (s16)row[taken + 2];
        v.interp[3] = (s16)row[taken + 3];

        // 3. The cubic interpolation at the voice's volumes.
        const float lf = spu2_vol_factor(v.vol_left), rf = spu2_vol_factor(v.vol_right);
        const float dl = (k.dry_left >> vi) & 1 ? lf : 0.0f;
        const float dr = (k.dry_right >> vi) & 1 ? rf : 0.0f;
        const float sl = rev_on && ((k.send_left >> vi) & 1) ? lf : 0.0f;
        const float sr = rev_on && ((k.send_right >> vi) & 1) ? rf : 0.0f;
        // Four frames at a time in SSE lanes, with the scalar operations in
        // the same order, so the results are the same; then the rest.
        u32 pos = c0;
        int i = 0;
        const __m128 v2 = _mm_set1_ps(2.0f), v3 = _mm_set1_ps(3.0f), v4 = _mm_set1_ps(4.0f),
                     v5 = _mm_set1_ps(5.0f), vhalf = _mm_set1_ps(0.5f), vfrac = _mm_set1_ps(1.0f / 4096.0f),
                     vscale = _mm_set1_ps(SCALE), vdl = _mm_set1_ps(dl), vdr = _mm_set1_ps(dr),
                     vsl = _mm_set1_ps(sl), vsr = _mm_set1_ps(sr);
        for (; i + 4 <= m; i += 4) {
            u32 at[4];
            int frac[4];
            for (int j = 0; j < 4; j++) {
                pos += step;
                at[j] = pos >> 12;
                if (at[j] > taken) at[j] = taken;  // the stopping frame
                frac[j] = (int)(pos & 4095);
            }
            __m128 a = _mm_loadu_ps(row + at[0]), b = _mm_loadu_ps(row + at[1]), c = _mm_loadu_ps(row + at[2]),
                   d = _mm_loadu_ps(row + at[3]);
            _MM_TRANSPOSE4_PS(a, b, c, d);
            const __m128 t = _mm_mul_ps(_mm_cvtepi32_ps(_mm_loadu_si128((const __m128i*)frac)), vfrac);
            // ((2a - 5b) + 4c) - d and ((3(b - c)) + d) - a
            const __m128 k2 = _mm_sub_ps(_mm_add_ps(_mm_sub_ps(_mm_mul_ps(v2, a), _mm_mul_ps(v5, b)), _mm_mul_ps(v4, c)), d);
            const __m128 k3 = _mm_sub_ps(_mm_add_ps(_mm_mul_ps(v3, _mm_sub_ps(b, c)), d), a);
            const __m128 inner = _mm_add_ps(k2, _mm_mul_ps(t, k3));
            const __m128 outer = _mm_add_ps(_mm_sub_ps(c, a), _mm_mul_ps(t, inner));
            const __m128 value = _mm_add_ps(b, _mm_mul_ps(_mm_mul_ps(t, vhalf), outer));
            const __m128 sample = _mm_mul_ps(_mm_mul_ps(value, _mm_loadu_ps(fl + i)), vscale);
            _mm_storeu_ps(left + i, _mm_add_ps(_mm_loadu_ps(left + i), _mm_mul_ps(sample, vdl)));
            _mm_storeu_ps(right + i, _mm_add_ps(_mm_loadu_ps(right + i), _mm_mul_ps(sample, vdr)));
            if (rev_on) {
                _mm_storeu_ps(rev_left + i, _mm_add_ps(_mm_loadu_ps(rev_left + i), _mm_mul_ps(sample, vsl)));
                _mm_storeu_ps(rev_right + i, _mm_add_ps(_mm_loadu_ps(rev_right + i), _mm_mul_ps(sample, vsr)));
            }
        }
        for (; i < m; i++) {
            pos += step;
            u32 at = pos >> 12;
            if (at > taken) at = taken;  // the stopping frame
            const float* w = row + at;
            const float a = w[0], b = w[1], c = w[2], d = w[3];
            const float t = (float)(pos & 4095) / 4096.0f;
            const float value = b + t / 2 * ((c - a) + t * ((2 * a - 5 * b + 4 * c - d) + t * (3 * (b - c) + d - a)));
            const float sample = value * fl[i] * SCALE;
            left[i] += sample * dl;
            right[i] += sample * dr;
            if (rev_on) {
                rev_left[i] += sample * sl;
                rev_right[i] += sample * sr;
            }
        }
    }
}
