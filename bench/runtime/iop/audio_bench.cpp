// The audio callback's mix: 1024 frames with 16 CRI voices playing (two
// stream buffers each, at 48, 44.1 and 24 kHz) plus the IOP modules' sound.
//
//   ninja -C build audio_bench && ./build/bench/audio_bench
//
// Goal: at most 0.2 ms per 1024 frames.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime/ee/cpu.h"
#include "runtime/ee/memory.h"
#include "runtime/iop/cri_adxi.h"
#include "runtime/iop/sif.h"

namespace {

constexpr u32 EE_DATA = 0x00200000, IOP_DATA = 0x00040000, EE_CMD = 0x00201000, IOP_CMD = 0x00041000;
constexpr u32 SLOT = 0x900, PCM = 0x00100000, PCM_BYTES = 0x10000;
EeCtx ctx;

u32 rpc(u32 fn, u32 w0, u32 w1, u32 w2, u32 w3) {
    u32 req[4] = {w0, w1, w2, w3}, reply[4] = {};
    srv_cri_adxi(&ctx, fn, (u8*)req, 16, (u8*)reply, 4);
    return reply[0];
}

void list(u32 iop, const std::vector<u32>& words) {
    u32 n = (u32)words.size() / 4;
    std::memcpy(iop_ram + iop, &n, 4);
    std::memcpy(iop_ram + iop + 16, words.data(), 4 * words.size());
    cri_adxi_dma(&ctx, iop, SLOT);
}

// 16 voices, each over two streams of 128 chunks of 64 KiB (the chunks all
// read one block of samples): about 5.5 s of sound per voice at 48 kHz.
void setup() {
    cri_adxi_reset();
    rpc(2, 0, EE_DATA, IOP_DATA, SLOT);
    rpc(2, 1, EE_CMD, IOP_CMD, SLOT);
    std::vector<u32> streams, voices;
    for (u32 i = 0; i < 32; i++) streams.push_back(rpc(1024, 0, 0x1000 + i, 0, i));
    for (u32 v = 0; v < 16; v++) voices.push_back(rpc(1032, 0, 0, 0x1000 + 2 * v, 0x1001 + 2 * v));
    for (u32 batch = 0; batch < 2; batch++)
        for (u32 group = 0; group < 32; group += 2) {
            std::vector<u32> words;
            for (u32 k = 0; k < 64; k++)
                for (u32 s = group; s < group + 2; s++) words.insert(words.end(), {0, streams[s], PCM, PCM_BYTES});
            list(IOP_DATA, words);
        }
    const u32 rates[3] = {48000, 44100, 24000};
    std::vector<u32> cmds;
    for (u32 v = 0; v < 16; v++) {
        cmds.insert(cmds.end(), {4, voices[v], rates[v % 3], 0});
        cmds.insert(cmds.end(), {5, voices[v], (u32)-120, 0});
        cmds.insert(cmds.end(), {2, voices[v], 1, 0});
    }
    list(IOP_CMD, cmds);
}

void BM_AudioMix1024(benchmark::State& state) {
    setenv("QORVEL_AUDIO", "0", 1);
    rt_verbose = 0;
    if (!memory_init()) {
        state.SkipWithError("no guest memory");
        return;
    }
    for (u32 i = 0; i < PCM_BYTES / 2; i++) {
        s16 s = (s16)((i * 7919) & 0x7FFF) - 0x4000;
        std::memcpy(iop_ram + PCM + 2 * i, &s, 2);
    }
    setup();
    std::vector<float> out(2 * 1024);
    u32 passes = 0;
    for (auto _ : state) {
        // Refilled before the shortest stream runs dry.
        if (++passes == 200) {
            state.PauseTiming();
            setup();
            passes = 0;
            state.ResumeTiming();
        }
        cri_audio_mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    if (cri_voices_playing() != 16) state.SkipWithError("the voices did not all play");
    state.SetItemsProcessed(state.iterations() * 1024);
}
// goal: BM_AudioMix1024 at most 200 us
BENCHMARK(BM_AudioMix1024)->Unit(benchmark::kMicrosecond);

}  // namespace
