// Material effects: the record's layouts and resets, the copy, the
// render-state words, the per-effect setters with their references and the
// mends for missing records, bumped textures and their names, the stream
// sub-chunk, and the plug-in's extensions and pipes.
#include "support/game/main/rw/anim_fixture.h"
#include "game/main/rw/matfx/rpmatfx.h"

namespace {

using P = MatFXEffectPass;

// Drives the material-effects routines on bare guest memory: a material is just an address whose
// extension slot points to a 144-byte record. That record holds two 64-byte passes and, at 128,
// the effects number. Setting the effects creates the record and lays out its passes, and the
// setters, getters, clone and stream routines then work on the pass of their own type. The tests
// read the words back through P and follow texture ownership by reference counts and the fixture's
// list of destroyed textures.
constexpr u32 MAT = 0x00AB0000, MAT2 = 0x00AB0100, ATOMIC = 0x00AB0200, GEO = 0x00AB0300, OUT = 0x00AB0400;

// The plug-in is opened before the materials are initialised, and both start with an empty slot,
// so rec() gives 0 until effects are first set. make_texture hands out a texture with one
// reference, hence a count of 2 once a pass holds it as well.
class MatFXTest : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        open_matfx();
        for (u32 m : {MAT, MAT2}) call(c, 0, MatFXMaterialExtInit, m, 0, 0);
    }
    u32 rec(u32 m = MAT) { return matfx_record(c, m); }
    u32 set(u32 m, s32 effects) { return call<u32>(c, 0, RpMatFXMaterialSetEffects, m, effects); }
    s32 refs(u32 t) { return ld<s32>(c, t + 84); }
};

// ---- Record and layouts -------------------------------------------------------------

TEST_F(MatFXTest, EffectsLayOutPassesAndDefaults) {
    // t0 and t1 are the expected types of the two passes, with the blend and fog words of each.
    // Effects 3 is bump then environment, 6 is UV then dual, and 8 makes a record whose passes
    // both have type 0. The dual blend comes from default modes 5 and 6: 0x40 + 6 * 5 + 4 = 0x4A,
    // with 0x80 in the upper word.
    struct Case {
        s32 effects, t0, t1;
        u64 blend0, fog0, blend1, fog1;
    } cases[] = {
        {1, 1, 0, 0x8000000048ull, 0, 0, 0},
        {2, 2, 0, 0x8000000068ull, 0, 0, 0},
        {3, 1, 2, 0x8000000048ull, 0, 0x58, 0},
        {4, 4, 0, 0x8000000000ull | (0x40 + 6 * 5 + 4), 0x1000000, 0, 0},
        {5, 5, 0, 0, 0, 0, 0},
        {6, 5, 4, 0, 0, 0x8000000000ull | (0x40 + 6 * 5 + 4), 0x1000000},
        {8, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.effects);
        // Effects 0 clears the record between cases, so no word of the previous layout can pass
        // for a default of the next.
        ASSERT_EQ(set(MAT, 0), MAT);
        ASSERT_EQ(set(MAT, k.effects), MAT);
        u32 r = rec();
        EXPECT_EQ(ld<s32>(c, r + 128), k.effects);
        EXPECT_EQ(P::type.get(c, r), k.t0);
        // The second pass starts 64 bytes into the record.
        EXPECT_EQ(P::type.get(c, r + 64), k.t1);
        EXPECT_EQ(P::alphaBlend.get(c, r), k.blend0);
        EXPECT_EQ(P::fogColour.get(c, r), k.fog0);
        EXPECT_EQ(P::alphaBlend.get(c, r + 64), k.blend1);
        EXPECT_EQ(P::fogColour.get(c, r + 64), k.fog1);
    }
    // No record to be had: 0, the slot stays 0.
    call(c, 0, MatFXMaterialExtInit, MAT2, 0, 0);
    // MAT2 has no record, so setting its effects must allocate one; the free list's allocator is
    // swapped for one that returns 0.
    rwFreeListAllocFn.set(c, 0x000F3500);
    fake(0x000F3500, [](EeCtx* c) { ret(c, 0); });
    EXPECT_EQ(set(MAT2, 1), 0u);
    EXPECT_EQ(rec(MAT2), 0u);
}

