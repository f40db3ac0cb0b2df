// The PS2 class set-up and the scratchpad standard emit.
#include "support/game/main/rw/particle/particle_fixture.h"

using G = RpPrtStdGlobals;
using K = RpPrtStdEClass;
using E = RpPrtStdEmitter;
using B = RpPrtStdParticleBatch;
using T = RpPrtStdEmitterTankLink;
using S = RpPrtStdEmitterStandard;

// Overrides the base set-up only to call attach() after it, so a test body starts with both steps
// done and can build classes at once.
class SetupSkyTest : public ParticleFixture {
protected:
    void SetUp() override {
        ParticleFixture::SetUp();
        attach();
    }
};

// The class arrives with two empty callback sets and must leave with one, so set-up replaces what
// was there instead of adding to it. Slot 4 of the eleven is expected to be zero, so code that
// walks the set has to test an entry before calling through it.
TEST_F(SetupSkyTest, InstallsOneSetWithSlotFourEmpty) {
    u32 k = eclass({0}, {48}, {eset({}), eset({})});
    EXPECT_EQ(call<u32>(c, 0, addr_of::RpPrtStdEClassStdSetupSkyCB, k), k);
    ASSERT_EQ(K::numCallBackSets.get(c, k), 1);
    const u32 want[11] = {addr_of::RpPrtStdEmitterStdEmitSkyCB,
                          addr_of::RpPrtStdEmitterStdBeginUpdateCB,
                          addr_of::RpPrtStdEmitterStdEndUpdateCB,
                          addr_of::RpPrtStdEmitterStdRenderCB,
                          0,
                          addr_of::RpPrtStdEmitterStdCreateCB,
                          addr_of::RpPrtStdEmitterStdDestroyCB,
                          addr_of::RpPrtStdEmitterStdStreamReadCB,
                          addr_of::RpPrtStdEmitterStdStreamWriteCB,
                          addr_of::RpPrtStdEmitterStdStreamGetSizeCB,
                          addr_of::RpPrtStdEmitterStdCloneCB};
    for (u32 i = 0; i < 11; i++) EXPECT_EQ(ld<u32>(c, K::callBackSets.get(c, k) + 4 * i), want[i]) << i;
    u32 sets = K::callBackSets.get(c, k);
    // With no allocations allowed, a second set-up must still return the class and keep the same
    // array address. It therefore reuses the existing set, and an address taken earlier stays
    // valid.
    alloc_budget = 0;
    EXPECT_EQ(call<u32>(c, 0, addr_of::RpPrtStdEClassStdSetupSkyCB, k), k);
    EXPECT_EQ(K::callBackSets.get(c, k), sets);
}

// Shared ground for the emission tests: make() builds an emitter with known values, emit() runs
// the callback once, and seed() with advance() checks how many random draws it took. Spreads that
// a test doesn't set are expected to be zero, which is what lets most values be compared exactly.
class EmitTest : public ParticleFixture {
protected:
    // Guest addresses of the latest emitter and of the standard block inside it. Each make()
    // replaces both, so an address worked out from an earlier emitter no longer matches them.
    u32 e = 0, std_ = 0;
    void SetUp() override {
        ParticleFixture::SetUp();
        attach();
        open_vector();
    }
    // An emitter of these emitter and particle properties, its standard
    // block seeded with plain values, the cache refreshed.
    u32 make(std::vector<s32> eids, std::vector<s32> pids, s32 per_batch = 1000) {
        std::vector<s32> esz, psz;
        // Emitter block sizes in bytes by property id: 0 takes 48, 1 takes 172, 6 takes 52, 8
        // takes 128, 5 takes 32, 4 takes 16 and the rest 64. The order of ids in the list is the
        // order handed to the class, so both vectors must stay the same length.
        for (s32 id : eids) esz.push_back(id == 0 ? 48 : id == 1 ? 172 : id == 6 ? 52 : id == 8 ? 128 : id == 5 ? 32 : id == 4 ? 16 : 64);
        for (s32 id : pids) psz.push_back(id == 0 ? 16 : id == 6 || id == 1 ? 12 : id == 7 ? 64 : id == 4 ? 8 : 32);
        u32 ec = eclass(eids, esz), pc = pclass(pids, psz);
        e = call<u32>(c, 0, addr_of::RpPrtStdEmitterCreate, ec, 0u);
        call(c, 0, addr_of::RpPrtStdEmitterSetPClass, e, pc, per_batch);
        // The offset tables in G are global and describe one emitter at a time, so they must be
        // refreshed after the particle class is set and before std_ is derived from them. Skipping
        // this for a second emitter would leave the offsets of the first.
        call(c, 0, addr_of::_rpPrtStdEmitterGetPropOffset, e);
        std_ = e + (u32)G::emitterPropOffsets.get(c, PRT_ECACHE_STANDARD);
        S::seed.set(c, std_, 12345);
        st<s32>(c, std_ + 68, 5);             // emitCount
        st<float>(c, std_ + 84, 2.0f);        // life
        st<float>(c, std_ + 76, 3.0f);        // speed
        st<float>(c, std_ + 100, 1.0f);       // direction z
        st<float>(c, std_ + 28, 4.0f);        // position x
        S::size.set(c, std_, 0, 0.5f);
        S::size.set(c, std_, 1, 0.25f);
        return e;
    }
    u32 emit() { return call<u32>(c, 0, addr_of::RpPrtStdEmitterStdEmitSkyCB, 0u, e, 0u); }
    u32 seed() { return S::seed.get(c, std_); }
    // Host model of the guest generator: the state after a given number of draws. Comparing it
    // with the stored seed counts the draws exactly, because one draw more or less gives another
    // state.
    static u32 advance(u32 s, int draws) {
        for (int i = 0; i < draws; i++) s = prt_rand_step(s);
        return s;
    }
};

