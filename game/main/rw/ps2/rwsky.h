// The console driver of the engine: the DMA manager that stages packets in
// the scratchpad, collects them in two main-memory DMA buffers, runs their
// chains on the VIF1 and GIF channels and releases flips at the vertical
// blank. Every function is a translated game function on the guest ABI,
// registered at its guest address; the manager's state lives in the game's
// small-data globals below.
#pragma once
#include <atomic>
#include <initializer_list>
#include <utility>

#include "game/guest.h"
#include "game/guest_memory.h"
#include "game/main/rw/raster/rwraster.h"

// ---- DMA manager globals --------------------------------------------------------------

constexpr Global<u32> dmaBlockBase{0x3C9414};      // 128-aligned block base; 0 = closed
constexpr Global<u32> dmaYieldCallback{0x3C9418};  // called while a swap waits
constexpr Global<u8> dmaMinVSyncCount{0x3C941C};
constexpr Global<u16> dmaRefRingSize{0x3C941E};
constexpr Global<u32> dmaBlockMemory{0x3C9420};
constexpr Global<u32> dmaBlockSize{0x3C9424};      // 0: the default, or a block the manager owns
constexpr Global<s32> dmaVSyncHandlerId{0x3C9428};
constexpr Global<s32> dmaVif1HandlerId{0x3C942C};
constexpr Global<s32> dmaGifHandlerId{0x3C9430};
constexpr Global<u8> dmaVSyncEnabled{0x3C9434};
constexpr Global<u8> dmaVif1Enabled{0x3C9435};
constexpr Global<u8> dmaGifEnabled{0x3C9436};
constexpr Global<u32> dmaWritePtr{0x3C9778};       // scratchpad write position; 0 = no packet open
constexpr Global<u32> dmaGifChainTail{0x3C977C};
constexpr Global<u32> dmaUploadTagPtr{0x3C9780};
constexpr Global<u8> skyInterlaceFrame{0x3C9784};
constexpr Global<u8> dmaFlipField{0x3C9785};
constexpr Global<u8> dmaFlipsPending{0x3C9786};
constexpr Global<u8> dmaQueuePaused{0x3C9787};
constexpr Global<u8> dmaFlipBuffer{0x3C9788};
constexpr Global<u32> dmaSprBase{0x3C9794};
constexpr Global<u32> dmaSprDest{0x3C9798};
constexpr Global<u32> dmaPendingChain{0x3C979C};
constexpr Global<u32> dmaPendingGifChain{0x3C97A0};
constexpr Global<u32> dmaPendingWord{0x3C97A4};
constexpr Global<u32> dmaPendingSlot{0x3C97A8};
constexpr Global<u32> dmaBufferStart{0x3C97B0};    // [2]
constexpr Global<u32> dmaBufferSize{0x3C97B8};
constexpr Global<u8> dmaBufferIndex{0x3C97BC};
constexpr Global<u32> dmaHighBlockEnd{0x3C97C0};
constexpr Global<u32> dmaGifBlockEnd{0x3C97C4};
constexpr Global<u32> dmaHighLimit{0x3C97C8};
constexpr Global<u32> dmaLowMark{0x3C97CC};
constexpr Global<u32> dmaQueueLimit{0x3C97D0};
constexpr Global<u32> dmaQueueWrite{0x3C97D4};
constexpr Global<u32> dmaPacketStart{0x3C97D8};
constexpr Global<u32> dmaPacketGifChain{0x3C97DC};
constexpr Global<u32> dmaDirectHeader{0x3C97E0};
constexpr Global<u32> dmaOpenPacket{0x3C97E4};
constexpr Global<u8> dmaInFlight{0x3C97E8};
constexpr Global<u32> dmaFlipContext{0x3C97EC};
constexpr Global<u32> dmaQueueRead{0x3C97F0};
constexpr Global<u32> dmaQueueEnd{0x3C97F4};
constexpr Global<u8> dmaFlipQueued{0x3C97F8};
constexpr Global<u8> dmaVSyncCount{0x3C97F9};
constexpr Global<u32> dmaRefRing{0x3C97FC};
constexpr Global<u16> dmaRefRead{0x3C9800};
constexpr Global<u16> dmaRefWrite{0x3C9802};
constexpr Global<u32> dmaSavedGp{0x3C9804};
constexpr u32 dmaUploadTags = 0x4F5D10;            // four prebuilt quadwords

// The open-packet words.
enum : u32 {
    SKY_PKT_VIF = 0x1101,
    SKY_PKT_GIF = 0x102,
    SKY_PKT_SECTION = 0x80000000u,
};

