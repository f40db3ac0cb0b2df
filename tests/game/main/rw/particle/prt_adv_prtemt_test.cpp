// Particle-emitting emitters.
#include "support/game/main/rw/particle/particle_fixture.h"
// (after the fixture)
#include "game/main/rw/particle/prtadv.h"

using A = RpPrtAdvGlobals;
using E = RpPrtStdEmitter;
using B = RpPrtStdParticleBatch;
using S = RpPrtStdEmitterStandard;
using T = RpPrtStdEmitterTankLink;

// Tests emitters whose particles set off a second emitter on the same atomic. SetUp builds the
// emitter, its batch and the atomic, and replaces the frame functions and the emitter update with
// fakes that record their calls. The update callback under test finds the second emitter, moves
// the frame to a due particle, forces an emission there and then puts the frame and the clock
// back. The tests use the records to see the state during that nested call, and guest memory to
// see what remains after it.
class PrtEmtTest : public ParticleFixture {
protected:
    u32 e = 0, sub = 0, blk = 0, batch = 0, atomic = 0, frame = SCRATCH + 0x2000, dt = SCRATCH + 0x40;
    // A snapshot taken inside the faked update: the callback changes the second emitter's flags
    // and time again before it returns, so these values cannot be read afterwards.
    struct Nested { u32 flags; float current, next; u32 ltm; };
    std::vector<Nested> nested;
    std::vector<std::string> frame_log;
    // Particle layout: std 0, velocity 16, prtemt 32 (48 bytes).
    void SetUp() override {
        ParticleFixture::SetUp();
        attach();
        open_vector();
        for (u32 i = 0; i < A::SIZE; i += 4) st<u32>(c, A::ADDR + i, 0);
        // Each particle property starts at a multiple of 16, so 12 bytes of velocity and 8 of
        // timing still give a particle of 48 bytes. There is no position property, which is why
        // tests supply positions through the tank.
        u32 ec = eclass({0, 1, 6, 0x1000001}, {48, 172, 52, 20}), pc = pclass({0, 6, 0x1000001}, {16, 12, 8});
        e = call<u32>(c, 0, addr_of::RpPrtStdEmitterCreate, ec, 0u);
        call(c, 0, addr_of::RpPrtStdEmitterSetPClass, e, pc, 8);
        blk = e + (u32)prt_emitter_prop_offset(c, e, 0x1000001);
        S::seed.set(c, e + 48, 21);
        batch = call<u32>(c, 0, RpPrtStdEmitterNewParticleBatch, e);
        atomic = new_atomic();
        ::RpAtomic::frame.set(c, atomic, frame);
        call(c, 0, addr_of::RpPrtStdAtomicAddEmitter, atomic, e);
        st<float>(c, dt, 0.5f);
        fake(addr_of::RwFrameTransform, [this](EeCtx* c) {
            frame_log.push_back("transform " + hx(ld<u32>(c, arg(c, 1) + 48)));
            // Copying the matrix into the frame keeps it current between calls. The log names a
            // call by word 48 of the matrix, the x of its position.
            for (u32 w = 0; w < 64; w += 4) st<u32>(c, arg(c, 0) + 16 + w, ld<u32>(c, arg(c, 1) + w));
            ret(c, arg(c, 0));
        });
        // The LTM follows the 64-byte matrix at frame + 16, hence 80.
        fake(addr_of::RwFrameGetLTM, [this](EeCtx* c) { ret(c, arg(c, 0) + 80); });
        fake(addr_of::RwFrameUpdateObjects, [this](EeCtx* c) {
            frame_log.push_back("update objects");
            ret(c, arg(c, 0));
        });
        fake(addr_of::_rpPrtStdEmitterUpdate, [this](EeCtx* c) {
            u32 s = arg(c, 1), sb = s + 48;
            nested.push_back({E::flags.get(c, s), S::currentTime.get(c, sb), ld<float>(c, sb + 64), S::frameLtm.get(c, sb)});
            ret(c, s);
        });
    }
    void add_sub() {
        // This class has fewer properties than that of e, so the two have separate property tables
        // and a cache left on the wrong one can be told apart.
        u32 ec = eclass({0, 1}, {48, 172});
        sub = call<u32>(c, 0, addr_of::RpPrtStdEmitterCreate, ec, 0u);
        call(c, 0, addr_of::RpPrtStdAtomicAddEmitter, atomic, sub);
        // 0x3E contains 0x08 and 0x20, two bits the callback changes, along with others it must
        // leave alone.
        E::flags.set(c, sub, 0x3E);
    }
    u32 p(u32 i) { return batch + 32 + 48 * i; }
    void tank_positions(u32 positions) {
        // The 48 bytes of the first block and 172 of the standard one, the latter rounded up to
        // 176, put the tank block at 224.
        u32 link = e + 224, cur = SCRATCH + 0x1800;
        T::attribFlags.set(c, link, 0x1);
        T::readCursors.set(c, link, cur);
        T::cursorStrides.set(c, link, cur + 4);
        put_words(cur, {positions, 16});
    }
};