// An emission that isn't due still returns the emitter, so the result can't tell the two cases
// apart; the unchanged seed and the absent batch do. At 1.25 against 1.5 nothing happens, while at
// exactly 1.5 the five particles appear, so equal times count as due.
TEST_F(EmitTest, EmitsWhenDueOnly) {
    make({0, 1}, {0, 6, 1});
    st<float>(c, std_ + 64, 1.5f);            // nextEmitTime
    S::currentTime.set(c, std_, 1.25f);
    EXPECT_EQ(emit(), e);
    EXPECT_EQ(seed(), 12345u);
    EXPECT_EQ(E::activeBatches.get(c, e), 0u);
    S::currentTime.set(c, std_, 1.5f);
    EXPECT_EQ(emit(), e);
    EXPECT_EQ(E::liveCount.get(c, e), 5);
    EXPECT_GE(free_spr_calls, 1);
}

// The final seed is the host generator advanced by the count draw and the
// draws each particle takes for its property mix.
TEST_F(EmitTest, DrawsPerPropertyMix) {
    // The draws add up per property. The plain mix takes 7, velocity adds 1, an emitter colour
    // adds 4 and a particle colour fed by it another 4, giving 15. A particle colour with no
    // emitter source adds none. Changing the number or order of draws changes every later
    // particle.
    struct Case { const char* what; std::vector<s32> eids, pids; int per_particle; };
    const Case cases[] = {
        {"plain", {0, 1}, {0, 1}, 7},
        {"velocity", {0, 1}, {0, 6, 1}, 8},
        {"emitter colour only", {0, 1, 2}, {0, 1}, 11},
        {"colour both", {0, 1, 2}, {0, 1, 2}, 15},
        {"uv both", {0, 1, 3}, {0, 3}, 15},
        {"size both", {0, 1, 5}, {0, 5}, 11},
        {"size emitter only", {0, 1, 5}, {0}, 9},
        {"rotation both", {0, 1, 4}, {0, 4}, 9},
        {"particle colour, no source", {0, 1}, {0, 2}, 7},
    };
    for (auto& k : cases) {
        make(k.eids, k.pids);
        EXPECT_EQ(emit(), e) << k.what;
        // One draw decides the count and five particles follow, so the plain mix is 1 + 5 * 7 = 36
        // steps and the full colour mix 1 + 5 * 15 = 76.
        EXPECT_EQ(seed(), advance(12345, 1 + 5 * k.per_particle)) << k.what;
        EXPECT_EQ(E::liveCount.get(c, e), 5) << k.what;
    }
}

