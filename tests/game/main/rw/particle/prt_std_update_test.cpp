// The vector-unit standard particle update.
#include <random>

#include "support/game/main/rw/particle/particle_fixture.h"

using G = RpPrtStdGlobals;
using E = RpPrtStdEmitter;
using B = RpPrtStdParticleBatch;
using T = RpPrtStdEmitterTankLink;
using S = RpPrtStdEmitterStandard;

namespace {
// Particle layout of the fixture: std 0, velocity 16, colour 32, uv 64,
// size 96, rotation 128; 144 bytes.
constexpr u32 P_VEL = 16, P_COL = 32, P_UV = 64, P_SIZE = 96, P_ROT = 128, PS = 144;
}  // namespace

// Drives the update callback over guest memory built by hand. make() creates the emitter and, on
// request, its tank block; streams() hangs cursors on that block, so it must come after
// make(true); batch_of() and set_particle() supply the input, and update() runs one step of 0.5.
class StdUpdateTest : public ParticleFixture {
protected:
    u32 e = 0, tank = 0, dt_addr = SCRATCH + 0x40;
    // Tank streams by flag: position 0x1 (16), colour 0x2 (4), size 0x4 (8),
    // rotation 0x20 (4), uv 0x80 (16).
    std::map<u32, u32> arrays;
    void SetUp() override {
        ParticleFixture::SetUp();
        attach();
        st<float>(c, 0x3C8A58, 3.14159265f);
        st<float>(c, dt_addr, 0.5f);
    }
    // The default ids have sizes 16, 12, 32, 32, 32 and 8. Rounded up to multiples of 16 they
    // start at 0, 16, 32, 64, 96 and 128 and give the 144-byte record that the constants above
    // assume.
    void make(bool with_tank, std::vector<s32> pids = {0, 6, 2, 3, 5, 4}) {
        std::vector<s32> eids = {0, 1};
        std::vector<s32> esz = {48, 172};
        if (with_tank) { eids.push_back(6); esz.push_back(52); }
        std::vector<s32> psz;
        for (s32 id : pids) psz.push_back(id == 0 ? 16 : id == 6 ? 12 : id == 4 ? 8 : 32);
        u32 ec = eclass(eids, esz), pc = pclass(pids, psz);
        e = call<u32>(c, 0, addr_of::RpPrtStdEmitterCreate, ec, 0u);
        call(c, 0, addr_of::RpPrtStdEmitterSetPClass, e, pc, 1000);
        call(c, 0, addr_of::_rpPrtStdEmitterGetPropOffset, e);
        u32 std_ = e + 48;
        st<float>(c, std_ + 16, 0.0f);
        st<float>(c, std_ + 20, -2.0f);   // force y
        tank = with_tank ? e + (u32)G::emitterPropOffsets.get(c, PRT_ECACHE_PTANK) : 0;
    }
    // Streams of these flags with these strides; cursors at `skew` bytes
    // into 16-aligned arrays.
    void streams(std::vector<std::pair<u32, s32>> fs, u32 skew = 0) {
        // One block holds three parallel word arrays: read cursors at 0, write cursors at 0x40,
        // strides at 0x80.
        u32 cur = call<u32>(c, 0, libc::calloc, 1u, 0x100u);
        u32 flags = 0;
        for (auto& f : fs) flags |= f.first;
        T::attribFlags.set(c, tank, flags);
        T::readCursors.set(c, tank, cur);
        T::writeCursors.set(c, tank, cur + 0x40);
        T::cursorStrides.set(c, tank, cur + 0x80);
        u32 k = 0;
        // Slots are packed in this order and an absent stream takes none. With 0x1 and 0x2 set,
        // colour is slot 1 and its write cursor lies 4 bytes in; with 0x2 alone it is slot 0.
        const u32 order[6] = {0x1, 0x2, 0x4, 0x8, 0x20, 0x80};
        for (u32 fl : order) {
            if (!(flags & fl)) continue;
            s32 sd = 0;
            for (auto& f : fs) if (f.first == fl) sd = f.second;
            u32 arr = call<u32>(c, 0, libc::calloc, 1u, 0x20000u);
            arr = (arr + 15) & ~15u;
            arrays[fl] = arr;
            // Both cursors start at the same entry, so the update works in place and survivors
            // overwrite entries already read.
            st<u32>(c, cur + 4 * k, arr + skew);
            st<u32>(c, cur + 0x40 + 4 * k, arr + skew);
            st<s32>(c, cur + 0x80 + 4 * k, sd);
            k++;
        }
    }
    u32 batch_of(u32 n) {
        u32 b = call<u32>(c, 0, RpPrtStdParticleBatchCreate, E::particleClass.get(c, e), (s32)n);
        B::liveCount.set(c, b, (s32)n);
        return b;
    }
    u32 particle(u32 b, u32 i) { return b + 32 + PS * i; }
    void set_particle(u32 p, float age, float life) {
        st<u32>(c, p, 0);
        st<float>(c, p + 4, age);
        st<float>(c, p + 8, life);
        st<float>(c, p + 12, fpu_div(1.0f, life));
    }
    u32 update(u32 b) { return call<u32>(c, 0, addr_of::RpPrtStdParticleStdUpdateSkyCB, e, b, dt_addr); }
};

