// The equipment information window: a display window beside the equipment
// grid and on the status screen listing the pieces a unit carries, one row
// each with its icon, name, attack value and second figure under three
// headings; a stock unit's rows come from its parts (its knuckle attack and
// the built-in pieces). The owners move its row cursor and switch the unit.
#include "game/common/window_kit/task_window.h"
#include "game/common/window_kit/win_common.h"
#include "game/sub/windows/windows_funcs.h"

using W = SobiInfoWinWork;
using PR = ::B3D2DPrim;

namespace {

// 255 is the largest value the u8 cursor field holds, so it can mark a hidden cursor without
// clashing with a row from 0 to 5.
constexpr u32 LAYER = 3, NO_ROW = 255;
// The ranges overlap on purpose: the nine parts take prims 734-742, so part 2 is the first row
// icon (734 + 2 = 736), part 7 the last (741) and part 8 the cursor (734 + 8 = 742). Moving
// PARTS_PRIM means moving the icon and cursor numbers with it.
constexpr s32 FRAME_PRIM = 729, PARTS_PRIM = 734, ICON_PRIM = 736, CURSOR_PRIM = 742, LAST_PRIM = 742;
// A stock unit needs at most four rows, one for the knuckle attack and three for the built-in
// pieces, while a character's list is cut off at the six icon prims.
constexpr s32 PARTS = 9, ICON_ROWS = 6, STOCK_ROWS = 4;
constexpr s32 WIN_X = 257, WIN_Y = 178, WIN_W = 247, WIN_H = 173, WIN_PRI = 148, TEXT_PRI = 151;
constexpr s32 ROW_H = 24, FIRST_ROW_Y = 31, CURSOR_PHASE = 32;
constexpr u32 PRINT_REGION = 0x4000;
constexpr s32 MAX_VALUE = 9999;
// Marks an empty part slot, an empty equipment entry, an entry without a position and a part
// without a built-in piece.
constexpr u16 NONE16 = 0xFFFF;
constexpr u16 ITEM_BUILT_IN_COLOUR = 608, KNUCKLE_FIRST = 609, KNUCKLE_LAST = 618;
constexpr u32 ICON_KIND_BASE = 12;
constexpr u32 PART_NO_KNUCKLE = 0x40000000u;
constexpr u8 CAT_BUILT_IN = 5;
// Positions of a stock unit's built-in rows: slot 3, slot 4 (0 for a melee
// built-in), and slot 0.
constexpr u32 BUILT_IN_SLOTS[3] = {3, 4, 0};

// This is the guest address where the task pointer is kept, not the pointer itself; the taskwin
// helpers take that address.
u32 handle(EeCtx* c, const SubMenuLayout& L) { return L.at(c, L.sobi_info_task); }
// Returns 0 when there is no window, which the callers test before they touch a field.
u32 work(EeCtx* c, const SubMenuLayout& L) { return taskwin_work(c, handle(c, L)); }

struct Rgb {
    u32 r, g, b;
};
// Scales a full-brightness colour to the fade. At b = 128 the colour (107, 202, 242) becomes (53,
// 101, 121), since the division drops the remainder; at 255 it is unchanged.
Rgb scaled(s32 b, u32 r, u32 g, u32 bl) {
    return {(u8)((r * (u32)b) / 255), (u8)((g * (u32)b) / 255), (u8)((bl * (u32)b) / 255)};
}

// An item's record, and its equipment piece's, when the numbers name
// records; the numbers come from the save data.
u32 item_rec(u16 item) { return glb_record_ok<GlbItemRec>(item, "item") ? GlbItemRec::at(item) : 0; }
// Goes from the item number to its item record and from there by the record's index to the
// equipment table. Either step can fail and gives 0, so callers must test the result before they
// read a field.
u32 piece_rec(EeCtx* c, u16 item) {
    u32 it = item_rec(item);
    if (!it) return 0;
    u16 idx = GlbItemRec::index.get(c, it);
    return glb_record_ok<GlbEquipRec>(idx, "equipment piece") ? GlbEquipRec::at(idx) : 0;
}
// Uses the same index field as piece_rec but reads it as a row of the parts table, so the caller
// has to know which kind of item it holds.
u32 part_rec(EeCtx* c, u16 item) {
    if (item == NONE16) return 0;
    u32 it = item_rec(item);
    if (!it) return 0;
    u16 idx = GlbItemRec::index.get(c, it);
    return glb_record_ok<GlbPartsRec>(idx, "part") ? GlbPartsRec::at(idx) : 0;
}
// The built-in piece of a part (0xFFFF none, and for an empty slot).
u16 built_in(EeCtx* c, u16 part_item) {
    u32 p = part_rec(c, part_item);
    return p ? GlbPartsRec::equipItem.get(c, p) : NONE16;
}
bool melee_kind(u8 k) { return k >= 1 && k <= 4; }

// Bundles what the drawing helpers need during one frame. It holds a reference to the layout and
// is built anew in each task run, because the brightness changes with the fade.
struct Draw {
    EeCtx* c;
    u32 self;
    const SubMenuLayout& L;
    s32 b;  // the brightness of this frame

