// The warning, removal-choice and automatic-equipment dialogs: thin front
// ends of the choice window, which each fill its parameter block and read
// its answer back in their own terms. They share the choice window's one
// task: opening one replaces whatever box was open.
#include "game/common/choice_window/choice_records.h"
#include "game/common/window_kit/task_window.h"
#include "game/sub/equipment/equip_funcs.h"

using P = KakuninWinParam;

namespace {

// The warning about missing pieces stands for a family of four messages,
// chosen by how many pieces the name list holds (none to three).
constexpr s32 MSG_NAMES = 31, MSG_NAMES_FIRST = 29, NAMES_MAX = 3;
constexpr u16 LIST_END = 0xFFFF;
constexpr s32 NONE = -1, AUTO_CHOICES = 3, AUTO_GIVE_UP = 2;
// A removal line: the prefix (at most 8 bytes with its end) and the item's
// name in a 32-byte buffer, cut to 31 characters.
constexpr u32 PREFIX_BYTES = 8, LINE_BYTES = 32, LINE_LEN_MAX = LINE_BYTES - 1, PIECE_LINES = 2;

// Every dialog's block starts empty: no choices, names or cursor.
void clear_param(EeCtx* c, u32 p) {
    for (u32 i = 0; i < P::SIZE; i += 4) st<u32>(c, p + i, 0);
}
u32 message_text(EeCtx* c, const SubMenuLayout& L, s32 n) {
    return ld<u32>(c, L.at(c, L.dlg_messages) + 4u * (u32)n);
}

// The choice window's answer: decision, then cursor.
std::pair<s32, s32> kakunin_answer(EeCtx* c, u32 self, const SubMenuLayout& L) {
    GuestFrame f(c, SubWinInfo::SIZE);
    sub_call(c, self, L, L.SUBGAMEN_KakuninWinGetInfo, f.addr());
    return {SubWinInfo::decision.get(c, f.addr()), SubWinInfo::selection.get(c, f.addr())};
}

bool sjis_lead(u8 b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// A piece line into `buf`: the prefix, then the item's name while it fits
// in 31 bytes (a two-byte character that does not fit whole is left out).
void build_line(EeCtx* c, const SubMenuLayout& L, u32 buf, u16 item) {
    u32 prefix = L.at(c, L.delsobi_prefix), n = 0;
    for (; n < PREFIX_BYTES; n++) {
        u8 b = ld<u8>(c, prefix + n);
        if (b == 0) break;
        st<u8>(c, buf + n, b);
    }
    if (u32 rec = item == LIST_END ? 0 : glb_record_at<GlbItemRec>(item, "item")) {
        for (u32 i = 0; n < LINE_LEN_MAX; i++) {
            u8 b = ld<u8>(c, rec + i);
            if (b == 0) break;
            if (sjis_lead(b) && n + 1 >= LINE_LEN_MAX) break;
            st<u8>(c, buf + n++, b);
            if (sjis_lead(b)) {
                u8 t = ld<u8>(c, rec + ++i);
                if (t == 0) break;
                st<u8>(c, buf + n++, t);
            }
        }
    }
    st<u8>(c, buf + n, 0);
}

}  // namespace

// ---- The warning window -------------------------------------------------------

void SUBGAMEN_WarningWinInit_body(EeCtx* c, const SubMenuLayout& L) {
    sub_call(c, L.at(c, L.SUBGAMEN_WarningWinInit), L, L.SUBGAMEN_KakuninWinInit);
}

void SUBGAMEN_WarningWinOpen_body(EeCtx* c, const SubMenuLayout& L) {
    s32 msg = arg<s32>(c, 0);
    u32 list = arg(c, 1), self = L.at(c, L.SUBGAMEN_WarningWinOpen);
    if (msg == MSG_NAMES) {
        // The list comes from the equipment check, three names at most
        // and not always ended: no more than three are counted.
        s32 n = 0;
        while (list != 0 && n < NAMES_MAX && ld<u16>(c, list + 2u * (u32)n) != LIST_END) n++;
        msg = MSG_NAMES_FIRST + n;
    }
    GuestFrame f(c, P::SIZE);
    u32 p = f.addr();
    clear_param(c, p);
    P::message.set(c, p, message_text(c, L, msg));
    P::tags16.set(c, p, list);
    sub_call(c, self, L, L.SUBGAMEN_KakuninWinOpen, p);
}

void SUBGAMEN_WarningWinClose_body(EeCtx* c, const SubMenuLayout& L) {
    sub_call(c, L.at(c, L.SUBGAMEN_WarningWinClose), L, L.SUBGAMEN_KakuninWinClose);
}

void SUBGAMEN_WarningWinGetInfo_body(EeCtx* c, const SubMenuLayout& L) {
    u32 out = arg(c, 0);
    s32 d = kakunin_answer(c, L.at(c, L.SUBGAMEN_WarningWinGetInfo), L).first;
    st<s32>(c, out, d);
    ret(c, d);
}

void SUBGAMEN_WarningWinIsEnd_body(EeCtx* c, const SubMenuLayout& L) {
    ret(c, sub_call<s32>(c, L.at(c, L.SUBGAMEN_WarningWinIsEnd), L, L.SUBGAMEN_KakuninWinIsEnd));
}

void SUBGAMEN_WarningWinReset_body(EeCtx* c, const SubMenuLayout& L) {
    sub_call(c, L.at(c, L.SUBGAMEN_WarningWinReset), L, L.SUBGAMEN_KakuninWinReset);
}

// ---- The removal choice ---------------------------------------------------------

void SUBGAMEN_DelSobiSelectWinInit_body(EeCtx* c, const SubMenuLayout& L) {
    sub_call(c, L.at(c, L.SUBGAMEN_DelSobiSelectWinInit), L, L.SUBGAMEN_KakuninWinInit);
}

// Offers the pieces the equipment check named (one line each, in the
// grid's reading order) and a closing line that gives up.
void SUBGAMEN_DelSobiSelectWinOpen_body(EeCtx* c, const SubMenuLayout& L) {
    s32 msg = arg<s32>(c, 0);
    u8 slot = arg<u8>(c, 1);
    s32 a = arg<s32>(c, 2), b = arg<s32>(c, 3);
    u32 self = L.at(c, L.SUBGAMEN_DelSobiSelectWinOpen);

    // The unit of the slot's member; an entry outside its six, or of a
    // slot with no unit, is no piece to offer.
    u32 unit = 0;
    if (slot < GLB_SLOTS) {
        u8 m = GlbBattleSlot.get(c, slot);
        if (u32 mem = m == 0xFF ? 0 : glb_record_at<GlbPartyMemberRec>(m, "party member"))
            unit = glb_record_at<GlbVrekRec>(GlbPartyMemberRec::chara.get(c, mem), "unit");
    }
    auto valid = [&](s32& e) {
        if (e == NONE) return;
        if (unit == 0 || e < 0 || e >= (s32)GlbEquipEntry::COUNT) {
            rt_log("sub", "the removal choice was given equipment entry %d of battle slot %u: not offered", e, slot);
            e = NONE;
        }
    };
    valid(a);
    valid(b);
    auto cell = [&](s32 e) { return GlbEquipGridEntry::at(unit + GlbVrekRec::equipGrid, (u32)e); };
    auto column = [&](s32 e) { return GlbEquipGridEntry::column.get(c, cell(e)); };
    auto row = [&](s32 e) { return GlbEquipGridEntry::row.get(c, cell(e)); };

    s32 first = NONE, second = NONE;
    if (a != NONE && b != NONE) {
        bool a_first = row(a) < row(b) || (row(a) == row(b) && column(a) < column(b));
        first = a_first ? a : b;
        second = a_first ? b : a;
    } else {
        first = a != NONE ? a : b;
    }
    s32 count = 1 + (a != NONE) + (b != NONE);
    u32 pieces = L.at(c, L.delsobi_pieces), texts = L.at(c, L.delsobi_text);
    st<s32>(c, pieces, first);
    st<s32>(c, pieces + 4, second);
    st<s32>(c, L.at(c, L.delsobi_count), count);

    GuestFrame f(c, P::SIZE);
    u32 p = f.addr();
    clear_param(c, p);
    P::message.set(c, p, message_text(c, L, msg));
    P::count.set(c, p, count);
    u32 line = 0;
    for (u32 i = 0; i < PIECE_LINES; i++) {
        s32 e = ld<s32>(c, pieces + 4 * i);
        if (e == NONE) continue;
        u32 buf = texts + LINE_BYTES * i;
        build_line(c, L, buf, GlbEquipEntry::item.get(c, GlbEquipEntry::at(unit + GlbVrekRec::equip, (u32)e)));
        P::choice.set(c, p, line++, buf);
    }
    P::choice.set(c, p, (u32)count - 1, L.at(c, L.delsobi_closing));
    sub_call(c, self, L, L.SUBGAMEN_KakuninWinOpen, p);
}

void SUBGAMEN_DelSobiSelectWinClose_body(EeCtx* c, const SubMenuLayout& L) {
    sub_call(c, L.at(c, L.SUBGAMEN_DelSobiSelectWinClose), L, L.SUBGAMEN_KakuninWinClose);
}

// {1, the entry} for a piece line, {2, -1} for the closing line or a
// cancel, {-1, -1} while open.
void SUBGAMEN_DelSobiSelectWinGetInfo_body(EeCtx* c, const SubMenuLayout& L) {
    u32 out = arg(c, 0);
    auto [d, cursor] = kakunin_answer(c, L.at(c, L.SUBGAMEN_DelSobiSelectWinGetInfo), L);
    s32 count = ld<s32>(c, L.at(c, L.delsobi_count));
    s32 result = TASKWIN_NO_DECISION, entry = NONE;
    if (d == TASKWIN_DECIDED && cursor != count - 1 && cursor >= 0 && cursor < (s32)PIECE_LINES) {
        result = TASKWIN_DECIDED;
        entry = ld<s32>(c, L.at(c, L.delsobi_pieces) + 4u * (u32)cursor);
    } else if (d == TASKWIN_DECIDED || d == TASKWIN_CANCELLED) {
        result = TASKWIN_CANCELLED;
    }
    SubWinInfo::decision.set(c, out, result);
    SubWinInfo::selection.set(c, out, entry);
}

void SUBGAMEN_DelSobiSelectWinIsEnd_body(EeCtx* c, const SubMenuLayout& L) {
    ret(c, sub_call<s32>(c, L.at(c, L.SUBGAMEN_DelSobiSelectWinIsEnd), L, L.SUBGAMEN_KakuninWinIsEnd));
}

void SUBGAMEN_DelSobiSelectWinReset_body(EeCtx* c, const SubMenuLayout& L) {
    sub_call(c, L.at(c, L.SUBGAMEN_DelSobiSelectWinReset), L, L.SUBGAMEN_KakuninWinReset);
}

// ---- The automatic-equipment choice --------------------------------------------

void AUTOSOBI_WinOpen_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.AUTOSOBI_WinOpen);
    GuestFrame f(c, P::SIZE);
    u32 p = f.addr(), choices = L.at(c, L.autosobi_choices);
    clear_param(c, p);
    P::message.set(c, p, L.at(c, L.autosobi_message));
    for (u32 i = 0; i < P::CHOICES; i++) P::choice.set(c, p, i, ld<u32>(c, choices + 4 * i));
    P::count.set(c, p, AUTO_CHOICES);
    sub_call(c, self, L, L.SUBGAMEN_KakuninWinOpen, p);
}