// A queue entry: the word (kind in bits 0-7) and its address.
struct RwDMAQueueEntry {
    static constexpr Field<u32> word{0};
    static constexpr Field<u32> addr{4};
};
enum : u32 {
    SKY_Q_VIF1 = 0x01,
    SKY_Q_GIF = 0x02,
    SKY_Q_PAIR = 0x21,
    SKY_Q_PAIR_GIF = 0x22,
    SKY_Q_FLIP0 = 0x40,
    SKY_Q_FLIP1 = 0x41,
    SKY_Q_RELEASE = 0x42,
    SKY_Q_NOTHING = 0x43,
    SKY_Q_CALLBACK = 0x4F,
    SKY_Q_LINK = 0x7F,
};

// An upload reference: DMA uses not yet run, and uses since it entered the ring.
struct RwDMAPURef {
    static constexpr Field<u32> pending{0};
    static constexpr Field<u32> uses{4};
};

// The display context the flip entries point at (the words the flip reads).
constexpr u32 skyDisplayContext = 0x4F5940;

// The DMA and graphics registers the manager drives.
enum : u32 {
    SKY_D1_CHCR = 0x10009000, SKY_D1_MADR = 0x10009010, SKY_D1_QWC = 0x10009020, SKY_D1_TADR = 0x10009030,
    SKY_D2_CHCR = 0x1000A000, SKY_D2_MADR = 0x1000A010, SKY_D2_QWC = 0x1000A020, SKY_D2_TADR = 0x1000A030,
    SKY_D8_CHCR = 0x1000D000, SKY_D8_MADR = 0x1000D010, SKY_D8_QWC = 0x1000D020, SKY_D8_SADR = 0x1000D080,
    SKY_D_CTRL = 0x1000E000, SKY_D_PCR = 0x1000E020, SKY_D_ENABLEW = 0x1000E100,
    SKY_GIF_MODE = 0x10003010, SKY_GIF_STAT = 0x10003020,
    SKY_VIF0_ERR = 0x10003820, SKY_VIF1_STAT = 0x10003C00, SKY_VIF1_ERR = 0x10003C20,
    SKY_VIF1_FIFO = 0x10005000,
    SKY_GS_DISPFB1 = 0x12000070, SKY_GS_DISPLAY1 = 0x12000080, SKY_GS_CSR = 0x12001000,
};

// ---- Helpers shared by the manager's files -------------------------------------------

// Interrupts off for a stretch that no handler may split: DI, repeated
// (with a preemption point between tries) until Status reads EIE clear, since
// an interrupt taken just after a DI returns with EIE set again. The one such
// guard: the manager, the particle update's VU0 passes and the particle
// tank's VU0 code all use it. sky_ei is its EI.
void sky_di(EeCtx* c);
void sky_ei(EeCtx* c);
// Where sky_di reads Status: the COP0 register, unless a test installs a
// stand-in (one whose EIE bit clears late, say).
using SkyStatusRead = u32 (*)(EeCtx* c);
extern std::atomic<SkyStatusRead> sky_status_read;
// Waits until the fromSPR channel is idle.
void sky_wait_spr(EeCtx* c);
// Moves the staged bytes of the current half to main memory and switches halves.
void sky_staging_flush(EeCtx* c);
// Writes the pending queue entry into its slot.
void sky_publish_pending(EeCtx* c);
// Queues the release entries of every record in the upload-reference ring.
void sky_drain_refs(EeCtx* c, u32 from);

// ---- Functions ----------------------------------------------------------------------

void _rwDMAOpenVIFPkt(EeCtx* c);       // (flags, qwc) -> 1 / 0
void _rwDMAOpenGIFPkt(EeCtx* c);       // (qwc) -> 1 / 0
void _rwDMAClosePkt(EeCtx* c);
void _rwDMAFreeSPR(EeCtx* c);
void _rwDMAKickQueue(EeCtx* c);        // (cause) -> -1
void _rwDMAVSyncHandler(EeCtx* c);     // (cause) -> 0
void _rwDMAAddPkt(EeCtx* c);           // (address, word)
void _rwDMAAddPkt2(EeCtx* c);          // (VIF1 chain, GIF chain)
void _rwDMAForceBufferSwap(EeCtx* c);
void _rwDMAReqFlip(EeCtx* c);          // (display context, counter)
void _rwDMAWaitQueue(EeCtx* c);
void _rwDMACallbackRestart(EeCtx* c);  // () -> 1 / 0
void _rwDMAYieldCallbackSet(EeCtx* c); // (function)
void _rwDMAMinVsyncCntSet(EeCtx* c);   // (count)
void _rwDMAPreAlloc(EeCtx* c);         // (size, ring entries, block) -> 1 / 0
void _rwDMADmaOpen(EeCtx* c);          // () -> 1 / 0
void _rwDMADmaClose(EeCtx* c);
void _rwDMAHook(EeCtx* c);             // () -> 1 / 0
void _rwDMAUnhook(EeCtx* c);
void _rwDMAUnhookPrimitive(EeCtx* c);
void _rwDMADMAPktAllocHigh(EeCtx* c);  // (size, flush) -> block / 0
void _rwDMADMAAlloca(EeCtx* c);        // (size, wait) -> block / 0
void _rwDMAAddImageUpload(EeCtx* c);   // (merge, qwc) -> 1 / 0
void _rwDMAAddPURef(EeCtx* c);         // (reference record)

