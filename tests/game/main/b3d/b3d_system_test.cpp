// The layer's start: pool sizes and bases, the empty slot states, a second
// start after the end, the flip, the video-mode flags, the chunk type of
// data in memory and the sphere of morphing atomics.
#include "support/game/main/b3d/b3d_fixture.h"

// Checks the layer's system calls by reading guest memory before and after them. The pool tests
// call init(), which builds the pools in WORK from the twelve counts in CONFIG, and then look at
// slots through the fixture's address helpers. The others build small structures in SCRATCH and
// replace engine calls with fakes. The 334396 bytes that the first test expects are the same range
// that later tests fill with garbage or compare as a whole.
class B3DSystemTest : public B3DFixture {};

TEST_F(B3DSystemTest, WorkSizeOfTheGameAndOfNothing) {
    for (u32 i = 0; i < 12; i++) st<s32>(c, CONFIG + 4 * i, GAME_COUNTS[i]);
    EXPECT_EQ(call<u32>(c, 0, B3D_GetWorkSize, CONFIG), 334396u);
    for (u32 i = 0; i < 12; i++) st<s32>(c, CONFIG + 4 * i, 0);
    // With no slots the answer is exactly 0, so the size contains no fixed header or padding.
    EXPECT_EQ(call<u32>(c, 0, B3D_GetWorkSize, CONFIG), 0u);
}

TEST_F(B3DSystemTest, PoolsArePackedAndAZeroCountTakesNoSpace) {
    init();
    // Walks the pools as the start should lay them out: each begins where the one before it ends,
    // and a count of 0 leaves base where it was.
    u32 base = WORK;
    for (u32 i = 0; i < 12; i++) {
        EXPECT_EQ(rd32(c, B3D_POOLS + 4 * i), base) << i;
        EXPECT_EQ(ld<s32>(c, B3D_POOL_COUNTS + 4 * i), GAME_COUNTS[i]) << i;
        base += (u32)GAME_COUNTS[i] * B3D_POOL_SLOT_SIZE[i];
    }
    // The delta-morph pool has no slots: its base is the textures' base.
    EXPECT_EQ(rd32(c, B3D_POOLS + 12), rd32(c, B3D_POOLS + 16));
    // The mode given to the start has to arrive at the engine start unchanged.
    EXPECT_EQ(engine_mode, 76);
    EXPECT_EQ(B3DArenaSize.get(c), 0x100000u);
    EXPECT_EQ(B3D_FirstFrame.get(c), 1u);
    EXPECT_EQ(B3D_Stopped.get(c), 0u);
}

TEST_F(B3DSystemTest, EmptySlotStates) {
    // Garbage first, so that every written field shows.
    for (u32 a = WORK; a < WORK + 334396; a += 4) wr32(c, a, 0xA5A5A5A5u);
    init();
    u32 m = model(7);
    EXPECT_EQ(B3DModel::clump.get(c, m), 0u);
    // Slot numbers use -1 for none, because 0 is a valid slot. Pointers such as the clump above
    // use 0.
    EXPECT_EQ(B3DModel::scene.get(c, m), -1);
    EXPECT_EQ(B3DModel::parentModel.get(c, m), -1);
    EXPECT_EQ(B3DModel::currentAnim.get(c, m), -1);
    EXPECT_EQ(B3DModel::dmorphAnim.get(c, m), -1);
    EXPECT_EQ(B3DModel::slot.get(c, m), 7);
    EXPECT_EQ(rd32(c, m + 24), 0xA5A5A5A5u);  // untouched
    u32 t = texture(3);
    EXPECT_EQ(B3DTexture::releaseLayer.get(c, t), -1);
    EXPECT_EQ(B3DTexture::raster.get(c, t), 0u);
    // The start does not initialise this byte, so code that reads the kind of an unused texture
    // slot gets whatever the memory held.
    EXPECT_EQ(B3DTexture::kind.get(c, t), 0xA5);  // untouched
    u32 l = light(5);
    EXPECT_EQ(B3DLight::slot.get(c, l), 5);
    EXPECT_EQ(B3DLight::radius.get(c, l), 1.0f);
    EXPECT_EQ(rd32(c, l + B3DLight::color), 0xFFFFFFFFu);
    u32 k = camera(9);
    EXPECT_EQ(B3DCamera::layer.get(c, k), 9);
    EXPECT_EQ(B3DCamera::targetTexture.get(c, k), -1);
    EXPECT_EQ(B3DCamera::nearClip.get(c, k), 0.01f);
    EXPECT_EQ(B3DCamera::farClip.get(c, k), 150.0f);
    // Guest memory is little-endian, so the first three colour bytes are 0 and the fourth is 0xFF.
    EXPECT_EQ(rd32(c, k + B3DCamera::clearColor.off), 0xFF000000u);
    u32 p = prim(1832);
    EXPECT_EQ(B3D2DPrim::id.get(c, p), 1832);
    EXPECT_EQ(B3D2DPrim::camera.get(c, p), -1);
    EXPECT_EQ(B3D2DPrim::linked.get(c, p), 0);
    EXPECT_EQ(B3DParticle::slot.get(c, particle(49)), 49);
    u32 d = dma(5);
    EXPECT_EQ(B3DDmaData::camera.get(c, d), -1);
    // Eight words, at offsets 28 to 56.
    for (u32 o = 28; o < 60; o += 4) EXPECT_EQ(rd32(c, d + o), 0u) << o;
    EXPECT_EQ(rd32(c, cell(0, 12)), 0u);
    EXPECT_EQ(rd32(c, cell(5, 345)), 0u);
    // The buckets are not touched.
    EXPECT_EQ(rd32(c, cell(11, 0)), 0xA5A5A5A5u);
}

