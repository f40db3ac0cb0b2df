// Texture and dictionary slots: slot choice, the four kinds, their
// clean-up on every failing step, locks, deletion and material textures.
#include <map>

#include "support/game/main/b3d/b3d_fixture.h"

// Runs the texture-slot and dictionary-slot calls against fakes of the graphics library. A logged
// fake appends its name to log and returns its entry in answer, so a test makes one step fail by
// setting that entry to 0 and then reads from log which clean-up followed. SetUp runs the base
// fixture and init before it places the fakes, the image header and the data block. The tests then
// compare return values, the slot records found through t, and the arguments that calls_to
// recorded.
class TextureTest : public B3DFixture {
protected:
    // Pool sizes for init. Index 5 gives 3 dictionary cells, so dictionary 3 is outside; index 0
    // gives 2 scene cells; the texture pool has 4 slots, 0 to 3.
    static constexpr std::array<s32, 12> COUNTS = {2, 4, 4, 0, 4, 3, 4, 4, 16, 2, 2, 16};
    static constexpr u32 IMAGE = 0x00A10000, TEX = 0x00A10100;
    std::map<std::string, u32> answer;  // what each fake returns (0 = fail)
    std::vector<std::string> log;
    u32 raster_next = 0x00A20000;
    u32 data = 0;

    void SetUp() override {
        B3DFixture::SetUp();
        init(COUNTS);
        answer = {{"Find", 1}, {"Image", IMAGE}, {"Raster", 1}, {"FromImage", 1}, {"Texture", TEX},
                  {"TexDestroy", 1}, {"RasterDestroy", 1}, {"Dict", 0x00A30000}, {"DictDestroy", 1}};
        put_words(IMAGE, {0, 640, 1, 8});  // flags, width, height, depth
        // With pass_through the fake returns its first argument, so the caller gets back the same
        // non-zero handle it passed in and goes on as after a success.
        auto logged = [this](u32 addr, const char* n, bool pass_through = false) {
            std::string s = n;
            fake(addr, [this, s, pass_through](EeCtx* c) {
                log.push_back(s);
                // A name without an entry yields 0 here, because the map's operator[] inserts a
                // zero; ImageDestroy is answered that way.
                ret(c, pass_through ? arg(c, 0) : answer[s]);
            });
        };
        logged(addr_of::RwStreamFindChunk, "Find");
        logged(addr_of::RwImageStreamRead, "Image");
        logged(addr_of::RwRasterSetFromImage, "FromImage");
        logged(addr_of::RwImageDestroy, "ImageDestroy");
        logged(addr_of::RwTextureCreate, "Texture");
        logged(addr_of::RwTextureDestroy, "TexDestroy");
        logged(addr_of::RwRasterDestroy, "RasterDestroy");
        logged(addr_of::RwTexDictionarySetCurrent, "Current", true);
        logged(addr_of::RwRasterSubRaster, "Sub", true);
        logged(addr_of::RpSkyTexCacheRasterLock, "Lock", true);
        logged(addr_of::RwTexDictionaryStreamRead, "Dict");
        logged(addr_of::RwTexDictionaryDestroy, "DictDestroy");
        logged(addr_of::RpWorldForAllMaterials, "WorldMaterials", true);
        logged(addr_of::RpClumpForAllAtomics, "ClumpAtomics", true);
        fake(addr_of::RwRasterCreate, [this](EeCtx* c) {
            log.push_back("Raster");
            // The Raster answer only decides between success and failure; the handle itself comes
            // from raster_next.
            if (!answer["Raster"]) return ret(c, 0u);
            // Steps before returning, so the first handle is 0x00A20100 and no two rasters share
            // one. The deletion tests rely on that to tell the Z raster from the main one.
            ret(c, raster_next += 0x100);
        });
        // The sampling word starts with filter code 2 in its low byte. Filter 0 writes 1, so the
        // later 0x1101 shows that the call really changed it.
        wr32(c, TEX + 80, 0x00001102);
        std::vector<u8> bytes_;
        chunk(bytes_, 0x18, 4);
        word(bytes_, 0);
        data = block_of(bytes_);
    }
    // Puts the slot first for short calls, while the called function takes it last. Slot -1 asks
    // for the first free slot and depth -1 for the image's own depth.
    s32 image(s32 slot, s32 depth = -1, s32 addr = 0, s32 filter = 0) {
        return call<s32>(c, 0, addr_of::B3D_SetImageTexture, data, addr, filter, depth, slot);
    }
    u32 t(s32 n) { return texture(n); }
};

