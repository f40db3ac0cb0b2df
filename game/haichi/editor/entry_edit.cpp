// The entry edit page: the editor task's modes 11, 12, 13, 14, 15, 16.
// Mode 11 shows the selected entry in the page's value objects, puts the
// player and the marker on it and opens the page; mode 12 takes the row
// chosen with Circle to its camera, list or value step; modes 13 and 14
// choose one of the four character lists; modes 15 and 16 run a row's value
// panel, previewing the value under edit on the player and the marker, and
// write it back on Circle.
//
// Page rows 5, 6, 7 edit pos x, y, z, row 9 the facing (rot y), rows 13 to
// 16 are the character lists and row 2 the choice among them; the inner
// jump tables of the image give every row its action (mode 12's) and its
// write-back (mode 16's), and every character kind its default.
#include "game/fmap/fmap.h"
#include "game/haichi/editor/entry_kit.h"
#include "game/haichi/editor/haichi_modes.h"
#include "game/haichi/editor/haichi_records.h"

namespace {
// What Circle in a row's value panel writes into the entry: the write-back
// of the choice labels 23 and 28 to 39.
enum EditWriteBack : u8 {
    WB_NONE,            // nothing
    WB_CHARACTER,       // the id, with its kind's default
    WB_FLAGS_LABEL,     // status number (object 3) and second label (object 10)
    WB_POS_X,           // the nine floats, each shown in tenths
    WB_POS_Y, WB_POS_Z,
    WB_RADIUS1, WB_RADIUS2, WB_EXTRA,
    WB_POSOFS_X, WB_POSOFS_Y, WB_POSOFS_Z,
    WB_DIRECTION,       // the facing, by direction index
    WB_SWITCH,          // bit 0 of the flag word: 1 set, else clear
};
// What a new character's kind fills in.
enum EditKindDefault : u8 { KIND_NO_DEFAULT, KIND_NO_LABEL, KIND_CENTRE };

constexpr u32 PAD_CIRCLE = 0x0020, PAD_CROSS = 0x0040;
constexpr s32 ROWS = 21, DIRECTIONS = 8, KINDS = 10;
// The marker record's placement words, +24 to +44, as the entry's.
constexpr u32 PLACE = 24, PLACE_WORDS = 6;

float from_tenths(s32 v) { return fpu_div(fpu_cvt_s(v), 10.0f); }
u32 object(EeCtx* c, const HaichiLayout& L, u32 k) { return haichi_value_object(L.at(c, L.pagevalues), k); }
void show(EeCtx* c, const HaichiLayout& L, u32 k, s32 v) { haichi_show_value(c, L.at(c, L.pagevalues), k, v); }
s32 current_row(EeCtx* c, const HaichiLayout& L) { return ld<s32>(c, L.at(c, L.currow)); }
void set_row(EeCtx* c, const HaichiLayout& L, s32 r) { st<s32>(c, L.at(c, L.currow), r); }
// The panel of row r, 0 for a row the table does not hold.
u32 row_panel(EeCtx* c, const HaichiLayout& L, s32 r) {
    return (r >= 0 && r < ROWS) ? ld<u32>(c, L.at(c, L.rowpanel) + 4 * (u32)r) : 0;
}
// The angle of direction index i; false for an index outside 0 to 7, which
// changes nothing.
bool direction(EeCtx* c, const HaichiLayout& L, s32 i, float& out) {
    if (i < 0 || i >= DIRECTIONS) return false;
    out = ld<float>(c, L.at(c, L.dirangles) + 4 * (u32)i);
    return true;
}
// The player and the marker back on the entry's stored values.
void place_on_entry(EeCtx* c, const HaichiLayout& L, u32 self, u32 e) {
    u32 pw = fmap_player_work(c, L);
    for (u32 i = 0; i < 3; i++) FMAP_PlayerWork::pos.set(c, pw, i, HaichiEntry::pos.get(c, e, i));
    if (u32 m = haichi_find_marker(c, L, self)) {
        HaichiEntry::labelno.set(c, m, HaichiEntry::labelno.get(c, e));
        for (u32 i = 0; i < PLACE_WORDS; i++) st<u32>(c, m + PLACE + 4 * i, ld<u32>(c, e + PLACE + 4 * i));
    }
}
// The float a float write-back stores into.
u32 float_field(u32 e, u8 wb) {
    switch (wb) {
    case WB_POS_X: return HaichiEntry::pos.at(e, 0);
    case WB_POS_Y: return HaichiEntry::pos.at(e, 1);
    case WB_POS_Z: return HaichiEntry::pos.at(e, 2);
    case WB_RADIUS1: return HaichiEntry::radius1.at(e);
    case WB_RADIUS2: return HaichiEntry::radius2.at(e);
    case WB_EXTRA: return HaichiEntry::extra.at(e);
    case WB_POSOFS_X: return HaichiEntry::posofs.at(e, 0);
    case WB_POSOFS_Y: return HaichiEntry::posofs.at(e, 1);
    case WB_POSOFS_Z: return HaichiEntry::posofs.at(e, 2);
    default: return 0;
    }
}
// A new character: its id and the lists on it; then its kind's default,
// through the kind's word of the image's table (a kind outside it takes
// none), closes the panel.
HaichiStep write_character(EeCtx* c, const HaichiLayout& L, u32 self, u32 work, u32 e, s32 v) {
    HaichiEntry::labelno.set(c, e, (s16)v);
    s32 id = HaichiEntry::labelno.get(c, e);
    haichi_call(c, self, L, L.setlistcursor, id, (s32)HaichiEntry::labelno2.get(c, e));
    s32 kind = haichi_call<s32>(c, self, L, L.FMAP_ChkID, id);
    if (kind < 0 || kind >= KINDS) return haichi_entry_kind_default(c, L, self, work, KIND_NO_DEFAULT);
    return haichi_jump(c, L, self, work, haichi_table_word(c, L, L.kindjumps, (u32)kind));
}
// The write-backs other than the character's.
void write_back(EeCtx* c, const HaichiLayout& L, u32 e, u8 wb, s32 v) {
    switch (wb) {
    case WB_FLAGS_LABEL:
        HaichiEntry::status.set(c, e, (u16)EditPanel::value.get(c, object(c, L, 3)));
        HaichiEntry::labelno2.set(c, e, (s16)EditPanel::value.get(c, object(c, L, 10)));
        break;
    case WB_DIRECTION: {
        float a;
        if (direction(c, L, v, a)) HaichiEntry::rot.set(c, e, 1, a);
        break;
    }
    case WB_SWITCH:
        HaichiEntry::npcflags.set(c, e, (u16)((HaichiEntry::npcflags.get(c, e) & 0x00FE) | (v == 1 ? 1 : 0)));
        break;
    default:
        if (u32 f = float_field(e, wb)) st<float>(c, f, from_tenths(v));
        break;
    }
}
// Modes 13 and 15: the row's panel opens and takes the input.
HaichiStep open_row_panel(EeCtx* c, const HaichiLayout& L, u32 self, u32 work, u8 next) {
    u32 p = row_panel(c, L, current_row(c, L));
    if (p == 0) {
        HaichiWork::mode.set(c, work, 11);
        return HaichiStep::finish;
    }
    haichi_call(c, self, L, L.openpanel, p);
    haichi_call(c, self, L, L.activatepanel, p);
    HaichiWork::mode.set(c, work, next);
    return HaichiStep::finish;
}
}  // namespace

