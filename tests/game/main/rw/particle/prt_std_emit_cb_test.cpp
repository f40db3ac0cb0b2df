// The scalar standard emit callback: random draws per property mix, the
// batch and tank limits, and what a burst writes.
#include "support/game/main/rw/particle/prtstd_cb_fixture.h"

using B = RpPrtStdParticleBatch;
using E = RpPrtStdEmitter;
using P = PrtStdEmitterStandardProp;
using T = RpPrtStdEmitterTankLink;
using G = RpPrtStdGlobals;

// Builds an emitter with make(), adds tank buffers where wanted, and calls the emit callback
// directly. Results are read from the batch at the head of the active list and from the tank
// buffers.
class StdEmitTest : public PrtStdCbFixture {
protected:
    u32 e = 0, sp = 0, bufs[6] = {};
    void SetUp() override {
        PrtStdCbFixture::SetUp();
        open_vector();
        // Rotation wrap: below -3 or above 3 by a period of 6.
        st<float>(c, 0x3C8A64, -3.0f);
        st<float>(c, 0x3C8A68, 6.0f);
        st<float>(c, 0x3C8A6C, 3.0f);
    }
    // `ef` must contain 0x01, because the seed, count, life and direction below are written into
    // property 1.
    void make(u32 ef, u32 pf, s32 per_batch = 100) {
        e = std_emitter(ef, pf);
        call(c, 0, addr_of::RpPrtStdEmitterSetPClass, e, E::particleClass.get(c, e), per_batch);
        // The offset lookup comes after the class is set: po() reads its result from a global
        // array with room for one particle class at a time.
        call(c, 0, addr_of::_rpPrtStdEmitterGetPropOffset, e);
        sp = prop(e, 1);
        P::seed.set(c, sp, 12345);
        P::emitCount.set(c, sp, 3);
        P::particleLife.set(c, sp, 2.0f);
        P::emitDirection.set(c, sp, 2, 1.0f);
    }
    // Tank cursors for `mask`, stride 64, capacity `cap`.
    void tank(u32 mask, s32 cap = 100, u32 emit = 0xFFFFFFFF) {
        u32 t = prop(e, 6);
        T::attribFlags.set(c, t, mask);
        T::emitMask.set(c, t, emit);
        T::tankCapacity.set(c, t, cap);
        // One block holds three arrays of six words: read cursors at 0, write cursors at 24 and
        // strides at 48.
        u32 arr = call<u32>(c, 0, libc::calloc, 1u, 72u);
        T::readCursors.set(c, t, arr);
        T::writeCursors.set(c, t, arr + 24);
        T::cursorStrides.set(c, t, arr + 48);
        u32 k = 0;
        for (u32 bit : {0x1u, 0x2u, 0x4u, 0x8u, 0x20u, 0x80u}) {
            // An absent attribute takes no slot, so bufs[k] follows the count of bits set in
            // `mask`, not the bit position: with mask 0x8 alone the buffer is bufs[0].
            if (!(mask & bit)) continue;
            // Room for 16 elements of 64 bytes, whatever `cap` says, so a test must not let more
            // particles than that be written.
            bufs[k] = call<u32>(c, 0, libc::calloc, 1u, 64u * 16);
            st<u32>(c, arr + 24 + 4 * k, bufs[k]);
            st<s32>(c, arr + 48 + 4 * k, 64);
            k++;
        }
    }
    u32 emit() { return call<u32>(c, 0, addr_of::RpPrtStdEmitterStdEmitCB, 0u, e, 0u); }
    u32 head() { return E::activeBatches.get(c, e); }
    u32 prt(u32 b, s32 i) {
        u32 ps = (u32)RpPrtStdPClass::dataSize.get(c, E::particleClass.get(c, e));
        // Particles follow the first 32 bytes of the batch, dataSize bytes apart: with 16-byte
        // particles, index 2 is at b + 64.
        return b + 32 + (u32)i * ps;
    }
    s32 po(u32 slot) { return G::particlePropOffsets.get(c, slot); }
    static u32 advanced(u32 seed, int draws) {
        for (int i = 0; i < draws; i++) seed = prt_rand_step(seed);
        return seed;
    }
};

