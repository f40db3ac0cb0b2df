// The party's face textures: two pictures of every occupied party position
// in texture slots, kept in step with the party. Only positions whose
// character changed are read again; an unchanged party costs no disc read.
#include "game/dll_main_calls.h"
#include "game/fmap/events/event_layout.h"
#include "game/fmap/events/event_records.h"
#include "game/main/core/glb_data.h"
#include "game/main/core/sys_task.h"

namespace {
using W = CharFaceLoadWork;
constexpr u32 POSITIONS = 6, WORK = W::SIZE, PRIORITY = 255;
constexpr u32 FACE_FILE = 490, READ_KIND = 4;
constexpr u8 EMPTY = 0xFF;
// A failed read (the disc layer's read error, or a file it cannot read).
constexpr s32 READ_FAILED = -2;

u8 party_chara(EeCtx* c, u32 i) { return GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(i)); }
u32 tex(EeCtx* c, const EventLayout& L, u32 n) { return L.at(c, L.CHARFACE_TexTbl) + 4 * n; }

void end_task(EeCtx* c, const EventLayout& L, u32 self, u32 rec) {
    call(c, self, addr_of::SYS_DelTask, rec);
    st<u32>(c, L.at(c, L.CHARFACE_TaskRec), 0);
}

// Starts the loader, or restarts it from position 0, cancelling a pending
// read; drops the faces of the positions that changed first.
void CHARFACE_LoadStart_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.CHARFACE_LoadStart), ptr = L.at(c, L.CHARFACE_TaskRec);
    u32 rec = ld<u32>(c, ptr);
    if (rec == 0) {
        rec = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.CHARFACE_LoadTask), WORK, PRIORITY);
        st<u32>(c, ptr, rec);
    } else {
        s32 q = W::request.get(c, SYS_TaskRec::work.get(c, rec));
        if (q != -1) call(c, self, addr_of::DISC_ReadCancel, (s32)(s8)q);
    }
    call(c, self, L.at(c, L.CHARFACE_DelTexture));
    u32 w = SYS_TaskRec::work.get(c, ld<u32>(c, ptr));
    W::request.set(c, w, -1);
    W::position.set(c, w, 0);
    W::state.set(c, w, 0);
    W::file.set(c, w, -1);
}

void CHARFACE_IsEndLoad_body(EeCtx* c, const EventLayout& L) {
    ret(c, ld<u32>(c, L.at(c, L.CHARFACE_TaskRec)) == 0 ? 1 : 0);
}

// Drops both faces of every position whose character is no longer the one
// remembered for it.
void CHARFACE_DelTexture_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.CHARFACE_DelTexture), known = L.at(c, L.CHARFACE_CharaTbl);
    for (u32 i = 0; i < POSITIONS; i++) {
        u8 now = party_chara(c, i), was = ld<u8>(c, known + i);
        if (now == was) continue;
        st<u8>(c, known + i, now);
        if (ld<s32>(c, tex(c, L, i)) == -1) continue;
        call(c, self, addr_of::B3D_DelTexture, ld<s32>(c, tex(c, L, i)));
        call(c, self, addr_of::B3D_DelTexture, ld<s32>(c, tex(c, L, POSITIONS + i)));
        st<s32>(c, tex(c, L, i), -1);
        st<s32>(c, tex(c, L, POSITIONS + i), -1);
    }
}

// Position i's two faces from the read file into slots base + i and
// base + 6 + i.
void build_faces(EeCtx* c, const EventLayout& L, u32 self, u32 w, u32 i) {
    s32 key = call<s32>(c, self, addr_of::DISC_GetFifoId, (u32)(u16)W::file.get(c, w));
    s32 block = call<s32>(c, self, addr_of::FIFO_GetHandle, key);
    call(c, self, dll_main_calls.FIFO_LockMemory, block);
    u32 file = call<u32>(c, self, addr_of::FIFO_GetAddress, block);
    u32 merge = L.call_target(c, L.WINCMN_GetMergeFileAdr_jal), base = L.at(c, L.CHARFACE_TexBase);
    for (u32 k = 0; k < 2; k++) {
        u32 image = call<u32>(c, self, merge, file, k);
        s32 slot = ld<s32>(c, base) + (s32)(POSITIONS * k + i);
        st<s32>(c, tex(c, L, POSITIONS * k + i),
                call<s32>(c, self, addr_of::B3D_SetImageTexture, image, 1, 0, -1, slot));
    }
    call(c, self, dll_main_calls.FIFO_UnLockMemory, block);
    call(c, self, addr_of::FIFO_OpenMemory, block);
}

// One step a frame: state 0 looks at the next position and queues the read
// of a missing face, state 1 waits for it and builds the two textures. A
// read that fails leaves the position without faces and goes on with the
// next, so that the loader ends.
void CHARFACE_LoadTask_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.CHARFACE_LoadTask), rec = arg(c, 0);
    u32 w = SYS_TaskRec::work.get(c, rec);
    s32 i = W::position.get(c, w);
    switch (W::state.get(c, w)) {
    case 0: {
        if (i == (s32)POSITIONS) return end_task(c, L, self, rec);
        u8 ch = i >= 0 && i < (s32)POSITIONS ? party_chara(c, (u32)i) : EMPTY;
        if (ch == EMPTY || ld<s32>(c, tex(c, L, (u32)i)) != -1) return W::position.set(c, w, i + 1);
        st<u8>(c, L.at(c, L.CHARFACE_CharaTbl) + (u32)i, ch);
        W::file.set(c, w, (s32)(FACE_FILE + ch));
        s32 q = call<s32>(c, self, addr_of::_DISC_RegistReadFile, (u32)(u16)(FACE_FILE + ch), READ_KIND, -1);
        W::request.set(c, w, q);
        if (q == -1) return;  // no free request: the same position next frame
        if (q == READ_FAILED) return W::request.set(c, w, -1), W::position.set(c, w, i + 1);
        W::state.set(c, w, 1);
        W::position.set(c, w, i + 1);
        return;
    }
    case 1: {
        s32 done = call<s32>(c, self, addr_of::DISC_ReadEndChk, (s32)(s8)W::request.get(c, w));
        if (done != 1 && done != READ_FAILED) return;
        if (done == 1 && i >= 1 && i <= (s32)POSITIONS) build_faces(c, L, self, w, (u32)(i - 1));
        W::request.set(c, w, -1);
        if (W::position.get(c, w) == (s32)POSITIONS) return end_task(c, L, self, rec);
        W::state.set(c, w, 0);
        return;
    }
    default: return;
    }
}

template <const EventLayout& L>
constexpr LayoutFunc char_face_funcs[] = {
    {&L.CHARFACE_LoadStart, SIZE_UNKNOWN, layout_entry<L, CHARFACE_LoadStart_body>},
    {&L.CHARFACE_IsEndLoad, SIZE_UNKNOWN, layout_entry<L, CHARFACE_IsEndLoad_body>},
    {&L.CHARFACE_DelTexture, SIZE_UNKNOWN, layout_entry<L, CHARFACE_DelTexture_body>},
    {&L.CHARFACE_LoadTask, SIZE_UNKNOWN, layout_entry<L, CHARFACE_LoadTask_body>},
};
}  // namespace

EVENT_REGISTER(char_face, "the party's face textures", char_face_funcs);