TEST_F(StdUpdateTest, EmptyBatchChangesNothing) {
    make(true);
    streams({{0x1, 16}, {0x2, 4}});
    u32 b = batch_of(0);
    T::writtenCount.set(c, tank, 3);
    u32 w0 = ld<u32>(c, T::writeCursors.get(c, tank));
    // A start of -1 makes the expected 0 prove a write by the update, which a start of 0 could not
    // show.
    E::boundRadius.set(c, e, -1.0f);
    EXPECT_EQ(update(b), b);
    EXPECT_EQ(B::liveCount.get(c, b), 0);
    EXPECT_EQ(T::writtenCount.get(c, tank), 3);
    EXPECT_EQ(ld<u32>(c, T::writeCursors.get(c, tank)), w0);
    EXPECT_EQ(E::boundRadius.get(c, e), 0.0f);
    EXPECT_EQ(free_spr_calls, 1);
}

// Death is judged on the age before the step: 0.9 is kept although it ages to 1.4, while 1.0 is
// not. The life fraction uses the age after the step, 0.5 / 4 = 0.125, and is capped at 1 where
// 1.4 / 1 would exceed it.
TEST_F(StdUpdateTest, DeathColourWrapAndLifeFraction) {
    make(true);
    streams({{0x2, 4}});
    u32 b = batch_of(3);
    set_particle(particle(b, 0), 1.0f, 1.0f);    // age = life: dies
    set_particle(particle(b, 1), 0.9f, 1.0f);    // survives, t = 1
    set_particle(particle(b, 2), 0.0f, 4.0f);    // t = 0.125
    for (u32 i = 0; i < 3; i++) {
        u32 col = particle(b, i) + P_COL;
        const float start[4] = {300.7f, -1.0f, 10.0f, 255.0f}, delta[4] = {0, 0, 80.0f, 0};
        for (u32 l = 0; l < 4; l++) {
            st<float>(c, col + 4 * l, start[l]);
            st<float>(c, col + 16 + 4 * l, delta[l]);
        }
    }
    EXPECT_EQ(update(b), b);
    EXPECT_EQ(B::liveCount.get(c, b), 2);
    EXPECT_EQ(T::writtenCount.get(c, tank), 2);
    u32 out = arrays[0x2];
    // Channels are cut to integers and keep their low eight bits: 300.7 gives 300 - 256 = 44
    // (0x2C) and -1 gives 0xFF. The first channel goes in the lowest byte.
    EXPECT_EQ(ld<u32>(c, out), 0xFF5AFF2Cu);       // 44, 255 (-1), 10 + 80, 255
    EXPECT_EQ(ld<u32>(c, out + 4), 0xFF14FF2Cu);   // 10 + 80 x 0.125 = 20
    EXPECT_EQ(ld<u32>(c, T::writeCursors.get(c, tank)), out + 8);
    // Survivors compacted in order, aged by the step.
    EXPECT_EQ(ld<float>(c, particle(b, 0) + 4), 1.4f);
    EXPECT_EQ(ld<float>(c, particle(b, 1) + 4), 0.5f);
}

TEST_F(StdUpdateTest, MisalignedColourCursorKeepsTheBytesBefore) {
    make(true);
    // A skew of 8 starts the output halfway through a 16-byte quadword, so a store of a whole
    // quadword has to preserve the two marker words below the cursor.
    streams({{0x2, 4}}, 8);
    u32 out = arrays[0x2];
    put_words(out, {0x11111111, 0x22222222});
    u32 b = batch_of(2);
    for (u32 i = 0; i < 2; i++) set_particle(particle(b, i), 0.0f, 1.0f);
    update(b);
    EXPECT_EQ(ld<u32>(c, out), 0x11111111u);
    EXPECT_EQ(ld<u32>(c, out + 4), 0x22222222u);
    EXPECT_EQ(ld<u32>(c, T::writeCursors.get(c, tank)), out + 16);
}

