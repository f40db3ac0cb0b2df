// Images, rasters and textures: device-independent bitmaps with their
// stream chunk and conversions, image resampling and the palette
// quantiser. Every function is a translated game function on the guest
// ABI, registered at its guest address.
#pragma once
#include "game/main/rw/engine/rwengine.h"

// ---- Images ---------------------------------------------------------------------------

struct RwImage {
    // Each Field is a byte offset into a record in guest memory, read and written through get and
    // set with the record's guest address. Addresses stored in the record are guest addresses too,
    // held as u32.
    static constexpr Field<u32> flags{0};
    static constexpr Field<s32> width{4};
    static constexpr Field<s32> height{8};
    static constexpr Field<s32> depth{12};
    // Bytes from one row to the next, which can exceed the bytes of the pixels because rows are
    // padded to a multiple of 4.
    static constexpr Field<s32> stride{16};
    static constexpr Field<u32> cpPixels{20};
    // Colours of 4 bytes each, 16 of them for depth 4 and 256 for depth 8; other depths have no
    // palette bytes.
    static constexpr Field<u32> palette{24};
};
// The last field starts at 24 and takes 4 bytes, so the base record ends at 28.
constexpr u32 RW_IMAGE_BASE_SIZE = 28;
enum : u32 { rwIMAGEALLOCATED = 0x1, rwIMAGEGAMMACORRECTED = 0x2 };
constexpr u32 rwID_IMAGE = 0x18;

// Module state reached through rw_image_globals. It holds the search path, the gamma tables, the
// scratch memory and the list of file formats.
struct RwImageGlobals {
    static constexpr Field<u32> freeList{0};
    static constexpr Field<u32> path{4};
    static constexpr Field<s32> pathSize{8};
    // One byte for each of 256 values: the table runs from 12 up to 268, where the inverse table
    // starts, and that one ends at 524.
    static constexpr Field<u8> gammaTable{12};
    static constexpr Field<u8> invGammaTable{268};
    static constexpr Field<float> gammaVal{524};
    static constexpr Field<u32> scratchMem{528};
    static constexpr Field<s32> scratchMemSize{532};
    static constexpr Field<u32> formatFreeList{536};
    static constexpr Field<u32> formatList{540};
};
constexpr u32 rwImageModule = 0x3C9760;  // {offset, open count}
// Two words each: the first pair fills 0x3C93C4 to 0x3C93CB and the second follows directly.
constexpr Global<s32> rwImageFreeListParams{0x3C93C4};        // [2]
constexpr Global<s32> rwImageFormatFreeListParams{0x3C93CC};  // [2]
// The static free list records, here and for rasters and textures below, are laid out 40 bytes
// (0x28) apart.
constexpr u32 rwImageFreeListStatic = 0x4F5078, rwImageFormatFreeListStatic = 0x4F50A0;
constexpr u32 RW_IMAGE_HINT = 0x30018;
// Must match RwImageFormatEntry: two 20-byte suffixes and three words, 20 + 20 + 12 = 52.
constexpr u32 RW_IMAGE_FORMAT_ENTRY_SIZE = 52;

// The raster fields the image functions read (the record itself is the
// raster module's).
struct RwRaster {
    static constexpr Field<u32> parent{0};
    static constexpr Field<u32> cpPixels{4};
    static constexpr Field<u32> palette{8};
    // Width and height follow the locked mipmap level; the mipmapped texture read relies on this
    // to learn the size of each level.
    static constexpr Field<s32> width{12};
    static constexpr Field<s32> height{16};
    static constexpr Field<s32> depth{20};
    static constexpr Field<s32> stride{24};
    static constexpr Field<s16> nOffsetX{28};
    static constexpr Field<s16> nOffsetY{30};
    // The low byte of the format word given to RwRasterCreate; cFormat is the byte above it.
    static constexpr Field<u8> cType{32};
    static constexpr Field<u8> cFlags{33};
    static constexpr Field<u8> privateFlags{34};
    // Bit 0x80 marks mipmaps, 0x10 automatic mipmaps, and 0x40 or 0x20 a palettised format.
    // Shifted left by 8 they become the bits of the format word, for example 0x80 to 0x8000.
    static constexpr Field<u8> cFormat{35};
};
// The fields above end at 36; the base record goes on for 16 bytes more.
constexpr u32 RW_RASTER_BASE_SIZE = 52;