TEST_F(MatFXTest, SwitchingReleasesTexturesAndKeepsSameEffects) {
    u32 base = make_texture("rock"), bump = make_texture("bmp");
    st<u32>(c, MAT, base);
    set(MAT, 1);
    u32 r = rec();
    u32 bumped = make_texture("rbomcpk");
    // Written straight into the pass, without counting: the pass takes over the single reference
    // each texture was made with, so releasing it destroys the texture.
    P::w8.set(c, r, bump);
    P::w4.set(c, r, bumped);
    set(MAT, 2);
    // The bumped texture goes before the bump map it was made from.
    EXPECT_EQ(destroyed, (std::vector<u32>{bumped, bump}));
    EXPECT_EQ(P::type.get(c, r), 2);
    EXPECT_EQ(P::w8.get(c, r), 0u);
    // Effects 4 again keeps the texture but puts the modes back to 5 and 6.
    set(MAT, 4);
    u32 dual = make_texture("dual");
    call(c, 0, RpMatFXMaterialSetDualTexture, MAT, dual);
    call(c, 0, RpMatFXMaterialSetDualBlendModes, MAT, 1, 2);
    // Modes 1 and 2 give 0x40 + 6 * 1 + 0 = 0x46 in the low byte; the 0x80 above it is unchanged.
    EXPECT_EQ(P::alphaBlend.get(c, r), 0x8000000000ull | (0x40 + 6 * 1 + 0));
    destroyed.clear();
    set(MAT, 4);
    EXPECT_TRUE(destroyed.empty());
    EXPECT_EQ(P::w0.get(c, r), dual);
    EXPECT_EQ(P::w4.get(c, r), 5u);
    EXPECT_EQ(P::w8.get(c, r), 6u);
    // A UV pass clears its matrix words; the matrices are not the pass's.
    set(MAT, 5);
    call(c, 0, RpMatFXMaterialSetUVTransformMatrices, MAT, 0x1000u, 0x2000u);
    set(MAT, 0);
    // Effects 0 wipes all 144 bytes, the effects number included, but the record itself stays
    // attached to the material for reuse.
    EXPECT_EQ(bytes(r, 144), std::vector<u8>(144, 0));
    EXPECT_EQ(rec(), r);
}

TEST_F(MatFXTest, CloneCopiesThePassesAndCountsReferences) {
    // A source without a record gives the copy none either, and the clone routine answers 0.
    EXPECT_EQ(call<u32>(c, 0, MatFXMaterialExtClone, MAT2, MAT, 0, 0), 0u);
    EXPECT_EQ(rec(MAT2), 0u);
    u32 bump = make_texture("bmp"), bumped = make_texture("bb");
    set(MAT, 3);
    u32 r = rec();
    P::w8.set(c, r, bump);
    P::w4.set(c, r, bumped);
    // A marker value: the copy's inverse width must come out as 0.0, not 0.25.
    P::invWidth.set(c, r, 0.25f);
    call(c, 0, RpMatFXMaterialSetBumpMapCoefficient, MAT, 0.5f);
    call(c, 0, RpMatFXMaterialSetBumpMapFrame, MAT, 0x7777u);
    u32 env = make_texture("env");
    call(c, 0, RpMatFXMaterialSetupEnvMap, MAT, env, 0x8888u, 7u, 0.75f);
    EXPECT_EQ(call<u32>(c, 0, MatFXMaterialExtClone, MAT2, MAT, 0, 0), MAT2);
    u32 d = rec(MAT2);
    EXPECT_EQ(P::w8.get(c, d), bump);
    EXPECT_EQ(P::w4.get(c, d), bumped);
    // One reference from make_texture, which the source pass took over, and one added by the
    // clone.
    EXPECT_EQ(refs(bump), 2);
    EXPECT_EQ(refs(bumped), 2);
    EXPECT_EQ(P::invWidth.get(c, d), 0.0f);
    EXPECT_EQ(call<float>(c, 0, RpMatFXMaterialGetBumpMapCoefficient, MAT2), 0.5f);
    EXPECT_EQ(call<u32>(c, 0, RpMatFXMaterialGetBumpMapFrame, MAT2), 0x7777u);
    EXPECT_EQ(call<u32>(c, 0, RpMatFXMaterialGetEnvMapTexture, MAT2), env);
    // Three holders here: the test, the source pass through the counting setter, and the copy.
    EXPECT_EQ(refs(env), 3);
    EXPECT_EQ(call<s32>(c, 0, RpMatFXMaterialGetEnvMapFrameBufferAlpha, MAT2), 7);
    // The frame-buffer alpha flag 7 is not 0, so the copy's environment blend is 0x58, the same as
    // with a flag of 1.
    EXPECT_EQ(P::alphaBlend.get(c, d + 64), 0x58u);
    EXPECT_EQ(call<float>(c, 0, RpMatFXMaterialGetEnvMapCoefficient, MAT2), 0.75f);
}

// ---- Render states ------------------------------------------------------------------

