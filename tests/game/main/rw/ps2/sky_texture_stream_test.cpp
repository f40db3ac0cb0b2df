// The native texture stream over the engine's memory streams: round trips
// of the three layouts, hand-built chunks (foreign platforms, refused
// versions, layout 3, oversize records and payloads, V addressing taken
// from U), locked rasters and the size query agreeing with the writer.
#include "support/game/main/rw/rw_fixture.h"
#include "support/game/main/rw/ps2/sky_fixture.h"

namespace {

using R = ::RwRaster;
using X = RwSkyRasterExt;

class SkyStreamTest : public RwFixture {
protected:
    static constexpr u32 RASTERS = 0x00700000, TEXTURES = 0x00780000, OUT = 0x00790000, OUT_TEX = 0x00790010;
    static constexpr s32 EXT_OFF = 0x80;
    u32 next_raster = RASTERS, next_texture = TEXTURES;
    std::vector<u32> destroyed;
    std::vector<s32> create_max_levels;
    bool refuse_texture = false, packed_anyway = false;

    void SetUp() override {
        RwFixture::SetUp();
        skyRasterExtOffset.set(c, EXT_OFF);
        sky_seed_create_tables(c);
        sky_seed_video_mode(c);
        skyMaxMipLevels.set(c, 7);
        skyNativePlatformId.set(c, SKY_PLATFORM_PS2);
        fake(addr_of::skyPrepareUploadRaster);            // upload preparation of plain buffers
        fake(addr_of::RwRasterCreate, [this](EeCtx* c) {  // RwRasterCreate over the driver's create
            u32 ras = next_raster;
            next_raster += 0x200;
            for (u32 i = 0; i < 0x200; i += 4) st<u32>(c, ras + i, 0);
            st<u32>(c, ras, ras);
            R::width.set(c, ras, arg<s32>(c, 0));
            R::height.set(c, ras, arg<s32>(c, 1));
            R::depth.set(c, ras, arg<s32>(c, 2));
            create_max_levels.push_back(skyMaxMipLevels.get(c));
            if (packed_anyway) skyRasterPlainUpload.set(c, 0);
            ret(c, call<u32>(c, 0, _rwSkyRasterCreate, 0, ras, arg(c, 3)) ? ras : 0u);
        });
        fake(addr_of::RwRasterDestroy, [this](EeCtx* c) {
            destroyed.push_back(arg(c, 0));
            ret(c, 1u);
        });
        fake(addr_of::RwTextureCreate, [this](EeCtx* c) {
            if (refuse_texture) return ret(c, 0u);
            u32 tex = next_texture;
            next_texture += 0x100;
            for (u32 i = 0; i < 0x100; i += 4) st<u32>(c, tex + i, 0);
            st<u32>(c, tex, arg(c, 0));
            st<u32>(c, tex + 80, 0xABCD0000u);
            ret(c, tex);
        });
        auto set_text = [this](u32 off) {
            return [this, off](EeCtx* c) {
                u32 tex = arg(c, 0), s = arg(c, 1), i = 0;
                for (; i < 31 && rd8(c, s + i); i++) wr8(c, tex + off + i, rd8(c, s + i));
                wr8(c, tex + off + i, 0);
                ret(c, tex);
            };
        };
        fake(addr_of::RwTextureSetName, set_text(16));
        fake(addr_of::RwTextureSetMaskName, set_text(48));
    }

    u32 raster(s32 w, s32 h, s32 d, u32 flags) {
        call(c, 0, addr_of::RwRasterCreate, w, h, d, flags);
        return c->r[R_V0].w[0];
    }
    u32 texture(u32 ras, const std::string& name, const std::string& mask, u16 filter) {
        u32 tex = call<u32>(c, 0, addr_of::RwTextureCreate, ras);
        put_text(tex + 16, name);
        put_text(tex + 48, mask);
        st<u16>(c, tex + 80, filter);
        return tex;
    }
    void fill(u32 at, u32 n, u8 seed) {
        for (u32 i = 0; i < n; i++) wr8(c, at + i, (u8)(seed + i * 7));
    }
    // Writes the texture and returns the stream's bytes.
    std::vector<u8> write(u32 tex, u32 expect = 1) {
        u32 s = open_memory_write();
        EXPECT_EQ(call<u32>(c, 0, _rwSkyNativeTextureWrite, s, tex, 0u), expect);
        return written(s);
    }
    // Reads one texture, 0 on failure.
    u32 read(const std::vector<u8>& b, u32 expect = 1) {
        u32 s = open_memory_read(b);
        st<u32>(c, OUT, 0xFFFFFFFF);
        EXPECT_EQ(call<u32>(c, 0, _rwSkyNativeTextureRead, s, OUT, 0u), expect);
        return ld<u32>(c, OUT);
    }

