// The SPU2 mixer as the IOP clock calls it: 64 frames with 48 looping voices
// (24 per core, pitches around 1.0) and reverb on both cores. The counter
// per_voice_frame is the time per voice and frame, beside a plain loop of the
// same count of cubic interpolations for scale.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

#include "runtime/iop/spu2.h"

namespace {

u32 entry(u32 core, u32 voice, u32 reg) { return reg << 8 | voice << 1 | core; }

void set_up_voices() {
    spu2_init();
    // 64 blocks of varied ADPCM data, looping from the first.
    u8 blocks[64][16];
    for (int b = 0; b < 64; b++) {
        blocks[b][0] = (u8)((b % 5) << 4 | (b % 11 + 1));
        blocks[b][1] = b == 0 ? 4 : b == 63 ? 3 : 0;
        for (int i = 2; i < 16; i++) blocks[b][i] = (u8)(b * 31 + i * 17 + 5);
    }
    spu2_write_ram(0x10000, blocks, sizeof blocks);
    for (u32 core = 0; core < 2; core++) {
        spu2_set_param(entry(core, 0, 9), 0xC000);
        spu2_set_param(entry(core, 0, 10), 0xC000);
        spu2_set_effect(core, 5 | 0x100, 0x3000, 0x3000, 0, 0);
        spu2_set_core_attr(entry(core, 0, 0) | 2, 1);
        for (u32 v = 0; v < 24; v++) {
            spu2_set_param(entry(core, v, 0), 0x1800);
            spu2_set_param(entry(core, v, 1), 0x1000);
            spu2_set_param(entry(core, v, 2), 0xE00 + 37 * v + 300 * core);
            spu2_set_param(entry(core, v, 3), 0x00FF);
            spu2_set_param(entry(core, v, 4), 0x1F00);
            spu2_set_addr(entry(core, v, 32), 0x10000 + 16 * (v % 8));
        }
        for (u32 reg = 24; reg <= 27; reg++) spu2_set_switch(entry(core, 0, reg), 0xFFFFFF);
        spu2_set_switch(entry(core, 0, 21), 0xFFFFFF);
    }
}

void BM_Spu2Mix48VoicesReverb(benchmark::State& state) {
    set_up_voices();
    static float out[2 * 64];
    for (auto _ : state) {
        std::memset(out, 0, sizeof out);
        spu2_mix(out, 64);
        benchmark::DoNotOptimize(out[0]);
    }
    const double voice_frames = (double)state.iterations() * 48 * 64;
    state.counters["per_voice_frame"] =
        benchmark::Counter(voice_frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// goal: BM_Spu2Mix48VoicesReverb[per_voice_frame] at most 15 ns
BENCHMARK(BM_Spu2Mix48VoicesReverb);

// The same count of cubic interpolations (48 x 64 per iteration) and no
// decoding, envelopes, volumes or reverb.
void BM_PlainCubic48x64(benchmark::State& state) {
    static float src[4096];
    for (int i = 0; i < 4096; i++) src[i] = (float)((i * 7919) % 65536 - 32768);
    static float out[64];
    for (auto _ : state) {
        for (int v = 0; v < 48; v++) {
            u32 pos = (u32)v * 64 * 4096, step = 0xE00 + 37 * v;
            for (int i = 0; i < 64; i++) {
                pos += step;
                const u32 at = (pos >> 12) & 4091;
                const float s0 = src[at], s1 = src[at + 1], s2 = src[at + 2], s3 = src[at + 3];
                const float t = (float)(pos & 4095) / 4096.0f;
                out[i] += s1 + t / 2 * ((s2 - s0) + t * ((2 * s0 - 5 * s1 + 4 * s2 - s3) +
                                                         t * (3 * (s1 - s2) + s3 - s0)));
            }
        }
        benchmark::DoNotOptimize(out[0]);
    }
    const double voice_frames = (double)state.iterations() * 48 * 64;
    state.counters["per_voice_frame"] =
        benchmark::Counter(voice_frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainCubic48x64);

}  // namespace
