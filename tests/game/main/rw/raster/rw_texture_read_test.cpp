// Texture reads from image files over a fake device: the format the
// driver chooses, resampling and re-palettising, names and masks, the
// mipmapped read's levels, palettising image lists and the default
// mipmap generation.
#include <algorithm>
#include <array>
#include <map>

#include "support/game/main/rw/rw_fixture.h"
#include "game/main/rw/raster/rwraster.h"

namespace {

// Runs the texture reader over real image code but with fake files, driver and rasters. A test
// lists its files by name and size, calls read(), and then checks what the fakes recorded: the
// files asked for, the image written to each level, the gamma corrections and the rasters still
// alive.
class TexReadTest : public RwEngineFixture {
protected:
    // Strings lie at TXT, the file suffix at EXT, and records for both rasters and textures are
    // handed out upwards from RECS.
    static constexpr u32 TXT = 0x00A70000, EXT = 0x00A70F00, RECS = 0x00A80000;
    // Fake rasters: the record and what each level holds.
    struct Raster {
        s32 w, h, d;
        u32 format;
        s32 levels;
        // The level now locked, or -1 for none. Each write is filed under it, so a write outside a
        // lock shows up as level -1.
        s32 locked = -1;
    };
    std::map<u32, Raster> rasters;
    u32 next_rec = RECS;
    struct Write {
        u32 raster;
        s32 level, w, h, d;
        // The palette is kept as an address, which lets a test tell a shared palette from an equal
        // one. first is the first four bytes of the pixels.
        u32 palette, first;
    };
    std::vector<Write> writes;
    std::vector<std::pair<std::string, std::string>> reads;  // name, mask
    std::vector<u32> gamma;                                  // images gamma-corrected
    std::map<std::string, std::array<s32, 2>> files;         // name -> width, height
    s32 file_depth = 32;
    s32 video_depth = 32;
    // The marker cannot be -1 or 0, since tests use both as level counts a driver might report.
    s32 levels_override = -100;  // -100: the levels of the size
    std::map<u32, std::string> names, masks;

