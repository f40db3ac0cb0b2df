// The standard emitter's lifecycle callbacks: create defaults, texture
// release, clone, the update clock, the constant rotation and the render.
#include "support/game/main/rw/particle/prtstd_cb_fixture.h"

using E = RpPrtStdEmitter;
using P = PrtStdEmitterStandardProp;
using T = RpPrtStdEmitterTankLink;

// Drives each lifecycle callback directly on an emitter made from a flag mask. In that mask 0x01
// brings the standard property, 0x04 texture coordinates and 0x20 the tank, which prop() reaches
// by the ids 1, 3 and 6. The object passed to begin and end has its frame pointer at +4.
class StdLifeTest : public PrtStdCbFixture {
protected:
    u32 atomic = 0, frame = 0, step = 0;
    void SetUp() override {
        PrtStdCbFixture::SetUp();
        atomic = new_atomic();
        frame = new_atomic();
        st<u32>(c, atomic + 4, frame);
        step = ARRAYS + 0xC00;
        // Rotation bounds: above 3 take 6, below -3 add 6.
        prtStdRotateUpperBound.set(c, 3.0f);
        prtStdRotateUpperStep.set(c, 6.0f);
        prtStdRotateLowerBound.set(c, -3.0f);
        prtStdRotateLowerStep.set(c, 6.0f);
    }
    // The callback takes the time step by address, so the value is first written to guest memory.
    // It stays there, and end() passes the same address with whatever step was written last.
    u32 begin(u32 e, float dt) {
        st<float>(c, step, dt);
        return call<u32>(c, 0, addr_of::RpPrtStdEmitterStdBeginUpdateCB, atomic, e, step);
    }
    u32 end(u32 e) { return call<u32>(c, 0, addr_of::RpPrtStdEmitterStdEndUpdateCB, atomic, e, step); }
    // Blank guest memory serves as a texture here, since only its reference count matters to these
    // tests.
    u32 texture(s32 refs) {
        u32 t = new_atomic();
        RwTexture::refCount.set(c, t, refs);
        return t;
    }
};

TEST_F(StdLifeTest, CreateSetsFlagsAndDefaultsOnlyWithTheStandardProperty) {
    u32 e = std_emitter(0x7F);  // emitter creation ran the create callback
    u32 p = prop(e, 1);
    EXPECT_EQ(E::flags.get(c, e) & 0x7F, 0x7Fu);
    EXPECT_EQ(P::seed.get(c, p), 1u);
    EXPECT_EQ(P::defaultSize.get(c, p, 0), 1.0f);
    EXPECT_EQ(P::defaultSize.get(c, p, 1), 1.0f);
    EXPECT_EQ(ld<u32>(c, P::defaultColour.at(p)), 0xFFFFFFFFu);
    const float uv[8] = {0, 0, 1, 1, 0, 0, 0, 0};
    for (u32 i = 0; i < 8; i++) EXPECT_EQ(P::defaultTexCoords.get(c, p, i), uv[i]) << i;
    EXPECT_EQ(P::texture.get(c, p), 0u);
    EXPECT_EQ(P::currentTime.get(c, p), 0.0f);  // left as creation zeroed it
    EXPECT_EQ(P::nextEmitTime.get(c, p), 0.0f);

    // The mask 0x7E holds every other property but not the standard one, and the flags stay zero.
    // The create callback thus does nothing at all without that block, even for properties that
    // are present.
    u32 f = std_emitter(0x7E);
    EXPECT_EQ(E::flags.get(c, f), 0u);
}