HaichiStep haichi_mode_11(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    u32 e = haichi_selected_entry(c, L);
    s32 id = HaichiEntry::labelno.get(c, e);
    haichi_show_entry_head(c, L, self, L.at(c, L.pagevalues), e);
    show(c, L, 11, haichi_tenths(HaichiEntry::radius1.get(c, e)));
    show(c, L, 12, haichi_tenths(HaichiEntry::radius2.get(c, e)));
    for (u32 k = 13; k <= 16; k++) show(c, L, k, id);
    place_on_entry(c, L, self, e);
    haichi_call(c, self, L, L.openpanel, L.at(c, L.pagepanel));
    haichi_call(c, self, L, L.activatepanel, L.at(c, L.pagepanel));
    HaichiWork::mode.set(c, work, 12);
    return HaichiStep::finish;
}

HaichiStep haichi_mode_12(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    u32 page = L.at(c, L.pagepanel);
    u32 in = EditPanel::padtrg.get(c, page);
    if (in & PAD_CIRCLE) {
        // The page's list gives the number of the row under its cursor,
        // whose word of the image's table is its action.
        s32 r = EditPanel::value.get(c, page);
        set_row(c, L, r);
        if (r >= -1 && r <= 20)
            return haichi_jump(c, L, self, work, haichi_table_word(c, L, L.pagejumps, (u32)(r + 1)));
    }
    return haichi_page_cross(c, L, self, work);
}

HaichiStep haichi_page_choice(EeCtx* c, const HaichiLayout& L, u32 self, u32 work, u8 next) {
    haichi_call(c, self, L, L.deactivatepanel, L.at(c, L.pagepanel));
    HaichiWork::mode.set(c, work, next);
    return haichi_page_cross(c, L, self, work);
}

