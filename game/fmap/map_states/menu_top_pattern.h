// The steps every facility top menu (hangar, shop, inn, guest hall) runs:
// wake the shop menu after the countdown, open or reopen it, let the player
// choose an entry, hand the entry to the facility's opener, and leave with
// or without a closing message. Each top state dispatches on its own jump
// table through `top_menu_dispatch` and names its own windows' call words
// in a `TopMenuSpec`.
#pragma once
#include <iterator>

#include "game/fmap/map_states/map_state_layout.h"
#include "game/fmap/map_states/map_state_records.h"

// The steps of a top menu, in the order of their jump-table entries
// (step -1 first).
enum class TopStep { Wake, Open, Resume, Choose, Goodbye };

// What one facility's top menu sets in the common steps.
struct TopMenuSpec {
    u32 self;            // the top state's own address
    s32 shop_menu_kind;  // ShopMenu_Open's kind
    u16 exit_entry;      // the entry that leaves the facility
    const Off* opener;   // the facility's entry opener (work, entry)
    bool welcome_again;  // the welcome message is base + 1 once an entry was used
    s32 closing;         // the closing message's offset
    bool clear_welcome_seen;  // the hangar clears +78 with its welcome
    // ShopMenu_ call words of this top state.
    const Off* open_jal;           // ShopMenu_Open
    const Off* suspend_fresh_jal;  // ShopMenu_Suspend(1), a fresh menu waits
    const Off* suspend_again_jal;  // ShopMenu_Suspend(0), a reopened menu
    const Off* bright_again_jal;   // ShopMenu_Bright(100), a reopened menu
    const Off* suspend_wake_jal;   // ShopMenu_Suspend(0), the wake step
    const Off* bright_chosen_jal;  // ShopMenu_Bright(50) once an entry opened
};

namespace top_menu {
using W = MNMF_MapMenuWork;
constexpr u32 READ_FLAG = 0x20000000;  // the closing message must be read
constexpr u16 F_CREDIT_SHOWN = 0x4000;

inline void msg(EeCtx* c, const MapStateLayout& L, u32 self, u32 w, s32 offset) {
    call(c, self, L.at(c, L.msg_on), (u32)W::msgWindow.get(c, w), (u32)(W::msgBase.get(c, w) + offset));
}
}  // namespace top_menu

// Runs one step of the pattern for the work record `w`; every path of a top
// state gives 1.
inline s32 top_menu_step(EeCtx* c, const MapStateLayout& L, const TopMenuSpec& s, u32 w, TopStep step) {
    using namespace top_menu;
    u32 self = s.self;
    u32 window = (u32)W::msgWindow.get(c, w);
    switch (step) {
    case TopStep::Wake: {
        call(c, self, L.at(c, L.MNMF_TopMenuHelp), w);
        u16 left = (u16)(W::countdown.get(c, w) - 1);
        W::countdown.set(c, w, left);
        if (left == 0) W::step.set(c, w, 1);
        return 1;
    }
    case TopStep::Open: {
        if (W::menuOpened.get(c, w) == 0) {
            call(c, self, L.call_target(c, *s.open_jal), (u32)s.shop_menu_kind, (u32)(s32)W::facility.get(c, w), 3u);
            if (W::countdown.get(c, w) != 0) {
                call(c, self, L.call_target(c, *s.suspend_fresh_jal), 1u);
                W::step.set(c, w, -2);
            }
        } else {
            call(c, self, L.call_target(c, *s.suspend_again_jal), 0u);
            call(c, self, L.call_target(c, *s.bright_again_jal), 100u);
        }
        if (!(W::flags.get(c, w) & F_CREDIT_SHOWN)) call(c, self, L.at(c, L.MNMF_CreditWindowSwitch), w, 1u);
        msg(c, L, self, w, s.welcome_again && W::usedEntries.get(c, w) != 0 ? 1 : 0);
        W::menuOpened.set(c, w, 1);
        if (s.clear_welcome_seen) W::modelReload.set(c, w, 0);
        W::step.set(c, w, (s16)(W::step.get(c, w) + 1));
        return 1;
    }
    case TopStep::Resume:
        call(c, self, L.call_target(c, *s.suspend_wake_jal), 0u);
        W::step.set(c, w, 2);
        [[fallthrough]];
    case TopStep::Choose: {
        if (call<s32>(c, self, L.at(c, L.MNMF_TopMenuPoll), w) != 1) return 1;
        s32 kind = W::resultKind.get(c, w);
        s32 entry = W::resultValue.get(c, w);
        if (kind == 1 && entry != (s32)s.exit_entry) {
            call(c, self, L.at(c, *s.opener), w, (u32)entry);
            call(c, self, L.call_target(c, *s.bright_chosen_jal), 50u);
        } else if (kind == 2 || kind == 1) {  // cancelled, or the exit entry
            call(c, self, L.at(c, L.MNMF_TopMenuClose), w);
            if (W::usedEntries.get(c, w) == 0) {
                call(c, self, L.at(c, L.msg_off), window);
                W::step.set(c, w, 0);
                W::state.set(c, w, 1);
            } else {
                msg(c, L, self, w, s.closing);
                call(c, self, L.at(c, L.set_flag), window, READ_FLAG, 1u);
                W::step.set(c, w, 3);
            }
        }
        return 1;
    }
    case TopStep::Goodbye:
        if (call<s32>(c, self, L.at(c, L.get_status), window) == 0) {
            call(c, self, L.at(c, L.set_flag), window, READ_FLAG, 0u);
            W::step.set(c, w, 0);
            W::state.set(c, w, 1);
        }
        return 1;
    }
    return 1;
}

// A top state's body: the jump table at `table` holds one word per step
// from -1 on, `labels` the five steps' label rows in TopStep order. A step
// outside the table gives 1 and does nothing; a word that names none of the
// labels runs on at that address with the work record in a0.
inline void top_menu_dispatch(EeCtx* c, const MapStateLayout& L, const TopMenuSpec& s, u32 table,
                              const Off* const (&labels)[5]) {
    u32 w = arg(c, 0);
    u32 index = (u32)(s32)(MNMF_MapMenuWork::step.get(c, w) + 1);
    if (index >= std::size(labels)) return ret(c, 1);
    u32 to = jump_word(c, table, index);
    for (u32 i = 0; i < std::size(labels); i++)
        if (to == L.label(c, *labels[i])) return ret(c, top_menu_step(c, L, s, w, (TopStep)i));
    c->r[R_A0].d[0] = sext32(w);
    jump(c, to);
}
