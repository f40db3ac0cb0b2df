// The driver's texture side: the GS texture cache that keeps rasters
// resident in GS local memory as a ring of page-sized slots with locked
// slots at the top, the texture register images of a raster, the GIF image
// transfers that upload texels and palettes, the per-camera VU1 constants,
// the driver's Im2D render functions and the raster blits.
#pragma once
#include "game/main/rw/ps2/rwsky.h"

// ---- GS texture cache ----------------------------------------------------------------

// The cache header, one static record of the driver.
constexpr u32 RwSkyTexCacheAddr = 0x355600;
struct RwSkyTexCache {
    static constexpr Field<u32> enabled{0};
    static constexpr Field<s32> head{4};
    static constexpr Field<s32> tail{8};
    static constexpr Field<u32> slotCount{12};
    static constexpr Field<u32> ringSlots{16};
    static constexpr Field<u32> slots{20};
    static constexpr Field<s32> start{24};
    static constexpr Field<s32> size{28};
    static constexpr Field<u32> uploadCallBack{32};
    static constexpr Field<u32> lastRaster{36};
    static constexpr Field<u32> lastContext{40};
    static constexpr Field<s32> currentSlot1{44};
    static constexpr Field<s32> currentSlot2{48};
    static constexpr Field<s32> lowestStart{52};
    static constexpr Field<u32> releaseCallBack{56};
};
// A slot: the resident raster (0 = free), its GS word address and the
// words it occupies.
struct RwSkyTexCacheEntry {
    static constexpr u32 SIZE = 12;
    static constexpr Field<u32> raster{0};
    static constexpr Field<u32> address{4};
    static constexpr Field<u32> size{8};
};

constexpr Global<u32> skyTexCacheSlotsAtOpen{0x3C9540};    // configuration
constexpr Global<u32> skyTexCacheSpeculative{0x3C9544};    // flag of the upload queued last
constexpr u32 skyTexTransferTemplate = 0x4F6840;           // TEXFLUSH, TRXPOS, TRXDIR, GIF tag

void skyTexCacheOpenCache(EeCtx* c);            // (start, size) -> 1 / 0
void skyTexCacheCloseCache(EeCtx* c);           // () -> 1
void skyTexCacheMakeResident(EeCtx* c);         // (raster, speculative)
void RpSkyTexCacheAccessRaster(EeCtx* c);       // (raster, context) -> 1 / 0
void RpSkyTexCacheAccessSpeculate(EeCtx* c);    // (raster)
void RpSkyTexCacheReleaseRaster(EeCtx* c);      // (raster)
void RpSkyTexCacheFlush(EeCtx* c);
void RpSkyTexCacheSetStartAddress(EeCtx* c);    // (word address) -> 1 / 0
void RpSkyTexCacheDisable(EeCtx* c);            // (flag) -> 1 / 0
void RpSkyTexGetStartAddress(EeCtx* c);
void RpSkyTexCacheGetStartAddress(EeCtx* c);
void RpSkyTexGetSize(EeCtx* c);
void RpSkyTexCacheSetCallBack(EeCtx* c);
void RpSkyTexCacheGetCallBack(EeCtx* c);
void RpSkyTexCacheSetReleaseCallBack(EeCtx* c);
void RpSkyTexCacheGetReleaseCallBack(EeCtx* c);
void RpSkyTexCacheValidateRaster(EeCtx* c);     // (raster, valid) -> raster / 0
void skyTexCacheEndFrame(EeCtx* c);

// Shared by the cache's files: the slot record of index i, a slot's index,
// the end of the ring area, TEX0 patched to a GS word address, and the
// texture registers of a raster for one context (TEXFLUSH first or not).
u32 sky_tc_slot(EeCtx* c, s32 i);
s32 sky_tc_index(EeCtx* c, u32 slot);
u32 sky_tc_ring_end(EeCtx* c);
void sky_tc_patch_tex0(EeCtx* c, u32 ext, u32 address);
void sky_tc_evict(EeCtx* c, u32 slot);
void sky_tc_send_regs(EeCtx* c, u32 from, u32 raster, u32 context, bool flush, bool tex1_for_context2);

// ---- Texture register words ------------------------------------------------------------

