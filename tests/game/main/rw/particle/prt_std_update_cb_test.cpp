// The scalar standard particle update: ageing, compaction, interpolation
// and the tank attributes written from the previous buffer.
#include "support/game/main/rw/particle/prtstd_cb_fixture.h"

using B = RpPrtStdParticleBatch;
using E = RpPrtStdEmitter;
using P = PrtStdEmitterStandardProp;
using T = RpPrtStdEmitterTankLink;
using G = RpPrtStdGlobals;

// Builds an emitter, one batch and optional tank buffers by hand, then runs the update once per
// update() call. The batch goes straight to the callback, so these tests depend on no emitter
// list. What is checked is the batch contents, the tank buffers and the cursors the callback
// leaves behind.
class StdUpdateTest : public PrtStdCbFixture {
protected:
    u32 e = 0, batch = 0, psize = 0, step = 0, std_ = 0;
    // Read and write buffers in the order of the attribute bits present, not by bit number. With
    // mask 0x2 | 0x4 | 0x20 | 0x80, index 0 is colour, 1 size, 2 rotation and 3 texture
    // coordinates.
    u32 rbuf[6] = {}, wbuf[6] = {};
    std::vector<std::array<u32, 3>> copies;
    void SetUp() override {
        PrtStdCbFixture::SetUp();
        // Records each copy and then carries it out, so a test can check which particles were
        // moved while the compaction still takes effect.
        fake(addr_of::memcpy, [this](EeCtx* c) {
            copies.push_back({arg(c, 0), arg(c, 1), arg(c, 2)});
            libc::memcpy(c);
        }, "memcpy");
        step = ARRAYS + 0xC00;
    }
    // Emitter flags `ef`, particle flags `pf`, a batch of `n` live particles.
    void make(u32 ef, u32 pf, s32 n) {
        e = std_emitter(ef, pf);
        std_ = prop(e, 1);
        psize = (u32)RpPrtStdPClass::dataSize.get(c, E::particleClass.get(c, e));
        // Room for the 32-byte header and eight particles, the same figure as the capacity set
        // below. A test that asks for more than eight would write past the block.
        batch = call<u32>(c, 0, libc::calloc, 1u, 32 + 8 * psize);
        B::liveCount.set(c, batch, n);
        B::capacity.set(c, batch, 8);
        B::dataOffset.set(c, batch, 32);
    }
    u32 prt(s32 i) const { return batch + 32 + (u32)i * psize; }
    s32 po(u32 slot) { return G::particlePropOffsets.get(c, slot); }
    // Age, life and the inverse of the life must agree, because the interpolation uses the stored
    // inverse: the expected fraction for age 0.6 is 0.6 * 1.0 and not a fresh division.
    void particle(s32 i, float age, float life) {
        st<float>(c, prt(i) + 4, age);
        st<float>(c, prt(i) + 8, life);
        st<float>(c, prt(i) + 12, fpu_div(1.0f, life));
    }
    // Tank cursors for the attribute bits of `mask` (all written unless
    // `upd` says otherwise), stride 64 each, over one buffer or two.
    void tank(u32 mask, bool two_buffers, u32 upd = 0xFFFFFFFF) {
        u32 t = prop(e, 6);
        T::attribFlags.set(c, t, mask);
        T::writeMask.set(c, t, upd);
        // One block of 72 bytes holds three arrays of six words: read cursors at +0, write cursors
        // at +24 and strides at +48. Six is also the number of bits tried in the loop.
        u32 arr = call<u32>(c, 0, libc::calloc, 1u, 72u);
        T::readCursors.set(c, t, arr);
        T::writeCursors.set(c, t, arr + 24);
        T::cursorStrides.set(c, t, arr + 48);
        u32 k = 0;
        for (u32 bit : {0x1u, 0x2u, 0x4u, 0x8u, 0x20u, 0x80u}) {
            if (!(mask & bit)) continue;
            rbuf[k] = call<u32>(c, 0, libc::calloc, 1u, 64u * 8);
            // With one buffer the read and write cursors start at the same address, so the update
            // works in place. That holds up because a dropped particle moves only the read side
            // on, and writing never overtakes reading.
            wbuf[k] = two_buffers ? call<u32>(c, 0, libc::calloc, 1u, 64u * 8) : rbuf[k];
            st<u32>(c, arr + 4 * k, rbuf[k]);
            st<u32>(c, arr + 24 + 4 * k, wbuf[k]);
            st<s32>(c, arr + 48 + 4 * k, 64);
            k++;
        }
    }
    u32 update(float dt) {
        st<float>(c, step, dt);
        return call<u32>(c, 0, addr_of::RpPrtStdParticleStdUpdateCB, e, batch, step);
    }
};