    void focus(s32 x, s32 y) const { call(c, self, addr_of::FSF_MoveFocus, 1u, fpu_cvt_s(x), fpu_cvt_s(y)); }
    void text(const Off& row, s32 x, s32 y) const {
        focus(x, y);
        call(c, self, addr_of::FSF_Print, L.at(c, row));
    }
    void colour(const Rgb& k) const { call(c, self, addr_of::FSF_SetFontColor, k.r, k.g, k.b, 255u); }
    // The region set for the number is put back to zeros afterwards, so that it does not carry
    // over to the texts printed next.
    void number(s32 x, u32 width, s32 y, s32 v) const {
        call(c, self, addr_of::FSF_SetRegion, (u32)x, width, 1u);
        focus(x, y);
        call(c, self, addr_of::FSF_PrintNum, v, PRINT_REGION);
        call(c, self, addr_of::FSF_SetRegion, 0u, 0u, 0u);
    }
    // The icon of row r: an icon index, or none (the prim keeps its texture).
    void icon(s32 r, s32 index) const {
        // A negative index comes from a built-in entry for which no matching part slot was left.
        if (index < 0) return;
        // The lookup takes two steps: the icon index picks a u32 row number, and that row picks a
        // 4-byte record whose first halfword is the texture slot. An index of 5 reads at offset
        // 20; if the row there is 7, the slot is read at offset 28.
        u32 row = ld<u32>(c, L.at(c, L.sobi_info_icons) + 4u * (u32)index);
        s16 slot = ld<s16>(c, L.at(c, L.sobi_info_tex_slots) + 4u * row);
        PR::texture.set(c, call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, ICON_PRIM + r), slot);
    }
    // The item number is not checked here or in name(), so pass only numbers known to have an item
    // record. A kind of 4 gives icon 12 + 4 = 16.
    s32 kind_icon(u16 item) const { return (s32)(ICON_KIND_BASE + GlbItemRec::iconKind.get(c, GlbItemRec::at(item))); }
    // The argument is an index into BUILT_IN_SLOTS and not a part slot: 0 stands for slot 3, 1 for
    // slot 4 and 2 for slot 0.
    s32 built_in_icon(u32 s) const { return ld<u16>(c, L.at(c, L.sobi_info_builtin_icons) + 2 * s); }
    void name(u16 item, bool unavailable, s32 y) const {
        if (unavailable) return text(L.sobi_info_no_name, 26, y);
        focus(26, y);
        call(c, self, addr_of::FSF_Print, L.at(c, L.sobi_info_row_fmt), GlbItemRec::name.at(GlbItemRec::at(item)));
    }
    // The attack value (power and the unit's parameter, held to 9999) and
    // the second figure of a piece.
    void attack(s32 v, s32 y) const {
        // The cap comes first, then zero shows the placeholder and a negative value prints as 0.
        // So 10040 shows 9999, and -3 shows the digit 0 rather than the placeholder.
        if (v > MAX_VALUE) v = MAX_VALUE;
        if (v == 0) text(L.sobi_info_no_value, 206, y);
        else number(194, 28, y, v < 0 ? 0 : v);
    }
    // Fills the two right-hand columns of a row. An unavailable piece gets both placeholders and
    // its record is not read.
    void columns(u32 eq, u16 melee, u16 shooting, bool unavailable, bool signed_melee, s32 y) const {
        if (unavailable) {
            text(L.sobi_info_no_value, 206, y);
            text(L.sobi_info_no_figure, 226, y);
            return;
        }
        u8 k = GlbEquipRec::category.get(c, eq);
        s32 v = GlbEquipRec::power.get(c, eq);
        // The two groups do not overlap: 0-4 and 35 add the melee parameter, while 5-26, 31-34 and
        // 36 add the shooting one. Categories 27-30 and those above 36 show their bare power.
        bool by_melee = k == 0 || melee_kind(k) || k == 35;
        bool by_shooting = (k >= 5 && k <= 26) || (k >= 31 && k <= 34) || k == 36;
        // Bit 15 marks a negative parameter. With power 100 and melee 0xFFF6 (-10) the signed form
        // gives 90, while the other form leaves the parameter out and gives 100. A melee piece
        // skipped that way cannot pick up the shooting value, because its category is not in that
        // group.
        if (by_melee && signed_melee) v += (s16)melee;
        else if (by_melee && !(melee & 0x8000)) v += melee;
        else if (by_shooting && !(shooting & 0x8000)) v += shooting;
        attack(v, y);
        u8 f = GlbEquipRec::chargeNeed.get(c, eq);
        if (f == 0) text(L.sobi_info_no_figure, 226, y);
        else number(226, 14, y, f);
    }
};

