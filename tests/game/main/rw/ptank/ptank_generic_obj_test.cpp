// The generic tanks' PS2All object pipeline: its construction and the
// object set-up callback's cache, instance test, types and lighting.
#include "support/game/main/rw/ptank/ptank_generic_fixture.h"

using PS = PS2AllPipeState;

namespace {
// Structures are placed by hand, so spacing matters: LIGHT_LTM has room for four 64-byte matrices
// before SPHERE begins, which limits light() to indices 0 to 3.
constexpr u32 STATE = 0x00A90000, ATOMIC = 0x00A90100, GEOM = 0x00A90200, HEADER = 0x00A90300,
              CACHE = 0x00A90400, ENTRY = 0x00A90500, MATRIX_OUT = 0x00A90600, SLOT_WORD = 0x00A906F0,
              MATERIAL = 0x00A90700, ATOMIC_LTM = 0x00A90800, SECTOR = 0x00A90900, TIE = 0x00A90E00,
              LIGHT_LTM = 0x00A90A00, SPHERE = 0x00A90B00, LIGHTS = 0x00A91000, ENTRIES = 0x00A92000;
constexpr u32 CACHE_OFFSET = 0x60;  // the driver's geometry extension
// The instance data inside the cache entry. Its word at +16 keeps the identity of the geometry
// last instanced, which the callback compares with the current one.
constexpr u32 DATA = ENTRY + 24;
}  // namespace

// SetUp links a pipe state, atomic, geometry, mesh header and cache that agree with each other, so
// a plain setup() finds nothing to rebuild. A test then disturbs one part and reads the outcome
// from the state words, the call log or the lighting record.
class PTankGenericObjTest : public PTankGenericFixture {
protected:
    std::vector<std::string> obj_log;
    // The lights handed to the faked apply function, in call order. lighting_record below stays 0
    // until the global light walk has been reached.
    std::vector<u32> applied;
    u32 lighting_record = 0;
    void SetUp() override {
        PTankGenericFixture::SetUp();
        wr32(c, ps2allGeometryCacheOffset.addr, CACHE_OFFSET);
        wr8(c, skyRenderFlags.addr, 0x41);
        PS2AllPipeState::object.set(c, STATE, ATOMIC);
        // The starting value has bit 0 set, and the callback has to replace it: unchanged geometry
        // ends at 0x80.
        PS2AllPipeState::objInstance.set(c, STATE, 0x81);
        wr32(c, ATOMIC + 24, GEOM);
        wr32(c, ATOMIC + 4, 0x00A90C00);  // frame
        wr32(c, GEOM + 84, HEADER);
        wr32(c, GEOM + 8, 0x16);           // positions, UVs, normals
        wr32(c, GEOM + 24, 1);
        wr32(c, GEOM + CACHE_OFFSET, CACHE);
        wr32(c, CACHE, 1);
        wr32(c, CACHE + 4, ENTRY);
        // The second word packs two halves: the mesh count 1 in the low half and the serial 7 in
        // the high half, which identity() reads at +6.
        put_words(HEADER, {0x0, 0x00070001, 0, 0});  // triangle list, 1 mesh, serial 7
        wr32(c, HEADER + 16 + 8, MATERIAL);
        // Storing the current identity as the cached one makes the geometry count as already
        // instanced.
        wr32(c, DATA + 16, identity());
        wr32(c, SLOT_WORD, MATRIX_OUT);
        // Sixteen different values let a swapped or dropped matrix element show up in the copy.
        for (u32 i = 0; i < 16; i++) st<float>(c, CAMERA + 32 + 4 * i, (float)(i + 1));
        fake(addr_of::rpObjectGetMeshCacheResize, [this](EeCtx* c) {
            obj_log.push_back("resize " + hx(arg(c, 0)) + " " + hx(arg(c, 1)));
            wr32(c, arg(c, 0), CACHE);
            wr32(c, CACHE, arg(c, 1));
            ret(c, arg(c, 0));
        });
        fake(addr_of::RwFrameGetLTM, [](EeCtx* c) { ret(c, arg(c, 0) == 0x00A90C00 ? ATOMIC_LTM : LIGHT_LTM); });
        fake(addr_of::_rpWorldForAllGlobalLights, [this](EeCtx* c) {
            obj_log.push_back("global lights " + hx(arg(c, 0)));
            lighting_record = arg(c, 1);
            ret(c, 1);
        });
        fake(addr_of::_rpAtomicPS2AllDoApplyLight, [this](EeCtx* c) {
            applied.push_back(arg(c, 0));
            ret(c, arg(c, 0));
        });
        fake(addr_of::RpAtomicGetWorldBoundingSphere, [](EeCtx* c) { ret(c, SPHERE); });
        // The atomic's LTM: the identity, orthonormal.
        for (u32 i = 0; i < 16; i++) st<float>(c, ATOMIC_LTM + 4 * i, (i % 5 == 0 && i < 12) ? 1.0f : 0.0f);
        // This mark has to be written after the loop, which puts 0.0 into the same word at i = 3.
        wr32(c, ATOMIC_LTM + 12, 3);
    }
    // Packs the serial into bits 0-15, the format byte into 16-23 and the morph target count into
    // 24-31: serial 7, format 0x16 and one target give 0x01160007. The mask 0x9F drops bits 0x20
    // and 0x40, so lighting and modulation do not alter the identity. It reads live memory, so
    // call it after changing the header or format.
    u32 identity() {
        return (u32)ld<u16>(c, HEADER + 6) | (ld<u32>(c, GEOM + 8) & 0x9F) << 16 | (ld<u32>(c, GEOM + 24) & 0xFF) << 24;
    }
    // The second argument is the address of a word that points to the matrix output, not the
    // output itself.
    s32 setup() { return call<s32>(c, 0, addr_of::rpSkyGenPS2AllObjectSetupCallBack, STATE, SLOT_WORD); }
    // A local light at `pos` of radius r with the given flags and counter.
    u32 light(u32 i, float x, float r, u8 flags = 1, u16 counter = 0) {
        u32 l = LIGHTS + 0x80 * i;
        wr8(c, l + 2, flags);
        wr32(c, l + 4, 0x00A90D00 + i);
        st<float>(c, l + 20, r);
        // A light whose counter equals the current global counter is taken as already handled for
        // this object.
        wr16(c, l + 60, counter);
        // Each light's frame gets its own LTM, positioned at (x, 0, 0).
        u32 m = LIGHT_LTM + 0x40 * i;
        st<float>(c, m + 48, x);
        return l;
    }
};