    void SetUp() override {
        RwEngineFixture::SetUp();
        ASSERT_EQ(call<u32>(c, 0, _rwImageOpen, RW_ENGINE, OFF_IMAGE, 544), RW_ENGINE);
        // Gives each device slot its own address, so the format choice in slot 9 can be faked
        // below at STD_BASE + 16 * 9.
        for (u32 i = 0; i < 29; i++) rwStdFn.set(c, i, STD_BASE + 16 * i);
        // The texture module is not opened by a call here; its offset, name callback and default
        // mask are set by hand.
        RwCoreModuleRec::globalsOffset.set(c, rwTextureModule, OFF_TEXTURE);
        u32 tg = rw_texture_globals(c);
        RwTextureGlobals::mipmapNameCB.set(c, tg, addr_of::_rwTextureDefaultMipmapNameCallBack);
        put_text(rwTextureDefaultMaskName, "");
        put_text(EXT, ".png");
        for (u32 d = 1; d <= 32; d++)
            wr32(c, rwRGBAFromImageTable + 4 * (d - 1),
                 d == 32 ? addr_of::_rwRGBAFromImage32 : addr_of::_rwRGBAFromImage8);
        // Every name resolves to the same suffix, which is why the keys in files end in .png while
        // the names passed to read() do not.
        fake(
            addr_of::RwImageFindFileType, [](EeCtx* c) { ret(c, EXT); }, "RwImageFindFileType");
        fake(
            addr_of::RwImageReadMaskedImage,
            [this](EeCtx* c) {
                std::string n = text(arg(c, 0)), m = text(arg(c, 1));
                reads.push_back({n, m});
                auto it = files.find(n);
                // A file not listed reads as no image, which is how a test makes a mipmap level go
                // missing.
                if (it == files.end()) return ret(c, 0u);
                u32 img = call<u32>(c, 0, RwImageCreate, it->second[0], it->second[1], file_depth);
                call(c, 0, RwImageAllocatePixels, img);
                u32 px = RwImage::cpPixels.get(c, img), pal = RwImage::palette.get(c, img);
                s32 bytes = RwImage::stride.get(c, img) * it->second[1];
                // A pattern that shows whether the pixels were changed on the way: at depth 32 the
                // first four bytes are 0, 7, 14 and 21. At depth 4 the values stay below 16 to
                // remain valid indices.
                for (s32 i = 0; i < bytes; i++) wr8(c, px + (u32)i, (u8)(file_depth == 4 ? i % 16 : i * 7));
                // Palettes hold 4 << depth bytes, 64 or 1024. Adding the length of the name gives
                // files with names of different lengths different colours.
                if (pal)
                    for (u32 i = 0; i < (4u << file_depth); i++) wr8(c, pal + i, (u8)(i * 3 + n.size()));
                ret(c, img);
            },
            "RwImageReadMaskedImage");
        // The driver's format choice: sizes rounded down to powers of two
        // (at most 1024); 8888, or 1555 on a 16-bit mode unless the alpha
        // type is 3; palette bits by depth; the type's mipmap bits.
        fake(STD_BASE + 16 * 9, [this](EeCtx* c) {
            u32 ras = arg(c, 0), img = arg(c, 1), type = arg(c, 2);
            // For example 48 becomes 32 and 20 becomes 16, so any other size forces the reader to
            // resample.
            auto pow2 = [](s32 v) {
                s32 p = 1;
                while (p * 2 <= v && p < 1024) p *= 2;
                return p;
            };
            RwRaster::width.set(c, ras, pow2(RwImage::width.get(c, img)));
            RwRaster::height.set(c, ras, pow2(RwImage::height.get(c, img)));
            s32 d = RwImage::depth.get(c, img);
            u32 fmt = 0x0500;
            if (video_depth == 16 && call<s32>(c, 0, _rwImageFindAlphaType, img) != 3) fmt = 0x0100;
            fmt |= d == 4 ? 0x4000 : d == 8 ? 0x2000 : 0;
            // Of the requested type only 0x8000, mipmapped, and 0x1000, automatic mipmaps, pass
            // into the format.
            fmt |= type & 0x9000;
            RwRaster::depth.set(c, ras, d == 32 ? 32 : d);
            RwRaster::cType.set(c, ras, (u8)(type & 0xFF));
            // The record keeps the high byte of the format, so 0x8000 and 0x1000 appear there as
            // 0x80 and 0x10.
            RwRaster::cFormat.set(c, ras, (u8)(fmt >> 8));
            ret(c, 1);
        }, "find_raster_format");
        fake(
            addr_of::RwRasterCreate,
            [this](EeCtx* c) {
                u32 rec = next_rec;
                next_rec += 64;
                Raster r{arg<s32>(c, 0), arg<s32>(c, 1), arg<s32>(c, 2), arg(c, 3), 1};
                // Without the mipmap bit a raster has one level. With it the smaller side is
                // halved down to 1: 16, 8, 4, 2, 1 makes five.
                if (r.format & 0x8000) {
                    s32 n = 1;
                    for (s32 s = std::min(r.w, r.h); s > 1; s /= 2) n++;
                    r.levels = levels_override != -100 ? levels_override : n;
                }
                // The entry must be in the map before describe() looks it up.
                rasters[rec] = r;
                describe(rec, 0);
                RwRaster::cType.set(c, rec, (u8)(r.format & 0xFF));
                RwRaster::cFormat.set(c, rec, (u8)(r.format >> 8));
                ret(c, rec);
            },
            "RwRasterCreate");
        // Erasing the entry makes rasters.size() the number of rasters still alive, which the
        // failure tests rely on.
        fake(
            addr_of::RwRasterDestroy, [this](EeCtx* c) { rasters.erase(arg(c, 0)); }, "RwRasterDestroy");
        fake(
            addr_of::RwRasterGetNumLevels, [this](EeCtx* c) { ret(c, rasters[arg(c, 0)].levels); },
            "RwRasterGetNumLevels");
        fake(
            addr_of::RwRasterLock,
            [this](EeCtx* c) {
                u32 r = arg(c, 0);
                s32 level = arg<u8>(c, 1);
                // Level 0 can be locked whatever the count says, so a raster reporting 0 or -1
                // levels can still take its base image.
                if (level > 0 && level >= rasters[r].levels) return ret(c, 0u);
                rasters[r].locked = level;
                // While a level is locked the record shows that level's size, and the unlock puts
                // back the size of level 0.
                describe(r, level);
                ret(c, 0x00B00000u);
            },
            "RwRasterLock");
        fake(
            addr_of::RwRasterUnlock,
            [this](EeCtx* c) {
                rasters[arg(c, 0)].locked = -1;
                describe(arg(c, 0), 0);
            },
            "RwRasterUnlock");
        fake(
            addr_of::RwRasterSetFromImage,
            [this](EeCtx* c) {
                u32 r = arg(c, 0), img = arg(c, 1);
                // Copies the facts at the moment of the write, because the reader may free the
                // image before the test looks.
                writes.push_back({r, rasters[r].locked, RwImage::width.get(c, img), RwImage::height.get(c, img),
                                  RwImage::depth.get(c, img), RwImage::palette.get(c, img),
                                  rd32(c, RwImage::cpPixels.get(c, img))});
                ret(c, r);
            },
            "RwRasterSetFromImage");
        fake(
            addr_of::RwImageGammaCorrect,
            [this](EeCtx* c) {
                gamma.push_back(arg(c, 0));
                ret(c, arg(c, 0));
            },
            "RwImageGammaCorrect");
        fake(
            addr_of::RwTextureCreate,
            [this](EeCtx* c) {
                u32 rec = next_rec;
                next_rec += 128;
                // The first word of a texture record is its raster. Textures draw on the same
                // counter as rasters, so the two kinds of record never share an address.
                wr32(c, rec, arg(c, 0));
                ret(c, rec);
            },
            "RwTextureCreate");
        fake(
            addr_of::RwTextureSetName, [this](EeCtx* c) { names[arg(c, 0)] = text(arg(c, 1)); }, "RwTextureSetName");
        fake(
            addr_of::RwTextureSetMaskName,
            [this](EeCtx* c) {
                // Compares the address and not the text, so the default mask can be told from an
                // empty mask that the caller passed.
                masks[arg(c, 0)] = arg(c, 1) == rwTextureDefaultMaskName ? "<default>" : text(arg(c, 1));
            },
            "RwTextureSetMaskName");
    }
    // Halves the level-0 size once per level; the depth is the same at every level.
    void describe(u32 rec, s32 level) {
        Raster& r = rasters[rec];
        RwRaster::width.set(c, rec, r.w >> level);
        RwRaster::height.set(c, rec, r.h >> level);
        RwRaster::depth.set(c, rec, r.d);
    }
    // Slots are 0x400 bytes apart, so a name and a mask can be in memory together even at the 256
    // characters tested below.
    u32 s(const std::string& t, u32 slot = 0) {
        put_text(TXT + 0x400 * slot, t);
        return TXT + 0x400 * slot;
    }
    void mipmapping(bool on, bool automatic = false) {
        RwTextureGlobals::mipmapping.set(c, rw_texture_globals(c), on);
        RwTextureGlobals::autoMipmapping.set(c, rw_texture_globals(c), automatic);
    }
    // A null mask is passed on as address 0, which the reader treats differently from an empty
    // string.
    u32 read(const std::string& name, const char* mask = nullptr) {
        return call<u32>(c, 0, _rwTextureImageReadCallBack, s(name), mask ? s(mask, 1) : 0u);
    }
};

TEST_F(TexReadTest, PlainReadKeepsAnImageOfTheChosenSize) {
    // Both sides are already powers of two, so the format fake keeps the size and no resample is
    // called for.
    files["wall.png"] = {64, 32};
    mipmapping(false, true);  // the automatic flag alone does not make a mipmapped read
    u32 t = read("wall");
    ASSERT_NE(t, 0u);
    EXPECT_EQ(names[t], "wall");
    EXPECT_EQ(masks[t], "<default>");
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].w, 64);
    EXPECT_EQ(writes[0].h, 32);
    EXPECT_EQ(writes[0].d, 32);
    EXPECT_EQ(writes[0].first, 0x150E0700u);  // the file's own pixels, not a resample
    EXPECT_EQ(gamma.size(), 1u);
    // An empty mask name reads no mask and is set as it is.
    u32 e = read("wall", "");
    EXPECT_EQ(masks[e], "");
    EXPECT_EQ(reads.back().second, "");
}

