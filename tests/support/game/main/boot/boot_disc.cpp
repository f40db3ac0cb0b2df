#include "support/game/main/boot/boot_disc.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <stdexcept>
#include <sys/stat.h>
#include <vector>

#include "game/main/b3d/b3d.h"
#include "game/main/core/packed.h"
#include "game/main/core/sys_block.h"
#include "game/main/rw/ps2/rwsky.h"
#include "game/main/rw/ps2/skytexcache.h"
#include "game/main/sound/snddrv.h"
#include "support/game/main/boot/boot_exe_pipeline.h"
#include "support/game/main/boot/boot_overlay.h"
#include "support/game/main/b3d/b3d_quad_lists.h"
#include "support/game/main/lib/disc_fixture.h"
#include "support/game/main/core/evt_script.h"
#include "support/game/main/fsf/fsf_fixture.h"
#include "support/game/main/core/glb_fixture.h"
#include "support/game/tmap/town/input_name_data.h"
#include "support/tools/iso_image.h"
#include "support/game/main/rw/rw_fixture.h"
#include "support/game/main/fsf/swef_fixture.h"
#include "support/game/main/rw/ps2/sky_fixture.h"
#include "support/runtime/dma/vu_asm.h"
#include "support/game/main/rw/world/world_fixture.h"

const char* const BOOT_MODULE_PATHS[12] = {
    "cdrom0:\\MODULES\\M0.IRX;1", "cdrom0:\\MODULES\\M1.IRX;1", "cdrom0:\\MODULES\\M2;1",
    "cdrom0:\\MODULES\\M3.IRX;1", "cdrom0:\\MODULES\\M4;1",     "cdrom0:\\MODULES\\M5.IRX;1",
    "cdrom0:\\MODULES\\M6.IRX;1", "cdrom0:\\MODULES\\M7.IRX;1", "cdrom0:\\MODULES\\M8.IRX;1",
    "cdrom0:\\MODULES\\M9.IRX;1", "cdrom0:\\MODULES\\M10.IRX;1", "cdrom0:\\MODULES\\M11.IRX;1",
};