// ---- Render state ------------------------------------------------------------------
//
// GS register images of the current drawing state (complete 64-bit values)
// and the flags that travel with each primitive.
constexpr Global<u64> skyZbuf1Image{0x3C9470};
constexpr Global<u64> skyFrame1Image{0x3C9478};
constexpr Global<u64> skyTest1Image{0x3C9480};
constexpr Global<u64> skyXyoffset1Image{0x3C9488};
constexpr Global<u64> skyFogcolImage{0x3C9490};
constexpr Global<u64> skyClamp1Image{0x3C9498};
constexpr Global<u64> skyTex11Image{0x3C94A0};
constexpr Global<s64> skyAlpha1Image{0x3C94A8};   // negative: the blend pair has no GS form
constexpr Global<u64> skyPrimBits{0x3C94B8};
constexpr Global<s32> skySrcBlendIndex{0x3C94C0};
constexpr Global<s32> skyDestBlendIndex{0x3C94C4};
constexpr Global<s32> skyMaxMipLevels{0x3C94C8};
constexpr Global<u8> skyRenderFlags{0x3C9510};
constexpr Global<u32> skyTextureRaster{0x3C9818};
constexpr Global<s32> skyTextureHasAlpha{0x3C981C};
constexpr Global<s32> skyVertexAlpha{0x3C9820};
constexpr Global<s32> skyCullMode{0x3C9824};
constexpr Global<u32> skyFogTablePacket{0x3C982C};
constexpr Global<u32> skyDeviceStarted{0x3C9838};
constexpr Global<s32> skyDitherState{0x3C983C};
constexpr Global<u32> skyVideoModeStatePtr{0x3C9448};
constexpr Global<s32> skyFogEndFromCamera{0x3C9868};
constexpr Global<float> skyFogEndDistance{0x3C986C};

// Game data the render-state functions read.
constexpr u32 skySetStateTable = 0x3BC0F0;     // [30] handler entries, by state - 1
constexpr u32 skyFilterTable = 0x3BC170;       // [6]
constexpr u32 skySrcBlendTable = 0x3BC190;     // [8]
constexpr u32 skyDestBlendTable = 0x3BC1B0;    // [8]
constexpr u32 skyAlphaTestTable = 0x3BC1D0;    // [8]
constexpr u32 skyGetStateTable = 0x3BC1F0;     // [30]
constexpr u32 skySrcBlendValues = 0x3BC270;    // [6] by index
constexpr u32 skyDestBlendValues = 0x3BC290;   // [6]
constexpr u32 skyAlphaTestValues = 0x3BC2B0;   // [14] by TEST_1 & 0x300E
constexpr u32 skyDriverSetTable = 0x3BC2F0;    // [5]
constexpr u32 skyDriverGetTable = 0x3BCC10;    // [5]
constexpr u32 skyAlphaBlendTable = 0x355180;   // s32 [6][6], row = destination index
constexpr Global<float> skyAlphaRefScale{0x3C8D58};
constexpr Global<float> skyAlphaRefReadScale{0x3C8D5C};
constexpr u32 skyFogTablePackets = 0x4F6410;   // four packets, 0xE0 apart

void _rwSkySetRenderState(EeCtx* c);   // (state, value) -> 1 / 0
void _rwSkyGetRenderState(EeCtx* c);   // (state, u32 *value) -> 1 / 0
void RpSkyRenderStateSet(EeCtx* c);    // (driver state, value) -> 1 / 0
void RpSkyRenderStateGet(EeCtx* c);    // (driver state, u32 *value) -> 1 / 0
// A state packet of the register images: GIF tag and one A+D pair each.
void sky_send_regs(EeCtx* c, u32 from, std::initializer_list<std::pair<u64, u32>> regs);

