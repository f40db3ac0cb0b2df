// In-between pictures for a large frame pair, and the software view's CPU
// time per presented picture at 60 Hz.
#include <benchmark/benchmark.h>

#include <SDL3/SDL.h>

#include <cstdlib>
#include <vector>

#include "runtime/ee/platform.h"
#include "runtime/gs/gs.h"
#include "runtime/host/controls.h"
#include "runtime/host/display.h"

namespace {

// Two frames of `n` draws of four vertices: most move 3 px, every tenth
// changes texture (unpaired) and every fiftieth is a HUD draw.
struct FramePair {
    std::vector<DrawRecord> pd, cd;
    std::vector<DrawVertex> pv, cv;
    SealedFrame prev{}, cur{};
    explicit FramePair(int n) {
        for (int i = 0; i < n; i++) {
            DrawRecord d{};
            d.tme = 1;
            d.tex = i % 10 == 0 ? 5000 + i : 1 + i % 7;
            d.screen_space = i % 50 == 0;
            d.count = 4;
            d.first = (u32)pv.size();
            pd.push_back(d);
            if (i % 10 == 0) d.tex = 9000 + i;
            cd.push_back(d);
            for (int k = 0; k < 4; k++) {
                DrawVertex v{};
                v.x = (float)((i * 37) % 500) + 4.0f * k;
                v.y = (float)((i * 53) % 440) + 2.0f * k;
                pv.push_back(v);
                v.x += 3.0f;
                cv.push_back(v);
            }
        }
        prev = {pd.data(), (u32)pd.size(), 0, pv.data(), (u32)pv.size(), 0};
        cur = {cd.data(), (u32)cd.size(), 0, cv.data(), (u32)cv.size(), 0};
    }
};

void BM_Interpolate2000(benchmark::State& state) {
    FramePair f(2000);
    float t = 0.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(interpolate(&f.prev, &f.cur, t));
        t = t > 0.9f ? 0.0f : t + 0.1f;
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_Interpolate2000);

// One presented picture per 1/60 s: the reported CPU time is what the loop
// costs the main thread per picture (the waits between are not counted).
void BM_SoftwareViewAt60Hz(benchmark::State& state) {
    setenv("SDL_VIDEO_DRIVER", "dummy", 0);
    if (!SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMEPAD)) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_Window* win = SDL_CreateWindow("Qorvel", 1280, 720, 0);
    static SwView view;
    if (!win || sw_view_open(&view, win) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    gs_reset();
    GsFmt fmt = gs_fmt(PSMCT32);
    for (u32 y = 0; y < 448; y++)
        for (u32 x = 0; x < 640; x++) gs_pixel_write(fmt, 0, 10, x, y, x * 0x10101u ^ y);
    const u64 period = 16666667;
    u64 next = platform_now_ns() + period;
    for (auto _ : state) {
        // One pass of the software loop: events, pads, the picture.
        SDL_Event e;
        while (SDL_PollEvent(&e)) gamepad_event(&e);
        poll_pads();
        sw_view_frame(&view);
        state.PauseTiming();
        u64 now = platform_now_ns();
        if (next > now) platform_sleep_ns(next - now);
        next += period;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SoftwareViewAt60Hz)->Iterations(180)->Unit(benchmark::kMicrosecond);

}  // namespace
