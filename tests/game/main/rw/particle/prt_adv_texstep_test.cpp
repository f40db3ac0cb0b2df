// Texture-step emitters.
#include "support/game/main/rw/particle/particle_fixture.h"
// (after the fixture)
#include "game/main/rw/particle/prtadv.h"

using A = RpPrtAdvGlobals;
using E = RpPrtStdEmitter;
using B = RpPrtStdParticleBatch;
using S = RpPrtStdEmitterStandard;

// Drives the texture-step callbacks directly on one emitter and one batch. make() can be called
// repeatedly within a test, and e, std_, tb and batch then refer to the newest emitter.
class TexStepTest : public ParticleFixture {
protected:
    u32 e = 0, std_ = 0, tb = 0, batch = 0, dt = SCRATCH + 0x40;
    // Particle layout: std 0, texcoords 16, steps 48.
    void make(u32 steps) {
        // Clearing the cached offsets here keeps a second make() from working with those of the
        // previous tables.
        for (u32 i = 0; i < A::SIZE; i += 4) st<u32>(c, A::ADDR + i, 0);
        // The emitter block is a 28-byte head plus 40 bytes per step. The particle block is a
        // 4-byte current step plus 20 bytes per step: a time and two coordinate pairs.
        u32 ec = eclass({0, 1, 0x1000004}, {48, 172, (s32)(28 + 40 * steps)});
        u32 pc = pclass({0, 3, 0x1000004}, {16, 32, (s32)(4 + 20 * steps)});
        e = call<u32>(c, 0, addr_of::RpPrtStdEmitterCreate, ec, 0u);
        call(c, 0, addr_of::RpPrtStdEmitterSetPClass, e, pc, 8);
        EXPECT_EQ(call<u32>(c, 0, RpPrtAdvEmtTexStepCreateCB, 0u, e, 0u), e);
        std_ = e + 48;
        tb = e + (u32)prt_emitter_prop_offset(c, e, 0x1000004);
        S::seed.set(c, std_, 11);
        batch = call<u32>(c, 0, RpPrtStdEmitterNewParticleBatch, e);
        st<float>(c, dt, 0.25f);
    }
    // Particles start 32 bytes into the batch and are spaced by the class's rounded data size, for
    // three steps 16 + 32 + 64 = 112.
    u32 p(u32 i) { return batch + 32 + (u32)RpPrtStdPClass::dataSize.get(c, E::particleClass.get(c, e)) * i; }
    void renew(u32 n) {
        B::liveCount.set(c, batch, (s32)n);
        B::firstNew.set(c, batch, 0);
    }
    // Steps the generator n times from a seed, so a test can state the expected seed as a number
    // of draws.
    static u32 advance(u32 s, int n) {
        for (int i = 0; i < n; i++) s = prt_rand_step(s);
        return s;
    }
};

TEST_F(TexStepTest, CreateLaysOutThreeSteps) {
    make(3);
    EXPECT_EQ(ld<s32>(c, tb), 3);
    EXPECT_EQ(ld<u32>(c, tb + 4), tb + 28);
    // These are offsets inside the particle's block: times follow the 4-byte current step, so the
    // first pairs start at 4 + 3 * 4 = 16 and the second pairs at 16 + 3 * 8 = 40.
    EXPECT_EQ(ld<s32>(c, tb + 12), 16);
    EXPECT_EQ(ld<s32>(c, tb + 20), 40);
    EXPECT_EQ(ld<s32>(c, tb + 16), 0);
}

TEST_F(TexStepTest, EmitDrawsFivePerStepAndSkipsOlderParticles) {
    make(3);
    for (u32 j = 0; j < 3; j++) {
        st<float>(c, tb + 28 + 40 * j, 0.25f * (float)(j + 1));
        st<float>(c, tb + 28 + 40 * j + 8, (float)j);   // uv0.u
    }
    renew(2);
    st<float>(c, p(0) + 8, 4.0f);
    st<float>(c, p(1) + 4, 0.5f);   // not newborn
    // A nonzero value is planted so that the zeroing checked below is visible.
    st<float>(c, p(0) + 16 + 20, 9.0f);
    EXPECT_EQ(call<u32>(c, 0, RpPrtAdvEmtTexStepEmitCB, 0u, e, 0u), e);
    // One advance for the call and five draws for each of three steps of the single newborn
    // particle; drawing for the older one too would add another 15.
    EXPECT_EQ(S::seed.get(c, std_), advance(11, 1 + 15));
    u32 q = p(0) + 48;
    EXPECT_EQ(ld<u32>(c, q), 0u);
    for (u32 j = 0; j < 3; j++) {
        EXPECT_EQ(ld<float>(c, q + 4 + 4 * j), (float)(j + 1)) << j;   // time x life
        EXPECT_EQ(ld<float>(c, q + 16 + 8 * j), (float)j) << j;        // stepUv0 u
    }
    EXPECT_EQ(ld<float>(c, p(0) + 16 + 20), 0.0f);   // deltaUV zeroed
    // The update applies one step per call.
    st<float>(c, p(0) + 4, 1.9f);   // age + dt passes steps 0 and 1
    renew(1);
    // Age 1.9 + 0.25 = 2.15 is past times 1 and 2 but short of 3. Two calls therefore move the
    // step to 1 and then 2, and the third changes nothing.
    call(c, 0, RpPrtAdvPrtTexStepUpdateCB, e, batch, dt);
    EXPECT_EQ(ld<u32>(c, q), 1u);
    EXPECT_EQ(ld<float>(c, p(0) + 16), 0.0f);
    call(c, 0, RpPrtAdvPrtTexStepUpdateCB, e, batch, dt);
    EXPECT_EQ(ld<u32>(c, q), 2u);
    EXPECT_EQ(ld<float>(c, p(0) + 16), 1.0f);
    call(c, 0, RpPrtAdvPrtTexStepUpdateCB, e, batch, dt);
    EXPECT_EQ(ld<u32>(c, q), 2u);
    // A dead particle does not change.
    st<float>(c, p(0) + 4, 5.0f);
    call(c, 0, RpPrtAdvPrtTexStepUpdateCB, e, batch, dt);
    EXPECT_EQ(ld<u32>(c, q), 2u);
}

