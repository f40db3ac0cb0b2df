// Target selection's fixture: three front-line units, the enemy display
// index table filled as MakeTekiHenkanIdxTbl would, the front-line
// window's selection marks and the presentation's cursors recorded as the
// lists they were given, and the candidate tests answering from a set of
// valid units.
#pragma once
#include <set>

#include "support/game/sento/windows/battle_win_fixture.h"

class TgtSelFixture : public BattleWinFixture {
protected:
    std::vector<std::vector<u8>> marks, cursors;  // each call's list, without its terminator
    std::set<u32> valid;                          // units the candidate tests accept

    void SetUp() override {
        BattleWinFixture::SetUp();
        if (HasFatalFailure()) return;
        party({0, 1, 2, 3, 0xFF, 0xFF});
        enemies({6, 7, 8});
        auto list = [this](u32 at) {
            std::vector<u8> l;
            for (u32 i = 0; i < 16 && rd8(c, at + i) != 0xFF; i++) l.push_back(rd8(c, at + i));
            return l;
        };
        fake(at(W.SNTZENEIW_SetSelectMark), [this, list](EeCtx* c) { marks.push_back(list(arg(c, 0))); },
             "SNTZENEIW_SetSelectMark");
        answer(W.cursor_disp_jal, [this, list](EeCtx* c) { cursors.push_back(list(arg(c, 0))); });
        // The weapon, technique and charge tests take (user, target, id),
        // the item test (target, id).
        auto test = [this](int target_arg) {
            return [this, target_arg](EeCtx* c) { ret(c, valid.count(arg(c, target_arg)) ? 0 : -1); };
        };
        answer(W.buki_taisho_jal, test(1));
        answer(W.item_taisho_jal, test(0));
        answer(W.tech_taisho_jal, test(1));
        answer(W.charge_taisho_jal, test(1));
    }

    // The enemies present, in display order (slot n holds entry n's unit).
    void enemies(std::initializer_list<u8> units) {
        no_enemies();
        u32 i = 0;
        for (u8 u : units) {
            enemy(i, (u16)(10 + i), 100);
            wr8(c, w(W.TekiHenkanIdxTbl) + i++, u);
        }
        for (; i < 5; i++) wr8(c, w(W.TekiHenkanIdxTbl) + i, 0xFF);
    }

    u32 handle() { return ld<u32>(c, w(W.SNTTGTSEL_TaskHandle)); }
    u32 work() { return bwin::task_work(c, handle()); }
    s8 cursor() { return (s8)rd8(c, work() + 1); }
    void start(u32 user, u32 cmd, u32 id) { call(c, 0, at(W.SNTTGTSEL_Start), user, cmd, id); }
    void end() { call(c, 0, at(W.SNTTGTSEL_End)); }
    // GetData's state and list (without its terminator).
    std::pair<s32, std::vector<u8>> data() {
        u32 st_at = PARTS + 0xE00, list = PARTS + 0xE10;
        for (u32 i = 0; i < 16; i++) wr8(c, list + i, 0xEE);
        wr32(c, st_at, 0xEEEEEEEE);
        call(c, 0, at(W.SNTTGTSEL_GetData), st_at, list);
        std::vector<u8> l;
        u32 i = 0;
        for (; i < 12 && rd8(c, list + i) != 0xFF; i++) l.push_back(rd8(c, list + i));
        EXPECT_EQ(rd8(c, list + i), 0xFF) << "the list ends with 0xFF";
        return {ld<s32>(c, st_at), l};
    }
    void pad(u16 rep, u16 trg) {
        SYS_PadRep.set(c, rep);
        SYS_PadTrg.set(c, trg);
    }
    // The item, technique and charge records' target kinds.
    void item_kind(u32 item, u32 use, u8 kind) {
        wr16(c, GlbItemRec::at(item) + 32, (u16)use);
        wr8(c, GlbUseItemRec::at(use) + 2, kind);
    }
    void tech_kind(u32 tech, u8 kind) { wr8(c, GlbTechRec::at(tech) + 27, kind); }
    void charge_kind(u32 id, u8 kind) { wr8(c, GlbChargeRec::at(id) + 27, kind); }
};