HaichiStep haichi_page_cross(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    u32 page = L.at(c, L.pagepanel);
    if (EditPanel::padtrg.get(c, page) & PAD_CROSS) {
        haichi_call(c, self, L, L.deactivatepanel, page);
        HaichiWork::mode.set(c, work, 8);
    }
    return HaichiStep::finish;
}

HaichiStep haichi_mode_13(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    return open_row_panel(c, L, self, work, 14);
}

HaichiStep haichi_mode_14(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    u32 p = row_panel(c, L, current_row(c, L));
    if (p == 0) {
        HaichiWork::mode.set(c, work, 11);
        return HaichiStep::finish;
    }
    u32 in = EditPanel::padtrg.get(c, p);
    if (in & PAD_CROSS) {
        haichi_call(c, self, L, L.closepanel, p);
        set_row(c, L, 2);
        HaichiWork::mode.set(c, work, 11);
    } else if (in & PAD_CIRCLE) {
        s32 v = EditPanel::value.get(c, p);
        if (v >= 1 && v <= 4) {
            haichi_call(c, self, L, L.closepanel, p);
            set_row(c, L, v + 12);
            HaichiWork::mode.set(c, work, 15);
        }
    }
    return HaichiStep::finish;
}

HaichiStep haichi_mode_15(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    return open_row_panel(c, L, self, work, 16);
}

HaichiStep haichi_mode_16(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    s32 r = current_row(c, L);
    u32 p = row_panel(c, L, r);
    u32 e = haichi_selected_entry(c, L);
    u32 in = p ? EditPanel::padtrg.get(c, p) : 0;
    if (in & PAD_CROSS) {
        haichi_call(c, self, L, L.closepanel, p);
        place_on_entry(c, L, self, e);
        HaichiWork::mode.set(c, work, 11);
        return HaichiStep::finish;
    }
    // The row's word of the image's table is its write-back, which comes
    // back here when it is done.
    bool in_table = r >= 1 && r <= 20;
    u32 word = in_table ? haichi_table_word(c, L, L.writebackjumps, (u32)(r - 1)) : 0;
    HaichiStep s = HaichiStep::finish;
    if ((in & PAD_CIRCLE) && in_table) {
        s = haichi_jump(c, L, self, work, word);
        if (s == HaichiStep::left) return s;
    }
    // The player and the marker follow the value under edit.
    if (p) {
        s32 v = EditPanel::value.get(c, p);
        u32 pw = fmap_player_work(c, L);
        float a;
        if (r >= 5 && r <= 7) FMAP_PlayerWork::pos.set(c, pw, (u32)(r - 5), from_tenths(v));
        else if (r == 9 && direction(c, L, v, a)) FMAP_PlayerWork::rot.set(c, pw, 1, a);
    }
    if (u32 m = haichi_find_marker(c, L, self)) {
        // A row writing the character back shows its panel's character.
        bool character = in_table && word == L.label(c, L.haichitask_l23);
        u32 chr = (character && p) ? p : object(c, L, 1);
        HaichiEntry::labelno.set(c, m, (s16)(u16)EditPanel::value.get(c, chr));
    }
    return s;
}

HaichiStep haichi_entry_write(EeCtx* c, const HaichiLayout& L, u32 self, u32 work, u8 wb) {
    u32 p = row_panel(c, L, current_row(c, L));
    if (p != 0 && wb == WB_CHARACTER)
        return write_character(c, L, self, work, haichi_selected_entry(c, L), EditPanel::value.get(c, p));
    if (p != 0 && wb != WB_NONE && wb <= WB_SWITCH) {
        write_back(c, L, haichi_selected_entry(c, L), wb, EditPanel::value.get(c, p));
        haichi_call(c, self, L, L.closepanel, p);
    }
    HaichiWork::mode.set(c, work, 11);
    return HaichiStep::finish;
}

HaichiStep haichi_entry_kind_default(EeCtx* c, const HaichiLayout& L, u32 self, u32 work, u8 d) {
    u32 e = haichi_selected_entry(c, L);
    if (d == KIND_CENTRE)
        haichi_call(c, self, L, L.calcmrefcenter, (s32)HaichiEntry::labelno.get(c, e), HaichiEntry::pos.at(e, 0),
                    HaichiEntry::pos.at(e, 1), HaichiEntry::pos.at(e, 2));
    if (d == KIND_CENTRE || d == KIND_NO_LABEL) HaichiEntry::labelno2.set(c, e, -1);
    if (u32 p = row_panel(c, L, current_row(c, L))) haichi_call(c, self, L, L.closepanel, p);
    HaichiWork::mode.set(c, work, 11);
    return HaichiStep::finish;
}
