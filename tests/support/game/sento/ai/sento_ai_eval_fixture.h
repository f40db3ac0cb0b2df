// A fixture for the enemy evaluation and its candidate lists: fakes of the
// queries the list builders ask (weapon class by kind, technique and charge
// groups by id, the charge history, the target mode) and of the unit tests
// they make, driven by maps; helpers that put weapons, techniques and charge
// attacks into the global game data.
#pragma once
#include <map>
#include <set>
#include <vector>

#include "game/sento/ai/ai_records.h"
#include "support/game/sento/sento_fixture.h"

class AiEvalFixture : public SentoFixture {
protected:
    struct Group {
        s32 group;
        s32 kind = -1;  // -1: the query reports no effect kind
        s32 cls = -1;   // a charge group's weapon class
    };
    std::map<u32, s32> weapon_class;  // BLGF_QueryWeapon by kind; -1 unless set
    std::map<u16, Group> tech_group, charge_group;  // group -1 unless set
    std::set<u16> used_charges;                     // BLGF_QueryHistoryCharge mode 0 answers 1
    bool tech_command = true, charge_command = true;
    std::set<u16> tech_barred, charge_barred;       // the Shiyo checks answer -1
    std::set<std::pair<u16, u16>> delivers;         // (weapon, charge attack) pairs ChargeBukiChk accepts

    void SetUp() override {
        SentoFixture::SetUp();
        fake(fn(S.BLGF_QueryWeapon), [this](EeCtx* c) {
            auto it = weapon_class.find(arg<u32>(c, 0));
            ret(c, it == weapon_class.end() ? -1 : it->second);
        }, "BLGF_QueryWeapon");
        fake(fn(S.BLGF_QueryTechnicGroup), [this](EeCtx* c) {
            auto it = tech_group.find(arg<u16>(c, 0));
            if (it == tech_group.end()) return ret(c, -1);
            if (it->second.kind >= 0 && arg<u32>(c, 1)) st<s32>(c, arg<u32>(c, 1), it->second.kind);
            ret(c, it->second.group);
        }, "BLGF_QueryTechnicGroup");
        fake(fn(S.BLGF_QueryChargeGroup), [this](EeCtx* c) {
            auto it = charge_group.find(arg<u16>(c, 0));
            st<s32>(c, arg<u32>(c, 2), it == charge_group.end() ? -1 : it->second.cls);
            if (it == charge_group.end()) return ret(c, -1);
            if (it->second.kind >= 0 && arg<u32>(c, 1)) st<s32>(c, arg<u32>(c, 1), it->second.kind);
            ret(c, it->second.group);
        }, "BLGF_QueryChargeGroup");
        fake(fn(S.BLGF_QueryHistoryCharge), [this](EeCtx* c) {
            ret(c, arg<s32>(c, 2) == 0 && used_charges.count(arg<u16>(c, 1)) ? 1 : 0);
        }, "BLGF_QueryHistoryCharge");
        // Area code 1 reaches a whole side, any other one unit.
        fake(fn(S.BLGF_GetTarget), [](EeCtx* c) { ret(c, arg<s32>(c, 0) == 1 ? 2 : 1); }, "BLGF_GetTarget");
        fake(fn(S.SentoNaibu_TechCmdChk), [this](EeCtx* c) { ret(c, tech_command ? 0 : -1); }, "TechCmdChk");
        fake(fn(S.SentoNaibu_TechShiyoChk), [this](EeCtx* c) {
            ret(c, tech_barred.count(arg<u16>(c, 1)) ? -1 : 0);
        }, "TechShiyoChk");
        fake(fn(S.SentoNaibu_ChargeCmdChk), [this](EeCtx* c) { ret(c, charge_command ? 0 : -1); }, "ChargeCmdChk");
        fake(fn(S.SentoNaibu_ChargeShiyoChk), [this](EeCtx* c) {
            ret(c, charge_barred.count(arg<u16>(c, 1)) ? -1 : 0);
        }, "ChargeShiyoChk");
        fake(fn(S.SentoNaibu_ChargeBukiChk), [this](EeCtx* c) {
            ret(c, delivers.count({arg<u16>(c, 1), arg<u16>(c, 2)}) ? 0 : -1);
        }, "ChargeBukiChk");
    }