// ---- Cameras and the frame -----------------------------------------------------------

constexpr Global<s32> skyFrameBegun{0x3C9468};
constexpr Global<u64> skyFrameBegunClear{0x3C9460};   // cleared by the flip when set
constexpr Global<s32> skyFlipState{0x3C94CC};
constexpr Global<u64> skyScreenOffsetX{0x3C94D0};
constexpr Global<u64> skyScreenOffsetY{0x3C94D8};
constexpr Global<s32> skyTexCacheRestorePending{0x3C94EC};
constexpr Global<s32> skyRasterExtOffset{0x3C9810};
constexpr Global<s32> skyCameraExtOffset{0x3C9814};
constexpr Global<s32> skyCameraUpdateCount{0x3C9828};
constexpr u32 skyViewMatrix = 0x4F6280;
constexpr Global<float> skyFrustumWidening{0x3C8D60};
constexpr Global<float> skyClearAlphaScale{0x3C8D64};
// The FRAME_1 words of the two drawing environments.
constexpr u32 skyDrawFrameOdd = 0x4F59A0, skyDrawFrameEven = 0x4F5B10;

// The driver's raster extension (the fields these functions use).
struct RwSkyRasterExt {
    static constexpr Field<u32> dmaRefPending{0};
    static constexpr Field<u32> dmaRefUses{4};
    static constexpr Field<u32> tex0Low{8};
    static constexpr Field<u32> tex0High{12};
    static constexpr Field<u32> paletteOffset{16};
    static constexpr Field<u16> mipmapKL{20};
    static constexpr Field<u8> tex1Low{22};
    static constexpr Field<u8> cacheLock{23};
    static constexpr Field<u32> miptbp1Low{24};
    static constexpr Field<u32> miptbp1High{28};
    static constexpr Field<u32> miptbp2Low{32};
    static constexpr Field<u32> miptbp2High{36};
    static constexpr Field<u32> texelBytes{40};
    static constexpr Field<u32> paletteBytes{44};
    static constexpr Field<u32> gsWords{48};
    static constexpr Field<u8> needsUpload{52};
    static constexpr Field<u8> lockFlag{53};
    static constexpr Field<u8> uploadFlags{54};
    static constexpr Field<u32> paletteUpload{56};
    static constexpr Field<u32> levelUpload{60};  // [7]
    static constexpr Field<u32> cacheEntry{88};
};
inline u32 sky_raster_ext(EeCtx* c, u32 raster) { return raster + (u32)skyRasterExtOffset.get(c); }

// The driver's camera extension: widened frustum corners and planes.
struct RwSkyCameraExt {
    static constexpr u32 corners = 0;   // 8 RwV3d
    static constexpr u32 planes = 96;   // 6 planes of 20 bytes
};

// The raster fields these functions use (the record is the engine's).

void _rwSkyCameraBeginUpdate(EeCtx* c);    // (-, camera, -) -> 1 / 0
void _rwSkyCameraClear(EeCtx* c);          // (camera, colour, flags) -> 1 / 0
void _rwSkyCameraEndUpdate(EeCtx* c);
void _rwSkyShowFrame(EeCtx* c);
void _rwSkyTextureAttachRaster(EeCtx* c);
void _rwSkyRasterPaletteLock(EeCtx* c);
void _rwSkyRasterPaletteUnlock(EeCtx* c);
void _rwSkyRasterCountMipLevels(EeCtx* c);
void _rwSkyNativeTextureSize(EeCtx* c);
void _rwSkyStandardNop(EeCtx* c);
void _rwSkyStandardNotSupported(EeCtx* c);
// FRAME_1 of a camera's frame-buffer raster; false for a camera texture
// that is not locked in the texture cache.
bool sky_camera_frame(EeCtx* c, u32 raster, u64& frame);
// The half-line Y offset bit of interlaced frame mode, from the flip bytes.
u64 sky_field_offset_bit(EeCtx* c);

// ---- Device --------------------------------------------------------------------------

