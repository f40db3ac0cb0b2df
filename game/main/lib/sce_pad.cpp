// The console's pad library. scePadPortOpen hands the port's 256-byte pad
// area to the IOP's pad server; from then on the server writes a 128-byte
// record into one half of the area at every vertical blank, alternating,
// each stamped with its frame number at +88. scePadRead takes the half
// with the newer frame. A record: +0 0 when a controller answered (0xFF
// when none), +1 the mode (high nibble the controller id, 7 = analog, low
// nibble the data length in half-words), +2 the buttons (a pressed button
// reads 0), +4 right stick x, y, left stick x, y.
//
// The runtime's controllers are always in locked analog mode, so mode
// requests are accepted and complete at once.
#include "game/main/lib/sce.h"

namespace {

constexpr u32 SID_PAD = 0x80000100;
constexpr u32 PAD_HALF = 128;
constexpr u32 PAD_FRAME = 88;
constexpr u32 PAD_DATA = 32;  // bytes scePadRead copies

// The pad library's words at SCE_PAD_STATE.
struct PadLib {
    static constexpr Field<u32> area{0x0};  // [2] the ports' pad areas, 0 = not opened
};

// The pad area of port/slot, 0 when it was never opened.
u32 pad_area(EeCtx* c, u32 port, u32 slot) {
    if (port > 1 || slot != 0) return 0;
    return PadLib::area.get(c, SCE_PAD_STATE, port);
}

// The newer record of the area, 0 when the server has written none yet.
u32 pad_newer(EeCtx* c, u32 area) {
    if (!area) return 0;
    u32 f0 = ld<u32>(c, area + PAD_FRAME), f1 = ld<u32>(c, area + PAD_HALF + PAD_FRAME);
    if (f0 == 0 && f1 == 0) return 0;
    return (s32)(f1 - f0) > 0 ? area + PAD_HALF : area;
}

// The controller id of the newer record, 0 when no controller answers.
u32 pad_id(EeCtx* c, u32 port, u32 slot) {
    u32 rec = pad_newer(c, pad_area(c, port, slot));
    if (!rec || ld<u8>(c, rec) != 0) return 0;
    return ld<u8>(c, rec + 1) >> 4;
}

}  // namespace

void scePadInit(EeCtx* c) {
    sce_sif_rpc(c, SCE_PAD_CLIENT, SID_PAD, 0, 0, 0, 0, 0);
    ret(c, 1);
}

// The open request: +0 1 (open), +4 port, +8 slot, +16 the pad area. The
// answer's fourth word is 1 when the port was opened. Ports other than 0
// and 1 and slots other than 0 are refused here.
void scePadPortOpen(EeCtx* c) {
    u32 port = arg(c, 0), slot = arg(c, 1), area = arg(c, 2);
    if (port > 1 || slot != 0 || !rt_guest_range(area, 2 * PAD_HALF)) return ret(c, 0);
    GuestFrame f(c, 64 + 16);
    u32 req = f.addr(0), reply = f.addr(64);
    rt_fill_guest(req, 0, 64 + 16);
    st<u32>(c, req + 0, 1);
    st<u32>(c, req + 4, port);
    st<u32>(c, req + 8, slot);
    st<u32>(c, req + 16, area);
    if (!sce_sif_rpc(c, SCE_PAD_CLIENT, SID_PAD, 1, req, 64, reply, 16) || ld<u32>(c, reply + 12) != 1)
        return ret(c, 0);
    PadLib::area.set(c, SCE_PAD_STATE, port, area);
    ret(c, 1);
}

// Copies the first 32 bytes of the newer record to the buffer; the data
// length is 2 + 2 x (low nibble of the mode), or 0 when no controller
// answered (the record is copied all the same) or the port was never
// opened (the buffer is not touched).
void scePadRead(EeCtx* c) {
    u32 port = arg(c, 0), slot = arg(c, 1), buf = arg(c, 2);
    u32 rec = pad_newer(c, pad_area(c, port, slot));
    if (!rec) return ret(c, 0);
    for (u32 i = 0; i < PAD_DATA; i++) st<u8>(c, buf + i, ld<u8>(c, rec + i));
    if (ld<u8>(c, rec) != 0) return ret(c, 0);
    ret(c, 2 + 2 * (ld<u8>(c, rec + 1) & 0x0F));
}

// Terms: 1 the current controller id, 2 the extended id (the same id: the
// runtime's controllers all switch modes), 3 the current mode's place in
// the mode table (1 = analog), 4 the mode table (offset -1 its length,
// then the ids 4 digital and 7 analog). 0 when no controller answers.
void scePadInfoMode(EeCtx* c) {
    u32 port = arg(c, 0), slot = arg(c, 1), term = arg(c, 2);
    s32 offs = arg<s32>(c, 3);
    u32 id = pad_id(c, port, slot);
    if (!id) return ret(c, 0);
    switch (term) {
    case 1:
    case 2: return ret(c, id);
    case 3: return ret(c, id == 7 ? 1 : 0);
    case 4: return ret(c, offs == -1 ? 2 : offs == 0 ? 4 : offs == 1 ? 7 : 0);
    default: return ret(c, 0);
    }
}

void scePadSetMainMode(EeCtx* c) { ret(c, pad_id(c, arg(c, 0), arg(c, 1)) ? 1 : 0); }
void scePadGetReqState(EeCtx* c) { ret(c, 0); }
