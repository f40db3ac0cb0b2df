// The node and material callbacks, and the particle emitter callbacks and
// node lookups (whose fixture they share),
// over small fixtures of user-data arrays, materials and morph targets.
#include <map>

#include "game/main/b3d/b3d.h"
#include "support/game/game_fixture.h"

namespace {
// Only slot 1 is occupied; any other number gets a null record, which the empty-slot check relies
// on.
void fake_get_particle(EeCtx* c) { ret(c, arg<s32>(c, 0) == 1 ? 0x3F0000u : 0u); }
}  // namespace

// Builds one atomic with a frame, a geometry and three materials in guest memory, and answers the
// user-data calls from a host-side map. A test fills the map and a record at REC, calls a callback
// directly, then reads the guest bytes back.
class CallbackTest : public GameFixture {
protected:
    static constexpr u32 ATOMIC = 0x300000, FRAME = 0x310000, GEO = 0x320000, MATS = 0x330000, TEXTS = 0x340000,
                         ARRAYS = 0x350000, REC = 0x360000, OFF = 0x50;
    std::map<u32, std::vector<u32>> user_data;  // frame or material -> arrays
    u32 next_array = ARRAYS;

    void SetUp() override {
        GameFixture::SetUp();
        B3DAtomicExtOffset.set(c, OFF);
        // The flag accessors are faked as plain loads and stores on the extension, so a callback
        // that reads, changes and writes the flags leaves a result that flags() can read.
        fake(addr_of::B3D_AtomicGetFlags, [](EeCtx* c) { ret(c, (u32)B3DAtomicExt::flags.get(c, arg(c, 0) + OFF)); });
        fake(addr_of::B3D_AtomicSetFlags, [](EeCtx* c) {
            B3DAtomicExt::flags.set(c, arg(c, 0) + OFF, arg<u16>(c, 1));
            ret(c, 1);
        });
        // Indexing the map with an unknown frame or material creates an empty list, so an object
        // without arrays counts 0 and needs no setup.
        auto count = [this](EeCtx* c) { ret(c, (s32)user_data[arg(c, 0)].size()); };
        auto get = [this](EeCtx* c) {
            auto& v = user_data[arg(c, 0)];
            u32 i = arg(c, 1);
            ret(c, i < v.size() ? v[i] : 0u);
        };
        fake(addr_of::RwFrameGetUserDataArrayCount, count);
        fake(addr_of::RpMaterialGetUserDataArrayCount, count);
        fake(addr_of::RwFrameGetUserDataArray, get);
        fake(addr_of::RpMaterialGetUserDataArray, get);
        fake(addr_of::RpUserDataArrayGetName, [](EeCtx* c) { ret(c, ld<u32>(c, arg(c, 0))); });
        // The array keeps a pointer to its values at +12, and each value takes 4 bytes; array()
        // lays out the same shape.
        fake(addr_of::RpUserDataArrayGetInt,
             [](EeCtx* c) { ret(c, ld<s32>(c, ld<u32>(c, arg(c, 0) + 12) + 4 * arg(c, 1))); });
        fake(addr_of::RpUserDataArrayGetReal,
             [](EeCtx* c) { ret(c, ld<float>(c, ld<u32>(c, arg(c, 0) + 12) + 4 * arg(c, 1))); });
        const char* keys[5] = {"alpha", "blend", "zwrite", "ztest", "radius"};
        // The five keys sit 8 bytes apart, so a key has room for 7 characters and its terminator.
        for (u32 k = 0; k < 5; k++) put_text(B3D_NODE_KEYS + 8 * k, keys[k]);
        put_text(B3D_MATERIAL_KEY, "matkey");
        // The links the callbacks follow: the atomic holds its frame at +4 and its geometry at
        // +24; the geometry holds the material list at +32 and the material count at +36.
        wr32(c, ATOMIC + 4, FRAME);
        wr32(c, ATOMIC + 24, GEO);
        wr32(c, GEO + 32, MATS);
        wr32(c, GEO + 36, 3);
        for (u32 i = 0; i < 3; i++) wr32(c, MATS + 4 * i, MATS + 0x100 + 0x40 * i);
    }
    u32 mat(u32 i) { return MATS + 0x100 + 0x40 * i; }
    // Takes 0x20 bytes for an array with one value: name pointer at +0, value pointer at +12, name
    // text at +0x10 and the value at +0x1C, which leaves 12 bytes for the name. A non-zero fval is
    // stored as a float; otherwise ival is stored, so a float of 0.0 cannot be told apart from an
    // integer.
    u32 array(const char* name_at_key, s32 ival, float fval = 0.0f) {
        u32 a = next_array;
        next_array += 0x20;
        put_text(a + 0x10, name_at_key);
        wr32(c, a, a + 0x10);
        wr32(c, a + 12, a + 0x1C);
        if (fval != 0.0f) st<float>(c, a + 0x1C, fval);
        else st<s32>(c, a + 0x1C, ival);
        return a;
    }
    u16 flags() { return B3DAtomicExt::flags.get(c, ATOMIC + OFF); }
};

