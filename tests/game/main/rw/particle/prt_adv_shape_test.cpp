// Circle and sphere emitters.
#include <cmath>

#include "support/game/main/rw/particle/particle_fixture.h"
// (after the fixture)
#include "game/main/rw/particle/prtadv.h"

using A = RpPrtAdvGlobals;
using E = RpPrtStdEmitter;
using B = RpPrtStdParticleBatch;
using K = RpPrtStdEClass;
using T = RpPrtStdEmitterTankLink;
using S = RpPrtStdEmitterStandard;

// Tests emitters that place new particles on a circle or a sphere, calling the emit, clone and
// stream callbacks directly on emitters built in guest memory. The make method builds the classes,
// an emitter with a known seed and speed, and one batch. A test fills in the shape block, runs an
// emit callback and checks positions, velocities and tank slots; it counts the random draws by
// stepping the starting seed of 99 equally often. An emit does not use up the new particles, so a
// test can emit the same batch again once the seed is reset.
class ShapeTest : public ParticleFixture {
protected:
    u32 e = 0, std_ = 0, shape = 0, batch = 0;
    void SetUp() override {
        ParticleFixture::SetUp();
        attach();
        open_vector();
        for (u32 i = 0; i < A::SIZE; i += 4) st<u32>(c, A::ADDR + i, 0);
        st<float>(c, 0x3C8D8C, 3.14159265f);
        st<float>(c, 0x3C8D90, 3.14159265f);
    }
    // An emitter of standard, tank and shape blocks, particles of std,
    // velocity (unless `no_velocity`) and position; `n` new particles.
    void make(s32 shape_id, s32 shape_size, u32 n, bool no_velocity = false) {
        u32 ec = eclass({0, 1, 6, shape_id}, {48, 172, 52, shape_size});
        // Without velocity the position moves up from offset 32 to 16, which pos has to be told
        // through its own flag.
        u32 pc = no_velocity ? pclass({0, 1}, {16, 12}) : pclass({0, 6, 1}, {16, 12, 12});
        e = call<u32>(c, 0, addr_of::RpPrtStdEmitterCreate, ec, 0u);
        call(c, 0, addr_of::RpPrtStdEmitterSetPClass, e, pc, 16);
        std_ = e + 48;
        shape = e + (u32)prt_emitter_prop_offset(c, e, shape_id);
        S::seed.set(c, std_, 99);
        st<float>(c, std_ + 76, 2.0f);   // speed
        batch = call<u32>(c, 0, RpPrtStdEmitterNewParticleBatch, e);
        // A live count of n with the first new index at 0 makes all n particles new, the state a
        // standard emit would leave after filling an empty batch.
        B::liveCount.set(c, batch, (s32)n);
        B::firstNew.set(c, batch, 0);
    }
    // The step between particles is read from the class because it differs with and without a
    // velocity block.
    u32 p(u32 i) { return batch + 32 + (u32)RpPrtStdPClass::dataSize.get(c, E::particleClass.get(c, e)) * i; }
    u32 vel(u32 i) { return p(i) + 16; }
    u32 pos(u32 i, bool no_velocity = false) { return p(i) + (no_velocity ? 16 : 32); }
    static u32 advance(u32 s, int n) {
        for (int i = 0; i < n; i++) s = prt_rand_step(s);
        return s;
    }
};

TEST_F(ShapeTest, NothingNewNothingDrawn) {
    make(0x1000007, 20, 3);
    B::firstNew.set(c, batch, -1);
    EXPECT_EQ(call<u32>(c, 0, RpPrtAdvEmtCircleEmitCB, 0u, e, 0u), e);
    EXPECT_EQ(S::seed.get(c, std_), 99u);
    // A first new index equal to the live count is an empty range, 3 up to 3, and must draw
    // nothing, just like -1.
    B::firstNew.set(c, batch, 3);
    call(c, 0, RpPrtAdvEmtCircleEmitCB, 0u, e, 0u);
    EXPECT_EQ(S::seed.get(c, std_), 99u);
    E::activeBatches.set(c, e, 0);
    call(c, 0, RpPrtAdvEmtSphereEmitCB, 0u, e, 0u);
    EXPECT_EQ(S::seed.get(c, std_), 99u);
}