// Row 0 lies at 31 and row 5 at 31 + 24 * 5 = 151.
s32 row_y(s32 r) { return FIRST_ROW_Y + ROW_H * r; }

// The rows of a character's unit, one per mounted piece in entry order.
s32 chara_rows(const Draw& d, u32 chara) {
    // Returns the number of rows drawn, from which the task knows which icon prims to hide.
    // Skipped entries leave no gap, since the row number only advances after a row has been drawn.
    EeCtx* c = d.c;
    if (!glb_record_ok<GlbVrekRec>(chara, "unit")) return 0;
    u32 vrek = GlbVrekRec::at(chara);
    u16 built[3];
    // The built-in pieces are collected first, so that the entries can be traced back to the part
    // slot they came from.
    for (u32 s = 0; s < 3; s++) built[s] = built_in(c, GlbVrekRec::parts.get(c, vrek, BUILT_IN_SLOTS[s]));
    bool used[3] = {false, false, false};
    u16 melee = (u16)GlbVrekRec::melee.get(c, vrek), shooting = (u16)GlbVrekRec::shooting.get(c, vrek);
    s32 r = 0;
    // The loop ends once six rows are filled, and any entries after that are not shown.
    for (u32 e = 0; e < GlbEquipEntry::COUNT && r < ICON_ROWS; e++) {
        u32 entry = GlbEquipEntry::at(vrek + GlbVrekRec::equip, e);
        u16 item = GlbEquipEntry::item.get(c, entry), pos = GlbEquipEntry::pos.get(c, entry);
        if (item == NONE16) continue;
        u32 eq = piece_rec(c, item);
        if (!eq) continue;  // names no piece: no row
        bool unavailable = false;
        // This test comes before the knuckle check, so a piece mounted as built-in keeps the
        // built-in colour and is not asked about.
        if (GlbEquipRec::mountKind.get(c, eq) == CAT_BUILT_IN || item == ITEM_BUILT_IN_COLOUR) {
            d.colour(scaled(d.b, 107, 202, 242));
        } else if (item >= KNUCKLE_FIRST && item <= KNUCKLE_LAST &&
                   sub_call(c, d.self, d.L, d.L.ComonNaibu_NackleSobiChk, vrek) == -1) {
            // A result of -1 for the unit turns the row red and replaces its name and both figures
            // with placeholders. The row itself stays in the list.
            unavailable = true;
            d.colour(scaled(d.b, 233, 28, 36));
        } else {
            d.colour({(u32)d.b, (u32)d.b, (u32)d.b});
        }
        // An entry without a position gives no row. The colour set above does no harm, as the next
        // row sets its own before it prints.
        if (pos == NONE16) continue;
        s32 index = -1;
        // Position 5 takes its icon from the part slot that supplies the piece. The used flags
        // keep two slots with the same piece apart: if slots 3 and 4 both supply item 620, the
        // first such entry takes icon 0 and the second icon 1.
        if (pos == 5) {
            for (u32 s = 0; s < 3; s++)
                if (!used[s] && built[s] == item) {
                    index = d.built_in_icon(s);
                    used[s] = true;
                    break;
                }
        } else {
            index = d.kind_icon(item);
        }
        d.icon(r, index);
        s32 y = row_y(r);
        d.name(item, unavailable, y);
        d.columns(eq, melee, shooting, unavailable, false, y);
        r++;
    }
    return r;
}