TEST_F(TexReadTest, ResamplesByDepth) {
    // The fake rounds 48 x 20 down to 32 x 16, so every depth has to go through the resampler.
    files["odd.png"] = {48, 20};
    for (s32 d : {4, 8, 32}) {
        SCOPED_TRACE(d);
        file_depth = d;
        writes.clear();
        u32 t = read("odd");
        ASSERT_NE(t, 0u);
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0].w, 32);
        EXPECT_EQ(writes[0].h, 16);
        // Palettised files must come out at their own depth again, with a palette, and not as the
        // 32-bit result of a resample.
        EXPECT_EQ(writes[0].d, d);
        if (d != 32) {
            EXPECT_NE(writes[0].palette, 0u);
        }
    }
    // The same size passes a 4-bit image on with its own palette.
    files["even.png"] = {16, 16};
    file_depth = 4;
    writes.clear();
    read("even");
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].d, 4);
}

TEST_F(TexReadTest, QuantisedPlainImageIsTheOneWritten) {
    // A 32-bit file into a palettised raster: the driver here picks 8-bit
    // palettes for 8-bit images only, so force the format through a
    // 32-bit image that the format fake marks as 8-bit.
    files["pal.png"] = {16, 16};
    file_depth = 32;
    // 0x25 is the 8-bit palette bit 0x2000 together with the 0x0500 format. The size equals the
    // file's, so quantising is the only step that can change the image.
    fake(STD_BASE + 16 * 9, [](EeCtx* c) {
        u32 ras = arg(c, 0);
        RwRaster::width.set(c, ras, 16);
        RwRaster::height.set(c, ras, 16);
        RwRaster::depth.set(c, ras, 8);
        RwRaster::cType.set(c, ras, 4);
        RwRaster::cFormat.set(c, ras, 0x25);
        ret(c, 1);
    });
    u32 t = read("pal");
    ASSERT_NE(t, 0u);
    ASSERT_EQ(writes.size(), 1u);
    // The quantised 8-bit image, pointing at the read's palette.
    EXPECT_EQ(writes[0].d, 8);
    EXPECT_NE(writes[0].palette, 0u);
}

