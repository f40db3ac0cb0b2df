// Multi-property emitters.
#include "support/game/main/rw/particle/particle_fixture.h"
// (after the fixture)
#include "game/main/rw/particle/prtadv.h"

using A = RpPrtAdvGlobals;
using E = RpPrtStdEmitter;
using B = RpPrtStdParticleBatch;
using S = RpPrtStdEmitterStandard;

// Tests emitters whose particles run through several colour keys during their life, with emitter
// and particle blocks built in guest memory and the callbacks called directly. The make method
// builds the classes, one emitter and one batch. A test then writes keys into the emitter's block,
// lets the emit callback turn them into key times and linear segments inside the particle, and
// lets the update callback move the particle on to the next segment. The stream and clone tests
// check that counts are cut to the room a block has.
class MultiPropTest : public ParticleFixture {
protected:
    // These are all guest addresses, dt included: the update callback takes the address of the
    // time step, not its value.
    u32 e = 0, std_ = 0, col = 0, batch = 0, dt = SCRATCH + 0x40;
    // Particle layout: std 0, colour 16, multi colour 48 (4 + 36 n).
    // (The particle blocks hold `particle_keys` colour keys when given.)
    void make(u32 keys, u32 size_keys = 0, u32 particle_keys = 0) {
        for (u32 i = 0; i < A::SIZE; i += 4) st<u32>(c, A::ADDR + i, 0);
        // A nonzero particle_keys makes the particle block smaller than the emitter's keys ask
        // for; at 0 both have room for the same number of keys.
        u32 pk = particle_keys ? particle_keys : keys;
        std::vector<s32> eids = {0, 1, 0x1000002}, esz = {48, 172, (s32)(20 + 40 * keys)};
        std::vector<s32> pids = {0, 2, 0x1000002}, psz = {16, 32, (s32)(4 + 36 * pk)};
        if (size_keys) {
            eids.push_back(0x1000005); esz.push_back((s32)(20 + 24 * size_keys));
            pids.push_back(5); psz.push_back(32);
            pids.push_back(0x1000005); psz.push_back((s32)(4 + 20 * size_keys));
        }
        u32 ec = eclass(eids, esz), pc = pclass(pids, psz);
        e = call<u32>(c, 0, addr_of::RpPrtStdEmitterCreate, ec, 0u);
        call(c, 0, addr_of::RpPrtStdEmitterSetPClass, e, pc, 8);
        EXPECT_EQ(call<u32>(c, 0, RpPrtAdvEmtMultiPropCreateCB, 0u, e, 0u), e);
        std_ = e + 48;
        col = e + (u32)prt_emitter_prop_offset(c, e, 0x1000002);
        S::seed.set(c, std_, 3);
        batch = call<u32>(c, 0, RpPrtStdEmitterNewParticleBatch, e);
        st<float>(c, dt, 0.25f);
    }
    u32 p(u32 i) { return batch + 32 + (u32)RpPrtStdPClass::dataSize.get(c, E::particleClass.get(c, e)) * i; }
};