TEST_F(TextureTest, ImageTextureFromMemory) {
    EXPECT_EQ(image(-1), 0);
    u32 r = t(0);
    EXPECT_EQ(B3DTexture::kind.get(c, r), 0);
    EXPECT_EQ(B3DTexture::width.get(c, r), 1024);  // 640 rounded up
    EXPECT_EQ(B3DTexture::height.get(c, r), 2);    // 1 rounded up
    EXPECT_EQ(B3DTexture::texture.get(c, r), TEX);
    EXPECT_EQ(B3DTexture::releaseLayer.get(c, r), -1);
    // The image is destroyed as soon as the raster is filled and before the texture is made, so a
    // failing texture step has only the raster left to undo.
    EXPECT_EQ(log, (std::vector<std::string>{"Current", "Find", "Image", "Raster", "FromImage", "ImageDestroy",
                                             "Texture"}));
    // Depth -1 took the image's 8: flags 0x2504.
    EXPECT_EQ(calls_to(addr_of::RwRasterCreate)[0].a[2], 8u);
    EXPECT_EQ(calls_to(addr_of::RwRasterCreate)[0].a[3], 0x2504u);
    EXPECT_EQ(rd32(c, TEX + 80), 0x00001101u);
    // The next free slot.
    EXPECT_EQ(image(-1), 1);
}

TEST_F(TextureTest, DepthFlagsAndSampling) {
    // The last pair is a depth with no flags of its own: 12 gets the same 0x0504 as 32.
    const std::pair<s32, u32> depths[] = {{4, 0x4504}, {8, 0x2504}, {16, 0x0104}, {24, 0x0604}, {32, 0x0504},
                                          {12, 0x0504}};
    s32 n = 0;
    for (auto& [d, flags] : depths) {
        // Emptied on every round so that index 0 below is this round's raster.
        calls.clear();
        wr32(c, TEX + 80, 0x00001101);
        // Six depths share four slots, in the order 0, 1, 2, 3, 0, 1. The delete at the end of the
        // round is what makes slots 0 and 1 free again.
        ASSERT_EQ(call<s32>(c, 0, B3D_MakeNullTexture, d, 16, 16, 7, 5, n % 4), n % 4) << d;
        EXPECT_EQ(calls_to(addr_of::RwRasterCreate)[0].a[3], flags) << d;
        EXPECT_EQ(rd32(c, TEX + 80), 0x00001102u);  // address 7 leaves 0x11, filter 5 gives 2
        call(c, 0, addr_of::B3D_DelTexture, n % 4);
        n++;
    }
    // Starting from zero, both bytes must come from the call: address 1 gives 0x33 and filter 0
    // gives 1, together 0x3301.
    wr32(c, TEX + 80, 0);
    call<s32>(c, 0, B3D_MakeNullTexture, 8, 16, 16, 1, 0, 0);
    EXPECT_EQ(rd32(c, TEX + 80), 0x00003301u);
    EXPECT_EQ(B3DTexture::kind.get(c, t(0)), 3);
}

