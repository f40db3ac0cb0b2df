// The results window over the flow fixture: an experience table of 100 a
// level (a level's total (L - 1) x 100), a learning table whose row r is the
// pilot of character r, texts at the text rows, the information window and
// the fades answering at once, the flag calls of the text layer recorded.
#pragma once
#include <gtest/gtest.h>

#include "support/game/sento/flow/battle_flow_fixture.h"

class ResultsFixture : public FlowFixture {
protected:
    std::vector<s32> down_units;  // Naibu_VrekJyotaiChk answers 1 for these

    void SetUp() override {
        FlowFixture::SetUp();
        if (HasFatalFailure()) return;
        for (u32 lv = 0; lv <= 50; lv++) wr32(c, f(F.SNTEND_exp_table) + 4 * lv, lv ? (lv - 1) * 100 : 0);
        for (u32 i = 0; i < 0x1000 / 2; i++) wr16(c, f(F.SNTEND_learn_table) + 2 * i, 0xFFFF);
        const std::pair<const Off*, const char*> texts[] = {
            {&F.SNTEND_exp_label, "EXP"},          {&F.SNTEND_exp_unit, "pt"},
            {&F.SNTEND_money_label, "GOLD"},       {&F.SNTEND_money_unit, "G"},
            {&F.SNTEND_items_heading, "ITEMS"},    {&F.SNTEND_item_many, "%s x%d"},
            {&F.SNTEND_item_one, "%s"},            {&F.SNTEND_item_none, "%s (full)"},
            {&F.SNTEND_party_money_label, "PURSE"}, {&F.SNTEND_party_money_unit, "g"},
            {&F.SNTEND_name_format, "%s"},         {&F.SNTEND_level_label, "Lv"},
            {&F.SNTEND_down_text, "DOWN"},
        };
        for (auto [row, t] : texts) put_text(f(*row), t);
        for (u32 i = 0; i < 6; i++) {
            wr16(c, f(F.SNTEND_label_prims) + 2 * i, (u16)(969 + 9 * i));
            wr16(c, f(F.SNTEND_band_prims) + 2 * i, (u16)(966 + 9 * i));
        }
        for (u32 m = 0; m < 12; m++) wr16(c, f(F.SNTEND_faces) + 4 * m, (u16)(500 + m));
        answer(F.Naibu_VrekJyotaiChk, 0, [this](EeCtx* c) {
            s32 u = arg<s32>(c, 0);
            if (GlbBattleSlot.get(c, (u32)u) == 0xFF) return ret(c, -1);
            ret(c, std::find(down_units.begin(), down_units.end(), u) != down_units.end() ? 1 : 0);
        });
        for (const Off* r : {&F.INFOW_Open, &F.INFOW_ChangeMessage, &F.INFOW_Close}) answer_value(*r, 0, 0);
        for (const Off* r : {&F.INFOW_IsEnd, &F.fadein_is_end, &F.fadeout_is_end}) answer_value(*r, 0, 1);
        answer_jal_value(F.SNTEND_IsEndLoad_jal, 1);
        fake(
            addr_of::FSF_FlagOn,
            [this](EeCtx* c) {
                fsf.push_back({"FSF_FlagOn", {arg<s32>(c, 0)}, {}, {}});
            },
            "FSF_FlagOn");
        fake(
            addr_of::FSF_FlagOff,
            [this](EeCtx* c) {
                fsf.push_back({"FSF_FlagOff", {arg<s32>(c, 0)}, {}, {}});
            },
            "FSF_FlagOff");
        // The unit data's records of a party slot (the character's name).
        fake(MIKATA, win_fixture_mikata_records, "RpgNaibu_GetMikataData");
        SYS_PadTrg.set(c, 0);
    }

    // A member m in slot order riding character m at a level and experience.
    void seat(std::initializer_list<std::pair<u8, u32>> members) {
        std::vector<u8> slots;
        u8 m = 0;
        for (auto [level, exp] : members) {
            member(m, m, 0, 0, 100);
            pilot_name(m, "P" + std::to_string(m));
            wr8(c, GlbPilotRec::at(m) + 14, level);
            wr32(c, GlbPilotRec::at(m) + 16, exp);
            wr8(c, GlbPilotRec::at(m) + 117, m);
            slots.push_back(m++);
        }
        for (u32 i = 0; i < 6; i++) GlbBattleSlot.set(c, i, i < slots.size() ? slots[i] : 0xFF);
    }
    // What character c learns at a level.
    void learns(u32 chara, u32 level, s16 what) { wr16(c, f(F.SNTEND_learn_table) + 98 * chara + 2 * (level - 2), (u16)what); }

    // Starts the window with these gains; answers the work.
    u32 start(u16 exp, u16 money, std::array<std::pair<u16, u16>, 3> items = {{{0xFFFF, 0}, {0xFFFF, 0}, {0xFFFF, 0}}}) {
        call(c, 0, f(F.SNTEND_Init));
        {
            GuestFrame fr(c, SntEndResult::SIZE);
            u32 rec = fr.addr();
            for (u32 k = 0; k < 3; k++) {
                wr16(c, rec + 4 * k, items[k].first);
                wr16(c, rec + 4 * k + 2, items[k].second);
            }
            wr16(c, rec + 12, money);
            wr16(c, rec + 14, exp);
            call(c, 0, f(F.SNTEND_Start), rec);
            // The record is the caller's: gone once Start returns.
            for (u32 i = 0; i < 16; i++) wr8(c, rec + i, 0xEE);
        }
        return work();
    }
    u32 task() { return ld<u32>(c, f(F.SNTEND_handle)); }
    u32 work() { return SYS_TaskRec::work.get(c, task()); }
    u32 row(u32 i) { return SntEndWork::member(work(), i); }
    u8 level(u32 i) { return SntEndMemberRec::level.get(c, row(i)); }
    s32 next(u32 i) { return SntEndMemberRec::exp_next.get(c, row(i)); }
    u8 levelups(u32 i) { return SntEndMemberRec::levelups.get(c, row(i)); }
    u8 state() { return SntEndWork::state.get(c, work()); }
    void count_exp() { call(c, 0, f(F.SNTEND_CountExp), work()); }
    void count_money() { call(c, 0, f(F.SNTEND_CountMoney), work()); }
};
