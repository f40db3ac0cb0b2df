// A new game's global game data: the clearing of the whole block to its
// start values, the starting money, party member and inventory the
// initial-data load gives, the count of the party units' parts and pieces
// into the inventory, and the two helpers that enter an item in the
// inventory and turn a unit body part into a stocked unit.
//
// The clearing writes field by field; the bytes between the fields and the
// name bytes behind each name's first are reserved and keep what they held.
#include "game/main/core/sys_error.h"
#include "game/title/init_data.h"
#include "game/title/title_funcs.h"

namespace {
using PM = GlbPartyMemberRec;
using SV = GlbStockVrekRec;
using PI = GlbPilotRec;
using V = GlbVrekRec;
using I = GlbItemRec;
using UI = GlbUseItemRec;
using EQ = GlbEquipRec;
using PT = GlbPartsRec;
using T = GlbTechRec;
using CH = GlbChargeRec;
using BS = GlbBattleSetup;
using ES = GlbEnemySlotRec;
using EK = GlbEnemyKindRec;
using EP = GlbEnemyPilotRec;
using EV = GlbEnemyVrekRec;
using E = GlbEquipEntry;

constexpr u16 NONE = 0xFFFF;
constexpr u8 NO_MEMBER = 0xFF;
constexpr s32 START_MONEY = 200;
constexpr u32 INVENTORY_SECTION = 11;
constexpr u32 STOCK_NAME = 18, NAME_END_MARKER = 4, STOCK_COLOURS_CLEARED = 6;
constexpr s16 ENEMY_START_VALUE = 100;

template <class F, class X>
void fill(EeCtx* c, const F& f, u32 rec, u32 n, X v) {
    for (u32 i = 0; i < n; i++) f.set(c, rec, i, v);
}

void clear_inventory_and_party(EeCtx* c) {
    GlbMoney.set(c, 0);
    for (u32 i = 0; i < GLB_ITEMS; i++) {
        GlbInventoryItem.set(c, i, NONE);
        GlbInventoryNum.set(c, i, 0);
    }
    for (u32 n = GLB_SLOTS; n-- > 0;) GlbBattleSlot.set(c, n, NO_MEMBER);
    GlbVehicle.set(c, 0);
    for (u32 m = 0; m < PM::COUNT; m++) {
        u32 r = PM::at(m);
        PM::chara.set(c, r, NO_MEMBER);
        PM::charge.set(c, r, 0);
        PM::tp.set(c, r, 0);
        PM::hp.set(c, r, 0);
        PM::charJyotai.set(c, r, 0);
        PM::vrekJyotai.set(c, r, 0);
    }
}

void clear_characters(EeCtx* c) {
    for (u32 s = 0; s < SV::COUNT; s++) {
        u32 r = SV::at(s);
        SV::name.set(c, r, 0);
        fill(c, SV::levels, r, 3, (u8)0);
        SV::charge.set(c, r, 0);
        SV::maxHp.set(c, r, 0), SV::melee.set(c, r, 0), SV::shooting.set(c, r, 0);
        SV::armour.set(c, r, 0), SV::speed.set(c, r, 0);
        fill(c, SV::parts, r, 10, NONE);
        fill(c, SV::colours, r, 11, (u8)0);
        SV::abilities.set(c, r, 0);
        SV::unitWord.set(c, r, 0);
    }
    for (u32 p = 0; p < PI::COUNT; p++) {
        u32 r = PI::at(p);
        PI::name.set(c, r, 0);
        PI::level.set(c, r, 0);
        PI::animVariant.set(c, r, 0);
        PI::exp.set(c, r, 0);
        PI::maxTp.set(c, r, 0), PI::melee.set(c, r, 0), PI::shooting.set(c, r, 0);
        PI::reaction.set(c, r, 0), PI::intelligence.set(c, r, 0), PI::spirit.set(c, r, 0);
        fill(c, PI::techs, r, 28, NONE);
        fill(c, PI::charges, r, 14, NONE);
        PI::growthType.set(c, r, 0);
        PI::learnType.set(c, r, 0);
        PI::flags.set(c, r, 0);
    }
    for (u32 u = 0; u < V::COUNT; u++) {
        u32 r = V::at(u);
        V::name.set(c, r, 0);
        fill(c, V::levels, r, 3, (u8)0);
        V::charge.set(c, r, 0);
        V::maxHp.set(c, r, 0), V::melee.set(c, r, 0), V::shooting.set(c, r, 0);
        V::armour.set(c, r, 0), V::speed.set(c, r, 0);
        // The six {position, item} entries and their six {column, row}.
        for (u32 h = V::equip; h < V::parts.off; h += 2) st<u16>(c, r + h, 0);
        V::gridW.set(c, r, 0);
        V::gridH.set(c, r, 0);
        fill(c, V::parts, r, 10, NONE);
        fill(c, V::colours, r, 11, (u8)0);
        V::abilities.set(c, r, 0);
        V::unitWord.set(c, r, 0);
    }
}

void clear_master_tables(EeCtx* c) {
    for (u32 i = 0; i < I::COUNT; i++) {
        u32 r = I::at(i);
        I::name.set(c, r, 0);
        I::iconKind.set(c, r, 0);
        I::itemClass.set(c, r, 0);
        I::index.set(c, r, 0);
        I::price.set(c, r, 0);
    }
    for (u32 u = 0; u < UI::COUNT; u++) {
        u32 r = UI::at(u);
        UI::useKind.set(c, r, 0), UI::itemKind.set(c, r, 0), UI::targetKind.set(c, r, 0);
        fill(c, UI::effect, r, 2, (u8)0);
        UI::usedUp.set(c, r, 0);
    }
    for (u32 q = 0; q < EQ::COUNT; q++) {
        u32 r = EQ::at(q);
        EQ::chargeNeed.set(c, r, 0);
        EQ::power.set(c, r, 0);
        EQ::hitChance.set(c, r, 0), EQ::critBonus.set(c, r, 0);
        EQ::addedAilment.set(c, r, 0), EQ::addedChance.set(c, r, 0);
        fill(c, EQ::paramChange, r, 3, (s16)0);
        EQ::mountKind.set(c, r, 0), EQ::category.set(c, r, 0);
        EQ::pieceWord.set(c, r, 0);
        EQ::weaponDisplay.set(c, r, 0);
        fill(c, EQ::value, r, 2, (u16)0);
        EQ::hits.set(c, r, 0), EQ::hitsPerGroup.set(c, r, 0);
        EQ::shape.set(c, r, 0);
    }
    for (u32 p = 0; p < PT::COUNT; p++) {
        u32 r = PT::at(p);
        PT::kind.set(c, r, 0), PT::size.set(c, r, 0);
        PT::hp.set(c, r, 0);
        PT::charge.set(c, r, 0);
        PT::melee.set(c, r, 0), PT::shooting.set(c, r, 0), PT::armour.set(c, r, 0), PT::speed.set(c, r, 0);
        PT::equipItem.set(c, r, NONE);
        PT::abilities.set(c, r, 0);
    }
    for (u32 t = 0; t < T::COUNT; t++) {
        u32 r = T::at(t);
        T::name.set(c, r, 0);
        T::tpCost.set(c, r, 0);
        T::kind.set(c, r, 0xFF);
        T::techKind.set(c, r, 0), T::targetKind.set(c, r, 0);
        fill(c, T::effects, r, 3, (u8)0xFF);
        T::statusKind.set(c, r, 0), T::param.set(c, r, 0), T::amountKind.set(c, r, 0);
    }
    for (u32 k = 0; k < CH::COUNT; k++) {
        u32 r = CH::at(k);
        CH::name.set(c, r, 0);
        CH::cost.set(c, r, 0);
        CH::kind.set(c, r, 0xFF);
        CH::chargeKind.set(c, r, 0), CH::targetKind.set(c, r, 0);
        fill(c, CH::effects, r, 3, (u8)0xFF);
        CH::applyKind.set(c, r, 0), CH::evadeClass.set(c, r, 0), CH::param.set(c, r, 0);
        CH::power.set(c, r, 0);
    }
}

// The battle set-up and the enemy tables. The enemy slots' byte +9 and the
// set-up's byte after the battle flag are not written.
void clear_battle_and_enemies(EeCtx* c) {
    u32 b = BS::ADDR;
    BS::enemyNo.set(c, b, 4, NONE);
    BS::escapeLock.set(c, b, 0);
    BS::stage.set(c, b, 0);
    BS::kind.set(c, b, 0);
    for (u32 n = 0; n < 4; n++) BS::enemyNo.set(c, b, n, NONE);
    for (u32 s = 0; s < ES::COUNT; s++) {
        u32 r = ES::at(s);
        ES::enemyNo.set(c, r, NONE);
        ES::tp.set(c, r, 0);
        ES::hp.set(c, r, 0);
        ES::charge.set(c, r, 0);
        ES::charJyotai.set(c, r, 0);
        ES::vrekJyotai.set(c, r, 0);
    }
    for (u32 n = 0; n < EK::COUNT; n++) {
        u32 r = EK::at(n);
        EK::kind.set(c, r, 0), EK::vrekNo.set(c, r, 0), EK::pilotNo.set(c, r, 0);
        EK::dropA.set(c, r, NONE), EK::dropB.set(c, r, NONE);
        EK::dropRateA.set(c, r, 0), EK::dropRateB.set(c, r, 0);
        EK::exp.set(c, r, 0), EK::money.set(c, r, 0);
        EK::gaugeSelf.set(c, r, 0), EK::chargeMode.set(c, r, 0), EK::targetRule.set(c, r, 0);
        EK::behaviour.set(c, r, 0);
    }
    for (u32 p = 0; p < EP::COUNT; p++) {
        u32 r = EP::at(p);
        EP::name.set(c, r, 0);
        EP::animVariant.set(c, r, 0);
        EP::maxTp.set(c, r, 0);
        EP::melee.set(c, r, 0), EP::shooting.set(c, r, 0), EP::reaction.set(c, r, 0);
        EP::intelligence.set(c, r, 0), EP::spirit.set(c, r, 0);
        fill(c, EP::techs, r, 28, NONE);
        fill(c, EP::charges, r, 14, NONE);
    }
    // An enemy unit's byte +18, its value +32 and its entries' items keep
    // what they held.
    for (u32 v = 0; v < EV::COUNT; v++) {
        u32 r = EV::at(v);
        EV::name.set(c, r, 0);
        EV::maxHp.set(c, r, 0);
        EV::startCharge.set(c, r, 0);
        EV::melee.set(c, r, ENEMY_START_VALUE), EV::shooting.set(c, r, ENEMY_START_VALUE);
        EV::armour.set(c, r, ENEMY_START_VALUE), EV::speed.set(c, r, ENEMY_START_VALUE);
        for (u32 e = 0; e < E::COUNT; e++) E::pos.set(c, E::at(r + EV::equip, e), NONE);
        fill(c, EV::parts, r, 10, NONE);
        fill(c, EV::colours, r, 11, (u8)0);
        EV::abilities.set(c, r, 0);
        EV::unitWord.set(c, r, 0);
    }
}

template <class X>
void fill_global(EeCtx* c, const Global<X>& g, u32 n, X v) {
    for (u32 i = 0; i < n; i++) g.set(c, i, v);
}

void clear_flag_area(EeCtx* c) {
    GlbPlayHour.set(c, 0), GlbPlayMin.set(c, 0), GlbPlaySec.set(c, 0);
    fill_global(c, GlbEnemyMet, EV::COUNT, (u8)0);
    // The byte at 0x1FFF572 is the low byte of the kept map entry, whose
    // high byte is the message speed set next.
    GlbFlag571.set(c, 0), st<u8>(c, GlbMapKeepEntry.addr, 0);
    GlbMsgSpeed.set(c, 1);
    GlbShortcutKey.set(c, 0, 0), GlbShortcutKey.set(c, 1, 0), GlbShortcutKey.set(c, 2, 3);
    GlbCursorMemory.set(c, 1);
    GlbSoundMode.set(c, 0);
    GlbMapNo.set(c, 0);
    fill_global(c, GlbMapPos, 3, 0.0f);
    fill_global(c, GlbMapDir, 3, 0.0f);
    fill_global(c, GlbShipPlace, 6, 0.0f);
    GlbSmallMapOn.set(c, 1);
    GAME_ModeNow.set(c, 0), GAME_ModeNext.set(c, 0);
    GlbMapChangeReq.set(c, 0), GlbMapChangeKind.set(c, 0);
    fill_global(c, GlbEventWords, 175, 0u);
    GlbMapEntryNo.set(c, 0), GlbKeptEntranceNo.set(c, 0), GlbMapEntranceNo.set(c, 0);
    fill_global(c, GlbMapSound, 2, -1);
    fill_global(c, GlbMapTarget, 683, (u8)1);
    GlbTownSelectBits.set(c, 0), GlbFGMapPlaceBits.set(c, 0);
    fill_global(c, GlbMapVisitBits, 27 * 3, 0u);
    GlbFlagC78.set(c, 0);
    fill_global(c, GlbSubCursor, 6, (s8)0);
    fill_global(c, GlbBattleCmdCursor, 12, (u8)0);
    for (const Global<u16>* g : {&GlbBattleListCursorA, &GlbBattleListCursorB, &GlbBattleListCursorC,
                                 &GlbBattleListCursorD})
        fill_global(c, *g, 12, (u16)0);
    GlbItemListTop.set(c, 0), GlbItemListCursor.set(c, 0);
    for (u32 m = 0; m < GlbTechListMemory::COUNT; m++)
        GlbTechListMemory::top.set(c, GlbTechListMemory::at(m), 0), GlbTechListMemory::cursor.set(c, GlbTechListMemory::at(m), 0);
    fill_global(c, GlbSelectCursorPairs, 8, (u16)0);
    GlbFlagD18.set(c, 0);
    GlbEncountRate.set(c, 100);
    GlbEncountTime.set(c, 0);
    GlbEncountDist.set(c, 100);
    fill_global(c, GlbMapFlags, 4, (u8)0);
    GlbEventFlagBits.set(c, 1);
    GlbFGMapMarkBits.set(c, 0);
    GLB_SaveIdent.set(c, 0, 0xFF);
    for (u32 i = 1; i < 7; i++) GLB_SaveIdent.set(c, i, 0);
    fill_global(c, GlbStateWords, 3, 0u);
}

// Member record 0 is character 0 with its unit's starting charge and
// maximum HP and its pilot's maximum TP.
void start_party_member(EeCtx* c) {
    u32 m = PM::at(0), u = V::at(0);
    PM::chara.set(c, m, 0);
    PM::charge.set(c, m, (s8)V::charge.get(c, u));
    PM::hp.set(c, m, V::maxHp.get(c, u));
    PM::tp.set(c, m, PI::maxTp.get(c, PI::at(0)));
}
}  // namespace

