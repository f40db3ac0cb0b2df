// What the item list shows: its scroll bar, the texts of the list and of
// its owned and total panels, the count arrows and row icons, and the
// party comparison panel, which tells for an equipment piece under the
// cursor whether each party unit could fit it and how it stands against
// the best of its category the unit already carries.
#include <atomic>

#include "game/main/b3d/b3d.h"
#include "game/tmap/lists/item_list.h"

namespace item_list {
namespace {
using B = BaseWindowWork;
using P = B3D2DPrim;

// The list owns twelve prims counted from its first one: 0 to 7 are the row icons and 8 to 11 the
// arrows. link_prims splits them at the same place, so the two must change together.
constexpr u32 ARROWS = 8;
// The signed reading of the 0xFF that ItemList_MakeCompareData stores when there is nothing to
// compare.
constexpr s8 NO_KIND = -1;
constexpr u16 EMPTY_MOUNT = 0xFFFF;

void focus(EeCtx* c, u32 self, float x, float y) { call(c, self, addr_of::FSF_MoveFocus, 1u, x, y); }
void font(EeCtx* c, u32 self, u32 n) { call(c, self, addr_of::FSF_SetFont, n); }
// Brightness is a percentage. Multiplying before the integer division keeps the precision: 100
// gives 255 and 50 gives 127.
s32 shade(EeCtx* c, u32 frame) { return (s32)B::bright.get(c, frame) * 255 / 100; }
// Only bit 0 changes, so the other flags that link_prims gave the prim survive being hidden and
// shown.
void display_bit(EeCtx* c, u32 p, bool on) {
    u16 f = P::flags.get(c, p);
    P::flags.set(c, p, on ? f | 1 : f & ~1u);
}

// The text layer's set-up of one of the list's frames; `face` -1 keeps the
// font.
void begin(const Vars& v, u32 self, u32 frame, s32 canning, s32 face) {
    EeCtx* c = v.c;
    call(c, self, addr_of::FSF_SetDispArea, (s32)B::x.get(c, frame), (s32)B::y.get(c, frame), (u32)B::w.get(c, frame),
         (u32)B::h.get(c, frame), 0u);
    call(c, self, addr_of::FSF_SetCanning, canning);
    call(c, self, addr_of::FSF_ChangeCamera, B::camera.get(c, frame));
    if (face >= 0) font(c, self, (u32)face);
    // The sum is cut back to 16 bits, the width of the stored priority word.
    call(c, self, addr_of::FSF_SetPriority, ((u32)ld<u16>(c, v.at(v.L.ItemList_TextPriority)) + 4) & 0xFFFF);
    call(c, self, addr_of::FSF_SetFontColor, 255u, 255u, 255u, 255u);
    // Text takes its grey level from the frame's brightness, so ItemList_SetBright dims the text
    // along with its frame.
    s32 s = shade(c, frame);
    call(c, self, addr_of::FSF_SetColor, s, s, s, 255);
}

// The texture slot of a texture list entry named by the index table.
s16 texture_at(const Vars& v, u32 index_offset) {
    // The offset is in bytes, not entries. The word found there is an entry number in the texture
    // list, whose entries are 4 bytes apart and hold the slot in their first halfword.
    u32 n = ld<u32>(v.c, v.at(v.L.ItemList_IconIndexTable) + index_offset);
    return (s16)ld<u16>(v.c, v.at(v.L.ItemList_TextureList) + 4 * n);
}

// Draws the title, the visible rows and the entered count as text, then places or hides the list's
// own prims to match. It works from the rows build_rows left and from the top row, cursor line and
// state, and changes none of these.
void draw_list(const Vars& v, u32 self, u32 frame) {
    EeCtx* c = v.c;
    const TownLayout& L = v.L;
    s32 canning = (s8)ld<u8>(c, v.at(L.ItemList_Canning));
    s32 state = v.get(L.ItemList_State), shown = v.get(L.ItemList_RowsShown), top = v.get(L.ItemList_TopRow);
    s32 line = v.get(L.ItemList_CursorLine), first = v.get(L.ItemList_FirstPrim);
    bool sell = v.get(L.ItemList_Mode) != MODE_BUY;
    if (B::disp.get(c, frame) != 0) {
        begin(v, self, frame, canning, 1);
        focus(c, self, 9.0f, 30.0f);
        u32 title = ld<u32>(c, v.at(L.ItemList_TitleTable) + 4 * (sell ? 1 : 0));
        call(c, self, addr_of::FSF_Print, v.at(L.ItemList_TitleFormat), title);
        for (s32 i = 0; i < shown; i++) {
            s32 r = top + i;
            u16 item = v.item(r);
            bool refused = v.refused(r) != 0;
            u32 colour = ld<u32>(c, v.at(L.ItemList_RowColours) + 4 * (refused ? 1 : 0));
            float y = (float)(PITCH * i + 42);
            font(c, self, 1);
            focus(c, self, 29.0f, y);
            // A unit whose body is no item's part has no name to show.
            if (item < GLB_ITEMS)
                call(c, self, addr_of::FSF_Print, v.at(L.ItemList_RowNameFormat), colour, GlbItemRec::at(item));
            focus(c, self, 199.0f, y);
            // In sell mode a refused row holds the price -1, so a text takes its place. In buy
            // mode a refused row still has a real price, which is printed in the refused colour.
            if (sell && refused) {
                font(c, self, 1);
                call(c, self, addr_of::FSF_Print, v.at(L.ItemList_RowNameFormat), colour, v.at(L.ItemList_RefusedText));
            } else {
                font(c, self, 0);
                call(c, self, addr_of::FSF_Print, v.at(L.ItemList_RowPriceFormat), colour, v.price(r));
            }
        }
        // The count stays visible in the answered state, although the arrows below are shown only
        // while it is being entered.
        if ((state == ST_COUNTING || state == ST_ANSWERED) && ld<u8>(c, v.at(L.ItemList_CountOn)) != 0) {
            font(c, self, 0);
            focus(c, self, 252.0f, (float)(line * PITCH + 39));
            call(c, self, addr_of::FSF_Print, v.at(L.ItemList_CountFormat), v.get(L.ItemList_ItemNum));
        }
    }
    // The count arrows: above and below the count while it is entered.
    s32 fy = B::y.get(c, frame);
    // Arrows 0 and 1 are the plain pair, 2 and 3 the highlighted pair. Outside the counting state
    // all four are hidden; during it this loop shows only the plain pair and merely positions the
    // highlighted one.
    for (u32 k = 0; k < 4; k++) {
        u32 p = prim_of(c, self, first + (s32)(ARROWS + k));
        if (p == 0) continue;
        if (state != ST_COUNTING) {
            display_bit(c, p, false);
            continue;
        }
        s32 y = fy + 31 + PITCH * line;
        if (k == 1 || k == 3) y += P::h.get(c, p) + 31;
        P::y.set(c, p, (float)y);
        if (k < 2) display_bit(c, p, true);
    }
    // The row icons, at the frame's brightness.
    s32 s = shade(c, frame);
    // Runs over all eight lines, not just those shown, so that icons left over from a longer list
    // are hidden once it shrinks.
    for (s32 i = 0; i < LINES; i++) {
        u32 p = prim_of(c, self, first + i);
        if (p == 0) continue;
        if (i >= shown) {
            display_bit(c, p, false);
            continue;
        }
        // Only the three colour bytes are dimmed; the fourth keeps the 255 set by link_prims.
        for (u32 b = 0; b < 3; b++) st<u8>(c, p + P::rgba + b, (u8)s);
        u16 item = v.item(top + i);
        // 255 means no icon, and an item number outside the table is given the same value instead
        // of reading a record beyond it.
        u8 kind = item < GLB_ITEMS ? GlbItemRec::iconKind.get(c, GlbItemRec::at(item)) : 255;
        if (kind == 255) {
            display_bit(c, p, false);
            continue;
        }
        display_bit(c, p, true);
        // The words for the icon kinds begin at byte 48 of the index table, so kind 3 reads the
        // word at 48 + 12 = 60.
        P::texture.set(c, p, texture_at(v, 48 + 4 * (u32)kind));
    }
}

// The owned and the total panel: a label, then the figure.
void draw_panel(const Vars& v, u32 self, u32 frame, u32 label, float x, s32 figure, const Off& format,
                const Off* trail) {
    EeCtx* c = v.c;
    const TownLayout& L = v.L;
    begin(v, self, frame, 0, -1);
    font(c, self, 1);
    focus(c, self, 5.0f, 11.0f);
    call(c, self, addr_of::FSF_Print, v.at(L.ItemList_PanelLabelFormat),
         ld<u32>(c, v.at(L.ItemList_PanelLabelTable) + 4 * label));
    font(c, self, 0);
    // The flag is on for the figure alone and must be off again before the trailing text is
    // printed.
    call(c, self, addr_of::FSF_FlagOn, 0x8000u);
    focus(c, self, x, 4.0f);
    call(c, self, addr_of::FSF_Print, v.at(format), figure);
    if (trail) font(c, self, 1);
    call(c, self, addr_of::FSF_FlagOff, 0x8000u);
    if (trail) {
        focus(c, self, 172.0f, 11.0f);
        call(c, self, addr_of::FSF_Print, v.at(*trail));
    }
}

// Shows what ItemList_MakeCompareData last stored: the kind, the piece's value and, for each slot,
// a unit and its best value. The kind is checked first because the slot cells keep old contents
// when there is no comparison.
void draw_compare(const Vars& v, u32 self, u32 frame) {
    EeCtx* c = v.c;
    const TownLayout& L = v.L;
    if ((s8)ld<u8>(c, v.at(L.ItemList_CompareKind)) == NO_KIND) return B::disp.set(c, frame, 0);
    B::disp.set(c, frame, 1);
    begin(v, self, frame, (s8)ld<u8>(c, v.at(L.ItemList_Canning)), 1);
    s16 piece = (s16)ld<u16>(c, v.at(L.ItemList_PieceValue));
    for (u32 s = 0; s < GLB_SLOTS; s++) {
        s32 chara = (s32)ld<u32>(c, v.at(L.ItemList_SlotChara) + 4 * s);
        // An empty slot ends the panel. Its value cell was not written, so it must not be read.
        if (chara == -1) break;
        if ((u32)chara >= GlbVrekRec::COUNT) break;  // no such unit to name
        s16 value = (s16)ld<u16>(c, v.at(L.ItemList_SlotValue) + 2 * s);
        float y = (float)(9 + PITCH * (s32)s);
        // The -1 for a unit that cannot fit the piece has to be ruled out before the comparisons,
        // or it would count as a low value. Otherwise the text describes the piece under the
        // cursor: a unit's best of 30 against a piece of 45 gives the higher text.
        bool fits = value != -1;
        const Off& text = !fits ? L.ItemList_NoFitText
                          : value < piece ? L.ItemList_HigherText
                          : value > piece ? L.ItemList_LowerText
                                          : L.ItemList_EqualText;
        focus(c, self, 6.0f, y);
        call(c, self, addr_of::FSF_Print, v.at(fits ? L.ItemList_FitNameFormat : L.ItemList_NoFitNameFormat),
             GlbVrekRec::at((u32)chara));
        focus(c, self, 128.0f, y);
        call(c, self, addr_of::FSF_Print, v.at(text));
    }
}

// A piece's category: its record's byte +14 (named `mountKind` there), not
// the byte after it.
u8 equip_category(EeCtx* c, u32 equip) { return GlbEquipRec::mountKind.get(c, equip); }

// The value a piece is compared by: the first of its two figures, or the
// second when the piece under the cursor has none of the first.
s16 equip_value(EeCtx* c, u32 equip, bool second) {
    return second ? GlbEquipRec::paramChange.get(c, equip, 1) : GlbEquipRec::power.get(c, equip);
}

// Fills the cells draw_compare reads. Each battle slot leads to a party member, then to its unit,
// whose fitted pieces of the same category are searched for the best value. Returns 0, or -1 with
// the kind set to 0xFF when the item is no equipment piece or has no equipment record.
void ItemList_MakeCompareData_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.ItemList_MakeCompareData);
    Vars v{c, L};
    u32 item = arg<u32>(c, 0) & 0xFFFF;
    u32 kind = v.at(L.ItemList_CompareKind);
    if (item_class(c, item) != CLASS_EQUIPMENT) {
        st<u8>(c, kind, 0xFF);
        return ret(c, -1);
    }
    u32 index = GlbItemRec::index.get(c, GlbItemRec::at(item));
    if (index >= GlbEquipRec::COUNT) {  // no record to compare by
        st<u8>(c, kind, 0xFF);
        return ret(c, -1);
    }
    u32 e = GlbEquipRec::at(index);
    u8 category = equip_category(c, e);
    // Decided once, from the piece under the cursor, and applied to every fitted piece, so that
    // both sides of the comparison use the same figure.
    bool second = GlbEquipRec::power.get(c, e) == 0;
    for (u32 s = 0; s < GLB_SLOTS; s++) {
        u8 m = GlbBattleSlot.get(c, s);
        u32 chara_at = v.at(L.ItemList_SlotChara) + 4 * s, value_at = v.at(L.ItemList_SlotValue) + 2 * s;
        if (m == 0xFF || m >= GlbPartyMemberRec::COUNT) {
            st<u32>(c, chara_at, (u32)-1);
            continue;
        }
        u8 chara = GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(m));
        // Stored before the fit check, because the panel also names units that cannot use the
        // piece.
        st<u32>(c, chara_at, chara);
        // The range test comes first, so the check is not called for a number without a unit
        // record. The 0xFFFF stored here reads back as -1.
        if (chara >= GlbVrekRec::COUNT || call<s32>(c, self, L.at(c, L.ItemList_SobiChk), (u32)chara, item) == 0) {
            st<u16>(c, value_at, 0xFFFF);
            continue;
        }
        // Starting from 0 keeps a unit that carries nothing of this category apart from one that
        // cannot fit the piece. Fitted values of 12, 30 and 18 leave 30; a negative value leaves
        // 0.
        s32 best = 0;
        u32 unit = GlbVrekRec::at(chara);
        for (u32 k = 0; k < GlbEquipEntry::COUNT; k++) {
            u32 entry = GlbEquipEntry::at(unit + GlbVrekRec::equip, k);
            if (GlbEquipEntry::pos.get(c, entry) == EMPTY_MOUNT) continue;
            u16 fitted = GlbEquipEntry::item.get(c, entry);
            if (fitted >= GLB_ITEMS) continue;
            u32 fi = GlbItemRec::index.get(c, GlbItemRec::at(fitted));
            if (fi >= GlbEquipRec::COUNT) continue;
            u32 f = GlbEquipRec::at(fi);
            if (equip_category(c, f) != category) continue;
            s32 val = equip_value(c, f, second);
            if (val >= best) best = val;
        }
        st<u16>(c, value_at, (u16)best);
    }
    st<u8>(c, kind, category);
    st<u16>(c, v.at(L.ItemList_PieceValue), (u16)(second ? GlbEquipRec::paramChange.get(c, e, 1) : GlbEquipRec::power.get(c, e)));
    ret(c, 0);
}