// Each integer is shifted into its place and joined to the flags already there. In the first case
// 0x01 stays, alpha 1 adds 0x04 and zwrite 1 adds 0x08, giving 0x0D. In the third, alpha 3 becomes
// 3 << 2 = 0x0C and so reaches the zwrite bit. A radius array sets 0x20, and an unknown name such
// as "other" is passed over.
TEST_F(CallbackTest, NodeUserDataFillsTheExtension) {
    struct Case {
        std::vector<std::pair<const char*, s32>> ints;
        float radius;
        u16 before, flags;
        u8 blend;
    } cases[] = {
        {{{"alpha", 1}, {"zwrite", 1}}, 0, 0x01, 0x0D, 1},
        {{}, 0, 0x02, 0x02, 1},
        {{{"alpha", 3}}, 0, 0, 0x0C, 1},  // values are not masked
        {{{"blend", 0x104}, {"ztest", 1}, {"other", 9}}, 0, 0, 0x10, 4},
        {{{"blend", 2}, {"blend", 5}}, 2.5f, 0, 0x20, 5},  // a later array overrides
    };
    for (auto& k : cases) {
        user_data.clear();
        for (auto& [n, v] : k.ints) user_data[FRAME].push_back(array(n, v));
        if (k.radius != 0.0f) user_data[FRAME].push_back(array("radius", 0, k.radius));
        B3DAtomicExt::flags.set(c, ATOMIC + OFF, k.before);
        // Stale values: the cases without a blend or radius array must end with blend 1 and radius
        // 0, so the callback has to reset both before it looks at the arrays.
        B3DAtomicExt::blend.set(c, ATOMIC + OFF, 9);
        B3DAtomicExt::radius.set(c, ATOMIC + OFF, 7.0f);
        EXPECT_EQ(call<u32>(c, 0, addr_of::B3D_AtomicReadNodeUserData, ATOMIC, 0u), ATOMIC);
        EXPECT_EQ(flags(), k.flags);
        EXPECT_EQ(B3DAtomicExt::blend.get(c, ATOMIC + OFF), k.blend);
        EXPECT_EQ(B3DAtomicExt::radius.get(c, ATOMIC + OFF), k.radius);
    }
}