// A stock unit's knuckle piece by its slot-3 part.
u16 knuckle_of(u16 part_item) {
    // The results run from 609 to 617, and a part not listed here gets the plain 609.
    switch (part_item) {
    case 117: return 610;
    case 122: return 611;
    case 120: return 612;
    case 123: return 613;
    case 126: return 614;
    case 108: return 615;
    case 109: return 616;
    case 115: return 617;
    default: return 609;
    }
}

// The rows of a stock unit: its knuckle attack, then the built-in pieces
// of its parts in slots 3, 4 and 0.
s32 stock_rows(const Draw& d, u32 k) {
    // Works like chara_rows, but derives the rows from the unit's parts because a stock unit has
    // no equipment entries to walk here. It returns the number of rows drawn too.
    EeCtx* c = d.c;
    if (!glb_record_ok<GlbStockVrekRec>(k, "stock unit")) return 0;
    u32 rec = GlbStockVrekRec::at(k);
    u16 melee = (u16)GlbStockVrekRec::melee.get(c, rec), shooting = (u16)GlbStockVrekRec::shooting.get(c, rec);
    s32 r = 0;
    u16 arm = GlbStockVrekRec::parts.get(c, rec, 3);
    if (u32 part = part_rec(c, arm)) {
        // One ability bit of the slot-3 part bars the knuckle attack; the row is then drawn in red
        // with placeholders.
        bool unavailable = (GlbPartsRec::abilities.get(c, part) & PART_NO_KNUCKLE) != 0;
        u16 own = GlbPartsRec::equipItem.get(c, part);
        u32 own_eq = own == NONE16 ? 0 : piece_rec(c, own);
        // When the slot-3 part brings a melee piece of its own and is not barred, the knuckle row
        // is left out and the loop below lists that piece instead.
        bool row = unavailable || !own_eq || !melee_kind(GlbEquipRec::category.get(c, own_eq));
        u16 knuckle = knuckle_of(arm);
        u32 eq = piece_rec(c, knuckle);
        if (row && eq) {
            d.colour(unavailable ? scaled(d.b, 233, 28, 36) : Rgb{(u32)d.b, (u32)d.b, (u32)d.b});
            // Whichever knuckle the part selects, the icon is that of item 609; name and power
            // come from the selected one.
            d.icon(0, d.kind_icon(KNUCKLE_FIRST));
            s32 y = row_y(0);
            d.name(knuckle, unavailable, y);
            if (unavailable) {
                d.columns(eq, melee, shooting, true, false, y);
            } else {
                // This does not go through columns(): the melee parameter is added whatever the
                // piece's category, and the second figure prints even when it is 0, where
                // columns() would show the placeholder.
                s32 v = GlbEquipRec::power.get(c, eq);
                if (!(melee & 0x8000)) v += melee;
                d.attack(v, y);
                d.number(226, 14, y, GlbEquipRec::chargeNeed.get(c, eq));
            }
            // Without a knuckle row r stays 0 and the built-in pieces start on the first line.
            r = 1;
        }
    }
    for (u32 s = 0; s < 3 && r < STOCK_ROWS; s++) {
        u16 piece = built_in(c, GlbStockVrekRec::parts.get(c, rec, BUILT_IN_SLOTS[s]));
        if (piece == NONE16) continue;
        u32 eq = piece_rec(c, piece);
        if (!eq) continue;
        // Only the value 5 matters below. The slot-0 piece (s = 2) takes its icon from the
        // built-in table, and those from slots 3 and 4 take the icon of their item kind.
        u32 pos = s == 2 ? 5 : melee_kind(GlbEquipRec::category.get(c, eq)) ? 0 : BUILT_IN_SLOTS[s];
        d.colour(scaled(d.b, 107, 202, 242));
        d.icon(r, pos == 5 ? d.built_in_icon(s) : d.kind_icon(piece));
        s32 y = row_y(r);
        d.name(piece, false, y);
        // Here a negative melee parameter does lower the attack value, unlike on a character's
        // rows.
        d.columns(eq, melee, shooting, false, true, y);
        r++;
    }
    return r;
}

}  // namespace

void SUBGAMEN_SobiInfoWinInit_body(EeCtx* c, const SubMenuLayout& L) { taskwin_init(c, handle(c, L)); }