void ItemList_SobiChk_body(EeCtx* c, const TownLayout& L) {
    u32 self = L.at(c, L.ItemList_SobiChk);
    u8 chara = arg<u8>(c, 0);
    s16 item = arg<s16>(c, 1);
    // The item number is sign-extended before it is passed on, so 0xFFFF arrives as -1. The other
    // function's answer is returned unchanged.
    ret(c, call<s32>(c, self, L.at(c, L.TownNaibu_KonyujiSobiChk), (u32)chara, (u32)(s32)item));
}

// Finds the item number for a class and an index within that class by searching the item table
// upwards, so the lowest match wins. build_sell cuts the result to 16 bits, which turns the -1 for
// no match into NO_ITEM.
void ItemList_SearchItemNo_body(EeCtx* c, const TownLayout&) {
    u8 cls = arg<u8>(c, 0);
    u16 index = arg<u16>(c, 1);
    for (u32 i = 0; i < GLB_ITEMS; i++) {
        u32 rec = GlbItemRec::at(i);
        if (GlbItemRec::itemClass.get(c, rec) == cls && GlbItemRec::index.get(c, rec) == index) return ret(c, i);
    }
    ret(c, -1);
}

template <const TownLayout& L>
constexpr LayoutFunc item_list_display_funcs[] = {
    {&L.ItemList_MakeCompareData, SIZE_UNKNOWN, layout_entry<L, ItemList_MakeCompareData_body>},
    {&L.ItemList_SobiChk, SIZE_UNKNOWN, layout_entry<L, ItemList_SobiChk_body>},
    {&L.ItemList_SearchItemNo, SIZE_UNKNOWN, layout_entry<L, ItemList_SearchItemNo_body>},
};
}  // namespace