TEST_F(TextureTest, SlotChoice) {
    // A non-zero raster is enough to mark a slot as used; 0x100 is a mere marker that no call here
    // follows.
    for (s32 n = 0; n < 4; n++) B3DTexture::raster.set(c, t(n), 0x100);
    log.clear();
    EXPECT_EQ(image(-1), -1);
    // A full pool is noticed before the first library call, so there is nothing to undo.
    EXPECT_TRUE(log.empty());
    B3DTexture::raster.set(c, t(2), 0);
    B3DTexture::texture.set(c, t(2), 0x200);
    EXPECT_EQ(image(2), -1);  // a texture left in the slot
    EXPECT_EQ(image(4), -1);  // outside the pool
    EXPECT_EQ(call<u32>(c, 0, addr_of::B3D_GetTexture, 4), 0u);
    EXPECT_EQ(call<u32>(c, 0, addr_of::B3D_GetTexture, 3), t(3));
    // For the lookup -1 is simply out of range; it does not stand for a free slot as it does when
    // a texture is made.
    EXPECT_EQ(call<u32>(c, 0, addr_of::B3D_GetTexture, -1), 0u);
}

TEST_F(TextureTest, ImageFailuresUndoEverything) {
    // tail lists the calls expected after the failing step, in order. Only what exists by then is
    // undone: nothing before the image is read, the image once it is, and the raster once that is
    // made.
    struct Case {
        const char* fail;
        std::vector<std::string> tail;
    } cases[] = {
        {"Find", {}},
        {"Image", {}},
        {"Raster", {"ImageDestroy"}},
        {"FromImage", {"ImageDestroy", "RasterDestroy"}},
        {"Texture", {"RasterDestroy"}},
    };
    for (auto& k : cases) {
        answer[k.fail] = 0;
        log.clear();
        EXPECT_EQ(image(1), -1) << k.fail;
        // Both fields must be zero again, or the next round would find slot 1 taken and fail for
        // the wrong reason.
        EXPECT_EQ(B3DTexture::raster.get(c, t(1)), 0u) << k.fail;
        EXPECT_EQ(B3DTexture::texture.get(c, t(1)), 0u) << k.fail;
        auto at = std::find(log.begin(), log.end(), k.fail);
        // Must stop the test here, since at + 1 below would step past the end of log.
        ASSERT_NE(at, log.end()) << k.fail;
        EXPECT_EQ(std::vector<std::string>(at + 1, log.end()), k.tail) << k.fail;
        // Puts back a working answer so that the next case fails at its own step only. The
        // comparison goes through std::string to compare text, not pointers.
        answer[k.fail] = k.fail == std::string("Image") ? IMAGE : k.fail == std::string("Texture") ? TEX : 1;
    }
}

TEST_F(TextureTest, CameraTextureAndItsZFailure) {
    EXPECT_EQ(call<s32>(c, 0, B3D_MakeCameraTexture, 32, 100, 60, 0, 1, -1), 0);
    EXPECT_EQ(B3DTexture::kind.get(c, t(0)), 1);
    EXPECT_NE(B3DTexture::zRaster.get(c, t(0)), 0u);
    EXPECT_EQ(B3DTexture::width.get(c, t(0)), 128);
    EXPECT_EQ(B3DTexture::height.get(c, t(0)), 64);
    // The main raster is created first with flags 5, the Z raster second with flags 1.
    EXPECT_EQ(calls_to(addr_of::RwRasterCreate)[0].a[3], 5u);
    EXPECT_EQ(calls_to(addr_of::RwRasterCreate)[1].a[3], 1u);
    // The Z raster refused: the texture (and with it the raster) destroyed.
    int n = 0;
    // This fake replaces the logged one, so Raster is missing from the log expected below. The
    // count starts at zero, making the second creation from here on, the Z raster, the one that
    // fails.
    fake(addr_of::RwRasterCreate, [&](EeCtx* c) { ret(c, ++n == 2 ? 0u : 0x00A28000u); });
    log.clear();
    EXPECT_EQ(call<s32>(c, 0, B3D_MakeCameraTexture, 32, 100, 60, 0, 1, 1), -1);
    // No RasterDestroy may follow: the raster goes with its texture, and a separate call would
    // destroy it twice.
    EXPECT_EQ(log, (std::vector<std::string>{"Current", "Texture", "TexDestroy"}));
    EXPECT_EQ(B3DTexture::raster.get(c, t(1)), 0u);
    EXPECT_EQ(B3DTexture::texture.get(c, t(1)), 0u);
}

