// The save image against plain host code in the same run.
//
// Make: SL_MakeSaveImage over the 142,656 bytes of the global game data
// with a descriptor table that packs exactly 0xF066 bytes (two groups of
// records of mixed element sizes, kept bits and widening modes, and a tail
// of bytes), scrambled, summed and cut into the image's 242 blocks; check:
// SL_CheckSaveImage of that image back into the game data. Against a plain
// C++ bit packer doing the same packing on host copies of the table and the
// data, with the same scramble, sums, blocks and unpacking. The two sides'
// images and restored data are compared before timing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "game/main/core/glb_data.h"
#include "support/game/common/save/save_fixture.h"

namespace {

constexpr u32 N = 0xF066, STREAM = N + 4, BLOCKS = (STREAM + 254) / 255, IMAGE_BYTES = 256 * BLOCKS;

// The table: {offset, type} pairs as the guest reads them.
std::vector<u32> table_words() {
    return {0,       ce_group(512, 0x80), 0,  ce_plain(32, 4, 1, 4), 16, ce_plain(12, 8, 0, 2),
            32,      ce_plain(5, 16, 2, 1), 48, ce_plain(20, 2, 3, 4), TABLE_END, 0,
            0x10000, ce_group(896, 0x40), 0,  ce_plain(7, 32, 1, 1), 32, ce_plain(16, 8, 0, 2), TABLE_END, 0,
            0x20000, ce_plain(8, 102, 0, 1), TABLE_END, 0};
}

class SaveMachine : public SaveFixture {
public:
    void TestBody() override {}
    void init(const std::vector<u8>& data) {
        SetUp();
        put_table(table_words());
        std::memcpy(rt_ptr(GLB_DATA), data.data(), GLB_DATA_SIZE);
    }
    void make() { call(c, 0, at(SV.SL_MakeSaveImage)), calls.clear(); }
    s32 check() {
        s32 r = call<s32>(c, 0, at(SV.SL_CheckSaveImage));
        calls.clear();
        return r;
    }
    const u8* image() const { return rt_ptr(IMAGE); }
    const u8* glb() const { return rt_ptr(GLB_DATA); }
    void done() { TearDown(); }
};

// The same packing on host bytes: elements read little-endian, their low
// bits gathered most significant first in a 64-bit accumulator.
struct HostSave {
    std::vector<u32> table = table_words();
    std::vector<u8> data, packed = std::vector<u8>(N), work = std::vector<u8>(IMAGE_BYTES),
                          image = std::vector<u8>(IMAGE_BYTES);
    u16 seed = 0;