// Recomputes one particle on the host from the same seed. The life bias is the one spread set
// here, so life is the only checked value that depends on a draw; the others are plain start
// values and differences.
TEST_F(EmitTest, ParticleValuesFollowTheGenerator) {
    make({0, 1, 2}, {0, 6, 1, 2, 4});
    st<float>(c, std_ + 88, 0.5f);    // lifeBias
    u32 col = e + (u32)G::emitterPropOffsets.get(c, PRT_ECACHE_COLOR);
    for (u32 i = 0; i < 4; i++) st<float>(c, col + 4 * i, 100.0f);          // startColor
    for (u32 i = 0; i < 4; i++) st<float>(c, col + 32 + 4 * i, 200.0f);     // endColor
    // A single particle keeps the replay short: the first draw is the count and the second is this
    // particle's life.
    st<s32>(c, std_ + 68, 1);
    ASSERT_EQ(emit(), e);
    u32 b = E::activeBatches.get(c, e);
    ASSERT_NE(b, 0u);
    EXPECT_EQ(B::liveCount.get(c, b), 1);
    EXPECT_EQ(B::firstNew.get(c, b), 0);
    // Particle data starts 32 bytes into the batch, after its header. The offsets in
    // particlePropOffsets are relative to each particle, not to the batch.
    u32 p = b + 32;
    u32 st_ = 12345;
    prt_rand_signed(&st_);                                       // the count
    float life = prt_spread(2.0f, 0.5f, prt_rand_signed(&st_));
    EXPECT_EQ(ld<s32>(c, p), 0);
    EXPECT_EQ(ld<float>(c, p + 4), 0.0f);
    EXPECT_EQ(ld<float>(c, p + 8), life);
    // The reciprocal of the life is stored beside it and must be the quotient of the value
    // actually drawn. The comparison is exact, so the host side divides with fpu_div and not with
    // the plain operator.
    EXPECT_EQ(ld<float>(c, p + 12), fpu_div(1.0f, life));
    u32 vel = p + (u32)G::particlePropOffsets.get(c, PRT_PCACHE_VELOCITY);
    EXPECT_EQ(ld<float>(c, vel + 8), 3.0f);    // direction (0, 0, 1) x speed
    u32 pos = p + (u32)G::particlePropOffsets.get(c, PRT_PCACHE_POSITION);
    EXPECT_EQ(ld<float>(c, pos), 4.0f);
    u32 pcol = p + (u32)G::particlePropOffsets.get(c, PRT_PCACHE_COLOR);
    EXPECT_EQ(ld<float>(c, pcol), 100.0f);
    // The second four floats hold the change over the whole life, not the end colour: 200 - 100 =
    // 100.
    EXPECT_EQ(ld<float>(c, pcol + 16), 100.0f);
    // A rotation block with no emitter source is written as zeros.
    u32 prot = p + (u32)G::particlePropOffsets.get(c, PRT_PCACHE_ROTATE);
    // Compared as raw words, so a negative zero would fail here although it equals zero as a
    // float.
    EXPECT_EQ(ld<u32>(c, prot), 0u);
    EXPECT_EQ(ld<u32>(c, prot + 4), 0u);
}

// With every spread 0 each particle block holds the emitter's start values
// and the end minus start changes, field by field, and the size block the
// start size again and its inverses.
TEST_F(EmitTest, EachParticleBlockTakesItsStartsAndChanges) {
    make({0, 1, 2, 3, 5, 4}, {0, 2, 3, 5, 4});
    st<s32>(c, std_ + 68, 1);
    auto eblock = [&](u32 slot) { return e + (u32)G::emitterPropOffsets.get(c, slot); };
    struct Put { u32 slot, off; float v; };
    // The emitter blocks aren't laid out alike. Colour has its start at +0 and its end at +32, but
    // texture coordinates hold the first pair's start and end at +0 and +16 and the second pair's
    // at +32 and +48. Size ends at +16 and rotation at +8.
    const Put puts[] = {
        {PRT_ECACHE_COLOR, 0, 10}, {PRT_ECACHE_COLOR, 4, 20}, {PRT_ECACHE_COLOR, 8, 30}, {PRT_ECACHE_COLOR, 12, 40},
        {PRT_ECACHE_COLOR, 32, 50}, {PRT_ECACHE_COLOR, 36, 70}, {PRT_ECACHE_COLOR, 40, 90}, {PRT_ECACHE_COLOR, 44, 110},
        {PRT_ECACHE_TEXCOORDS, 0, 1}, {PRT_ECACHE_TEXCOORDS, 4, 2}, {PRT_ECACHE_TEXCOORDS, 32, 3},
        {PRT_ECACHE_TEXCOORDS, 36, 4}, {PRT_ECACHE_TEXCOORDS, 16, 5}, {PRT_ECACHE_TEXCOORDS, 20, 7},
        {PRT_ECACHE_TEXCOORDS, 48, 9}, {PRT_ECACHE_TEXCOORDS, 52, 12},
        {PRT_ECACHE_SIZE, 0, 2}, {PRT_ECACHE_SIZE, 4, 4}, {PRT_ECACHE_SIZE, 16, 6}, {PRT_ECACHE_SIZE, 20, 10},
        {PRT_ECACHE_ROTATE, 0, 1.0f}, {PRT_ECACHE_ROTATE, 8, 2.5f},
    };
    for (const Put& k : puts) st<float>(c, eblock(k.slot) + k.off, k.v);
    ASSERT_EQ(emit(), e);
    u32 p = E::activeBatches.get(c, e) + 32;
    struct Want { u32 slot, off; float v; };
    // Red runs from 10 to 50, so its change is 40. The first texture pair runs from (1, 2) to (5,
    // 7), giving (4, 5) at +16. Size (2, 4) to (6, 10) gives (4, 6) at +8, then the start again at
    // +16 and the inverses 0.5 and 0.25 at +24.
    const Want wants[] = {
        {PRT_PCACHE_COLOR, 0, 10}, {PRT_PCACHE_COLOR, 12, 40}, {PRT_PCACHE_COLOR, 16, 40},
        {PRT_PCACHE_COLOR, 20, 50}, {PRT_PCACHE_COLOR, 24, 60}, {PRT_PCACHE_COLOR, 28, 70},
        {PRT_PCACHE_TEXCOORDS, 0, 1}, {PRT_PCACHE_TEXCOORDS, 4, 2}, {PRT_PCACHE_TEXCOORDS, 8, 3},
        {PRT_PCACHE_TEXCOORDS, 12, 4}, {PRT_PCACHE_TEXCOORDS, 16, 4}, {PRT_PCACHE_TEXCOORDS, 20, 5},
        {PRT_PCACHE_TEXCOORDS, 24, 6}, {PRT_PCACHE_TEXCOORDS, 28, 8},
        {PRT_PCACHE_SIZE, 0, 2}, {PRT_PCACHE_SIZE, 4, 4}, {PRT_PCACHE_SIZE, 8, 4}, {PRT_PCACHE_SIZE, 12, 6},
        {PRT_PCACHE_SIZE, 16, 2}, {PRT_PCACHE_SIZE, 20, 4}, {PRT_PCACHE_SIZE, 24, 0.5f}, {PRT_PCACHE_SIZE, 28, 0.25f},
        {PRT_PCACHE_ROTATE, 0, 1.0f}, {PRT_PCACHE_ROTATE, 4, 1.5f},
    };
    for (const Want& k : wants)
        EXPECT_EQ(ld<float>(c, p + (u32)G::particlePropOffsets.get(c, k.slot) + k.off), k.v) << k.slot << " +" << k.off;
}