TEST_F(PTankGenericObjTest, PipelineConstruction) {
    constexpr u32 PIPE = 0x00A93000, LOCKED = 0x00A93100, NODE = 0x00A93200, DEF = 0x00A93300, NAME = 0x00A93400;
    wr32(c, DEF, NAME);
    // The fakes capture these by reference, so changing one between calls makes that step fail
    // without installing new fakes.
    u32 locked = LOCKED, unlocked = LOCKED;
    fake(addr_of::RxPipelineCreate, [&](EeCtx* c) {
        obj_log.push_back("create");
        ret(c, PIPE);
    });
    fake(addr_of::RxPipelineLock, [&](EeCtx* c) {
        obj_log.push_back("lock " + hx(arg(c, 0)));
        ret(c, locked);
    });
    fake(addr_of::RxNodeDefinitionGetPS2All, [&](EeCtx* c) {
        obj_log.push_back("ps2all");
        ret(c, DEF);
    });
    fake(addr_of::RxLockedPipeAddFragment, [&](EeCtx* c) {
        obj_log.push_back("fragment " + hx(arg(c, 0)) + " " + hx(arg(c, 1)) + " " + hx(arg(c, 2)) + " " + hx(arg(c, 3)));
        ret(c, arg(c, 0));
    });
    fake(addr_of::RxPipelineFindNodeByName, [&](EeCtx* c) {
        obj_log.push_back("find " + hx(arg(c, 0)) + " " + hx(arg(c, 1)));
        ret(c, NODE);
    });
    fake(addr_of::RxLockedPipeUnlock, [&](EeCtx* c) {
        obj_log.push_back("unlock " + hx(arg(c, 0)));
        ret(c, unlocked);
    });
    fake(addr_of::RxPipelineNodePS2AllSetCallBack, [&](EeCtx* c) {
        obj_log.push_back("callback " + hx(arg(c, 0)) + " " + hx(arg(c, 1)) + " " + hx(arg(c, 2)));
        ret(c, arg(c, 0));
    });
    fake(addr_of::_rxPipelineDestroy, [&](EeCtx* c) { obj_log.push_back("destroy " + hx(arg(c, 0))); });
    EXPECT_EQ(call<u32>(c, 0, addr_of::rpSkyGenCreatePS2AllObjPipeline), PIPE);
    // The node is looked up twice, first in the locked pipe by the name from the definition, then
    // in the finished pipe after unlocking, because the callback is set on the finished pipe's
    // node.
    EXPECT_EQ(obj_log, (std::vector<std::string>{"create", "lock " + hx(PIPE), "ps2all",
                                                 "fragment " + hx(LOCKED) + " 0 " + hx(DEF) + " 0",
                                                 "find " + hx(LOCKED) + " " + hx(NAME), "unlock " + hx(LOCKED),
                                                 "find " + hx(PIPE) + " " + hx(NAME), "callback " + hx(NODE) + " 1 165998"}));
    // A failed unlock comes after the fragment was added, and the half-built pipe must still be
    // destroyed and 0 returned.
    unlocked = 0;
    obj_log.clear();
    EXPECT_EQ(call<u32>(c, 0, addr_of::rpSkyGenCreatePS2AllObjPipeline), 0u);
    EXPECT_EQ(obj_log.back(), "destroy " + hx(PIPE));
    locked = 0;
    obj_log.clear();
    EXPECT_EQ(call<u32>(c, 0, addr_of::rpSkyGenCreatePS2AllObjPipeline), 0u);
    // When the lock fails nothing may be added, looked up or unlocked; the only step left is the
    // destroy.
    EXPECT_EQ(obj_log, (std::vector<std::string>{"create", "lock " + hx(PIPE), "destroy " + hx(PIPE)}));
}

