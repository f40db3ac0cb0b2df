// The weapon list: the weapons a battle unit can attack with (or that can
// carry a chosen charge attack), one to a row with icon, name, attack value
// and charge need.
#include "game/sento/units/weapon_common.h"
#include "game/sento/windows/list_frame.h"
#include "game/sento/windows/window_funcs.h"

using namespace sellist;

namespace {
constexpr u32 WEAPONS = 7;
constexpr s32 MAX_ROWS = 7;
constexpr u8 MODE_CHARGE = 1;
// Weapon kinds below this one cannot carry a charge attack.
constexpr u8 FIRST_CHARGE_KIND = 5;
constexpr s16 MOUNT_PART = 5;
constexpr u32 PART_SLOTS = 3, ITEM_ICON0 = 12;
// The three part slots of the unit's Vrek: part item numbers at +82, +88
// and +90 (part entries 0, 3 and 4).
constexpr u32 PART_ENTRY[PART_SLOTS] = {0, 3, 4};
constexpr s32 VALUE_MAX = 9999;
constexpr s32 NAME_X = 37, POWER_X = 224, POWER_W = 48, CHARGE_X = 276, CHARGE_W = 32;

u32 equip_of(EeCtx* c, u16 id) { return GlbEquipRec::at(GlbItemRec::index.get(c, GlbItemRec::at(id))); }

// Shooting weapons add the shooting stats, every other kind the melee ones.
bool shooting_kind(u8 k) { return (k >= 5 && k <= 26) || (k >= 31 && k <= 34) || k == 36; }

// Power + the Vrek's stat (only when not negative) + the pilot's, within
// 0-9999.
s32 attack_value(EeCtx* c, u8 chara, u16 id) {
    u32 e = equip_of(c, id), v = GlbVrekRec::at(chara), p = GlbPilotRec::at(chara);
    bool shoot = shooting_kind(GlbEquipRec::category.get(c, e));
    s32 vrek = shoot ? GlbVrekRec::shooting.get(c, v) : GlbVrekRec::melee.get(c, v);
    s32 pilot = shoot ? GlbPilotRec::shooting.get(c, p) : GlbPilotRec::melee.get(c, p);
    s32 value = GlbEquipRec::power.get(c, e);
    if (vrek >= 0) value += vrek;
    value += pilot;
    return value < 0 ? 0 : value > VALUE_MAX ? VALUE_MAX : value;
}

u8 unit_chara(EeCtx* c, u8 unit) {
    return GlbPartyMemberRec::chara.get(c, GlbPartyMemberRec::at(GlbBattleSlot.get(c, unit)));
}
}  // namespace

void SELLIST_BukiOpen_body(EeCtx* c, const BattleWinLayout& L) {
    u8 unit = arg<u8>(c, 0), mode = arg<u8>(c, 1);
    u16 charge = arg<u16>(c, 2);
    u32 self = L.at(c, L.SELLIST_BukiOpen);
    u32 w = open_begin(c, self, L, KIND_WEAPON, unit, L.SELLIST_BukiTask);
    if (!w) return;
    u32 id_tbl = ids(c, L, KIND_WEAPON), use_tbl = uses(c, L, KIND_WEAPON);
    s32 count = bwin_callw(c, self, L, L.sobi_buki_jal, (u32)unit, id_tbl, L.at(c, L.SELLIST_BukiKindTbl));
    for (u32 i = 0; i < WEAPONS; i++) st<u32>(c, use_tbl + 4 * i, 0);
    Work::entries.set(c, w, 0);
    for (s32 i = 0; i < count; i++) {
        u16 id = ld<u16>(c, id_tbl + 2 * (u32)i);
        bool usable;
        if (mode == MODE_CHARGE) {
            // Kinds 0-4 stay listed but cannot carry the charge attack.
            usable = GlbEquipRec::category.get(c, equip_of(c, id)) >= FIRST_CHARGE_KIND &&
                     bwin_callw(c, self, L, L.charge_buki_jal, (u32)unit, (u32)id, (u32)charge) == 0;
        } else {
            usable = bwin_callw(c, self, L, L.buki_shiyo_jal, (u32)unit, (u32)id) == 0;
        }
        st<u32>(c, use_tbl + 4 * (u32)i, usable ? 1u : 0u);
        Work::entries.set(c, w, i + 1);
    }
    set_rows(c, w, count, MAX_ROWS);
    open_end(c, self, L, w, KIND_WEAPON, unit);
}