// (unit): a new window for the unit, or an open one shown again as it was.
void SUBGAMEN_SobiInfoWinOpen_body(EeCtx* c, const SubMenuLayout& L) {
    s32 unit = arg<s32>(c, 0);
    u32 self = L.at(c, L.SUBGAMEN_SobiInfoWinOpen);
    bool fresh = false;
    u32 w = taskwin_open(c, self, TW_SOBI_INFO, handle(c, L), L.at(c, L.SUBGAMEN_SobiInfoWinTask), &fresh);
    // For a window that already exists the unit argument is ignored;
    // SUBGAMEN_SobiInfoWinChangeChara is the way to switch it.
    if (!fresh) return;
    W::cursor.set(c, w, NO_ROW);
    W::unit.set(c, w, unit);
    // Prims and texts both read their camera from this field, so they stay on the same one.
    W::layer.set(c, w, LAYER);
}

void SUBGAMEN_SobiInfoWinChangeChara_body(EeCtx* c, const SubMenuLayout& L) {
    // The next run of the task shows the change, because the rows are read again each frame. The
    // cursor keeps its row.
    if (u32 w = work(c, L)) W::unit.set(c, w, arg<s32>(c, 0));
}

// (row): the row cursor, for a character's unit only; 255 hides it.
void SUBGAMEN_SobiInfoWinSetCursor_body(EeCtx* c, const SubMenuLayout& L) {
    u32 w = work(c, L);
    // Stock units are stored as complements and so are negative; for them the call changes
    // nothing.
    if (w && W::unit.get(c, w) >= 0) W::cursor.set(c, w, arg<u8>(c, 0));
}

void SUBGAMEN_SobiInfoWinSuspendON_body(EeCtx* c, const SubMenuLayout& L) {
    taskwin_suspend(c, TW_SOBI_INFO, handle(c, L), true);
}
void SUBGAMEN_SobiInfoWinSuspendOFF_body(EeCtx* c, const SubMenuLayout& L) {
    taskwin_suspend(c, TW_SOBI_INFO, handle(c, L), false);
}
void SUBGAMEN_SobiInfoWinClose_body(EeCtx* c, const SubMenuLayout& L) { taskwin_close(c, TW_SOBI_INFO, handle(c, L)); }
void SUBGAMEN_SobiInfoWinIsEnd_body(EeCtx* c, const SubMenuLayout& L) { ret(c, taskwin_is_end(c, handle(c, L))); }

void SUBGAMEN_SobiInfoWinReset_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_SobiInfoWinReset);
    u32 w = work(c, L);
    if (!w) return;
    // A window that has not run its first frame has no prims.
    if (W::state.get(c, w) != 0) sub_call(c, self, L, L.SUBGAMEN_SobiInfoWinDrawDataUnlink);
    // Deletion comes last, since the state that decides about the unlinking is read from the work
    // record.
    taskwin_delete(c, self, handle(c, L));
}

void SUBGAMEN_SobiInfoWinDrawDataUnlink_body(EeCtx* c, const SubMenuLayout& L) {
    taskwin_unlink(c, L.at(c, L.SUBGAMEN_SobiInfoWinDrawDataUnlink), FRAME_PRIM, LAST_PRIM);
}

void SUBGAMEN_SobiInfoWinDrawInit_body(EeCtx* c, const SubMenuLayout& L) {
    u32 self = L.at(c, L.SUBGAMEN_SobiInfoWinDrawInit);
    u32 w = work(c, L);
    // Without a work record the default layer is used, so the prims can be set up even then.
    s32 layer = w ? W::layer.get(c, w) : (s32)LAYER;
    u32 fr = L.at(c, L.sobi_info_frame);
    // The frame record stays in guest memory between frames. The task only changes its brightness
    // and hands it to the draw call again.
    win_fill_frame(c, fr, {.layer = layer, .first = FRAME_PRIM, .x = WIN_X, .y = WIN_Y, .w = WIN_W, .h = WIN_H,
                           .bright = 255, .alpha = 255, .pri = WIN_PRI, .visible = 6, .total = 6,
                           .f4 = L.at(c, L.sobi_info_frame_f4), .g4 = L.at(c, L.sobi_info_frame_g4)});
    sub_call(c, self, L, L.normal_init, fr);
    GuestFrame f(c, WINDrawInfo::SIZE);
    win_fill_draw_info(c, f.addr(), {.layer = layer, .first = PARTS_PRIM, .w = WIN_W, .h = WIN_H, .count = PARTS,
                                     .kinds = L.at(c, L.sobi_info_kinds), .uv = L.at(c, L.sobi_info_uv),
                                     .f4 = L.at(c, L.sobi_info_f4), .g4 = L.at(c, L.sobi_info_g4),
                                     .ft4 = L.at(c, L.sobi_info_ft4), .gt4 = 0});
    sub_call(c, self, L, L.draw_init, f.addr());
}

