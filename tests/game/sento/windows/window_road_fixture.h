// The battle windows together on the battle fixture, every window body real:
// the overlay tables of the front-line, escort, status, enemy and
// information windows, the command menu and the selection lists filled as
// the battle image holds them (battle_win_data.h), a party of three front-line units and
// three escorts, three enemies, and the unit data answering from the global
// game data. Only the other battle modules' call words and the main
// executable's text and prim functions are the fixture's fakes.
#pragma once
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "game/main/core/glb_data.h"
#include "support/game/sento/windows/battle_win_fixture.h"
#include "support/game/sento/windows/battle_win_data.h"

class WindowRoadFixture : public BattleWinFixture {
protected:
    static constexpr u8 CHARA0 = 10;  // member m flies character 10 + m
    static constexpr const s32 (&LIST_PRIM)[4] = BATTLE_LIST_PRIM;
    // The Vrek status codes each party member's unit reports.
    std::map<u32, std::vector<u8>> vrek_codes;

    void SetUp() override {
        BattleWinFixture::SetUp();
        if (HasFatalFailure()) return;
        party({0, 1, 2, 3, 4, 5});
        for (u32 m = 0; m < 6; m++) {
            member(m, (u8)(CHARA0 + m), (s8)m, 50, 800);
            pilot_name(CHARA0 + m, "Pilot" + std::to_string(m));
        }
        no_enemies();
        for (u32 s = 0; s < 3; s++) {
            enemy(s, (u16)(20 + s), 900);
            u32 k = GlbEnemyKindRec::at(20 + s);
            wr16(c, k + 0, 3), wr16(c, k + 2, (u16)(20 + s)), wr16(c, k + 4, (u16)(20 + s));
            put_text(GlbEnemyVrekRec::at(20 + s), "E" + std::to_string(s));
        }
        unit_data();
        // The windows' data as the battle image holds them; the command
        // menu's shortcuts and cursor memory in the game data.
        struct FixtureSink : WinDataSink {
            WindowRoadFixture& f;
            explicit FixtureSink(WindowRoadFixture& f) : f(f) {}
            u32 at(const Off& row) override { return f.w(row); }
            void put8(u32 a, u8 v) override { wr8(f.c, a, v); }
            void address(u32 a, u32 target) override { wr32(f.c, a, target); }
        } sink(*this);
        battle_win_data(sink, W, I(0), PARTS + 0x10000);
        GlbShortcutKey.set(c, 0, 0), GlbShortcutKey.set(c, 1, 0), GlbShortcutKey.set(c, 2, 3);
        GlbCursorMemory.set(c, 0);
    }

    // A pad word for one frame: held (auto-repeat) and newly pressed.
    void pad(u16 rep, u16 trg) {
        SYS_PadRep.set(c, rep);
        SYS_PadTrg.set(c, trg);
    }
    template <class R = s32, class... A>
    R run(const Off& fn, A... args) {
        return call<R>(c, 0, at(fn), (u32)args...);
    }
    // A window's GetInfo: {state, value}.
    std::pair<s32, u32> info_of(const Off& get_info, std::initializer_list<u32> lead = {}) {
        u32 rec = PARTS + 0xF00;
        wr32(c, rec, 0xEEEEEEEE), wr32(c, rec + 4, 0xEEEEEEEE);
        if (lead.size()) call(c, 0, at(get_info), *lead.begin(), rec);
        else call(c, 0, at(get_info), rec);
        return {ld<s32>(c, rec), ld<u32>(c, rec + 4)};
    }
    // Target selection's GetData: {state, units}.
    std::pair<s32, std::vector<u8>> target_data() {
        u32 st_at = PARTS + 0xE00, list = PARTS + 0xE10;
        call(c, 0, at(W.SNTTGTSEL_GetData), st_at, list);
        std::vector<u8> l;
        for (u32 i = 0; i < 12 && rd8(c, list + i) != 0xFF; i++) l.push_back(rd8(c, list + i));
        return {ld<s32>(c, st_at), l};
    }