TEST_F(CallbackTest, NodeSetters) {
    // Starts with Z mask 1, which is 0x08. Setting 2 must clear that bit as well as set 0x10,
    // since the mask is a two-bit field at bit 3.
    B3DAtomicExt::flags.set(c, ATOMIC + OFF, 0x08);
    wr32(c, REC, 2);
    call(c, 0, addr_of::B3D_AtomicSetZMaskCB, ATOMIC, REC);  // Z mask 2
    EXPECT_EQ(flags(), 0x10);
    wr32(c, REC, 1);
    call(c, 0, addr_of::B3D_AtomicSetDispCB, ATOMIC, REC);   // hidden
    call(c, 0, addr_of::B3D_AtomicSetAlphaCB, ATOMIC, REC);  // alpha
    EXPECT_EQ(flags(), 0x15);
    // Clearing the hidden bit takes 0x15 to 0x14; the alpha and Z mask bits have to survive.
    wr32(c, REC, 0);
    call(c, 0, addr_of::B3D_AtomicSetDispCB, ATOMIC, REC);
    EXPECT_EQ(flags(), 0x14);
    wr8(c, REC, 6);
    call(c, 0, addr_of::B3D_AtomicSetBlendCB, ATOMIC, REC);
    EXPECT_EQ(B3DAtomicExt::blend.get(c, ATOMIC + OFF), 6u);
}

TEST_F(CallbackTest, MaterialAlphaByKeyAndColourByMask) {
    user_data[mat(0)] = {array("matkey", 5)};
    user_data[mat(1)] = {array("matkey", 4), array("matkey", 5)};
    user_data[mat(2)] = {array("other", 5)};
    // The record is the alpha followed by the key value to match. Alpha is byte 7 of a material,
    // the top byte of the colour word at +4.
    put_words(REC, {0x80, 5});
    call(c, 0, addr_of::B3D_AtomicSetKeyMaterialAlphaCB, ATOMIC, REC);
    EXPECT_EQ(rd8(c, mat(0) + 7), 0x80u);
    EXPECT_EQ(rd8(c, mat(1) + 7), 0u);  // its first key array holds another value
    EXPECT_EQ(rd8(c, mat(2) + 7), 0u);
    call(c, 0, addr_of::B3D_MaterialSetKeyAlphaCB, mat(1), REC);  // the world form looks further
    EXPECT_EQ(rd8(c, mat(1) + 7), 0x80u);
    // A key value of -1 matches without a key: mat(2) has no "matkey" array at all and still takes
    // the alpha.
    put_words(REC, {0x33, (u32)-1});
    call(c, 0, addr_of::B3D_MaterialSetKeyAlphaCB, mat(2), REC);
    EXPECT_EQ(rd8(c, mat(2) + 7), 0x33u);
    put_words(REC, {0x11});
    call(c, 0, addr_of::B3D_AtomicSetMaterialAlphaCB, ATOMIC, REC);
    for (u32 i = 0; i < 3; i++) EXPECT_EQ(rd8(c, mat(i) + 7), 0x11u);
    // Four colour bytes and then a mask. 0x9 has bits 0 and 3 set, so bytes 0 and 3 are taken
    // while green and blue keep their 0; read as a little-endian word that is 0xD00000A0.
    put(REC, {0xA0, 0xB0, 0xC0, 0xD0, 0x9});
    call(c, 0, addr_of::B3D_AtomicSetMaterialColorCB, ATOMIC, REC);
    EXPECT_EQ(rd32(c, mat(2) + 4), 0xD00000A0u);  // red and alpha only
}