namespace {

constexpr u32 EXE_BASE = BOOT_EXE_BASE, EXE_END = 0x3C9680;  // up to the range the start-up clears

// The executable's loaded bytes, written at guest addresses.
struct Exe {
    std::string b = std::string(EXE_END - EXE_BASE, '\0');
    void word(u32 at, u32 v) {
        for (int i = 0; i < 4; i++) b[at - EXE_BASE + i] = (char)(v >> (8 * i));
    }
    void byte(u32 at, u8 v) { b.at(at - EXE_BASE) = (char)v; }
    void half(u32 at, u16 v) { byte(at, (u8)v), byte(at + 1, (u8)(v >> 8)); }
    void text(u32 at, const std::string& s) { std::memcpy(&b[at - EXE_BASE], s.c_str(), s.size() + 1); }
};

// An ELF32 little-endian MIPS executable of one loaded segment: `bytes`
// loaded at EXE_BASE.
std::string elf_of(const std::string& bytes) {
    std::string f(0x1000, '\0');
    auto w16 = [&](size_t at, u32 v) { f[at] = (char)v, f[at + 1] = (char)(v >> 8); };
    auto w32 = [&](size_t at, u32 v) {
        for (int i = 0; i < 4; i++) f[at + i] = (char)(v >> (8 * i));
    };
    std::memcpy(&f[0], "\x7F" "ELF\x01\x01\x01", 7);
    w16(16, 2);             // executable
    w16(18, 8);             // MIPS
    w32(20, 1);
    w32(24, BOOT_ENTRY);
    w32(28, 52);            // program headers
    w16(40, 52);
    w16(42, 32);
    w16(44, 1);
    w32(52 + 0, 1);         // PT_LOAD
    w32(52 + 4, 0x1000);
    w32(52 + 8, EXE_BASE);
    w32(52 + 12, EXE_BASE);
    w32(52 + 16, (u32)bytes.size());
    w32(52 + 20, (u32)bytes.size());
    w32(52 + 24, 7);
    w32(52 + 28, 0x1000);
    return f + bytes;
}

u32 bits_of(float f) {
    u32 v;
    std::memcpy(&v, &f, 4);
    return v;
}

// What the graphics engine reads of its PS2 driver from the executable:
// the device record, the driver's request table, its standard-function
// list, the video modes the boot picks (76, and 89 which the device open
// selects first) and the texture upload's table of level entries.
void graphics_driver(Exe& e) {
    const u32 device = 0x3552F0;
    e.word(device + 0, bits_of(1.0f));        // display gamma
    e.word(device + 4, addr_of::_rwSkyDeviceSystem);  // the device system function
    e.word(device + 8, bits_of(65535.0f));    // Z-buffer near and far: the GS's depth grows nearer
    e.word(device + 12, bits_of(0.0f));
    e.word(device + 16, addr_of::_rwSkySetRenderState);  // render state set and get
    e.word(device + 20, addr_of::_rwSkyGetRenderState);
    e.word(device + 24, addr_of::_rwSkyIm2DRenderLine);  // immediate-mode 2-D line, triangle, primitive, indexed
    e.word(device + 28, addr_of::_rwSkyIm2DRenderTriangle);
    e.word(device + 32, addr_of::_rwSkyIm2DRenderPrimitive);
    e.word(device + 36, addr_of::_rwSkyIm2DRenderIndexedPrimitive);
    // Requests 0 to 22: their handler entries; 9, 20 and 21 have no caller.
    const u32 handlers[23] = {0x1D15FC, 0x1D167C, 0x1D160C, 0x1D161C, 0x1D1578, 0x1D14CC, 0x1D14D4, 0x1D14BC,
                              0x1D167C, 0x1D1794, 0x1D1570, 0x1D16B8, 0x1D1694, 0x1D1794, 0x1D1794, 0x1D1794,
                              0x1D1794, 0x1D1654, 0x1D1664, 0x1D1684, 0x1D1794, 0x1D1794, 0x1D1784};
    for (u32 i = 0; i < 23; i++) e.word(0x3BCB70 + 4 * i, handlers[i]);
    // The standard functions by slot; slots 0 and 22 keep the default.
    const u32 standard[][2] = {{1, addr_of::_rwSkyCameraBeginUpdate},
                               {2, addr_of::_rwSkyRGBToPixel},
                               {3, addr_of::_rwSkyPixelToRGB},
                               {4, addr_of::_rwSkyRasterCreate},
                               {5, addr_of::_rwSkyRasterDestroy},
                               {6, addr_of::_rwSkyImageGetRaster},
                               {7, addr_of::_rwSkyRasterSetImage},
                               {8, addr_of::_rwSkyTextureAttachRaster},
                               {9, addr_of::_rwSkyImageFindRasterFormat},
                               {10, addr_of::_rwSkyCameraEndUpdate},
                               {11, addr_of::_rwSkyRasterSetContext},
                               {12, addr_of::_rwSkyRasterSubRaster},
                               {13, addr_of::_rwSkyRasterClearRect},
                               {14, addr_of::_rwSkyRasterClear},
                               {15, addr_of::_rwSkyRasterLock},
                               {16, addr_of::_rwSkyRasterUnlock},
                               {17, addr_of::_rwSkyRasterRender},
                               {18, addr_of::_rwSkyRasterRenderScaled},
                               {19, addr_of::_rwSkyRasterRenderFast},
                               {20, addr_of::_rwSkyShowFrame},
                               {21, addr_of::_rwSkyCameraClear},
                               {23, addr_of::_rwSkyRasterPaletteLock},
                               {24, addr_of::_rwSkyRasterPaletteUnlock},
                               {25, addr_of::_rwSkyNativeTextureSize},
                               {26, addr_of::_rwSkyNativeTextureRead},
                               {27, addr_of::_rwSkyNativeTextureWrite},
                               {28, addr_of::_rwSkyRasterCountMipLevels}};
    u32 at = 0x355210;
    for (const auto& s : standard) e.word(at, s[0]), e.word(at + 4, s[1]), at += 8;
    e.word(at, (u32)-1);                      // the 28th record names no slot
    // Video modes {width, height, depth, flags, 0, raster format}: 76 is a
    // 512x448 frame-mode picture (the game's 2-D space), 89 the same in
    // fields.
    auto mode = [&](u32 n, u32 w, u32 h, u32 depth, u32 flags) {
        const u32 row = 0x354910 + 24 * n;
        e.word(row, w), e.word(row + 4, h), e.word(row + 8, depth), e.word(row + 12, flags);
    };
    mode(76, 512, 448, 32, 0x4);
    mode(89, 512, 448, 32, 0x2);
    // The texture upload's entries by mipmap level count (MXL 0, 1-3, 4-6):
    // the screen switch's grab texture is uploaded when it is locked.
    for (u32 m = 0; m < 7; m++)
        e.word(skyUpLoadMxlTable + 4 * m, addr_of::skyUpLoadRaster + (m == 0 ? 0x504 : m <= 3 ? 0x480 : 0x3FC));
}

// The graphics engine's class records: each plugin registry starts at the
// size of its class's own part (the engine globals' at the 344-byte base,
// with the room up to the next static record as its limit), and every
// free list's {entries per block, blocks to preallocate} pair.
void graphics_classes(Exe& e) {
    const u32 registries[][2] = {{0x354780, 344},  {0x354768, 0x1A0}, {0x354898, 0xB0}, {0x3548B0, 0x30},
                                 {0x3548C8, 0x40}, {0x3548E0, 0x60},  {0x3548F8, 0x20}, {0x354388, 0x80},
                                 {0x3543A0, 0x40}, {0x3543B8, 0x70},  {0x3543D0, 0x50}, {0x3543E8, 0x30},
                                 {0x354428, 0x90}, {0x354440, 0x80}};
    for (const auto& r : registries) e.word(r[0], r[1]), e.word(r[0] + 4, r[1]);
    e.word(0x354780 + 8, 0x4F5000 - 0x4F1050);
    for (u32 at : {0x3C8EE8u, 0x3C8F0Cu, 0x3C9170u, 0x3C91E8u, 0x3C91F0u, 0x3C9208u, 0x3C9218u, 0x3C9268u,
                   0x3C9270u, 0x3C9350u, 0x3C9368u, 0x3C9380u, 0x3C93A4u, 0x3C93B0u, 0x3C93BCu, 0x3C93C4u,
                   0x3C93CCu, 0x3C93D4u, 0x3C93F8u, 0x3C9400u, 0x3C9564u, 0x3C958Cu})
        e.word(at, 16), e.word(at + 4, 1);
}

// The driver's render-state tables, as the driver's tests seed them: the
// setters' and getters' handlers by state, filter, blend value and alpha
// test, the values read back, the blend pairs with a GS form and the alpha
// reference's scales; here with one pair more, source alpha and one.
void graphics_render_states(Exe& e) {
    sky_state_table_words([&](u32 at, u32 w) { e.word(at, w); });
    e.word(skyAlphaBlendTable + 24 * 1 + 4 * 2, 0x48);  // Cs As + Cd
}

// An immediate-mode 2-D microprogram for VU1 of `verts` vertices a
// primitive (2 lines, 3 triangles), in the form the driver's Im2D packets
// feed it: each chunk's primitives at TOPS, their count in ITOP, four
// quadwords a vertex ({x, y, z, camera z}, {u, v, 1/z}, {r, g, b, a}); the
// frame buffer's corner {X0, Y0} at 1017 and the GIF tag with the primitive
// at 1018. Each primitive becomes a packet of its own in place of its
// vertices (the tag, then ST, RGBAQ and XYZF2 a vertex, packed) and is
// kicked. It ends on the E bit; a chunk continued with MSCNT starts it
// again from the top.
std::vector<u64> im2d_program(u32 verts) {
    using namespace vasm;
    auto L = [](u32 lower) { return pair(UNOP, lower); };
    std::vector<u64> p = {
        L(XTOP(1)), L(XITOP(2)),
        // The tag: NLOOP the vertex count, EOP.
        L(IADDIU(6, 0, 0x4000)), L(IADD(6, 6, 6)), L(IADDIU(6, 6, verts)), L(ISW(D("x"), 6, 0, 1018)),
        L(LQ(D("xyzw"), 1, 0, 1017)), L(LQ(D("xyzw"), 2, 0, 1018)),
    };
    const size_t skip = p.size();
    p.push_back(0);  // to the end when there is no primitive
    p.push_back(L(LNOP));
    const size_t prim = p.size();
    p.push_back(L(IADDIU(3, 1, 0)));
    p.push_back(L(IADDIU(5, 1, 1)));
    p.push_back(L(IADDIU(4, 0, verts)));
    const size_t vertex = p.size();
    p.push_back(L(LQ(D("xyzw"), 3, 1, 0)));
    p.push_back(L(LQ(D("xyzw"), 4, 1, 1)));
    p.push_back(L(LQ(D("xyzw"), 5, 1, 2)));
    p.push_back(pair(U("ADD", D("xy"), 3, 3, 1), IADDIU(1, 1, 4)));
    p.push_back(pair(U("MULz", D("xy"), 4, 4, 4), LNOP));
    p.push_back(pair(U("FTOI0", D("xyzw"), 0, 5, 5), LNOP));
    p.push_back(pair(U("FTOI4", D("xyzw"), 0, 3, 3), LNOP));
    p.push_back(L(SQ(D("xyzw"), 4, 5, 0)));
    p.push_back(L(SQ(D("xyzw"), 5, 5, 1)));
    p.push_back(L(SQ(D("xyzw"), 3, 5, 2)));
    p.push_back(L(IADDIU(5, 5, 3)));
    p.push_back(L(ISUBIU(4, 4, 1)));
    p.push_back(L(IBNE(4, 0, (s32)vertex - (s32)p.size() - 1)));
    p.push_back(L(LNOP));
    p.push_back(L(SQ(D("xyzw"), 2, 3, 0)));
    p.push_back(L(XGKICK(3)));
    p.push_back(L(ISUBIU(2, 2, 1)));
    p.push_back(L(IBNE(2, 0, (s32)prim - (s32)p.size() - 1)));
    p.push_back(L(LNOP));
    p[skip] = L(IBEQ(2, 0, (s32)p.size() - (s32)skip - 1));
    p.push_back(pair(UNOP | EBIT, LNOP));
    p.push_back(L(LNOP));
    p.push_back(L(B(-(s32)p.size() - 1)));
    p.push_back(L(LNOP));
    return p;
}

// The DMA chain that uploads a microprogram at VU1 address 0: a CNT with
// the MPG, the pairs, and RET.
void microcode_chain(Exe& e, u32 at, const std::vector<u64>& pairs) {
    std::vector<u64> p = pairs;
    if (p.size() % 2) p.push_back(vasm::pair(vasm::UNOP, vasm::LNOP));
    e.word(at, 0x10000000u | (u32)(p.size() / 2)), e.word(at + 4, 0), e.word(at + 8, 0);
    e.word(at + 12, 0x4A000000u | (u32)p.size() << 16);
    for (size_t i = 0; i < p.size(); i++) e.word(at + 16 + 8 * (u32)i, (u32)p[i]), e.word(at + 20 + 8 * (u32)i, (u32)(p[i] >> 32));
    const u32 end = at + 16 + 8 * (u32)p.size();
    e.word(end, 0x60000000u), e.word(end + 4, 0), e.word(end + 8, 0), e.word(end + 12, 0);
}

// The driver's immediate-mode 2-D data: the two code sets (fog off, fog
// on) with the packet opener and the line and triangle microprograms, and
// the builders of the plain and indexed primitive types 1 to 5 (line list,
// polyline, triangle list, strip, fan).
void graphics_im2d(Exe& e) {
    const u32 line_code = 0x3B4600, tri_code = 0x3B4A00;
    microcode_chain(e, line_code, im2d_program(2));
    microcode_chain(e, tri_code, im2d_program(3));
    for (u32 set : {0x3BD180u, 0x3BD190u})
        e.word(set, addr_of::openIm2DPkt), e.word(set + 4, line_code), e.word(set + 8, tri_code);
    const u32 plain[5] = {addr_of::skyIm2DLineList, addr_of::skyIm2DPolyLine, addr_of::skyIm2DTriList,
                          addr_of::skyIm2DTriStrip, addr_of::skyIm2DTriFan};
    const u32 indexed[5] = {addr_of::skyIm2DIndexedLineList, addr_of::skyIm2DIndexedPolyLine,
                            addr_of::skyIm2DIndexedTriList, addr_of::skyIm2DIndexedTriStrip,
                            addr_of::skyIm2DIndexedTriFan};
    for (u32 t = 1; t <= 5; t++) e.word(0x3555B0 + 4 * t, plain[t - 1]), e.word(0x3555C8 + 4 * t, indexed[t - 1]);
}

// The driver's pipeline node definitions {name, body, ..., pipeline node
// initialisation, ..., private data size}: the immediate-mode transform,
// PS2All and PS2AllMat nodes.
void graphics_nodes(Exe& e) {
    const u32 nodes[][5] = {
        {0x354478, 0x3B4400, addr_of::_rwIm3DSkyTransformNodeBody, 0, 0},
        {0x3544C8, 0x3B4420, addr_of::_rpPS2AllNodeBody, addr_of::_rpPS2AllPipelineNodeInit, 88},
        {0x354558, 0x3B4440, addr_of::_rpPS2AllMatNodeBody, addr_of::_rpPS2AllMatPipelineNodeInit, 0x32C}};
    const char* names[] = {"Im3DTransform.csl", "PS2All.csl", "PS2AllMat.csl"};
    for (u32 i = 0; i < 3; i++) {
        const u32* n = nodes[i];
        e.text(n[1], names[i]);
        e.word(n[0], n[1]), e.word(n[0] + 4, n[2]), e.word(n[0] + 16, n[3]), e.word(n[0] + 52, n[4]);
    }
    e.word(0x3C9558, 32);  // the most nodes of one pipeline
}

// The pre-built material pipes' templates: triangles, VU buffer sizes; the
// primitive types' jump table of their builder (0 is refused, line list and
// strip, triangle list, strip and fan, points). The world sector's and the
// atomic's templates, their callbacks and VU1 code are boot_exe_pipeline's.
void graphics_pipe_templates(Exe& e) {
    const u32 error = 0x147338, line = 0x1472E8, tri = 0x147304, point = 0x147320;
    const u32 prims[7] = {error, line, line, tri, tri, tri, point};
    for (u32 i = 0; i < 7; i++) e.word(0x3BA430 + 4 * i, prims[i]);
    const u32 no_code = 0x3B4460;  // {code array, entries}: none
    // One PS2 cluster, the positions {name, stride, attributes (four 32-bit
    // words a vertex, required and read), attribute set}.
    const u32 xyz = 0x3B4480;
    e.text(0x3C9340, "PS2");
    e.text(0x3B44A0, "CLxyz");
    e.word(xyz, 0x3B44A0), e.word(xyz + 4, 0), e.word(xyz + 8, 0x6C000003), e.word(xyz + 12, 0x3C9340);
    for (u32 t : {0x28C9D0u, 0x28CA88u, 0x28CB10u, 0x28CDA0u, 0x28CE28u, 0x28CF30u, 0x28D0E0u, 0x28D168u,
                  0x28CC90u, 0x28CBE0u, 0x28D230u, 0x28CFE0u}) {
        e.word(t + 8, xyz), e.word(t + 12, 0);
        e.word(t + 88, 3);
        e.word(t + 92, 1), e.word(t + 96, 60), e.word(t + 100, 20);  // stride (one cluster), strip, list
        e.word(t + 108, no_code);
    }
}

// The immediate-mode primitive types' case tables, by type - 1 (line list,
// polyline, triangle list, strip, fan, points): the indexed and plain
// renders, the render-pipeline setter with a pipeline and with none, the
// getter.
void graphics_im3d_tables(Exe& e) {
    const u32 tables[][6] = {{0x1E1850, 0x1E187C, 0x1E17EC, 0x1E1820, 0x1E1838, 0},
                             {0x1E19E4, 0x1E19FC, 0x1E199C, 0x1E19B4, 0x1E19CC, 0},
                             {0x1E1B24, 0x1E1B40, 0x1E1AD0, 0x1E1AEC, 0x1E1B08, 0x1E1B5C},
                             {0x1E1C64, 0x1E1C98, 0x1E1BC8, 0x1E1BFC, 0x1E1C30, 0x1E1CCC},
                             {0x1E2208, 0x1E2220, 0x1E21C0, 0x1E21D8, 0x1E21F0, 0x1E2238}};
    for (u32 t = 0; t < 5; t++)
        for (u32 i = 0; i < 6; i++)
            if (tables[t][i]) e.word(0x3BD2E0 + 32 * t + 4 * i, tables[t][i]);
}

// The raster creator's tables: its check and create cases by raster type
// (normal, Z buffer, camera, none, texture, camera texture), each PSM's
// smallest transfer width (32-bit 2, 16-bit 4, 24-bit, 8- and 4-bit 8, the
// rest 1; the raster lock's table alike), the mip base cases of the five colour and index formats, their
// block numbers along a page's first row, and the GS page sizes by depth.
void graphics_raster_tables(Exe& e) {
    const u32 check[6] = {0x1C975C, 0x1C9BAC, 0x1C9A6C, 0x1C9C58, 0x1C97B0, 0x1C978C};
    const u32 create[6] = {0x1CC880, 0x1CC96C, 0x1CC9D8, 0x1CAFD4, 0x1CB100, 0x1CB078};
    for (u32 i = 0; i < 6; i++) e.word(0x3BC310 + 4 * i, check[i]), e.word(0x3BC820 + 4 * i, create[i]);
    for (u32 psm = 0; psm < 59; psm++) {
        u32 to = 0x1CBCEC;
        if (psm == 0 || psm == 48) to = 0x1CBCD8;
        else if (psm == 2 || psm == 10 || psm == 50 || psm == 58) to = 0x1CBCE0;
        else if (psm == 1 || psm == 19 || psm == 20 || psm == 27 || psm == 36 || psm == 44 || psm == 49) to = 0x1CBCE8;
        e.word(0x3BC8A0 + 4 * psm, to);
        // The raster lock's table of the same widths.
        const u32 lock = to == 0x1CBCD8 ? 0x1CE8EC : to == 0x1CBCE0 ? 0x1CE8F4 : to == 0x1CBCE8 ? 0x1CE8FC : 0x1CE900;
        e.word(skyLockMinWidthTable + 4 * psm, lock);
    }
    for (u32 psm = 0; psm <= 20; psm++) {
        int k = psm <= 1 ? 0 : psm == 2 ? 1 : psm == 10 ? 2 : psm == 19 ? 3 : psm == 20 ? 4 : -1;
        e.word(0x3BC840 + 4 * psm, k < 0 ? 0x1CB6B0 : 0x1CB63C + 16 * (u32)k);
    }
    const u32 wide[8] = {0, 1, 4, 5, 16, 17, 20, 21}, narrow[8] = {0, 2, 8, 10, 0, 2, 8, 10};
    for (u32 k = 0; k < 5; k++)
        for (u32 i = 0; i < 8; i++) e.word(0x3BC780 + 0x20 * k + 4 * i, (k == 1 || k == 2 || k == 4) ? narrow[i] : wide[i]);
    for (u32 d = 1; d <= 32; d++) {
        u32 w = d <= 4 ? 128 : d <= 8 ? 128 : 64, h = d <= 4 ? 128 : d <= 8 ? 64 : d <= 16 ? 64 : 32;
        e.word(0x3BC680 + 4 * (d - 1), w), e.word(0x3BC700 + 4 * (d - 1), h);
    }
}

// The event machine's tables, which the map's events run on: the command
// handlers by command number in the numbering the test scripts use
// (support/game/main/core/evt_script.h) and the event driver's state entries.
void event_machine_tables(Exe& e) {
    for (auto [a, v] : evt_machine_table_words()) e.word(a, v);
}

Exe game_layout(const BootDiscOptions& opt) {
    Exe e;
    // The IOP: the reboot image and the twelve modules (none of them a
    // sound module the IOP interpreter would run), the argument texts.
    e.text(0x3B3978, "cdrom0:\\MODULES\\IOPRP.IMG;1");
    // Each path lies in its own field, which ends where the next text
    // begins: the third and fifth fields are 24 bytes, the others 32.
    const u32 paths[12] = {0x3B3998, 0x3B39C0, 0x3B39E0, 0x3B39F8, 0x3B3A18, 0x3B3A30,
                           0x3B3A50, 0x3B3A70, 0x3B3A90, 0x3B3AB0, 0x3B3AD0, 0x3B3B00};
    const u32 field_ends[12] = {0x3B39B8, 0x3B39E0, 0x3B39F8, 0x3B3A18, 0x3B3A30, 0x3B3A50,
                                0x3B3A70, 0x3B3A90, 0x3B3AB0, 0x3B3AD0, 0x3B3AF0, 0x3B3B20};
    for (int i = 0; i < 12; i++) {
        const std::string path = BOOT_MODULE_PATHS[i];
        if (path.size() + 1 > field_ends[i] - paths[i]) throw std::logic_error("module path " + path + " overruns its field");
        e.text(paths[i], path);
    }
    e.text(0x3B39B8, "");
    e.text(0x3B3AF0, "");
    // The overlay manager's fatal messages.
    e.text(0x3B34D0, "DLL %d is already requested");
    e.text(0x3B34F8, "no free DLL record for %d");
    e.text(0x3B3520, "DLL %d is already released");
    e.text(0x3B3548, "DLL %d was not requested");
    e.text(0x3B3568, "DLL %d is not requested");
    e.text(0x3B3590, "no room for DLL %d");
    e.text(0x3B35B8, "DLL link error %d");
    e.text(0x3B6FB0, "no free movie slot");
    e.text(0x3B6FD0, "no memory for the movie");
    // Modes: mode 0 is the overlay, started in state 14 and polled in 21;
    // mode 1 loads it again and stays (a start state past the table's).
    e.word(0x285720, BOOT_OVL_FILE);
    e.word(0x285724, BOOT_OVL_FILE);
    e.byte(0x285740, 14);
    e.byte(0x285741, 27);
    if (!opt.title.empty()) {
        e.word(0x285720, BOOT_TITLE_FILE);
        e.byte(0x285740, 11);
        e.word(0x285720 + 4 * 4, BOOT_OVL_FILE);
        e.byte(0x285740 + 4, 14);
    }
    if (opt.field_and_battle) {
        e.word(0x285720 + 4 * BOOT_FIELD_MODE, BOOT_FIELD_FILE);
        e.byte(0x285740 + BOOT_FIELD_MODE, 15);
        e.word(0x285720 + 4 * BOOT_BATTLE_MODE, BOOT_BATTLE_FILE);
        e.byte(0x285740 + BOOT_BATTLE_MODE, 18);
        // With the title, the new game's mode (4) is the field map too.
        if (!opt.title.empty()) {
            e.word(0x285720 + 4 * 4, BOOT_FIELD_FILE);
            e.byte(0x285740 + 4, 15);
        }
        const std::string defs = boot_event_variable_defs();
        std::memcpy(&e.b[BOOT_EVENT_VARIABLE_DEFS - EXE_BASE], defs.data(), defs.size());
        // The sound driver's file table: one file for every sound.
        for (u32 k = 0; k < 252; k++) e.half(SNDDRV_FileIdTbl + 2 * k, BOOT_MUSIC_FILE);
        event_machine_tables(e);
        // The screen switch's tables, which the battle's switch runs on.
        for (auto [a, v] : swef_switch_table_words()) e.word(a, v);
        // The battle's end effect's steps: its start, end and wait.
        e.word(0x285B90, addr_of::EDEF_EndStepStart), e.word(0x285B94, addr_of::EDEF_EndStepEnd),
            e.word(0x285B98, addr_of::EDEF_EndStepWait);
        // The battle backgrounds' table: every stage (a terrain kind, a
        // byte) the one background file.
        for (u32 n = 0; n < 256; n++) e.word(SLC_BG_TABLE + 4 * n, BOOT_BATTLE_BG_FILE);
    }
    for (const auto& [a, bytes] : opt.executable_data)
        for (u32 i = 0; i < bytes.size(); i++) e.byte(a + i, (u8)bytes[i]);
    // The overlay file table's numbers (the sizes come from file 11).
    for (u32 i = 0; i < 8; i++) e.word(0x285BA8 + 8 * i, BOOT_OVL_FILE + i);
    // The system sound bank's header and body files.
    e.word(0x285E18, BOOT_BANK_HD_FILE | (BOOT_BANK_BD_FILE << 16));
    // The game archive's name (clear of the sound driver's status table
    // and of the 3-D layer's axis vectors).
    e.text(0x3B4500, "\\DATA.AFS;1");
    e.word(0x285C10, 0x3B4500);
    // The packed files' three magics (zero-run, run-length, sliding
    // window): a file that starts with none of them is stored.
    const char* magics[3] = {"PKZR", "PKRL", "PKSW"};
    for (u32 m = 0; m < 3; m++) e.text(0x3B3EA0 + 8 * m, magics[m]), e.word(DISC_PackMagicTbl.addr + 4 * m, 0x3B3EA0 + 8 * m);
    // The read kinds' classes: 4 and 12 convert, 2 and 10 hold, 1 is not served.
    for (u32 k = 1; k <= 12; k++) e.word(0x3B38D0 - 4 + 4 * k, k == 2 || k == 10 ? 0x109010 : k == 1 ? 0x109020 : 0x109000);
    // The block memory: best fit, and its stop messages.
    e.word(FIFO_StratTable, addr_of::FIFO_FitBest);
    e.word(FIFO_SubStratTable, addr_of::FIFO_FitBest);
    for (u32 m : {0x3B6C20u, 0x3B6C40u, 0x3B6C70u, 0x3B6C98u, 0x3B6CC0u, 0x3B6CE8u, 0x3B6D10u, 0x3B6D30u,
                  0x3B6D58u, 0x3B6D80u, 0x3B6DA8u, 0x3B6DD0u, 0x3B6DF8u, 0x3B6E20u, 0x3B6E48u, 0x3B6E70u,
                  0x3B6E98u, 0x3B6EC0u, 0x3B6EE8u, 0x3B6F10u, 0x3B6F38u})
        e.text(m, "FIFO stop %d %d");
    // The sound driver's status replies: -1 and 0 a voice that has ended,
    // 1 one that plays, 2 one that starts, 3 and 4 the two kinds of stop,
    // any other the voice still starting.
    const u32 outcomes[6] = {SND_STAT_0, SND_STAT_0, SND_STAT_1, SND_STAT_2, SND_STAT_4, SND_STAT_5};
    for (u32 r = 0; r < 50; r++) e.word(SND_StatTbl.addr + 4 * r, r < 6 ? outcomes[r] : SND_STAT_2);
    // The engine core's constants: the chunk types, the stream modes, the
    // matrix tolerances, the angle scales, the character classes.
    rw_core_constant_bytes([&](u32 at, u8 v) { e.byte(at, v); });
    graphics_driver(e);
    graphics_classes(e);
    graphics_render_states(e);
    graphics_nodes(e);
    graphics_pipe_templates(e);
    graphics_im3d_tables(e);
    graphics_raster_tables(e);
    graphics_im2d(e);
    // The GS texture cache: on, with 16 slots.
    e.word(RwSkyTexCacheAddr, 1);
    e.word(skyTexCacheSlotsAtOpen.addr, 16);
    // The 3-D layer's 2-D prims: the quad's index lists, and the blend
    // table's source and destination pairs (0 opaque, 1 alpha, 2 and 3
    // additive).
    for (u32 i = 0; i < 20; i++) e.byte(B3D_INDEX_LISTS + 2 * i, (u8)B3D_QUAD_INDEX_LISTS[i]);
    const u32 blends[4][2] = {{2, 1}, {5, 6}, {5, 2}, {2, 2}};
    for (u32 i = 0; i < 4; i++) e.word(B3D_BLEND_TABLE + 8 * i, blends[i][0]), e.word(B3D_BLEND_TABLE + 8 * i + 4, blends[i][1]);
    // The screen blur's state handlers (its set-up, its frame) and its
    // quad's two triangles; its presets stay zero (no blend, no emit).
    e.word(0x285BA0, addr_of::SWEF_BlurStepInit), e.word(0x285BA4, addr_of::SWEF_BlurStepUpdate);
    const u8 blur_quad[6] = {0, 1, 2, 0, 2, 3};
    for (u32 i = 0; i < 6; i++) e.byte(0x2858A8 + 2 * i, blur_quad[i]);
    // The user-data name that carries a material's id; the text layer's
    // number format.
    e.text(B3D_MATERIAL_KEY, "ID");
    e.text(FSF_NUM_FORMAT, "%d");
    // The built-in camera clump every camera slot is read from: one
    // perspective camera on its root frame.
    const std::vector<u8> clump = WorldFixture::camera_clump_chunk(1.0f, 0.75f, 1.0f, 1000.0f);
    if (0x3B3F00 + clump.size() > 0x3B4400) throw std::logic_error("the camera clump overruns its room");
    for (size_t i = 0; i < clump.size(); i++) e.byte(0x3B3F00 + (u32)i, clump[i]);
    return e;
}

// A minimal sound bank header: the version chunk, the header chunk with
// the header's and the body's sizes and the program chunk's place, and a
// program chunk whose first program starts at note 36.
std::string sound_bank_header() {
    std::string hd(128, '\0');
    auto w32 = [&](size_t at, u32 v) {
        for (int i = 0; i < 4; i++) hd[at + i] = (char)(v >> (8 * i));
    };
    w32(0, 0x53434549), w32(4, 0x56657273);
    w32(16, 0x53434549), w32(20, 0x48656164), w32(24, 64), w32(28, 128), w32(32, 64), w32(36, 64);
    w32(64, 0x53434549), w32(68, 0x50726F67), w32(80, 32);
    w32(96, 8);
    hd[104 + 2] = 36;
    return hd;
}

// An ADX stream of `samples` silent samples at `rate`: the header (its
// mark and the data's offset, the encoding, the block size, four bits a
// sample, the channels, the rate, the count, the high-pass cut-off, version
// 3), then zeroed blocks.
std::string silent_adx(u8 channels, u32 rate, u32 samples) {
    constexpr u32 DATA_AT = 0x20, BLOCK_SAMPLES = 32, BLOCK_BYTES = 18;
    std::string h(DATA_AT, '\0');
    auto be = [&](u32 at, u32 v, int bytes) {
        for (int i = 0; i < bytes; i++) h[at + (u32)i] = (char)(u8)(v >> (8 * (bytes - 1 - i)));
    };
    be(0, 0x8000, 2), be(2, DATA_AT - 4, 2);
    h[4] = 3, h[5] = (char)BLOCK_BYTES, h[6] = 4, h[7] = (char)channels;
    be(8, rate, 4), be(12, samples, 4), be(16, 500, 2);
    h[0x12] = 3;
    const u32 blocks = (samples + BLOCK_SAMPLES - 1) / BLOCK_SAMPLES;
    return h + std::string((size_t)blocks * BLOCK_BYTES * channels, '\0');
}

// The initial-data file: the pilots' names and the starting inventory, the
// records zero but `records` laid over them. A record's place in the file
// is its place in its table, from the start of the table's section (the
// title's new game copies section n into table n record by record); one
// that lies outside the eleven tables, or runs past its table's end, is a
// fault of the caller's data.
std::string initial_data_file(const std::vector<std::pair<u32, std::string>>& records) {
    struct Table {
        u32 base;
        u64 bytes;
    };
    const Table tables[11] = {
        {GlbPilotRec::BASE, GlbPilotRec::SIZE * GlbPilotRec::COUNT},
        {GlbVrekRec::BASE, GlbVrekRec::SIZE * GlbVrekRec::COUNT},
        {GlbItemRec::BASE, GlbItemRec::SIZE * GlbItemRec::COUNT},
        {GlbUseItemRec::BASE, GlbUseItemRec::SIZE * GlbUseItemRec::COUNT},
        {GlbEquipRec::BASE, GlbEquipRec::SIZE * GlbEquipRec::COUNT},
        {GlbPartsRec::BASE, GlbPartsRec::SIZE * GlbPartsRec::COUNT},
        {GlbTechRec::BASE, GlbTechRec::SIZE * GlbTechRec::COUNT},
        {GlbChargeRec::BASE, GlbChargeRec::SIZE * GlbChargeRec::COUNT},
        {GlbEnemyKindRec::BASE, GlbEnemyKindRec::SIZE * GlbEnemyKindRec::COUNT},
        {GlbEnemyPilotRec::BASE, GlbEnemyPilotRec::SIZE * GlbEnemyPilotRec::COUNT},
        {GlbEnemyVrekRec::BASE, GlbEnemyVrekRec::SIZE * GlbEnemyVrekRec::COUNT},
    };
    std::string f = glb_fx_init_file(BOOT_TITLE_PILOTS, BOOT_TITLE_INVENTORY);
    for (const auto& [addr, bytes] : records) {
        const u64 start = addr, end = start + (u64)bytes.size();
        u32 n = 0;
        while (n < 11 && !(start >= tables[n].base && end <= tables[n].base + tables[n].bytes)) n++;
        if (n == 11) {
            char why[96];
            std::snprintf(why, sizeof why, "initial-data record at 0x%08X (%zu bytes) lies in no table the file fills",
                          addr, bytes.size());
            throw std::logic_error(why);
        }
        u64 section = 0;
        for (u32 i = 0; i < 4; i++) section |= (u64)(u8)f.at(12 + 4 * n + i) << (8 * i);
        const u64 at = section + (start - tables[n].base);
        if (at + bytes.size() > f.size()) throw std::logic_error("initial-data section runs past the file");
        f.replace((size_t)at, bytes.size(), bytes);
    }
    return f;
}

bool write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(bytes.data(), (std::streamsize)bytes.size());
    return (bool)f;
}

}  // namespace

