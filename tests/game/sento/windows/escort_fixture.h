// The escort window's and the escort selection's tables on the fixture, a
// party of three front-line units and three escorts, and fakes for the unit
// data they ask and the player information row.
#pragma once
#include <gtest/gtest.h>

#include <set>

#include "game/sento/windows/escort_records.h"
#include "support/game/sento/windows/battle_win_fixture.h"

class EscortFixture : public BattleWinFixture {
protected:
    // Units 0-5 hold members 0-5; member m flies character 10 + m.
    static constexpr u8 CHARA0 = 10;
    // The escort window's charge colours: red 20 c + 5, green 200 - c, blue c.
    static u8 red(s32 charge) { return (u8)(20 * charge + 5); }
    std::set<u32> downed;  // units Naibu_VrekJyotaiChk reports down

    void SetUp() override {
        BattleWinFixture::SetUp();
        if (HasFatalFailure()) return;
        party({0, 1, 2, 3, 4, 5});
        for (u32 m = 0; m < 6; m++) {
            member(m, (u8)(CHARA0 + m), (s8)m, 50, 500);
            pilot_name(CHARA0 + m, "Pilot" + std::to_string(m));
        }
        // The unit data: records of a used slot (0), -1 for an empty one.
        fake(MIKATA, win_fixture_mikata_records, "RpgNaibu_GetMikataData");
        answer(W.now_charge_jal, [](EeCtx* c) {
            u8 m = GlbBattleSlot.get(c, arg(c, 0));
            ret(c, (s32)GlbPartyMemberRec::charge.get(c, GlbPartyMemberRec::at(m)));
        });
        fake(VREK_CHK, [this](EeCtx* c) {
            u32 unit = arg(c, 0);
            if (unit >= 6 || GlbBattleSlot.get(c, unit) == 0xFF) return ret(c, -1);
            ret(c, arg(c, 1) == 6 && downed.count(unit) ? 1 : 0);
        }, "Naibu_VrekJyotaiChk");
        fake(at(W.SNTALLW_DrawFontPlayerInfo), {}, "SNTALLW_DrawFontPlayerInfo");
        fill_escort_window();
        fill_escort_select();
    }

    // Frame: four flat parts; every slot group a gouraud back and two
    // textured digits (gouraud record 2, textured records 1 and 2).
    void fill_escort_window() {
        put(w(W.SNTKOEIW_kinds), {0, 0, 0, 0, 1, 2, 2});
        for (u32 i = 0; i < 4; i++) f4_part(w(W.SNTKOEIW_f4) + WINF4Part::SIZE * i, (s16)(8 * i), 0, 100, 20);
        u32 g = w(W.SNTKOEIW_g4) + 2 * WING4Part::SIZE;
        put(g, {10, 11, 12, 13, 30, 31, 32, 33, 20, 21, 22, 23, 40, 41, 42, 43});  // colours 0-3
        wr16(c, g + 16, 2), wr16(c, g + 18, 3), wr16(c, g + 20, 140), wr16(c, g + 22, 24);
        put(g + 24, {5, 0});
        wr16(c, g + 26, 0x0102);
        put(g + 28, {7, 8});
        for (u32 i = 1; i <= 2; i++) {
            u32 t = w(W.SNTKOEIW_ft4) + WINFT4Part::SIZE * i;
            put(t, {255, 255, 255, 255});
            wr16(c, t + 4, (u16)i), wr16(c, t + 6, (u16)(10 * i)), wr16(c, t + 8, 2);
            put(t + 10, {3, 0});
            wr16(c, t + 12, 0x0204);
            put(t + 14, {1, 2});
        }
        for (u32 e = 0; e < 4; e++) put_uv(w(W.SNTKOEIW_uv) + WINUVRect::SIZE * e, (u16)e, (u16)(16 * e), 0, 12, 16);
        for (u32 d = 0; d < 10; d++) put_uv(w(W.SNTKOEIW_digits) + WINUVRect::SIZE * d, 1, (u16)(8 * d), 32, 8, 12);
        for (s32 k = 0; k <= 12; k++) {
            wr8(c, w(W.SNTKOEIW_red) + (u32)k, red(k));
            wr8(c, w(W.SNTKOEIW_green) + (u32)k, (u8)(200 - k));
            wr8(c, w(W.SNTKOEIW_blue) + (u32)k, (u8)k);
        }
        put_text(w(W.SNTKOEIW_label), "CHG");
        put_text(w(W.SNTKOEIW_name_format), "%s");
        wr8(c, w(W.SNTKOEIW_ft4_camera), 5);
    }
    // 25 flat parts but the bar, a gouraud part on prim 745.
    void fill_escort_select() {
        std::vector<u8> kinds(25, 0);
        kinds[24] = 1;
        for (u32 i = 0; i < 25; i++) wr8(c, w(W.SNTKOEISELW_kinds) + i, kinds[i]);
        for (u32 i = 0; i < 24; i++) f4_part(w(W.SNTKOEISELW_f4) + WINF4Part::SIZE * i, 0, (s16)(2 * i), 480, 40);
        put(w(W.SNTKOEISELW_g4), {200, 200, 200, 255, 200, 200, 200, 255, 200, 200, 200, 255, 200, 200, 200, 255});
        wr16(c, w(W.SNTKOEISELW_g4) + 20, 480), wr16(c, w(W.SNTKOEISELW_g4) + 22, 30);
        u32 bar = w(W.SNTKOEISELW_bar);
        put(bar, {64, 128, 255, 200, 32, 0, 0, 200, 0, 32, 0, 200, 0, 0, 32, 200});
        wr16(c, bar + 18, 6), wr16(c, bar + 22, 30);
    }
    void f4_part(u32 p, s16 x, s16 y, u16 wd, u16 ht) {
        put(p, {100, 100, 100, 255});
        wr16(c, p + 4, (u16)x), wr16(c, p + 6, (u16)y), wr16(c, p + 8, wd), wr16(c, p + 10, ht);
        put(p + 12, {0, 0});
        wr16(c, p + 14, 0x0100);
        put(p + 16, {1, 3});
    }
    void put_uv(u32 e, u16 tex, u16 u, u16 v, u16 wd, u16 ht) {
        wr16(c, e, tex), wr16(c, e + 2, u), wr16(c, e + 4, v), wr16(c, e + 6, wd), wr16(c, e + 8, ht);
    }

    // The windows' work, 0 without a window.
    u32 work_at(const Off& handle) {
        u32 t = ld<u32>(c, w(handle));
        return t ? bwin::task_work(c, t) : 0;
    }
    u16 flags(s32 n) { return ld<u16>(c, prim(n) + 8); }
    std::vector<std::string> texts() { return printed(); }
    void pad(u16 rep, u16 trg) {
        SYS_PadRep.set(c, rep);
        SYS_PadTrg.set(c, trg);
    }
    // A sentinel record where a zero handle's work pointer would lead: the
    // task record at guest 0 names its work at guest 4.
    static constexpr u32 STRAY = PARTS + 0x8000;
    void plant_stray_work() {
        wr32(c, 4, STRAY);
        for (u32 i = 0; i < 128; i += 4) wr32(c, STRAY + i, 0xA5A5A5A5);
    }
    bool stray_untouched() {
        for (u32 i = 0; i < 128; i += 4)
            if (ld<u32>(c, STRAY + i) != 0xA5A5A5A5) return false;
        return rd32(c, 4) == STRAY;
    }
};
