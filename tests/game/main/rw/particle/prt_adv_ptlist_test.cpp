// Point-list emitters.
#include "support/game/main/rw/particle/particle_fixture.h"
// (after the fixture)
#include "game/main/rw/particle/prtadv.h"

using A = RpPrtAdvGlobals;
using E = RpPrtStdEmitter;
using B = RpPrtStdParticleBatch;
using S = RpPrtStdEmitterStandard;

class PtListTest : public ParticleFixture {
protected:
    u32 e = 0, std_ = 0, blk = 0, batch = 0;
    void SetUp() override {
        ParticleFixture::SetUp();
        attach();
        open_vector();
        for (u32 i = 0; i < A::SIZE; i += 4) st<u32>(c, A::ADDR + i, 0);
    }
    // Room for `points` points with directions (24 + 24 n bytes).
    void make(u32 points, u32 n_new) {
        u32 ec = eclass({0, 1, 0x1000006}, {48, 172, (s32)(24 + 24 * points)});
        u32 pc = pclass({0, 6, 1}, {16, 12, 12});
        e = call<u32>(c, 0, addr_of::RpPrtStdEmitterCreate, ec, 0u);
        call(c, 0, addr_of::RpPrtStdEmitterSetPClass, e, pc, 16);
        std_ = e + 48;
        blk = e + (u32)prt_emitter_prop_offset(c, e, 0x1000006);
        EXPECT_EQ(call<u32>(c, 0, RpPrtAdvEmtPtListCreateCB, 0u, e, 0u), e);
        S::seed.set(c, std_, 5);
        st<float>(c, std_ + 76, 1.0f);
        batch = call<u32>(c, 0, RpPrtStdEmitterNewParticleBatch, e);
        renew(n_new);
    }
    void renew(u32 n) {
        B::liveCount.set(c, batch, (s32)n);
        B::firstNew.set(c, batch, 0);
    }
    void set_points(std::vector<float> xs) {
        for (u32 i = 0; i < xs.size(); i++) {
            st<float>(c, ld<u32>(c, blk + 16) + 12 * i, xs[i]);
            st<float>(c, ld<u32>(c, blk + 16) + 12 * i + 4, 0.0f);
            st<float>(c, ld<u32>(c, blk + 16) + 12 * i + 8, 0.0f);
        }
        st<s32>(c, blk, (s32)xs.size());
    }
    float px(u32 i) { return ld<float>(c, batch + 32 + 48 * i + 32); }
    void emit() { ASSERT_EQ(call<u32>(c, 0, RpPrtAdvEmtPtListEmitCB, 0u, e, 0u), e); }
    static u32 advance(u32 s, int n) {
        for (int i = 0; i < n; i++) s = prt_rand_step(s);
        return s;
    }
};

TEST_F(PtListTest, CreateLaysOutTheLists) {
    make(4, 0);
    EXPECT_EQ(ld<s32>(c, blk), 4);
    EXPECT_EQ(ld<u32>(c, blk + 16), blk + 24);
    EXPECT_EQ(ld<u32>(c, blk + 20), blk + 72);
    EXPECT_EQ(ld<u32>(c, blk + 4), 0u);
}

// A class read from a stream can carry the point-list flag without the
// property: the create callback leaves the emitter as it is.
TEST_F(PtListTest, CreateWithoutTheListTouchesNothing) {
    u32 ec = eclass({0, 1}, {48, 172});
    e = call<u32>(c, 0, addr_of::RpPrtStdEmitterCreate, ec, 0u);
    ASSERT_NE(e, 0u);
    std::vector<u32> before;
    for (u32 i = 0; i < 48 + 176; i += 4) before.push_back(ld<u32>(c, e + i));
    EXPECT_EQ(call<u32>(c, 0, RpPrtAdvEmtPtListCreateCB, 0u, e, 0u), e);
    for (u32 i = 0; i < 48 + 176; i += 4) EXPECT_EQ(ld<u32>(c, e + i), before[i / 4]) << "offset " << i;
    EXPECT_EQ(E::emitterClass.get(c, e), ec);
}

TEST_F(PtListTest, InOrderWrapsAndKeepsItsPlace) {
    make(4, 5);
    set_points({10, 20, 30});
    emit();
    const float want[5] = {10, 20, 30, 10, 20};
    for (u32 i = 0; i < 5; i++) EXPECT_EQ(px(i), want[i]) << i;
    EXPECT_EQ(ld<u32>(c, blk + 4), 2u);
    EXPECT_EQ(S::seed.get(c, std_), advance(5, 5 * 4));
    renew(1);
    emit();
    EXPECT_EQ(px(0), 30.0f);
    // A next index past a lowered count starts again at the first point.
    st<u32>(c, blk + 4, 7);
    renew(1);
    emit();
    EXPECT_EQ(px(0), 10.0f);
}

TEST_F(PtListTest, RandomOrderDrawsAsManyAndStaysInTheList) {
    make(4, 50);
    set_points({10, 20, 30});
    st<s32>(c, blk + 12, 2);
    emit();
    EXPECT_EQ(S::seed.get(c, std_), advance(5, 50 * 4));
    for (u32 i = 0; i < 50; i++) EXPECT_TRUE(px(i) == 10 || px(i) == 20 || px(i) == 30) << i;
    // Directions: 8 draws a particle and the velocity set.
    st<s32>(c, blk + 8, 1);
    for (u32 i = 0; i < 3; i++) st<float>(c, ld<u32>(c, blk + 20) + 12 * i + 8, 1.0f);
    S::seed.set(c, std_, 5);
    renew(2);
    emit();
    EXPECT_EQ(S::seed.get(c, std_), advance(5, 2 * 8));
    EXPECT_EQ(ld<float>(c, batch + 32 + 16 + 8), 1.0f);
}