    // A hand-built TEXTURENATIVE payload.
    struct Native {
        u32 platform = SKY_PLATFORM_PS2, filter = 0x1102;
        std::string name = "rock", mask = "";
        u32 header_chunk = 8;      // payload size of the texture header
        u32 stamp = rw_stamp(RW_VERSION, RW_BUILD);
        std::vector<u32> raster;   // the sixteen words
        std::vector<u8> data;
    };
    static void string_chunk(std::vector<u8>& out, const std::string& s) {
        u32 size = ((u32)s.size() + 4) & ~3u;
        chunk(out, 2, size);
        for (u32 i = 0; i < size; i++) out.push_back(i < s.size() ? (u8)s[i] : 0);
    }
    static std::vector<u8> build(const Native& n) {
        std::vector<u8> out;
        chunk(out, 1, n.header_chunk, n.stamp);
        word(out, n.platform);
        word(out, n.filter);
        for (u32 i = 8; i < n.header_chunk; i++) out.push_back(0x5A);
        string_chunk(out, n.name);
        string_chunk(out, n.mask);
        chunk(out, 1, 88 + (u32)n.data.size());
        chunk(out, 1, 64);
        for (u32 w : n.raster) word(out, w);
        chunk(out, 1, (u32)n.data.size());
        out.insert(out.end(), n.data.begin(), n.data.end());
        return out;
    }
    // A plain 32 x 32 PSMCT32 texture of layout `version`.
    static Native plain32(u16 version = 0) {
        Native n;
        n.raster = {32, 32, 32, 0x0504u | (u32)version << 16, 0x12345678, 0x9ABC0004, 0, 0,
                    0x4000, 0x400004, 0x4000, 0x400004, 4096, 0, 4096, 0x0FC0};
        n.data.resize(4096);
        for (u32 i = 0; i < 4096; i++) n.data[i] = (u8)(i * 13);
        return n;
    }
};

TEST_F(SkyStreamTest, PackedRoundTrip) {
    u32 ras = raster(64, 32, 8, 0x2504);
    ASSERT_NE(ras, 0u);
    u32 ext = ras + EXT_OFF;
    ASSERT_EQ(X::uploadFlags.get(c, ext) & 1, 1);
    u32 p = X::texelBytes.get(c, ext), q = X::paletteBytes.get(c, ext);
    u32 data = ld<u32>(c, ld<u32>(c, ras + 36) + 4), pal = R::palette.get(c, ras);
    fill(data + 80, p - 80, 3);
    fill(pal, q - 80, 99);
    u32 tex = texture(ras, "stone", "stone_a", 0x2102);
    std::vector<u8> b = write(tex);
    // The size query agrees with the writer.
    ASSERT_EQ(call<u32>(c, 0, _rwSkyNativeTextureSize, OUT, tex, 0u), 1u);
    EXPECT_EQ((u32)ld<s32>(c, OUT), (u32)b.size());
    EXPECT_EQ(b.size(), 20u + (12 + 8) + (12 + 8) + 100 + p + q);
    // Layout 2 in the raster header.
    EXPECT_EQ(b[12 + 8 + 20 + 20 + 12 + 12 + 14], 2);

    u32 back = read(b);
    ASSERT_NE(back, 0u);
    u32 r2 = ld<u32>(c, back), e2 = r2 + EXT_OFF;
    EXPECT_EQ(text(back + 16), "stone");
    EXPECT_EQ(text(back + 48), "stone_a");
    EXPECT_EQ(ld<u32>(c, back + 80), 0xABCD2102u);
    EXPECT_EQ(bytes(e2 + 8, 48), bytes(ext + 8, 48));
    EXPECT_EQ(bytes(ld<u32>(c, ld<u32>(c, r2 + 36) + 4), p), bytes(data, p));
    EXPECT_EQ(bytes(R::palette.get(c, r2) - 80, q), bytes(pal - 80, q));
    EXPECT_EQ(create_max_levels.back(), 1);
    EXPECT_EQ(skyMaxMipLevels.get(c), 7);  // put back
    EXPECT_EQ(error(), NO_ERROR);
}

TEST_F(SkyStreamTest, PlainRoundTripsChooseTheirLayouts) {
    struct Case {
        s32 depth;
        u32 flags;
        u8 twiddle;  // upload flags set on the source
        u8 version;
    };
    const Case cases[] = {{32, 0x0504, 0, 0}, {8, 0x2504, 2, 1}, {8, 0x2504, 6, 0}};
    for (const Case& k : cases) {
        skyRasterPlainUpload.set(c, 1);
        u32 ras = raster(32, 32, k.depth, k.flags);
        skyRasterPlainUpload.set(c, 0);
        ASSERT_NE(ras, 0u);
        u32 ext = ras + EXT_OFF;
        X::uploadFlags.set(c, ext, k.twiddle);
        u32 p = X::texelBytes.get(c, ext), q = X::paletteBytes.get(c, ext);
        fill(R::cpPixels.get(c, ras), p + q, (u8)k.depth);
        std::vector<u8> b = write(texture(ras, "t", "", 0x0101));
        EXPECT_EQ(b[12 + 8 + 16 + 16 + 12 + 12 + 14], k.version) << k.depth << " " << (int)k.twiddle;
        u32 back = read(b);
        ASSERT_NE(back, 0u);
        u32 r2 = ld<u32>(c, back);
        EXPECT_EQ(bytes(R::cpPixels.get(c, r2), p + q), bytes(R::cpPixels.get(c, ras), p + q));
        EXPECT_EQ(R::palette.get(c, r2), R::cpPixels.get(c, r2) + p);
        EXPECT_EQ(X::uploadFlags.get(c, r2 + EXT_OFF) & 3, k.version == 1 ? 2 : 0);
        EXPECT_EQ(skyRasterPlainUpload.get(c), 0);
    }
}

TEST_F(SkyStreamTest, FilterAndAddressing) {
    for (auto [in, out] : {std::pair<u32, u32>{0x0102, 0x1102}, {0x2102, 0x2102}, {0x34, 0x34}}) {
        Native n = plain32();
        n.filter = in;
        u32 tex = read(build(n));
        ASSERT_NE(tex, 0u);
        EXPECT_EQ(ld<u32>(c, tex + 80), 0xABCD0000u | out);
    }
}

TEST_F(SkyStreamTest, RefusedStreams) {
    // A foreign platform: FALSE, nothing made, nothing recorded.
    Native n = plain32();
    n.platform = 0x00004433;
    EXPECT_EQ(read(build(n), 0), 0u);
    EXPECT_EQ(error(), NO_ERROR);
    EXPECT_EQ(next_raster, RASTERS);
    // A newer library version: refused by the chunk search.
    n = plain32();
    n.stamp = rw_stamp(0x36004, RW_BUILD);
    EXPECT_EQ(read(build(n), 0), 0u);
    EXPECT_EQ(error().code, (s32)0x80000004u);
    // Layout 3: the new raster goes again, no error.
    n = plain32(3);
    EXPECT_EQ(read(build(n), 0), 0u);
    EXPECT_EQ(destroyed, std::vector<u32>{next_raster - 0x200});
    EXPECT_EQ(error(), NO_ERROR);
    // Texels that do not fit the raster the header made.
    destroyed.clear();
    n = plain32();
    n.data.resize(8192);
    EXPECT_EQ(read(build(n), 0), 0u);
    EXPECT_EQ(destroyed.size(), 1u);
    // Plain layouts whose header counts texel or palette bytes past the
    // raster's buffer (the palette would be placed past it).
    destroyed.clear();
    for (u16 v : {0, 1})
        for (auto [p, q] : {std::pair{0x01000000u, 0u}, {4096u, 0xFFFFF000u}, {0u, 0x00100000u}}) {
            n = plain32(v);
            n.raster[12] = p;
            n.raster[13] = q;
            EXPECT_EQ(read(build(n), 0), 0u) << v << " " << p << " " << q;
        }
    EXPECT_EQ(destroyed.size(), 6u);
    // Packed texels larger than the packed raster, and for a raster without
    // pixel memory.
    destroyed.clear();
    n = plain32(2);
    n.raster[12] = 8192;
    EXPECT_EQ(read(build(n), 0), 0u);
    n = plain32(2);
    n.raster[3] = 0x0584u | 2u << 16;
    EXPECT_EQ(read(build(n), 0), 0u);
    EXPECT_EQ(destroyed.size(), 2u);
    // Layout 1 whose creation came out packed.
    destroyed.clear();
    packed_anyway = true;
    n = plain32(1);
    EXPECT_EQ(read(build(n), 0), 0u);
    EXPECT_EQ(destroyed.size(), 1u);
    packed_anyway = false;
    // A short payload.
    destroyed.clear();
    std::vector<u8> b = build(plain32());
    b.resize(b.size() - 10);
    EXPECT_EQ(read(b, 0), 0u);
    EXPECT_EQ(destroyed.size(), 1u);
    // No texture record: the raster goes again.
    destroyed.clear();
    refuse_texture = true;
    EXPECT_EQ(read(build(plain32()), 0), 0u);
    EXPECT_EQ(destroyed.size(), 1u);
}

TEST_F(SkyStreamTest, OversizeRecordsAreBounded) {
    Native n = plain32();
    n.header_chunk = 20;                    // 12 bytes beyond the texture header
    n.name = std::string(200, 'n');         // beyond the 128-byte name buffer
    n.raster[7] = 0xFFFFFFFCu;              // more mip levels than a raster has
    u32 tex = read(build(n));
    ASSERT_NE(tex, 0u);
    EXPECT_EQ(text(tex + 16), std::string(31, 'n'));
    EXPECT_EQ(create_max_levels.back(), 7);
    EXPECT_EQ(skyMaxMipLevels.get(c), 7);
    EXPECT_EQ(ld<u8>(c, ld<u32>(c, tex) + EXT_OFF + 22), 0xFC);
    EXPECT_EQ(bytes(R::cpPixels.get(c, ld<u32>(c, tex)), 4096), n.data);
}

TEST_F(SkyStreamTest, LockedRasterWritesOnlyTheOuterPart) {
    u32 ras = raster(32, 32, 32, 0x0504);
    R::privateFlags.set(c, ras, 0x02);  // locked for reading
    u32 tex = texture(ras, "ab", "", 0);
    std::vector<u8> b = write(tex, 0);
    // Texture header, two names and the outer STRUCT header.
    EXPECT_EQ(b.size(), 20u + 16 + 16 + 12);
    u32 outer = (u32)(b[20 + 32 + 4] | b[20 + 32 + 5] << 8 | b[20 + 32 + 6] << 16);
    EXPECT_EQ(outer, 88 + X::texelBytes.get(c, ras + EXT_OFF));
}

TEST_F(SkyStreamTest, SeparatePaletteIsWrittenBehindItsHeader) {
    u32 ras = raster(32, 32, 4, 0x4544);  // palette uploaded on its own
    ASSERT_NE(ras, 0u);
    ASSERT_EQ(R::cFlags.get(c, ras) & 0x40, 0x40);
    u32 ext = ras + EXT_OFF, q = X::paletteBytes.get(c, ext), pal = R::palette.get(c, ras);
    std::vector<u8> header = bytes(pal - 80, 80);
    fill(pal, q - 80, 11);
    std::vector<u8> entries = bytes(pal, q - 80);
    st<u32>(c, OUT_TEX, texture(ras, "p", "", 0));
    std::vector<u8> b = write(ld<u32>(c, OUT_TEX));
    std::vector<u8> tail(b.end() - q, b.end());
    EXPECT_EQ(std::vector<u8>(tail.begin(), tail.begin() + 80), header);
    EXPECT_EQ(std::vector<u8>(tail.begin() + 80, tail.end()), entries);
    EXPECT_EQ(bytes(pal - 80, 80), header);  // the header is left whole
    // A transfer naming a header elsewhere: the entries go behind that one.
    constexpr u32 MOVED = 0x00600000;
    for (u32 i = 0; i < 80; i++) wr8(c, MOVED + i, header[i]);
    u32 block = ld<u32>(c, ras + 36);
    st<u32>(c, block + 16 + 64 * (ld<u32>(c, block) - 1) + 52, MOVED);
    b = write(ld<u32>(c, OUT_TEX));
    EXPECT_EQ(std::vector<u8>(b.end() - q, b.end()), tail);
    EXPECT_EQ(bytes(MOVED + 80, q - 80), entries);
    EXPECT_EQ(bytes(pal - 80, 80), header);
}

}  // namespace