TEST_F(TextureTest, SubRasterAndItsDeletion) {
    // Parents for the two sub-rasters: the main one is cut from the display raster, the Z one from
    // the Z raster.
    B3DDisplayRaster.set(c, 0x00A40000);
    B3DZRaster.set(c, 0x00A40100);
    EXPECT_EQ(call<s32>(c, 0, B3D_MakeSubRaster, 8, 16, 320, 224, 2), 2);
    u32 r = t(2);
    EXPECT_EQ(B3DTexture::kind.get(c, r), 2);
    EXPECT_EQ(B3DTexture::texture.get(c, r), 0u);
    auto sub = calls_to(addr_of::RwRasterSubRaster);
    ASSERT_EQ(sub.size(), 2u);
    EXPECT_EQ(sub[0].a[1], 0x00A40000u);
    EXPECT_EQ(sub[1].a[1], 0x00A40100u);
    // The third argument is the address of a rectangle; its width lies 8 bytes in, after the two
    // origin words.
    EXPECT_EQ(rd32(c, (u32)sub[0].a[2] + 8), 320u);
    // Read before the delete, which clears the slot's fields.
    u32 z = B3DTexture::zRaster.get(c, r), ras = B3DTexture::raster.get(c, r);
    // Unlocking a kind-2 slot is refused and keeps the lock.
    B3DTexture::cacheLocked.set(c, r, 1);
    EXPECT_EQ(call<s32>(c, 0, B3D_UnlockTexture, 2), -1);
    EXPECT_EQ(B3DTexture::cacheLocked.get(c, r), 1);
    calls.clear();
    EXPECT_EQ(call<s32>(c, 0, addr_of::B3D_DelTexture, 2), 1);
    auto d = calls_to(addr_of::RwRasterDestroy);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].a[0], z);
    EXPECT_EQ(d[1].a[0], ras);
    // The kind outlives the deletion, so it cannot tell whether a slot is in use; the cleared
    // raster does, and the second delete is refused.
    EXPECT_EQ(B3DTexture::kind.get(c, r), 2);
    EXPECT_EQ(B3DTexture::cacheLocked.get(c, r), 0);
    EXPECT_EQ(B3DTexture::raster.get(c, r), 0u);
    EXPECT_EQ(call<s32>(c, 0, addr_of::B3D_DelTexture, 2), -1);
}

TEST_F(TextureTest, UnlockAndFailedDelete) {
    call<s32>(c, 0, B3D_MakeNullTexture, 8, 16, 16, 0, 0, 0);
    u32 r = t(0);
    EXPECT_EQ(call<s32>(c, 0, B3D_UnlockTexture, 0), -1);  // not locked
    B3DTexture::cacheLocked.set(c, r, 1);
    EXPECT_EQ(call<s32>(c, 0, B3D_UnlockTexture, 0), 1);
    EXPECT_EQ(B3DTexture::cacheLocked.get(c, r), 0);
    // Unlocking uses the lock call itself, with 0 as second argument.
    EXPECT_EQ(calls_to(addr_of::RpSkyTexCacheRasterLock).back().a[1], 0u);
    // A failing texture destroy leaves the slot in use.
    answer["TexDestroy"] = 0;
    EXPECT_EQ(call<s32>(c, 0, addr_of::B3D_DelTexture, 0), -1);
    // The record stays whole after the failure, which lets the second delete below succeed.
    EXPECT_NE(B3DTexture::raster.get(c, r), 0u);
    answer["TexDestroy"] = 1;
    B3DTexture::releaseLayer.set(c, r, 3);
    EXPECT_EQ(call<s32>(c, 0, addr_of::B3D_DelTexture, 0), 1);
    EXPECT_EQ(B3DTexture::releaseLayer.get(c, r), -1);
}

