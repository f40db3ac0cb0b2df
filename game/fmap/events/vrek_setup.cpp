// A character's new Vrek from a unit template: the template's name,
// levels, items, pieces, colours and words copied into the character's
// unit record, its position codes, extra equipment and status recomputed,
// its pieces placed on the unit's equipment grid, and its pilot healed.
#include "game/fmap/events/event_layout.h"

#include "game/fmap/events/event_records.h"
#include "game/main/core/glb_data.h"

namespace {
using T = EVENT_VrekTemplate;
using R = GlbVrekRec;
constexpr u32 GRID = 8;  // the working grid: 8 rows of 8 cells
constexpr u32 ITEMS = 10, COLOURS = 11;
constexpr u8 NO_SHAPE = 0xFF;

// Whether the shape fits with its origin at (x, y) on a grid of w x h
// cells: every set bit inside the grid and on a free cell. A cell past the
// 8 x 8 working grid counts as taken, whatever the unit's size says.
bool fits(EeCtx* c, u32 shape, const u8 (&cells)[GRID * GRID], u32 x, u32 y, u32 w, u32 h) {
    for (u32 r = 0; r < 8; r++) {
        u8 row = ld<u8>(c, shape + r);
        for (u32 col = 0; col < 8; col++) {
            if (!(row & (0x80u >> col))) continue;
            u32 cx = x + col, cy = y + r;
            if (cx > w - 1 || cy > h - 1) return false;
            if (cx >= GRID || cy >= GRID || cells[GRID * cy + cx]) return false;
        }
    }
    return true;
}

// (character, template).
void EVENT_SetCharaVrek_body(EeCtx* c, const EventLayout& L) {
    s32 chara = arg<s32>(c, 0), t = arg<s32>(c, 1);
    u32 self = L.at(c, L.EVENT_SetCharaVrek);
    u32 rec = R::at((u32)chara), tpl = L.at(c, L.EVENT_VrekTemplate) + T::SIZE * (u32)t;
    call(c, self, addr_of::strcpy, R::name.at(rec), T::name.at(tpl));
    for (u32 i = 0; i < 3; i++) R::levels.set(c, rec, i, T::levels.get(c, tpl, i));
    for (u32 i = 0; i < ITEMS; i++) R::parts.set(c, rec, i, T::body.get(c, tpl, i));
    u32 body = GlbItemRec::index.get(c, GlbItemRec::at(R::parts.get(c, rec, 0)));
    u32 size = L.at(c, L.EVENT_VrekGridSizeTbl) + 2 * body;
    R::gridW.set(c, rec, ld<u8>(c, size));
    R::gridH.set(c, rec, ld<u8>(c, size + 1));
    for (u32 i = 0; i < GlbEquipEntry::COUNT; i++)
        GlbEquipEntry::item.set(c, GlbEquipEntry::at(rec + R::equip, i), T::pieces.get(c, tpl, i));
    for (u32 i = 0; i < COLOURS; i++) R::colours.set(c, rec, i, T::colours.get(c, tpl, i));
    R::abilities.set(c, rec, T::abilities.get(c, tpl));
    R::unitWord.set(c, rec, T::unitWord.get(c, tpl));

    for (u32 i = 0; i < GlbEquipEntry::COUNT; i++) call(c, self, L.at(c, L.GLB_SetCharaUnitSobiIchi), rec, i);
    call(c, self, L.at(c, L.GLB_SetCharaUnitExSobi), rec);
    call(c, self, L.at(c, L.GLB_SetCharaUnitStatus), rec);

    // Each piece at the first origin, row by row, where its shape fits.
    u8 cells[GRID * GRID] = {};
    u32 w = R::gridW.get(c, rec), h = R::gridH.get(c, rec);
    u32 shapes = L.at(c, L.EVENT_VrekShapeTbl);
    for (u32 i = 0; i < GlbEquipEntry::COUNT; i++) {
        u32 e = GlbEquipEntry::at(rec + R::equip, i);
        u16 item = GlbEquipEntry::item.get(c, e);
        if (GlbEquipEntry::pos.get(c, e) == 0xFFFF || item == 0xFFFF) continue;
        u8 s = GlbEquipRec::shape.get(c, GlbEquipRec::at(GlbItemRec::index.get(c, GlbItemRec::at(item))));
        if (s == NO_SHAPE) continue;
        u32 shape = shapes + 8 * (u32)s;
        bool placed = false;
        for (u32 y = 0; y < h && !placed; y++)
            for (u32 x = 0; x < w && !placed; x++) {
                if (!fits(c, shape, cells, x, y, w, h)) continue;
                placed = true;
                st<u16>(c, rec + R::equipGrid + 4 * i, (u16)x);
                st<u16>(c, rec + R::equipGrid + 4 * i + 2, (u16)y);
                for (u32 r = 0; r < 8; r++)
                    for (u32 col = 0; col < 8; col++)
                        if ((ld<u8>(c, shape + r) & (0x80u >> col)) && y + r < GRID && x + col < GRID)
                            cells[GRID * (y + r) + x + col] = 1;
            }
    }

    // The pilot of the unit, in the first battle slot that holds the
    // character, starts at full HP.
    for (u32 s = 0; s < GLB_SLOTS; s++) {
        u8 m = GlbBattleSlot.get(c, s);
        if (m == 0xFF) continue;
        u32 member = GlbPartyMemberRec::at(m);
        if ((s32)GlbPartyMemberRec::chara.get(c, member) != chara) continue;
        GlbPartyMemberRec::hp.set(c, member, R::maxHp.get(c, rec));
        break;
    }
}

template <const EventLayout& L>
constexpr LayoutFunc vrek_setup_funcs[] = {
    {&L.EVENT_SetCharaVrek, SIZE_UNKNOWN, layout_entry<L, EVENT_SetCharaVrek_body>},
};
}  // namespace

EVENT_REGISTER(vrek_setup, "the Vrek set-up from a template", vrek_setup_funcs);
