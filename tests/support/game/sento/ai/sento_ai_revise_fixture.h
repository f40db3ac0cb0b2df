// A fixture for the revision pass: a work area behind the work pointer with
// player records and enemy entries, builders of the entries' weapon and
// charge-attack lists, the commands of a turn table, and the revision's
// constant tables (revise patterns, revise flags, the target rule).
#pragma once
#include <vector>

#include "game/sento/ai/charge_weapons.h"
#include "game/sento/ai/revise_records.h"
#include "support/game/sento/ai/sento_ai_work_fixture.h"

class ReviseFixture : public AiWorkFixture {
protected:
    static constexpr u16 NONE = 0xFFFF;
    u32 w = 0;

    void SetUp() override {
        AiWorkFixture::SetUp();
        w = new_work();
    }

    // Player record k: logic number `index` for unit `unit`.
    void mikata(u32 k, u8 index, u8 unit) {
        u32 m = work_mikata(w, k);
        BlgfMikataRec::index.set(c, m, index);
        BlgfMikataRec::unit.set(c, m, unit);
    }
    // Enemy entry i for enemy slot `slot`; its address.
    u32 entry(u32 i, u8 slot, u16 group = NONE) {
        u32 e = work_entry(w, i);
        BlgfLogicData::slot.set(c, e, slot);
        BlgfLogicData::weaponGroup.set(c, e, group);
        return e;
    }
    u32 command(u32 i) const { return BlgfWork::command(w, i); }

    // Appends an item to weapon list l of entry e.
    void weapon_item(u32 e, u32 l, u16 id, u8 flag) { add_weapon(BlgfLogicData::weapons(e, l), id, flag); }
    static u32 add_item(EeCtx* c, u32 list, u32 item_bytes) {
        s32 n = ld<s32>(c, list);
        st<s32>(c, list, n + 1);
        return list + 4 + item_bytes * (u32)n;
    }
    void add_weapon(u32 list, u16 id, u8 flag) {
        u32 it = add_item(c, list, BlgfWeaponList::ITEM);
        BlgfWeaponItem::id.set(c, it, id);
        BlgfWeaponItem::flag.set(c, it, flag);
    }
    // Appends charge attack `id` to charge list g of entry e, with a
    // weapon sub-list holding {weapon, flag} when weapon is not NONE; the
    // item's address.
    u32 charge_item(u32 e, u32 g, u16 id, u16 weapon = NONE, u8 flag = 0) {
        u32 list = BlgfLogicData::charges(e, g);
        s32 k = ld<s32>(c, list);
        u32 it = add_item(c, list, BlgfChargeList::ITEM);
        BlgfChargeItem::id.set(c, it, id);
        BlgfChargeItem::sublist.set(c, it, weapon == NONE ? (s8)-1 : (s8)k);
        if (weapon != NONE) add_weapon(BlgfChargeList::sublist(list, (u32)k), weapon, flag);
        return it;
    }
    // A logic command.
    void set_command(u32 cmd, u8 kind, u8 target, u16 id, u16 id2, u8 cls = 0, u8 decision = 0) {
        BlgfLogicCommand::kind.set(c, cmd, kind), BlgfLogicCommand::target.set(c, cmd, target);
        BlgfLogicCommand::id.set(c, cmd, id), BlgfLogicCommand::id2.set(c, cmd, id2);
        BlgfLogicCommand::cls.set(c, cmd, cls), BlgfLogicCommand::decision.set(c, cmd, decision);
    }
    std::vector<u8> bytes(u32 addr, u32 n) const {
        std::vector<u8> v;
        for (u32 k = 0; k < n; k++) v.push_back((u8)rd8(c, addr + k));
        return v;
    }

    // Revise pattern p: its ids in order of preference (NONE after them).
    void pattern(u32 p, std::initializer_list<u16> ids) {
        u32 rec = at(S.BlgfRevisePatternTbl) + BlgfRevisePatternRec::SIZE * p;
        u32 k = 0;
        for (u16 id : ids) wr16(c, BlgfRevisePatternRec::id(rec, k++), id);
        for (; k < BlgfRevisePatternRec::IDS; k++) wr16(c, BlgfRevisePatternRec::id(rec, k), NONE);
    }
    // Revise flag record j: charge attack `id`, its conflicts, its flag.
    u32 flag_rec(u32 j) const { return at(S.BlgfReviseFlagTbl) + BlgfReviseFlagRec::SIZE * j; }
    void restricted(u32 j, u16 id, std::initializer_list<u16> conflicts = {}, s16 flag = 0) {
        u32 r = flag_rec(j);
        BlgfReviseFlagRec::flag.set(c, r, flag);
        BlgfReviseFlagRec::id.set(c, r, id);
        u32 k = 0;
        for (u16 z : conflicts) wr16(c, BlgfReviseFlagRec::conflict(r, k++), z);
        for (; k < BlgfReviseFlagRec::CONFLICTS; k++) wr16(c, BlgfReviseFlagRec::conflict(r, k), NONE);
    }
    s16 flag(u32 j) const { return BlgfReviseFlagRec::flag.get(c, flag_rec(j)); }
    // Flag records whose ids no charge attack of a test uses.
    void unrestricted_flags() {
        for (u32 j = 0; j < BlgfReviseFlagRec::COUNT; j++) restricted(j, (u16)(900 + j));
    }

    // The target rule of charge attack `id`: 0 the user, 1 its side,
    // 2 refused (the three outcomes of BLGF_LogicReviseTarget).
    void target_rule(u16 id, int outcome) {
        const Off* labels[] = {&S.BLGF_LogicReviseTarget_30, &S.BLGF_LogicReviseTarget_40,
                               &S.BLGF_LogicReviseTarget_4C};
        wr32(c, at(S.BlgfReviseTargetTbl) + 4 * (id - BLGF_TARGET_RULE_FIRST), fn(*labels[outcome]));
    }

    // Charge-weapon row r: its group and {charge attack, weapon} pairs.
    void charge_weapon_row(u32 r, s16 group, std::initializer_list<std::pair<s16, s16>> pairs) {
        u32 row = at(S.BlgfChargeWeaponTbl) + BlgfChargeWeaponRec::SIZE * r;
        wr16(c, row, (u16)group);
        u32 k = 0;
        for (auto& p : pairs) {
            wr16(c, BlgfChargeWeaponRec::pair_charge(row, k), (u16)p.first);
            wr16(c, BlgfChargeWeaponRec::pair_weapon(row, k), (u16)p.second);
            k++;
        }
        for (; k < BlgfChargeWeaponRec::PAIRS; k++) wr16(c, BlgfChargeWeaponRec::pair_charge(row, k), 0x7FFF);
    }
    // Every row a group no test uses.
    void empty_charge_weapons() {
        for (u32 r = 0; r < BlgfChargeWeaponRec::COUNT; r++) charge_weapon_row(r, 0x7000, {});
    }
};