TEST_F(TextureTest, MaterialTextures) {
    call<s32>(c, 0, B3D_MakeNullTexture, 8, 16, 16, 0, 0, 1);
    B3DModel::clump.set(c, model(2), 0x00A50000);
    EXPECT_EQ(call<s32>(c, 0, B3D_TextureSetModelMaterial, 2, 7, 1), 1);
    auto a = calls_to(addr_of::RpClumpForAllAtomics);
    ASSERT_EQ(a.size(), 1u);
    // The fake walk never runs the callback, so this checks which callback is handed over, not its
    // effect on materials.
    EXPECT_EQ(a[0].a[1], addr_of::B3D_AtomicSetKeyMaterialTextureCB);
    EXPECT_EQ(calls_to(addr_of::RpClumpForAllAtomics).size(), 1u);
    EXPECT_EQ(call<s32>(c, 0, B3D_TextureSetModelMaterial, 3, 7, 1), -1);  // no clump
    EXPECT_EQ(call<s32>(c, 0, B3D_TextureSetModelMaterial, 2, 7, 0), -1);  // no raster
    B3DTexture::raster.set(c, t(3), 0x100);
    B3DTexture::kind.set(c, t(3), 2);
    EXPECT_EQ(call<s32>(c, 0, B3D_TextureSetModelMaterial, 2, 7, 3), -1);  // a window
    wr32(c, cell(0, 1), 0x00A60000);
    EXPECT_EQ(call<s32>(c, 0, B3D_TextureSetSceneMaterial, 1, 9, 1), 1);
    EXPECT_EQ(calls_to(addr_of::RpWorldForAllMaterials)[0].a[1], addr_of::B3D_MaterialSetKeyTextureCB);
    EXPECT_EQ(call<s32>(c, 0, B3D_TextureSetSceneMaterial, 2, 9, 1), -1);
    // Slot 0 is inside the pool but holds no world, while slot 2 above is outside it.
    EXPECT_EQ(call<s32>(c, 0, B3D_TextureSetSceneMaterial, 0, 9, 1), -1);
}

TEST_F(TextureTest, Dictionaries) {
    EXPECT_EQ(call<s32>(c, 0, B3D_SetTextureDictionary, data, -1), 0);
    EXPECT_EQ(rd32(c, cell(5, 0)), 0x00A30000u);
    // The dictionary call searches for chunk type 0x16. The data block holds 0x18, which passes
    // only because the faked search does not look at it.
    EXPECT_EQ(calls_to(addr_of::RwStreamFindChunk)[0].a[1], 0x16u);
    EXPECT_EQ(call<s32>(c, 0, B3D_SetTextureDictionary, data, 0), -1);  // taken
    EXPECT_EQ(call<s32>(c, 0, B3D_SetTextureDictionary, data, 3), -1);  // outside
    answer["Find"] = 0;
    EXPECT_EQ(call<s32>(c, 0, B3D_SetTextureDictionary, data, 1), -1);
    EXPECT_EQ(rd32(c, cell(5, 1)), 0u);
    // The lookup returns the address of the cell, not the handle in it, so an empty cell still
    // gives a non-zero result.
    EXPECT_EQ(call<u32>(c, 0, B3D_GetTextureDictionary, 2), cell(5, 2));
    EXPECT_EQ(call<u32>(c, 0, B3D_GetTextureDictionary, 3), 0u);
    // Deleting: an empty cell gives 1 and still leaves none current.
    log.clear();
    EXPECT_EQ(call<s32>(c, 0, B3D_DelTextureDictionary, 1), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"Current"}));
    EXPECT_EQ(calls_to(addr_of::RwTexDictionarySetCurrent).back().a[0], 0u);
    answer["DictDestroy"] = 0;
    // A failed destroy gives 0, unlike the -1 for a bad index, and keeps the handle so that the
    // delete can be repeated.
    EXPECT_EQ(call<s32>(c, 0, B3D_DelTextureDictionary, 0), 0);
    EXPECT_NE(rd32(c, cell(5, 0)), 0u);
    answer["DictDestroy"] = 1;
    EXPECT_EQ(call<s32>(c, 0, B3D_DelTextureDictionary, 0), 1);
    EXPECT_EQ(rd32(c, cell(5, 0)), 0u);
    EXPECT_EQ(call<s32>(c, 0, B3D_DelTextureDictionary, -1), -1);
}
