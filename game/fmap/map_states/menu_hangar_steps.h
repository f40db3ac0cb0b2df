// What the hangar's states share: the unit records a unit number names,
// the equipment pieces that count on a unit, and the steps of the map
// menu's state routines (switching the state, the message window).
#pragma once
#include "game/fmap/map_states/map_state_layout.h"
#include "game/fmap/map_states/map_state_records.h"
#include "game/main/core/glb_data.h"
#include "game/fmap/screen_effects/seff.h"

namespace hangar {
using W = MNMF_MapMenuWork;

constexpr u32 NO_ITEM = 0xFFFF;
// The one equipment piece that never counts: it sits on every unit.
constexpr u32 ITEM_FIXED_PIECE = 612;
// An equipment category that is no mounted piece.
constexpr u32 EQUIP_NOT_MOUNTED = 5;
constexpr u32 PART_WORDS = 10;

// A unit number names a character's unit record (0-10) or, when negative,
// the stock record of its complement.
inline u32 unit_record(s32 u) { return u < 0 ? GlbStockVrekRec::at((u32)~u) : GlbVrekRec::at((u32)u); }
// The unit's ten part words (word 0 the body).
inline u32 unit_parts(s32 u) {
    return u < 0 ? GlbStockVrekRec::parts.at(unit_record(u)) : GlbVrekRec::parts.at(unit_record(u));
}
inline u16 part_word(EeCtx* c, s32 u, u32 k) { return ld<u16>(c, unit_parts(u) + 2 * k); }

// An equipment piece counts on its unit (it hangs on a part) unless it is
// the fixed piece or its record says it is not mounted.
inline bool counted_piece(EeCtx* c, u32 item) {
    if (item == NO_ITEM || item == ITEM_FIXED_PIECE) return false;
    u32 e = GlbEquipRec::at(GlbItemRec::index.get(c, GlbItemRec::at(item)));
    return GlbEquipRec::mountKind.get(c, e) != EQUIP_NOT_MOUNTED && GlbEquipRec::category.get(c, e) != 0;
}
inline u32 equip_entry(u32 chara, u32 e) { return GlbEquipEntry::at(GlbVrekRec::at(chara) + GlbVrekRec::equip, e); }

inline void go_step(EeCtx* c, u32 w, u16 step) { W::step.set(c, w, (s16)step); }
inline void set_bits(EeCtx* c, u32 w, const Field<u16>& f, u16 bits) { f.set(c, w, (u16)(f.get(c, w) | bits)); }
inline void clear_bits(EeCtx* c, u32 w, const Field<u16>& f, u16 bits) { f.set(c, w, (u16)(f.get(c, w) & ~bits)); }
inline bool used(EeCtx* c, u32 w, u16 bit) { return (W::usedEntries.get(c, w) & bit) != 0; }

// The map menu's message window shows the message base plus `offset`.
inline void msg_on(EeCtx* c, const MapStateLayout& L, u32 self, u32 w, s32 offset) {
    call(c, self, L.at(c, L.msg_on), (u32)W::msgWindow.get(c, w), (u32)(W::msgBase.get(c, w) + offset));
}
inline void msg_off(EeCtx* c, const MapStateLayout& L, u32 self, u32 w) {
    call(c, self, L.at(c, L.msg_off), (u32)W::msgWindow.get(c, w));
}

// One state routine's call: the body's context, with the calls through a
// row (functions of the piece, the other module's list windows) and
// through a call word.
struct Hx {
    EeCtx* c;
    const MapStateLayout& L;
    u32 self, w;
    template <class... A>
    s32 fn(const Off& row, A... a) const {
        return call<s32>(c, self, L.at(c, row), (u32)a...);
    }
    template <class... A>
    s32 jal(const Off& row, A... a) const {
        return call<s32>(c, self, L.call_target(c, row), (u32)a...);
    }
    template <class... A>
    void ext(u32 addr, A... a) const {
        call(c, self, addr, (u32)a...);
    }
    void to(u16 step) const { go_step(c, w, step); }
    s32 kind() const { return W::resultKind.get(c, w); }
    u16 value() const { return (u16)W::resultValue.get(c, w); }
    u16 flags() const { return W::flags.get(c, w); }
    void msg(s32 offset) const { msg_on(c, L, self, w, offset); }
    void no_msg() const { msg_off(c, L, self, w); }
};

// Runs the state routine's sub-state through the state's jump table: each
// label of `labels` (in sub-state order) is the case `run` carries out;
// a sub-state past the table does nothing. Any other word of the table is
// code of the image, entered with the work record in a0.
template <size_t N, class Run>
void run_sub_state(EeCtx* c, const MapStateLayout& L, const Off& table, const Off* const (&labels)[N], Run run) {
    u32 w = arg(c, 0);
    u32 step = (u16)W::step.get(c, w);
    if (step >= N) return ret(c, 1);
    u32 to = jump_word(c, L.at(c, table), step);
    for (u32 i = 0; i < N; i++)
        if (to == L.label(c, *labels[i])) {
            run(w, i);
            return ret(c, 1);
        }
    c->r[R_A0].d[0] = sext32(w);
    jump(c, to);
}

// A message window naming one entry: the u16 list {entry, 0xFFFF} on the
// stack, opened through the call word.
inline void list_message(const Hx& x, const Off& open_jal, u32 msg, u16 entry) {
    GuestFrame f(x.c, 16);
    st<u16>(x.c, f.addr(0), entry);
    st<u16>(x.c, f.addr(2), (u16)NO_ITEM);
    x.jal(open_jal, msg, f.addr(0));
}
// The window's state into the result kind; true once it has closed (1 or
// 2), after closing it.
inline bool window_closed(const Hx& x, const Off& stat_jal, const Off& close_jal) {
    x.jal(stat_jal, x.w + W::resultKind.off);
    s32 k = x.kind();
    if (k != 1 && k != 2) return false;
    x.jal(close_jal);
    return true;
}

// A unit (or pilot) the list marks as not choosable: the list dims to 50
// and a message names it until its window closes, then the list comes
// back at full brightness.
constexpr u32 DIMMED = 50, BRIGHT = 100;
inline void refuse_entry(const Hx& x, const Off& bright, const Off& open_jal, u32 msg, u16 entry, u16 step) {
    x.jal(bright, DIMMED);
    list_message(x, open_jal, msg, entry);
    x.to(step);
}
inline void refusal_closed(const Hx& x, const Off& stat_jal, const Off& close_jal, const Off& bright,
                           const Off& suspend, u16 step) {
    if (!window_closed(x, stat_jal, close_jal)) return;
    x.jal(bright, BRIGHT);
    x.jal(suspend, 0);
    x.to(step);
}

// The hangar's full-screen fades.
constexpr u32 FADE_STEP = 48;
inline void fade_out(const Hx& x) { x.ext(addr_of::SWEF_FadeOut, FADE_STEP, 1, 0); }
inline void fade_in(const Hx& x) { x.ext(addr_of::SWEF_FadeIn, FADE_STEP, 1, 0); }
inline bool fading(const Hx& x) { return call<s32>(x.c, x.self, addr_of::SWEF_FadeSync) != 0; }

// What the list polls leave in the result kind.
constexpr s32 DECIDED = 1, CANCELLED = 2, STATUS = 3, NEXT_UNIT = 5, PREV_UNIT = 6, AUTO_SET = 10, OTHER = -1;
constexpr u16 STATE_HANGAR_TOP = 2;
// Flags bit: the button guide is shown (the display window opened it).
constexpr u16 GUIDE_SHOWN = 0x2000;
constexpr u32 SE_DECIDE = 253;

// A list window that has finished: button 1 decided (with the window's
// value), 0 cancelled, any other is another button.
template <class Value>
inline void list_end(const Hx& x, s32 button, Value value) {
    if (button == 1) {
        W::resultKind.set(x.c, x.w, DECIDED);
        W::resultValue.set(x.c, x.w, value());
    } else {
        W::resultKind.set(x.c, x.w, button == 0 ? CANCELLED : OTHER);
    }
}
// The poll of a list window with the usual three routines: 1 with the
// result once the window has finished (its state word 2), else 0.
inline void list_poll(const Hx& x, const Off& stat, const Off& button, const Off& value) {
    if (x.jal(stat) != 2) return ret(x.c, 0);
    list_end(x, x.jal(button), [&] { return x.jal(value); });
    ret(x.c, 1);
}

// The unit list hidden for a screen of its own, and shown again with the
// flow's message.
inline void hide_list(const Hx& x) {
    x.fn(x.L.MNMF_VrekListOff, x.w);
    x.jal(x.L.hangar_ShopMenu_Disp_jal, 0);
    x.no_msg();
}
inline void show_menu(const Hx& x, s32 msg) {
    x.jal(x.L.hangar_ShopMenu_Disp_jal, 1);
    x.jal(x.L.hangar_ShopMenu_Refresh_jal);
    x.msg(msg);
}

// The unit list of a hangar flow, polled: a choosable unit fades to the
// flow's screen (state 2), one that is not is named by message `refusal`
// (state `refused`), cancelling goes back to the hangar's top menu and the
// status button opens the status window (state 1).
inline void unit_list(const Hx& x, const Off& open_jal, u32 refusal, u16 refused, bool cancel_fade = false) {
    if (x.fn(x.L.MNMF_VrekListPoll, x.w) == 0) return;
    switch (x.kind()) {
    case DECIDED:
        W::unit.set(x.c, x.w, (s16)x.value());
        if (W::choosable.get(x.c, x.w) < 0)
            return refuse_entry(x, x.L.hangar_VREKList_Bright_jal, open_jal, refusal, (u16)W::unit.get(x.c, x.w), refused);
        if (cancel_fade) x.ext(addr_of::SWEF_FadeCancel);
        fade_out(x);
        return x.to(2);
    case CANCELLED:
        x.jal(x.L.hangar_VREKList_Close_jal);
        W::state.set(x.c, x.w, STATE_HANGAR_TOP);
        return x.to(0);
    case STATUS:
        W::unit.set(x.c, x.w, (s16)x.value());
        x.jal(x.L.hangar_TMENU_StatusWinOpen_jal, (s32)W::unit.get(x.c, x.w));
        x.to(1);
        return hide_list(x);
    }
}

// The status window over the unit list; true once the player closed it.
inline bool status_closed(const Hx& x) {
    x.fn(x.L.MNMF_StatusWinFrame, x.w);
    if (x.kind() != CANCELLED) return false;
    x.jal(x.L.hangar_TMENU_StatusWinClose_jal);
    return true;
}

// The top menu's description message of the entry being carried out: row
// +6 of the description rows holds the address of the entries' numbers.
inline u32 top_menu_help(EeCtx* c, u32 rows, u32 w) {
    u32 list = ld<u32>(c, rows + 8 * (u32)(s32)W::menuKind.get(c, w));
    return (u32)(s32)(s16)ld<u16>(c, list + 2 * (u32)W::entry.get(c, w));
}
}  // namespace hangar