TEST_F(TexStepTest, NotDueNoBatchAndNoSteps) {
    make(2);
    renew(1);
    // A positive value in this word of the standard block means that emission is not yet due, and
    // the callback must return before touching the seed.
    st<float>(c, std_ + 64, 1.0f);
    call(c, 0, RpPrtAdvEmtTexStepEmitCB, 0u, e, 0u);
    EXPECT_EQ(S::seed.get(c, std_), 11u);
    st<float>(c, std_ + 64, 0.0f);
    B::firstNew.set(c, batch, -1);
    call(c, 0, RpPrtAdvEmtTexStepEmitCB, 0u, e, 0u);
    EXPECT_EQ(S::seed.get(c, std_), 11u);
    // stepCount 0: currentStep 0 and no draws beyond the one advance.
    renew(1);
    st<s32>(c, tb, 0);
    st<u32>(c, p(0) + 48, 7);
    call(c, 0, RpPrtAdvEmtTexStepEmitCB, 0u, e, 0u);
    EXPECT_EQ(S::seed.get(c, std_), advance(11, 1));
    EXPECT_EQ(ld<u32>(c, p(0) + 48), 0u);
}

TEST_F(TexStepTest, StreamsKeepWithinTheBlock) {
    make(2);
    GuestFrame f(c, 4);
    call(c, 0, RpPrtAdvEmtTexStepStreamGetSizeCB, 0u, e, f.addr(0));
    EXPECT_EQ(ld<s32>(c, f.addr(0)), 84);
    u32 s = open_memory_write();
    call(c, 0, RpPrtAdvEmtTexStepStreamWriteCB, 0u, e, s);
    EXPECT_EQ(written(s).size(), 84u);
    struct Case { u32 count; s32 kept; };
    const Case cases[] = {{1, 1}, {9, 2}, {(u32)-4, 0}};
    for (auto& k : cases) {
        std::vector<u8> rec;
        auto word = [&](u32 v) { for (int i = 0; i < 4; i++) rec.push_back((u8)(v >> (8 * i))); };
        word(k.count);
        // Each streamed step is ten words. A negative count carries no body, so the marker follows
        // it directly.
        u32 body = (s32)k.count > 0 ? 10 * k.count : 0;
        for (u32 i = 0; i < body; i++) word(float_bits(1.0f));
        word(0xD00D);
        // The two-step block ends here, at 28 + 2 * 40 = 108 bytes, so this word would change if a
        // ninth or even a third step were stored.
        u32 guard = ld<u32>(c, tb + 28 + 80);
        u32 r = open_memory_read(rec);
        call(c, 0, RpPrtAdvEmtTexStepStreamReadCB, 0u, e, r);
        EXPECT_EQ(ld<s32>(c, tb), k.kept) << k.count;
        EXPECT_EQ(ld<s32>(c, tb + 12), 4 + 4 * k.kept) << k.count;
        EXPECT_EQ(ld<s32>(c, tb + 20), 4 + 12 * k.kept) << k.count;
        EXPECT_EQ(ld<u32>(c, tb + 28 + 80), guard) << k.count;
        // Surplus steps must still be consumed from the stream: with count 9 two are kept, and the
        // next read has to land on the marker after all nine.
        call(c, 0, RwStreamReadInt32, r, f.addr(0), 4u);
        EXPECT_EQ(ld<u32>(c, f.addr(0)), 0xD00Du) << k.count;
    }
    // A clone into a one-step block copies one step.
    make(3);
    u32 big = e;
    make(1);
    call(c, 0, RpPrtAdvEmtTexStepCloneCB, 0u, big, e);
    EXPECT_EQ(ld<s32>(c, tb), 1);
    // The step pointer must address the clone's own block; copying the source's pointer would tie
    // the two emitters together.
    EXPECT_EQ(ld<u32>(c, tb + 4), tb + 28);
}
