// The map menu's entry: starting the map menu task, asking whether it still
// runs and stopping it from outside; and message window 1, in which the
// map menus print: its set-up at the map's boot, its text speed and its
// removal at the map's end.
#include "game/fmap/screen_effects/seff.h"
#include "game/fmap/map_states/map_state_layout.h"
#include "game/fmap/map_states/map_state_records.h"
#include "game/main/core/glb_data.h"
#include "game/main/core/sys_task.h"

namespace {
using W = MNMF_MapMenuWork;

constexpr u32 PRIORITY = 100;
constexpr s32 WINDOW = 1;
// Message window 1's text region, its flags, the character and line
// spacing, and the option bits the set-up clears.
constexpr s32 REGION_X = 28, REGION_Y = 18, REGION_W = 456, REGION_H = 412;
constexpr u32 REGION_FLAGS = 0x2400, OPTION_BITS = 0x20800000;
constexpr s32 CHAR_SPACE = 6, LINE_SPACE = 12;

u32 task_cell(EeCtx* c, const MapStateLayout& L) {
    return L.pair(c, L.MNMF_MapMenuTaskRec_hi, L.MNMF_MapMenuTaskRec_lo);
}

// (a0, a1, a2, a3): starts the map menu with its four parameters, unless
// one runs.
void MNMF_MapMenuMainBoot_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.MNMF_MapMenuMainBoot);
    u16 a0 = arg<u16>(c, 0), a1 = arg<u16>(c, 1), a2 = arg<u16>(c, 2);
    u32 a3 = arg(c, 3);
    u32 cell = task_cell(c, L);
    if (ld<u32>(c, cell) != 0) return;
    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.MNMF_MapMenuTask), W::SIZE, PRIORITY);
    u32 w = SYS_TaskRec::work.get(c, rec);
    call(c, self, addr_of::memset, w, 0u, W::SIZE);
    st<u32>(c, cell, rec);
    W::msgBase.set(c, w, a3);
    W::mode.set(c, w, a0);
    W::menuKind.set(c, w, a1);
    W::facility.set(c, w, a2);
}

void MNMF_MapMenuMainQuery_body(EeCtx* c, const MapStateLayout& L) {
    ret(c, ld<u32>(c, task_cell(c, L)) != 0 ? 1u : 0u);
}

// Stops a running map menu at once: a menu past its first state and step
// has opened its windows, which are put back first. The menu's end state
// does not run.
void MNMF_MapMenuMainBreak_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.MNMF_MapMenuMainBreak), cell = task_cell(c, L);
    u32 rec = ld<u32>(c, cell);
    if (rec == 0) return;
    if (W::stateStep.get(c, SYS_TaskRec::work.get(c, rec)) != 0) {
        for (const Off* reset : {&L.MNMF_WinReset1_jal, &L.MNMF_WinReset2_jal, &L.MNMF_WinReset3_jal,
                                 &L.MNMF_WinReset4_jal, &L.MNMF_WinReset5_jal, &L.TMENU_StatusWinReset_jal,
                                 &L.MNMF_WinReset7_jal})
            call(c, self, L.call_target(c, *reset));
    }
    call(c, self, addr_of::SYS_DelTask, rec);
    st<u32>(c, cell, 0);
}

// Creates message window 1 with the map menu's callbacks, the map's two
// message files, its spacing, speed, speaker colours and region.
void MNMF_MapMenuMsgInit_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.MNMF_MapMenuMsgInit);
    call(c, self, L.at(c, L.create), WINDOW, 0u, L.at(c, L.MNMF_MapMenuMsgParam), 0u);
    call(c, self, L.at(c, L.set_insert_cb), WINDOW, L.at(c, L.MNMF_MsgInsert));
    call(c, self, L.at(c, L.set_anim_cb_wnd), WINDOW, L.at(c, L.MNMF_MsgAnimWnd));
    call(c, self, L.at(c, L.set_anim_cb_pgcur), WINDOW, L.at(c, L.MNMF_MsgAnimPgcur));
    call(c, self, L.at(c, L.set_flag), WINDOW, OPTION_BITS, 0u);
    {
        GuestFrame f(c, 4);
        u32 other = f.addr(0);
        u32 first = call<u32>(c, self, L.at(c, L.EVMF_GetMsgAddr), other);
        call(c, self, L.at(c, L.add), WINDOW, ld<u32>(c, other), 1u);
        call(c, self, L.at(c, L.add), WINDOW, first, 1u);
    }
    call(c, self, L.at(c, L.set_space_size), WINDOW, CHAR_SPACE, LINE_SPACE);
    call(c, self, L.at(c, L.MNMF_MapMenuMsgSpeed));
    call(c, self, L.at(c, L.set_spk_color), WINDOW, L.at(c, L.MNMF_MsgSpkColorTbl));
    call(c, self, L.at(c, L.set_region), WINDOW, REGION_X, REGION_Y, REGION_W, REGION_H);
    call(c, self, L.at(c, L.set_region_flag), WINDOW, REGION_FLAGS);
}

void MNMF_MapMenuMsgExit_body(EeCtx* c, const MapStateLayout& L) {
    call(c, L.at(c, L.MNMF_MapMenuMsgExit), L.at(c, L.destroy), WINDOW);
}

// Window 1's text speed from the speed setting. A setting past the image's
// speeds (a damaged or foreign save) takes the last one.
void MNMF_MapMenuMsgSpeed_body(EeCtx* c, const MapStateLayout& L) {
    u32 setting = GlbMsgSpeed.get(c);
    u32 entries = L.off(c, L.MNMF_MsgSpeedEntries);
    u32 last = entries == 0 ? 0 : entries - 1;
    u32 index = setting < last ? setting : last;
    float speed = ld<float>(c, L.at(c, L.MNMF_MsgSpeedTable) + 4 * index);
    call(c, L.at(c, L.MNMF_MapMenuMsgSpeed), L.at(c, L.set_speed), WINDOW, speed);
}

template <const MapStateLayout& L>
constexpr LayoutFunc map_menu_entry_funcs[] = {
    {&L.MNMF_MapMenuMainBoot, SIZE_UNKNOWN, layout_entry<L, MNMF_MapMenuMainBoot_body>},
    {&L.MNMF_MapMenuMainQuery, SIZE_UNKNOWN, layout_entry<L, MNMF_MapMenuMainQuery_body>},
    {&L.MNMF_MapMenuMainBreak, SIZE_UNKNOWN, layout_entry<L, MNMF_MapMenuMainBreak_body>},
    {&L.MNMF_MapMenuMsgInit, SIZE_UNKNOWN, layout_entry<L, MNMF_MapMenuMsgInit_body>},
    {&L.MNMF_MapMenuMsgExit, SIZE_UNKNOWN, layout_entry<L, MNMF_MapMenuMsgExit_body>},
    {&L.MNMF_MapMenuMsgSpeed, SIZE_UNKNOWN, layout_entry<L, MNMF_MapMenuMsgSpeed_body>},
};
}  // namespace

MAP_STATE_REGISTER(map_menu_entry, "the map menu's entry and message window", map_menu_entry_funcs);