TEST_F(CallbackTest, TexturesByKeyAndByName) {
    fake(addr_of::RpMaterialSetTexture, [](EeCtx* c) {
        wr32(c, arg(c, 0), arg(c, 1));
        ret(c, arg(c, 0));
    });
    // Both arrays of mat(0) match key value 2, so the texture is set twice on one material. mat(1)
    // holds 3 and is skipped, and mat(2) has no arrays.
    user_data[mat(0)] = {array("matkey", 2), array("matkey", 2)};
    user_data[mat(1)] = {array("matkey", 3)};
    put_words(REC, {0x7000, 2});
    call(c, 0, addr_of::B3D_AtomicSetKeyMaterialTextureCB, ATOMIC, REC);
    EXPECT_EQ(rd32(c, mat(0)), 0x7000u);
    EXPECT_EQ(rd32(c, mat(1)), 0u);
    EXPECT_EQ(calls_to(addr_of::RpMaterialSetTexture).size(), 2u);  // every matching array
    // By name from the current dictionary: found or left alone.
    put_text(0x7000 + 16, "rock");
    fake(addr_of::RwTexDictionaryGetCurrent, [](EeCtx* c) { ret(c, 0x7100u); });
    // A failed lookup answers 0, and the material must keep 0x7000 instead of losing its texture.
    fake(addr_of::RwTexDictionaryFindNamedTexture, [](EeCtx* c) { ret(c, 0u); });
    call(c, 0, addr_of::B3D_MaterialReplaceTextureCB, mat(0), 0u);
    EXPECT_EQ(rd32(c, mat(0)), 0x7000u);
    fake(addr_of::RwTexDictionaryFindNamedTexture, [](EeCtx* c) { ret(c, 0x7200u); });
    call(c, 0, addr_of::B3D_MaterialReplaceTextureCB, mat(0), 0u);
    EXPECT_EQ(rd32(c, mat(0)), 0x7200u);
    // The first lookup ran while the material still held 0x7000, so the name passed is the text at
    // +16 of that texture.
    EXPECT_EQ(calls_to(addr_of::RwTexDictionaryFindNamedTexture)[0].a[1], 0x7000u + 16);
}

TEST_F(CallbackTest, ScrollWrapsTheOffsetAndMovesTheVertices) {
    fake(addr_of::RpGeometryLock, [](EeCtx* c) { ret(c, arg(c, 0)); });
    fake(addr_of::RpGeometryUnlock, [](EeCtx* c) { ret(c, arg(c, 0)); });
    // Two vertices, with their UV pairs at the address in GEO + 52, 8 bytes per pair. Only the
    // first U starts away from zero.
    wr32(c, GEO + 20, 2);
    wr32(c, GEO + 52, 0x370000);
    st<float>(c, 0x370000, 0.5f);
    B3DAtomicExt::uOffset.set(c, ATOMIC + OFF, 1.9f);
    st<float>(c, REC, 0.2f);
    st<float>(c, REC + 4, 0.0f);
    EXPECT_EQ(call<u32>(c, 0, addr_of::B3D_AtomicScrollUVCB, ATOMIC, REC), ATOMIC);
    // 1.9 + 0.2 is about 2.1, and taking off 4.0 gives a step d of about -1.9. That step is
    // written back to the record, the stored offset becomes 2.1 - 1.9 = 0.2, and each U moves by
    // d: 0.5 to about -1.4, 0 to -1.9. The helpers repeat the same float steps so that the
    // comparison can be exact.
    float ou = fpu_add(1.9f, 0.2f), d = fpu_sub(ou, 4.0f);
    EXPECT_EQ(ld<float>(c, REC), d);
    EXPECT_EQ(B3DAtomicExt::uOffset.get(c, ATOMIC + OFF), fpu_add(ou, d));
    EXPECT_EQ(ld<float>(c, 0x370000), fpu_add(0.5f, d));
    EXPECT_EQ(ld<float>(c, 0x370008), d);
    fake(addr_of::RpGeometryLock, [](EeCtx* c) { ret(c, 0); });
    EXPECT_EQ(call<u32>(c, 0, addr_of::B3D_AtomicScrollUVCB, ATOMIC, REC), 0u);  // ends the iteration
}