void AUTOSOBI_WinClose_body(EeCtx* c, const SubMenuLayout& L) {
    sub_call(c, L.at(c, L.AUTOSOBI_WinClose), L, L.SUBGAMEN_KakuninWinClose);
}

// The choice window's answer, but a decision on the third line gives up.
void AUTOSOBI_WinGetInfo_body(EeCtx* c, const SubMenuLayout& L) {
    u32 out = arg(c, 0);
    sub_call(c, L.at(c, L.AUTOSOBI_WinGetInfo), L, L.SUBGAMEN_KakuninWinGetInfo, out);
    s32 d = SubWinInfo::decision.get(c, out);
    if (d == TASKWIN_DECIDED && SubWinInfo::selection.get(c, out) == AUTO_GIVE_UP) d = TASKWIN_CANCELLED;
    SubWinInfo::decision.set(c, out, d);
    ret(c, d);
}

void AUTOSOBI_WinIsEnd_body(EeCtx* c, const SubMenuLayout& L) {
    ret(c, sub_call<s32>(c, L.at(c, L.AUTOSOBI_WinIsEnd), L, L.SUBGAMEN_KakuninWinIsEnd));
}

void AUTOSOBI_WinReset_body(EeCtx* c, const SubMenuLayout& L) {
    sub_call(c, L.at(c, L.AUTOSOBI_WinReset), L, L.SUBGAMEN_KakuninWinReset);
}

SUBMENU_REGISTER(dialogs, "the warning, removal-choice and automatic-equipment dialogs", dialogs_funcs);