void GLB_InitGlbData_body(EeCtx* c, const TitleLayout&) {
    clear_inventory_and_party(c);
    clear_characters(c);
    clear_master_tables(c);
    clear_battle_and_enemies(c);
    clear_flag_area(c);
}

// Counts what the party's units carry into the inventory: each unit's
// parts (slots 1, 2 and 6-9 only when filled) and its mounted pieces that
// count as held items.
void GLB_StartGameData_body(EeCtx* c, const TitleLayout& L) {
    u32 self = L.at(c, L.GLB_StartGameData);
    start_party_member(c);
    for (u32 m = 0; m < PM::COUNT; m++) {
        u8 ch = PM::chara.get(c, PM::at(m));
        if (ch == NO_MEMBER || !glb_record_ok<V>(ch, "unit")) continue;
        u32 u = V::at(ch);
        for (u32 s = 0; s < 10; s++) {
            u16 part = V::parts.get(c, u, s);
            bool tested = s == 1 || s == 2 || s >= 6;
            if (tested && part == NONE) continue;
            title_call(c, self, L, L.GLB_AddItem, (u32)part, 1u);
        }
        for (u32 e = 0; e < E::COUNT; e++) {
            u32 en = E::at(u + V::equip, e);
            if (E::pos.get(c, en) == NONE) continue;
            u16 item = E::item.get(c, en);
            if (title_call(c, self, L, L.GLB_CheckItemAdd, (u32)item) == 1)
                title_call(c, self, L, L.GLB_AddItem, (u32)item, 1u);
        }
    }
}