constexpr u32 RwSkyDevice = 0x3552F0;              // the device record, 56 bytes
constexpr u32 skyStandardFunctionList = 0x355210;  // 28 {s32 index, u32 function}
constexpr u32 skyRequestTable = 0x3BCB70;          // [23] handler entries, by request
constexpr Global<u32> skyEngineMemoryFuncs{0x3C980C};
constexpr Global<s32> skyCurrentVideoMode{0x3C9830};
constexpr Global<s32> skyFrameBufferFormat{0x3C9834};
constexpr Global<s32> skyTextureAreaStart{0x3C9844};
constexpr Global<s32> skyZBufferDepth{0x3C94E4};
constexpr Global<s32> skyDisplayWidthOverride{0x3C94E8};
constexpr Global<u32> skyStopWordA{0x3C9450};  // set to 1 by the device stop
constexpr Global<u32> skyStartedWord{0x3C944C};  // 1 from the device start to its stop
constexpr u32 skyVideoModeTable = 0x354910;    // 90 rows
constexpr u32 SKY_VIDEO_MODES = 90;
constexpr Global<float> skyFogLinearStep{0x3C8D68};
constexpr Global<float> skyFogExpDensity{0x3C8D6C};
constexpr Global<float> skyFogExp2Density{0x3C8D70};

// A mode row.
struct RwSkyVideoMode {
    static constexpr Field<s32> width{0};
    static constexpr Field<s32> height{4};
    static constexpr Field<s32> depth{8};
    static constexpr Field<u32> flags{12};
    static constexpr Field<u32> reserved{16};
    static constexpr Field<u32> format{20};
};
// The selected mode: requested and display rows, buffer counts, output mode.
constexpr u32 skyVideoModeState = 0x4F6390;
struct RwSkyVideoModeState {
    static constexpr u32 requested = 0, display = 24;
    static constexpr Field<u8> drawBuffers{48};
    static constexpr Field<u8> displayBuffers{49};
    static constexpr Field<u8> outputMode{50};
    static constexpr Field<u8> sharedBuffers{51};
};

void _rwSkyDeviceSystem(EeCtx* c);       // (request, pOut, pInOut, nIn) -> 1 / 0
void _rwDeviceGetHandle(EeCtx* c);       // () -> the device record
void _rwSkyDeviceOpen(EeCtx* c);         // () -> 1
void _rwSkyUseVideoMode(EeCtx* c);       // (mode index) -> 1 / 0
void _rwSkyValidateVideoMode(EeCtx* c);  // () -> 1 / 0

// ---- Options and queries -----------------------------------------------------------

constexpr Global<u32> skyDefaultMipmapKL{0x3C94E0};
constexpr Global<s32> skyTrueTSClipper{0x3C9520};
constexpr Global<s32> skyTrueTLClipper{0x3C9524};
constexpr Global<s32> skyDeviceSuspended{0x3C946C};
constexpr Global<u32> skyDisplayBufferRaster{0x3C94B0};
constexpr Global<u32> skyDrawBufferRaster{0x3C94B4};
constexpr Global<float> skyZRange32{0x3C8D74}, skyZRange16{0x3C8D78};

void RpSkyGetModeStructurePtr(EeCtx* c);
void RpSkyGetDisplayBufferRaster(EeCtx* c);
void RpSkyGetDrawBufferRaster(EeCtx* c);
void RpSkyGetTrueTSClipper(EeCtx* c);
void RpSkyGetTrueTLClipper(EeCtx* c);
void RpSkySelectTrueTSClipper(EeCtx* c);
void RpSkySelectTrueTLClipper(EeCtx* c);
void _rwSkyFindMSB(EeCtx* c);
void _rwSkyFSAAMode0SetVisibleWidth(EeCtx* c);
void RpSkySelectDeepZBuffer(EeCtx* c);
void RpSkySuspend(EeCtx* c);
void _rpSkyDestroyFrameBufferRasters(EeCtx* c);
void _skyRasterGetTwiddling(EeCtx* c);
void _skyRasterSetTwiddling(EeCtx* c);
void RpSkyTextureSetDefaultMipmapK(EeCtx* c);
void RpSkyTextureGetDefaultMipmapK(EeCtx* c);
void RpSkyTextureSetDefaultMipmapL(EeCtx* c);
void RpSkyTextureGetDefaultMipmapL(EeCtx* c);
void RpSkyTextureSetMipmapK(EeCtx* c);
void RpSkyTextureGetMipmapK(EeCtx* c);
void RpSkyTextureSetMipmapL(EeCtx* c);
void RpSkyTextureGetMipmapL(EeCtx* c);

// ---- VU0 transforms -------------------------------------------------------------------

void matrixASMMult(EeCtx* c);              // (destination, A, B): D = A x B
void vectorASMMultPointSingle(EeCtx* c);   // (out, in, matrix) -> out
void vectorASMMultPoints(EeCtx* c);        // (out, in, count, matrix) -> out
void vectorASMMultVectorSingle(EeCtx* c);  // (out, in, matrix) -> out
void vectorASMMultVectors(EeCtx* c);       // (out, in, count, matrix) -> out

// ---- Device start --------------------------------------------------------------------