// A 16x16 32-bit image stream of pattern `shade`: the pixels, after the
// chunk's header and its size record, changed; the record kept.
std::string boot_picture(u32 shade) {
    constexpr size_t PIXELS = 12 + 12 + 16;
    std::vector<u8> img = RwFixture::image_chunk(16, 16, 32, 64, 16 * 64, 0);
    for (size_t i = PIXELS; i < img.size(); i++) img[i] = (u8)(img[i] + 16 * shade);
    return std::string(img.begin(), img.end());
}

// A merged picture file: the pictures' offsets at +12, each picture of a
// pattern of its own from `shade` on.
std::string boot_merged_pictures(u32 count, u32 shade) {
    std::string f(12 + 4 * count, '\0');
    for (u32 n = 0; n < count; n++) {
        const u32 at = (u32)f.size();
        for (int i = 0; i < 4; i++) f[12 + 4 * n + i] = (char)(at >> (8 * i));
        f += boot_picture(shade + n);
    }
    return f;
}

std::string boot_executable(const BootDiscOptions& opt) {
    std::string b = game_layout(opt).b;
    boot_exe_pipeline(b);
    return b;
}

std::string boot_event_variable_defs() {
    constexpr u32 ROOM = (0x285720 - BOOT_EVENT_VARIABLE_DEFS) / 6;
    std::string t(6 * ROOM, '\0');
    auto def = [&](u32 n, u32 word, bool array) {
        const u16 attr = (u16)(31 | (1u << 13) | (array ? 0x8000u | (1u << 5) : 0u));
        t[6 * n] = (char)attr, t[6 * n + 1] = (char)(attr >> 8);
        for (u32 i = 0; i < 4; i++) t[6 * n + 2 + i] = (char)(word >> (8 * i));
    };
    for (u32 n = 0; n < ROOM; n++) def(n, n, false);
    def(92, 128, true), def(102, 130, true);
    return t;
}