TEST_F(MatFXTest, RenderStatesPackAndPickTheirPass) {
    set(MAT, 4);
    u32 r = rec();
    // Modes 0 and 9 have no term of their own, and both come out as 5: 0x40 + 6 * 5 + 5 = 0x63.
    for (u32 mode : {0u, 9u}) {
        call(c, 0, RpMatFXMaterialSetDualBlendModes, MAT, mode, mode);
        EXPECT_EQ(P::alphaBlend.get(c, r) & 0xFF, 0x40u + 6 * 5 + 5) << mode;
    }
    EXPECT_EQ(call<u32>(c, 0, RpMatFXMaterialSkyRenderStateSet, MAT, 4, 1, 0x80000044u), 1u);
    // The state's top byte moves up to bit 32, where the GS ALPHA register keeps its fixed alpha:
    // 0x80000044 becomes 0x80 << 32 | 0x44. The getter below packs it back.
    EXPECT_EQ(P::alphaBlend.get(c, r), 0x8000000044ull);
    EXPECT_EQ(P::w4.get(c, r), 0u);  // modes cleared for the dual effect
    EXPECT_EQ(call<u32>(c, 0, RpMatFXMaterialSkyRenderStateGet, MAT, 4, 1, OUT), 1u);
    EXPECT_EQ(ld<u32>(c, OUT), 0x80000044u);
    call(c, 0, RpMatFXMaterialSkyRenderStateSet, MAT, 4, 2, 0xFFFFFFFFu);
    // Stored in a 64-bit word without sign extension, so the upper half stays 0.
    EXPECT_EQ(P::fogColour.get(c, r), 0xFFFFFFFFull);
    // A marker: state numbers 0 and 4 are refused, and a refused read must leave the output word
    // as it was.
    wr32(c, OUT, 0x1234);
    EXPECT_EQ(call<u32>(c, 0, RpMatFXMaterialSkyRenderStateSet, MAT, 4, 4, 1u), 0u);
    EXPECT_EQ(call<u32>(c, 0, RpMatFXMaterialSkyRenderStateGet, MAT, 4, 0, OUT), 0u);
    EXPECT_EQ(ld<u32>(c, OUT), 0x1234u);
    // Effects 3: the environment pass is pass 1; its blend follows the flag.
    set(MAT, 3);
    call(c, 0, RpMatFXMaterialSkyRenderStateSet, MAT, 2, 3, 0x55u);
    // State 3 is the test word, and it lands in the second pass because effect 2 sits there under
    // effects 3.
    EXPECT_EQ(P::test.get(c, r + 64), 0x55u);
    call(c, 0, RpMatFXMaterialSetEnvMapFrameBufferAlpha, MAT, 0);
    // A flag of 0 selects the blend of a plain environment material, 0x68 with 0x80 above it; any
    // flag other than 0 tried here gives 0x58.
    EXPECT_EQ(P::alphaBlend.get(c, r + 64), 0x8000000068ull);
    // No record: nothing stored, 0.
    EXPECT_EQ(call<u32>(c, 0, RpMatFXMaterialSkyRenderStateSet, MAT2, 1, 1, 1u), 0u);
    EXPECT_EQ(call<u32>(c, 0, RpMatFXMaterialSkyRenderStateGet, MAT2, 1, 1, OUT), 0u);
}

// ---- Setters and getters ------------------------------------------------------------------

TEST_F(MatFXTest, SettersWithoutTheirPassStoreNothing) {
    EXPECT_EQ(call<u32>(c, 0, RpMatFXMaterialSetBumpMapFrame, MAT, 1u), 0u);
    EXPECT_EQ(call<u32>(c, 0, RpMatFXMaterialGetEnvMapTexture, MAT), 0u);
    EXPECT_EQ(call<float>(c, 0, RpMatFXMaterialGetBumpMapCoefficient, MAT), 0.0f);
    set(MAT, 2);
    // An environment record has no dual or UV pass, so these setters answer 0 rather than write
    // into the pass that is there.
    EXPECT_EQ(call<u32>(c, 0, RpMatFXMaterialSetDualTexture, MAT, make_texture("x")), 0u);
    EXPECT_EQ(call<u32>(c, 0, RpMatFXMaterialSetUVTransformMatrices, MAT, 1u, 2u), 0u);
    EXPECT_EQ(call<u32>(c, 0, RpMatFXMaterialGetEffects, MAT), 2u);
    EXPECT_EQ(call<u32>(c, 0, RpMatFXMaterialGetEffects, MAT2), 0u);
    // The second pass of a record at address 0 would start at 0x40, so a write through a missing
    // record would show up here.
    EXPECT_EQ(ld<u32>(c, 0x40), 0u);  // nothing through address 0
}

TEST_F(MatFXTest, TextureReplacementKeepsCounts) {
    set(MAT, 2);
    u32 a = make_texture("a"), b = make_texture("b");
    call(c, 0, RpMatFXMaterialSetEnvMapTexture, MAT, a);
    EXPECT_EQ(refs(a), 2);
    call(c, 0, RpMatFXMaterialSetEnvMapTexture, MAT, a);
    // Setting the texture it already holds must leave the count at 2, neither gaining a reference
    // nor losing one.
    EXPECT_EQ(refs(a), 2);
    st<s32>(c, a + 84, 1);  // the pass's reference only
    call(c, 0, RpMatFXMaterialSetEnvMapTexture, MAT, b);
    // The pass held the last reference, so replacing a takes it to 0, while b goes from 1 to 2.
    EXPECT_EQ(refs(a), 0);
    EXPECT_EQ(refs(b), 2);
    // A 0 texture stores 0 and counts nothing.
    call(c, 0, RpMatFXMaterialSetEnvMapTexture, MAT, 0u);
    EXPECT_EQ(call<u32>(c, 0, RpMatFXMaterialGetEnvMapTexture, MAT), 0u);
    EXPECT_EQ(refs(b), 1);
    // Guest word 84 is where the count of a texture at address 0 would be.
    EXPECT_EQ(ld<u32>(c, 84), 0u);
    call(c, 0, RpMatFXMaterialSetEnvMapFrameBufferAlpha, MAT, 7);
    EXPECT_EQ(call<s32>(c, 0, RpMatFXMaterialGetEnvMapFrameBufferAlpha, MAT), 7);
    EXPECT_EQ(P::alphaBlend.get(c, rec()), 0x58u);
    set(MAT, 5);
    call(c, 0, RpMatFXMaterialSetUVTransformMatrices, MAT, 0x1000u, 0x2000u);
    put_words(OUT, {9, 9});
    call(c, 0, RpMatFXMaterialGetUVTransformMatrices, MAT, 0u, OUT + 4);
    // An output pointer of 0 is skipped, and the getter writes the second matrix to OUT + 4
    // without touching the word before it.
    EXPECT_EQ(ld<u32>(c, OUT), 9u);
    EXPECT_EQ(ld<u32>(c, OUT + 4), 0x2000u);
}