TEST_F(B3DSystemTest, SecondStartAfterTheEndIsTheSame) {
    init();
    std::vector<u8> first = bytes(WORK, 334396);
    // Covers the twelve pool bases, which take 48 bytes, and the 48 bytes that follow them.
    std::vector<u8> table = bytes(B3D_POOLS, 96);
    // Something is used and the layer ends.
    B3DModel::flags.set(c, model(3), 0x11);
    B3DCamera::flags.set(c, camera(2), 1);
    for (auto* e : {&main_calls.B3D_DelScene, &main_calls.B3D_DelCamera})
        *e = [](EeCtx* c) { ret(c, 1); };
    for (u32 a : {addr_of::RwEngineStop, addr_of::RwEngineClose, addr_of::RwEngineTerm}) fake(a);
    call(c, 0, B3D_TermSystem);
    // The replaced entries sit in a table outside this fixture's own members, so they are put back
    // by hand.
    main_calls = main_call_defaults;
    EXPECT_EQ(B3D_Stopped.get(c), 1u);
    init();
    EXPECT_EQ(B3D_Stopped.get(c), 0u);
    EXPECT_EQ(bytes(B3D_POOLS, 96), table);
    // The flags set above are not in the first snapshot, so the bytes match only if the second
    // start clears used slots.
    EXPECT_EQ(bytes(WORK, 334396), first);
}

TEST_F(B3DSystemTest, ShowRasterFlipsOncePerRenderedFrame) {
    init();
    fake(addr_of::RwRasterShowRaster);
    B3DDisplayRaster.set(c, 0x500000);
    // Nothing has been rendered yet: the call still answers 1 but must not reach the engine.
    EXPECT_EQ(call<s32>(c, 0, B3D_ShowRaster), 1);
    EXPECT_TRUE(calls_to(addr_of::RwRasterShowRaster).empty());
    // Set once for two calls. The first one shows the raster and clears the flag, so the second
    // finds nothing to show.
    B3D_FrameRendered.set(c, 1);
    call(c, 0, B3D_ShowRaster);
    call(c, 0, B3D_ShowRaster);
    ASSERT_EQ(calls_to(addr_of::RwRasterShowRaster).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::RwRasterShowRaster)[0].a[0], 0x500000u);
    EXPECT_EQ(B3D_FrameRendered.get(c), 0u);
}

TEST_F(B3DSystemTest, VideoModeFlagsAndNullPointers) {
    fake(addr_of::RwEngineGetVideoModeInfo, [](EeCtx* c) {
        if (arg<s32>(c, 1) != 76) return ret(c, 0u);
        u32 r = arg(c, 0);
        st<u32>(c, r, 640);
        st<u32>(c, r + 4, 448);
        st<u32>(c, r + 8, 32);
        st<u32>(c, r + 12, 0x002 | 0x100 | 0x200 | 0x001 | 0x800);
        ret(c, r);
    });
    u32 out = SCRATCH;
    // The last word is filled with ones to show how wide the flag write is: its upper half must
    // survive.
    put_words(out, {0, 0, 0, 0xFFFFFFFF});
    EXPECT_EQ(call<s32>(c, 0, B3D_GetVideoModeInfo, 76, out, out + 4, out + 8, out + 12), 1);
    EXPECT_EQ(rd32(c, out), 640u);
    EXPECT_EQ(rd32(c, out + 4), 448u);
    EXPECT_EQ(rd32(c, out + 8), 32u);
    // The engine's flags add up to 0xB03 and the result is 0x00C1, so the bits are translated and
    // not copied.
    EXPECT_EQ(ld<u16>(c, out + 12), 0x00C1);
    EXPECT_EQ(ld<u16>(c, out + 14), 0xFFFF);  // a 16-bit write
    // Each output pointer is optional, and leaving all four out still counts as success.
    EXPECT_EQ(call<s32>(c, 0, B3D_GetVideoModeInfo, 76, 0, 0, 0, 0), 1);
    put_words(out, {7});
    // The fake knows only mode 76. For mode 3 it answers 0, and the 7 must still be there
    // afterwards.
    EXPECT_EQ(call<s32>(c, 0, B3D_GetVideoModeInfo, 3, out, 0, 0, 0), 0);
    EXPECT_EQ(rd32(c, out), 7u);
}

