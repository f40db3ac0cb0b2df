// The enemy analysis lists: the lower frame of the analysis window lists an
// analysed enemy's close-combat weapons, its other weapons, its charge
// attacks and its techniques, each line a name and a cost; the last three
// lists in order of rising cost.
#include "game/sento/windows/analysis_window.h"
#include "game/sento/windows/window_funcs.h"

namespace {
constexpr u32 SORT_ENTRIES = 32, CHARGES = 14, TECHS = 28;
constexpr u16 CLASS_HIDDEN = 8;

enum List : u32 { CLOSE_COMBAT = 0, OTHER_WEAPONS = 1, CHARGE_ATTACKS = 2, TECHNIQUES = 3 };

// The weapon kind and charge need of an item, from the equipment record its
// item record names.
u32 equip_of(EeCtx* c, u32 item) { return GlbEquipRec::at(GlbItemRec::index.get(c, GlbItemRec::at(item))); }

bool close_combat(u8 kind) { return kind < 5 || kind == 35; }
bool other_weapon(u8 kind) { return (kind >= 5 && kind <= 26) || (kind >= 31 && kind <= 34) || kind == 36; }

void focus(EeCtx* c, u32 self, s32 x, s32 y) { call(c, self, addr_of::FSF_MoveFocus, 1u, (float)x, (float)y); }

// One line: the list's lead text, the record's name, the value in its
// region; the next line 20 lower.
void line(EeCtx* c, const BattleWinLayout& L, u32 self, List list, u32 rec, s32 value, s32& y) {
    focus(c, self, 6, y);
    call(c, self, addr_of::FSF_Print, ld<u32>(c, L.at(c, L.anal_lead_texts) + 4 * list));
    focus(c, self, 38, y);
    call(c, self, addr_of::FSF_Print, ld<u32>(c, L.at(c, L.anal_name_fmts) + 4 * list), rec);
    call(c, self, addr_of::FSF_SetRegion, 214u, 21u, 1u);
    focus(c, self, 214, y);
    call(c, self, addr_of::FSF_PrintNum, value, 0x4000u);
    call(c, self, addr_of::FSF_SetRegion, 0u, 0u, 0u);
    y += 20;
}
}  // namespace