    // A logic entry of enemy slot `slot` with charge gauge `gauge`, in scratch.
    u32 entry(u8 slot = 0, s8 gauge = 0) {
        u32 e = scratch(BlgfLogicData::SIZE);
        BlgfLogicData::slot.set(c, e, slot);
        BlgfLogicData::charge.set(c, e, gauge);
        return e;
    }
    // Equipment entry k of enemy Vrek v: item `item` an equipment piece whose
    // GlbEquipRec (index = item) has weapon kind `kind` and charge need `need`.
    void weapon(u16 v, u32 k, u16 item, u8 kind, u8 need, u16 pos = 0, u8 item_class = 1) {
        u32 slot = GlbEquipEntry::at(GlbEnemyVrekRec::at(v) + GlbEnemyVrekRec::equip, k);
        GlbEquipEntry::item.set(c, slot, item);
        GlbEquipEntry::pos.set(c, slot, pos);
        GlbItemRec::itemClass.set(c, GlbItemRec::at(item), item_class);
        GlbItemRec::index.set(c, GlbItemRec::at(item), item);
        GlbEquipRec::category.set(c, GlbEquipRec::at(item), kind);
        GlbEquipRec::chargeNeed.set(c, GlbEquipRec::at(item), need);
    }
    void no_weapons(u16 v) {
        for (u32 k = 0; k < GlbEquipEntry::COUNT; k++)
            GlbEquipEntry::item.set(c, GlbEquipEntry::at(GlbEnemyVrekRec::at(v) + GlbEnemyVrekRec::equip, k), 0xFFFF);
    }
    // Pilot p's techniques (the rest of the 28 none), and their costs.
    void techs(u16 p, std::vector<std::pair<u16, u8>> list) {
        u32 r = GlbEnemyPilotRec::at(p);
        for (u32 k = 0; k < 28; k++) GlbEnemyPilotRec::techs.set(c, r, k, k < list.size() ? list[k].first : 0xFFFF);
        for (auto [t, cost] : list) GlbTechRec::tpCost.set(c, GlbTechRec::at(t), cost);
    }
    // Pilot p's charge attacks (the rest of the 14 none), and their needs.
    void charges(u16 p, std::vector<std::pair<u16, u8>> list) {
        u32 r = GlbEnemyPilotRec::at(p);
        for (u32 k = 0; k < 14; k++) GlbEnemyPilotRec::charges.set(c, r, k, k < list.size() ? list[k].first : 0xFFFF);
        for (auto [a, need] : list) GlbChargeRec::cost.set(c, GlbChargeRec::at(a), need);
    }

    // The ids of a list's items in order, and its count.
    template <class List, class Item>
    std::vector<u32> ids(u32 list) {
        std::vector<u32> v;
        s32 n = List::count.get(c, list);
        for (s32 i = 0; i < n && i < 16; i++) v.push_back(Item::id.get(c, List::item(list, (u32)i)));
        return v;
    }
    std::vector<u32> weapon_list_ids(u32 list) { return ids<BlgfWeaponList, BlgfWeaponItem>(list); }
    std::vector<u32> weapon_ids(u32 e, u32 l) { return ids<BlgfWeaponList, BlgfWeaponItem>(BlgfLogicData::weapons(e, l)); }
    std::vector<u32> tech_ids(u32 e, u32 g) { return ids<BlgfTechList, BlgfTechItem>(BlgfLogicData::techs(e, g)); }
    std::vector<u32> charge_ids(u32 e, u32 g) { return ids<BlgfChargeList, BlgfChargeItem>(BlgfLogicData::charges(e, g)); }
};