TEST_F(StdEmitTest, TheGeneratorAdvancesByTheDrawsOfEachPropertyMix) {
    struct Case { u32 ef, pf, tank; int draws; };
    const Case cases[] = {
        {0x01, 0x00, 0, 4},                                             // life, position
        {0x01, 0x42, 0, 8},                                             // + direction, speed
        {0x1F, 0x00, 0, 4 + 2 + 4 + 1 + 4},                             // emitter starts only
        {0x1F, 0x7E, 0, 8 + 2 + 2 + 4 + 4 + 1 + 1 + 4 + 4},             // starts and ends
        {0x61, 0x00, 0x8, 4 + 6},                                       // tank matrix directions
        {0x61, 0x00, 0x1, 4},                                           // tank position: no draws
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << k.ef << " " << k.pf << " " << k.tank);
        make(k.ef, k.pf);
        if (k.tank) tank(k.tank);
        ASSERT_EQ(emit(), e);
        // Three particles take k.draws each and the burst takes one more: the first case is 1 + 3
        // * 4 = 13 steps. An extra or missing draw would change the final seed, and with it the
        // particles that follow.
        EXPECT_EQ(P::seed.get(c, sp), advanced(12345, 1 + 3 * k.draws));
        EXPECT_EQ(B::liveCount.get(c, head()), 3);
        EXPECT_EQ(E::liveCount.get(c, e), 3);
        if (k.tank) EXPECT_EQ(T::writtenCount.get(c, prop(e, 6)), 3);
    }
}

TEST_F(StdEmitTest, NotDueLeavesEverythingAlone) {
    make(0x01, 0x02);
    P::currentTime.set(c, sp, 0.5f);
    P::nextEmitTime.set(c, sp, 0.75f);
    // A burst that is not due returns the emitter, just as a successful one does; 0 is the answer
    // when no batch can be had.
    EXPECT_EQ(emit(), e);
    EXPECT_EQ(P::seed.get(c, sp), 12345u);
    EXPECT_EQ(head(), 0u);
    P::currentTime.set(c, sp, 0.75f);  // equal is due
    emit();
    EXPECT_NE(head(), 0u);
}

TEST_F(StdEmitTest, BurstsGoWholeIntoTheHeadOrANewBatch) {
    make(0x01, 0x02, 10);
    P::emitCount.set(c, sp, 6);
    emit();
    u32 b0 = head();
    P::emitCount.set(c, sp, 4);
    emit();
    EXPECT_EQ(head(), b0);
    EXPECT_EQ(B::firstNew.get(c, b0), 6);
    EXPECT_EQ(B::liveCount.get(c, b0), 10);
    // Both counts are lowered together, since the emitter's count covers its batches. This leaves
    // room for 4, so a burst of 5 goes whole into a new batch and the 4 places stay empty.
    B::liveCount.set(c, b0, 6);
    E::liveCount.set(c, e, 6);
    P::emitCount.set(c, sp, 5);
    emit();
    EXPECT_NE(head(), b0);
    EXPECT_EQ(B::liveCount.get(c, b0), 6);
    EXPECT_EQ(B::liveCount.get(c, head()), 5);
    EXPECT_EQ(B::firstNew.get(c, head()), 0);
    EXPECT_EQ(E::liveCount.get(c, e), 11);
    // A burst larger than a new batch is cut to its capacity.
    make(0x01, 0x02, 8);
    P::emitCount.set(c, sp, 12);
    emit();
    EXPECT_EQ(B::liveCount.get(c, head()), 8);
    EXPECT_EQ(E::liveCount.get(c, e), 8);
}

TEST_F(StdEmitTest, TankRoomCapsTheBurst) {
    make(0x21, 0x02);
    tank(0x1, 100);
    P::emitCount.set(c, sp, 5);
    // Tank room is measured from the emitter's live count: 100 - 98 = 2 of the 5 are emitted. The
    // batch has space for 100 and is not the limit.
    E::liveCount.set(c, e, 98);
    EXPECT_EQ(emit(), e);
    EXPECT_EQ(E::liveCount.get(c, e), 100);
    EXPECT_EQ(T::writtenCount.get(c, prop(e, 6)), 2);
    u32 seed = P::seed.get(c, sp);
    EXPECT_EQ(emit(), e);  // full: nothing, the seed kept
    EXPECT_EQ(E::liveCount.get(c, e), 100);
    EXPECT_EQ(P::seed.get(c, sp), seed);
}