TEST_F(TexReadTest, NamesOf255And256Characters) {
    std::string n255(255, 'n');
    files[n255 + ".png"] = {8, 8};
    // Clears an error left from before, so that the next check speaks for this read alone.
    error();
    EXPECT_NE(read(n255), 0u);
    EXPECT_EQ(error(), NO_ERROR);
    EXPECT_EQ(reads.back().first, n255 + ".png");
    // 256: the error, and the file looked for has the first 255 characters.
    EXPECT_NE(read(n255 + "x"), 0u);
    EXPECT_EQ(error(), (RwError{0, (s32)0x8000001Eu}));
    EXPECT_EQ(reads.back().first, n255 + ".png");
    // A long mask too keeps its suffix whole.
    files["m.png"] = {8, 8};
    // The limit applies to the name without its suffix: 255 characters and .png are looked for as
    // 259.
    EXPECT_NE(read("m", (std::string(255, 'k')).c_str()), 0u);
    EXPECT_EQ(reads.back().second, std::string(255, 'k') + ".png");
}

TEST_F(TexReadTest, MipmappedLevelsFromFiles) {
    mipmapping(true);
    // A 16 x 16 base has five levels, so the files m1 to m4 must all be there.
    files["tree.png"] = {16, 16};
    files["treem1.png"] = {8, 8};
    // The fixed part is the level's size, here 4 x 4, and not what the file happens to be.
    files["treem2.png"] = {7, 3};  // another size: resampled to the level's
    files["treem3.png"] = {2, 2};
    files["treem4.png"] = {1, 1};
    u32 t = read("tree", "treemask");
    ASSERT_NE(t, 0u);
    ASSERT_EQ(writes.size(), 5u);
    for (s32 i = 0; i < 5; i++) {
        EXPECT_EQ(writes[(size_t)i].level, i);
        // 16, 8, 4, 2, 1: the widths are those of the levels, including level 2, whose file is 7
        // wide.
        EXPECT_EQ(writes[(size_t)i].w, 16 >> i);
    }
    EXPECT_EQ(reads[1].first, "treem1.png");
    // The level suffix is added to the mask as well, before the file suffix, so each level can
    // have its own mask file.
    EXPECT_EQ(reads[1].second, "treemaskm1.png");
    EXPECT_EQ(gamma.size(), 5u);
    EXPECT_EQ(masks[t], "treemask");
    EXPECT_TRUE(rasters.size() == 1);
    // A missing level destroys the raster and the levels read.
    files.erase("treem3.png");
    writes.clear();
    EXPECT_EQ(read("tree"), 0u);
    // No write at all, not even for level 0, shows that every level is read before the first is
    // stored.
    EXPECT_TRUE(writes.empty());
    // The one left belongs to the first, successful read.
    EXPECT_EQ(rasters.size(), 1u);
}