// Finds the module's globals from its {offset, open count} record, so the address is looked up on
// each call and not kept.
inline u32 rw_image_globals(EeCtx* c) { return rw_module_globals(c, rwImageModule); }
// Bytes of one row and of the palette, by the image rules.
// The row is worked out in 64 bits: -1 for a negative size or a row that
// does not fit the image's 32-bit stride.
inline s64 rw_image_stride(s32 depth, s32 width) {
    // Rounds the depth up to whole bytes, so a 4-bit pixel takes a full byte: depths 4 and 8 give
    // 1, depth 32 gives 4.
    s64 bpp = ((s64)depth + 7) / 8;
    if (bpp < 0 || width < 0) return -1;
    // Pads the row to a multiple of 4: 5 pixels at depth 8 give 5 + 3 = 8, and 3 pixels at depth
    // 24 give 9, then 12. The product stays below 2^60, so the 64-bit sum cannot overflow.
    s64 n = (bpp * width + 3) & ~(s64)3;
    return n <= 0x7FFFFFFF ? n : -1;
}
// The shift counts the entries: 4 << 4 is 64 bytes for 16 colours, 4 << 8 is 1024 bytes for 256.
inline u32 rw_image_palette_bytes(s32 depth) { return depth == 4 || depth == 8 ? 4u << depth : 0; }

// Functions of this shape take their arguments from the guest context and leave their result
// there, so the C++ signature shows neither. Other code reaches them through call, which also
// names the calling function.
void _rwImageOpen(EeCtx* c);
void _rwImageClose(EeCtx* c);
void RwImageCreate(EeCtx* c);
void RwImageDestroy(EeCtx* c);
// A separate step after RwImageCreate: until it succeeds the image has no pixels to write to. It
// returns 0 on failure and the caller must still destroy the image.
void RwImageAllocatePixels(EeCtx* c);
void RwImageFreePixels(EeCtx* c);
// Takes the destination first, then the source, and converts when the depths differ. The
// destination needs its pixels allocated beforehand.
void RwImageCopy(EeCtx* c);
void _rwImageCopyConvert(EeCtx* c);
void RwImageResize(EeCtx* c);
void RwImageStreamGetSize(EeCtx* c);
void RwImageStreamWrite(EeCtx* c);
void RwImageStreamRead(EeCtx* c);
void RwImageSetFromRaster(EeCtx* c);
// Takes the raster, then the image, and returns 0 on failure. The image stays the caller's to
// destroy either way.
void RwRasterSetFromImage(EeCtx* c);
// Takes the image, the wanted type and four addresses that receive width, height, depth and
// format; 0 means no format was found.
void RwImageFindRasterFormat(EeCtx* c);

// Byte moves inside guest memory.
void rw_copy_bytes(EeCtx* c, u32 dst, u32 src, u32 n);

// ---- Resampling ----------------------------------------------------------------------

constexpr Global<float> rwResampleScaleOne{0x3C8D28};    // a span inside one source pixel
constexpr Global<float> rwResampleScaleFirst{0x3C8D2C};  // the first partial and the whole pixels
constexpr Global<float> rwResampleScaleLast{0x3C8D30};   // the last partial pixel
// Takes the destination first, already allocated at the wanted size, then the source.
void RwImageResample(EeCtx* c);
void RwImageCreateResample(EeCtx* c);
void _rwImageResampleArea(EeCtx* c);
void _rwImageResampleSpan(EeCtx* c);

// ---- Palette quantiser -----------------------------------------------------------------

struct RwPalQuant {
    // The three arrays lie back to back: 256 x 32 = 0x2000, then 256 x 4 = 0x400, then 256 x 28 =
    // 0x1C00, which ends at 0x4000 where root begins.
    static constexpr u32 boxes = 0x0000;   // 256 x 32
    static constexpr u32 errors = 0x2000;  // 256 reals
    static constexpr u32 stats = 0x2400;   // 256 x 28
    static constexpr Field<u32> root{0x4000};
    static constexpr Field<u32> nodeFreeList{0x4004};
};
// 0x4010 bytes, which the caller supplies; the texture read places them in its own frame.
constexpr u32 RW_PALQUANT_SIZE = 16400;
// A 28-byte record: the single index byte at 24 is followed by 3 bytes of padding.
struct RwPalQuantStats {
    static constexpr Field<float> weight{0};
    // The offset of the first of four consecutive floats, which run up to error at 20.
    static constexpr Field<float> sums{4};   // red, green, blue, alpha
    static constexpr Field<float> error{20};
    static constexpr Field<u8> index{24};
};
// A node is 28 bytes followed by 16 child addresses of 4 bytes: 28 + 64 = 92.
constexpr u32 RW_PALQUANT_STATS_SIZE = 28, RW_PALQUANT_NODE_SIZE = 92, RW_PALQUANT_BOX_SIZE = 32;
constexpr u32 RW_PALQUANT_CHILDREN = 28;  // 16 child addresses in a node
constexpr Global<s32> rwPalQuantMaxDepth{0x3C9408};
constexpr u32 rwPalQuantSpread = 0x4F5140;  // u64 [256]
constexpr Global<float> rwPalQuantAddScale{0x3C8D34}, rwPalQuantAddRed{0x3C8D38}, rwPalQuantAddBlue{0x3C8D3C};
constexpr Global<float> rwPalQuantFinScale{0x3C8D40}, rwPalQuantFinRed{0x3C8D44}, rwPalQuantFinBlue{0x3C8D48};
constexpr Global<float> rwPalQuantOutRed{0x3C8D4C}, rwPalQuantOutBlue{0x3C8D50}, rwPalQuantOutAll{0x3C8D54};
constexpr u32 RW_PALQUANT_HINT = 0x30411;