constexpr u32 skyClearPacket = 0x4F62C0;      // 13 quadwords: paints the 4 MB with zeros
constexpr u32 skyStartChain = 0x384F70;       // a VIF1 chain of the game's data, sent at start
constexpr Global<u32> skyDefaultAlpha{0x3551D0};

void _rwSkyDeviceStart(EeCtx* c);       // () -> 1 / 0
void _rwSkyInitConfigSystem(EeCtx* c);
void _rwSkyInitGSState(EeCtx* c);

// ---- Start finalisation and frame-buffer rasters ----------------------------------------

constexpr u32 skyFrameBufferSlots = 0x4F63C8;   // 4 x {u32 raster, u32 GS word address, 8 unused}
constexpr Global<u8> skyFrameBufferRasterCreate{0x3C9454};

void _rwSkyDeviceFinaliseStart(EeCtx* c);        // () -> 1 / 0
void _rpSkyCreateFrameBufferRasters(EeCtx* c);   // () -> 1 / 0
void _rpSkyCreateDrawBufferRaster(EeCtx* c);     // () -> raster / 0
void _rpSkyCreateDisplayBufferRaster(EeCtx* c);  // () -> raster / 0
void _rpSkyFrameBufferRastersUpdate(EeCtx* c);
void RpSkyResume(EeCtx* c);                      // () -> 0 / 1 (still suspended)

// ---- Plugins, pixels and raster formats -------------------------------------------

constexpr Global<s32> skyTextureExtOffset{0x3C9840};
constexpr u32 skyPaletteSwizzle = 0x3BCF48;     // {0, 16, 8, 24}
constexpr u32 skyRasterFormatTable = 0x3BCF60;  // [6] handler entries, by raster type

void _rwDeviceRegisterPlugin(EeCtx* c);        // () -> 1 / 0
void _rwSkyTexMipmapStreamRead(EeCtx* c);      // (stream, length, texture, ...) -> stream / 0
void _rwSkyTexMipmapStreamWrite(EeCtx* c);     // (stream, length, texture, ...) -> stream / 0
void _rwSkyTexMipmapStreamGetSize(EeCtx* c);   // (texture, ...) -> bytes
void _rwSkyRGBToPixel(EeCtx* c);               // (u32 *pixel, RwRGBA *, format) -> 1 / 0
void _rwSkyPixelToRGB(EeCtx* c);               // (RwRGBA *, u32 *pixel, format) -> 1 / 0
void _rwSkyImageFindRasterFormat(EeCtx* c);    // (raster record, image, type and format) -> 1 / 0
// The pixel of one RGBA colour in a format code (0, 1, 5, 6), and back;
// false for any other code.
bool sky_rgba_to_pixel(u32 code, u32 rgba, u32& pixel);
bool sky_pixel_to_rgba(u32 code, u32 pixel, u32& rgba);

// ---- Sub-rasters and destruction ----------------------------------------------------

void _rwSkyRasterSubRaster(EeCtx* c);  // (raster, parent, -) -> 1 / 0
void _rwSkyRasterDestroy(EeCtx* c);    // (-, raster, -) -> 1

// ---- Raster context and sub-raster shells ----------------------------------------

constexpr Global<u32> skyContextRaster{0x3C9848};
constexpr Global<s32> skyContextRect{0x4F6830};       // [4] x, y, width, height
constexpr Global<u32> skySubRasterShells{0x3C9850};   // [2]
constexpr Global<s32> skySubRasterShellIndex{0x3C9858};

void _rwSkyRasterFinaliseStart(EeCtx* c);   // () -> 1 / 0
void _rwSkyRasterInitiateStop(EeCtx* c);
void _rwSkyRasterClear(EeCtx* c);           // (-, -, pixel value) -> 1 / 0
void _rwSkyRasterSetContext(EeCtx* c);      // (-, raster, -) -> 1

// ---- FSAA mode 0 copy packets and GS mip levels ------------------------------------

constexpr u32 skyFieldCopyPackets = 0x4F5D80;   // 4 packets of 20 quadwords, 0x140 apart

void _rwSkyBuildFieldCopyPackets(EeCtx* c);   // (display context)
void _rwSkyRasterBuildMipmapsGS(EeCtx* c);    // (raster)

// ---- VU1 set-up packets ------------------------------------------------------------