TEST_F(CallbackTest, MorphDurationsAndTimes) {
    wr32(c, GEO + 24, 3);
    // Interpolators are 16 bytes apart with the duration at +8: 1, 2 and 5. The total below is 3,
    // so the last one, which leads back to the start, is not counted.
    for (u32 i = 0; i < 3; i++) st<float>(c, 0x380000 + 16 * i + 8, (float)(i == 2 ? 5 : i + 1));
    fake(addr_of::RpMorphGeometryGetInterpolator, [](EeCtx* c) { ret(c, 0x380000 + 16 * arg(c, 1)); });
    fake(addr_of::RpMorphAtomicSetCurrentInterpolator);
    fake(addr_of::RpMorphAtomicSetTime);
    EXPECT_EQ(call<u32>(c, 0, addr_of::B3D_AtomicGetMorphDurationCB, ATOMIC, REC), 0u);
    EXPECT_EQ(ld<float>(c, REC), 3.0f);
    struct Case {
        float t;
        s32 interp;
        float local;
    } cases[] = {{2.5f, 1, 1.5f}, {1.0f, 1, 0.0f}, {0.5f, 0, 0.5f}, {3.0f, -1, 0}};
    for (auto& k : cases) {
        // Dropped each round so that index 0 below is a call of this case.
        calls.clear();
        st<float>(c, REC, k.t);
        call(c, 0, addr_of::B3D_AtomicSetMorphTimeCB, ATOMIC, REC);
        auto cur = calls_to(addr_of::RpMorphAtomicSetCurrentInterpolator);
        if (k.interp < 0) {
            EXPECT_TRUE(cur.empty()) << k.t;
            continue;
        }
        ASSERT_EQ(cur.size(), 1u) << k.t;
        EXPECT_EQ((s32)cur[0].a[1], k.interp);
        EXPECT_EQ(calls_to(addr_of::RpMorphAtomicSetTime)[0].f[0], k.local);
    }
    // The link: interpolators 0..n-2 forward, the last back to the first target.
    fake(addr_of::RpMorphGeometrySetInterpolator);
    // The record holds two addresses: a list of morph targets and a list of durations.
    // Interpolator 2 therefore runs from target 6 to target 4 and takes 4.5.
    put_words(0x390000, {4, 5, 6});
    for (u32 i = 0; i < 3; i++) st<float>(c, 0x390100 + 4 * i, 1.5f * (float)(i + 1));
    put_words(REC, {0x390000, 0x390100});
    call(c, 0, addr_of::B3D_AtomicSetMorphLinkCB, ATOMIC, REC);
    auto s = calls_to(addr_of::RpMorphGeometrySetInterpolator);
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[2].a[1], 2u);
    EXPECT_EQ(s[2].a[2], 6u);
    EXPECT_EQ(s[2].a[3], 4u);
    EXPECT_EQ(s[2].f[0], 4.5f);
}

TEST_F(CallbackTest, FrameLookupsAndRemoval) {
    // Walks two objects and, like the real iteration, stops as soon as the callback answers 0.
    fake(addr_of::RwFrameForAllObjects, [](EeCtx* c) {
        u32 cb = arg(c, 1), data = arg(c, 2);
        for (u32 obj : {0x3A0000u, 0x3A0100u})
            if (call<u32>(c, 0, cb, obj, data) == 0) break;
        ret(c, arg(c, 0));
    });
    wr8(c, 0x3A0000, 4);  // a camera
    wr8(c, 0x3A0100, 4);
    EXPECT_EQ(call<u32>(c, 0, addr_of::B3D_FrameGetAtomic, FRAME), 0u);
    // The first byte of an object is its type, and 1 is an atomic. The walk must pass the camera
    // in front and go on to the second object.
    wr8(c, 0x3A0100, 1);
    EXPECT_EQ(call<u32>(c, 0, addr_of::B3D_FrameGetAtomic, FRAME), 0x3A0100u);
    call(c, 0, addr_of::B3D_ClumpGetCameraCB, 0x3B0000u, REC);
    EXPECT_EQ(rd32(c, REC), 0x3B0000u);
    fake(addr_of::RpAtomicSetFrame);
    fake(addr_of::RpClumpRemoveAtomic);
    fake(addr_of::RpAtomicDestroy, [](EeCtx* c) { ret(c, 1); });
    // The record names the clump to remove from. The callback answers the atomic itself, so a walk
    // over a clump's atomics would go on after the removal.
    wr32(c, REC, 0x3C0000);
    EXPECT_EQ(call<u32>(c, 0, addr_of::B3D_AtomicRemoveCB, ATOMIC, REC), ATOMIC);
    EXPECT_EQ(calls_to(addr_of::RpClumpRemoveAtomic)[0].a[0], 0x3C0000u);
    EXPECT_EQ(calls_to(addr_of::RpAtomicSetFrame)[0].a[1], 0u);
}

