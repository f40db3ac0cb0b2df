// Textures and dictionaries: reference counts, names, look-ups by name,
// moves between dictionaries, destroying dictionaries with textures that
// outlive them, reads through the callbacks, and the mipmap settings.
#include "support/game/main/rw/rw_fixture.h"
#include "game/main/rw/raster/rwraster.h"

namespace {

using T = RwTexture;

// Drives the texture and dictionary routines as guest calls on the context c, then reads the
// records they leave in guest memory. SetUp opens the raster module and then the texture module,
// so a test starts with working free lists and a current dictionary. The helpers make named
// textures and walk a dictionary's list, and the tests follow a texture from creation through
// adding, finding and moving to its last reference. Releases are judged by how far live_entries
// shrinks, so that size has to be taken just before the call under test.
class RwTextureTest : public RwEngineFixture {
protected:
    // READ and MIPGEN are guest addresses at which tests install lambdas with fake(), so that they
    // can be handed over as callbacks. TXT is the start of the string slots that s() fills.
    static constexpr u32 READ = 0x000F2900, FIND = 0x000F2910, MIPGEN = 0x000F2920, TXT = SCRATCH + 0x100;
    void SetUp() override {
        RwEngineFixture::SetUp();
        open_frames();
        // Success is answered with the engine pointer passed in, while a failed open gives 0, so
        // comparing with RW_ENGINE is the whole check.
        ASSERT_EQ(call<u32>(c, 0, _rwRasterOpen, RW_ENGINE, OFF_RASTER, 100), RW_ENGINE);
        ASSERT_EQ(call<u32>(c, 0, _rwTextureOpen, RW_ENGINE, OFF_TEXTURE, 52), RW_ENGINE);
        // Gives each standard function entry its own address, so a test can replace a single one:
        // entry 8, for example, lies at STD_BASE + 128.
        for (u32 i = 0; i < 29; i++) rwStdFn.set(c, i, STD_BASE + 16 * i);
    }
    // Slots are 0x40 bytes apart, so a string may have at most 63 characters before it runs into
    // the next slot. A slot is overwritten on reuse, and two strings passed in one call need
    // different slots; find() and texture() keep to 8 and 9 for that reason.
    u32 s(const std::string& t, u32 slot = 0) {
        put_text(TXT + 0x40 * slot, t);
        return TXT + 0x40 * slot;
    }
    // The texture is made without a raster and belongs to no dictionary until a test adds it. Its
    // creator holds the one reference it starts with.
    u32 texture(const std::string& name) {
        u32 t = call<u32>(c, 0, RwTextureCreate, 0u);
        EXPECT_NE(t, 0u);
        call(c, 0, RwTextureSetName, t, s(name, 9));
        return t;
    }
    u32 dict() { return call<u32>(c, 0, RwTexDictionaryCreate); }
    u32 find(u32 d, const std::string& n) { return call<u32>(c, 0, RwTexDictionaryFindNamedTexture, d, s(n, 8)); }
    // The list is circular with its head at d + 8, and the link inside a texture is also at offset
    // 8, hence the l - 8. The limit of 100 ends the walk if a damaged list never comes back to its
    // head.
    std::vector<u32> members(u32 d) {
        std::vector<u32> v;
        for (u32 l = rd32(c, d + 8); l != d + 8 && v.size() < 100; l = rd32(c, l)) v.push_back(l - 8);
        return v;
    }
};

TEST_F(RwTextureTest, NamesAndLookups) {
    u32 d = dict();
    u32 w = texture("Wall01");
    EXPECT_EQ(T::filterAddressing.get(c, w), 0x1101u);
    EXPECT_EQ(T::refCount.get(c, w), 1);
    call(c, 0, RwTexDictionaryAddTexture, d, w);
    // Case is ignored but the whole name must match: neither the shorter "wall0" nor the name with
    // a trailing space finds anything.
    EXPECT_EQ(find(d, "WALL01"), w);
    EXPECT_EQ(find(d, "wall01"), w);
    EXPECT_EQ(find(d, "wall0"), 0u);
    EXPECT_EQ(find(d, "wall01 "), 0u);
    // The one added last is found.
    u32 w2 = texture("WALL01");
    call(c, 0, RwTexDictionaryAddTexture, d, w2);
    EXPECT_EQ(find(d, "wall01"), w2);
    // Names of 31 and 40 characters.
    u32 t = texture(std::string(31, 'x'));
    // With its terminator a name of 31 characters fills 32 bytes, the longest that is stored whole
    // and without an error.
    EXPECT_EQ(text(t + T::name), std::string(31, 'x'));
    EXPECT_EQ(error(), NO_ERROR);
    call(c, 0, RwTextureSetMaskName, t, s(std::string(40, 'y')));
    // The 40 characters are cut to 31 and still stored, although an error is raised. The cast is
    // needed because the code's top bit makes it negative as an s32.
    EXPECT_EQ(text(t + T::mask.off), std::string(31, 'y'));
    EXPECT_EQ(error().code, (s32)0x8000001Eu);
    // Moves: the old dictionary no longer lists it.
    u32 d2 = dict();
    // No removal comes first: adding has to unlink w from d itself, or the one link would sit in
    // two lists.
    call(c, 0, RwTexDictionaryAddTexture, d2, w);
    EXPECT_EQ(members(d), std::vector<u32>{w2});
    EXPECT_EQ(members(d2), std::vector<u32>{w});
    EXPECT_EQ(T::dict.get(c, w), d2);
    call(c, 0, RwTexDictionaryRemoveTexture, w);
    EXPECT_TRUE(members(d2).empty());
    EXPECT_EQ(T::dict.get(c, w), 0u);
}

TEST_F(RwTextureTest, ReadsAndReferenceCounts) {
    u32 own = call<u32>(c, 0, RwTexDictionaryGetCurrent);
    ASSERT_NE(own, 0u);
    u32 made = 0;
    // The reader makes a new texture on each call and records it in made. The name is taken before
    // the nested calls, since those pass their own arguments through the same context.
    fake(READ, [&](EeCtx* c) {
        u32 name = arg(c, 0);
        made = call<u32>(c, 0, RwTextureCreate, 0u);
        call(c, 0, RwTextureSetName, made, name);
        ret(c, made);
    });
    call(c, 0, RwTextureSetReadCallBack, READ);
    u32 t = call<u32>(c, 0, RwTextureRead, s("brick"), 0u);
    ASSERT_EQ(t, made);
    EXPECT_EQ(members(own), std::vector<u32>{t});
    // This is answered from the current dictionary and adds a reference, 1 to 2. Had the reader
    // run again, a different texture would have come back.
    EXPECT_EQ(call<u32>(c, 0, RwTextureRead, s("BRICK"), 0u), t);
    EXPECT_EQ(T::refCount.get(c, t), 2);
    size_t live = live_entries.size();
    // The first destroy only takes the count from 2 to 1; the second reaches 0, unlinks the
    // texture and releases its record.
    call(c, 0, RwTextureDestroy, t);
    EXPECT_EQ(live_entries.size(), live);
    call(c, 0, RwTextureDestroy, t);
    EXPECT_EQ(live_entries.size(), live - 1);
    EXPECT_TRUE(members(own).empty());
    // No current dictionary: the read texture belongs to none; the find
    // asks every dictionary, newest first.
    call(c, 0, RwTexDictionarySetCurrent, 0u);
    u32 loose = call<u32>(c, 0, RwTextureRead, s("loose"), 0u);
    EXPECT_EQ(T::dict.get(c, loose), 0u);
    // The order of creation decides the look-up below: d2 is the newer dictionary, so its "same"
    // is found before the one in d1.
    u32 d1 = dict(), d2 = dict();
    u32 a = texture("same"), b = texture("same");
    call(c, 0, RwTexDictionaryAddTexture, d1, a);
    call(c, 0, RwTexDictionaryAddTexture, d2, b);
    EXPECT_EQ(call<u32>(c, 0, _rwTextureDefaultFindCallBack, s("same"), 0u), b);
    // Neither found nor read.
    fake(READ, [](EeCtx* c) { ret(c, 0u); });
    EXPECT_EQ(call<u32>(c, 0, RwTextureRead, s("none"), s("m", 1)), 0u);
    EXPECT_EQ(error(), (RwError{1, 0x16}));
}

TEST_F(RwTextureTest, DestroyingDictionaries) {
    u32 d = dict();
    u32 a = texture("a"), b = texture("b");
    call(c, 0, RwTexDictionaryAddTexture, d, a);
    call(c, 0, RwTexDictionaryAddTexture, d, b);
    T::refCount.set(c, b, 2);  // b outlives the dictionary
    call(c, 0, RwTexDictionarySetCurrent, d);
    size_t live = live_entries.size();
    // Each listed texture loses one reference: a goes from 1 to 0 and is released, b from 2 to 1
    // and is only detached. The current dictionary is reset too, so it does not point to a
    // released record.
    EXPECT_EQ(call<u32>(c, 0, RwTexDictionaryDestroy, d), 1u);
    EXPECT_EQ(call<u32>(c, 0, RwTexDictionaryGetCurrent), 0u);
    EXPECT_EQ(live_entries.size(), live - 2);  // a and the dictionary
    EXPECT_EQ(T::dict.get(c, b), 0u);
    EXPECT_EQ(T::refCount.get(c, b), 1);
    // Its later destruction touches no released record.
    u32 d2 = dict();  // may reuse the released record
    u32 x = texture("x");
    call(c, 0, RwTexDictionaryAddTexture, d2, x);
    // With b's dictionary field at 0 there is nothing to unlink. Old links into d would here be
    // written through, and could damage d2 if it took over that record.
    call(c, 0, RwTextureDestroy, b);
    EXPECT_EQ(members(d2), std::vector<u32>{x});
    // A texture owns its raster; SetRaster leaves the old one alive.
    u32 r1 = call<u32>(c, 0, RwRasterCreate, 4, 4, 32, 4), r2 = call<u32>(c, 0, RwRasterCreate, 4, 4, 32, 4);
    u32 t = call<u32>(c, 0, RwTextureCreate, r1);
    // RwTextureSetRaster works through standard function 8, so this fake does the actual storing
    // of the raster in the texture.
    fake(STD_BASE + 16 * 8, [](EeCtx* c) {
        T::raster.set(c, arg(c, 0), arg(c, 1));
        ret(c, 1);
    });
    EXPECT_EQ(call<u32>(c, 0, RwTextureSetRaster, t, r2), t);
    live = live_entries.size();
    call(c, 0, RwTextureDestroy, t);
    EXPECT_EQ(live_entries.size(), live - 2);  // the texture and r2; r1 stays
    // A for-all callback that destroys each texture it is given.
    u32 d3 = dict();
    for (const char* n : {"p", "q", "r"}) call(c, 0, RwTexDictionaryAddTexture, d3, texture(n));
    // The callback releases the record that holds the link, so the walk must have the next link in
    // hand before each call.
    EXPECT_EQ(call<u32>(c, 0, RwTexDictionaryForAllTextures, d3, addr_of::RwTextureDestroy, 0u), d3);
    EXPECT_TRUE(members(d3).empty());
}

TEST_F(RwTextureTest, MipmapSettingsAndNames) {
    // One call with 1 switches on both plain and automatic mipmapping.
    EXPECT_EQ(call<u32>(c, 0, _rwTextureSetAutoMipMapState, 1), 1u);
    EXPECT_EQ(call<s32>(c, 0, RwTextureGetMipmapping), 1);
    EXPECT_EQ(call<s32>(c, 0, RwTextureGetAutoMipmapping), 1);
    EXPECT_EQ(call<u32>(c, 0, RwTextureGetReadCallBack), addr_of::_rwTextureImageReadCallBack);
    EXPECT_EQ(call<u32>(c, 0, RwTextureGetMipmapGenerationCallBack), addr_of::_rwTextureMipmapGenerationCallBack);
    // Names: levels 1 to 15 append "m" and the level's character.
    u32 name = SCRATCH + 0x800, mask = SCRATCH + 0x900;
    struct Case { u32 level; const char* mask_in; const char* name_out; const char* mask_out; };
    // Levels 0 and 16 lie just outside the range and change nothing. Level 12 gives the
    // hexadecimal digit "c", and an empty mask stays empty instead of becoming "m3".
    const Case cases[] = {{0, "k", "tex", "k"}, {16, "k", "tex", "k"}, {3, "", "texm3", ""}, {12, "k", "texmc", "kmc"}};
    for (auto& k : cases) {
        // The names are edited in place, so both buffers are refilled for each case.
        put_text(name, "tex");
        put_text(mask, k.mask_in);
        EXPECT_EQ(call<s32>(c, 0, RwTextureGenerateMipmapName, name, mask, k.level, 0), 1);
        EXPECT_EQ(text(name), k.name_out) << k.level;
        EXPECT_EQ(text(mask), k.mask_out) << k.level;
    }
    call(c, 0, RwTextureSetMipmapNameCallBack, 0u);
    EXPECT_EQ(call<s32>(c, 0, RwTextureGenerateMipmapName, name, mask, 1u, 0), 0);
    // Generation: 1 for any non-zero answer; no callback gives 0.
    fake(MIPGEN, [](EeCtx* c) { ret(c, 7); });
    call(c, 0, RwTextureSetMipmapGenerationCallBack, MIPGEN);
    EXPECT_EQ(call<u32>(c, 0, RwTextureRasterGenerateMipmaps, 0x100u, 0u), 1u);
    call(c, 0, RwTextureSetMipmapGenerationCallBack, 0u);
    EXPECT_EQ(call<u32>(c, 0, RwTextureRasterGenerateMipmaps, 0x100u, 0u), 0u);
}

TEST_F(RwTextureTest, ModuleOpenAndClose) {
    // Compared relative to this value, so the test does not depend on how many opens came before
    // it.
    s32 count = RwCoreModuleRec::numInstances.get(c, rwTextureModule);
    call(c, 0, _rwTextureClose, RW_ENGINE);
    EXPECT_EQ(rwTextureOwnDictionary.get(c), 0u);
    EXPECT_EQ(RwCoreModuleRec::numInstances.get(c, rwTextureModule), count - 1);
    // The module's own dictionary cannot be had: everything undone, the
    // count as it was.
    slot_budget = 0;
    // With no slots to be had the dictionary cannot be made, and the open answers 0. The limit is
    // lifted again right after, with -1.
    EXPECT_EQ(call<u32>(c, 0, _rwTextureOpen, RW_ENGINE, OFF_TEXTURE, 52), 0u);
    slot_budget = -1;
    EXPECT_EQ(RwCoreModuleRec::numInstances.get(c, rwTextureModule), count - 1);
    u32 g = RW_ENGINE + OFF_TEXTURE;
    // Both free lists must be gone as well, since a failed open has no matching close to release
    // them.
    EXPECT_EQ(RwTextureGlobals::textureFreeList.get(c, g), 0u);
    EXPECT_EQ(RwTextureGlobals::dictFreeList.get(c, g), 0u);
}

}  // namespace