// Money, the first battle slot and the starting inventory of the file's
// last section: {item, count} pairs up to an item of -1. A list whose end
// lies past the loaded file stops the game naming the file rather than
// taking whatever follows it in memory as items.
void GLB_SetStartGameItem_body(EeCtx* c, const TitleLayout& L) {
    u32 self = L.at(c, L.GLB_SetStartGameItem);
    u32 file = arg(c, 0);
    GlbMoney.set(c, START_MONEY);
    GlbVehicle.set(c, 0);
    GlbBattleSlot.set(c, 0, 0);
    u64 bytes = glb_init_file_bytes(c, self, file);
    u32 p = title_call<u32>(c, self, L, L.GLB_GetInitDataSection, file, INVENTORY_SECTION);
    auto within = [&](u32 n) {
        u64 end = (u64)(u32)(p - file) + n;
        if (end > bytes)
            rt_fatal(c, "initial-data file %u: the starting items run past the loaded file's %llu bytes",
                     GLB_INIT_DATA_FILE, (unsigned long long)bytes);
        return p;
    };
    for (s16 item = ld<s16>(c, within(2)); item != -1; item = ld<s16>(c, within(2))) {
        s16 count = ld<s16>(c, within(4) + 2);
        p += 4;
        title_call(c, self, L, L.GLB_AddItem, (u32)(u16)item, (u32)(s32)count);
        title_call(c, self, L, L.GLB_AddStockVrek, (u32)(u16)item);
        preempt(c);
    }
}