TEST_F(MultiPropTest, OneColourKeyMakesTwoSegments) {
    make(1);
    // The count follows from the block size: 20 bytes of header and one key of 40 make 60 bytes.
    // The list pointer leads to the first byte after the header.
    EXPECT_EQ(ld<s32>(c, col), 1);
    EXPECT_EQ(ld<u32>(c, col + 4), col + 20);
    put_words(col + 20, {float_bits(0.5f), 0, float_bits(255.0f), 0, 0, float_bits(255.0f)});
    B::liveCount.set(c, batch, 1);
    B::firstNew.set(c, batch, 0);
    u32 q = p(0);
    st<float>(c, q + 8, 2.0f);   // lifeTime
    const float start[4] = {0, 0, 0, 255}, delta[4] = {0, 0, 255, 0};
    for (u32 i = 0; i < 4; i++) {
        st<float>(c, q + 16 + 4 * i, start[i]);
        st<float>(c, q + 32 + 4 * i, delta[i]);
    }
    EXPECT_EQ(call<u32>(c, 0, RpPrtAdvEmtMultiPropEmitCB, 0u, e, 0u), e);
    // Slopes are per fraction of life, not per second. Red climbs from 0 to 255 by 0.5, so its
    // delta is 255 / 0.5 = 510, and it falls back to 0 at 1, a slope of -510. A base is the
    // segment's line drawn back to time 0: 255 + 510 x 0.5 = 510 for red, 0 - 510 x 0.5 = -255 for
    // blue.
    const float want_delta[4] = {510, 0, 0, 0}, base[4] = {510, 0, -255, 255}, slope[4] = {-510, 0, 510, 0};
    u32 m = q + 48;
    for (u32 i = 0; i < 4; i++) {
        EXPECT_EQ(ld<float>(c, q + 32 + 4 * i), want_delta[i]) << i;
        EXPECT_EQ(ld<float>(c, m + 8 + 4 * i), base[i]) << i;
        EXPECT_EQ(ld<float>(c, m + 24 + 4 * i), slope[i]) << i;
    }
    EXPECT_EQ(ld<float>(c, m + 4), 1.0f);   // keyTimes[0] = 0.5 x life
    // One of the six draws is made even when no particle is newborn, as
    // NotDueOrNoNewParticleKeepsTheSeed checks; the other five come with the particle and its
    // single key.
    EXPECT_EQ(S::seed.get(c, std_), prt_rand_step(prt_rand_step(prt_rand_step(prt_rand_step(prt_rand_step(prt_rand_step(3)))))));
    // The update switches to the segment once age + dt reaches the key time.
    st<float>(c, q + 4, 0.5f);
    // 0.5 + 0.25 = 0.75 falls short of 1.0, so the key index stays 0. At age 0.75 the sum is
    // exactly 1.0, which already counts as reached.
    call(c, 0, RpPrtAdvPrtMultiPropUpdateCB, e, batch, dt);
    EXPECT_EQ(ld<s32>(c, m), 0);
    st<float>(c, q + 4, 0.75f);
    EXPECT_EQ(call<u32>(c, 0, RpPrtAdvPrtMultiPropUpdateCB, e, batch, dt), batch);
    EXPECT_EQ(ld<s32>(c, m), 1);
    for (u32 i = 0; i < 4; i++) {
        EXPECT_EQ(ld<float>(c, q + 16 + 4 * i), base[i]);
        EXPECT_EQ(ld<float>(c, q + 32 + 4 * i), slope[i]);
    }
    call(c, 0, RpPrtAdvPrtMultiPropUpdateCB, e, batch, dt);
    EXPECT_EQ(ld<s32>(c, m), 1);   // no key past the last
}

TEST_F(MultiPropTest, KeysPassOnePerUpdateAndZeroSlopes) {
    make(2);
    // Key times 0.25 and 0.2 (not after it): the second segment holds.
    put_words(col + 20, {float_bits(0.25f), 0, float_bits(100.0f), 0, 0, 0, 0, 0, 0, 0,
                         float_bits(0.2f), 0, float_bits(50.0f), 0, 0, 0, 0, 0, 0, 0});
    B::liveCount.set(c, batch, 1);
    B::firstNew.set(c, batch, 0);
    u32 q = p(0), m = q + 48;
    st<float>(c, q + 8, 1.0f);
    call(c, 0, RpPrtAdvEmtMultiPropEmitCB, 0u, e, 0u);
    // With two keys the particle block holds the index, two times, two bases and two slopes, so
    // the slopes start at 4 + 8 + 32 = 44. The second key lies before the first, which leaves no
    // positive span to divide by, and the slope is 0.
    EXPECT_EQ(ld<float>(c, m + 4 + 20 * 2), 0.0f);   // slope[0].r: t' <= t
    st<float>(c, q + 4, 0.9f);                        // both key times passed
    // 0.9 + 0.25 = 1.15 is past both times, yet a call takes a single key: the index goes from 0
    // to 1 here and to 2 in the next call.
    call(c, 0, RpPrtAdvPrtMultiPropUpdateCB, e, batch, dt);
    EXPECT_EQ(ld<s32>(c, m), 1);
    call(c, 0, RpPrtAdvPrtMultiPropUpdateCB, e, batch, dt);
    EXPECT_EQ(ld<s32>(c, m), 2);
}

// An emitter of 4 colour keys over particle blocks with room for 1: the
// update takes no key whose words lie past the particle's block (in the next
// particle here).
TEST_F(MultiPropTest, UpdateStaysInsideASmallerParticleBlock) {
    make(4, 0, 1);
    B::liveCount.set(c, batch, 1);
    u32 q = p(0), m = q + 48;
    st<float>(c, q + 4, 0.5f);
    st<float>(c, q + 8, 2.0f);
    for (u32 i = 0; i < 8; i++) st<float>(c, q + 16 + 4 * i, 1.0f);
    // The particle's block ends at m + 40. In a layout for 4 keys the bases start at 4 + 4 x 4 =
    // 20, so base[1] would begin at m + 36 and run over the end, and base[3] at m + 68 would lie
    // wholly outside.
    for (u32 key : {1u, 3u}) {
        st<u32>(c, m, key);
        for (u32 w = 4; w < 40; w += 4) st<float>(c, m + w, 0.0f);  // every time passed
        // A 99 in the colours of q would betray a read from the neighbour, since q's own start and
        // delta are all 1.
        for (u32 w = 0; w < 64; w += 4) st<float>(c, p(1) + w, 99.0f);
        call(c, 0, RpPrtAdvPrtMultiPropUpdateCB, e, batch, dt);
        for (u32 i = 0; i < 8; i++) EXPECT_EQ(ld<float>(c, q + 16 + 4 * i), 1.0f) << key << " " << i;
        EXPECT_EQ(ld<u32>(c, m), key);
    }
}