// Adds an emitter and one occupied particle slot to the callback fixture. The slot lookup goes
// through the main_calls table, which is replaced here and must be put back afterwards.
class ParticleTest : public CallbackTest {
protected:
    static constexpr u32 EM = 0x3D0000, CLASS = 0x3D1000;
    void SetUp() override {
        CallbackTest::SetUp();
        main_calls.B3D_GetParticle = fake_get_particle;
        // The chain a node lookup follows: slot record to clump, then the clump's frame at +4.
        wr32(c, 0x3F0000, 0x3E0000);  // slot 1's clump
        wr32(c, 0x3E0000 + 4, 0x3E1000);
        wr32(c, EM + 12, CLASS);
        wr32(c, CLASS + 16, 0x3D2000);
        fake(addr_of::RpPrtStdAtomicGetEmitter, [](EeCtx* c) { ret(c, EM); });
    }
    // main_calls outlives the test, so the defaults are restored, or the fake slot lookup would
    // leak into later tests.
    void TearDown() override {
        main_calls = main_call_defaults;
        CallbackTest::TearDown();
    }
};

TEST_F(ParticleTest, EmitterScaleAndFlags) {
    // Property 5 is at offset 0x40 and any other at 0x80, so the two sets of fields cannot
    // overlap.
    fake(addr_of::RpPrtStdPropTabGetPropOffset, [](EeCtx* c) { ret(c, arg(c, 1) == 5 ? 0x40 : 0x80); });
    for (u32 i : {0u, 4u, 16u, 20u}) st<float>(c, EM + 0x40 + i, 3.0f);
    st<float>(c, EM + 0x80 + 116, 3.0f);
    st<float>(c, REC, 2.0f);
    st<float>(c, REC + 4, 0.5f);
    call(c, 0, addr_of::B3D_EmitterScaleCB, ATOMIC, REC);
    // Scaling builds on the current values: two calls give 3 * 2 * 2 = 12 for the fields under the
    // first factor and 3 * 0.5 * 0.5 = 0.75 at +4 under the second.
    call(c, 0, addr_of::B3D_EmitterScaleCB, ATOMIC, REC);
    EXPECT_EQ(ld<float>(c, EM + 0x40), 12.0f);
    EXPECT_EQ(ld<float>(c, EM + 0x44), 0.75f);
    EXPECT_EQ(ld<float>(c, EM + 0x50), 12.0f);
    EXPECT_EQ(ld<float>(c, EM + 0x80 + 116), 3.0f);  // property 1 only without property 5
    // An offset of -1 means the emitter lacks property 5, so the size in property 1 is scaled
    // instead: 3 * 2 = 6.
    fake(addr_of::RpPrtStdPropTabGetPropOffset, [](EeCtx* c) { ret(c, arg(c, 1) == 5 ? -1 : 0x80); });
    call(c, 0, addr_of::B3D_EmitterScaleCB, ATOMIC, REC);
    EXPECT_EQ(ld<float>(c, EM + 0x80 + 116), 6.0f);
    wr32(c, REC, 0xABCD);
    call(c, 0, addr_of::B3D_EmitterSetFlagsCB, ATOMIC, REC);
    EXPECT_EQ(rd32(c, EM + 4), 0xABCDu);
}