TEST_F(ShapeTest, CircleRingAndDirectionAlongTheAxis) {
    make(0x1000007, 20, 4);
    st<float>(c, shape, 3.0f);   // radius; range and height 0
    EXPECT_EQ(call<u32>(c, 0, RpPrtAdvEmtCircleEmitCB, 0u, e, 0u), e);
    // Three draws a particle make 12 steps. They are made even though range and height are 0, so
    // the number of draws does not depend on those values.
    EXPECT_EQ(S::seed.get(c, std_), advance(99, 4 * 3));
    for (u32 i = 0; i < 4; i++) {
        float x = ld<float>(c, pos(i)), y = ld<float>(c, pos(i) + 4);
        // The coordinates are rounded floats, so the squares add up to the radius squared, 3 x 3 =
        // 9, only within a tolerance.
        EXPECT_NEAR(x * x + y * y, 9.0f, 1e-4f) << i;
        EXPECT_EQ(ld<float>(c, pos(i) + 8), 0.0f) << i;
    }
    // With the direction: angle 0 and no bias give (0, 0, speed).
    st<s32>(c, shape + 12, 1);
    // Starting from 99 again lets this call be counted alone: the direction adds four draws a
    // particle, 7 in place of 3, or 28 in all.
    S::seed.set(c, std_, 99);
    call(c, 0, RpPrtAdvEmtCircleEmitCB, 0u, e, 0u);
    EXPECT_EQ(S::seed.get(c, std_), advance(99, 4 * 7));
    for (u32 i = 0; i < 4; i++) {
        EXPECT_EQ(ld<float>(c, vel(i)), 0.0f);
        EXPECT_EQ(ld<float>(c, vel(i) + 8), 2.0f);
    }
    // useDirection 2 is off: three draws again.
    st<s32>(c, shape + 12, 2);
    S::seed.set(c, std_, 99);
    call(c, 0, RpPrtAdvEmtCircleEmitCB, 0u, e, 0u);
    EXPECT_EQ(S::seed.get(c, std_), advance(99, 4 * 3));
}

TEST_F(ShapeTest, SphereAtTheOriginThroughTheFrame) {
    make(0x1000008, 12, 2);
    st<s32>(c, shape + 8, 1);
    u32 m = SCRATCH + 0x800;
    // Rows of four floats: an identity rotation, then a translation by (5, 6, 7). With a radius of
    // 0 the particles sit at the local origin, so their final position is the translation itself.
    const float id[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 0};
    for (u32 i = 0; i < 16; i++) st<float>(c, m + 4 * i, id[i]);
    S::frameLtm.set(c, std_, m);
    call(c, 0, RpPrtAdvEmtSphereEmitCB, 0u, e, 0u);
    EXPECT_EQ(S::seed.get(c, std_), advance(99, 2 * 4));
    EXPECT_EQ(ld<float>(c, pos(1)), 5.0f);
    EXPECT_EQ(ld<float>(c, pos(1) + 4), 6.0f);
    EXPECT_EQ(ld<float>(c, pos(1) + 8), 7.0f);
    // A point at the centre gives a direction of zero length. The velocity must come out as 0; a
    // NaN from dividing by that length would fail this comparison.
    EXPECT_EQ(ld<float>(c, vel(1)), 0.0f);
}

TEST_F(ShapeTest, TankSlotsFromTheFirstNewParticle) {
    make(0x1000008, 12, 3);
    st<float>(c, shape, 1.0f);
    u32 tank = e + 224, cur = SCRATCH + 0x900, slots = SCRATCH + 0xA00;
    T::attribFlags.set(c, tank, 0x1);
    T::writeMask.set(c, tank, 0x1);
    T::writeCursors.set(c, tank, cur);
    T::cursorStrides.set(c, tank, cur + 8);
    put_words(cur, {slots + 3 * 16, 0, 16});   // the standard emit already advanced it
    // The cursor stands behind three slots of 16 bytes. Two new particles take the start back by 2
    // x 16, from slots + 48 to slots + 16, so particle 1 goes to the second slot and particle 2 to
    // the third.
    B::firstNew.set(c, batch, 1);               // two new particles
    call(c, 0, RpPrtAdvEmtSphereEmitCB, 0u, e, 0u);
    EXPECT_EQ(ld<u32>(c, slots + 16), ld<u32>(c, pos(1)));
    EXPECT_EQ(ld<u32>(c, slots + 32 + 8), ld<u32>(c, pos(2) + 8));
    // Particle 0 is not new, so its slot must stay as it was; starting one stride too early would
    // overwrite it.
    EXPECT_EQ(ld<u32>(c, slots), 0u);
    EXPECT_EQ(ld<u32>(c, cur), slots + 48);     // the block itself is not changed
    // writeMask 0: nothing is written.
    for (u32 i = 0; i < 16; i++) st<u32>(c, slots + 4 * i, 0);
    // attribFlags still lists the attribute, so this shows that the mask alone can stop the write.
    T::writeMask.set(c, tank, 0);
    call(c, 0, RpPrtAdvEmtSphereEmitCB, 0u, e, 0u);
    for (u32 i = 0; i < 16; i++) EXPECT_EQ(ld<u32>(c, slots + 4 * i), 0u);
}