// Ownership is bit 0x200 of the emitter flags. Without it the texture is only borrowed and destroy
// leaves it alone.
TEST_F(StdLifeTest, DestroyReleasesOnlyAnOwnedTexture) {
    u32 e = std_emitter(0x01), p = prop(e, 1), t = texture(3);
    P::texture.set(c, p, t);
    EXPECT_EQ(call<u32>(c, 0, addr_of::RpPrtStdEmitterStdDestroyCB, 0u, e, 0u), e);
    EXPECT_TRUE(textures_destroyed.empty());
    E::flags.set(c, e, E::flags.get(c, e) | 0x200);
    EXPECT_EQ(call<u32>(c, 0, addr_of::RpPrtStdEmitterStdDestroyCB, 0u, e, 0u), e);
    EXPECT_EQ(textures_destroyed, std::vector<u32>{t});
    // The pointer isn't cleared after the release, so a second destroy with the flag still set
    // would release the texture again. The test sets it to zero itself before the last call, which
    // shows that an owned null texture is skipped.
    EXPECT_EQ(P::texture.get(c, p), t);
    P::texture.set(c, p, 0);
    call(c, 0, addr_of::RpPrtStdEmitterStdDestroyCB, 0u, e, 0u);
    EXPECT_EQ(textures_destroyed.size(), 1u);
}

TEST_F(StdLifeTest, CloneCopiesSharedPropertiesAndTakesATextureReference) {
    u32 a = std_emitter(0x7F), b = std_emitter(0x25);  // b: standard, texture coordinates, tank
    u32 pa = prop(a, 1), t = texture(1);
    // The pattern covers the whole block, the texture pointer included, so the real texture must
    // be stored after this loop. Otherwise the clone would add a reference to an address that
    // holds no texture.
    for (u32 i = 0; i < P::SIZE; i += 4) st<u32>(c, pa + i, 0x1000 + i);
    P::texture.set(c, pa, t);
    for (u32 i = 0; i < 64; i += 4) st<u32>(c, prop(a, 3) + i, 0x2000 + i);
    u32 ta = prop(a, 6), tb = prop(b, 6);
    T::attribFlags.set(c, ta, 0x83);
    T::writtenCount.set(c, ta, 77);
    // A marker that must not turn up in the clone. Settings such as attribFlags are copied, but
    // the tank atomic and its written count belong to one emitter, and sharing them would have two
    // emitters write to one tank.
    T::tankAtomic.set(c, ta, 0x1234);
    T::writtenCount.set(c, tb, 5);
    EXPECT_EQ(call<u32>(c, 0, addr_of::RpPrtStdEmitterStdCloneCB, atomic, a, b), b);
    for (u32 i = 0; i < P::SIZE; i += 4) ASSERT_EQ(ld<u32>(c, prop(b, 1) + i), ld<u32>(c, pa + i)) << i;
    for (u32 i = 0; i < 64; i += 4) ASSERT_EQ(ld<u32>(c, prop(b, 3) + i), 0x2000 + i) << i;
    EXPECT_EQ(RwTexture::refCount.get(c, t), 2);
    EXPECT_EQ(T::attribFlags.get(c, tb), 0x83u);
    EXPECT_EQ(T::writtenCount.get(c, tb), 5);  // the clone's own tank
    EXPECT_EQ(T::tankAtomic.get(c, tb), 0u);
    // Both own the texture: destroying both drops it by two.
    for (u32 e : {a, b}) {
        E::flags.set(c, e, E::flags.get(c, e) | 0x200);
        call(c, 0, addr_of::RpPrtStdEmitterStdDestroyCB, 0u, e, 0u);
    }
    EXPECT_EQ(RwTexture::refCount.get(c, t), 0);
}