void GLB_SetStartPartyMember_body(EeCtx* c, const TitleLayout&) { start_party_member(c); }

// Enters the item in the inventory list (where it is, else at the first
// free entry) and adds to its count modulo 256, without the play rules'
// cap. An item number past the item table (an empty part slot's 0xFFFF)
// has no count to raise and is ignored.
void GLB_AddItem_body(EeCtx* c, const TitleLayout&) {
    u16 item = arg<u16>(c, 0);
    s16 count = arg<s16>(c, 1);
    if (item >= GLB_ITEMS) return;
    for (u32 i = 0; i < GLB_ITEMS; i++) {
        u16 held = GlbInventoryItem.get(c, i);
        if (held == item) break;
        if (held == NONE) {
            GlbInventoryItem.set(c, i, item);
            break;
        }
    }
    GlbInventoryNum.set(c, item, (u8)(GlbInventoryNum.get(c, item) + count));
}

// A unit body part (an item of class 2 whose part is of kind 0) becomes a
// unit in the lowest free stock record, named after the item up to the
// name-end marker and given the body's values.
void GLB_AddStockVrek_body(EeCtx* c, const TitleLayout& L) {
    u32 self = L.at(c, L.GLB_AddStockVrek);
    u16 item = arg<u16>(c, 0);
    if (item >= GLB_ITEMS) return;
    u32 it = I::at(item);
    if (I::itemClass.get(c, it) != 2) return;
    u16 idx = I::index.get(c, it);
    if (!glb_record_ok<PT>(idx, "part")) return;
    u32 part = PT::at(idx);
    if (PT::kind.get(c, part) != 0) return;
    u32 s = 0;
    while (s < SV::COUNT && SV::parts.get(c, SV::at(s), 0) != NONE) s++;
    if (s == SV::COUNT) sys_error2(c, self, L.at(c, L.stock_full_text));
    u32 r = SV::at(s);
    u32 marker = L.at(c, L.stock_name_end);
    for (u32 j = 0; j < STOCK_NAME; j++) {
        if (call<s32>(c, self, libc::strncmp, it + j, marker, NAME_END_MARKER) == 0) {
            SV::name.set(c, r, j, 0);
            break;
        }
        SV::name.set(c, r, j, I::name.get(c, it, j));
    }
    fill(c, SV::levels, r, 3, (u8)0);
    SV::charge.set(c, r, PT::charge.get(c, part));
    SV::maxHp.set(c, r, PT::hp.get(c, part));
    SV::melee.set(c, r, PT::melee.get(c, part));
    SV::shooting.set(c, r, PT::shooting.get(c, part));
    SV::armour.set(c, r, PT::armour.get(c, part));
    SV::speed.set(c, r, PT::speed.get(c, part));
    SV::parts.set(c, r, 0, item);
    for (u32 k = 1; k < 10; k++) SV::parts.set(c, r, k, NONE);
    fill(c, SV::colours, r, STOCK_COLOURS_CLEARED, (u8)0);
    SV::abilities.set(c, r, PT::abilities.get(c, part));
    SV::unitWord.set(c, r, 0);
}

TITLE_REGISTER(new_game, "a new game's set-up of the global game data", new_game_funcs);