void RwPalQuantSetMaxDepth(EeCtx* c);
void RwPalQuantGetMaxDepth(EeCtx* c);
// Must succeed before the other quantiser calls. The order of use is init, add images, resolve the
// palette, match the image, then RwPalQuantTerm.
void RwPalQuantInit(EeCtx* c);
void RwPalQuantAddImage(EeCtx* c);
// Takes the palette address first, then the number of colours, and the quantiser last.
void RwPalQuantResolvePalette(EeCtx* c);
void _rwPalQuantLeafAddColour(EeCtx* c);
void _rwPalQuantLeafFinalise(EeCtx* c);
void _rwPalQuantStatsAdd(EeCtx* c);
void _rwPalQuantStatsSubtract(EeCtx* c);
void _rwPalQuantStatsToColour(EeCtx* c);
void _rwPalQuantNodeSumStats(EeCtx* c);
void _rwPalQuantCountLeaves(EeCtx* c);
void _rwPalQuantLeavesToPalette(EeCtx* c);
void _rwPalQuantBoxGatherStats(EeCtx* c);
void _rwPalQuantBoxAssignIndex(EeCtx* c);
void _rwPalQuantBoxSplit(EeCtx* c);
void _rwPalQuantLeafIndex(EeCtx* c);

// ---- Rasters ---------------------------------------------------------------------------

struct RwRasterGlobals {
    // Ten raster addresses of 4 bytes fill 0 to 39, which is why depth sits at 40;
    // RW_RASTER_CONTEXTS must agree with this.
    static constexpr Field<u32> contextStack{0};  // [10]
    static constexpr Field<s32> depth{40};
    // A plain offset, because a whole raster record is embedded here: 44 + 52 = 96, where freeList
    // starts.
    static constexpr u32 baseRaster = 44;
    static constexpr Field<u32> freeList{96};
};
constexpr u32 RW_RASTER_CONTEXTS = 10;
constexpr u32 rwRasterModule = 0x3C9768;  // {offset, open count}
constexpr Global<s32> rwRasterFreeListParams{0x3C93D4};  // [2]
constexpr u32 rwRasterFreeListStatic = 0x4F50C8;
constexpr u32 RW_RASTER_HINT = 0x30407;
enum : u8 { rwRASTERDONTALLOCATE = 0x80 };
// These are cFormat values. In a full format word they stand 8 bits higher, as 0x8000 and 0x1000.
enum : u8 { rwRASTERFORMATMIPMAP = 0x80, rwRASTERFORMATAUTOMIPMAP = 0x10 };

void _rwRasterOpen(EeCtx* c);
void _rwRasterClose(EeCtx* c);
void RwRasterCreate(EeCtx* c);
void RwRasterDestroy(EeCtx* c);
void RwRasterSubRaster(EeCtx* c);
void RwRasterGetOffset(EeCtx* c);
void RwRasterGetNumLevels(EeCtx* c);
// Takes the raster, the level and a mode, and returns 0 when the level cannot be locked.
// RwRasterUnlock ends the lock.
void RwRasterLock(EeCtx* c);
void RwRasterUnlock(EeCtx* c);
void RwRasterLockPalette(EeCtx* c);
void RwRasterUnlockPalette(EeCtx* c);
void RwRasterShowRaster(EeCtx* c);
void RwRasterRender(EeCtx* c);
void RwRasterRenderFast(EeCtx* c);
void RwRasterRenderScaled(EeCtx* c);
void RwRasterClear(EeCtx* c);
void RwRasterClearRect(EeCtx* c);
void RwRasterPushContext(EeCtx* c);
void RwRasterPopContext(EeCtx* c);
void RwRasterGetCurrentContext(EeCtx* c);
void RwRasterRead(EeCtx* c);
void RwRasterReadMaskedRaster(EeCtx* c);
void RwRGBAGetRasterPixel(EeCtx* c);