// Each step adds rate times dt to the clock-driven rotation and then corrects it at most once.
// With rate 2, 2.5 + 1 = 3.5 is above 3 and becomes -2.5, while 2 + 12 = 14 becomes 8 and stays
// out of bounds.
TEST_F(StdLifeTest, BeginUpdateAdvancesClockFrameAndConstantRotation) {
    u32 e = std_emitter(0x21), p = prop(e, 1), tank = prop(e, 6);
    u32 ta = new_tank(0x1, 10), d = ta + TANK_DATA_OFFSET;
    T::tankAtomic.set(c, tank, ta);
    T::writeMask.set(c, tank, 0x20000);
    P::rotationRate.set(c, p, 2.0f);
    struct Case { float rot0, dt, rot1; };
    const Case cases[] = {
        {0.0f, 0.5f, 1.0f},
        {2.5f, 0.5f, 3.5f - 6.0f},   // above the upper bound: one correction
        {2.0f, 6.0f, 14.0f - 6.0f},  // far above: still one
        {-2.5f, -0.5f, -3.5f + 6.0f},
        {1.0f, 0.0f, 1.0f},          // no time: unchanged, still marked
    };
    float now = 0.0f;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.rot0);
        RpPTankData::const2DRotate.set(c, d, k.rot0);
        RpPTankData::instanceFlags.set(c, d, 0);
        // Cleared on each pass, together with the instance flags, so that the checks below see
        // what this call wrote and not what an earlier one left.
        P::frameLTM.set(c, p, 0);
        EXPECT_EQ(begin(e, k.dt), e);
        now += k.dt;
        // The clock takes the step as it is, negative ones included: it reads 0.5, 1, 7, 6.5 and
        // 6.5 over the five cases.
        EXPECT_EQ(P::currentTime.get(c, p), now);
        EXPECT_EQ(P::frameLTM.get(c, p), frame + FRAME_LTM_OFFSET);
        EXPECT_EQ(RpPTankData::const2DRotate.get(c, d), k.rot1);
        EXPECT_EQ(RpPTankData::instanceFlags.get(c, d), 0x20000u);
    }
    // Without the mask bit, or without a tank atomic, the tank is left alone.
    RpPTankData::instanceFlags.set(c, d, 0);
    T::writeMask.set(c, tank, 0x1FFFF);
    begin(e, 1.0f);
    // The mask bit goes back on before the tank is removed, so the second call can be stopped only
    // by the missing tank atomic. The rotation must still be the 1.0 left by the last case.
    T::writeMask.set(c, tank, 0x20000);
    T::tankAtomic.set(c, tank, 0);
    begin(e, 1.0f);
    EXPECT_EQ(RpPTankData::instanceFlags.get(c, d), 0u);
    EXPECT_EQ(RpPTankData::const2DRotate.get(c, d), 1.0f);
}

