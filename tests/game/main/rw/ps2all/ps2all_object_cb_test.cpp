// The object set-up callbacks of atomics and world sectors: instance keys
// and flags, the clip decisions, primitive and transform types, lighting
// and the resource-entry allocators.
#include "support/game/main/rw/ps2all/ps2all_fixture.h"

namespace {

// Calls the object callbacks directly on a hand-built state, with no node body around them.
// ATOMIC, GEOM and SECTOR are fixed addresses filled in field by field, and the light upload is a
// fake that records which lights were accepted.
class ObjectTest : public PS2AllFixture {
protected:
    static constexpr u32 ATOMIC = 0x00B00000, GEOM = 0x00B00200, FRAME_LTM = 0x00B00400, SPHERE = 0x00B00500,
                         SECTOR = 0x00B00600, RES_ALLOC = 0x000F6200;
    u32 s = 0, header = 0, cache = 0;
    std::vector<u32> applied;  // lights given to the light upload
    // Holds the two float arguments of the latest light upload only, since each call replaces the
    // list.
    std::vector<float> scales;
    void SetUp() override {
        PS2AllFixture::SetUp();
        // The serial number 0x1234 becomes the low half of the instance keys, so the tests change
        // it to imitate a rebuilt mesh.
        header = mesh_header(0, {{0, 3, 0}}, 0x1234);
        RpAtomic::geometry.set(c, ATOMIC, GEOM);
        RpAtomic::frame.set(c, ATOMIC, 0x10);
        RpGeometry::mesh.set(c, GEOM, header);
        RpGeometry::numMorphTargets.set(c, GEOM, 1);
        s = take(PS2ALL_STATE_SIZE);
        PS2AllPipeState::object.set(c, s, ATOMIC);
        PS2AllPipeState::objInstance.set(c, s, 1);
        fake(addr_of::RwFrameGetLTM, [](EeCtx* c) { ret(c, FRAME_LTM); });
        fake(addr_of::RpAtomicGetWorldBoundingSphere, [](EeCtx* c) { ret(c, SPHERE); });
        fake(addr_of::RxPipelineNodePS2AllApplyLight, [this](EeCtx* c) {
            applied.push_back(arg(c, 0));
            scales = {farg(c, 0), farg(c, 1)};
        });
        fake(addr_of::RwResourcesAllocateResEntry, [](EeCtx* c) { ret(c, 0x00C00000u); });
        // The identity as the frame's LTM, orthonormal.
        for (u32 r = 0; r < 3; r++) st<float>(c, FRAME_LTM + 16 * r + 4 * r, 1.0f);
        // The flag word 3 declares the matrix orthonormal. AtomicLighting has to clear it when it
        // puts a scale in, or the contents and the flag would disagree.
        st<u32>(c, FRAME_LTM + 12, 3);
    }
    // Builds a one-mesh cache whose entry claims to have been instanced with this key and these
    // morph targets. The instance data begins after the 24-byte entry header.
    void give_entry(u32 key, s32 start = 0, s32 end = 0) {
        cache = take(8);
        u32 e = take(96);
        put_words(cache, {1, e});
        PS2AllInstanceData::objIdentifier.set(c, e + 24, key);
        PS2AllInstanceData::morphStart.set(c, e + 24, (u32)start);
        PS2AllInstanceData::morphEnd.set(c, e + 24, (u32)end);
        PS2AllPipeState::meshCache.set(c, s, cache);
    }
    // The serial takes the low 16 bits, the masked flags start at bit 16 and the target count at
    // bit 24. For flags 0x24, 0x24 & 0x9F = 0x04, so the key is 0x01041234.
    u32 key(u32 flags, u32 targets = 1, u32 serial = 0x1234) { return serial | (flags & 0x9F) << 16 | targets << 24; }
    u32 test(u32 flags) {
        RpGeometry::flags.set(c, GEOM, flags);
        // The result replaces this field, so it is put back to 1 before each call. Reading 1
        // afterwards means the function left it alone.
        PS2AllPipeState::objInstance.set(c, s, 1);
        call(c, 0, RpAtomicPS2AllObjInstanceTestFunc, ATOMIC, s);
        return PS2AllPipeState::objInstance.get(c, s);
    }
    void planes(std::initializer_list<std::vector<float>> ps) {
        u32 p = CAMERA + CAMERA_EXT + 96;
        // All six planes first get a zero normal and a distance of 1e30, which nothing can cross.
        // The planes given then replace the first ones.
        for (u32 i = 0; i < 6; i++) put_words(p + 20 * i, {0, 0, 0, float_bits(1e30f), 0});
        for (const auto& q : ps) {
            for (u32 k = 0; k < 4; k++) st<float>(c, p + 4 * k, q[k]);
            // The three bytes after the floats select a box corner for sectors. Sphere tests leave
            // them out and they become 0.
            for (u32 k = 0; k < 3; k++) st<u8>(c, p + 16 + k, q.size() > 4 + k ? (u8)q[4 + k] : 0);
            p += 20;
        }
    }
};

TEST_F(ObjectTest, AtomicInstanceFlags) {
    EXPECT_EQ(test(0x1000000 | 0x20), 1u);  // native: untouched
    // Native geometry returns before a key is worked out, so the identifier keeps its initial 0.
    EXPECT_EQ(PS2AllPipeState::objIdentifier.get(c, s), 0u);
    give_entry(key(0x24));
    struct Case {
        u32 flags;
        u16 lock;
        u32 serial;
        u32 expect;
    };
    const Case cases[] = {
        {0x24, 0, 0x1234, 0},        // unchanged
        {0x04, 0, 0x1234, 0},        // the lighting flag takes no part
        {0x64, 0, 0x1234, 0},        // nor the modulation flag
        {0x030024, 0, 0x1234, 0},    // nor the texture-coordinate set count
        {0x24, 0, 0x1235, 0x4},      // only the serial: congruent
        {0x2C, 0, 0x1234, 0x8},      // a format bit: full
        {0x24, 0x2, 0x1234, 0x12},   // vertices locked
        {0x24, 0x14, 0x1234, 0xA2},  // normals and texture coordinates locked
        {0x24, 0x3, 0x1234, 0x8},    // polygons locked
    };
    // The entry keeps its old key throughout while the state receives the new one, whatever the
    // verdict. In the last case the lock 0x3 also contains the vertex bit, but the polygon bit
    // wins and gives 0x8 rather than 0x12.
    for (const Case& k : cases) {
        RpMeshHeader::serialNum.set(c, header, (u16)k.serial);
        RpGeometry::lockedSinceLastInst.set(c, GEOM, k.lock);
        EXPECT_EQ(test(k.flags), k.expect) << std::hex << k.flags << " " << k.lock;
        EXPECT_EQ(PS2AllPipeState::objIdentifier.get(c, s), key(k.flags, 1, k.serial));
    }
    // A changed morph-target count is a full re-instance.
    RpMeshHeader::serialNum.set(c, header, 0x1234);
    // The loop leaves the lock at 0x3, which alone would give 0x8 and hide the effect of the
    // target count.
    RpGeometry::lockedSinceLastInst.set(c, GEOM, 0);
    RpGeometry::numMorphTargets.set(c, GEOM, 2);
    EXPECT_EQ(test(0x24), 0x8u);
    // Interpolator targets differing from the instanced ones: congruent.
    give_entry(key(0x24, 2), 0, 1);
    RpAtomic::interpFlags.set(c, ATOMIC, 1);
    RpAtomic::endMorphTarget.set(c, ATOMIC, 1);
    EXPECT_EQ(test(0x24), 0u);
    // The key still matches here. Only the end target differs, 2 against the instanced 1, and that
    // is enough for 0x4.
    RpAtomic::endMorphTarget.set(c, ATOMIC, 2);
    EXPECT_EQ(test(0x24), 0x4u);
}

TEST_F(ObjectTest, AtomicSetupCallback) {
    // Morphing atomic: its own cache, the weight, the clear, the matrix.
    RpGeometry::numMorphTargets.set(c, GEOM, 2);
    RpGeometry::flags.set(c, GEOM, 0x40);
    RpGeometry::lockedSinceLastInst.set(c, GEOM, 0x6);
    RpAtomic::interpFlags.set(c, ATOMIC, 0x3);
    // The weight is the position times the reciprocal time: 3.0 * 0.5 = 1.5.
    RpAtomic::recipTime.set(c, ATOMIC, 0.5f);
    RpAtomic::position.set(c, ATOMIC, 3.0f);
    // Writes the cache address through the slot it is given. With two morph targets that slot must
    // lie in the atomic, which the check on ATOMIC + ps2allAtomicCacheOffset confirms.
    fake(addr_of::rpObjectGetMeshCacheResize, [](EeCtx* c) {
        u32 cache = 0x00C10000;
        put_record_bits(c, cache, 4, 1);
        st<u32>(c, arg(c, 0), cache);
        ret(c, arg(c, 0));
    });
    u32 mult_dst = 0;
    fake(addr_of::RwMatrixMultiply, [&](EeCtx* c) {
        mult_dst = arg(c, 0);
        EXPECT_EQ(arg(c, 1), FRAME_LTM);
        EXPECT_EQ(arg(c, 2), CAMERA + 32);
    });
    st<float>(c, SPHERE + 12, 1.0f);
    planes({});
    skyRenderFlags.set(c, 0x21);
    u32 tw = PS2AllPipeState::transform.at(s);
    // The transform pointer is aimed at space inside the state beforehand, because the callback
    // multiplies the matrices into whatever it points to.
    PS2AllPipeState::transform.set(c, s, s + 80);
    ASSERT_EQ(call<u32>(c, 0, RpAtomicPS2AllObjectSetupCallBack, s, tw), 1u);
    EXPECT_EQ(ld<u32>(c, ATOMIC + (u32)ps2allAtomicCacheOffset.get(c)), 0x00C10000u);
    EXPECT_EQ(PS2AllPipeState::meshCache.get(c, s), 0x00C10000u);
    EXPECT_EQ(bits_float(PS2AllPipeState::morphWeight.get(c, s)), 1.5f);
    EXPECT_EQ(PS2AllPipeState::numMorphTargets.get(c, s), 2u);
    EXPECT_EQ(RpGeometry::lockedSinceLastInst.get(c, GEOM), 0);
    // Only bit 0x1 is cleared once the change has been handled: 0x3 becomes 0x2.
    EXPECT_EQ(RpAtomic::interpFlags.get(c, ATOMIC), 2u);
    EXPECT_EQ(mult_dst, s + 80);
    EXPECT_EQ(PS2AllPipeState::primType.get(c, s), 3);
    // The render flags 0x21 pass through and the list primitive adds 0x4, giving 0x25. No plane is
    // crossed, so the clip bit 0x2 stays off.
    EXPECT_EQ(PS2AllPipeState::transType.get(c, s), 0x25);
    EXPECT_EQ(PS2AllPipeState::matModulate.get(c, s), 1);
    EXPECT_TRUE(applied.empty());  // not lit: no lights, no counter step
    EXPECT_EQ(rwLightCounter.get(c), 0);
}

// The result is 2 for an object fully inside and 1 for one that crosses a plane. Atomics compare a
// sphere's distance with its radius, sectors test one box corner per plane, and touching counts as
// inside in both.
TEST_F(ObjectTest, FrustumTests) {
    put_words(SPHERE, {float_bits(0.0f), float_bits(0.0f), float_bits(0.0f), float_bits(1.0f)});
    u32 out = take(4);
    auto clip = [&] {
        call(c, 0, RpAtomicPS2AllFrustumTestFunc, ATOMIC, out);
        return ld<s32>(c, out);
    };
    planes({{1.0f, 0.0f, 0.0f, 1.0f}});  // d = -1 = -r: tangent, inside
    EXPECT_EQ(clip(), 2);
    // The first plane is harmless, so the answer must come from the second: d = -0.999 is greater
    // than -1.
    planes({{0, 0, 0, 1e30f}, {1.0f, 0.0f, 0.0f, 0.999f}});
    EXPECT_EQ(clip(), 1);
    // Sector: the corner by the selectors, exactly on the plane is inside.
    put_words(SECTOR + 96, {float_bits(2.0f), float_bits(3.0f), float_bits(4.0f), float_bits(-2.0f),
                            float_bits(-3.0f), float_bits(-4.0f)});
    auto sclip = [&] {
        call(c, 0, RpWorldSectorPS2AllFrustumTestFunc, SECTOR, out);
        return ld<s32>(c, out);
    };
    // Selector 1 takes the maximum of the box on that axis and 0 the minimum. Here d = 2 - 2 = 0,
    // still inside, while 1.999 in the next case leaves d above 0.
    planes({{1.0f, 0.0f, 0.0f, 2.0f, 1, 0, 0}});  // max x = 2
    EXPECT_EQ(sclip(), 2);
    planes({{1.0f, 0.0f, 0.0f, 1.999f, 1, 0, 0}});
    EXPECT_EQ(sclip(), 1);
    planes({{-1.0f, 0.0f, 0.0f, 2.0f, 0, 0, 0}});  // min x = -2: d = 2 - 2 = 0
    EXPECT_EQ(sclip(), 2);
    planes({{-1.0f, 0.0f, 0.0f, 1.999f, 0, 0, 0}});
    EXPECT_EQ(sclip(), 1);
}

TEST_F(ObjectTest, PrimitiveAndTransformTypes) {
    skyRenderFlags.set(c, 0x01);
    PS2AllPipeState::meshHeader.set(c, s, header);
    struct Case {
        u32 flags;
        s32 clip;
        u8 prim, trans;
    };
    // The type is built from bits: 0x1 from the render flags, 0x2 for clip result 1, 0x4 for
    // primitives 1 and 3, and 0x10 for primitives 1 and 2. Header flag 0x4 with no clipping gives
    // 0x01 | 0x04 | 0x10 = 0x15.
    for (Case k : {Case{0x1, 2, 4, 0x01}, Case{0x0, 2, 3, 0x05}, Case{0x2, 2, 3, 0x05}, Case{0x10, 2, 4, 0x01},
                   Case{0x8, 2, 2, 0x11}, Case{0x4, 2, 1, 0x15}, Case{0x1, 1, 4, 0x03}, Case{0x100, 1, 3, 0x07}}) {
        RpMeshHeader::flags.set(c, header, k.flags);
        call(c, 0, RpAtomicPS2AllPrimTypeTransTypeSetupFunc, s, k.clip);
        EXPECT_EQ(PS2AllPipeState::primType.get(c, s), k.prim) << k.flags;
        EXPECT_EQ(PS2AllPipeState::transType.get(c, s), k.trans) << k.flags;
    }
}

// One call steps the light counter and stamps the local lights it considers with the new value.
// The stamp keeps a light reached through two sectors from being applied twice.
TEST_F(ObjectTest, AtomicLighting) {
    RpGeometry::flags.set(c, GEOM, 0x20);
    rwLightCounter.set(c, 5);
    // Global lights go through the atomic's light callback.
    u32 glight = take(64);
    RpLight::flags.set(c, glight, 0x1);
    // The fake hands a single light to the real callback, so the light's flags are still checked
    // by the code under test.
    fake(addr_of::_rpWorldForAllGlobalLights, [&](EeCtx* c) {
        EXPECT_EQ(arg(c, 0), addr_of::_rpAtomicPS2AllDoApplyLight);
        call(c, 0, arg(c, 0), glight, arg(c, 1));
    });
    // Two sectors share light A (near); light B exactly touches, C lacks the flag.
    auto make_light = [&](float x, float radius, u8 flags) {
        u32 l = take(64), ltm = take(64);
        RpLight::flags.set(c, l, flags);
        RpLight::radius.set(c, l, radius);
        RpLight::frame.set(c, l, ltm);
        st<float>(c, ltm + 48, x);
        return l;
    };
    // Lights use their own matrix address as frame, so anything but the atomic's frame 0x10 is
    // returned unchanged.
    fake(addr_of::RwFrameGetLTM, [](EeCtx* c) { ret(c, arg(c, 0) == 0x10 ? FRAME_LTM : arg(c, 0)); });
    put_words(SPHERE, {0, 0, 0, float_bits(1.0f)});
    // The sphere has radius 1. A lies at distance 2, inside 1.5 + 1, while B lies at 3, equal to 2
    // + 1, and is left out. C is well within reach, so only its flag keeps it away.
    u32 A = make_light(2.0f, 1.5f, 1), B = make_light(3.0f, 2.0f, 1), C = make_light(0.0f, 5.0f, 2);
    // Builds a closed list: the next pointer is the first word of a link, the object is at + 8,
    // and the last link points back to the head, where the walk stops.
    auto ring = [&](u32 head, std::vector<u32> objects) {
        u32 prev = head;
        for (u32 o : objects) {
            u32 link = take(12);
            st<u32>(c, prev, link);
            st<u32>(c, link + 8, o);
            prev = link;
        }
        st<u32>(c, prev, head);
    };
    u32 s1 = take(160), s2 = take(160);
    ring(s1 + 64, {A, B});
    // The null object at the end must be passed over without being used as a light.
    ring(s2 + 64, {C, A, 0});
    ring(ATOMIC + 100, {s1, s2});
    // A uniform scale of 2: the inverse's at row has length 0.5.
    for (u32 r = 0; r < 3; r++) st<float>(c, FRAME_LTM + 16 * r + 4 * r, 2.0f);
    st<u32>(c, FRAME_LTM + 12, 0);
    call(c, 0, RpAtomicPS2AllLightingSetupFunc, s);
    EXPECT_EQ(rwLightCounter.get(c), 6);
    // A once although tied to both sectors; B touches only; C lacks 0x1.
    EXPECT_EQ(applied, (std::vector<u32>{glight, A}));
    // The first scale is the length of the inverse's at row, 1 / 2 = 0.5, and the second is its
    // reciprocal, 2.
    EXPECT_EQ(scales, (std::vector<float>{0.5f, 2.0f}));
    // B is stamped although it was not applied, so its distance is not tested again in the second
    // sector. C keeps 0 because the walk rejects its flag before any stamping.
    EXPECT_EQ(RpLight::lightFrame.get(c, B), 6);
    EXPECT_EQ(RpLight::lightFrame.get(c, A), 6);
    EXPECT_EQ(RpLight::lightFrame.get(c, C), 0);
    // A light already marked for this atomic is skipped.
    applied.clear();
    // Stepping from 5 reaches 6 again, the stamp A and B already carry. The global light is
    // applied all the same, as its path does not look at the stamp.
    rwLightCounter.set(c, 5);
    call(c, 0, RpAtomicPS2AllLightingSetupFunc, s);
    EXPECT_EQ(applied, (std::vector<u32>{glight}));
    // The frame callback marks a light whether or not it applies it.
    applied.clear();
    u32 rec = take(96);
    // Called directly, the callback stamps even C, which the walk had turned away earlier.
    call(c, 0, addr_of::_rpAtomicPS2AllDoApplyLightFrame, C, rec);
    EXPECT_EQ(RpLight::lightFrame.get(c, C), 6);
    EXPECT_TRUE(applied.empty());
    call(c, 0, addr_of::_rpAtomicPS2AllDoApplyLightFrame, C, rec);
    EXPECT_TRUE(applied.empty());
}

TEST_F(ObjectTest, SectorSetupAndLights) {
    st<u32>(c, SECTOR, 0xFFFFFFFF);
    RpWorldSector::mesh.set(c, SECTOR, header);
    // A fresh state is needed because the one from SetUp refers to the atomic.
    s = take(PS2ALL_STATE_SIZE);
    PS2AllPipeState::object.set(c, s, SECTOR);
    PS2AllPipeState::objInstance.set(c, s, 1);
    fake(addr_of::rpObjectGetMeshCacheResize, [](EeCtx* c) {
        st<u32>(c, arg(c, 0), 0x00C20000u);
        st<u32>(c, 0x00C20000u, 1);
        st<u32>(c, 0x00C20004u, 0);
        ret(c, arg(c, 0));
    });
    // Records the data argument of the global walk and the sector argument of the local one. The
    // expected {0, SECTOR} therefore fixes both their order and the absence of a matrix.
    std::vector<u32> walked;
    fake(addr_of::_rpWorldForAllGlobalLights, [&](EeCtx* c) { walked.push_back(arg(c, 1)); });
    fake(addr_of::_rpWorldSectorForAllLocalLights, [&](EeCtx* c) { walked.push_back(arg(c, 0)); });
    planes({});
    // A sector takes its native, lighting and modulation flags from the world.
    RpWorld::flags.set(c, WORLD, 0x1000000 | 0x20 | 0x40);
    u32 tw = take(4);
    ASSERT_EQ(call<u32>(c, 0, RpWorldSectorPS2AllObjectSetupCallBack, s, tw), 1u);
    EXPECT_EQ(PS2AllPipeState::objInstance.get(c, s), 1u);
    EXPECT_EQ(PS2AllPipeState::objIdentifier.get(c, s), 0u);
    // The transform pointer is moved to the camera's own matrix. Sectors are already in world
    // space, so no product is computed as it is for atomics.
    EXPECT_EQ(ld<u32>(c, tw), CAMERA + 32);
    EXPECT_EQ(PS2AllPipeState::matModulate.get(c, s), 1);
    EXPECT_EQ(walked, (std::vector<u32>{0, SECTOR}));
    // Keys: 0x02, 0x20, 0x40 and bits above the low byte take no part.
    u32 e = take(96);
    st<u32>(c, 0x00C20004u, e);
    auto flags_after = [&](u32 world_flags) {
        RpWorld::flags.set(c, WORLD, world_flags);
        PS2AllPipeState::objInstance.set(c, s, 1);
        call(c, 0, RpWorldSectorPS2AllObjInstanceTestFunc, s);
        return PS2AllPipeState::objInstance.get(c, s);
    };
    PS2AllInstanceData::objIdentifier.set(c, e + 24, 0x1234 | 0x05 << 16);
    // All of these reduce to the stored 0x05. 0x07, for instance, differs only in 0x02, which
    // sectors ignore although the atomic key keeps it.
    for (u32 f : {0x05u, 0x07u, 0x25u, 0x45u, 0x305u}) EXPECT_EQ(flags_after(f), 0u) << f;
    for (u32 f : {0x04u, 0x0Du, 0x15u, 0x85u}) EXPECT_EQ(flags_after(f), 0x8u) << f;
    RpMeshHeader::serialNum.set(c, header, 0x9999);
    EXPECT_EQ(flags_after(0x05), 0x4u);
    // Sector lights: flag 0x2 only, no matrix, scales 1.
    u32 l = take(64);
    RpLight::flags.set(c, l, 0x1);
    call(c, 0, addr_of::_rpWorldSectorPS2AllDoApplyLight, l, 0u);
    EXPECT_TRUE(applied.empty());
    RpLight::flags.set(c, l, 0x2);
    call(c, 0, addr_of::_rpWorldSectorPS2AllDoApplyLight, l, 0u);
    EXPECT_EQ(applied, (std::vector<u32>{l}));
    EXPECT_EQ(scales, (std::vector<float>{1.0f, 1.0f}));
}

// The data owner depends on the object and its morphing, and a flag on the geometry or world
// decides between the resource arena and a plain allocation. The mesh-level allocator must handle
// atomics and sectors alike.
TEST_F(ObjectTest, ResourceEntryAllocators) {
    u32 ref = take(4);
    std::vector<u32> owners;
    fake(addr_of::RwResourcesAllocateResEntry, [&](EeCtx* c) {
        owners.push_back(arg(c, 0));
        ret(c, 0x00C00000u);
    });
    auto alloc = [&](u32 fn) { return call<u32>(c, 0, fn, s, ref, 100u, addr_of::reDestroyCallBack); };
    // Atomic, rigid: the geometry owns; morphing: the atomic owns.
    EXPECT_EQ(alloc(addr_of::RpAtomicPS2AllResEntryAllocFunc), 0x00C00000u);
    // This alone moves the ownership to the atomic, while the geometry still has a single morph
    // target.
    PS2AllPipeState::extraClusters.set(c, s, 2);
    alloc(addr_of::RpMeshPS2AllResEntryAllocCallBack);
    EXPECT_EQ(owners, (std::vector<u32>{GEOM, ATOMIC}));
    // Outside the arena: an engine allocation with a hand-made header.
    PS2AllPipeState::extraClusters.set(c, s, 0);
    RpGeometry::flags.set(c, GEOM, 0x2000000);
    u32 e = alloc(addr_of::RpMeshPS2AllResEntryAllocCallBack);
    // The block is 100 bytes of payload plus the 24-byte header. The first two header words, the
    // list links, stay 0 because the entry is in no arena list.
    EXPECT_EQ(allocs.back(), 124u);
    EXPECT_EQ(ld<u32>(c, ref), e);
    EXPECT_EQ(words(e, 6), (std::vector<u32>{0, 0, 100, GEOM, ref, addr_of::reDestroyCallBack}));
    // A world sector whose world keeps its data outside: owned by the sector.
    st<u32>(c, SECTOR, 0xFFFFFFFF);
    PS2AllPipeState::object.set(c, s, SECTOR);
    RpWorld::flags.set(c, WORLD, 0x2000000);
    e = alloc(addr_of::RpMeshPS2AllResEntryAllocCallBack);
    EXPECT_EQ(RwResEntry::owner.get(c, e), SECTOR);
    e = alloc(addr_of::RpWorldSectorPS2AllResEntryAllocFunc);
    EXPECT_EQ(RwResEntry::owner.get(c, e), SECTOR);
    RpWorld::flags.set(c, WORLD, 0);
    alloc(addr_of::RpWorldSectorPS2AllResEntryAllocFunc);
    EXPECT_EQ(owners.back(), SECTOR);
    // A failed plain allocation writes no header and hands back 0.
    RpWorld::flags.set(c, WORLD, 0x2000000);
    // ref still holds an address from an earlier plain allocation, so reading 0 afterwards shows
    // that a failure clears the slot.
    alloc_budget = 0;
    EXPECT_EQ(alloc(addr_of::RpWorldSectorPS2AllResEntryAllocFunc), 0u);
    EXPECT_EQ(ld<u32>(c, ref), 0u);
}

}  // namespace