TEST_F(PrtEmtTest, EmitTimesTheNewParticles) {
    put_words(blk, {float_bits(1.0f), 0, float_bits(0.25f), 0});
    B::liveCount.set(c, batch, 2);
    B::firstNew.set(c, batch, 1);
    st<float>(c, p(1) + 4, 0.5f);
    EXPECT_EQ(call<u32>(c, 0, RpPrtAdvEmtPrtEmtEmitCB, 0u, e, 0u), e);
    // The next emission is the age plus the delay, 0.5 + 1.0 = 1.5, and the gap of 0.25 is stored
    // beside it. Particle 0 comes before firstNew and stays untouched.
    EXPECT_EQ(ld<float>(c, p(1) + 32), 1.5f);
    EXPECT_EQ(ld<float>(c, p(1) + 36), 0.25f);
    EXPECT_EQ(ld<u32>(c, p(0) + 32), 0u);
    EXPECT_EQ(S::seed.get(c, e + 48), prt_rand_step(prt_rand_step(21)));
    // With -1 no particle is new, so the seed must stay where the first call's two draws left it.
    B::firstNew.set(c, batch, -1);
    call(c, 0, RpPrtAdvEmtPrtEmtEmitCB, 0u, e, 0u);
    EXPECT_EQ(S::seed.get(c, e + 48), prt_rand_step(prt_rand_step(21)));
}

TEST_F(PrtEmtTest, ALoneEmitterDoesNothing) {
    B::liveCount.set(c, batch, 1);
    // The particle is alive, due and has a position, so what stops the callback is the missing
    // second emitter.
    st<float>(c, p(0) + 8, 5.0f);
    st<float>(c, p(0) + 4, 1.0f);
    tank_positions(SCRATCH + 0x1900);
    EXPECT_EQ(call<u32>(c, 0, RpPrtAdvPrtEmtUpdateCB, e, batch, dt), batch);
    EXPECT_EQ(ld<u32>(c, blk + 16), 0u);
    EXPECT_TRUE(nested.empty());
    EXPECT_TRUE(frame_log.empty());
}