TEST_F(MultiPropTest, NotDueOrNoNewParticleKeepsTheSeed) {
    make(1);
    st<float>(c, std_ + 64, 1.0f);    // nextEmitTime after currentTime
    B::liveCount.set(c, batch, 1);
    B::firstNew.set(c, batch, 0);
    call(c, 0, RpPrtAdvEmtMultiPropEmitCB, 0u, e, 0u);
    EXPECT_EQ(S::seed.get(c, std_), 3u);
    st<float>(c, std_ + 64, 0.0f);
    st<float>(c, p(0) + 4, 0.5f);     // not newborn
    call(c, 0, RpPrtAdvEmtMultiPropEmitCB, 0u, e, 0u);
    EXPECT_EQ(S::seed.get(c, std_), prt_rand_step(3));
}

TEST_F(MultiPropTest, StreamSizeAndHostileReads) {
    make(2, 1);
    GuestFrame f(c, 4);
    call(c, 0, RpPrtAdvEmtMultiPropStreamGetSizeCB, 0u, e, f.addr(0));
    // Two colour keys take 4 + 2 x 40 = 84 bytes and one size key 4 + 24 = 28. Of each block's
    // 20-byte header only the count is streamed.
    EXPECT_EQ(ld<s32>(c, f.addr(0)), 112);
    u32 s = open_memory_write();
    call(c, 0, RpPrtAdvEmtMultiPropStreamWriteCB, 0u, e, s);
    EXPECT_EQ(written(s).size(), 112u);
    // Counts: 5 colour keys (room for 2), -3 size keys; then a marker.
    std::vector<u8> rec;
    auto word = [&](u32 v) { for (int i = 0; i < 4; i++) rec.push_back((u8)(v >> (8 * i))); };
    word(5);
    // Five keys of ten words. The first 20 words fit, so the last one stored is 19.0; the other 30
    // must be skipped, or the next count would be read from the middle of the keys.
    for (u32 i = 0; i < 50; i++) word(float_bits((float)i));
    word((u32)-3);
    word(0xFACE);
    u32 sz = e + (u32)prt_emitter_prop_offset(c, e, 0x1000005);
    u32 guard = ld<u32>(c, col + 20 + 80);
    u32 r = open_memory_read(rec);
    call(c, 0, RpPrtAdvEmtMultiPropStreamReadCB, 0u, e, r);
    EXPECT_EQ(ld<s32>(c, col), 2);
    EXPECT_EQ(ld<float>(c, col + 20 + 76), 19.0f);
    EXPECT_EQ(ld<u32>(c, col + 20 + 80), guard);
    EXPECT_EQ(ld<s32>(c, col + 12), 4 + 8);      // offsets for 2 keys
    EXPECT_EQ(ld<s32>(c, col + 16), 4 + 40);
    // A negative count is stored as 0 and takes no key data from the stream, which leaves the
    // marker as the next word.
    EXPECT_EQ(ld<s32>(c, sz), 0);
    call(c, 0, RwStreamReadInt32, r, f.addr(0), 4u);
    EXPECT_EQ(ld<u32>(c, f.addr(0)), 0xFACEu);
}

TEST_F(MultiPropTest, CloneCopiesAtMostTheCopysRoom) {
    make(3);
    put_words(col + 20, {float_bits(0.1f)});
    u32 big = e, bigcol = col;
    // This call replaces e and col, so the source stays reachable only through big and bigcol.
    make(1);
    EXPECT_EQ(call<u32>(c, 0, RpPrtAdvEmtMultiPropCloneCB, 0u, big, e), e);
    EXPECT_EQ(ld<s32>(c, col), 1);
    // The pointer must lead into the copy's own block; the source's pointer would tie the copy to
    // another emitter's memory.
    EXPECT_EQ(ld<u32>(c, col + 4), col + 20);
    EXPECT_EQ(ld<float>(c, col + 20), 0.1f);
    EXPECT_EQ(ld<s32>(c, bigcol), 3);
}