void SELLIST_BukiTask_body(EeCtx* c, const BattleWinLayout& L) {
    u32 task = arg(c, 0);
    run_task(c, L.at(c, L.SELLIST_BukiTask), L, task, L.SELLIST_ListInput2, L.SELLIST_BukiDraw);
}

void SELLIST_BukiDraw_body(EeCtx* c, const BattleWinLayout& L) {
    u32 w = arg(c, 0), self = L.at(c, L.SELLIST_BukiDraw);
    bwin_call(c, self, L, L.SELLIST_DrawWindow, w);
    s32 rows = Work::visRows.get(c, w);
    for (s32 j = 0; j < rows; j++) hide_icon(c, self, L, KIND_WEAPON, j);
    if (Work::shown.get(c, w) == 0) return;
    TextFrame t = begin_text(c, self, L, w,
                             {{31, &L.SELLIST_BukiHeadName}, {229, &L.SELLIST_BukiHeadPower},
                              {286, &L.SELLIST_BukiHeadCharge}});
    // The weapons built into the unit's three part slots; an empty slot has
    // no part record and so no weapon.
    u8 unit = Work::unit.get(c, w), chara = unit_chara(c, unit);
    u16 pw[PART_SLOTS];
    for (u32 q = 0; q < PART_SLOTS; q++)
        pw[q] = sento_weapons::part_weapon(c, GlbVrekRec::parts.get(c, GlbVrekRec::at(chara), PART_ENTRY[q]));
    u32 id_tbl = ids(c, L, KIND_WEAPON), use_tbl = uses(c, L, KIND_WEAPON);
    u32 kinds = L.at(c, L.SELLIST_BukiKindTbl);
    s32 top = Work::top.get(c, w);
    for (s32 j = 0; j < rows; j++) {
        u32 e = (u32)(top + j);
        u16 id = ld<u16>(c, id_tbl + 2 * e);
        // The end mark of a list without weapons names no item: its row stays
        // empty.
        if (id == EMPTY_ID) continue;
        bool usable = ld<u32>(c, use_tbl + 4 * e) == 1;
        bool keep = false;
        s16 tex = 0;
        if (ld<s16>(c, kinds + 2 * e) == MOUNT_PART) {
            // A built-in weapon shows its part's icon; a second entry of the
            // same weapon takes the next part slot that carries it.
            keep = true;
            for (u32 q = 0; q < PART_SLOTS; q++) {
                if (pw[q] != id) continue;
                u16 icon_no = ld<u16>(c, L.at(c, L.SELLIST_PartIconNoTbl) + 2 * q);
                tex = icon_texture(c, L, ld<u32>(c, L.at(c, L.SELLIST_PartIconIdxTbl) + 4 * (u32)icon_no));
                pw[q] = EMPTY_ID;
                keep = false;
                break;
            }
        } else {
            tex = icon_texture(c, L, ITEM_ICON0 + GlbItemRec::iconKind.get(c, GlbItemRec::at(id)));
        }
        draw_icon(c, self, L, w, j, usable, t, keep, tex);
        s32 y = row_y(j);
        entry_colour(c, self, t, usable);
        focus(c, self, NAME_X, y);
        print_name(c, self, L, GlbItemRec::at(id));
        print_num(c, self, POWER_X, POWER_W, y, attack_value(c, chara, id));
        print_num(c, self, CHARGE_X, CHARGE_W, y, GlbEquipRec::chargeNeed.get(c, equip_of(c, id)));
    }
    end_text(c, self, t);
}

BWIN_REGISTER(weapon_list, "the weapon list and the shared frame of the four battle lists", weapon_list_funcs);