TEST_F(PtListTest, NoPointsJitterAroundTheOrigin) {
    make(4, 3);
    st<s32>(c, blk, 0);
    st<float>(c, std_ + 40, 0.5f);   // positionBias x
    emit();
    EXPECT_EQ(S::seed.get(c, std_), advance(5, 3 * 4));
    for (u32 i = 0; i < 3; i++) EXPECT_LE(std::fabs(px(i)), 0.5f) << i;
}

TEST_F(PtListTest, StreamSizesAndRoundTrip) {
    make(4, 0);
    set_points({1, 2, 3, 4});
    GuestFrame f(c, 4);
    call(c, 0, RpPrtAdvEmtPtListStreamGetSizeCB, 0u, e, f.addr(0));
    EXPECT_EQ(ld<s32>(c, f.addr(0)), 116);
    st<u32>(c, blk + 20, 0);
    call(c, 0, RpPrtAdvEmtPtListStreamGetSizeCB, 0u, e, f.addr(0));
    EXPECT_EQ(ld<s32>(c, f.addr(0)), 68);
    st<u32>(c, blk + 20, blk + 72);
    st<s32>(c, blk + 12, 2);
    u32 s = open_memory_write();
    call(c, 0, RpPrtAdvEmtPtListStreamWriteCB, 0u, e, s);
    auto w = written(s);
    ASSERT_EQ(w.size(), 116u);
    EXPECT_EQ(w[8], 0u);   // random order 2 is written as 0
    make(4, 0);
    u32 r = open_memory_read(w);
    call(c, 0, RpPrtAdvEmtPtListStreamReadCB, 0u, e, r);
    EXPECT_EQ(ld<s32>(c, blk), 4);
    EXPECT_EQ(ld<float>(c, ld<u32>(c, blk + 16) + 36), 4.0f);
    EXPECT_EQ(ld<s32>(c, blk + 12), 0);
}

// Hostile point lists: no write outside the block, the count what the
// lists hold.
TEST_F(PtListTest, ReadAndCloneKeepTheListsInTheBlock) {
    make(2, 0);
    std::vector<u8> rec;
    auto word = [&](u32 v) { for (int i = 0; i < 4; i++) rec.push_back((u8)(v >> (8 * i))); };
    word(5); word(1); word(0); word(1);
    for (u32 i = 0; i < 15; i++) word(float_bits((float)i));
    word(1);
    for (u32 i = 0; i < 15; i++) word(float_bits(100.0f + (float)i));
    word(0xC0FFEE);                         // the next record's first word
    u32 guard = ld<u32>(c, blk + 72);       // first word past the two directions
    u32 r = open_memory_read(rec);
    call(c, 0, RpPrtAdvEmtPtListStreamReadCB, 0u, e, r);
    EXPECT_EQ(ld<s32>(c, blk), 2);
    EXPECT_EQ(ld<float>(c, ld<u32>(c, blk + 20) + 12), 103.0f);
    EXPECT_EQ(ld<u32>(c, blk + 72), guard);
    GuestFrame f(c, 4);
    call(c, 0, RwStreamReadInt32, r, f.addr(0), 4u);
    EXPECT_EQ(ld<u32>(c, f.addr(0)), 0xC0FFEEu);   // the surplus was skipped
    // A flag of 1 with no list skips its data.
    make(2, 0);
    st<u32>(c, blk + 16, 0);
    rec.clear();
    word(2); word(0); word(0); word(1);
    for (u32 i = 0; i < 6; i++) word(0x7F7F7F7F);
    word(0); word(0xBEEF);
    u32 r2 = open_memory_read(rec);
    call(c, 0, RpPrtAdvEmtPtListStreamReadCB, 0u, e, r2);
    call(c, 0, RwStreamReadInt32, r2, f.addr(0), 4u);
    EXPECT_EQ(ld<u32>(c, f.addr(0)), 0xBEEFu);
    // A count whose surplus (12 bytes a point) passes 32 bits: skipping it
    // must not wrap to 8 bytes and take those and what follows as the
    // directions list.
    make(2, 0);
    rec.clear();
    word(0x15555558); word(1); word(0); word(1);
    for (u32 i = 0; i < 6; i++) word(float_bits(1.0f));
    word(0); word(0);
    word(1);
    for (u32 i = 0; i < 6; i++) word(float_bits(7.0f));
    u32 dirs = ld<u32>(c, blk + 20);
    st<float>(c, dirs, 0.5f);
    u32 r3 = open_memory_read(rec);
    call(c, 0, RpPrtAdvEmtPtListStreamReadCB, 0u, e, r3);
    EXPECT_NE(ld<float>(c, dirs), 7.0f);
    EXPECT_LE(ld<s32>(c, blk), 2);
    // A clone into a smaller block copies what fits.
    make(4, 0);
    set_points({1, 2, 3, 4});
    u32 big = e;
    make(2, 0);
    EXPECT_EQ(call<u32>(c, 0, RpPrtAdvEmtPtListCloneCB, 0u, big, e), e);
    EXPECT_EQ(ld<s32>(c, blk), 2);
    EXPECT_EQ(ld<float>(c, ld<u32>(c, blk + 16) + 12), 2.0f);
}