TEST_F(ParticleTest, UpdateFixesTheRadiusOfKeyedNodes) {
    fake(addr_of::RpAtomicIsPTank, [](EeCtx* c) { ret(c, 0); });
    fake(addr_of::RpAtomicIsParticleEmitter, [](EeCtx* c) { ret(c, 1); });
    // The fake update overwrites both radii with 50, so a fixed radius can only survive if the
    // callback writes it after the update.
    fake(addr_of::RpPrtStdAtomicUpdate, [](EeCtx* c) {
        st<float>(c, EM + 36, 50.0f);
        st<float>(c, arg(c, 0) + 40, 50.0f);
    });
    B3DAtomicExt::radius.set(c, ATOMIC + OFF, 8.0f);
    call(c, 0, addr_of::B3D_AtomicUpdateEmitterCB, ATOMIC, REC);
    EXPECT_EQ(ld<float>(c, ATOMIC + 40), 50.0f);  // no 0x20: the update's radius
    // 0x20 is the bit the node user data sets along with a radius; it makes the extension's radius
    // replace the one the update computed.
    B3DAtomicExt::flags.set(c, ATOMIC + OFF, 0x20);
    call(c, 0, addr_of::B3D_AtomicUpdateEmitterCB, ATOMIC, REC);
    EXPECT_EQ(ld<float>(c, ATOMIC + 40), 8.0f);
    EXPECT_EQ(ld<float>(c, EM + 36), 8.0f);
    EXPECT_EQ(calls_to(addr_of::RpPrtStdAtomicUpdate)[0].a[1], REC);
}

TEST_F(ParticleTest, NodeFramesAndMatrices) {
    // Node -1 asks for the clump's own frame, so no hierarchy is needed for it.
    EXPECT_EQ(call<u32>(c, 0, addr_of::B3D_ParticleGetFrame, 1, -1), 0x3E1000u);
    EXPECT_EQ(call<u32>(c, 0, addr_of::B3D_ParticleGetFrame, 0, -1), 0u);  // empty slot
    // A numbered node does need the hierarchy; without one the lookup answers 0.
    fake(addr_of::B3D_GetClumpHierarchy, [](EeCtx* c) { ret(c, 0u); });
    EXPECT_EQ(call<u32>(c, 0, addr_of::B3D_ParticleGetFrame, 1, 3), 0u);
    fake(addr_of::B3D_GetClumpHierarchy, [](EeCtx* c) { ret(c, 0x3E2000u); });
    fake(addr_of::B3D_GetNodeFrame, [](EeCtx* c) { ret(c, arg(c, 1) == 3 ? 0x3E3000u : 0u); });
    EXPECT_EQ(call<u32>(c, 0, addr_of::B3D_ParticleGetFrame, 1, 3), 0x3E3000u);
    // Each byte holds its own index, so a short or shifted copy of the 64-byte matrix shows at
    // once.
    for (u32 i = 0; i < 64; i++) wr8(c, 0x3F8000 + i, (u8)i);
    EXPECT_EQ(call<s32>(c, 0, addr_of::B3D_ParticleSetMatrix, 1, 3, 0x3F8000u), 1);
    EXPECT_EQ(call<s32>(c, 0, addr_of::B3D_ParticleGetMatrix, 1, 3, 0x3F9000u), 1);
    for (u32 i = 0; i < 64; i++) ASSERT_EQ(rd8(c, 0x3F9000 + i), i);
    // The matrix is stored 16 bytes into the node's frame, so its byte 5 is at +21.
    EXPECT_EQ(rd8(c, 0x3E3000 + 16 + 5), 5u);
    EXPECT_EQ(call<s32>(c, 0, addr_of::B3D_ParticleGetMatrix, 1, 4, 0x3F9000u), 0);  // no such node
    // The LTM form copies from the address this call returns, not from the frame's matrix at +16.
    fake(addr_of::RwFrameGetLTM, [](EeCtx* c) { ret(c, 0x3F8000u); });
    EXPECT_EQ(call<s32>(c, 0, addr_of::B3D_ParticleGetLTM, 1, 3, 0x3FA000u), 1);
    EXPECT_EQ(rd8(c, 0x3FA000 + 63), 63u);
}