TEST_F(TexReadTest, AutomaticMipmapsAreNotGammaCorrectedAndLevelsAreBounded) {
    // With both flags set the reader fetches only the base file and leaves the other levels to be
    // generated.
    mipmapping(true, true);
    files["auto.png"] = {16, 16};
    ASSERT_NE(read("auto"), 0u);
    EXPECT_TRUE(gamma.empty());
    ASSERT_EQ(writes.size(), 1u);
    // A raster reporting 40 levels gets 16 filled, no more.
    mipmapping(true, false);
    levels_override = 40;
    // The level is a single hex digit, so level 10 is automa.png and level 15, the last,
    // automf.png.
    for (int i = 1; i < 16; i++) files["autom" + std::string(1, "0123456789abcdef"[i]) + ".png"] = {16, 16};
    writes.clear();
    reads.clear();
    u32 t = read("auto");
    ASSERT_NE(t, 0u);
    EXPECT_EQ(writes.size(), 16u);
    // One base file and fifteen level files; nothing is looked for past level 15.
    EXPECT_EQ(reads.size(), 16u);
    // A raster reporting no levels (or a refusal, -1) still gets level 0.
    for (s32 n : {0, -1}) {
        levels_override = n;
        writes.clear();
        ASSERT_NE(read("auto"), 0u) << n;
        EXPECT_EQ(writes.size(), 1u) << n;
    }
}

TEST_F(TexReadTest, PalettisedMipmapLevelsShareOnePalette) {
    mipmapping(true);
    file_depth = 8;
    // The names differ in length, so the palette of p.png differs from those of its two level
    // files and they cannot simply share one.
    files["p.png"] = {4, 4};
    files["pm1.png"] = {2, 2};
    files["pm2.png"] = {1, 1};
    // Level files of their own colours: quantised to the read's one palette.
    u32 t = read("p");
    ASSERT_NE(t, 0u);
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_NE(writes[0].palette, 0u);
    // Equal addresses, not just equal colours: all three levels were written with the same palette
    // memory.
    for (auto& w : writes) EXPECT_EQ(w.palette, writes[0].palette);
    EXPECT_EQ(gamma.size(), 1u);  // level 0 alone
}

// Calls the palettising and mipmap generation steps directly, with the fakes of the reader tests
// still in place. LIST holds the image addresses and PAL receives the common palette.
class PalettiseTest : public TexReadTest {
protected:
    static constexpr u32 LIST = 0x00A90000, PAL = 0x00A91000;
    // Meant for depth 8 only, because it always fills 256 palette entries. The 16 pixels use the
    // indices 0 to 15, so they remain valid for a 4-bit target too.
    u32 pal_image(s32 depth, u32 seed) {
        u32 img = call<u32>(c, 0, RwImageCreate, 4, 4, depth);
        call(c, 0, RwImageAllocatePixels, img);
        for (u32 i = 0; i < 16; i++) wr8(c, RwImage::cpPixels.get(c, img) + i, (u8)(i % 16));
        for (u32 i = 0; i < 256; i++) wr32(c, RwImage::palette.get(c, img) + 4 * i, seed + i * 0x01010101u);
        return img;
    }
};

TEST_F(PalettiseTest, SharedPalettesAreCopied) {
    // Entry 15 differs: quantised; entry 16 differs at depth 4: shared.
    for (u32 differ : {15u, 16u}) {
        SCOPED_TRACE(differ);
        u32 a = pal_image(8, 0xFF000000), b = pal_image(8, 0xFF000000);
        wr32(c, RwImage::palette.get(c, b) + 4 * differ, 0x12345678);
        put_words(LIST, {a, b});
        ASSERT_EQ(call<u32>(c, 0, _rwTexturePalettiseImages, PAL, 0u, LIST, 2, 4), 1u);
        bool shared = differ == 16;
        // Quantising puts new images into the list; sharing leaves the old addresses there. The
        // image a is read again only in the shared case, where it is still the one listed.
        EXPECT_EQ(rd32(c, LIST) == a, shared);
        if (!shared) {
            EXPECT_EQ(RwImage::palette.get(c, rd32(c, LIST)), PAL);
            EXPECT_EQ(RwImage::palette.get(c, rd32(c, LIST + 4)), PAL);
            EXPECT_EQ(RwImage::depth.get(c, rd32(c, LIST)), 4);
        } else {
            // 4 << 8 bytes of the 8-bit image's palette.
            EXPECT_EQ(rd32(c, PAL + 4 * 255), rd32(c, RwImage::palette.get(c, a) + 4 * 255));
        }
    }
    // A keep image is replaced in the list but stays alive; a first image
    // without a palette is always quantised.
    u32 keep = call<u32>(c, 0, RwImageCreate, 4, 4, 32);
    call(c, 0, RwImageAllocatePixels, keep);
    put_words(LIST, {keep});
    ASSERT_EQ(call<u32>(c, 0, _rwTexturePalettiseImages, PAL, keep, LIST, 1, 8), 1u);
    EXPECT_NE(rd32(c, LIST), keep);
    // Reading the header afterwards shows that the kept image was not freed when its place in the
    // list was taken.
    EXPECT_EQ(RwImage::width.get(c, keep), 4);
}