    static u32 load(const u8* p, u32 size) {
        u32 v = 0;
        if (size != 3) std::memcpy(&v, p, size);
        return v;
    }
    template <class Element>
    void walk(Element&& element) const {
        for (size_t i = 0; table[i] != TABLE_END;) {
            u32 off = table[i], type = table[i + 1];
            if (!(type >> 31)) {
                element(off, type);
                i += 2;
                continue;
            }
            u32 reps = ((type >> 16) & 0x7FFF) + 1, stride = type & 0xFFFF, first = table[i + 2];
            size_t j = i + 2;
            for (u32 r = 0; r < reps; r++)
                for (j = i + 2; table[j] != TABLE_END; j += 2) element(off + first + r * stride + table[j], table[j + 1]);
            i = j + 2;
        }
    }
    void pack() {
        std::memset(packed.data(), 0, N);
        u64 acc = 0;
        u32 have = 0, out = 0;
        walk([&](u32 at, u32 type) {
            u32 n = ((type >> 16) & 0x3FF) + 1, s = ((type >> 10) & 3) + 1, b = ((type >> 26) & 31) + 1;
            u64 mask = (1ull << b) - 1;
            for (u32 e = 0; e < n; e++, at += s) {
                acc = acc << b | (load(&data[at], s) & mask);
                for (have += b; have >= 8; have -= 8) packed[out++] = (u8)(acc >> (have - 8));
            }
        });
        if (have) packed[out] = (u8)(acc << (8 - have));
    }
    void unpack(const std::vector<u8>& from) {
        u64 acc = 0;
        u32 have = 0, in = 0;
        walk([&](u32 at, u32 type) {
            u32 n = ((type >> 16) & 0x3FF) + 1, s = ((type >> 10) & 3) + 1, b = ((type >> 26) & 31) + 1;
            u32 mode = (type >> 12) & 3, ones = b == 32 ? ~0u : (1u << b) - 1;
            for (u32 e = 0; e < n; e++, at += s) {
                for (; have < b; have += 8) acc = acc << 8 | from[in++];
                u32 v = (u32)(acc >> (have - b)) & ones;
                have -= b;
                if (mode == 1 && b < 32 && (v >> (b - 1)) & 1) v |= ~ones;
                else if (mode >= 2 && v == ones) v = ~0u;
                else if (mode == 3 && v == (ones & ~1u)) v = ~1u;
                if (s != 3) std::memcpy(&data[at], &v, s);
            }
        });
    }
    void scramble(const u8* from, u8* to, u16 key_seed) {
        u16 counter = SaveFixture::KEY_START;
        for (u32 k = 0; k < N / 2; k++, counter = (u16)(counter + SaveFixture::KEY_STEP)) {
            u16 w = (u16)(from[2 * k] | from[2 * k + 1] << 8) ^ (u16)(key_seed + counter);
            to[2 * k] = (u8)w, to[2 * k + 1] = (u8)(w >> 8);
        }
    }
    void make() {
        pack();
        work[0] = (u8)seed, work[1] = (u8)(seed >> 8);
        scramble(packed.data(), &work[2], seed);
        u32 sum = 0;
        for (u32 i = 2; i < N + 2; i++) sum += work[i];
        work[N + 2] = (u8)sum, work[N + 3] = (u8)(sum >> 8);
        for (u32 k = 0; k < BLOCKS; k++) {
            u32 take = STREAM - 255 * k < 255 ? STREAM - 255 * k : 255, s = 0;
            std::memcpy(&image[256 * k], &work[255 * k], take);
            std::memset(&image[256 * k + take], 0, 255 - take);
            for (u32 b = 0; b < 255; b++) s += image[256 * k + b];
            image[256 * k + 255] = (u8)s;
        }
    }
    bool check() {
        for (u32 k = 0; k < BLOCKS; k++) {
            u32 s = 0;
            for (u32 b = 0; b < 255; b++) s += image[256 * k + b];
            if ((u8)s != image[256 * k + 255]) return false;
        }
        for (u32 k = 0; k < BLOCKS; k++) {
            u32 take = STREAM - 255 * k < 255 ? STREAM - 255 * k : 255;
            std::memcpy(&work[255 * k], &image[256 * k], take);
        }
        u32 sum = 0;
        for (u32 i = 2; i < N + 2; i++) sum += work[i];
        if ((u16)sum != (u16)(work[N + 2] | work[N + 3] << 8)) return false;
        scramble(&work[2], packed.data(), (u16)(work[0] | work[1] << 8));
        unpack(packed);
        data[0x1FFFD22 - GLB_DATA] = 1;
        data[0x1FFF5AE - GLB_DATA] = data[0x1FFF5AD - GLB_DATA];
        data[0x1FFF870 - GLB_DATA] = data[0x1FFF871 - GLB_DATA] = 0xFF;
        return true;
    }
};

std::vector<u8> game_data() {
    std::vector<u8> v(GLB_DATA_SIZE);
    std::mt19937 rng(58);
    for (u8& b : v) b = (u8)rng();
    return v;
}

// Both sides made and checked once; false when they differ.
bool sides_agree(SaveMachine& m, HostSave& host) {
    m.make();
    host.seed = (u16)(m.image()[0] | m.image()[1] << 8);
    host.make();
    if (std::memcmp(m.image(), host.image.data(), IMAGE_BYTES) != 0) return false;
    std::vector<u8> other = game_data();
    std::reverse(other.begin(), other.end());
    std::memcpy(rt_ptr(GLB_DATA), other.data(), GLB_DATA_SIZE);
    host.data = other;
    if (m.check() != 1 || !host.check()) return false;
    return std::memcmp(m.glb(), host.data.data(), GLB_DATA_SIZE) == 0;
}

void BM_SL_MakeSaveImage(benchmark::State& state) {
    auto m = std::make_unique<SaveMachine>();
    m->init(game_data());
    HostSave host;
    host.data = game_data();
    if (!sides_agree(*m, host)) state.SkipWithError("the host packer makes another image or restores otherwise");
    for (auto _ : state) m->make();
    m->done();
}
BENCHMARK(BM_SL_MakeSaveImage)->Unit(benchmark::kMicrosecond);

void BM_HostMakeSaveImage(benchmark::State& state) {
    HostSave host;
    host.data = game_data();
    for (auto _ : state) {
        host.make();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HostMakeSaveImage)->Unit(benchmark::kMicrosecond);
// goal: BM_SL_MakeSaveImage within 4x of BM_HostMakeSaveImage

void BM_SL_CheckSaveImage(benchmark::State& state) {
    auto m = std::make_unique<SaveMachine>();
    m->init(game_data());
    HostSave host;
    host.data = game_data();
    if (!sides_agree(*m, host)) state.SkipWithError("the host packer makes another image or restores otherwise");
    for (auto _ : state)
        if (m->check() != 1) state.SkipWithError("the image does not check");
    m->done();
}
BENCHMARK(BM_SL_CheckSaveImage)->Unit(benchmark::kMicrosecond);

void BM_HostCheckSaveImage(benchmark::State& state) {
    HostSave host;
    host.data = game_data();
    host.make();
    for (auto _ : state) {
        if (!host.check()) state.SkipWithError("the image does not check");
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HostCheckSaveImage)->Unit(benchmark::kMicrosecond);
// goal: BM_SL_CheckSaveImage within 4x of BM_HostCheckSaveImage

}  // namespace
