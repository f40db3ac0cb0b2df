// Scene slots: reading with a slot's, the current or a temporary
// dictionary, empty spaces, deletion, re-texturing and fading.
#include "support/game/main/b3d/b3d_fixture.h"

// Drives the scene-slot functions with fake dictionary, stream and world calls, so that success,
// failure and call order can be chosen and observed without real scene data. The fakes append to
// one log, and the read entry notes which dictionary was current at that moment, which is how the
// tests see where textures would be looked up. Results are checked twice: by the returned slot or
// -1, and by the scene's pool cell, which must hold a world only after success.
class SceneTest : public B3DFixture {
protected:
    // The tests use pool 0 for scenes and pool 5 for dictionaries, three slots each, so slot 3 is
    // the first one outside.
    static constexpr std::array<s32, 12> COUNTS = {3, 4, 4, 0, 4, 3, 4, 4, 16, 2, 2, 16};
    static constexpr u32 WORLD = 0x00A10000, TEMP = 0x00A11000;
    u32 data = 0, current = 0;
    // Return values of the fakes for finding the chunk, making the world and destroying it; a test
    // sets one to 0 to make that step fail.
    u32 found = 1, world = WORLD, destroyed = 1;
    std::vector<std::string> log;

    void SetUp() override {
        B3DFixture::SetUp();
        init(COUNTS);
        std::vector<u8> b;
        chunk(b, 0x0B, 4);
        word(b, 0);
        data = block_of(b);
        fake(addr_of::RwTexDictionaryCreate, [this](EeCtx* c) { log.push_back("Create"); ret(c, TEMP); });
        fake(addr_of::RwTexDictionarySetCurrent, [this](EeCtx* c) {
            current = arg(c, 0);
            log.push_back("Current " + std::to_string(current));
            ret(c, current);
        });
        fake(addr_of::RwTexDictionaryGetCurrent, [this](EeCtx* c) { ret(c, current); });
        fake(addr_of::RwTexDictionaryDestroy, [this](EeCtx* c) {
            log.push_back("Destroy " + std::to_string(arg(c, 0)));
            // Destroying the current dictionary leaves none current, so a test can tell that no
            // stale pointer remains.
            if (arg(c, 0) == current) current = 0;
            ret(c, 1);
        });
        fake(addr_of::RwStreamFindChunk, [this](EeCtx* c) { log.push_back("Find"); ret(c, found); });
        fake(addr_of::RpWorldStreamRead, [this](EeCtx* c) {
            log.push_back("Read with " + std::to_string(current));
            ret(c, world);
        });
        fake(addr_of::RpWorldCreate, [this](EeCtx* c) { ret(c, world); });
        fake(addr_of::RpWorldDestroy, [this](EeCtx* c) { ret(c, destroyed); });
        fake(addr_of::RpWorldForAllMaterials, [](EeCtx* c) { ret(c, arg(c, 0)); });
    }
    // A dictionary of -1 asks for a temporary one, and a slot of -1 for the first free scene slot.
    s32 set(s32 dict, s32 slot) { return call<s32>(c, 0, B3D_SetScene, data, dict, slot); }
};

TEST_F(SceneTest, TemporaryDictionaryIsDestroyedOnEveryPath) {
    EXPECT_EQ(set(-1, -1), 0);
    EXPECT_EQ(rd32(c, cell(0, 0)), WORLD);
    const std::string t = std::to_string(TEMP);
    // The temporary dictionary has to be current before the world is read, and can go only after
    // the read.
    EXPECT_EQ(log, (std::vector<std::string>{"Create", "Current " + t, "Find", "Read with " + t, "Destroy " + t}));
    EXPECT_EQ(current, 0u);
    // No world chunk: -1, the cell free, the dictionary destroyed too.
    found = 0;
    log.clear();
    EXPECT_EQ(set(-1, 1), -1);
    EXPECT_EQ(rd32(c, cell(0, 1)), 0u);
    EXPECT_EQ(log.back(), "Destroy " + t);
}

TEST_F(SceneTest, DictionarySlots) {
    wr32(c, cell(5, 1), 0x00A20000);
    EXPECT_EQ(set(1, 2), 2);
    EXPECT_EQ(current, 0x00A20000u);  // stays current
    // An empty or outside slot reads with the dictionary that was current.
    log.clear();
    EXPECT_EQ(set(0, 1), 1);
    // No "Current" entry appears: an unusable dictionary slot does not disturb the selection left
    // by the first call.
    EXPECT_EQ(log, (std::vector<std::string>{"Find", "Read with " + std::to_string(0x00A20000)}));
    world = 0;
    // The failed read must leave slot 0 free, since a later call expects to get it.
    EXPECT_EQ(set(7, 0), -1);
    EXPECT_EQ(set(0, 3), -1);  // outside the pool
    world = WORLD;
    EXPECT_EQ(set(0, 2), -1);  // taken
    // Slots 1 and 2 are filled by now, so the search finds 0, and the next search finds nothing.
    EXPECT_EQ(set(0, -1), 0);
    EXPECT_EQ(set(0, -1), -1);  // all taken
}

