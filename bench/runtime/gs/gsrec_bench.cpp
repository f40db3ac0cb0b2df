// Replay time per picture on a synthetic recording: 20 pictures of a clear,
// a Gouraud triangle strip and a textured sprite from an uploaded PSMT8
// texture, on the software path and on the draw-record path.
//
//   ninja -C build gsrec_bench && ./build/bench/gsrec_bench
//
// The per_picture counter (seconds, with an SI prefix) is the whole replay (state restore included)
// divided by the pictures.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/common/gs_test_texture.h"
#include "runtime/ee/cpu.h"
#include "runtime/gs/gs.h"
#include "runtime/gs/gsrec.h"
#include "support/runtime/gs/gsrec_builder.h"

namespace {

constexpr u32 W = 640, H = 448, PICS = 20;

std::string recording() {
    GsrecBuilder b;
    const std::string idx = gs_bench_index_picture(), pal = gs_bench_palette();
    for (u32 p = 0; p < PICS; p++) {
        GifPacket g;
        g.tag_ad(6);
        g.ad(0x4C, gs_frame_reg(0, W / 64, PSMCT32));
        g.ad(0x4E, 0x100 | 1ull << 32);
        g.ad(0x40, gs_scissor_reg(0, W - 1, 0, H - 1));
        g.ad(0x18, 0);
        g.ad(0x47, 0);
        g.ad(0x3B, 0);
        g.tag_ad(4);
        g.ad(0x00, 6);
        g.ad(0x01, gs_rgbaq(p * 10, 0, 0, 0x80));
        g.ad(0x05, gs_xyz(0, 0, 0));
        g.ad(0x05, gs_xyz(W, H, 0));
        g.tag_ad(1 + 2 * 8);
        g.ad(0x00, 4 | 8);
        for (int i = 0; i < 8; i++) {
            g.ad(0x01, gs_rgbaq(30 * i, 255 - 30 * i, 100, 0x80));
            g.ad(0x05, gs_xyz(40.0f + 70 * (i / 2), 40.0f + 300 * (i & 1), 0));
        }
        if (p == 0) {
            g.upload(0x2000, 4, PSMT8, 0, 0, 256, 256, idx.data(), idx.size());
            g.upload(0x3000, 1, PSMCT32, 0, 0, 16, 16, pal.data(), pal.size());
        }
        g.tag_ad(6);
        g.ad(0x06, gs_tex0_reg(0x2000, 4, PSMT8, 8, 8, 1, 0, 0x3000, 0, p == 0));
        g.ad(0x00, 6 | 0x10 | 0x100);
        g.ad(0x03, gs_uv(0, 0));
        g.ad(0x05, gs_xyz(300, 100, 0));
        g.ad(0x03, gs_uv(256, 256));
        g.ad(0x05, gs_xyz(556, 356, 0));
        b.path3(g).picture(gsrec_dispfb(0, W / 64), gsrec_display(W, H));
    }
    return b.file();
}

void BM_Replay(benchmark::State& st) {
    static const std::string rec = recording();
    rt_verbose = 0;
    setenv("QORVEL_REPLAY_SW", st.range(0) ? "1" : "0", 1);
    unsetenv("QORVEL_REPLAY_SHOTS");
    for (auto _ : st) {
        if (gsrec_replay_mem("bench", (const u8*)rec.data(), rec.size(), 0, 1) != 0) {
            st.SkipWithError("the replay failed");
            break;
        }
    }
    st.counters["per_picture"] = benchmark::Counter((double)st.iterations() * PICS,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    unsetenv("QORVEL_REPLAY_SW");
    gpu_on = 1;
}

}  // namespace

// goal: BM_Replay/software:1[per_picture] at most 2 ms
BENCHMARK(BM_Replay)->ArgName("software")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