// ---- Image files, masks and gamma --------------------------------------------------------

struct RwImageFormatEntry {
    // Each suffix has 20 bytes, terminator included, so at most 19 characters; the name buffers of
    // the texture read allow for that.
    static constexpr u32 lowerExt = 0;   // char[20]
    static constexpr u32 upperExt = 20;  // char[20]
    static constexpr Field<u32> readFn{40};
    static constexpr Field<u32> writeFn{44};
    static constexpr Field<u32> next{48};
};
constexpr Global<float> rwImageGammaStep{0x3C8D24};

void RwImageRegisterImageFormat(EeCtx* c);
// Returns the address of the suffix to append to the name, or 0 when none is found.
void RwImageFindFileType(EeCtx* c);
void RwImageRead(EeCtx* c);
void RwImageReadMaskedImage(EeCtx* c);
void RwImageWrite(EeCtx* c);
void RwImageGetPath(EeCtx* c);
void RwImageSetPath(EeCtx* c);
void _rwImageSwapPath(EeCtx* c);
void _rwImageForAllPaths(EeCtx* c);
void _rwImageReadPathCallBack(EeCtx* c);
void _rwImageFindFileTypePathCallBack(EeCtx* c);
void RwImageMakeMask(EeCtx* c);
void RwImageApplyMask(EeCtx* c);
void RwImageSetGamma(EeCtx* c);
void RwImageGetGamma(EeCtx* c);
void RwImageGammaCorrect(EeCtx* c);
void RwRGBAGammaCorrect(EeCtx* c);
void _rwImageGammaCorrectArrayOfRGBA(EeCtx* c);
void _rwImageGammaUnCorrectArrayOfRGBA(EeCtx* c);
void RwRGBAToPixel(EeCtx* c);
void RwRGBASetFromPixel(EeCtx* c);

// ---- Textures and texture dictionaries ---------------------------------------------------

struct RwTexture {
    static constexpr Field<u32> raster{0};
    static constexpr Field<u32> dict{4};
    // The link pair sits inside the texture at RW_TEXTURE_LINK, so a link address is 8 bytes past
    // the start of its texture.
    static constexpr Field<u32> linkNext{8};
    static constexpr Field<u32> linkPrev{12};
    // Both name arrays have 32 bytes, far fewer than the 256 kept while a file is being read: 16 +
    // 32 = 48 for the mask, then 80 for the next field.
    static constexpr u32 name = 16;  // char[32]
    static constexpr Field<u8> mask{48};  // char[32]
    static constexpr Field<u32> filterAddressing{80};
    static constexpr Field<s32> refCount{84};
};
constexpr u32 RW_TEXTURE_BASE_SIZE = 88, RW_TEXTURE_NAME_SIZE = 32, RW_TEXTURE_LINK = 8;
struct RwTexDictionary {
    static constexpr u32 textures = 8;  // {next, prev}
    static constexpr u32 link = 16;     // {next, prev} in the module's list
};
constexpr u8 rwTEXDICTIONARY = 6;
struct RwTextureGlobals {
    static constexpr u32 dicts = 0;  // {next, prev}
    static constexpr Field<u32> textureFreeList{8};
    static constexpr Field<u32> dictFreeList{12};
    static constexpr Field<u32> currentDict{16};
    static constexpr Field<u32> readCB{20};
    static constexpr Field<u32> findCB{24};
    // The main switch for mipmapped reads; autoMipmapping is looked at only when this is not zero.
    static constexpr Field<s32> mipmapping{28};
    static constexpr Field<s32> autoMipmapping{32};
    static constexpr Field<u32> spareBuffer{36};
    static constexpr Field<u16> spareCount{40};
    static constexpr Field<u32> mipmapGenCB{44};
    static constexpr Field<u32> mipmapNameCB{48};
};
constexpr u32 rwTextureModule = 0x3C9770;  // {offset, open count}
constexpr Global<u32> rwTextureOwnDictionary{0x3C93E0};
constexpr Global<s32> rwTextureFreeListParams{0x3C93F8};  // [2]
constexpr Global<s32> rwTexDictFreeListParams{0x3C9400};  // [2]
constexpr u32 rwTextureFreeListStatic = 0x4F50F0, rwTexDictFreeListStatic = 0x4F5118;
constexpr u32 rwTextureMipLevelChars = 0x3BC008;
inline u32 rw_texture_globals(EeCtx* c) { return rw_module_globals(c, rwTextureModule); }