TEST_F(SceneTest, SpaceTakesTheMaximumCornerFirst) {
    u32 sup = SCRATCH, inf = SCRATCH + 16;
    put_words(sup, {float_bits(10), float_bits(10), float_bits(10)});
    put_words(inf, {float_bits(-10), float_bits(-10), float_bits(-10)});
    EXPECT_EQ(call<s32>(c, 0, B3D_MakeSceneSpace, sup, inf, -1), 0);
    // The corners lie one after the other in the box, 12 bytes each, with the maximum in front.
    u32 box = (u32)calls_to(addr_of::RpWorldCreate)[0].a[0];
    EXPECT_EQ(ld<float>(c, box), 10.0f);
    EXPECT_EQ(ld<float>(c, box + 12), -10.0f);
    world = 0;
    EXPECT_EQ(call<s32>(c, 0, B3D_MakeSceneSpace, sup, inf, 1), -1);
    EXPECT_EQ(rd32(c, cell(0, 1)), 0u);
}

TEST_F(SceneTest, DeleteAndGet) {
    EXPECT_EQ(call<s32>(c, 0, B3D_DelScene, 0), -1);  // empty
    // Returns the address of the cell, not the world in it, so an empty slot still gives a nonzero
    // result.
    EXPECT_EQ(call<u32>(c, 0, B3D_GetScene, 0), cell(0, 0));
    EXPECT_EQ(call<u32>(c, 0, B3D_GetScene, 3), 0u);
    wr32(c, cell(0, 0), WORLD);
    destroyed = 0;
    EXPECT_EQ(call<s32>(c, 0, B3D_DelScene, 0), -1);
    // A failed destroy keeps the world in its cell, so the deletion can be tried again, as it is
    // next.
    EXPECT_EQ(rd32(c, cell(0, 0)), WORLD);
    destroyed = 1;
    EXPECT_EQ(call<s32>(c, 0, B3D_DelScene, 0), 1);
    EXPECT_EQ(rd32(c, cell(0, 0)), 0u);
}

TEST_F(SceneTest, MaterialWalks) {
    wr32(c, cell(0, 1), WORLD);
    EXPECT_EQ(call<s32>(c, 0, B3D_SceneSetMaterialAlpha, 0x1FF, 1, -1), 1);
    auto w = calls_to(addr_of::RpWorldForAllMaterials);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].a[1], addr_of::B3D_MaterialSetKeyAlphaCB);
    EXPECT_EQ(call<s32>(c, 0, B3D_SceneSetMaterialAlpha, 0x1FF, 3, -1), -1);  // the count
    EXPECT_EQ(call<s32>(c, 0, B3D_SceneReplaceTexture, 0, -1, 3), -1);
    EXPECT_EQ(call<s32>(c, 0, B3D_SceneReplaceTexture, 0, 3, 1), -1);  // dictionary outside
    log.clear();
    // The second argument is the dictionary slot; -1 makes none current before the walk.
    EXPECT_EQ(call<s32>(c, 0, B3D_SceneReplaceTexture, 5, -1, 1), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"Current 0"}));
    // Index 1 is the second walk of the test, so the three rejected calls in between started none.
    EXPECT_EQ(calls_to(addr_of::RpWorldForAllMaterials)[1].a[1], addr_of::B3D_MaterialReplaceTextureCB);
}

TEST_F(SceneTest, AlphaWalkPassesTheLowByte) {
    wr32(c, cell(0, 1), WORLD);
    u32 seen_alpha = 0;
    s32 seen_id = 0;
    fake(addr_of::RpWorldForAllMaterials, [&](EeCtx* c) {
        // The walk's data argument points to two words, alpha then id. They are read while the
        // walk runs, and 0x1FF has already been cut to 0xFF.
        seen_alpha = rd32(c, arg(c, 2));
        seen_id = ld<s32>(c, arg(c, 2) + 4);
        ret(c, arg(c, 0));
    });
    call(c, 0, B3D_SceneSetMaterialAlpha, 0x1FF, 1, 4);
    EXPECT_EQ(seen_alpha, 0xFFu);
    EXPECT_EQ(seen_id, 4);
}