TEST_F(PTankGenericObjTest, InstanceTestTable) {
    struct Case { const char* what; u16 locks; u32 serial, format; u32 interp; u16 start, end; u32 inst; };
    // The outcomes are 0x80 for nothing to do, 0x84 for a new serial or active morphing, 0x88 for
    // changed polygons or format, and 0x92 for locked positions. With locks 0x3 both bits are set
    // and the polygon result wins over the position one.
    const Case cases[] = {
        {"unchanged", 0, 7, 0x16, 0, 0, 0, 0x80},
        {"positions locked", 0x2, 7, 0x16, 0, 0, 0, 0x80 + (0x10 | 0x2)},
        {"polygons locked", 0x3, 7, 0x16, 0, 0, 0, 0x88},
        {"new serial", 0, 8, 0x16, 0, 0, 0, 0x84},
        {"new format byte", 0, 7, 0x1E, 0, 0, 0, 0x88},
        {"lit bit only", 0, 7, 0x36, 0, 0, 0, 0x80},
        {"morph targets", 0, 7, 0x16, 1, 0, 1, 0x84},
        {"morph without interpolation", 0, 7, 0x16, 0, 0, 1, 0x80},
    };
    const u32 base = identity();  // serial 7, format 0x16, one morph target
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The callback changes these words, so they are put back for each case. The cached
        // identity is the one computed before the loop, not that of the case's altered header.
        wr32(c, DATA + 16, base);
        PS2AllPipeState::objInstance.set(c, STATE, 0x81);
        wr16(c, GEOM + 12, k.locks);
        wr16(c, HEADER + 6, (u16)k.serial);
        wr32(c, GEOM + 8, k.format);
        wr32(c, ATOMIC + 76, k.interp | 0x10);
        wr16(c, ATOMIC + 80, k.start);
        wr16(c, ATOMIC + 82, k.end);
        wr32(c, DATA + 36, 0);
        wr32(c, DATA + 40, 0);
        EXPECT_EQ(setup(), 1);
        EXPECT_EQ(PS2AllPipeState::objInstance.get(c, STATE), k.inst);
        // The state receives the new identity even when it differs from the cached one.
        EXPECT_EQ(PS2AllPipeState::objIdentifier.get(c, STATE), identity());
        // The locks are used up by one pass, otherwise the next set-up would see the same change
        // again.
        EXPECT_EQ(ld<u16>(c, GEOM + 12), 0);
        // Only the interpolation bit is cleared; the unrelated bit 0x10 in the same word must
        // survive.
        EXPECT_EQ(ld<u32>(c, ATOMIC + 76), 0x10u);
    }
    // Native data skips the test: the node's words stay.
    wr32(c, GEOM + 8, 0x1000016);
    // Locks 0x3 give 0x88 for ordinary geometry, so a state that stays at 0x81 proves the test was
    // skipped. The locks are still cleared.
    wr16(c, GEOM + 12, 0x3);
    PS2AllPipeState::objInstance.set(c, STATE, 0x81);
    PS2AllPipeState::objIdentifier.set(c, STATE, 0x1234);
    setup();
    EXPECT_EQ(PS2AllPipeState::objInstance.get(c, STATE), 0x81u);
    EXPECT_EQ(PS2AllPipeState::objIdentifier.get(c, STATE), 0x1234u);
    EXPECT_EQ(ld<u16>(c, GEOM + 12), 0);
}

