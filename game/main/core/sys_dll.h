// The overlay manager: the list of requested overlays, their reads into the
// overlay heap through the disc layer, their link by the SN loader, and
// their unload. Requests and releases only mark records; the per-frame pass
// SYS_DLLMain does the work.
#pragma once
#include "game/guest.h"
#include "game/main/core/sys_dllbuf.h"

// SYS_DllRec, 16 bytes, 32 of them at SYS_DllRecPool.
struct SYS_DllRec {
    static constexpr Field<u32> next{0x0};
    static constexpr Field<u32> addr{0x4};    // the image's buffer; 0 = none yet
    static constexpr Field<u32> fileNo{0x8};  // the disc layer and the block key take its low 16 bits
    static constexpr Field<u8> stat{0xC};
    static constexpr Field<u8> mode{0xD};
    static constexpr Field<s8> readId{0xE};   // -1 = none
    static constexpr Field<u8> delFlag{0xF};
};
constexpr u8 DLL_WAIT = 0, DLL_READ = 1, DLL_LINK = 2;
constexpr u8 DLL_IN_HEAP = 0, DLL_IN_FIFO = 1;
constexpr u8 DLL_READ_KIND = 4;

void SYS_RgstDLL(EeCtx* c);    // (numbers, count, mode)
void SYS_DelDLL(EeCtx* c);     // (numbers, count)
void SYS_IsReadyDLL(EeCtx* c); // (numbers, count) -> 1 when all are linked, else 0
void SYS_DLLMain(EeCtx* c);
void SYS_EndDLL(EeCtx* c);