    // Every window handle row, by name, with its word.
    std::vector<std::pair<std::string, u32>> handles() {
        std::vector<std::pair<std::string, u32>> out;
        for (u32 s = 0; s < 3; s++)
            out.push_back({"SNTCMD_TaskHandle[" + std::to_string(s) + "]", rd32(c, w(W.SNTCMD_TaskHandle) + 4 * s)});
        for (u32 k = 0; k < 4; k++)
            out.push_back({"SELLIST_TaskTbl[" + std::to_string(k) + "]", rd32(c, w(W.SELLIST_TaskTbl) + 4 * k)});
        for (const Off* r : {&W.SNTTGTSEL_TaskHandle, &W.SNTZENEIW_TaskHandle, &W.SNTKOEIW_handle,
                             &W.SNTKOEISELW_handle, &W.SNTSTW_TaskHandle, &W.SNTTEKIW_TaskHandle,
                             &W.SNTANALYSEW_TaskHandle, &W.SNTALLW_TaskHandle, &W.SNTALLW_WinTaskHandle})
            out.push_back({r->name, rd32(c, w(*r))});
        out.push_back({"INFOW_TaskHandle", rd32(c, iw(I(0).INFOW_TaskHandle))});
        return out;
    }
    std::vector<std::string> open_handles() {
        std::vector<std::string> out;
        for (auto& [name, word] : handles())
            if (word) out.push_back(name);
        return out;
    }

private:
    // Friends (units 0-5) answer from their member records, enemies (6-10)
    // from their slot records.
    void unit_data() {
        fake(MIKATA, win_fixture_mikata_records, "RpgNaibu_GetMikataData");
        auto none = [](EeCtx* c) { ret(c, 0); };
        fake(CHAR_IJYO, none, "Naibu_GetCharJyotaiIjyo");
        // A unit's Vrek codes follow its member, so that a swap carries them.
        fake(VREK_IJYO, [this](EeCtx* c) {
            u32 unit = arg(c, 0), out = arg(c, 1);
            const std::vector<u8>& v = vrek_codes[unit < 6 ? GlbBattleSlot.get(c, unit) : 0xFFu];
            for (u32 i = 0; i < v.size(); i++) wr8(c, out + i, v[i]);
            ret(c, (s32)v.size());
        }, "Naibu_GetVrekJyotaiIjyo");
        fake(VREK_TOKUSHU, none, "Naibu_GetVrekTokushu");
        fake(CHAR_CHK, none, "Naibu_CharJyotaiChk");
        fake(VREK_CHK, [this](EeCtx* c) {
            u32 unit = arg(c, 0);
            if (unit >= 6 || GlbBattleSlot.get(c, unit) == 0xFF) return ret(c, -1);
            const std::vector<u8>& v = vrek_codes[GlbBattleSlot.get(c, unit)];
            ret(c, std::find(v.begin(), v.end(), arg<u8>(c, 1)) != v.end() ? 1 : 0);
        }, "Naibu_VrekJyotaiChk");
        auto member_rec = [](EeCtx* c, u32 unit) { return GlbPartyMemberRec::at(GlbBattleSlot.get(c, unit)); };
        answer(W.now_hp_jal, [member_rec](EeCtx* c) {
            u32 u = arg(c, 0);
            ret(c, u < 6 ? (s32)ld<s16>(c, member_rec(c, u) + 4) : (s32)GlbEnemySlotRec::hp.get(c, GlbEnemySlotRec::at(u - 6)));
        });
        answer(W.now_tp_jal, [member_rec](EeCtx* c) { ret(c, (s32)ld<s16>(c, member_rec(c, arg(c, 0)) + 2)); });
        answer(W.now_charge_jal, [member_rec](EeCtx* c) {
            u32 u = arg(c, 0);
            ret(c, u < 6 ? (s32)ld<s8>(c, member_rec(c, u) + 1)
                         : (s32)GlbEnemySlotRec::charge.get(c, GlbEnemySlotRec::at(u - 6)));
        });
        answer(W.vrek_param_jal, [](EeCtx* c) {
            u32 out = arg(c, 1);
            wr32(c, out, 800);
            wr32(c, out + 4, 1000);
        });
        answer(W.teki_data_jal, [](EeCtx* c) {
            u32 u = arg(c, 0), out = arg(c, 1);
            u32 slot = GlbEnemySlotRec::at(u - 6);
            u32 kind = GlbEnemyKindRec::at(GlbEnemySlotRec::enemyNo.get(c, slot));
            st<u32>(c, out, slot);
            st<u32>(c, out + 4, GlbEnemyPilotRec::at(GlbEnemyKindRec::pilotNo.get(c, kind)));
            st<u32>(c, out + 8, GlbEnemyVrekRec::at(GlbEnemyKindRec::vrekNo.get(c, kind)));
        });
    }
};