void RpSkyTexCacheRasterGetAddr(EeCtx* c);   // (raster) -> base block
void RpSkyTexSetTex0(EeCtx* c);              // (raster, high, low) -> raster
void RpSkyTexGetTex0(EeCtx* c);              // (raster, *high, *low) -> raster
void RpSkyTexCalcTex1(EeCtx* c);             // (raster, u64 *out, filter mode) -> raster
void RpSkyTexSetMiptbp1(EeCtx* c);           // (raster, high, low) -> raster
void RpSkyTexGetMiptbp1(EeCtx* c);           // (raster, *high, *low) -> raster
void RpSkyTexSetMiptbp12(EeCtx* c);          // (raster, h1, l1, h2, l2) -> raster
void RpSkyTexGetMiptbp12(EeCtx* c);          // (raster, *h1, *l1, *h2, *l2) -> raster

// ---- Locks, restore and explicit uploads -------------------------------------------

void RpSkyTexCacheRasterLock(EeCtx* c);       // (raster, lock) -> 1 / 0
void RpSkyTexCacheRasterUnlockAll(EeCtx* c);
void RpSkyTexCacheRestore(EeCtx* c);
void skyTexCacheUploadPalette(EeCtx* c);      // (raster) -> 1 / 0
void RpSkyTexCacheUploadRaster(EeCtx* c);     // (raster, word address) -> raster
void RpSkyUploadPixelData(EeCtx* c);          // (the arguments of skyUpLoadRectangle) -> 1

// ---- Texture upload packets ---------------------------------------------------------

constexpr u32 skyPaletteWidthTable = 0x3BD1E8, skyPaletteHeightTable = 0x3BD208;   // [8] by depth - 1
constexpr u32 skyPaletteWidthTable2 = 0x3BD228, skyPaletteHeightTable2 = 0x3BD248; // [8] by depth - 1
constexpr u32 skyUpLoadMxlTable = 0x3BD270;                                        // [7] labels by MXL
constexpr u32 SKY_UPLOAD_CHUNK_QW = 32750;   // quadwords in one IMAGE chunk
constexpr u32 SKY_UPLOAD_CHUNK_BYTES = 524000;

void skyCreateUpLoadPkt(EeCtx* c);         // (width, height, image, depth, keep) -> block / 0
void skyFillInPktForUpLoadAlignedContiguousRectangle(EeCtx* c);  // (buffer, image, bytes) -> buffer
void skyPrepareUploadRaster(EeCtx* c);     // (raster)
void skyAddUpLoadPktCall(EeCtx* c);        // (RRW, RRH, DBP, DBW, PSM, chain block)
void skyUpLoadRectangle(EeCtx* c);         // (w, h, pixels, DBP, DBW, depth, PSM, stride)
void skyUpLoadRaster(EeCtx* c);            // (raster, GS word address, speculative)
void skyTexCacheNoUpload(EeCtx* c);        // (raster, speculative)

// ---- Camera VU1 constants and the Im2D functions ----------------------------------

constexpr u32 skyVU1ClipBlock = 0x355490;       // four clip quadwords: two pairs, the second for a true clipper
constexpr u32 skyVU1FogWords = 0x3554F0;
constexpr u32 skyVU1ScreenBlock = 0x355500;     // W, H, Zs / Zc / centre
constexpr u32 skyVU1Corner = 0x3555A0;
constexpr Global<float> skyGuardBandEdge{0x3C8D88};

void _rwSkyPipeSetupForCamera(EeCtx* c);          // (camera)
void _rwSkyOverloadPipelines(EeCtx* c);
void _rwSkyUnOverloadPipelines(EeCtx* c);
void _rwSkyIm2DRenderLine(EeCtx* c);              // (vertices, -, i0, i1) -> 1
void _rwSkyIm2DRenderTriangle(EeCtx* c);          // (vertices, -, i0, i1, i2) -> 1
void _rwSkyIm2DRenderPrimitive(EeCtx* c);         // (type, vertices, count) -> 1
void _rwSkyIm2DRenderIndexedPrimitive(EeCtx* c);  // (type, vertices, -, indices, count) -> 1

// ---- Raster blits --------------------------------------------------------------------

constexpr u32 skyBlitCaseRender = 0x3BCDE0, skyBlitCaseScaled = 0x3BCE40, skyBlitCaseFast = 0x3BCEA0;  // [24]

void _rwSkyRasterRender(EeCtx* c);         // (source, {x, y}) -> 1 / 0
void _rwSkyRasterRenderScaled(EeCtx* c);   // (source, rectangle) -> 1 / 0
void _rwSkyRasterRenderFast(EeCtx* c);     // (source, {x, y}) -> 1 / 0
