// The event message window: message window 0, created once both message
// files of the map have arrived, with the module's callbacks, colours,
// region and text blocks, the event form beside it that frames
// narrations, and the small setters events and the map main use on it.
#include "game/fmap/events/evmf.h"

#include "game/dll_main_calls.h"

namespace {
constexpr s32 GRAPHICS_KEY = 0xCB21;  // the FIFO key of the expanded window graphics
constexpr u32 OPT_PAGE_CURSOR = 0x00600000, OPT_TRIGGER = 0x00000800, OPT_WAIT_KEY = 0x20000000;
constexpr u32 FORM_CAMERA = 3, FORM_Y = 288;
constexpr u32 TRIGGER_1 = 4;  // the byte offset of trigger 1's word in the trigger list

u32 mrg_entry(EeCtx* c, const EventLayout& L, u32 from, u32 archive, u32 k) {
    return call<u32>(c, from, L.at(c, L.EVMF_GetMrgData), archive, k);
}

// Polls both message-file reads; when both are in, expands the window's
// graphics, creates the event window and the event form. 0 while a read is
// pending, 1 on the call that creates them.
void EVMF_IsUseMsg_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EVMF_IsUseMsg);
    for (u32 i = 0; i < 2; i++) {
        u32 req = L.at(c, L.EVMF_ReadReq) + 2 * i;
        s16 r = ld<s16>(c, req);
        if (r < 0) continue;
        if (call<s32>(c, self, addr_of::DISC_ReadEndChk, (s32)(s8)r) != 1) return ret(c, 0);
        st<s16>(c, req, -1);
    }

    u32 packed = L.at(c, L.EVMF_WndPacked);
    s32 blk = call<s32>(c, self, dll_main_calls.FIFO_GetMemory, GRAPHICS_KEY, ld<u32>(c, packed + 8));
    call(c, self, dll_main_calls.FIFO_LockMemory, blk);
    u32 mem = call<u32>(c, self, addr_of::FIFO_GetAddress, blk);
    call(c, self, dll_main_calls.PS_DecSlide, mem, packed);
    st<u32>(c, L.at(c, L.EVMF_WndImage), mrg_entry(c, L, self, mem, 0));
    st<u32>(c, L.at(c, L.EVMF_WndImageRec) + 4, mrg_entry(c, L, self, mem, 1));
    st<u32>(c, L.at(c, L.EVMF_WndImageRec) + 28, mrg_entry(c, L, self, mem, 2));

    for (u32 n = 0; n < 1; n++) {
        if (call<s32>(c, self, L.at(c, L.create), n, 0u, L.at(c, L.EVMF_WndParam), 0u) < 0) continue;
        call(c, self, L.at(c, L.set_insert_cb), n, L.at(c, L.EVMF_MsgInsertCallBack));
        call(c, self, L.at(c, L.set_select_cb), n, L.at(c, L.EVMF_MsgSelectCallBack));
        call(c, self, L.at(c, L.set_pak_cb), n, L.at(c, L.EVMF_MsgPakCallBack));
        call(c, self, L.at(c, L.set_anim_cb_wnd), n, L.at(c, L.EVMF_MsgAnimCallBack));
        call(c, self, L.at(c, L.set_anim_cb_pgcur), n, L.at(c, L.EVMF_MsgAnimCallBack_Pgcur));
        call(c, self, L.at(c, L.set_anim_cb_edcur), n, L.at(c, L.EVMF_MsgAnimCallBack_Edcur));
        call(c, self, L.at(c, L.set_spk_color), n, L.at(c, L.EVMF_SpkColorTbl));
        call(c, self, L.at(c, L.set_region), n, 8u, 16u, 496u, 416u);
        call(c, self, L.at(c, L.set_region_flag), n, (u32)ld<u16>(c, L.at(c, L.EVMF_WndPosTbl) + 2));
        // The window searches its text blocks in the order they are added.
        call(c, self, L.at(c, L.add), n, mrg_entry(c, L, self, L.at(c, L.EVMF_CommonMsg), 0), 1u);
        u32 files = L.at(c, L.EVMF_FileNo);
        if (ld<s16>(c, files) >= 0)
            call(c, self, L.at(c, L.add), n, mrg_entry(c, L, self, L.at(c, L.EVMF_MapMsgBuf), 0), 1u);
        if (ld<s16>(c, files + 2) >= 0)
            call(c, self, L.at(c, L.add), n, mrg_entry(c, L, self, L.at(c, L.EVMF_NpcMsgBuf), 0), 1u);
    }
    call(c, self, L.at(c, L.setup_form), L.at(c, L.EVMF_Form), L.at(c, L.EVMF_FormTemplate),
         L.at(c, L.EVMF_FormElems), FORM_CAMERA, 0u, FORM_Y, 1u, 1u);
    // The window and the form hold their images as textures now.
    call(c, self, dll_main_calls.FIFO_UnLockMemory, blk);
    call(c, self, addr_of::FIFO_FreeMemory, blk);
    ret(c, 1);
}