constexpr Global<u32> skyCurrentVU1Code{0x3C9514};
constexpr Global<s32> skyIm2DLineBatchMax{0x3C9528};
constexpr Global<s32> skyIm2DTriBatchMax{0x3C952C};
constexpr Global<float> skyVU1ScaleBase{0x3C8D7C};
constexpr Global<float> skyIm2DConstValueA{0x3C8D80};
constexpr Global<float> skyIm2DConstValueB{0x3C8D84};
constexpr u32 skyGifTagTemplate = 0x355410, skyGifTagCopy = 0x355420;
constexpr u32 skyVU1CameraBlock = 0x3554D0;  // six quadwords
constexpr u32 skyIm2DConstNoTex = 0x355560, skyIm2DConstTex = 0x355570;

void _rwSkyInitVU1Templates(EeCtx* c);
void openVU1SetupPkt(EeCtx* c);      // (type, code, matrix, data, N) -> 1
void openVU1SetupPktNew(EeCtx* c);   // (matrix, data, N) -> 1
void openIm2DPkt(EeCtx* c);          // (overhead per 16, per primitive, count, type, code) -> 1
void closeIm2DPkt(EeCtx* c);

// ---- Clear and blit packets ---------------------------------------------------------

constexpr Global<u64> skyTex11Saved{0x3C9860};

void _rwSkyBlitStatePkt(EeCtx* c);        // (mode: 2 colour, else Z)
void _rwSkyBlitSpritePkt(EeCtx* c);       // (X0, Y0, X1, Y1, U0, V0, U1, V1, blend)
void _rwSkyBlitRestorePkt(EeCtx* c);
void _rwSkyBlitClipRect(EeCtx* c);        // (source rect, destination rect) -> 1 / 0
void _rwSkyBlitClipRectScaled(EeCtx* c);  // (source rect, destination rect) -> 1 / 0
void _rwSkyRasterClearRect(EeCtx* c);     // (-, rect, value) -> 1 / 0

constexpr u32 skyExtRebuildCaseTable = 0x3BCCC0;  // [69] format case labels, by (format byte & 0x6F) - 1
void _rwSkyRasterExtRebuild(EeCtx* c);    // (raster)
// The load binder of the rebuild's case labels: reads the case table and
// binds each label it names to its case (rt_functab_bind), nothing for a
// table of zeros; false with a message naming the word when the table is
// not one of the function's labels.
bool sky_rebuild_bind_cases(char* err, size_t n);

// ---- Raster lock --------------------------------------------------------------------

constexpr u32 skyStoreImagePacket = 0x4F67C0;  // 112 bytes
constexpr u32 skyLockMinWidthTable = 0x3BCA80; // [59] handler entries, by PSM

void _rwSkyRasterLock(EeCtx* c);    // (u32 *pixels, raster, flags) -> 1 / 0
void _rwSkyRasterUnlock(EeCtx* c);  // (-, raster, -) -> 1 / 0

void _rwSkyRasterUntwiddle8(EeCtx* c);  // (raster): the level it describes, in place
void _rwSkyRasterTwiddle8(EeCtx* c);
void _rwSkyRasterUntwiddle4(EeCtx* c);
void _rwSkyRasterTwiddle4(EeCtx* c);
// The plain texel a byte (8-bit) or nibble (4-bit) of a twiddled group holds:
// row << 4 | column (8-bit), row << 5 | column (4-bit).
u32 sky_twiddle8_pos(u32 k, bool odd_strip);
u32 sky_twiddle4_pos(u32 k, bool odd_strip);

void _skyRasterRecreateDMATags(EeCtx* c);  // (raster)

// ---- Raster to image -----------------------------------------------------------------

constexpr u32 skyImageRowTable = 0x3BCF80;  // [70] row converters, by format byte & 0x6F

void _rwSkyImageGetRaster(EeCtx* c);  // (image, raster, -) -> 1 / 0

// ---- Raster create and the mip-level GS layout ---------------------------------------

constexpr Global<s32> skyRasterPlainUpload{0x3C9458};  // non-zero: textures get plain pixel buffers
constexpr u32 skyPageWidthByDepth = 0x3BC680;   // s32 [32], entry d - 1
constexpr u32 skyPageHeightByDepth = 0x3BC700;  // s32 [32]
constexpr u32 skyCheckFormatTypeTable = 0x3BC310;  // [6] by raster type
constexpr u32 skyCreateTypeTable = 0x3BC820;       // [6] by raster type
constexpr u32 skyCreateMipBaseTable = 0x3BC840;    // [21] by PSM
constexpr u32 skyMipBaseBlocks = 0x3BC780;         // five u32 [8] tables, 0x20 apart
constexpr u32 skyCreateMinWidthTable = 0x3BC8A0;   // [59] by PSM
constexpr u32 skyRasterAllocHint = 0x30411;

