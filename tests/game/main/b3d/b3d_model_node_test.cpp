// Model node setters and getters, node matrices, material walks and the
// texture-coordinate scroll; and the atomic extension's plug-in.
#include "support/game/main/b3d/b3d_fixture.h"

namespace {
// Exercises the model node routines against made-up frames, atomics and a clump, with the
// RenderWare walks replaced by fakes. A call names a model slot and a node id; it reaches one
// atomic through the node's frame, or the whole clump when the id is -1, and the tests then read
// the extension bytes, the frame matrix or the recorded callbacks. Return values differ between
// routines, so each test pins them beside the effect. The plug-in tests at the end cover how that
// extension is registered, constructed, copied and streamed.
constexpr u32 OFF = 0x60;  // the extension offset of the fixture atomics
}

// Only slot 1 is given a model, so slot 2 stands for a free slot within range and slot 4 for one
// outside it.
class ModelNodeTest : public B3DFixture {
protected:
    static constexpr std::array<s32, 12> COUNTS = {2, 4, 4, 0, 4, 2, 4, 4, 16, 2, 2, 16};
    static constexpr u32 ATOMS = 0x00A10000, FRAMES = 0x00A20000, CLUMP = 0x00A30000, HIER = 0x00A30100;
    // Node ids 1..3 have frames FRAMES + 0x100 n with atomics ATOMS + 0x100 n; node 3's frame has none.
    void SetUp() override {
        B3DFixture::SetUp();
        init(COUNTS);
        B3DAtomicExtOffset.set(c, (s32)OFF);
        u32 m = model(1);
        B3DModel::clump.set(c, m, CLUMP);
        B3DModel::hierarchy.set(c, m, HIER);
        wr32(c, CLUMP + 4, FRAMES);
        fake(addr_of::RwFrameUpdateObjects);
        // A null first argument or an id outside 1 to 3 yields no frame, which is how the tests
        // reach the failure results.
        fake(addr_of::B3D_GetNodeFrame, [](EeCtx* c) {
            s32 id = arg<s32>(c, 1);
            ret(c, (arg(c, 0) && id >= 1 && id <= 3) ? FRAMES + 0x100 * (u32)id : 0u);
        });
        fake(addr_of::B3D_FrameGetAtomic, [](EeCtx* c) {
            u32 f = arg(c, 0);
            ret(c, (f == FRAMES + 0x100 || f == FRAMES + 0x200) ? ATOMS + (f - FRAMES) : 0u);
        });
        // Visits three atomics whatever the callback returns. The third belongs to no frame, so it
        // can be reached with id -1 but not with node id 3.
        fake(addr_of::RpClumpForAllAtomics, [](EeCtx* c) {
            u32 clump = arg(c, 0), cb = arg(c, 1), d = arg(c, 2);
            for (u32 a : {ATOMS + 0x100, ATOMS + 0x200, ATOMS + 0x300}) call(c, 0, cb, a, d);
            ret(c, clump);
        });
    }
    // The flags are a halfword at offset 4 of the extension; the blend value is the byte after it,
    // at offset 6.
    u16 flags(u32 n) { return ld<u16>(c, ATOMS + 0x100 * n + OFF + 4); }
    void set_flags(u32 n, u16 v) { st<u16>(c, ATOMS + 0x100 * n + OFF + 4, v); }
};

TEST_F(ModelNodeTest, DisplaySetter) {
    EXPECT_EQ(call<s32>(c, 0, B3D_ModelSetNodeDisp, 1, -1, 1), 1);
    for (u32 n : {1u, 2u, 3u}) EXPECT_EQ(flags(n), 0x01) << n;
    EXPECT_EQ(call<s32>(c, 0, B3D_ModelSetNodeDisp, 1, 2, 0), 1);
    EXPECT_EQ(flags(2), 0);
    EXPECT_EQ(flags(1), 0x01);
    // A node without an atomic and a free slot both answer -1, while a slot out of range answers
    // 0.
    EXPECT_EQ(call<s32>(c, 0, B3D_ModelSetNodeDisp, 1, 3, 0), -1);  // no atomic
    EXPECT_EQ(call<s32>(c, 0, B3D_ModelSetNodeDisp, 2, 1, 0), -1);  // free
    EXPECT_EQ(call<s32>(c, 0, B3D_ModelSetNodeDisp, 4, 1, 0), 0);   // outside
}