// The next time is the current clock plus the period plus a signed random share of the variation.
// It builds on the clock at which the emission ran and not on the old due time, so a late emission
// moves the schedule.
TEST_F(StdLifeTest, EndUpdateSchedulesTheNextEmission) {
    u32 e = std_emitter(0x01), p = prop(e, 1);
    P::emitPeriod.set(c, p, 0.25f);
    P::emitPeriodVariation.set(c, p, 0.125f);
    P::seed.set(c, p, 0);
    P::currentTime.set(c, p, 2.0f);
    P::nextEmitTime.set(c, p, 2.0f);  // equal counts as reached
    EXPECT_EQ(end(e), e);
    u32 seed = 0;
    float s = prt_rand_signed(&seed);
    EXPECT_EQ(seed, 907633515u);
    EXPECT_EQ(P::seed.get(c, p), seed);
    EXPECT_EQ(P::lastEmitTime.get(c, p), 2.0f);
    EXPECT_EQ(P::nextEmitTime.get(c, p), fpu_add(fpu_mul(0.125f, s), 2.25f));
    // Not due: nothing moves.
    float next = P::nextEmitTime.get(c, p);
    end(e);
    EXPECT_EQ(P::seed.get(c, p), seed);
    EXPECT_EQ(P::nextEmitTime.get(c, p), next);
    // No variation: exactly one period on from the emission's clock.
    P::emitPeriodVariation.set(c, p, 0.0f);
    // The emission is late here: the clock is at 3.0, past the stored time, and the next one is
    // due at 3.25. The seed moves even though the variation is zero, so the draw is taken
    // regardless and the random sequence doesn't depend on that setting.
    P::currentTime.set(c, p, 3.0f);
    end(e);
    EXPECT_EQ(P::nextEmitTime.get(c, p), 3.25f);
    EXPECT_NE(P::seed.get(c, p), seed);
    // The top of the generator: the 128 largest states convert to 2^32 and
    // draw r = 1.0 exactly, the next one down the float below it.
    struct Top { u32 state; float r; };
    // Just below 2^32 floats lie 256 apart. 0xFFFFFF80 is exactly halfway and rounds up to 2^32,
    // which gives 1.0, while 0xFFFFFF7F rounds down to 2^32 - 256, which gives 0x3F7FFFFF. Code
    // that uses a draw must therefore accept 1.0 itself.
    for (const Top& k : {Top{0xFFFFFFFFu, 1.0f}, Top{0xFFFFFF80u, 1.0f}, Top{0xFFFFFF7Fu, bits_float(0x3F7FFFFFu)}}) {
        SCOPED_TRACE(k.state);
        EXPECT_EQ(prt_rand_uniform(k.state), k.r);
    }
    // A draw that lands on 0xFFFFFFFF spreads to exactly base + variation.
    constexpr u32 BEFORE_TOP = 0x734454C4u;
    ASSERT_EQ(prt_rand_step(BEFORE_TOP), 0xFFFFFFFFu);
    P::seed.set(c, p, BEFORE_TOP);
    P::emitPeriodVariation.set(c, p, 0.125f);
    P::currentTime.set(c, p, 4.0f);
    P::nextEmitTime.set(c, p, 4.0f);
    end(e);
    EXPECT_EQ(P::seed.get(c, p), 0xFFFFFFFFu);
    EXPECT_EQ(P::nextEmitTime.get(c, p), 4.375f);
    // A class without the standard property is left alone.
    u32 f = std_emitter(0x20);
    EXPECT_EQ(end(f), f);
    EXPECT_EQ(begin(f, 1.0f), f);
}

// Drawing needs both live particles in the emitter and a nonzero written count in the tank. If
// either is zero the callback still returns the emitter, because there was simply nothing to draw.
TEST_F(StdLifeTest, RenderDrawsTheTankOnlyWithParticlesWritten) {
    constexpr u32 RENDER = CB_BASE + 16 * 40;
    u32 e = std_emitter(0x21), tank = prop(e, 6), ta = new_tank(0x1, 4);
    ::RpAtomic::renderCallBack.set(c, ta, RENDER);
    T::tankAtomic.set(c, tank, ta);
    auto render = [&] { return call<u32>(c, 0, addr_of::RpPrtStdEmitterStdRenderCB, atomic, e, 0u); };
    E::liveCount.set(c, e, 0);
    T::writtenCount.set(c, tank, 3);
    EXPECT_EQ(render(), e);
    E::liveCount.set(c, e, 3);
    T::writtenCount.set(c, tank, 0);
    EXPECT_EQ(render(), e);
    EXPECT_TRUE(calls_to(RENDER).empty());
    T::writtenCount.set(c, tank, 3);
    // Slot 40 of the recorded callbacks stands in for the tank's render function, and this is the
    // value it returns. A zero from it must come back as zero from the emitter's callback.
    cb_result[40] = ta;
    EXPECT_EQ(render(), e);
    ASSERT_EQ(calls_to(RENDER).size(), 1u);
    EXPECT_EQ((u32)calls_to(RENDER)[0].a[0], ta);
    cb_result[40] = 0;
    EXPECT_EQ(render(), 0u);
    // Live particles but no tank property: a failure.
    u32 f = std_emitter(0x01);
    E::liveCount.set(c, f, 1);
    EXPECT_EQ(call<u32>(c, 0, addr_of::RpPrtStdEmitterStdRenderCB, atomic, f, 0u), 0u);
}