void _rwTextureOpen(EeCtx* c);
void _rwTextureClose(EeCtx* c);
void RwTextureCreate(EeCtx* c);
void RwTextureDestroy(EeCtx* c);
void RwTextureSetRaster(EeCtx* c);
void RwTextureSetName(EeCtx* c);
void RwTextureSetMaskName(EeCtx* c);
void RwTextureRead(EeCtx* c);
void RwTextureSetMipmapping(EeCtx* c);
void RwTextureGetMipmapping(EeCtx* c);
void RwTextureSetAutoMipmapping(EeCtx* c);
void RwTextureGetAutoMipmapping(EeCtx* c);
void _rwTextureSetAutoMipMapState(EeCtx* c);
void _rwTextureGetAutoMipMapState(EeCtx* c);
void RwTextureSetMipmapGenerationCallBack(EeCtx* c);
void RwTextureGetMipmapGenerationCallBack(EeCtx* c);
void RwTextureSetMipmapNameCallBack(EeCtx* c);
void RwTextureGetMipmapNameCallBack(EeCtx* c);
void RwTextureSetReadCallBack(EeCtx* c);
void RwTextureGetReadCallBack(EeCtx* c);
void RwTextureSetFindCallBack(EeCtx* c);
void RwTextureGetFindCallBack(EeCtx* c);
// Takes the name buffer, the mask buffer, the level and the raster type, and edits both buffers in
// place, so they need spare room.
void RwTextureGenerateMipmapName(EeCtx* c);
void RwTextureRasterGenerateMipmaps(EeCtx* c);
void RwTexDictionaryCreate(EeCtx* c);
void RwTexDictionaryDestroy(EeCtx* c);
void RwTexDictionaryAddTexture(EeCtx* c);
void RwTexDictionaryRemoveTexture(EeCtx* c);
void RwTexDictionaryFindNamedTexture(EeCtx* c);
void RwTexDictionaryGetCurrent(EeCtx* c);
void RwTexDictionarySetCurrent(EeCtx* c);
void RwTexDictionaryForAllTextures(EeCtx* c);
void RwTexDictionaryForAllTexDictionaries(EeCtx* c);
void _rwTextureDefaultFindCallBack(EeCtx* c);
void _rwTextureDefaultMipmapNameCallBack(EeCtx* c);

// ---- Texture reads, palettising, pixel conversions -------------------------------------

void _rwTextureImageReadCallBack(EeCtx* c);
void _rwTextureReadPlain(EeCtx* c);
void _rwTextureReadMipmapped(EeCtx* c);
void _rwTextureReadImageForRaster(EeCtx* c);
void RwPalQuantMatchImage(EeCtx* c);
// Pairs with a successful RwPalQuantInit, also on the paths that give up halfway.
void RwPalQuantTerm(EeCtx* c);
void _rwPalQuantReleaseNode(EeCtx* c);
// Takes the palette, a further argument, the address of an image list, the number of images and
// the depth. It may replace entries of the list, so callers must read them again afterwards.
void _rwTexturePalettiseImages(EeCtx* c);
void _rwTextureMipmapGenerationCallBack(EeCtx* c);
void _rwImageFindAlphaType(EeCtx* c);
void _rwImageFindNearestPaletteColor(EeCtx* c);

// The box-average routines by image depth - 1, in the game's data.
constexpr u32 rwRGBAFromImageTable = 0x355640;
// The mask name a read sets when none is given, in the game's data.
constexpr u32 rwTextureDefaultMaskName = 0x3C93E8;

void _rwRasterSetFromImage8888(EeCtx* c);
void _rwRasterSetFromImage888(EeCtx* c);
void _rwRasterSetFromImage4444(EeCtx* c);
void _rwRasterSetFromImage1555(EeCtx* c);
void _rwRasterSetFromImage565(EeCtx* c);
void _rwMipmapRasterSetFromImage8888(EeCtx* c);
void _rwMipmapRasterSetFromImage888(EeCtx* c);
void _rwMipmapRasterSetFromImage4444(EeCtx* c);
void _rwMipmapRasterSetFromImage1555(EeCtx* c);
void _rwMipmapRasterSetFromImage565(EeCtx* c);
void _rwRGBAFromImage8(EeCtx* c);
void _rwRGBAFromImage32(EeCtx* c);
void _rwImageSetFromRaster8888(EeCtx* c);
void _rwImageSetFromRaster888(EeCtx* c);
void _rwImageSetFromRaster4444(EeCtx* c);
void _rwImageSetFromRaster1555(EeCtx* c);
void _rwImageSetFromRaster565(EeCtx* c);