TEST_F(PTankGenericObjTest, CacheTransformAndTypes) {
    // A cache of the wrong size is replaced; the transform is the view matrix.
    wr32(c, CACHE, 3);
    setup();
    EXPECT_EQ(obj_log, (std::vector<std::string>{"resize " + hx(GEOM + CACHE_OFFSET) + " 1"}));
    EXPECT_EQ(PS2AllPipeState::meshHeader.get(c, STATE), HEADER);
    EXPECT_EQ(PS2AllPipeState::meshCache.get(c, STATE), CACHE);
    // The atomic's matrix is the identity, so the product has to equal the camera's matrix in all
    // sixteen words.
    EXPECT_EQ(floats(MATRIX_OUT, 16), floats(CAMERA + 32, 16));
    obj_log.clear();
    setup();
    EXPECT_TRUE(obj_log.empty());
    struct Case { u32 mesh_flags; u8 prim, trans; };
    // Flag 0x2 gets the same types as the plain list 0, and 0x101 the same as 0x1, so the bit
    // 0x100 has no influence on the choice.
    const Case cases[] = {{0x1, 4, 0x43}, {0x0, 3, 0x47}, {0x2, 3, 0x47}, {0x10, 4, 0x43},
                          {0x8, 2, 0x53}, {0x4, 1, 0x57}, {0x101, 4, 0x43}};
    for (const Case& k : cases) {
        wr32(c, HEADER, k.mesh_flags);
        setup();
        EXPECT_EQ(PS2AllPipeState::primType.get(c, STATE), k.prim) << std::hex << k.mesh_flags;
        EXPECT_EQ(PS2AllPipeState::transType.get(c, STATE), k.trans) << std::hex << k.mesh_flags;
    }
    EXPECT_EQ(PS2AllPipeState::matModulate.get(c, STATE), 0);
    // 0x56 is 0x16 with bit 0x40 added, the bit that turns on material modulation.
    wr32(c, GEOM + 8, 0x56);
    wr32(c, DATA + 16, identity());
    setup();
    EXPECT_EQ(PS2AllPipeState::matModulate.get(c, STATE), 1);
}

