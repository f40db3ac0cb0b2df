// GPU replay time per frame at scales 1 and 2 beside the software
// rasteriser's time for the same frames, on a synthetic recording of ten
// 640 x 448 pictures with 300 draws each (Gouraud triangles, blended flat
// sprites and sprites of an uploaded PSMT8 texture).
//
//   ninja -C build gpu_bench && ./build/bench/gpu_bench
//
// The GPU needs a display: DISPLAY, else a private Xvfb is started. Each
// GPU iteration feeds the packets, seals, uploads, renders and waits for
// the GPU to finish; per_frame is the time per picture.
#include <benchmark/benchmark.h>

#include <SDL3/SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/common/gs_test_texture.h"
#include "runtime/ee/cpu.h"
#include "runtime/ee/memory.h"
#include "runtime/gs/gpu_internal.h"
#include "runtime/gs/gs.h"
#include "runtime/gs/gs_frame.h"
#include "support/runtime/gs/gsrec_builder.h"
#include "support/tools/xvfb.h"

namespace {

constexpr u32 W = 640, H = 448, PICS = 10, DRAWS = 300;

// Builds the packets once for both benchmarks. The number given to tag_ad must equal the count of
// ad writes that follow it, such as seven for a triangle, so adding a register write means raising
// it.
std::vector<GifPacket> pictures() {
    std::vector<GifPacket> out;
    const std::string idx = gs_bench_index_picture(), pal = gs_bench_palette();
    for (u32 p = 0; p < PICS; p++) {
        GifPacket g;
        g.tag_ad(6);
        g.ad(0x4C, gs_frame_reg(0, W / 64, PSMCT32));
        g.ad(0x4E, 0x100 | (u64)PSMZ32 << 24);
        g.ad(0x40, gs_scissor_reg(0, W - 1, 0, H - 1));
        // Turns the depth test on with greater-or-equal. z grows by 1000 per draw, so within a
        // picture a later draw passes over an earlier one.
        g.ad(0x47, 1ull << 16 | 2ull << 17);
        g.ad(0x42, 0x44);
        g.ad(0x3B, 0);
        // Only the first packet carries the texture and palette, so the pictures have to be fed in
        // order from the start.
        if (p == 0) {
            g.upload(0x2000, 4, PSMT8, 0, 0, 256, 256, idx.data(), idx.size());
            g.upload(0x3000, 1, PSMCT32, 0, 0, 16, 16, pal.data(), pal.size());
        }
        for (u32 d = 0; d < DRAWS; d++) {
            // x stays below 544 and y below 352, so even a 96-pixel sprite ends inside the
            // picture. Draw 20 of picture 1 gets x = 751 % 544 = 207 and y = 1060 % 352 = 4.
            float x = (float)((d * 37 + p * 11) % (W - 96)), y = (float)((d * 53) % (H - 96));
            u32 z = d * 1000;
            switch (d % 3) {
            case 0:
                g.tag_ad(7);
                g.ad(0x00, 3 | 8);
                g.ad(0x01, gs_rgbaq(d & 0xFF, 255 - (d & 0xFF), 80, 0x80));
                g.ad(0x05, gs_xyz(x, y, z));
                g.ad(0x01, gs_rgbaq(20, 200, d & 0xFF, 0x80));
                g.ad(0x05, gs_xyz(x + 90, y + 10, z));
                g.ad(0x01, gs_rgbaq(200, 20, 20, 0x80));
                g.ad(0x05, gs_xyz(x + 30, y + 90, z));
                break;
            case 1:
                g.tag_ad(4);
                g.ad(0x00, 6 | 0x40);
                // Alpha 0x40 is half of 0x80, the GS's 1.0, so these sprites mix evenly with what
                // is below.
                g.ad(0x01, gs_rgbaq(90, d & 0xFF, 200, 0x40));
                g.ad(0x05, gs_xyz(x, y, z));
                g.ad(0x05, gs_xyz(x + 64, y + 48, z));
                break;
            default:
                g.tag_ad(6);
                g.ad(0x06, gs_tex0_reg(0x2000, 4, PSMT8, 8, 8, 1, 0, 0x3000, 0, p == 0 && d == 2));
                g.ad(0x00, 6 | 0x10 | 0x100);
                g.ad(0x03, gs_uv(0, 0));
                g.ad(0x05, gs_xyz(x, y, z));
                g.ad(0x03, gs_uv(96, 96));
                g.ad(0x05, gs_xyz(x + 96, y + 96, z));
                break;
            }
        }
        out.push_back(g);
    }
    return out;
}

// Without the GPU, gif_dma is the whole job. With it, each packet is sealed as its own frame, and
// the queue is drained by upload, render and release before the next packet. The wait at the end
// brings unfinished GPU work into the measured time.
void feed(const std::vector<GifPacket>& pics, bool gpu) {
    gs_priv_write(0x00, 1);
    gs_priv_write(0x70, gsrec_dispfb(0, W / 64));
    gs_priv_write(0x80, gsrec_display(W, H));
    for (const GifPacket& g : pics) {
        gif_dma((const u8*)g.qw.data(), (u32)g.qwc());
        if (!gpu) continue;
        gpu_seal_frame();
        while (SealedFrame* f = gpu_next_frame()) {
            gpu_upload(f);
            gpu_render(f, nullptr);
            gpu_release_frame(f);
        }
    }
    if (gpu) gpu_render_wait();
}

void BM_Software(benchmark::State& st) {
    static const std::vector<GifPacket> pics = pictures();
    rt_verbose = 0;
    for (auto _ : st) {
        gpu_on = 0;
        gs_reset();
        feed(pics, false);
    }
    st.counters["per_frame"] =
        benchmark::Counter((double)st.iterations() * PICS, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    // Undoes the switch made in the loop, so later code finds the GPU path on again.
    gpu_on = 1;
}

bool gpu_ready(std::string* why) {
    // -1 is untried, 0 failed, 1 ready. It becomes 0 before the attempt, so an early return leaves
    // it failed and the second scale does not try again.
    static int state = -1;
    if (state < 0) {
        state = 0;
        if (!std::getenv("DISPLAY") && !xvfb_start(why)) return false;
        // Must come before SDL_Init, which reads it when choosing the video driver.
        setenv("SDL_VIDEO_DRIVER", "x11", 1);
        if (!SDL_Init(SDL_INIT_VIDEO) || gpu_init(nullptr) != 0) {
            *why = std::string("no GPU device: ") + SDL_GetError();
            return false;
        }
        state = 1;
    }
    if (!state && why->empty()) *why = "no GPU device";
    return state == 1;
}

void BM_Gpu(benchmark::State& st) {
    static const std::vector<GifPacket> pics = pictures();
    rt_verbose = 0;
    std::string why;
    if (!gpu_ready(&why)) {
        st.SkipWithError(why.c_str());
        return;
    }
    gpu_dev.want_scale = (int)st.range(0);
    // Called without a frame, after the scale is set and outside the timed loop.
    gpu_render(nullptr, nullptr);
    for (auto _ : st) {
        gpu_on = 1;
        // Each iteration starts from reset state and replays every picture, including the uploads
        // in the first.
        gs_reset();
        gpu_frames_reset();
        feed(pics, true);
    }
    st.counters["per_frame"] =
        benchmark::Counter((double)st.iterations() * PICS, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

// Wall time is needed because a thread waiting for the GPU uses little CPU time; per_frame follows
// the same clock.
BENCHMARK(BM_Software)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Gpu)->ArgName("scale")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