TEST_F(ModelNodeTest, ZMaskAndBlend) {
    set_flags(1, 0x08);
    // The mode replaces the earlier bits instead of adding to them: 0x08 becomes 0x10 with mode 2,
    // and mode 4 leaves neither.
    EXPECT_EQ(call<s32>(c, 0, B3D_ModelSetNodeZMask, 1, 1, 2), 1);
    EXPECT_EQ(flags(1), 0x10);
    EXPECT_EQ(call<s32>(c, 0, B3D_ModelSetNodeZMask, 1, 1, 4), 1);
    EXPECT_EQ(flags(1), 0);
    // Only the low byte is kept, so 0x1FF is stored as 0xFF. The getter gives the same 255 for an
    // empty slot, so its result alone does not show that a node exists.
    EXPECT_EQ(call<s32>(c, 0, B3D_ModelSetNodeBlend, 1, 1, 0x1FF), 1);
    EXPECT_EQ(rd8(c, ATOMS + 0x100 + OFF + 6), 0xFF);
    EXPECT_EQ(call<s32>(c, 0, B3D_ModelGetNodeBlend, 1, 1), 0xFF);
    EXPECT_EQ(call<s32>(c, 0, B3D_ModelGetNodeBlend, 2, 1), 255);  // empty slot
    EXPECT_EQ(call<s32>(c, 0, B3D_ModelGetNodeBlend, 4, 1), 0);    // the count
}

TEST_F(ModelNodeTest, AlphaSetterResults) {
    // Here -1 comes back even though all three atomics were changed, and success on a single node
    // is 0, so the result cannot be read like that of the display setter.
    EXPECT_EQ(call<s32>(c, 0, B3D_ModelSetNodeAlpha, 1, -1, 1), -1);
    for (u32 n : {1u, 2u, 3u}) EXPECT_EQ(flags(n), 0x04) << n;
    EXPECT_EQ(call<s32>(c, 0, B3D_ModelSetNodeAlpha, 1, 2, 0), 0);
    EXPECT_EQ(flags(2), 0);
    EXPECT_EQ(call<s32>(c, 0, B3D_ModelGetNodeAlpha, 1, 2), 0);
    EXPECT_EQ(call<s32>(c, 0, B3D_ModelGetNodeAlpha, 1, 1), 1);
    // A negative id other than -1 is not taken as the whole model; the flags stay as they were.
    EXPECT_EQ(call<s32>(c, 0, B3D_ModelSetNodeAlpha, 1, -5, 0), -1);
    EXPECT_EQ(flags(1), 0x04);
    EXPECT_EQ(call<s32>(c, 0, B3D_ModelGetNodeAlpha, 2, 1), 0);
}

TEST_F(ModelNodeTest, NodeMatrices) {
    u32 in = SCRATCH, out = SCRATCH + 0x100;
    // Each word is different, so a swapped or missing word would show in the byte comparison.
    for (u32 i = 0; i < 16; i++) wr32(c, in + 4 * i, 0x100 + i);
    EXPECT_EQ(call<s32>(c, 0, B3D_ModelSetMatrix, 1, 1, in), 1);
    EXPECT_EQ(call<s32>(c, 0, B3D_ModelGetMatrix, 1, 1, out), 1);
    EXPECT_EQ(bytes(out, 64), bytes(in, 64));
    EXPECT_EQ(bytes(FRAMES + 0x100 + 16, 64), bytes(in, 64));
    // Setting or getting the node matrix does not update the frame's objects; the LTM getter below
    // does so once.
    EXPECT_TRUE(calls_to(addr_of::RwFrameUpdateObjects).empty());
    fake(addr_of::RwFrameGetLTM, [](EeCtx* c) { ret(c, arg(c, 0) + 16); });
    // Clears the first word, so that 0x100 can only come from the LTM copy and not from the
    // earlier get.
    wr32(c, out, 0);
    EXPECT_EQ(call<s32>(c, 0, B3D_ModelGetLTM, 1, 1, out), 1);
    EXPECT_EQ(rd32(c, out), 0x100u);
    EXPECT_EQ(calls_to(addr_of::RwFrameUpdateObjects).size(), 1u);
    EXPECT_EQ(call<s32>(c, 0, B3D_ModelGetMatrix, 1, 9, out), 0);
    EXPECT_EQ(call<s32>(c, 0, B3D_ModelGetLTM, 2, 1, out), 0);
    EXPECT_EQ(call<u32>(c, 0, addr_of::B3D_ModelGetFrame, 1, 2), FRAMES + 0x200);
    // The clump is still set, but without a hierarchy the frame lookup gives 0 for the whole model
    // and for single nodes.
    B3DModel::hierarchy.set(c, model(1), 0);
    for (s32 id : {-1, 1, 2}) EXPECT_EQ(call<u32>(c, 0, addr_of::B3D_ModelGetFrame, 1, id), 0u) << id;
}

