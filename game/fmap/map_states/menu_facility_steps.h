// Steps the inn's and the guest hall's states share with the top menus:
// the work record's flags, the message window's calls, state switches and
// the dispatch on a jump table of the image.
#pragma once
#include <cstddef>

#include "game/dll_main_calls.h"
#include "game/fmap/screen_effects/seff.h"
#include "game/fmap/map_states/map_state_layout.h"
#include "game/fmap/map_states/map_state_records.h"

namespace menu_facility {
using W = MNMF_MapMenuWork;

// Flags of the work record.
constexpr u16 F_VISIT_OVER = 0x08;     // a stay or rest ended the visit
constexpr u16 F_NO_CREDIT = 0x10;      // a free inn: no credit window
constexpr u16 F_CLOSED = 0x20;         // the closing routine has run
constexpr u16 F_SAVED = 0x40;          // the player saved after a stay or rest
constexpr u16 F_KEEP_VAR18 = 0x80;     // the end leaves event variable 18 alone
constexpr u16 F_STATUS_OPEN = 0x100;   // the status window is open
constexpr u16 F_JOIN_USED_UP = 0x200;  // nobody is left to join
constexpr u16 F_CREDIT_SHOWN = 0x4000;

// The message window's option flags of a text that must be read to its
// end: a farewell, and a guest's refusal.
constexpr u32 MSG_FAREWELL = 0x20000000, MSG_REFUSAL = 0x20600000;

// What the polls leave in the result kind.
constexpr s32 DECIDED = 1, DECLINED = 2, STATUS_BUTTON = 3;

// Map-menu states.
constexpr s16 ST_END = 1, ST_HANGAR = 2, ST_INN = 11, ST_INN_STAY = 12, ST_INN_REST = 13, ST_INN_SAVE = 14,
              ST_INN_JOIN = 15, ST_INN_LEAVE = 16, ST_HALL = 17, ST_HALL_SAVE = 18, ST_HALL_JOIN = 19,
              ST_HALL_LEAVE = 20;

// The yes/no window's place.
constexpr u32 KAKUNIN_X = 390, KAKUNIN_Y = 272;
// The windows' task priority argument.
constexpr u32 WIN_PRIO = 3;

// One state's or helper's call: the work record and the function's address.
struct Menu {
    EeCtx* c;
    const MapStateLayout& L;
    u32 self, w;

    u16 flags() const { return W::flags.get(c, w); }
    void set(u16 bits) const { W::flags.set(c, w, (u16)(flags() | bits)); }
    void clear(u16 bits) const { W::flags.set(c, w, (u16)(flags() & ~bits)); }
    s16 step() const { return W::step.get(c, w); }
    void to_step(s16 s) const { W::step.set(c, w, s); }
    void to_state(s16 s) const {
        W::step.set(c, w, 0);
        W::state.set(c, w, s);
    }
    u32 window() const { return (u32)W::msgWindow.get(c, w); }

    // Calls through a call word of the image, or a function of its own.
    template <class R = u32, class... A>
    R via(const Off& jal, A... args) const {
        return call<R>(c, self, L.call_target(c, jal), args...);
    }
    template <class R = u32, class... A>
    R own(const Off& fn, A... args) const {
        return call<R>(c, self, L.at(c, fn), args...);
    }

    void msg(u32 offset) const { own(L.msg_on, window(), (u32)W::msgBase.get(c, w) + offset); }
    void msg_off() const { own(L.msg_off, window()); }
    void msg_flag(u32 bits, u32 on) const { own(L.set_flag, window(), bits, on); }
    bool msg_read() const { return own<s16>(L.get_status, window()) == 0; }
    void credit_window(u32 show) const { own(L.MNMF_CreditWindowSwitch, w, show); }
};

// The case a jump-table word of the image names: the index of its label
// among `labels`, or -1 for a word that names none of them.
template <size_t N>
int jump_case(const Menu& x, u32 table, u32 index, const Off* const (&labels)[N]) {
    u32 to = jump_word(x.c, table, index);
    for (size_t k = 0; k < N; k++)
        if (to == x.L.label(x.c, *labels[k])) return (int)k;
    return -1;
}
}  // namespace menu_facility
