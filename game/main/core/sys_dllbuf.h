// The overlay buffer: the region the overlay modules are loaded into, with
// its first-fit allocator; the overlay file table of sizes; and the
// overlay manager's start.
#pragma once
#include "game/guest.h"

// SYS_DllBufHdr, the 128-byte header of every block (and the first 16 bytes
// of the anchor).
struct SYS_DllBufHdr {
    static constexpr Field<u32> next{0x0};  // the neighbour at the next lower address, or the anchor
    static constexpr Field<u32> prev{0x4};  // the neighbour at the next higher address, or the anchor
    static constexpr Field<u32> used{0x8};  // 1 allocated, 0 free
    static constexpr Field<u32> size{0xC};  // header included, a multiple of 128
    static constexpr u32 SIZE = 128;
};

constexpr u32 SYS_DllBuf = 0x516A00;
constexpr u32 SYS_DLL_BUF_SIZE = 0x210000;
constexpr u32 SYS_DllBufAnchor = 0x3CAB68;  // permanently used, size 16

// The overlay records (their link word only) and the two list heads.
constexpr u32 SYS_DllRecPool = 0x3CA960;
constexpr u32 SYS_DLL_RECS = 32;
constexpr u32 SYS_DLL_REC_SIZE = 16;
constexpr Global<u32> SYS_DllUseTop{0x3CAB60};
constexpr Global<u32> SYS_DllFreeTop{0x3CAB64};

// SYS_DLLFileInfo: 8 entries of (file number, size rounded to 128).
constexpr u32 SYS_DLLFileInfo = 0x285BA8;
constexpr u32 SYS_DLL_FILES = 8;
struct SYS_DLLFileEntry {
    static constexpr Field<u32> file{0x0};
    static constexpr Field<u32> size{0x4};
};

// GAME_PlayTimeWork.
constexpr Global<u8> GAME_PlayTimeFlag{0x3C9B04};
constexpr Global<u32> GAME_PlayTimeStart{0x3C9B08};
constexpr Global<u32> GAME_PlayTimeLast{0x3C9B0C};

void SYS_InitDLL(EeCtx* c);
void SYS_InitDLLBuf(EeCtx* c);       // (start, size)
void SYS_AllocDLLBuf(EeCtx* c);      // (bytes) -> data address or 0
void SYS_FreeDLLBuf(EeCtx* c);       // (data address)
void SYS_ResizeDLLBuf(EeCtx* c);     // (new buffer size)
void SYS_MakeDLLFileInfo(EeCtx* c);  // (address of 8 sizes)
void SYS_GetDLLFileSize(EeCtx* c);   // (file number) -> size or 0
void GAME_PlayTimeCountStop(EeCtx* c);