void anaw_draw_lists(EeCtx* c, const BattleWinLayout& L, u32 self, u32 unit) {
    // The usable weapons and their mount kinds, then the sort buffers: ids,
    // values and the ids in sorted order.
    constexpr u32 IDS = 0, KINDS = 16, SORT_IDS = 32, SORT_VALUES = SORT_IDS + 4 * SORT_ENTRIES,
                  SORTED = SORT_VALUES + 4 * SORT_ENTRIES, SIZE = SORTED + 4 * SORT_ENTRIES;
    GuestFrame gf(c, SIZE);
    u32 buf = gf.addr();
    // At most seven usable weapons (their list ends with 0xFFFF when shorter).
    s32 n = bwin_callw(c, self, L, L.sobi_buki_jal, unit, buf + IDS, buf + KINDS);

    u16 cls = 0;
    bool known = anaw_analysed(c, L, self, unit, &cls);
    if (!known || cls >= CLASS_HIDDEN) {
        focus(c, self, 6, 8);
        call(c, self, addr_of::FSF_Print, L.at(c, known ? L.anal_hidden_text : L.anal_unknown_text));
        return;
    }
    u32 pilot_rec, vrek_rec;
    {
        GuestFrame rf(c, 12);
        bwin_callw(c, self, L, L.teki_data_jal, unit, rf.addr());
        pilot_rec = ld<u32>(c, rf.addr() + 4);
        vrek_rec = ld<u32>(c, rf.addr() + 8);
    }
    s32 y = 8;

    for (s32 j = 0; j < n; j++) {
        u16 item = ld<u16>(c, buf + IDS + 2 * (u32)j);
        u32 eq = equip_of(c, item);
        if (close_combat(GlbEquipRec::category.get(c, eq)))
            line(c, L, self, CLOSE_COMBAT, GlbItemRec::at(item), GlbEquipRec::chargeNeed.get(c, eq), y);
        preempt(c);
    }

    // Sorts the buffered pairs by value and prints a line per sorted id.
    auto sorted_lines = [&](u32 count, List list, u32 (*rec_of)(u32)) {
        bwin_call(c, self, L, L.SNTANALYSEW_SortList, buf + SORT_IDS, buf + SORT_VALUES, buf + SORTED, count);
        for (u32 j = 0; j < count; j++) {
            u32 id = ld<u32>(c, buf + SORTED + 4 * j);
            line(c, L, self, list, rec_of(id), ld<s32>(c, buf + SORT_VALUES + 4 * j), y);
            preempt(c);
        }
    };
    auto put = [&](u32 k, u32 id, s32 value) {
        st<u32>(c, buf + SORT_IDS + 4 * k, id);
        st<s32>(c, buf + SORT_VALUES + 4 * k, value);
    };

    // Only the first n weapon slots are examined, n the number of usable
    // weapons. A slot whose item number has no item record (0xFFFF for none)
    // is skipped.
    u32 count = 0;
    for (s32 i = 0; i < n; i++) {
        u16 item = GlbEquipEntry::item.get(c, GlbEquipEntry::at(vrek_rec + GlbEnemyVrekRec::equip, (u32)i));
        if (item < GLB_ITEMS) {
            u32 eq = equip_of(c, item);
            if (other_weapon(GlbEquipRec::category.get(c, eq))) put(count++, item, GlbEquipRec::chargeNeed.get(c, eq));
        }
        preempt(c);
    }
    sorted_lines(count, OTHER_WEAPONS, [](u32 id) { return GlbItemRec::at(id); });

    count = 0;
    for (u32 k = 0; k < CHARGES; k++) {
        u16 id = ld<u16>(c, pilot_rec + GlbEnemyPilotRec::charges.off + 2 * k);
        if (id == 0xFFFF) break;
        put(count++, id, GlbChargeRec::cost.get(c, GlbChargeRec::at(id)));
    }
    sorted_lines(count, CHARGE_ATTACKS, [](u32 id) { return GlbChargeRec::at(id); });

    count = 0;
    for (u32 k = 0; k < TECHS; k++) {
        u16 id = ld<u16>(c, pilot_rec + GlbEnemyPilotRec::techs.off + 2 * k);
        if (id == 0xFFFF) break;
        put(count++, id, GlbTechRec::tpCost.get(c, GlbTechRec::at(id)));
    }
    sorted_lines(count, TECHNIQUES, [](u32 id) { return GlbTechRec::at(id); });
}

// SNTANALYSEW_SortList(ids, values, sorted ids, count): a stable insertion
// sort of the pairs by signed value, in place; the ids in that order then go
// to sorted ids.
void SNTANALYSEW_SortList_body(EeCtx* c, const BattleWinLayout& L) {
    (void)L;
    u32 ids = arg(c, 0), values = arg(c, 1), sorted = arg(c, 2);
    s32 count = arg<s32>(c, 3);
    for (s32 j = 1; j < count; j++) {
        for (s32 k = j; k > 0; k--) {
            u32 a = values + 4 * (u32)k, b = a - 4;
            s32 va = ld<s32>(c, a), vb = ld<s32>(c, b);
            if (va >= vb) break;
            st<s32>(c, a, vb);
            st<s32>(c, b, va);
            u32 ia = ids + 4 * (u32)k, ib = ia - 4;
            u32 ta = ld<u32>(c, ia);
            st<u32>(c, ia, ld<u32>(c, ib));
            st<u32>(c, ib, ta);
            preempt(c);
        }
        preempt(c);
    }
    for (s32 j = 0; j < count; j++) st<u32>(c, sorted + 4 * (u32)j, ld<u32>(c, ids + 4 * (u32)j));
}

BWIN_REGISTER(analysis_lists, "the enemy analysis lists", analysis_lists_funcs);