u32 prim_of(EeCtx* c, u32 self, s32 n) {
    u32 p = call<u32>(c, self, addr_of::B3D_Get2DDrawPrim, n);
    static std::atomic<bool> said{false};
    // The pointer is tested first so that a prim that exists does not use up the single message.
    // The flag is shared by all numbers: after the first missing prim, others are skipped
    // silently.
    if (p == 0 && !said.exchange(true))
        rt_log("tmap", "the item list's prim %d does not exist: it is left out", n);
    return p;
}

// Needs the row count, the rows shown and the frame's bar height to be set already. The callers
// store the counts first, and fill_list_frame fills the frame before coming here.
void fit_scroll(const Vars& v, u32 frame) {
    EeCtx* c = v.c;
    s32 count = v.get(v.L.ItemList_RowCount), shown = v.get(v.L.ItemList_RowsShown);
    if (count <= LINES) return B::scrollOn.set(c, frame, 0);
    B::scrollOn.set(c, frame, 1);
    B::scrollTop.set(c, frame, SCROLL_TOP);
    B::thumbPos.set(c, frame, 0.0f);
    s32 track = (shown - 1) * PITCH + B::barH.get(c, frame);
    B::trackLen.set(c, frame, (s16)track);
    // The track length each row stands for. With 20 rows, 8 shown and a bar 22 high, the track is
    // 7 * 24 + 22 = 190, the step 9.5 and the thumb 9.5 * 8 - 8 = 68. The early return above also
    // keeps the count from being zero here.
    float step = (float)track / (float)count;
    st<u32>(c, v.at(v.L.ItemList_ScrollStep), std::bit_cast<u32>(step));
    float thumb = step * (float)shown - 8.0f;
    // Very long lists would shrink the thumb to nothing or below: 200 rows on the same track give
    // 7.6 - 8 = -0.4, which is raised to 2.
    B::thumbLen.set(c, frame, thumb < 2.0f ? 2.0f : thumb);
}

// A frame with no handle is skipped, which covers a panel that failed to open and the comparison
// panel of a list opened without it.
void draw(const Vars& v, u32 self) {
    const TownLayout& L = v.L;
    if (u32 f = v.frame(L.ItemList_ListFrameRec)) draw_list(v, self, f);
    if (u32 f = v.frame(L.ItemList_OwnedFrameRec))
        draw_panel(v, self, f, 2, 57.0f, v.get(L.ItemList_Owned), L.ItemList_OwnedFormat, &L.ItemList_OwnedTrailText);
    if (u32 f = v.frame(L.ItemList_TotalFrameRec))
        draw_panel(v, self, f, 3, 129.0f, v.get(L.ItemList_Total), L.ItemList_TotalFormat, nullptr);
    if (u32 f = v.frame(L.ItemList_CompareFrameRec)) draw_compare(v, self, f);
}

}  // namespace item_list

TOWN_REGISTER(item_list_display, "the item list's display and party comparison", item_list::item_list_display_funcs);