TEST_F(ShapeTest, WithoutVelocityNothingIsPlacedOrWritten) {
    // Everything else is in place for an emission: a radius, two new particles, a writable
    // attribute and a cursor behind two slots. The missing velocity property alone keeps the
    // draws, positions and slots from changing.
    make(0x1000007, 20, 2, true);
    st<float>(c, shape, 3.0f);
    u32 tank = e + 224, cur = SCRATCH + 0x900, slots = SCRATCH + 0xA00;
    T::attribFlags.set(c, tank, 0x1);
    T::writeMask.set(c, tank, 0x1);
    T::writeCursors.set(c, tank, cur);
    T::cursorStrides.set(c, tank, cur + 8);
    put_words(cur, {slots + 32, 0, 16});
    call(c, 0, RpPrtAdvEmtCircleEmitCB, 0u, e, 0u);
    EXPECT_EQ(S::seed.get(c, std_), 99u);
    EXPECT_EQ(ld<u32>(c, pos(0, true)), 0u);
    EXPECT_EQ(ld<u32>(c, slots), 0u);
    EXPECT_EQ(ld<u32>(c, slots + 16), 0u);
}

TEST_F(ShapeTest, CloneSizeAndStreams) {
    make(0x1000007, 20, 0);
    put_words(shape, {float_bits(1.0f), float_bits(2.0f), float_bits(3.0f), 2, float_bits(0.5f)});
    GuestFrame f(c, 4);
    call(c, 0, RpPrtAdvEmtCircleStreamGetSizeCB, 0u, e, f.addr(0));
    EXPECT_EQ(ld<s32>(c, f.addr(0)), 20);
    u32 s = open_memory_write();
    call(c, 0, RpPrtAdvEmtCircleStreamWriteCB, 0u, e, s);
    auto w = written(s);
    ASSERT_EQ(w.size(), 20u);
    EXPECT_EQ(w[12], 0u);   // useDirection 2 is written as 0
    u32 k = call<u32>(c, 0, addr_of::RpPrtStdEmitterCreate, E::emitterClass.get(c, e), 0u);
    u32 kb = k + (u32)prt_emitter_prop_offset(c, k, 0x1000007);
    EXPECT_EQ(call<u32>(c, 0, RpPrtAdvEmtCircleCloneCB, 0u, e, k), k);
    EXPECT_EQ(ld<float>(c, kb + 16), 0.5f);
    // The clone keeps the raw 2, while the stream above reduced it to 0, so the two ways of
    // copying differ for such a value.
    EXPECT_EQ(ld<s32>(c, kb + 12), 2);
    // Byte 12 is the low byte of the fourth little-endian word, so the stream now carries a
    // useDirection of 1. The 7 put into the clone below proves that the read replaces the old
    // value.
    w[12] = 1;
    u32 r = open_memory_read(w);
    st<s32>(c, kb + 12, 7);
    call(c, 0, RpPrtAdvEmtCircleStreamReadCB, 0u, k, r);
    EXPECT_EQ(ld<s32>(c, kb + 12), 1);
    EXPECT_EQ(ld<float>(c, kb + 8), 3.0f);
    // A class without the block: size 0, streams nothing.
    make(0x1000008, 12, 0);
    call(c, 0, RpPrtAdvEmtCircleStreamGetSizeCB, 0u, e, f.addr(0));
    // The result word still held 20 from the first size call, so the 0 shows that the callback
    // writes its answer even when the block is absent.
    EXPECT_EQ(ld<s32>(c, f.addr(0)), 0);
    call(c, 0, RpPrtAdvEmtSphereStreamGetSizeCB, 0u, e, f.addr(0));
    EXPECT_EQ(ld<s32>(c, f.addr(0)), 12);
    u32 s2 = open_memory_write();
    call(c, 0, RpPrtAdvEmtSphereStreamWriteCB, 0u, e, s2);
    EXPECT_EQ(written(s2).size(), 12u);
}