TEST_F(StdUpdateTest, RotationIsCorrectedOnce) {
    make(true);
    streams({{0x20, 4}});
    const float C = 3.14159265f;
    u32 b = batch_of(3);
    const float start[3] = {fpu_add(C, 0.25f), -10.0f, 1.0f};
    for (u32 i = 0; i < 3; i++) {
        set_particle(particle(b, i), 0.0f, 1.0f);
        st<float>(c, particle(b, i) + P_ROT, start[i]);
        st<float>(c, particle(b, i) + P_ROT + 4, 0.0f);
    }
    update(b);
    u32 out = arrays[0x20];
    EXPECT_EQ(ld<float>(c, out), fpu_sub(fpu_add(C, 0.25f), fpu_add(C, C)));
    EXPECT_EQ(ld<float>(c, out + 4), fpu_add(-10.0f, fpu_add(C, C)));   // still below -C
    EXPECT_LT(ld<float>(c, out + 4), -C);
    EXPECT_EQ(ld<float>(c, out + 8), 1.0f);
}

// The velocity takes the force first and the position then uses the new velocity: y goes 0 - 2 x
// 0.5 = -1, then 0 - 1 x 0.5 = -0.5. With the old velocity the position's y would stay 0.
TEST_F(StdUpdateTest, PositionsMoveUnderForceAndRaiseTheBound) {
    make(true);
    streams({{0x1, 16}});
    u32 b = batch_of(2);
    set_particle(particle(b, 0), 0.0f, 1.0f);
    set_particle(particle(b, 1), 2.0f, 1.0f);    // dead: its entry is dropped
    st<float>(c, particle(b, 0) + P_VEL, 2.0f);  // velocity x
    u32 pos = arrays[0x1];
    put_words(pos, {float_bits(1.0f), 0, 0, 0xABCD, float_bits(9.0f), 0, 0, 0});
    update(b);
    // velocity (2, -1, 0) after the step; p = (1 + 1, -0.5, 0).
    EXPECT_EQ(ld<float>(c, particle(b, 0) + P_VEL + 4), -1.0f);
    EXPECT_EQ(ld<float>(c, pos), 2.0f);
    EXPECT_EQ(ld<float>(c, pos + 4), -0.5f);
    EXPECT_EQ(ld<u32>(c, pos + 12), 0xABCDu);   // the fourth word kept
    // The bound holds a squared distance, 2 x 2 + 0.5 x 0.5. The dead particle at x = 9 adds
    // nothing to it.
    EXPECT_EQ(E::boundRadius.get(c, e), 4.25f);
    EXPECT_EQ(ld<u32>(c, T::writeCursors.get(c, tank)), pos + 16);
    EXPECT_EQ(ld<u32>(c, T::readCursors.get(c, tank)), pos + 32);
}

// A stride of 32 takes the position stream out of both motion and compaction: its 2 x 32 bytes
// come back as they were and its cursor moves 64, while colour moves 4 for the one survivor.
TEST_F(StdUpdateTest, UnhandledPositionStrideIsWrittenBackUncompacted) {
    make(true);
    streams({{0x1, 32}, {0x2, 4}});
    u32 b = batch_of(2);
    set_particle(particle(b, 0), 2.0f, 1.0f);   // dead
    set_particle(particle(b, 1), 0.0f, 1.0f);
    u32 pos = arrays[0x1];
    for (u32 i = 0; i < 16; i++) st<u32>(c, pos + 4 * i, 0x100 + i);
    update(b);
    for (u32 i = 0; i < 16; i++) EXPECT_EQ(ld<u32>(c, pos + 4 * i), 0x100 + i);
    EXPECT_EQ(ld<u32>(c, T::writeCursors.get(c, tank)), pos + 64);   // both entries
    EXPECT_EQ(ld<u32>(c, T::writeCursors.get(c, tank) + 4), arrays[0x2] + 4);   // colour compacted
    EXPECT_EQ(B::liveCount.get(c, b), 1);
}

TEST_F(StdUpdateTest, WithoutATankOnlyAgeingAndCompaction) {
    make(false);
    u32 b = batch_of(3);
    set_particle(particle(b, 0), 0.0f, 1.0f);
    set_particle(particle(b, 1), 1.0f, 1.0f);
    set_particle(particle(b, 2), 0.25f, 1.0f);
    // A marker outside the first 16 bytes shows that compaction moves more than the age fields
    // when index 2 slides down to index 1.
    st<u32>(c, particle(b, 2) + P_UV, 0x5A5A);
    update(b);
    EXPECT_EQ(B::liveCount.get(c, b), 2);
    EXPECT_EQ(ld<float>(c, particle(b, 1) + 4), 0.75f);
    EXPECT_EQ(ld<u32>(c, particle(b, 1) + P_UV), 0x5A5Au);
    EXPECT_EQ(E::boundRadius.get(c, e), 0.0f);
}

