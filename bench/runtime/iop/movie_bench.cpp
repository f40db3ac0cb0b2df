// Movie decoding: pictures decoded and converted to RGBA per second for a
// 640 x 448 MPEG-2 clip with sound, read through the player's disc reader,
// beside the ffmpeg command decoding the same clip to nothing.
//
//   ninja -C build movie_bench && ./build/bench/movie_bench
//
// The clip (5 s, 30 pictures a second) is made with ffmpeg at start.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <sys/stat.h>

#include "runtime/ee/cpu.h"
#include "runtime/iop/cdvd.h"
#include "runtime/iop/movie.h"
#include "support/tools/iso_image.h"
#include "support/tools/tools.h"

namespace {

constexpr int FRAMES = 150;

struct Clip {
    TempDir dir;
    std::string file;
    u32 lsn = 0, size = 0;
    bool ok = false;
};

Clip* clip() {
    static Clip* c = [] {
        Clip* c = new Clip;
        std::string tree = c->dir / "tree";
        mkdir(tree.c_str(), 0755);
        c->file = tree + "/CLIP.MPG";
        if (run_tool({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=640x448:rate=30", "-f",
                      "lavfi", "-i", "sine=frequency=440:sample_rate=48000", "-t", "5", "-ac", "2", "-c:v",
                      "mpeg2video", "-b:v", "6M", "-c:a", "mp2", "-f", "mpeg", c->file}) != 0)
            return c;
        if (!make_iso(tree, c->dir / "disc.iso") || cdvd_open((c->dir / "disc.iso").c_str()) != 0) return c;
        c->ok = cdvd_find("\\CLIP.MPG;1", &c->lsn, &c->size) == 1;
        return c;
    }();
    return c;
}

void BM_MoviePlayer(benchmark::State& state) {
    rt_verbose = 0;
    Clip* c = clip();
    if (!c->ok) {
        state.SkipWithError("the clip could not be made (ffmpeg, xorriso)");
        return;
    }
    u32 pictures = 0;
    for (auto _ : state) pictures += movie_play(c->lsn, c->size, 0);
    if (pictures != state.iterations() * FRAMES) state.SkipWithError("not every picture came");
    state.counters["pictures/s"] = benchmark::Counter((double)pictures, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MoviePlayer)->Unit(benchmark::kMillisecond)->UseRealTime();

// The ffmpeg command on the same clip: decoding only, with its own threads
// and with one, as the player decodes.
void BM_FfmpegNull(benchmark::State& state) {
    Clip* c = clip();
    if (!c->ok) {
        state.SkipWithError("the clip could not be made (ffmpeg, xorriso)");
        return;
    }
    std::vector<std::string> argv = {"ffmpeg", "-v", "error", "-nostdin"};
    if (state.range(0)) argv.insert(argv.end(), {"-threads", "1"});
    argv.insert(argv.end(), {"-i", c->file, "-f", "null", "-"});
    double pictures = 0;
    for (auto _ : state) {
        if (run_tool(argv) != 0) {
            state.SkipWithError("ffmpeg failed");
            return;
        }
        pictures += FRAMES;
    }
    state.counters["pictures/s"] = benchmark::Counter(pictures, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FfmpegNull)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