void _rwSkyRasterCheckFormat(EeCtx* c);  // (-, raster, flags) -> 1 / 0
void _rwSkyRasterCreate(EeCtx* c);       // (-, raster, flags) -> 1 / 0
// (width, height, PSM, u64 TBP[7], u64 TBW[7], u32 offsets[7], s32 *total words, s32 *palette block)
void _rwSkyRasterGSLayout(EeCtx* c);
// The GS block number of a linear in-page block position for a PSM.
u32 sky_gs_block(u32 psm, u32 linear);

// ---- Native texture stream --------------------------------------------------------------

constexpr Global<u32> skyNativePlatformId{0x3C94F0};
constexpr u32 SKY_PLATFORM_PS2 = 0x00325350;

// The native raster header of the stream: sixteen words.
struct RwSkyNativeRasterHeader {
    static constexpr Field<s32> width{0};
    static constexpr Field<s32> height{4};
    static constexpr Field<s32> depth{8};
    static constexpr Field<u16> flags{12};     // type byte, format byte << 8
    static constexpr Field<u16> version{14};   // 0 plain, 1 plain twiddled 8-bit, 2 packed
    static constexpr Field<u32> tex0Low{16};
    static constexpr Field<u32> tex0High{20};
    static constexpr Field<u32> paletteOffset{24};
    static constexpr Field<u32> tex1Low{28};
    static constexpr Field<u32> miptbp1Low{32};
    static constexpr Field<u32> miptbp1High{36};
    static constexpr Field<u32> miptbp2Low{40};
    static constexpr Field<u32> miptbp2High{44};
    static constexpr Field<u32> texelBytes{48};
    static constexpr Field<u32> paletteBytes{52};
    static constexpr Field<u32> gsWords{56};
    static constexpr Field<u32> mipmapKL{60};
};

void _rwSkyNativeTextureWrite(EeCtx* c);  // (stream, texture, -) -> 1 / 0
void _rwSkyNativeTextureRead(EeCtx* c);   // (stream, RwTexture **out, -) -> 1 / 0
void _rwSkyNativeRasterWrite(EeCtx* c);   // (stream, raster, -) -> raster / 0
void _rwSkyNativeRasterRead(EeCtx* c);    // (stream, -) -> raster / 0

// ---- Image to raster -------------------------------------------------------------------

constexpr u32 skyPaletteWriterTable = 0x3BD0A0;  // [38] palette writers, by format byte & 0x6F - 0x20

void _rwSkyRasterSetImage(EeCtx* c);              // (raster, image, -) -> 1 / 0
void _rwSkyRasterSetImagePalettised(EeCtx* c);    // (raster, image) -> 1 / 0
void _rwSkyRasterSetImageTrueColour(EeCtx* c);    // (raster, image) -> 1 / 0
void _rwSkyRasterSetPalette(EeCtx* c);            // (raster, RGBA palette)

// ---- Im2D primitive packet builders -------------------------------------------------------

// A code set: the batch opener and the line and triangle microcode chains.
struct RwSkyIm2DCodeSet {
    static constexpr Field<u32> opener{0};
    static constexpr Field<u32> lineCode{4};
    static constexpr Field<u32> triCode{8};
    static constexpr u32 SIZE = 16;
};
constexpr u32 skyIm2DCodeSets = 0x3BD180;        // [2]: fog off, fog on
constexpr u32 skyIm2DPrimFuncs = 0x3555B0;       // [6] by primitive type
constexpr u32 skyIm2DIndexedPrimFuncs = 0x3555C8;  // [6] by primitive type
constexpr u32 skyIm2DFirstChunkEnd = 0x355460;   // FLUSH, MSCALF 0
constexpr u32 skyIm2DNextChunkEnd = 0x3553C0;    // FLUSHE, MSCNT

void skyIm2DLine(EeCtx* c);      // (code set, pass-through, vertex, vertex)
void skyIm2DTriangle(EeCtx* c);  // (code set, pass-through, vertex, vertex, vertex)
void skyIm2DLineList(EeCtx* c);  // (code set, pass-through, vertices, count)
void skyIm2DPolyLine(EeCtx* c);
void skyIm2DTriList(EeCtx* c);
void skyIm2DTriStrip(EeCtx* c);
void skyIm2DTriFan(EeCtx* c);
void skyIm2DIndexedLineList(EeCtx* c);  // (code set, pass-through, vertices, u16 indices, count)
void skyIm2DIndexedPolyLine(EeCtx* c);
void skyIm2DIndexedTriList(EeCtx* c);
void skyIm2DIndexedTriStrip(EeCtx* c);
void skyIm2DIndexedTriFan(EeCtx* c);