TEST_F(PalettiseTest, MipmapGenerationFillsEveryLevelAndRestoresTheBit) {
    // 0x9504 carries the mipmap bit 0x8000 and the automatic bit 0x1000, so cFormat is 0x95 and
    // the bit to watch in it is 0x10.
    u32 ras = call<u32>(c, 0, addr_of::RwRasterCreate, 16, 16, 32, 0x9504u);
    ASSERT_EQ(rasters[ras].levels, 5);
    u32 given = call<u32>(c, 0, RwImageCreate, 16, 16, 32);
    call(c, 0, RwImageAllocatePixels, given);
    std::vector<std::pair<s32, s32>> resamples;
    fake(addr_of::RwImageCreateResample, [&](EeCtx* c) {
        u32 src = arg(c, 0);
        // Records the source width with the new width, which shows whether a level was made from
        // its neighbour or from the full image.
        resamples.push_back({RwImage::width.get(c, src), arg<s32>(c, 1)});
        u32 img = call<u32>(c, 0, RwImageCreate, arg<s32>(c, 1), arg<s32>(c, 2), 32);
        call(c, 0, RwImageAllocatePixels, img);
        ret(c, img);
    });
    // Starts at a value the masked bit can never have, so a later 0 proves that the write was
    // reached.
    u8 seen_bit = 0xFF;
    fake(addr_of::RwRasterSetFromImage, [&](EeCtx* c) {
        seen_bit = RwRaster::cFormat.get(c, arg(c, 0)) & 0x10;
        writes.push_back({arg(c, 0), rasters[arg(c, 0)].locked, 0, 0, 0, 0, 0});
        ret(c, arg(c, 0));
    });
    ASSERT_EQ(call<u32>(c, 0, _rwTextureMipmapGenerationCallBack, ras, given), ras);
    // Five writes but four resamples: level 0 takes the given image as it is.
    EXPECT_EQ(writes.size(), 5u);
    EXPECT_EQ(seen_bit, 0u);  // clear while it runs
    EXPECT_EQ(RwRaster::cFormat.get(c, ras) & 0x10, 0x10);
    // Each level from the one above it.
    EXPECT_EQ(resamples, (std::vector<std::pair<s32, s32>>{{16, 8}, {8, 4}, {4, 2}, {2, 1}}));
    EXPECT_EQ(RwImage::width.get(c, given), 16);  // the given image lives on
    // A failing level: NULL, the bit back, nothing written.
    fake(addr_of::RwImageCreateResample, [](EeCtx* c) { ret(c, 0u); });
    writes.clear();
    EXPECT_EQ(call<u32>(c, 0, _rwTextureMipmapGenerationCallBack, ras, given), 0u);
    // All the levels are made before any is written, so a failure leaves the raster untouched.
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(RwRaster::cFormat.get(c, ras) & 0x10, 0x10);
    // One level: level 0 only; a raster reporting 40 levels gets 16.
    fake(addr_of::RwImageCreateResample, [](EeCtx* c) {
        // At 40 reported levels the size of 16 has been halved to 0 by level 5; the lower bound of
        // 1 still gives an image to write.
        u32 img = call<u32>(c, 0, RwImageCreate, std::max(arg<s32>(c, 1), 1), std::max(arg<s32>(c, 2), 1), 32);
        call(c, 0, RwImageAllocatePixels, img);
        ret(c, img);
    });
    for (auto [n, want] : std::vector<std::pair<s32, u32>>{{1, 1}, {40, 16}, {0, 1}, {-1, 1}}) {
        // Changes only the count the fake reports, not the raster's size. Each pair is that count
        // and the number of writes expected.
        rasters[ras].levels = n;
        writes.clear();
        EXPECT_EQ(call<u32>(c, 0, _rwTextureMipmapGenerationCallBack, ras, given), ras);
        EXPECT_EQ(writes.size(), want) << n;
        // Checked on every pass, since the next run starts from the bit this one leaves behind.
        EXPECT_EQ(RwRaster::cFormat.get(c, ras) & 0x10, 0x10);
    }
}

}  // namespace