TEST_F(PTankGenericObjTest, LightingOnlyForLitGeometry) {
    rwLightCounter.set(c, 40);
    setup();
    // Unlit geometry must not advance the global light counter or start a light walk.
    EXPECT_EQ(rwLightCounter.get(c), 40);
    EXPECT_TRUE(obj_log.empty());

    wr32(c, GEOM + 8, 0x36);  // lit
    wr32(c, DATA + 16, identity());
    // The atomic's sphere at the origin, radius 1; one sector with lights
    // at distances 2.5 (radius 2: reaches), 3 (radius 2: exactly touching,
    // not applied), 1 (no atomic-lighting flag), 0.5 (already applied) and
    // the first again through a second sector.
    for (u32 i = 0; i < 4; i++) st<float>(c, SPHERE + 4 * i, i == 3 ? 1.0f : 0.0f);
    // A light applies when its distance is less than its radius plus the sphere's: 2.5 < 2 + 1
    // passes, 3 < 3 does not. The last light starts with counter 41, the value the global counter
    // takes during this set-up.
    u32 l0 = light(0, 2.5f, 2.0f), l1 = light(1, 3.0f, 2.0f), l2 = light(2, 1.0f, 5.0f, 0),
        l3 = light(3, 0.5f, 5.0f, 1, 41);
    // Replaces the SetUp version, which returns one matrix for all lights, so that each light gets
    // its own position.
    fake(addr_of::RwFrameGetLTM, [](EeCtx* c) {
        u32 f = arg(c, 0);
        ret(c, f == 0x00A90C00 ? ATOMIC_LTM : LIGHT_LTM + 0x40 * (f - 0x00A90D00));
    });
    // The 0 is an entry without a light. The walk must step over it and still reach the ones
    // behind it.
    const u32 lights[] = {l0, l1, 0, l2, l3};
    // A list entry has its next pointer at +0 and its light at +8. The fifth entry ends the chain
    // with 0.
    for (u32 i = 0; i < 5; i++) put_words(ENTRIES + 16 * i, {i < 4 ? ENTRIES + 16 * (i + 1) : 0u, 0, lights[i]});
    put_words(ENTRIES + 0x100, {0, 0, l0});
    wr32(c, SECTOR + 64, ENTRIES);
    wr32(c, SECTOR + 0x40 + 64, ENTRIES + 0x100);
    // The atomic's ties are a list of the same shape, with the sector at +8, and lead to both
    // sectors in turn.
    put_words(TIE, {TIE + 0x10, 0, SECTOR});
    put_words(TIE + 0x10, {0, 0, SECTOR + 0x40});
    wr32(c, ATOMIC + 100, TIE);
    setup();
    EXPECT_EQ(rwLightCounter.get(c), 41);
    EXPECT_EQ(obj_log, (std::vector<std::string>{"global lights " + hx(addr_of::_rpAtomicPS2AllDoApplyLight)}));
    // The first light is reached through both sectors but appears once, because its counter was
    // set to 41 on the first visit.
    EXPECT_EQ(applied, (std::vector<u32>{l0}));
    EXPECT_EQ(ld<u16>(c, l1 + 60), 41);  // counted though not applied
    EXPECT_EQ(ld<u16>(c, l2 + 60), 0);
    // The record: surface properties, the inverse LTM, scale 1 for an
    // orthonormal LTM.
    ASSERT_NE(lighting_record, 0u);
    EXPECT_EQ(lighting_record % 16, 0u);
    EXPECT_EQ(ld<u32>(c, lighting_record), MATERIAL + 12);
    EXPECT_EQ(floats(lighting_record + 16, 3), (std::vector<float>{1, 0, 0}));
    // The scale and its reciprocal, both 1 here.
    EXPECT_EQ(floats(lighting_record + 80, 2), (std::vector<float>{1, 1}));
}

TEST_F(PTankGenericObjTest, LightingScaleOfAScaledFrame) {
    wr32(c, GEOM + 8, 0x36);
    wr32(c, DATA + 16, identity());
    // An LTM scaled by 4 that is not marked orthonormal: the inverse's at
    // row has length 0.25.
    for (u32 i = 0; i < 16; i++) st<float>(c, ATOMIC_LTM + 4 * i, (i % 5 == 0 && i < 12) ? 4.0f : 0.0f);
    wr32(c, ATOMIC_LTM + 12, 0);
    setup();
    ASSERT_NE(lighting_record, 0u);
    // The scale is the length of the inverse's row, 1 / 4 = 0.25, followed by its reciprocal 4.
    EXPECT_EQ(floats(lighting_record + 80, 2), (std::vector<float>{0.25f, 4.0f}));
    // An orthonormal mark wins over what the rows hold.
    wr32(c, ATOMIC_LTM + 12, 3);
    setup();
    EXPECT_EQ(floats(lighting_record + 80, 2), (std::vector<float>{1, 1}));
}
