// The game-system menu's entry (start, poll, the chosen stock unit, resume
// or close) and the map main task's state that opens the menu, waits for
// it and turns a send request into an area change. A menu that sent the
// party stays alive across the move: the event state at the destination
// resumes or closes it.
#include "game/dll_main_calls.h"
#include "game/fmap/screen_effects/seff.h"
#include "game/fmap/map_states/map_state_layout.h"
#include "game/fmap/map_states/map_state_records.h"
#include "game/main/core/glb_data.h"
#include "game/main/core/sys_task.h"

namespace {
using W = MNMF_GSysMenuWork;
using M = CMMF_MainWork;

constexpr u32 PRIORITY = 100;
constexpr u16 SEND_REQUEST = 0x8000;
constexpr u32 MENU_OPEN_SOUND = 306;
// Main work flags: the menu outlives a move (0x1000, with 0x0800 the event
// state's), a send was carried out, the small map was put away.
constexpr u32 FLAG_MENU_ALIVE = 0x1000, FLAG_MENU_BITS = 0x1800, FLAG_SENT = 0x10000, FLAG_SMALL_MAP_OFF = 0x80000000;
constexpr s16 STATE_WALK = 2, STATE_AREA_CHANGE = 10;
constexpr u8 EVENT_AREA_EXIT = 0x01;
constexpr s16 SEND_KIND = 2, SEND_ENTRANCE = -2;
// A chosen stock unit i leaves 1050 + i in event variable 0.
constexpr u32 STOCK_VAR = 0, STOCK_BASE = 1050;

u32 task_cell(EeCtx* c, const MapStateLayout& L) { return L.at(c, L.MNMF_GSysMenuTaskRec); }
u32 menu_work(EeCtx* c, u32 rec) { return SYS_TaskRec::work.get(c, rec); }

// (menu number, message base): starts the game-system menu, unless one
// runs.
void MNMF_GSysMenuMainBoot_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.MNMF_GSysMenuMainBoot);
    s16 a0 = arg<s16>(c, 0);
    u32 a1 = arg(c, 1);
    if (ld<u32>(c, task_cell(c, L)) != 0) return;
    u32 rec = call<u32>(c, self, addr_of::SYS_RgstTask, L.at(c, L.MNMF_GSysMenuTask), W::SIZE, PRIORITY);
    u32 w = menu_work(c, rec);
    call(c, self, addr_of::memset, w, 0u, W::SIZE);
    st<u32>(c, task_cell(c, L), rec);
    W::msgBase.set(c, w, a1);
    W::menuNo.set(c, w, a0);
}

// 0 no menu, 2 the player asked to be sent, 1 the menu runs.
void MNMF_GSysMenuMainQuery_body(EeCtx* c, const MapStateLayout& L) {
    u32 rec = ld<u32>(c, task_cell(c, L));
    if (rec == 0) return ret(c, 0u);
    ret(c, (W::flags.get(c, menu_work(c, rec)) & SEND_REQUEST) != 0 ? 2u : 1u);
}

void MNMF_GSysMenuMainStockIndex_body(EeCtx* c, const MapStateLayout& L) {
    u32 rec = ld<u32>(c, task_cell(c, L));
    ret(c, rec == 0 ? -1 : W::builtStock.get(c, menu_work(c, rec)));
}

// (a0): 0 closes the menu with its window; anything else takes the send
// request back and lets the menu carry on.
void MNMF_GSysMenuMainSend_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.MNMF_GSysMenuMainSend), resume = arg(c, 0);
    u32 rec = ld<u32>(c, task_cell(c, L));
    if (rec == 0) return;
    if (resume != 0) {
        u32 w = menu_work(c, rec);
        return W::flags.set(c, w, (u16)(W::flags.get(c, w) & ~SEND_REQUEST));
    }
    call(c, self, L.call_target(c, L.MNMF_GMENU_WinClose_jal));
    call(c, self, addr_of::SYS_DelTask, rec);
    st<u32>(c, task_cell(c, L), 0);
}

// State 13: step 0 opens the menu (or, when it outlived a move, takes it
// up again); step 1 waits for it: a send request moves the party to the
// map the menu row names, the menu's end goes back to walking.
void CMMF_StateGSysMenu_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_StateGSysMenu), w = arg(c, 0);
    switch (M::step.get(c, w)) {
    case 0:
        if ((M::flags.get(c, w) & FLAG_MENU_ALIVE) == 0) {
            call(c, self, L.at(c, L.CMMF_SmallMapClose), w);
            M::flags.set(c, w, M::flags.get(c, w) | FLAG_SMALL_MAP_OFF);
            call(c, self, L.at(c, L.MNMF_GSysMenuMainBoot), (s32)(s16)M::param_index.get(c, w),
                 (s32)(s16)M::param_value.get(c, w));
            call(c, self, addr_of::SNDDRV_StartSound, MENU_OPEN_SOUND);
        } else {
            M::flags.set(c, w, M::flags.get(c, w) & ~FLAG_MENU_BITS);
        }
        M::step.set(c, w, 1);
        break;
    case 1: {
        s32 q = call<s32>(c, self, L.at(c, L.MNMF_GSysMenuMainQuery));
        if (q == 1) break;
        if (q != 2) {
            M::state.set(c, w, STATE_WALK);
            M::step.set(c, w, 0);
            break;
        }
        u16 map = M::param_kind.get(c, w);
        GlbMapNo.set(c, map);
        st<s16>(c, GlbMapEntryNo.addr, SEND_ENTRANCE);
        st<u32>(c, L.at(c, L.CMMF_GSysSendMapNo), map);
        M::flags.set(c, w, M::flags.get(c, w) | FLAG_SENT | FLAG_MENU_ALIVE);
        M::event_bits.set(c, w, EVENT_AREA_EXIT);
        st<s16>(c, w + M::location, SEND_KIND);
        s32 i = call<s32>(c, self, L.at(c, L.MNMF_GSysMenuMainStockIndex));
        if (i >= 0) call(c, self, dll_main_calls.EvtSetHensu, STOCK_VAR, (u32)i + STOCK_BASE);
        M::step.set(c, w, 0);
        M::state.set(c, w, STATE_AREA_CHANGE);
        break;
    }
    default: break;
    }
    ret(c, 1u);
}

template <const MapStateLayout& L>
constexpr LayoutFunc gsys_menu_entry_funcs[] = {
    {&L.MNMF_GSysMenuMainBoot, SIZE_UNKNOWN, layout_entry<L, MNMF_GSysMenuMainBoot_body>},
    {&L.MNMF_GSysMenuMainQuery, SIZE_UNKNOWN, layout_entry<L, MNMF_GSysMenuMainQuery_body>},
    {&L.MNMF_GSysMenuMainStockIndex, SIZE_UNKNOWN, layout_entry<L, MNMF_GSysMenuMainStockIndex_body>},
    {&L.MNMF_GSysMenuMainSend, SIZE_UNKNOWN, layout_entry<L, MNMF_GSysMenuMainSend_body>},
    {&L.CMMF_StateGSysMenu, SIZE_UNKNOWN, layout_entry<L, CMMF_StateGSysMenu_body>},
};
}  // namespace

MAP_STATE_REGISTER(gsys_menu_entry, "the game-system menu's entry and state", gsys_menu_entry_funcs);