TEST_F(B3DSystemTest, StreamTypeOfAChunkInMemory) {
    std::vector<u8> data;
    chunk(data, 0x10, 4);
    word(data, 0);
    u32 at = block_of(data);
    u32 type = SCRATCH;
    wr32(c, type, 0xDEAD);
    EXPECT_EQ(call<s32>(c, 0, B3D_StreamGetType, at, type), 1);
    EXPECT_EQ(rd32(c, type), 0x10u);
    // Too short for a header: 0, the word not written.
    std::vector<u8> short_data = {1, 0, 0, 0, 0xF4, 0xFF, 0xFF, 0xFF};  // size -12: length 0
    // The bytes give type 1 and size 0xFFFFFFF4. Adding the 12 bytes of a chunk header wraps the
    // length to 0, which leaves no header to read.
    u32 bad = block_of(short_data);
    wr32(c, type, 0xDEAD);
    EXPECT_EQ(call<s32>(c, 0, B3D_StreamGetType, bad, type), 0);
    EXPECT_EQ(rd32(c, type), 0xDEADu);
}

TEST_F(B3DSystemTest, MorphSphereIsTheLargestTarget) {
    u32 atomic = SCRATCH, geo = SCRATCH + 0x100, targets = SCRATCH + 0x200;
    wr32(c, atomic + 24, geo);
    // Larger than any target, so the result of 2.5 shows that the old radius is replaced and takes
    // no part in the comparison.
    st<float>(c, atomic + 40, 9.0f);
    wr32(c, geo + 24, 2);
    wr32(c, geo + 92, targets);
    st<float>(c, targets + 16, 1.5f);
    // Morph targets are 28 bytes apart, with the radius at offset 16 in each.
    st<float>(c, targets + 28 + 16, 2.5f);
    // Captured by reference, so setting it to 2 further down changes what the installed fake
    // answers.
    s32 deltas = 0;
    fake(addr_of::RpDMorphGeometryGetNumDMorphTargets, [&](EeCtx* c) { ret(c, deltas); });
    // Places the delta targets 16 bytes apart. The next fake returns the target's own address as
    // its sphere, so the radius is the fourth float, at offset 12.
    fake(addr_of::RpDMorphGeometryGetDMorphTarget, [](EeCtx* c) { ret(c, SCRATCH + 0x300 + 16 * arg(c, 1)); });
    fake(addr_of::RpDMorphTargetGetBoundingSphere, [](EeCtx* c) { ret(c, arg(c, 0)); });
    fake(addr_of::_rpAtomicResyncInterpolatedSphere);
    st<float>(c, SCRATCH + 0x300 + 12, 2.0f);
    st<float>(c, SCRATCH + 0x310 + 12, 4.0f);
    EXPECT_EQ(call<u32>(c, 0, addr_of::B3D_AtomicMorphSphereCB, atomic, 0), atomic);
    EXPECT_EQ(ld<float>(c, atomic + 40), 2.5f);
    deltas = 2;
    wr32(c, atomic + 76, 0x02);
    call(c, 0, addr_of::B3D_AtomicMorphSphereCB, atomic, 0);
    // Now 1.5 and 2.5 compete with the delta radii 2.0 and 4.0, and the largest of the four wins.
    EXPECT_EQ(ld<float>(c, atomic + 40), 4.0f);
    // Counts over both callbacks so far, so just one of them resynced the sphere.
    EXPECT_EQ(calls_to(addr_of::_rpAtomicResyncInterpolatedSphere).size(), 1u);
    // No geometry: nothing changes.
    wr32(c, atomic + 24, 0);
    // Differs from the 4.0 of the last run, so a recalculation would show.
    st<float>(c, atomic + 40, 9.0f);
    call(c, 0, addr_of::B3D_AtomicMorphSphereCB, atomic, 0);
    EXPECT_EQ(ld<float>(c, atomic + 40), 9.0f);
}

TEST_F(B3DSystemTest, VsyncCountPassesTheLowByte) {
    fake(addr_of::_rwDMAMinVsyncCntSet);
    // 0x102 has a bit above the low byte: 0x102 & 0xFF is 2.
    call(c, 0, B3D_VsyncCntSet, 0x102);
    ASSERT_EQ(calls_to(addr_of::_rwDMAMinVsyncCntSet).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::_rwDMAMinVsyncCntSet)[0].a[0], 2u);
}