TEST_F(StdEmitTest, NoBatchToBeHadFails) {
    make(0x01, 0x02);
    alloc_budget = 0;
    // The batch is obtained before the first random draw, so a failed call leaves the seed as it
    // was.
    EXPECT_EQ(emit(), 0u);
    EXPECT_EQ(P::seed.get(c, sp), 12345u);
    EXPECT_EQ(E::liveCount.get(c, e), 0);
}

TEST_F(StdEmitTest, WhatABurstWrites) {
    make(0x3F, 0x3E);  // all but the matrix; particle without velocity
    tank(0x1 | 0x2 | 0x4 | 0x20 | 0x80);
    P::emitCount.set(c, sp, 1);
    for (u32 k = 0; k < 3; k++) P::emitAreaCentre.set(c, sp, k, 1.0f + (float)k);
    u32 col = prop(e, 2), rot = prop(e, 4), sz = prop(e, 5), uv = prop(e, 3);
    // Colours are cut toward zero and the low byte is kept, without clamping: 255.9 gives 255, 256
    // gives 0, -0.5 gives 0, and -1.5 becomes -1, whose low byte is 255.
    const float starts[4] = {255.9f, 256.0f, -0.5f, -1.5f};
    for (u32 k = 0; k < 4; k++) st<float>(c, col + 4 * k, starts[k]);
    st<float>(c, rot, 3.5f);       // above the upper bound: one period off
    st<float>(c, rot + 8, 10.0f);  // the end is not wrapped
    st<float>(c, sz, 2.0f);
    st<float>(c, sz + 4, 3.0f);
    st<float>(c, uv + 32, 0.5f);
    ASSERT_EQ(emit(), e);
    u32 p = prt(head(), 0);
    EXPECT_EQ(ld<float>(c, p + 8), 2.0f);
    EXPECT_EQ(ld<float>(c, p + 12), 0.5f);
    for (u32 k = 0; k < 3; k++) {
        EXPECT_EQ(ld<float>(c, p + (u32)po(PRT_PCACHE_POSITION) + 4 * k), 1.0f + (float)k);
        EXPECT_EQ(ld<float>(c, bufs[0] + 4 * k), 1.0f + (float)k);
    }
    EXPECT_EQ(ld<u32>(c, bufs[1]), 0xFF0000FFu);  // 255, 0, 0, 255
    EXPECT_EQ(ld<float>(c, bufs[2]), 2.0f);
    EXPECT_EQ(ld<float>(c, bufs[2] + 4), 3.0f);
    EXPECT_EQ(ld<float>(c, bufs[3]), -2.5f);
    // The change is measured from the wrapped start: 3.5 - 6 = -2.5, and 10 - (-2.5) = 12.5.
    EXPECT_EQ(ld<float>(c, p + (u32)po(PRT_PCACHE_ROTATE) + 4), 12.5f);
    EXPECT_EQ(ld<float>(c, bufs[4] + 8), 0.5f);
    // Cursors moved on by one element.
    u32 t = prop(e, 6);
    // A cursor advances by its stride of 64 and not by the bytes written, which differ between
    // attributes.
    for (u32 k = 0; k < 5; k++) EXPECT_EQ(ld<u32>(c, T::writeCursors.get(c, t) + 4 * k), bufs[k] + 64) << k;
}