TEST_F(ModelNodeTest, MaterialColourAndAlphaWalks) {
    u32 seen = 0;
    fake(addr_of::B3D_AtomicSetMaterialColorCB, [&](EeCtx* c) {
        seen = arg(c, 0);
        // The alpha 0x105 reaches the callback cut to its low byte, 0x05. This is checked on every
        // atomic visited.
        EXPECT_EQ(rd8(c, arg(c, 1) + 4), 0x05);
        ret(c, arg(c, 0));
    });
    put(SCRATCH, {10, 20, 30, 40});
    EXPECT_EQ(call<s32>(c, 0, addr_of::B3D_ModelSetMaterialColorInFrame, SCRATCH, 0x105, 1, 2), 0);
    EXPECT_EQ(seen, ATOMS + 0x200);
    // In this routine 0 means done and 1 means nothing was reached, either because the node has no
    // atomic or because the slot is free.
    EXPECT_EQ(call<s32>(c, 0, addr_of::B3D_ModelSetMaterialColorInFrame, SCRATCH, 0x105, 1, 3), 1);
    EXPECT_EQ(call<s32>(c, 0, addr_of::B3D_ModelSetMaterialColorInFrame, SCRATCH, 0x105, 2, -1), 1);
    EXPECT_EQ(call<s32>(c, 0, addr_of::B3D_ModelSetMaterialColorInFrame, SCRATCH, 0x105, 1, -1), 0);
    // From here the walk no longer runs its callback; only the callback address passed to it is
    // checked.
    fake(addr_of::RpClumpForAllAtomics, [](EeCtx* c) { ret(c, arg(c, 0)); });
    // Node 7 has no frame, yet the call succeeds: a single id goes through a clump walk with the
    // key callback, and -1 selects the plain one.
    EXPECT_EQ(call<s32>(c, 0, addr_of::B3D_ModelSetMaterialAlpha, 128, 1, 7), 1);
    EXPECT_EQ(calls_to(addr_of::RpClumpForAllAtomics).back().a[1], addr_of::B3D_AtomicSetKeyMaterialAlphaCB);
    EXPECT_EQ(call<s32>(c, 0, addr_of::B3D_ModelSetMaterialAlpha, 128, 1, -1), 1);
    EXPECT_EQ(calls_to(addr_of::RpClumpForAllAtomics).back().a[1], addr_of::B3D_AtomicSetMaterialAlphaCB);
    EXPECT_EQ(call<s32>(c, 0, addr_of::B3D_ModelSetMaterialAlpha, 128, 2, -1), -1);
}

