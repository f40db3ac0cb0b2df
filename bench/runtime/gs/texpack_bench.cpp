// The texture packs' creation hook with the hash-named pack on: the cost of
// hashing a 256 x 256 PSMT8 texture and its palette and looking the result
// up, beside XXH3 alone over the same bytes in the same run.
//
//   ninja -C build texpack_bench && ./build/bench/texpack_bench
//
// The hook should stay within 1.5 times XXH3 alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <xxhash.h>

#include "runtime/ee/cpu.h"
#include "runtime/gs/gs.h"
#include "runtime/gs/texpack.h"

namespace {

constexpr u32 TBP = 0, TBW = 4, CBP = 8000;

// A pack folder with a thousand entries (none of them this texture), and
// the texture and palette in GS memory.
struct Setup {
    std::string root;
    Setup() {
        rt_verbose = 0;
        char tmpl[] = "/tmp/qorvel_texpack_bench_XXXXXX";
        if (!mkdtemp(tmpl)) std::abort();
        root = tmpl;
        std::string pack = root + "/KXBT-60392/replacements";
        mkdir((root + "/KXBT-60392").c_str(), 0755);
        mkdir(pack.c_str(), 0755);
        for (int i = 0; i < 1000; i++) {
            char name[80];
            std::snprintf(name, sizeof name, "/%llx-%llx-00001213.png", (unsigned long long)(i * 0x9E3779B97F4A7C15ULL),
                          (unsigned long long)i);
            if (FILE* f = std::fopen((pack + name).c_str(), "wb")) std::fclose(f);
        }
        setenv("QORVEL_TEXTURES", root.c_str(), 1);
        unsetenv("QORVEL_TEX_DUMP");
        texpack_reset();
        gs_reset();
        for (u32 y = 0; y < 256; y++)
            for (u32 x = 0; x < 256; x++) gs_pixel_write(gs_fmt(PSMT8), TBP, TBW, x, y, (x * 7 + y * 13) & 0xFF);
        for (u32 i = 0; i < 256; i++) gs_pixel_write(gs_fmt(PSMCT32), CBP, 1, i % 16, i / 16, i * 0x01010101u);
        if (!texpack_hashpack_on()) std::abort();
    }
    ~Setup() {
        texpack_reset();
        std::string cmd = "rm -rf '" + root + "'";
        if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "cannot remove %s\n", root.c_str());
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

// The hook's work on a texture the pack does not have: texture hash,
// palette hash and the look-up.
void BM_CreationHook(benchmark::State& st) {
    setup();
    for (auto _ : st) {
        u64 th = texpack_hashpack_texture_hash(TBP, TBW, PSMT8, 256, 256);
        u64 ph = texpack_hashpack_palette_hash(PSMT8, CBP, PSMCT32, 0);
        benchmark::DoNotOptimize(texpack_hashpack_find(th, ph, 8 << 10 | 8 << 6 | PSMT8));
    }
    st.SetBytesProcessed((int64_t)st.iterations() * (65536 + 1024));
}
BENCHMARK(BM_CreationHook);

// XXH3 alone over the same bytes (the 256 blocks and the palette), already
// gathered.
void BM_Xxh3Alone(benchmark::State& st) {
    setup();
    std::vector<u8> bytes(65536), pal(1024);
    for (size_t i = 0; i < bytes.size(); i++) bytes[i] = (u8)(i * 31);
    for (size_t i = 0; i < pal.size(); i++) pal[i] = (u8)(i * 7);
    for (auto _ : st) {
        benchmark::DoNotOptimize(XXH3_64bits(bytes.data(), bytes.size()));
        benchmark::DoNotOptimize(XXH3_64bits(pal.data(), pal.size()));
    }
    st.SetBytesProcessed((int64_t)st.iterations() * (65536 + 1024));
}
// goal: BM_CreationHook within 1.5x of BM_Xxh3Alone
BENCHMARK(BM_Xxh3Alone);

}  // namespace
// The hook's two hashes on their own.
namespace {
void BM_PartTexture(benchmark::State& st) {
    setup();
    for (auto _ : st) benchmark::DoNotOptimize(texpack_hashpack_texture_hash(TBP, TBW, PSMT8, 256, 256));
}
BENCHMARK(BM_PartTexture);
void BM_PartPalette(benchmark::State& st) {
    setup();
    for (auto _ : st) benchmark::DoNotOptimize(texpack_hashpack_palette_hash(PSMT8, CBP, PSMCT32, 0));
}
BENCHMARK(BM_PartPalette);
}
