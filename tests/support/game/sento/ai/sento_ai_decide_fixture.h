// A work area for the pickers and deciders: the work pointer set, entries
// with lists filled by small builders, and the functions they call faked
// with a log of the calls.
#pragma once
#include <string>
#include <vector>

#include "support/game/sento/ai/sento_ai_work_fixture.h"

class DecideFixture : public AiWorkFixture {
protected:
    u32 w = 0;
    std::vector<std::string> log;

    void SetUp() override {
        AiWorkFixture::SetUp();
        w = new_work();
    }
    u32 entry(u32 i) { return work_entry(w, i); }
    u32 command(u32 i) {
        u32 cmd = BlgfWork::command(w, i);
        BlgfLogicCommand::reset(c, cmd);
        return cmd;
    }
    // Items of the entry's lists.
    void weapon(u32 e, u32 l, u16 id, s8 need, u8 flag = 0) {
        u32 list = BlgfLogicData::weapons(e, l);
        s32 k = BlgfWeaponList::count.get(c, list);
        u32 it = BlgfWeaponList::item(list, (u32)k);
        BlgfWeaponItem::id.set(c, it, id), BlgfWeaponItem::chargeNeed.set(c, it, need), BlgfWeaponItem::flag.set(c, it, flag);
        BlgfWeaponList::count.set(c, list, k + 1);
    }
    void tech(u32 e, u32 g, u16 id, u8 mode = 1) {
        u32 list = BlgfLogicData::techs(e, g);
        s32 k = BlgfTechList::count.get(c, list);
        u32 it = BlgfTechList::item(list, (u32)k);
        BlgfTechItem::id.set(c, it, id), BlgfTechItem::targetMode.set(c, it, mode);
        BlgfTechList::count.set(c, list, k + 1);
    }
    void charge(u32 e, u32 g, u16 id, s8 need, u8 mode = 1, s8 sub = -1) {
        u32 list = BlgfLogicData::charges(e, g);
        s32 k = BlgfChargeList::count.get(c, list);
        u32 it = BlgfChargeList::item(list, (u32)k);
        BlgfChargeItem::id.set(c, it, id), BlgfChargeItem::chargeNeed.set(c, it, need);
        BlgfChargeItem::targetMode.set(c, it, mode), BlgfChargeItem::sublist.set(c, it, sub);
        BlgfChargeList::count.set(c, list, k + 1);
    }
    // A fake at a row's function that logs "name(a,b,...)" with the
    // arguments at the positions `shown` and answers `answer(c)`.
    void logged(const Off& row, const char* name, std::vector<int> shown, std::function<s32(EeCtx*)> answer) {
        fake(fn(row), [this, name, shown, answer](EeCtx* c) {
            std::string s = name;
            s += "(";
            for (size_t k = 0; k < shown.size(); k++) s += (k ? "," : "") + std::to_string(arg<s32>(c, shown[k]));
            log.push_back(s + ")");
            ret(c, answer(c));
        }, name);
    }
};