void boot_executable_write(const std::string& bytes) {
    if (!rt_copy_to_guest(BOOT_EXE_BASE, bytes.data(), (u32)bytes.size()))
        throw std::logic_error("the executable's bytes do not fit in guest memory");
}

void boot_executable_write_over(const std::string& loaded, const std::string& bytes) {
    if (loaded.size() != bytes.size()) throw std::logic_error("two executables of different sizes");
    for (size_t i = 0; i < bytes.size();) {
        if (bytes[i] == loaded[i]) {
            i++;
            continue;
        }
        size_t j = i;
        while (j < bytes.size() && bytes[j] != loaded[j]) j++;
        if (!rt_copy_to_guest(BOOT_EXE_BASE + (u32)i, bytes.data() + i, (u32)(j - i)))
            throw std::logic_error("the executable's bytes do not fit in guest memory");
        i = j;
    }
}

std::vector<std::pair<u32, std::string>> boot_disc_files(const BootDiscOptions& opt) {
    std::vector<std::pair<u32, std::string>> files;
    if (!opt.title.empty()) {
        files.push_back({BOOT_TITLE_FILE, opt.title});
        files.push_back({BOOT_TITLE_PICTURE_FILE, boot_merged_pictures(BOOT_TITLE_PICTURES, 0)});
        // The name keyboard's graphics and the hero's picture behind it.
        files.push_back({input_name_data::KEYS_FILE, boot_picture(3)});
        files.push_back({input_name_data::PICTURE_BASE, boot_merged_pictures(1, 5)});
        // The card screens' backdrop, three pictures, which the title
        // menu's load line opens.
        files.push_back({BOOT_CARD_PICTURE_FILE, boot_merged_pictures(3, 8)});
        files.push_back({14, initial_data_file(opt.initial_records)});
    }
    // The two fonts: the single-byte characters on two 128 x 128 pages
    // of opaque white, so that each character printed shows as its cell.
    FontSpec spec;
    spec.pagesAS = 2, spec.pagesSJ = 0;
    spec.pageW = spec.pageH = spec.pageWSJ = spec.pageHSJ = 128;
    spec.glyphWAS = BOOT_FONT_GLYPH_W, spec.glyphHAS = BOOT_FONT_GLYPH_H;
    spec.codes = {};
    spec.page = RwFixture::image_chunk(128, 128, 32, 128 * 4, 128 * 128 * 4, 0);
    std::fill(spec.page.begin() + 12 + 12 + 16, spec.page.end(), 0xFF);
    const std::vector<u8> font = fsf_font_bytes(spec);
    files.push_back({12, std::string(font.begin(), font.end())});
    files.push_back({13, std::string(font.begin(), font.end())});
    files.push_back({BOOT_BANK_HD_FILE, sound_bank_header()});
    files.push_back({BOOT_BANK_BD_FILE, std::string(64, '\0')});
    if (opt.field_and_battle) files.push_back({BOOT_MUSIC_FILE, silent_adx(2, 48000, 12000)});
    if (!opt.field.empty()) files.push_back({BOOT_FIELD_FILE, opt.field});
    if (!opt.sub.empty()) files.push_back({BOOT_SUB_FILE, opt.sub});
    if (!opt.town.empty()) files.push_back({BOOT_TOWN_FILE, opt.town});
    if (!opt.battle.empty()) files.push_back({BOOT_BATTLE_FILE, opt.battle});
    for (const auto& f : opt.files) files.push_back(f);
    return files;
}