// ---- Bump maps and bumped textures -----------------------------------------------------

TEST_F(MatFXTest, BumpedNamesInterleaveUpToThirty) {
    // Letters are taken in turn from a and b, and when one name ends the rest of the other
    // follows: rock and bmp give r b o m c p, then k. Long names are cut at thirty letters, which
    // leaves room for the terminator in RenderWare's 32-byte names.
    struct Case {
        const char *a, *b, *want;
    } cases[] = {{"rock", "bmp", "rbomcpk"}, {"ab", "ab", "aabb"}, {"wood", "bump", "wbouomdp"},
                 {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", "ababababababababababababababab"},
                 {"", "xyz", "xyz"}};
    for (const Case& k : cases) {
        put_text(OUT, k.a);
        put_text(OUT + 64, k.b);
        matfx_bumped_name(c, OUT + 128, OUT, OUT + 64);
        EXPECT_EQ(text(OUT + 128), k.want);
    }
}

TEST_F(MatFXTest, SetBumpMapTextureSharesThroughTheDictionary) {
    u32 dict = 0x00AB0800;
    std::vector<std::string> lookups;
    // What the faked dictionary returns for a lookup. It starts empty, and adding a texture sets
    // it, so the second material finds what the first one made.
    u32 found = 0;
    fake(addr_of::RwTexDictionaryGetCurrent, [&](EeCtx* c) { ret(c, dict); });
    fake(addr_of::RwTexDictionaryFindNamedTexture, [&](EeCtx* c) {
        lookups.push_back(text(arg(c, 1)));
        ret(c, found);
    });
    fake(addr_of::RwTexDictionaryAddTexture, [&](EeCtx* c) {
        found = arg(c, 1);
        ret(c, arg(c, 1));
    });
    u32 made = make_texture("made", 128, 64);
    fake(
        addr_of::_rpMatFXTextureMaskCreate, [&](EeCtx* c) { ret(c, made); }, "_rpMatFXTextureMaskCreate");
    u32 base = make_texture("wood", 128, 64), bump = make_texture("bump");
    st<u32>(c, MAT, base);
    st<u32>(c, MAT2, base);
    set(MAT, 1);
    set(MAT2, 1);
    EXPECT_EQ(call<u32>(c, 0, RpMatFXMaterialSetBumpMapTexture, MAT, bump), MAT);
    EXPECT_EQ(lookups, std::vector<std::string>{"wbouomdp"});
    EXPECT_EQ(call<u32>(c, 0, RpMatFXMaterialGetBumpMapBumpedTexture, MAT), made);
    // The bumped texture is 128 wide.
    EXPECT_EQ(P::invWidth.get(c, rec()), 1.0f / 128);
    EXPECT_EQ(refs(bump), 2);
    call(c, 0, RpMatFXMaterialSetBumpMapTexture, MAT2, bump);
    // MAT holds the reference the new texture came with; finding it by name adds one for MAT2. The
    // mask is therefore built once for the pair.
    EXPECT_EQ(refs(made), 2);
    EXPECT_EQ(calls_to(addr_of::_rpMatFXTextureMaskCreate).size(), 1u);
    // 0: both released, the inverse width of the base (or 0.0 without one).
    call(c, 0, RpMatFXMaterialSetBumpMapTexture, MAT, 0u);
    EXPECT_EQ(P::w4.get(c, rec()), 0u);
    EXPECT_EQ(P::w8.get(c, rec()), 0u);
    EXPECT_EQ(P::invWidth.get(c, rec()), 1.0f / 128);
    st<u32>(c, MAT, 0);
    call(c, 0, RpMatFXMaterialSetBumpMapTexture, MAT, 0u);
    EXPECT_EQ(P::invWidth.get(c, rec()), 0.0f);
    // Textures without a raster (as a damaged stream can give) have no
    // width: nothing is read through a raster of 0 (whose "width" word at
    // guest 12 is set here), no bumped texture is made.
    u32 bare = make_texture("bare");
    st<u32>(c, bare, 0);
    // The real word at guest 12 is kept and put back afterwards, since other code shares this low
    // memory.
    u32 low = ld<u32>(c, 12);
    st<s32>(c, 12, 64);
    const size_t creations = calls_to(addr_of::_rpMatFXTextureMaskCreate).size();
    // The raster is missing first from the bump texture, then from the base. Both calls still
    // return the material, and the number of mask creations must not move.
    for (auto [b, t] : {std::pair{base, bare}, {bare, bump}}) {
        st<u32>(c, MAT, b);
        EXPECT_EQ(call<u32>(c, 0, RpMatFXMaterialSetBumpMapTexture, MAT, t), MAT);
        EXPECT_EQ(P::w4.get(c, rec()), 0u);
        EXPECT_EQ(calls_to(addr_of::_rpMatFXTextureMaskCreate).size(), creations);
    }
    call(c, 0, RpMatFXMaterialSetBumpMapTexture, MAT, 0u);
    EXPECT_EQ(P::invWidth.get(c, rec()), 0.0f);
    st<u32>(c, 12, low);
    // A failed creation: 0, the bump texture kept.
    found = 0;
    made = 0;
    st<u32>(c, MAT, base);
    EXPECT_EQ(call<u32>(c, 0, RpMatFXMaterialSetupBumpMap, MAT, bump, 0x99u, 0.5f), 0u);
    EXPECT_EQ(P::w8.get(c, rec()), bump);
    // The frame 0x99 was not stored: the set-up stops at the failed texture before it gets to the
    // frame and the coefficient.
    EXPECT_EQ(call<u32>(c, 0, RpMatFXMaterialGetBumpMapFrame, MAT), 0u);
}

TEST_F(MatFXTest, MaskCreationBuildsANamedTexture) {
    std::vector<std::string> log;
    // Fake images sit 0x100 bytes apart, each with its own stride of 4 bytes a pixel, but they
    // share one pixel block at 0x00AE0000. That lets the white fill be checked at a fixed address.
    u32 next_img = 0x00AD0000;
    fake(addr_of::RwImageCreate, [&](EeCtx* c) {
        log.push_back("create " + std::to_string(arg(c, 0)) + "x" + std::to_string(arg(c, 1)));
        u32 img = next_img;
        next_img += 0x100;
        put_words(img + 16, {4 * arg(c, 0), 0x00AE0000});
        ret(c, img);
    });
    fake(addr_of::RwImageAllocatePixels, [](EeCtx* c) { ret(c, arg(c, 0)); });
    for (auto [a, n] : {std::pair{addr_of::RwImageSetFromRaster, "from raster"},
                        {addr_of::RwImageResample, "resample"},
                        {addr_of::RwImageDestroy, "destroy"},
                        {addr_of::RwImageMakeMask, "mask"},
                        {addr_of::RwImageApplyMask, "apply"},
                        {addr_of::RwRasterSetFromImage, "raster from image"}})
        fake(a, [&log, n = std::string(n)](EeCtx* c) { log.push_back(n); ret(c, arg(c, 0)); });
    // The size, depth and format come back through the pointers in arguments 2 to 5; 0x0500 is the
    // format that has to reappear in the raster's flags.
    fake(addr_of::RwImageFindRasterFormat, [this](EeCtx* c) {
        put_words(arg(c, 2), {128});
        put_words(arg(c, 3), {64});
        put_words(arg(c, 4), {32});
        put_words(arg(c, 5), {0x0500});
        ret(c, arg(c, 0));
    });
    u32 raster_args[4] = {};
    fake(addr_of::RwRasterCreate, [&](EeCtx* c) {
        for (int i = 0; i < 4; i++) raster_args[i] = arg(c, i);
        ret(c, 0x00AF0000u);
    });
    u32 tex = 0x00AF1000;
    fake(addr_of::RwTextureCreate, [&](EeCtx* c) {
        // The upper half is a marker: the addressing and filter bits may change, the rest of the
        // flags word must survive.
        wr32(c, tex + 80, 0xABCD0000);
        ret(c, tex);
    });
    std::string name;
    fake(addr_of::RwTextureSetName, [&](EeCtx* c) {
        name = text(arg(c, 1));
        ret(c, arg(c, 0));
    });
    u32 base = make_texture("rock", 128, 64), bump = make_texture("bmp", 64, 64);
    wr8(c, ld<u32>(c, base) + 35, 0x80);  // mip-mapped
    wr32(c, base + 80, 0x1206);           // U 2, V 1, filter 6
    EXPECT_EQ(call<u32>(c, 0, _rpMatFXSetupBumpMapTexture, base, bump), tex);
    // The bump image is 64x64 and the base 128x64, so the bump is resampled to the base's size and
    // its first image freed at once. The mask is then made and applied, and the two images left
    // are destroyed after the raster is filled: three created, three destroyed.
    EXPECT_EQ(log, (std::vector<std::string>{"create 64x64", "from raster", "create 128x64", "from raster",
                                              "create 128x64", "resample", "destroy", "mask", "apply",
                                              "raster from image", "destroy", "destroy"}));
    // 0x0500 from the format query with 0x9000 added, because the base raster is mip-mapped.
    EXPECT_EQ(raster_args[3], 0x9500u);
    // Filter 6 comes across, but the base's U and V modes differ (2 and 1), so the addressing byte
    // is 0. Below, the bump's equal modes 3 and 3 are carried over whole.
    EXPECT_EQ(ld<u32>(c, tex + 80), 0xABCD0006u);
    EXPECT_EQ(name, "rbomcpk");
    // No base texture: white pixels, the bump's size, no resampling.
    log.clear();
    wr32(c, bump + 80, 0x3302);
    EXPECT_EQ(call<u32>(c, 0, _rpMatFXTextureMaskCreate, 0u, bump), tex);
    EXPECT_EQ(std::count(log.begin(), log.end(), "resample"), 0);
    EXPECT_EQ(ld<u32>(c, 0x00AE0000), 0xFFFFFFFFu);
    EXPECT_EQ(ld<u32>(c, tex + 80), 0xABCD3302u);
    // With no base, the bump's name is interleaved with itself.
    EXPECT_EQ(name, "bbmmpp");
    // An image that cannot be made: 0.
    fake(addr_of::RwImageCreate, [](EeCtx* c) { ret(c, 0); });
    EXPECT_EQ(call<u32>(c, 0, _rpMatFXTextureMaskCreate, base, bump), 0u);
}

// ---- Stream sub-chunk -------------------------------------------------------------------

class MatFXStreamTest : public MatFXTest {
protected:
    // The fakes stand in for RenderWare's texture streaming and pass the texture's guest address
    // as the chunk's data. A round trip can then compare addresses instead of texture contents.
    void SetUp() override {
        MatFXTest::SetUp();
        // Textures stream as a TEXTURE chunk of 4 bytes: the texture's address.
        fake(addr_of::RwTextureStreamGetSize, [](EeCtx* c) { ret(c, 4); });
        fake(addr_of::RwTextureStreamWrite, [](EeCtx* c) {
            u32 t = arg(c, 0), s = arg(c, 1);
            GuestFrame f(c, 16);
            // A 12-byte chunk header (type 6, length 4, version) and then the 4 bytes of data, 16
            // in all.
            put_words_at(c, f.addr(), {6, 4, 0x1803FFFF, t});
            ret(c, call<u32>(c, 0, addr_of::RwStreamWrite, s, f.addr(), 16u) ? 1u : 0u);
        });
        fake(addr_of::RwTextureStreamRead, [this](EeCtx* c) {
            GuestFrame f(c, 16);
            // Reads just the data word: the caller has already consumed the chunk header when it
            // gets here.
            call(c, 0, addr_of::RwStreamRead, arg(c, 0), f.addr(), 4u);
            u32 t = ld<u32>(c, f.addr());
            // 0xBAD marks a texture that cannot be loaded; the error code raised is chosen by the
            // test.
            if (t == 0xBAD) {
                raise(1, texture_error);
                return ret(c, 0);
            }
            // A texture that was read carries a reference for its new owner, as a freshly loaded
            // one would.
            matfx_add_ref(c, t);
            ret(c, t);
        });
    }
    static void put_words_at(EeCtx* c, u32 a, std::initializer_list<u32> w) {
        for (u32 x : w) wr32(c, a, x), a += 4;
    }
    std::vector<u8> write(u32 m) {
        u32 s = open_memory_write();
        EXPECT_EQ(call<u32>(c, 0, MatFXMaterialExtWrite, s, 0, m, 0), s);
        return written(s);
    }
    u32 size(u32 m) { return call<u32>(c, 0, MatFXMaterialExtSize, m, 0, 0); }
    s32 texture_error = 22;
};

TEST_F(MatFXStreamTest, SizesAndRoundTripsPerEffect) {
    EXPECT_EQ(size(MAT), 0u);
    set(MAT, 2);
    // Six words: the effects number, the pass type, the coefficient, the frame-buffer alpha flag,
    // a texture flag of 0, and the type of the empty second pass.
    EXPECT_EQ(size(MAT), 24u);
    set(MAT, 5);
    // A UV pass writes nothing but its type; its matrix pointers do not go into the stream. That
    // leaves the effects number and two pass types.
    EXPECT_EQ(size(MAT), 12u);
    EXPECT_EQ(write(MAT).size(), 12u);
    set(MAT, 0);
    EXPECT_EQ(size(MAT), 0u);

    // Bump: the coefficient goes out as set, comes back negated in the record.
    u32 base = make_texture("rock", 32), bump = make_texture("bmp"), bumped = make_texture("rbomcpk", 32);
    st<u32>(c, MAT, base);
    set(MAT, 1);
    P::w8.set(c, rec(), bump);
    P::w4.set(c, rec(), bumped);
    call(c, 0, RpMatFXMaterialSetBumpMapCoefficient, MAT, 0.5f);
    std::vector<u8> data = write(MAT);
    ASSERT_EQ(data.size(), size(MAT));
    // 56 bytes: the effects number, the pass type, the coefficient, two textures of 20 (a 4-byte
    // flag and a 16-byte chunk), and the second pass's type.
    EXPECT_EQ(data.size(), 4u + 4 + 4 + 20 + 20 + 4);
    // The coefficient follows the effects number and pass type, so it starts at byte 8, low byte
    // first.
    u32 coef_bits = data[8] | data[9] << 8 | data[10] << 16 | (u32)data[11] << 24;
    EXPECT_EQ(coef_bits, float_bits(0.5f));
    ASSERT_NE(call<u32>(c, 0, MatFXMaterialExtRead, open_memory_read(data), (u32)data.size(), MAT2, 0), 0u);
    u32 r2 = rec(MAT2);
    EXPECT_EQ(P::w4.get(c, r2), bumped);
    EXPECT_EQ(P::w8.get(c, r2), bump);
    EXPECT_EQ(ld<float>(c, r2 + 12), -0.5f);
    // The width is not among the 56 bytes; reading works it out again from the texture, which is
    // 32 wide.
    EXPECT_EQ(P::invWidth.get(c, r2), 1.0f / 32);

    // Environment and dual round trips.
    set(MAT, 2);
    u32 env = make_texture("env");
    call(c, 0, RpMatFXMaterialSetupEnvMap, MAT, env, 0u, 1u, 0.25f);
    data = write(MAT);
    set(MAT2, 0);
    ASSERT_NE(call<u32>(c, 0, MatFXMaterialExtRead, open_memory_read(data), (u32)data.size(), MAT2, 0), 0u);
    EXPECT_EQ(call<u32>(c, 0, RpMatFXMaterialGetEnvMapTexture, MAT2), env);
    EXPECT_EQ(call<float>(c, 0, RpMatFXMaterialGetEnvMapCoefficient, MAT2), 0.25f);
    EXPECT_EQ(call<s32>(c, 0, RpMatFXMaterialGetEnvMapFrameBufferAlpha, MAT2), 1);
    set(MAT, 4);
    u32 dual = make_texture("dual");
    call(c, 0, RpMatFXMaterialSetupDualTexture, MAT, dual, 3u, 4u);
    data = write(MAT);
    set(MAT2, 0);
    ASSERT_NE(call<u32>(c, 0, MatFXMaterialExtRead, open_memory_read(data), (u32)data.size(), MAT2, 0), 0u);
    EXPECT_EQ(call<u32>(c, 0, RpMatFXMaterialGetDualTexture, MAT2), dual);
    put_words(OUT, {0, 0});
    call(c, 0, RpMatFXMaterialGetDualBlendModes, MAT2, OUT, OUT + 4);
    EXPECT_EQ(ld<u32>(c, OUT), 3u);
    EXPECT_EQ(ld<u32>(c, OUT + 4), 4u);
}

TEST_F(MatFXStreamTest, TextureErrorsAndMismatchedPasses) {
    // Effects 2 with a texture that cannot be loaded (error 22): tolerated.
    std::vector<u8> s;
    // Effects 2, pass type 2, coefficient 1.0, alpha flag 0, texture flag 1, then a texture chunk
    // holding the 0xBAD marker, and 0 for the second pass.
    for (u32 w : {2u, 2u, float_bits(1.0f), 0u, 1u, 6u, 4u, 0x1803FFFFu, 0xBADu, 0u}) word(s, w);
    EXPECT_NE(call<u32>(c, 0, MatFXMaterialExtRead, open_memory_read(s), (u32)s.size(), MAT, 0), 0u);
    EXPECT_EQ(call<u32>(c, 0, RpMatFXMaterialGetEnvMapTexture, MAT), 0u);
    EXPECT_EQ(error(), NO_ERROR);
    // Another code fails the read with the error pending.
    texture_error = 5;
    // The same bytes as before; the error code alone decides whether the read goes on without the
    // texture or gives up.
    EXPECT_EQ(call<u32>(c, 0, MatFXMaterialExtRead, open_memory_read(s), (u32)s.size(), MAT2, 0), 0u);
    EXPECT_EQ(error(), (RwError{1, 5}));
    // Effects 2 followed by a bump pass: refused, nothing stored at 0.
    std::vector<u8> bad;
    for (u32 w : {2u, 1u, float_bits(1.0f), 0u, 0u, 0u}) word(bad, w);
    set(MAT, 0);
    EXPECT_EQ(call<u32>(c, 0, MatFXMaterialExtRead, open_memory_read(bad), (u32)bad.size(), MAT, 0), 0u);
    // A bump pass looked up and not found gives address 0, and its word at 4 would land here.
    EXPECT_EQ(ld<u32>(c, 4), 0u);
    // The field helpers.
    u32 t = make_texture("t");
    // The 4-byte flag and the 16-byte chunk; for no texture the flag alone is written.
    EXPECT_EQ(call<u32>(c, 0, _rpMatFXStreamSizeTexture, t), 20u);
    EXPECT_EQ(call<u32>(c, 0, _rpMatFXStreamSizeTexture, 0u), 4u);
    u32 out = open_memory_write();
    EXPECT_EQ(call<u32>(c, 0, _rpMatFXStreamWriteTexture, out, t), out);
    wr32(c, OUT, 0xFFFF);
    u32 in = open_memory_read(written(out));
    EXPECT_EQ(call<u32>(c, 0, _rpMatFXStreamReadTexture, in, OUT), in);
    EXPECT_EQ(ld<u32>(c, OUT), t);
}

// ---- Plug-in ------------------------------------------------------------------------------

TEST_F(MatFXTest, ExtensionsStreamsAndPipes) {
    // The free list stays while an open is outstanding.
    ASSERT_EQ(call<u32>(c, 0, MatFXModuleOpen, RW_ENGINE, 0, 0), RW_ENGINE);
    // The fixture opened the plug-in once and this test once more, so the first close leaves the
    // list in place. The record is released before the second close, which destroys the list it
    // came from.
    call(c, 0, MatFXModuleClose, RW_ENGINE, 0, 0);
    EXPECT_NE(MatFXFreeList.get(c), 0u);
    set(MAT, 1);
    call(c, 0, MatFXMaterialExtRelease, MAT, 0, 0);
    EXPECT_EQ(rec(), 0u);
    call(c, 0, MatFXModuleClose, RW_ENGINE, 0, 0);
    EXPECT_EQ(MatFXFreeList.get(c), 0u);

    // The answer carries the requested pipe id in its low bits, so the pipe stored in an object
    // shows which id was asked for.
    fake(addr_of::RpPDSGetPipe, [](EeCtx* c) { ret(c, 0x60000000u | arg(c, 0)); });
    st<u32>(c, ATOMIC + 24, GEO);
    call(c, 0, MatFXAtomicExtInit, ATOMIC, 0, 0);
    EXPECT_EQ(call<u32>(c, 0, MatFXAtomicExtSize, ATOMIC, 0, 0), 0u);
    calls.clear();
    EXPECT_EQ(call<u32>(c, 0, RpMatFXAtomicEnableEffects, ATOMIC), ATOMIC);
    EXPECT_EQ(call<u32>(c, 0, RpMatFXAtomicEnableEffects, ATOMIC), ATOMIC);
    // The second enable finds the flag already set and does not fetch the pipe again.
    EXPECT_EQ(calls_to(addr_of::RpPDSGetPipe).size(), 1u);
    EXPECT_EQ(ld<u32>(c, ATOMIC + 108), 0x6001100Du);
    EXPECT_EQ(call<s32>(c, 0, RpMatFXAtomicQueryEffects, ATOMIC), 1);
    u32 out = open_memory_write();
    EXPECT_EQ(call<u32>(c, 0, MatFXAtomicExtWrite, out, 4, ATOMIC, 0), out);
    EXPECT_EQ(written(out), (std::vector<u8>{1, 0, 0, 0}));
    // Reading a flag of 0 leaves the pipe; reading 5 enables (bit 0x80: 0x1100E).
    u32 a2 = ATOMIC + 0x100;
    st<u32>(c, a2 + 24, GEO);
    wr32(c, GEO + 8, 0x80);
    call(c, 0, MatFXAtomicExtInit, a2, 0, 0);
    // A marker pipe: a streamed flag of 0 must leave it untouched.
    st<u32>(c, a2 + 108, 0x42);
    call(c, 0, MatFXAtomicExtRead, open_memory_read({0, 0, 0, 0}), 4, a2, 0);
    EXPECT_EQ(ld<u32>(c, a2 + 108), 0x42u);
    call(c, 0, MatFXAtomicExtRead, open_memory_read({5, 0, 0, 0}), 4, a2, 0);
    EXPECT_EQ(ld<u32>(c, a2 + 108), 0x6001100Eu);
    call(c, 0, MatFXAtomicExtClone, ATOMIC + 0x200, a2, 0, 0);
    // The stream held 5, yet the clone's flag is 1: the value counts as on or off and is not
    // copied as a number.
    EXPECT_EQ(ld<s32>(c, ATOMIC + 0x200 + MATFX_ATOMIC_OFFSET), 1);
    // Sectors follow their world's bit 0x80.
    u32 sector = 0x00AB0600, world = 0x00AB0700;
    fake(addr_of::RpWorldSectorGetWorld, [](EeCtx* c) { ret(c, 0x00AB0700u); });
    wr32(c, world + 8, 0x80);
    call(c, 0, MatFXSectorExtInit, sector, 0, 0);
    call(c, 0, RpMatFXWorldSectorEnableEffects, sector);
    EXPECT_EQ(ld<u32>(c, sector + 124), 0x60011010u);
    // Replaces the first word of the id table, the one that pipeline number 1 reads.
    put_words(MatFXSkyPipeIds, {0x1100F});
    EXPECT_EQ(call<u32>(c, 0, RpMatFXGetSkyPipeline, 1), 0x6001100Fu);

    // Offsets handed out by the seven registration calls, in the order of regs. The fakes read
    // this vector when called, so changing an entry makes that one registration fail on the next
    // attach.
    std::vector<s32> answers(7, 0x10);
    const u32 regs[] = {addr_of::RwEngineRegisterPlugin,           addr_of::RpMaterialRegisterPlugin,
                        addr_of::RpMaterialRegisterPluginStream,   addr_of::RpAtomicRegisterPlugin,
                        addr_of::RpAtomicRegisterPluginStream,     addr_of::RpWorldSectorRegisterPlugin,
                        addr_of::RpWorldSectorRegisterPluginStream};
    for (u32 i = 0; i < 7; i++) fake(regs[i], [&answers, i](EeCtx* c) { ret(c, answers[i]); });
    EXPECT_EQ(call<u32>(c, 0, RpMatFXPluginAttach), 1u);
    // Entry 3 is RpAtomicRegisterPlugin; its -1 must fail the whole attach and is left in the
    // atomic offset.
    answers[3] = -1;
    EXPECT_EQ(call<u32>(c, 0, RpMatFXPluginAttach), 0u);
    EXPECT_EQ(MatFXAtomicExtOffset.get(c), -1);
}

}  // namespace