// The second particle is already past its life, 2.0 against 1.5, and must vanish while the order
// of the others is kept. The third is read from tank slot 2 and written to slot 1.
TEST_F(StdUpdateTest, DropsTheDeadAndCompactsInOrder) {
    make(0x21, 0x46, 3);  // velocity, position, colour
    const float ages[3] = {0.5f, 2.0f, 0.1f}, lives[3] = {1.0f, 1.5f, 1.0f};
    for (s32 i = 0; i < 3; i++) {
        particle(i, ages[i], lives[i]);
        st<float>(c, prt(i) + (u32)po(PRT_PCACHE_VELOCITY), 10.0f * (float)(i + 1));  // velocity x
        st<float>(c, prt(i) + (u32)po(PRT_PCACHE_COLOR) + 16, 100.0f);              // red delta
    }
    tank(0x1 | 0x2, false);
    for (s32 i = 0; i < 3; i++) st<float>(c, rbuf[0] + 64 * (u32)i, (float)i);  // tank x
    // Starts above zero to show that the update adds its survivors to the count, 5 + 2 = 7, and
    // doesn't overwrite it. Several batches can thus share one tank.
    T::writtenCount.set(c, prop(e, 6), 5);
    E::boundRadius.set(c, e, 0.0f);
    ASSERT_EQ(update(0.1f), batch);
    EXPECT_EQ(B::liveCount.get(c, batch), 2);
    EXPECT_EQ(T::writtenCount.get(c, prop(e, 6)), 7);
    EXPECT_EQ(ld<float>(c, prt(0) + 4), fpu_add(0.5f, 0.1f));
    EXPECT_EQ(ld<float>(c, prt(1) + 4), fpu_add(0.1f, 0.1f));
    EXPECT_EQ(ld<float>(c, prt(1) + (u32)po(PRT_PCACHE_VELOCITY)), 30.0f);  // the third moved down
    // One copy: the third particle into the second's place; none before the death.
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0], (std::array<u32, 3>{prt(1), prt(2), psize}));
    // Tank: x = previous x + dt x velocity, compacted; red = truncate(100 t).
    EXPECT_EQ(ld<float>(c, wbuf[0]), fpu_add(0.0f, fpu_mul(0.1f, 10.0f)));
    // The third particle's own x and velocity, about 2 + 0.1 * 30 = 5, land in the second slot.
    // Using the slot's old x of 1 would show the read cursor had failed to pass the dead particle.
    EXPECT_EQ(ld<float>(c, wbuf[0] + 64), fpu_add(2.0f, fpu_mul(0.1f, 30.0f)));
    EXPECT_EQ(ld<u8>(c, wbuf[1]), (u8)fpu_cvt_w(fpu_mul(100.0f, fpu_mul(0.6f, 1.0f))));
    EXPECT_EQ(ld<u8>(c, wbuf[1] + 64), 20);
    // Cursors: read past all three, write past the two survivors.
    u32 t = prop(e, 6);
    EXPECT_EQ(ld<u32>(c, T::readCursors.get(c, t)), rbuf[0] + 3 * 64);
    EXPECT_EQ(ld<u32>(c, T::writeCursors.get(c, t)), wbuf[0] + 2 * 64);
    EXPECT_EQ(ld<u32>(c, T::writeCursors.get(c, t) + 4), wbuf[1] + 2 * 64);
    // Bound: the largest squared distance from the origin (no frame matrix).
    float x = ld<float>(c, wbuf[0] + 64);
    EXPECT_EQ(E::boundRadius.get(c, e), fpu_mul(x, x));
}