TEST_F(ModelNodeTest, TexturesFromDictionaries) {
    fake(addr_of::RwTexDictionarySetCurrent, [](EeCtx* c) { ret(c, arg(c, 0)); });
    fake(addr_of::RpClumpForAllAtomics, [](EeCtx* c) { ret(c, arg(c, 0)); });
    // An empty cell: 1, no dictionary current.
    EXPECT_EQ(call<s32>(c, 0, B3D_ModelReplaceTexture, 0, 1, 1), 1);
    EXPECT_EQ(calls_to(addr_of::RwTexDictionarySetCurrent).back().a[0], 0u);
    EXPECT_EQ(call<s32>(c, 0, B3D_ModelReplaceTexture, 0, 2, 1), -1);
    EXPECT_EQ(call<s32>(c, 0, B3D_ModelReplaceTexture, 0, -1, 1), -1);
    wr32(c, cell(5, 0), 0x00A40000);
    u32 found = 0;
    // found is captured by reference, so the dictionary lookup can be switched from missing to
    // present between calls.
    fake(addr_of::RwTexDictionaryFindNamedTexture, [&](EeCtx* c) { ret(c, found); });
    // Drops the calls recorded so far, so the emptiness check below sees only walks started by
    // B3D_ModelSetTexture.
    calls.clear();
    EXPECT_EQ(call<s32>(c, 0, addr_of::B3D_ModelSetTexture, 0, SCRATCH, 1, 4), -1);  // not in the dictionary
    EXPECT_TRUE(calls_to(addr_of::RpClumpForAllAtomics).empty());
    found = 0x00A50000;
    EXPECT_EQ(call<s32>(c, 0, addr_of::B3D_ModelSetTexture, 0, SCRATCH, 1, 4), 1);
    EXPECT_EQ(calls_to(addr_of::RpClumpForAllAtomics).back().a[1], addr_of::B3D_AtomicSetKeyMaterialTextureCB);
    // The lookup would still succeed, so the -1 comes from the empty cell.
    EXPECT_EQ(call<s32>(c, 0, addr_of::B3D_ModelSetTexture, 1, SCRATCH, 1, 4), -1);  // empty cell
}

TEST_F(ModelNodeTest, TextureScrolls) {
    std::vector<u32> scrolled;
    fake(addr_of::B3D_AtomicScrollUVCB, [&](EeCtx* c) {
        scrolled.push_back(arg(c, 0));
        EXPECT_EQ(ld<float>(c, arg(c, 1)), 0.25f);
        EXPECT_EQ(ld<float>(c, arg(c, 1) + 4), -0.5f);
        ret(c, arg(c, 0));
    });
    EXPECT_EQ(call<s32>(c, 0, B3D_TransformModelTextureUV, 1, 0.25f, -0.5f), 1);
    EXPECT_EQ(scrolled.size(), 3u);
    EXPECT_EQ(call<s32>(c, 0, B3D_TransformModelTextureUV, 0, 0.25f, -0.5f), -1);
    // Stands in for the search of a frame's objects: it writes an atomic through the data pointer
    // for node 1 only, so node 2 finds none.
    fake(addr_of::RwFrameForAllObjects, [](EeCtx* c) {
        if (arg(c, 0) == FRAMES + 0x100) wr32(c, arg(c, 2), ATOMS + 0x100);
        ret(c, arg(c, 0));
    });
    scrolled.clear();
    EXPECT_EQ(call<s32>(c, 0, addr_of::B3D_TransformGeometryTextureUV, 1, 1, 0.25f, -0.5f),
              -1);  // -1 also when applied
    EXPECT_EQ(scrolled, (std::vector<u32>{ATOMS + 0x100}));
    EXPECT_EQ(call<s32>(c, 0, addr_of::B3D_TransformGeometryTextureUV, 1, 2, 0.25f, -0.5f), -1);
    // Both calls answer -1, so the unchanged list is what shows that node 2 scrolled nothing.
    EXPECT_EQ(scrolled.size(), 1u);
}

// Uses the plain fixture, with no model set up; each test sets the extension offset itself.
class AtomicPluginTest : public B3DFixture {};

