// The save image: the global game data packed by the save's descriptor
// table, scrambled under a seed from the console clock, summed and cut
// into check-summed blocks, and the way back from an image read from the
// card. Three blocks of the block memory, by key: the packed data, the
// image (the save and load tasks own it) and the work stream.
#include "game/common/save/save_layout.h"
#include "game/common/save/save_pack.h"
#include "game/dll_main_calls.h"
#include "game/main/core/glb_data.h"

namespace {

constexpr u32 PACKED_KEY = 0xD836, IMAGE_KEY = 0xD837, WORK_KEY = 0xD838;
constexpr u32 PACKED_SIZE = CE_STREAM_BYTES, WORK_SIZE = 0xF200;

// The block of `key` (allocated when not cached), locked; its address.
u32 locked_block(EeCtx* c, u32 self, u32 key, u32 size) {
    s32 id = call<s32>(c, self, dll_main_calls.FIFO_GetMemory, key, size);
    call(c, self, dll_main_calls.FIFO_LockMemory, id);
    return call<u32>(c, self, addr_of::FIFO_GetAddress, id);
}
void unlock(EeCtx* c, u32 self, u32 key) {
    call(c, self, dll_main_calls.FIFO_UnLockMemory, call<s32>(c, self, addr_of::FIFO_GetHandle, key));
}
u32 image_block(EeCtx* c, u32 self) {
    return call<u32>(c, self, addr_of::FIFO_GetAddress, call<s32>(c, self, addr_of::FIFO_GetHandle, IMAGE_KEY));
}

// The seed: the clock's second, minute, hour, day, month and year bytes
// mixed by multiply-and-add steps. It travels in the image, so nothing
// reading an image needs the steps.
u32 clock_seed(EeCtx* c, u32 self) {
    GuestFrame f(c, 8);
    u32 clock = f.addr(0);
    call(c, self, dll_main_calls.sceCdReadClock, clock);
    u32 seed = 0;
    for (u32 at : {1u, 2u, 3u, 5u, 6u, 7u}) seed = seed * 0x9E5u + ld<u8>(c, clock + at) + 0x3Bu;
    return seed & 0xFFFF;
}

// True when the unpacked data holds nothing past the bits the table
// reads: the image's builder cleared them before packing, so bits set there
// are data scrambled under other key constants, whose sums hold all the
// same.
bool tail_clear(EeCtx* c, u32 data, u64 bits) {
    u32 at = (u32)(bits / 8);
    if (bits % 8 && (ld<u8>(c, data + at++) & (0xFFu >> (bits % 8))) != 0) return false;
    for (; at < PACKED_SIZE; at++)
        if (ld<u8>(c, data + at) != 0) return false;
    return true;
}

// SL_MakeSaveImage(): the image of the current game data in the image block.
void SL_MakeSaveImage_body(EeCtx* c, const SaveLayout& L) {
    u32 self = L.at(c, L.SL_MakeSaveImage);
    u32 packed = locked_block(c, self, PACKED_KEY, PACKED_SIZE);
    call(c, self, addr_of::memset, packed, 0u, PACKED_SIZE);
    call(c, self, L.call_target(c, L.SL_CE_CmpData_jal), L.at(c, L.SL_SaveDescTable), GLB_DATA, packed);
    u32 image = image_block(c, self);
    u32 work = locked_block(c, self, WORK_KEY, WORK_SIZE);
    u32 seed = clock_seed(c, self);
    call(c, self, L.at(c, L.BIT_ADDSUM), packed, work, image, PACKED_SIZE, seed);
    unlock(c, self, PACKED_KEY);
    unlock(c, self, WORK_KEY);
    ret(c, image);
}

// SL_CheckSaveImage(): 1 with the global game data restored from the image
// block, -1 for a damaged or foreign image, which changes nothing of it.
void SL_CheckSaveImage_body(EeCtx* c, const SaveLayout& L) {
    u32 self = L.at(c, L.SL_CheckSaveImage);
    u32 image = image_block(c, self);
    u32 packed = locked_block(c, self, PACKED_KEY, PACKED_SIZE);
    u32 work = locked_block(c, self, WORK_KEY, WORK_SIZE);
    u32 table = L.at(c, L.SL_SaveDescTable);
    s32 ok = call<s32>(c, self, L.at(c, L.BIT_CHKSUM), image, work, packed, PACKED_SIZE);
    if (ok == 1 && !tail_clear(c, packed, ce_table_bits(c, table))) ok = -1;
    if (ok == 1) {
        call(c, self, L.call_target(c, L.SL_CE_ExtData_jal), table, packed, GLB_DATA);
        GlbCollisionOff.set(c, 1);
        GAME_ModeNext.set(c, GAME_ModeNow.get(c));
        GlbMapEntryNo.set(c, 0xFFFF);
    }
    unlock(c, self, PACKED_KEY);
    unlock(c, self, WORK_KEY);
    ret(c, ok);
}

template <const SaveLayout& L>
constexpr LayoutFunc save_image_funcs[] = {
    {&L.SL_MakeSaveImage, SIZE_UNKNOWN, layout_entry<L, SL_MakeSaveImage_body>},
    {&L.SL_CheckSaveImage, SIZE_UNKNOWN, layout_entry<L, SL_CheckSaveImage_body>},
};
}  // namespace

SAVE_REGISTER(save_image, "the save image", save_image_funcs);