// Eight live particles in a tank of ten leave room for two of the five asked for. The next call
// finds no room and returns the emitter, so a full tank isn't an error, and it leaves the seed
// where it was.
TEST_F(EmitTest, TankCapacityCutsTheCount) {
    make({0, 1, 6}, {0, 1});
    u32 tank = e + (u32)G::emitterPropOffsets.get(c, PRT_ECACHE_PTANK);
    T::tankCapacity.set(c, tank, 10);
    E::liveCount.set(c, e, 8);
    EXPECT_EQ(emit(), e);
    EXPECT_EQ(E::liveCount.get(c, e), 10);
    EXPECT_EQ(T::writtenCount.get(c, tank), 2);
    u32 before = seed();
    EXPECT_EQ(emit(), e);
    EXPECT_EQ(E::liveCount.get(c, e), 10);
    EXPECT_EQ(seed(), before);
}

TEST_F(EmitTest, BatchRoomAndANewBatchCutToItsCapacity) {
    make({0, 1}, {0, 1}, 7);
    u32 b = call<u32>(c, 0, RpPrtStdEmitterNewParticleBatch, e);
    // Two of seven places are taken, so all five particles fit in this batch and no second one is
    // needed. firstNew then marks index 2, where the new particles begin.
    B::liveCount.set(c, b, 2);   // exactly five free
    EXPECT_EQ(emit(), e);
    EXPECT_EQ(E::activeBatches.get(c, e), b);
    EXPECT_EQ(B::liveCount.get(c, b), 7);
    EXPECT_EQ(B::firstNew.get(c, b), 2);
    // The first batch is now full, so nine particles need a new one. It takes seven and the other
    // two are dropped, not carried into a third batch.
    st<s32>(c, std_ + 68, 9);
    EXPECT_EQ(emit(), e);
    u32 nb = E::activeBatches.get(c, e);
    EXPECT_NE(nb, b);
    EXPECT_EQ(B::liveCount.get(c, nb), 7);
    // A refused batch: 0, and nothing changes.
    alloc_budget = 0;
    u32 before = seed();
    s32 live = E::liveCount.get(c, e);
    EXPECT_EQ(emit(), 0u);
    EXPECT_EQ(seed(), before);
    EXPECT_EQ(E::liveCount.get(c, e), live);
}