TEST_F(AtomicPluginTest, RegistrationAndFlags) {
    s32 off = 0x60, stream = 0x60;
    fake(addr_of::RpAtomicRegisterPlugin, [&](EeCtx* c) {
        EXPECT_EQ(arg(c, 0), 20u);
        EXPECT_EQ(arg(c, 1), 0xFFFFu);
        EXPECT_EQ(arg(c, 2), addr_of::B3D_AtomicExtConstructor);
        ret(c, off);
    });
    fake(addr_of::RpAtomicRegisterPluginStream, [&](EeCtx* c) {
        EXPECT_EQ(arg(c, 1), addr_of::B3D_AtomicExtStreamRead);
        EXPECT_EQ(arg(c, 3), addr_of::B3D_AtomicExtStreamGetSize);
        ret(c, stream);
    });
    EXPECT_EQ(call<s32>(c, 0, addr_of::B3D_AtomicExtPluginAttach), 1);
    // Attaching succeeds only when the stream registration returns the same offset as the plug-in
    // registration; 0x64 against 0x60 fails.
    stream = 0x64;
    EXPECT_EQ(call<s32>(c, 0, addr_of::B3D_AtomicExtPluginAttach), 0);
    off = -1;
    EXPECT_EQ(call<s32>(c, 0, addr_of::B3D_AtomicExtPluginAttach), 0);
    EXPECT_EQ(B3DAtomicExtOffset.get(c), -1);
    u32 a = SCRATCH;
    // With the offset at -1 there is no extension to reach, so the setter and the getter both
    // answer 0.
    EXPECT_EQ(call<s32>(c, 0, addr_of::B3D_AtomicSetFlags, a, 0x5), 0);
    EXPECT_EQ(call<s32>(c, 0, addr_of::B3D_AtomicGetFlags, a), 0);
    B3DAtomicExtOffset.set(c, 0x60);
    // The flags are 16 bits wide, so 0x12345 is kept as 0x2345.
    EXPECT_EQ(call<s32>(c, 0, addr_of::B3D_AtomicSetFlags, a, 0x12345), 1);
    EXPECT_EQ(call<u32>(c, 0, addr_of::B3D_AtomicGetFlags, a), 0x2345u);
    call(c, 0, addr_of::B3D_AtomicSetFlags, a, 0x5);
    // The mark callback adds bit 0x2 to the existing 0x5, giving 0x7, and returns its atomic as a
    // RenderWare walk callback must to keep the walk going.
    EXPECT_EQ(call<u32>(c, 0, addr_of::B3D_AtomicSetMarkCB, a, 0), a);
    EXPECT_EQ(call<u32>(c, 0, addr_of::B3D_AtomicGetFlags, a), 0x7u);
}

TEST_F(AtomicPluginTest, ConstructCopyAndTheStreamRoundTrip) {
    B3DAtomicExtOffset.set(c, 0x60);
    u32 a = SCRATCH, b = SCRATCH + 0x100;
    // Fills the extension with a non-zero pattern, so that every byte the constructor clears, and
    // the one it skips, can be told apart.
    for (u32 i = 0; i < 20; i++) wr8(c, a + 0x60 + i, 0xEE);
    call(c, 0, addr_of::B3D_AtomicExtConstructor, a, 0x60, 20);
    for (u32 i = 0; i < 20; i++) EXPECT_EQ(rd8(c, a + 0x60 + i), i == 7 ? 0xEE : 0) << i;  // the pad is left
    // Stored little-endian, the second word gives flags 0x0025, blend 3 at offset 6 and 0 in the
    // pad at offset 7.
    put_words(a + 0x60, {0x1234, 0x00030025, float_bits(1.5f), float_bits(0.25f), float_bits(-2.0f)});
    EXPECT_EQ(call<u32>(c, 0, addr_of::B3D_AtomicExtCopy, b, a, 0x60, 20), b);
    // Compared in two pieces, bytes 0 to 6 and 8 to 19, to leave out the pad byte.
    EXPECT_EQ(bytes(b + 0x60, 7), bytes(a + 0x60, 7));
    EXPECT_EQ(bytes(b + 0x68, 12), bytes(a + 0x68, 12));
    EXPECT_EQ(call<s32>(c, 0, addr_of::B3D_AtomicExtStreamGetSize, a, 0, 0), 20);
    // Written, then read back into a fresh atomic: the same fields.
    u32 s = open_memory_write();
    EXPECT_EQ(call<u32>(c, 0, addr_of::B3D_AtomicExtStreamWrite, s, 20, a, 0x60, 20), s);
    std::vector<u8> w = written(s);
    ASSERT_EQ(w.size(), 20u);
    u32 r = open_memory_read(w);
    u32 fresh = SCRATCH + 0x200;
    call(c, 0, addr_of::B3D_AtomicExtConstructor, fresh, 0x60, 20);
    EXPECT_EQ(call<u32>(c, 0, addr_of::B3D_AtomicExtStreamRead, r, 20, fresh, 0x60, 20), r);
    // Compares the flags, the blend byte and the three floats; the first word and the pad are not
    // part of this check.
    EXPECT_EQ(bytes(fresh + 0x60 + 4, 3), bytes(a + 0x60 + 4, 3));
    EXPECT_EQ(bytes(fresh + 0x68, 12), bytes(a + 0x68, 12));
}
