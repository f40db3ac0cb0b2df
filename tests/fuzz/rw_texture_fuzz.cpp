// libFuzzer target over the texture readers: TEXTURE and TEXDICTIONARY
// chunks through the texture module (native textures of the dictionary
// through a small device slot), and the driver's native texture stream
// (raster header, texels and palettes) through its own reader.
//
// Input: byte 0 picks the reader (0 texture, 1 dictionary, 2 native
// texture), the rest is the stream.
#include "support/game/main/rw/rw_fixture.h"
#include "support/game/main/rw/ps2/sky_fixture.h"
#include "game/main/rw/raster/rwraster.h"
#include "fuzz/chunk_fuzz.h"

namespace {

using T = RwTexture;
using R = ::RwRaster;

// Textures and dictionaries, as the texture stream tests set them up.
struct Engine : chunk_fuzz::Host<RwEngineFixture> {
    static constexpr u32 READ = 0x000F2A00;
    void run(u32 mode, const std::vector<u8>& b) {
        open_registry();
        open_frames();
        if (call<u32>(c, 0, _rwRasterOpen, RW_ENGINE, OFF_RASTER, 100) != RW_ENGINE) return;
        if (call<u32>(c, 0, _rwTextureOpen, RW_ENGINE, OFF_TEXTURE, 52) != RW_ENGINE) return;
        for (u32 i = 0; i < 29; i++) rwStdFn.set(c, i, STD_BASE + 16 * i);
        rwDeviceSystemFn.set(c, DEVICE_SYSTEM);
        fake(READ, [](EeCtx* c) {
            u32 t = call<u32>(c, 0, RwTextureCreate, 0u);
            if (t) {
                call(c, 0, RwTextureSetName, t, arg(c, 0));
                call(c, 0, RwTextureSetMaskName, t, arg(c, 1));
            }
            ret(c, t);
        });
        call(c, 0, RwTextureSetReadCallBack, READ);
        // A native texture: 8 stream bytes, a texture named by the second word's low byte.
        fake(STD_BASE + 16 * 26, [](EeCtx* c) {
            u32 s = arg(c, 0), out = arg(c, 1);
            GuestFrame f(c, 8);
            if (call<u32>(c, 0, RwStreamRead, s, f.addr(), 8u) != 8) return ret(c, 0u);
            u32 t = call<u32>(c, 0, RwTextureCreate, 0u);
            if (!t) return ret(c, 0u);
            wr8(c, t + T::name, rd8(c, f.addr(4)));
            wr8(c, t + T::name + 1, 0);
            wr32(c, out, t);
            ret(c, 1u);
        });
        u32 s = open_memory_read(b);
        if (mode == 0) {
            if (call<u32>(c, 0, RwStreamFindChunk, s, rwID_TEXTURE, 0u, 0u) == 0) return;
            if (u32 t = call<u32>(c, 0, RwTextureStreamRead, s)) call(c, 0, RwTextureDestroy, t);
        } else {
            if (call<u32>(c, 0, RwStreamFindChunk, s, rwID_TEXDICTIONARY, 0u, 0u) == 0) return;
            if (u32 d = call<u32>(c, 0, RwTexDictionaryStreamRead, s)) call(c, 0, RwTexDictionaryDestroy, d);
        }
        call(c, 0, RwStreamClose, s, 0u);
    }
};

// The driver's native texture stream, as its tests set it up: rasters made
// by the driver's own create into fixed records.
struct Sky : chunk_fuzz::Host<RwFixture> {
    static constexpr u32 RASTERS = 0x00700000, OUT = 0x00790000;
    u32 next_raster = RASTERS;
    void run(const std::vector<u8>& b) {
        skyRasterExtOffset.set(c, 0x80);
        sky_seed_create_tables(c);
        sky_seed_video_mode(c);
        skyMaxMipLevels.set(c, 7);
        skyNativePlatformId.set(c, SKY_PLATFORM_PS2);
        fake(addr_of::skyPrepareUploadRaster, [](EeCtx*) {});  // upload preparation of plain buffers
        fake(addr_of::RwRasterCreate, [this](EeCtx* c) {       // RwRasterCreate over the driver's create
            if (next_raster >= RASTERS + 0x200 * 64) return ret(c, 0u);
            u32 ras = next_raster;
            next_raster += 0x200;
            for (u32 i = 0; i < 0x200; i += 4) st<u32>(c, ras + i, 0);
            st<u32>(c, ras, ras);
            R::width.set(c, ras, arg<s32>(c, 0));
            R::height.set(c, ras, arg<s32>(c, 1));
            R::depth.set(c, ras, arg<s32>(c, 2));
            ret(c, call<u32>(c, 0, _rwSkyRasterCreate, 0, ras, arg(c, 3)) ? ras : 0u);
        });
        fake(addr_of::RwRasterDestroy, [](EeCtx* c) {  // RwRasterDestroy: the driver's destroy
            call(c, 0, _rwSkyRasterDestroy, 0u, arg(c, 0), 0u);
            ret(c, 1u);
        });
        fake(addr_of::RwTextureCreate, [](EeCtx* c) {  // RwTextureCreate into fixed records
            static u32 next = 0x00780000;
            u32 tex = next;
            next = next + 0x100 < 0x00790000 ? next + 0x100 : 0x00780000;
            for (u32 i = 0; i < 0x100; i += 4) st<u32>(c, tex + i, 0);
            st<u32>(c, tex, arg(c, 0));
            ret(c, tex);
        });
        auto set_text = [](u32 off) {
            return [off](EeCtx* c) {
                u32 tex = arg(c, 0), s = arg(c, 1), i = 0;
                for (; i < 31 && rd8(c, s + i); i++) wr8(c, tex + off + i, rd8(c, s + i));
                wr8(c, tex + off + i, 0);
                ret(c, tex);
            };
        };
        fake(addr_of::RwTextureSetName, set_text(16));
        fake(addr_of::RwTextureSetMaskName, set_text(48));
        u32 s = open_memory_read(b);
        call(c, 0, _rwSkyNativeTextureRead, s, OUT, 0u);
        call(c, 0, RwStreamClose, s, 0u);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 1 << 20) return 0;
    u32 mode = data[0] % 3;
    std::vector<u8> b(data + 1, data + size);
    if (mode < 2) chunk_fuzz::with<Engine>([&](Engine& e) { e.run(mode, b); });
    else chunk_fuzz::with<Sky>([&](Sky& k) { k.run(b); });
    return 0;
}