// Removes the event form and ends the message windows.
void EVMF_ExitMsg_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EVMF_ExitMsg);
    call(c, self, L.at(c, L.remove_form), L.at(c, L.EVMF_Form));
    call(c, self, L.at(c, L.msf_exit));
    ret(c, 1);
}

// The setters that forward one value for the event window.
void EVMF_SetPriority_body(EeCtx* c, const EventLayout& L) {
    ret(c, call<s32>(c, L.at(c, L.EVMF_SetPriority), L.at(c, L.set_priority), evmf_wnd(c, L), arg<s32>(c, 0)));
}

void EVMF_SetPageCursor_body(EeCtx* c, const EventLayout& L) {
    ret(c, call<u32>(c, L.at(c, L.EVMF_SetPageCursor), L.at(c, L.set_flag), evmf_wnd(c, L), OPT_PAGE_CURSOR,
                     arg<s32>(c, 0)));
}

void EVMF_SetCamera_body(EeCtx* c, const EventLayout& L) {
    ret(c, call<s32>(c, L.at(c, L.EVMF_SetCamera), L.at(c, L.set_camera), evmf_wnd(c, L), arg<s32>(c, 0)));
}

void EVMF_GetCamera_body(EeCtx* c, const EventLayout& L) {
    ret(c, call<s32>(c, L.at(c, L.EVMF_GetCamera), L.at(c, L.get_camera), evmf_wnd(c, L)));
}

// (a, on): trigger 1 of the window disabled (on 0) or back at its default,
// and the wait-for-key option on for a = 0, else as `on`.
void EVMF_SetTrigger_body(EeCtx* c, const EventLayout& L) {
    u32 self = L.at(c, L.EVMF_SetTrigger);
    s32 a = arg<s32>(c, 0), on = arg<s32>(c, 1);
    s32 wnd = evmf_wnd(c, L);
    u32 list = L.at(c, L.EVMF_TriggerList);
    if (on == 0) {
        st<s32>(c, list + TRIGGER_1, 0);
    } else {
        call(c, self, L.at(c, L.set_flag), wnd, OPT_TRIGGER, 0u);
        st<s32>(c, list + TRIGGER_1, -1);
    }
    call(c, self, L.at(c, L.set_flag), wnd, OPT_WAIT_KEY, a == 0 ? 1 : on);
    ret(c, call<s32>(c, self, L.at(c, L.trigger_assign), wnd, list));
}

// (position): the window's region flags from the position table.
void EVMF_SetWndPos_body(EeCtx* c, const EventLayout& L) {
    u32 flags = ld<u16>(c, L.at(c, L.EVMF_WndPosTbl) + 2 * arg(c, 0));
    ret(c, call<s32>(c, L.at(c, L.EVMF_SetWndPos), L.at(c, L.set_region_flag), evmf_wnd(c, L), flags));
}

template <const EventLayout& L>
constexpr LayoutFunc evmf_window_funcs[] = {
    {&L.EVMF_IsUseMsg, SIZE_UNKNOWN, layout_entry<L, EVMF_IsUseMsg_body>},
    {&L.EVMF_ExitMsg, SIZE_UNKNOWN, layout_entry<L, EVMF_ExitMsg_body>},
    {&L.EVMF_SetPriority, SIZE_UNKNOWN, layout_entry<L, EVMF_SetPriority_body>},
    {&L.EVMF_SetPageCursor, SIZE_UNKNOWN, layout_entry<L, EVMF_SetPageCursor_body>},
    {&L.EVMF_SetCamera, SIZE_UNKNOWN, layout_entry<L, EVMF_SetCamera_body>},
    {&L.EVMF_GetCamera, SIZE_UNKNOWN, layout_entry<L, EVMF_GetCamera_body>},
    {&L.EVMF_SetTrigger, SIZE_UNKNOWN, layout_entry<L, EVMF_SetTrigger_body>},
    {&L.EVMF_SetWndPos, SIZE_UNKNOWN, layout_entry<L, EVMF_SetWndPos_body>},
};
}  // namespace

EVENT_REGISTER(evmf_window, "the event message window", evmf_window_funcs);