TEST_F(PrtEmtTest, ForcedEmissionsFromEachDueParticle) {
    add_sub();
    B::liveCount.set(c, batch, 3);
    // Particle 0 is past its time, 1.0 against 0.5. Particle 1 is not due at 0.1: the step of 0.5
    // is not added first, or 0.6 would count. Particle 2 has outlived its life of 5.0.
    const float ages[3] = {1.0f, 0.1f, 6.0f}, next[3] = {0.5f, 0.5f, 0.5f};
    for (u32 i = 0; i < 3; i++) {
        st<float>(c, p(i) + 4, ages[i]);
        st<float>(c, p(i) + 8, 5.0f);
        st<float>(c, p(i) + 16 + 8, 1.0f);    // velocity along z
        st<float>(c, p(i) + 32, next[i]);
        st<float>(c, p(i) + 36, 0.75f);
    }
    u32 positions = SCRATCH + 0x1900;
    for (u32 i = 0; i < 3; i++) st<float>(c, positions + 16 * i, 10.0f + (float)i);
    tank_positions(positions);
    S::currentTime.set(c, sub + 48, 7.0f);
    for (u32 w = 0; w < 64; w += 4) st<u32>(c, frame + 16 + w, 0x1111);
    EXPECT_EQ(call<u32>(c, 0, RpPrtAdvPrtEmtUpdateCB, e, batch, dt), batch);
    EXPECT_EQ(ld<u32>(c, blk + 16), sub);
    ASSERT_EQ(nested.size(), 1u);           // only particle 0 is due and alive
    EXPECT_EQ(nested[0].flags, (0x3Eu | 0x108) & ~0x20u);
    // The second emitter's clock takes the particle's age of 1.0, and its next emission the same
    // value, which makes it due at once. The 7.0 is put back afterwards.
    EXPECT_EQ(nested[0].current, 1.0f);
    EXPECT_EQ(nested[0].next, 1.0f);
    EXPECT_EQ(nested[0].ltm, frame + 80);
    // The flags do not return to 0x3E: clearing 0x108 and setting 0x20 leaves 0x36, without the
    // 0x08 that was there before.
    EXPECT_EQ(E::flags.get(c, sub), (0x3Eu & ~0x108u) | 0x20);
    EXPECT_EQ(S::currentTime.get(c, sub + 48), 7.0f);
    // The gap is added to the old due time, 0.5 + 0.75 = 1.25, and not to the age, so a late
    // update does not shift the rhythm.
    EXPECT_EQ(ld<float>(c, p(0) + 32), 1.25f);
    EXPECT_EQ(frame_log.front(), "transform " + hx(float_bits(10.0f)));
    EXPECT_EQ(frame_log[1], "transform 1111");   // the saved matrix back
    EXPECT_EQ(frame_log.back(), "update objects");
    // The cache describes the emitter again.
    EXPECT_EQ(RpPrtStdGlobals::cachedEmitterPropTab.get(c),
              RpPrtStdEClass::propTab.get(c, E::emitterClass.get(c, e)));
}

TEST_F(PrtEmtTest, WithoutAPositionAttributeTheParticlePositionIsUsed) {
    add_sub();
    T::attribFlags.set(c, e + 224, 0);
    B::liveCount.set(c, batch, 1);
    // Age 1.0, a next time of 0 and a life of 5.0 make the particle due, so only the lack of a
    // position can hold the emission back.
    st<float>(c, p(0) + 4, 1.0f);
    st<float>(c, p(0) + 8, 5.0f);
    EXPECT_EQ(call<u32>(c, 0, RpPrtAdvPrtEmtUpdateCB, e, batch, dt), batch);
    EXPECT_TRUE(nested.empty());   // no position property either: no emission
}

TEST_F(PrtEmtTest, CloneAndStreams) {
    put_words(blk, {float_bits(1.0f), float_bits(2.0f), float_bits(3.0f), float_bits(4.0f), 0x777});
    u32 k = call<u32>(c, 0, addr_of::RpPrtStdEmitterCreate, E::emitterClass.get(c, e), 0u);
    EXPECT_EQ(call<u32>(c, 0, RpPrtAdvEmtPrtEmtCloneCB, 0u, e, k), k);
    u32 kb = k + (u32)prt_emitter_prop_offset(c, k, 0x1000001);
    EXPECT_EQ(ld<float>(c, kb + 12), 4.0f);
    // This word is where the update callback keeps the emitter it found; the clone starts with
    // none instead of taking over 0x777.
    EXPECT_EQ(ld<u32>(c, kb + 16), 0u);
    GuestFrame f(c, 4);
    call(c, 0, RpPrtAdvEmtPrtEmtStreamGetSizeCB, 0u, e, f.addr(0));
    // The four floats are streamed; the fifth word is a guest address and is left out.
    EXPECT_EQ(ld<s32>(c, f.addr(0)), 16);
    u32 s = open_memory_write();
    call(c, 0, RpPrtAdvEmtPrtEmtStreamWriteCB, 0u, e, s);
    auto w = written(s);
    ASSERT_EQ(w.size(), 16u);
    u32 r = open_memory_read(w);
    // Clearing what the clone call filled in ensures that the 2.0 below comes from the stream.
    put_words(kb, {0, 0, 0, 0});
    call(c, 0, RpPrtAdvEmtPrtEmtStreamReadCB, 0u, k, r);
    EXPECT_EQ(ld<float>(c, kb + 4), 2.0f);
}