void SUBGAMEN_SobiInfoWinTask_body(EeCtx* c, const SubMenuLayout& L) {
    u32 task = arg(c, 0), self = L.at(c, L.SUBGAMEN_SobiInfoWinTask);
    u32 w = ::SYS_TaskRec::work.get(c, task);
    u8 state = W::state.get(c, w);
    // The first run sets up the prims and goes on to draw in the same frame. In the closing state
    // the window is removed and the task must return at once, because Reset deletes the work
    // record.
    if (state == 0) {
        sub_call(c, self, L, L.SUBGAMEN_SobiInfoWinDrawInit);
        W::state.set(c, w, 2);
    } else if (state == task_windows[TW_SOBI_INFO].close_value) {
        return sub_call<void>(c, self, L, L.SUBGAMEN_SobiInfoWinReset);
    }
    s32 b = taskwin_fade(c, TW_SOBI_INFO, w);

    u32 fr = L.at(c, L.sobi_info_frame);
    WINFrame::bright.set(c, fr, b);
    sub_call(c, self, L, L.normal_draw, fr);
    {
        GuestFrame f(c, WINDrawParam::SIZE);
        win_fill_draw_param(c, f.addr(), {.first = PARTS_PRIM, .count = PARTS, .x = WIN_X, .y = WIN_Y, .w = WIN_W,
                                          .h = WIN_H, .bright = b, .alpha = 255, .pri = WIN_PRI,
                                          .f4 = L.at(c, L.sobi_info_f4), .g4 = L.at(c, L.sobi_info_g4),
                                          .ft4 = L.at(c, L.sobi_info_ft4), .gt4 = 0, .uv = L.at(c, L.sobi_info_uv),
                                          .kinds = L.at(c, L.sobi_info_kinds)});
        sub_call(c, self, L, L.win_draw, f.addr());
    }
    u8 cursor = W::cursor.get(c, w);
    if (cursor == NO_ROW) {
        // The prim is hidden explicitly, as the cursor is part 8 of the decoration drawn just
        // above.
        prim_show(c, call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, CURSOR_PRIM), false);
    } else {
        // The phase handed over is the same constant each frame, with no counter behind it.
        GuestFrame f(c, WINCursorReq::SIZE);
        u32 q = f.addr();
        // The cursor's part is the gradient table's second record.
        win_fill_cursor_req(c, q, {.x = WIN_X, .y = WIN_Y, .w = WIN_W, .h = WIN_H, .bright = b, .cursor = cursor,
                                   .pitch = ROW_H, .prim = CURSOR_PRIM, .phase = CURSOR_PHASE,
                                   .part = L.at(c, L.sobi_info_g4) + WING4Part::SIZE});
        sub_call(c, self, L, L.draw_cursor1, q);
    }
    call(c, self, addr_of::FSF_SetDispArea, WIN_X, WIN_Y, WIN_W, WIN_H, 0u);
    call(c, self, addr_of::FSF_SetFont, 1u);
    call(c, self, addr_of::FSF_SetCanning, (u32)-1);
    call(c, self, addr_of::FSF_SetPriority, (u32)TEXT_PRI);
    // The previous camera is kept and put back at the end, so that later text printing is not left
    // on this window's camera.
    u32 previous = call<u32>(c, self, addr_of::FSF_ChangeCamera, W::layer.get(c, w));
    call(c, self, addr_of::FSF_SetFontColor, (u32)b, (u32)b, (u32)b, 255u);
    Draw d{c, self, L, b};
    d.text(L.sobi_info_heading0, 6, 5);
    d.text(L.sobi_info_heading1, 174, 5);
    d.text(L.sobi_info_heading2, 225, 5);
    s32 unit = W::unit.get(c, w);
    // The sign tells the two kinds of unit apart: -1 is stock unit 0 and -3 is stock unit 2.
    s32 rows = unit >= 0 ? chara_rows(d, (u32)unit) : stock_rows(d, ~(u32)unit);
    // Hides the icons of the rows not filled this frame, which may still hold those of a unit with
    // more pieces. With 4 rows these are prims 740 and 741.
    for (s32 r = rows; r < ICON_ROWS; r++)
        prim_show(c, call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, ICON_PRIM + r), false);
    call(c, self, addr_of::FSF_ChangeCamera, previous);
}

SUBMENU_REGISTER(sobi_info_window, "the equipment information window", sobi_info_window_funcs);