// Age is tested before the step is added. At 0.95 the particle still lives, its fraction is held
// at 1 once the age passes 1.0, and only the following update removes it. Each particle is
// therefore drawn once with its exact end values.
TEST_F(StdUpdateTest, TheLastUpdateDrawsEndValuesThenDrops) {
    make(0x21, 0x3C, 1);  // colour, texture coordinates, rotation, size
    particle(0, 0.95f, 1.0f);
    u32 p = prt(0);
    u32 col = p + (u32)po(PRT_PCACHE_COLOR), uv = p + (u32)po(PRT_PCACHE_TEXCOORDS),
        sz = p + (u32)po(PRT_PCACHE_SIZE), rot = p + (u32)po(PRT_PCACHE_ROTATE);
    st<float>(c, col, 250.0f);
    // Colours keep the low byte and don't saturate: 250 + 10 = 260 is stored as 4. End values
    // outside 0 to 255 therefore wrap to another shade.
    st<float>(c, col + 16, 10.0f);    // 260: low byte 4
    st<float>(c, col + 4, 3.0f);
    st<float>(c, col + 20, -1.5f);    // 1.5 truncates to 1
    for (u32 k = 0; k < 4; k++) st<float>(c, uv + 16 + 4 * k, 0.25f * (float)(k + 1));
    st<float>(c, sz, 1.0f);
    st<float>(c, sz + 8, 2.0f);
    st<float>(c, rot + 4, 2.0f);
    tank(0x2 | 0x4 | 0x20 | 0x80, true);
    update(0.1f);
    EXPECT_EQ(B::liveCount.get(c, batch), 1);
    EXPECT_EQ(ld<u8>(c, wbuf[0]), 4);
    EXPECT_EQ(ld<u8>(c, wbuf[0] + 1), 1);
    EXPECT_EQ(ld<float>(c, wbuf[1]), 3.0f);  // size width
    EXPECT_EQ(ld<float>(c, sz + 16), 3.0f);  // sizeCurrent
    EXPECT_EQ(ld<float>(c, wbuf[2]), 2.0f);  // rotation
    for (u32 k = 0; k < 4; k++) EXPECT_EQ(ld<float>(c, wbuf[3] + 4 * k), 0.25f * (float)(k + 1)) << k;
    update(0.1f);
    EXPECT_EQ(B::liveCount.get(c, batch), 0);
}

TEST_F(StdUpdateTest, VelocityTakesTheForceBeforeThePositionMoves) {
    // Without a tank the particles are still simulated, but no bound is worked out, so the radius
    // of 7 must survive the update.
    make(0x01, 0x42, 1);  // no tank property
    particle(0, 0.0f, 10.0f);
    for (u32 k = 0; k < 3; k++) st<float>(c, P::force.at(std_, k), k == 1 ? -10.0f : 0.0f);
    E::boundRadius.set(c, e, 7.0f);
    update(0.5f);
    u32 v = prt(0) + (u32)po(PRT_PCACHE_VELOCITY), pos = prt(0) + (u32)po(PRT_PCACHE_POSITION);
    // The force gives 0.5 * -10 = -5, and the position then moves by the new velocity, 0.5 * -5 =
    // -2.5. Moving first would leave it at 0.
    EXPECT_EQ(ld<float>(c, v + 4), -5.0f);
    EXPECT_EQ(ld<float>(c, pos + 4), -2.5f);
    EXPECT_EQ(E::boundRadius.get(c, e), 7.0f);
}