// 700 particles of 48 bytes go out in chunks of 320, 320 and 60: every
// particle reaches its slot.
TEST_F(EmitTest, ChunksCoverTheWholeEmission) {
    // At 48 bytes each, 322 particles would fit in 15488 bytes, and 320 is the multiple of four
    // below that. The default batch of 1000 holds all 700, so only the staging size splits the
    // work.
    make({0, 1}, {0, 6, 1});   // 16 + 16 + 16 = 48 bytes
    st<s32>(c, std_ + 68, 700);
    ASSERT_EQ(emit(), e);
    u32 b = E::activeBatches.get(c, e);
    ASSERT_EQ(B::liveCount.get(c, b), 700);
    for (u32 i = 0; i < 700; i++) {
        u32 p = b + 32 + 48 * i;
        ASSERT_EQ(ld<float>(c, p + 8), 2.0f) << i;
        ASSERT_EQ(ld<float>(c, p + 12), 0.5f) << i;
        ASSERT_EQ(ld<float>(c, p + 32), 4.0f) << i;   // position x
    }
    // Eight draws per particle with velocity make 5601 steps in all. The generator state must
    // carry over from one chunk to the next, or the total would fall short.
    EXPECT_EQ(seed(), advance(12345, 1 + 700 * 8));
}

// The particle class has no colour block, so the tank colours come from the emitter's start
// colour. The write cursor begins 8 bytes into the buffer, and the two words before it must
// survive although the output starts part of the way through a 16-byte unit.
TEST_F(EmitTest, MisalignedColourHeadKeepsEarlierColours) {
    make({0, 1, 2, 6}, {0, 1});
    u32 col = e + (u32)G::emitterPropOffsets.get(c, PRT_ECACHE_COLOR);
    const float rgba[4] = {10, 20, 30, 300.7f};
    for (u32 i = 0; i < 4; i++) st<float>(c, col + 4 * i, rgba[i]);
    u32 tank = e + (u32)G::emitterPropOffsets.get(c, PRT_ECACHE_PTANK);
    u32 arrays = call<u32>(c, 0, libc::calloc, 1u, 0x400u);   // 3 cursor words each
    u32 colours = call<u32>(c, 0, libc::calloc, 1u, 0x200u), pos = call<u32>(c, 0, libc::calloc, 1u, 0x400u);
    T::attribFlags.set(c, tank, 0x3);
    T::tankCapacity.set(c, tank, 50);
    T::readCursors.set(c, tank, arrays);
    T::writeCursors.set(c, tank, arrays + 8);
    T::cursorStrides.set(c, tank, arrays + 16);
    // Fills the write cursors and the strides in one go: positions step by 16 bytes and colours by
    // 4. The colour cursor points past the two guard words set on the next line.
    put_words(arrays + 8, {pos, colours + 8, 16, 4});
    put_words(colours, {0xAAAAAAAA, 0xBBBBBBBB, 0, 0});
    ASSERT_EQ(emit(), e);
    EXPECT_EQ(ld<u32>(c, colours), 0xAAAAAAAAu);
    EXPECT_EQ(ld<u32>(c, colours + 4), 0xBBBBBBBBu);
    // Red is the lowest byte: 10, 20, 30 become 0A, 14, 1E. Alpha 300.7 is truncated to 300 and
    // keeps its low eight bits, 300 - 256 = 44 or 2C, so it wraps and isn't clamped to 255.
    for (u32 i = 0; i < 5; i++) EXPECT_EQ(ld<u32>(c, colours + 8 + 4 * i), 0x2C1E140Au) << i;  // 300.7 -> 44
    EXPECT_EQ(ld<u32>(c, arrays + 12), colours + 8 + 20);
    EXPECT_EQ(ld<u32>(c, arrays + 8), pos + 5 * 16);
    EXPECT_EQ(ld<float>(c, pos), 4.0f);
    EXPECT_EQ(T::writtenCount.get(c, tank), 5);
}

TEST_F(EmitTest, StagingTooSmallForFourEmitsNothing) {
    // One 16-byte block and 61 blocks of 64 bytes make 3920 bytes per particle, and four of them
    // need 15680, above the 15488 available. With 60 blocks four would still fit, at 15424.
    std::vector<s32> pids(62, 7);
    pids[0] = 0;
    make({0, 1}, pids);
    EXPECT_GT(4 * RpPrtStdPClass::dataSize.get(c, E::particleClass.get(c, e)), 15488);
    // Returns the emitter and not zero, so a particle too large for staging looks to the caller
    // like an emission that wasn't due. No draw is taken and no particle is counted.
    EXPECT_EQ(emit(), e);
    EXPECT_EQ(seed(), 12345u);
    EXPECT_EQ(E::liveCount.get(c, e), 0);
}