bool make_boot_disc(const TempDir& dir, const BootDiscOptions& opt, std::string* iso, std::string* log) {
    std::string tree = dir / "boot_tree";
    mkdir(tree.c_str(), 0755);
    mkdir((tree + "/MODULES").c_str(), 0755);
    if (!write_bytes(tree + "/KXBT_603.92", elf_of(boot_executable(opt)))) return false;

    std::vector<std::string> files(1024);
    for (size_t i = 0; i < files.size(); i++) files[i] = afs_pattern(64, (u32)i);
    std::string sizes(32, '\0');
    sizes[0] = (char)(BOOT_OVL_SIZE & 0xFF), sizes[1] = (char)(BOOT_OVL_SIZE >> 8);
    std::string ovl = boot_overlay_image();
    if (opt.change_overlay_byte) ovl[0x1F0] ^= 1;
    files[BOOT_OVL_FILE] = ovl;
    if (!opt.title.empty()) {
        const u32 n = (u32)opt.title.size();
        for (int i = 0; i < 4; i++) sizes[4 + i] = (char)(n >> (8 * i));
        files.resize(BOOT_TITLE_PICTURE_FILE + 2);
        for (size_t i = 1024; i < files.size(); i++) files[i] = afs_pattern(64, (u32)i);
    }
    // The field map's and its companion's sizes in the overlay file table.
    auto size = [&](u32 file, size_t n) {
        for (u32 i = 0; i < 4; i++) sizes[4 * (file - BOOT_OVL_FILE) + i] = (char)(n >> (8 * i));
    };
    if (!opt.field.empty()) size(BOOT_FIELD_FILE, std::max<size_t>(opt.field.size(), opt.field_room));
    if (!opt.sub.empty()) size(BOOT_SUB_FILE, opt.sub.size());
    if (!opt.town.empty()) size(BOOT_TOWN_FILE, opt.town.size());
    if (!opt.battle.empty()) size(BOOT_BATTLE_FILE, opt.battle.size());
    files[11] = sizes;
    for (auto& [n, bytes] : boot_disc_files(opt)) {
        for (size_t i = files.size(); i <= n; i++) files.push_back(afs_pattern(64, (u32)i));
        files[n] = bytes;
    }
    if (!write_bytes(tree + "/DATA.AFS", afs_build(files))) return false;
    if (!opt.movie.empty() || !opt.opening_movie.empty()) {
        std::vector<std::string> movies(opt.opening_movie.empty() ? 1 : BOOT_OPENING_MOVIE + 1);
        movies[0] = opt.movie;
        if (!opt.opening_movie.empty()) movies[BOOT_OPENING_MOVIE] = opt.opening_movie;
        if (!write_bytes(tree + "/AFSLIST0.AFS", afs_build(movies))) return false;
    }
    // Written here, with no outside tool, so that the disc is the same on
    // every system the tests run on.
    *iso = dir / "boot.iso";
    return write_iso(tree, *iso, log);
}