TEST_F(StdUpdateTest, TankMatrixScalesRowsByTheSizeRatioAndAppliesTheUpdateMatrix) {
    for (bool with_u : {false, true}) {
        SCOPED_TRACE(with_u);
        make(0x61, 0x60, 1);  // emitter matrix; particle velocity and size
        particle(0, 0.0f, 10.0f);
        u32 sz = prt(0) + (u32)po(PRT_PCACHE_SIZE), v = prt(0) + (u32)po(PRT_PCACHE_VELOCITY);
        st<float>(c, sz, 4.0f);         // start (4, 3), no change
        st<float>(c, sz + 4, 3.0f);
        // The rows scale by new size over previous size: 4 / 2 doubles the right row. The previous
        // height of 0 can't be divided by, and in that case the up row stays as it is.
        st<float>(c, sz + 16, 2.0f);    // previous (2, 0)
        st<float>(c, sz + 20, 0.0f);
        st<float>(c, v, 1.0f);          // velocity (1, 0, 0)
        u32 mp = prop(e, 8);
        const float id[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 0};
        for (u32 k = 0; k < 16; k++) st<float>(c, mp + 4 * k, id[k]);
        // Written after the matrix floats because this word shares their space. Its extra bit
        // 0x20000 must not reach the output, whose flags are expected to be 3 in both passes.
        st<u32>(c, mp + 12, 0x20003);
        PrtStdEmitterMatrixProp::applyUpdateMatrix.set(c, mp, with_u ? 1 : 0);
        // The ltm gives the emitter position (1, 0, 0).
        u32 ltm = ARRAYS + 0xD00;
        for (u32 k = 0; k < 16; k++) st<float>(c, ltm + 4 * k, 0.0f);
        st<float>(c, ltm + 48, 1.0f);
        P::frameLTM.set(c, std_, ltm);
        // make() has built another emitter since the last pass, so the global offsets are
        // refreshed before the update relies on them.
        call(c, 0, addr_of::_rpPrtStdEmitterGetPropOffset, e);
        tank(0x8, true);
        u32 R = rbuf[0], W = wbuf[0];
        const float rm[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 0};
        for (u32 k = 0; k < 16; k++) st<float>(c, R + 4 * k, rm[k]);
        st<u32>(c, R + 12, 0x3);
        E::boundRadius.set(c, e, 0.0f);
        update(0.5f);
        EXPECT_EQ(ld<float>(c, W + 0), 2.0f);   // right row doubled
        EXPECT_EQ(ld<float>(c, W + 20), 1.0f);  // up row unscaled
        EXPECT_EQ(ld<float>(c, W + 40), 1.0f);
        // Velocity moves x from 1 to 1.5 and the update matrix then adds its 10, giving 11.5.
        float px = with_u ? 1.5f + 10.0f : 1.5f;
        EXPECT_EQ(ld<float>(c, W + 48), px);
        EXPECT_EQ(ld<float>(c, W + 52), 2.0f);
        EXPECT_EQ(ld<float>(c, W + 56), 3.0f);
        EXPECT_EQ(ld<u32>(c, W + 12), 0x3u);  // R's flags (AND U's with U)
        // With the update matrix on, the callback also changes the matrix in the read buffer, so
        // that buffer can't be treated as untouched input.
        EXPECT_EQ(ld<float>(c, R + 48), with_u ? 0.0f : 1.0f);
        // The bound is measured from the emitter's position, x = 1, and not from the origin: 0.25
        // + 4 + 9 = 13.25 without the update matrix.
        float dx = px - 1.0f;
        EXPECT_EQ(E::boundRadius.get(c, e), fpu_add(fpu_add(fpu_mul(dx, dx), 4.0f), 9.0f));
    }
}

TEST_F(StdUpdateTest, AttributesOutsideTheUpdateMaskStayPut) {
    make(0x21, 0x04, 2);
    particle(0, 5.0f, 1.0f);  // dead
    particle(1, 0.0f, 1.0f);
    // Both attributes exist, but only colour is in the update mask. Position keeps index 0 in the
    // cursor arrays, so colour stays at index 1, and a skipped attribute must still be counted
    // when finding a cursor.
    tank(0x1 | 0x2, true, 0x2);
    st<float>(c, rbuf[1] + 64, 0.0f);
    update(0.5f);
    u32 t = prop(e, 6);
    EXPECT_EQ(ld<u32>(c, T::readCursors.get(c, t)), rbuf[0]);   // position: no stride
    EXPECT_EQ(ld<u32>(c, T::writeCursors.get(c, t)), wbuf[0]);
    // Colour reads past both particles, 2 * 64 = 128, but writes past the one survivor, 64.
    EXPECT_EQ(ld<u32>(c, T::readCursors.get(c, t) + 4), rbuf[1] + 128);
    EXPECT_EQ(ld<u32>(c, T::writeCursors.get(c, t) + 4), wbuf[1] + 64);
    EXPECT_EQ(B::liveCount.get(c, batch), 1);
}