// With every spread 0 each particle block holds the emitter's start values
// and the end minus start changes, field by field.
TEST_F(StdEmitTest, EachParticleBlockTakesItsStartsAndChanges) {
    make(0x1F, 0x3C);  // colour, texture coordinates, rotation and size on both sides
    P::emitCount.set(c, sp, 1);
    struct Put { s32 id; u32 off; float v; };
    // Within a block the changes all differ, so swapped fields show up: colour gives 50 - 10 = 40
    // and 70 - 20 = 50, the second texture pair 9 - 3 = 6 and 12 - 4 = 8.
    const Put puts[] = {
        {2, 0, 10}, {2, 4, 20}, {2, 8, 30}, {2, 12, 40}, {2, 32, 50}, {2, 36, 70}, {2, 40, 90}, {2, 44, 110},
        {3, 0, 1}, {3, 4, 2}, {3, 32, 3}, {3, 36, 4}, {3, 16, 5}, {3, 20, 7}, {3, 48, 9}, {3, 52, 12},
        {5, 0, 2}, {5, 4, 4}, {5, 16, 6}, {5, 20, 10},
        {4, 0, 1.0f}, {4, 8, 2.5f},
    };
    for (const Put& k : puts) st<float>(c, prop(e, k.id) + k.off, k.v);
    ASSERT_EQ(emit(), e);
    u32 p = prt(head(), 0);
    struct Want { u32 slot, off; float v; };
    // The particle packs its starts together, followed by the changes, unlike the emitter: the
    // texture start at +32 lands at +8 and its change at +24. The size block repeats its starts at
    // +16.
    const Want wants[] = {
        {PRT_PCACHE_COLOR, 0, 10}, {PRT_PCACHE_COLOR, 12, 40}, {PRT_PCACHE_COLOR, 16, 40},
        {PRT_PCACHE_COLOR, 20, 50}, {PRT_PCACHE_COLOR, 24, 60}, {PRT_PCACHE_COLOR, 28, 70},
        {PRT_PCACHE_TEXCOORDS, 0, 1}, {PRT_PCACHE_TEXCOORDS, 4, 2}, {PRT_PCACHE_TEXCOORDS, 8, 3},
        {PRT_PCACHE_TEXCOORDS, 12, 4}, {PRT_PCACHE_TEXCOORDS, 16, 4}, {PRT_PCACHE_TEXCOORDS, 20, 5},
        {PRT_PCACHE_TEXCOORDS, 24, 6}, {PRT_PCACHE_TEXCOORDS, 28, 8},
        {PRT_PCACHE_SIZE, 0, 2}, {PRT_PCACHE_SIZE, 4, 4}, {PRT_PCACHE_SIZE, 8, 4}, {PRT_PCACHE_SIZE, 12, 6},
        {PRT_PCACHE_SIZE, 16, 2}, {PRT_PCACHE_SIZE, 20, 4},
        {PRT_PCACHE_ROTATE, 0, 1.0f}, {PRT_PCACHE_ROTATE, 4, 1.5f},
    };
    for (const Want& k : wants) EXPECT_EQ(ld<float>(c, p + (u32)po(k.slot) + k.off), k.v) << k.slot << " +" << k.off;
}

TEST_F(StdEmitTest, ParticlePropertiesWithoutAnEmitterSourceAreZeroed) {
    make(0x01, 0x3C);  // particle colour, texture coordinates, rotation, size; emitter none
    P::emitCount.set(c, sp, 1);
    // Dirty the slot the particle will take: emit once, dirty, drop, emit again.
    emit();
    u32 b = head();
    u32 q = prt(b, 0);
    // Starts at 16 to leave the particle's first fields, life among them, alone. The non-zero
    // pattern exposes a word that the second burst fails to clear.
    for (u32 off = 16; off < (u32)RpPrtStdPClass::dataSize.get(c, E::particleClass.get(c, e)); off += 4)
        st<u32>(c, q + off, 0xDEADBEEF);
    // With both counts back at 0 the next particle takes index 0 of the same batch, the one just
    // dirtied; the head check below confirms that the batch was reused.
    B::liveCount.set(c, b, 0);
    E::liveCount.set(c, e, 0);
    emit();
    ASSERT_EQ(head(), b);
    for (u32 slot : {PRT_PCACHE_COLOR, PRT_PCACHE_TEXCOORDS, PRT_PCACHE_SIZE})
        for (u32 off = 0; off < 32; off += 4) EXPECT_EQ(ld<u32>(c, q + (u32)po(slot) + off), 0u) << slot << " " << off;
    // Rotation is a start and a change, 8 bytes in all, so it is checked apart from the 32-byte
    // blocks.
    EXPECT_EQ(ld<u32>(c, q + (u32)po(PRT_PCACHE_ROTATE)), 0u);
    EXPECT_EQ(ld<u32>(c, q + (u32)po(PRT_PCACHE_ROTATE) + 4), 0u);
}