TEST_F(StdUpdateTest, StagingTooSmallLeavesTheBatch) {
    std::vector<s32> pids(124, 7);   // 16 + 123 x 32 bytes: four do not fit
    pids[0] = 0;
    // A record is now 16 + 123 x 32 = 3952 bytes. The update gives up before ageing anything, so
    // the age stays 0 where a step would make it 0.5, yet the batch is still returned.
    make(false, pids);
    u32 b = batch_of(1);
    set_particle(particle(b, 0), 0.0f, 1.0f);
    EXPECT_EQ(update(b), b);
    EXPECT_EQ(ld<float>(c, b + 32 + 4), 0.0f);
    EXPECT_EQ(B::liveCount.get(c, b), 1);
}

// One batch of several chunks gives the bytes that the same particles give
// when each chunk's worth is its own batch (the tank cursors run on).
TEST_F(StdUpdateTest, ChunkingDoesNotChangeTheResults) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> U(-4.0f, 4.0f);
    const u32 N = 300;   // capacity 96 with these strides: four chunks
    std::vector<std::vector<u32>> recs(N, std::vector<u32>(PS / 4));
    for (auto& r : recs) {
        for (auto& w : r) w = float_bits(U(rng));
        // Life lies between 1 and 5 and age between 0 and 1.6, so some particles can start dead
        // while others live. The bounds on the survivor count below rely on both.
        float life = 1.0f + std::fabs(U(rng));
        float age = std::fabs(U(rng)) * 0.4f;
        r[0] = 0;
        r[1] = float_bits(age);
        r[2] = float_bits(life);
        r[3] = float_bits(fpu_div(1.0f, life));
    }
    const std::vector<std::pair<u32, s32>> fs = {{0x1, 16}, {0x2, 4}, {0x4, 8}, {0x20, 4}, {0x80, 16}};
    // Each split gets a new emitter and refilled arrays, so both runs start from the same bytes.
    // Cursors are set once per run and not between batches: a batch reads on where the last one
    // stopped, and its survivors land behind those already written.
    auto run = [&](std::vector<u32> sizes) {
        make(true);
        streams(fs);
        for (auto& [fl, arr] : arrays)
            for (u32 i = 0; i < 16 * N / 4; i++) st<u32>(c, arr + 4 * i, 0x1000 + i);
        std::vector<u32> survivors;
        u32 at = 0;
        for (u32 n : sizes) {
            u32 b = batch_of(n);
            for (u32 i = 0; i < n; i++)
                for (u32 w = 0; w < PS / 4; w++) st<u32>(c, particle(b, i) + 4 * w, recs[at + i][w]);
            EXPECT_EQ(update(b), b);
            for (u32 i = 0; i < (u32)B::liveCount.get(c, b); i++)
                for (u32 w = 0; w < PS / 4; w++) survivors.push_back(ld<u32>(c, particle(b, i) + 4 * w));
            at += n;
        }
        s32 total = T::writtenCount.get(c, tank);
        std::map<u32, std::vector<u8>> out;
        const std::map<u32, u32> bytes = {{0x1, 16}, {0x2, 4}, {0x4, 8}, {0x20, 4}, {0x80, 16}};
        // Entries past the survivor count are left over from the input, so only the written part
        // is compared.
        for (auto& [fl, arr] : arrays) out[fl] = this->bytes(arr, (u32)total * bytes.at(fl));
        return std::make_tuple(survivors, out, total, E::boundRadius.get(c, e));
    };
    auto whole = run({N});
    auto parts = run({96, 96, 96, 12});
    EXPECT_GT(std::get<2>(whole), 50);
    EXPECT_LT(std::get<2>(whole), (s32)N);
    EXPECT_EQ(std::get<2>(whole), std::get<2>(parts));
    EXPECT_EQ(std::get<0>(whole), std::get<0>(parts));
    for (u32 fl : {0x1u, 0x2u, 0x4u, 0x20u, 0x80u}) EXPECT_EQ(std::get<1>(whole)[fl], std::get<1>(parts)[fl]) << fl;
    // The split ends with a batch of 12, so equality here relies on the bound carrying over from
    // batch to batch rather than covering just the last one.
    EXPECT_EQ(std::get<3>(whole), std::get<3>(parts));
}

TEST_F(StdUpdateTest, MidLoopEntryStops) {
    // The address lies 0x255c bytes into a function that starts at 0x1504A0. Entering there must
    // abort with a message that names the function and the offset; the backslashes keep the plus
    // sign literal in the regular expression.
    EXPECT_DEATH(call(c, 0, 0x1529FCu), "_rpPrtStdParticleStdUpdateSky\\+0x255c");
}
