// The enemy window's and the analysis window's tables, texts and the unit
// data they query, over the battle window fixture: enemies come from the
// global game data's slot and kind records, and the texts are short marks
// the tests can find in the printed texts.
#pragma once
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "support/game/sento/windows/battle_win_fixture.h"

class EnemyFixture : public BattleWinFixture {
protected:
    static constexpr s32 TEKI_PRIM = 1037, ANA_PRIM = 663;
    // Front-line units whose Vrek has special ability 27.
    std::set<u32> ability27;

    void SetUp() override {
        BattleWinFixture::SetUp();
        if (HasFatalFailure()) return;
        no_enemies();
        fill_enemy_window();
        fill_analysis_window();
        fill_analysis_lists();
        // The unit data's answers for enemies: their records, charge and HP.
        answer(W.teki_data_jal, [](EeCtx* c) {
            u32 u = arg(c, 0), out = arg(c, 1);
            u32 slot = GlbEnemySlotRec::at(u - 6);
            u32 kind = GlbEnemyKindRec::at(GlbEnemySlotRec::enemyNo.get(c, slot));
            st<u32>(c, out, slot);
            st<u32>(c, out + 4, GlbEnemyPilotRec::at(GlbEnemyKindRec::pilotNo.get(c, kind)));
            st<u32>(c, out + 8, GlbEnemyVrekRec::at(GlbEnemyKindRec::vrekNo.get(c, kind)));
        });
        answer(W.now_charge_jal, [](EeCtx* c) {
            ret(c, (s32)GlbEnemySlotRec::charge.get(c, GlbEnemySlotRec::at(arg(c, 0) - 6)));
        });
        answer(W.now_hp_jal, [](EeCtx* c) { ret(c, GlbEnemySlotRec::hp.get(c, GlbEnemySlotRec::at(arg(c, 0) - 6))); });
        answer(W.max_hp_jal, [](EeCtx* c) { ret(c, 5000 + (s32)arg(c, 0)); });
        fake(VREK_TOKUSHU, [this](EeCtx* c) {
            ret(c, arg(c, 1) == 27 && ability27.count(arg(c, 0)) ? 1 : 0);
        }, "Naibu_GetVrekTokushu");
        fake(at(W.INFOW_ChangeMessage), {}, "INFOW_ChangeMessage");
    }

    // An enemy kind: its class, Vrek record and pilot record numbers.
    void enemy_kind(u16 number, u16 cls, u16 vrek, u16 pilot) {
        u32 k = GlbEnemyKindRec::at(number);
        wr16(c, k + 0, cls);
        wr16(c, k + 2, vrek);
        wr16(c, k + 4, pilot);
    }
    // Enemy `number` of kind `number` with Vrek and pilot records of its
    // own number, named "E<number>".
    void simple_enemy(u32 slot, u16 number, u16 cls = 3, s8 charge = 0, u16 chara = 0, u32 vrek = 0) {
        enemy(slot, number, 1000 + number, charge, chara, vrek);
        enemy_kind(number, cls, number, number);
        put_text(GlbEnemyVrekRec::at(number), "E" + std::to_string(number));
    }

    // A table of text addresses at a row, the texts after it.
    void texts(const Off& row, std::initializer_list<const char*> list) {
        u32 t = w(row), s = t + 0x100;
        for (const char* x : list) {
            wr32(c, t, s);
            put_text(s, x);
            t += 4, s += 0x40;
        }
    }

    // What was printed and where: the focus of the last FSF_MoveFocus, and
    // the text.
    struct Printed {
        float x, y;
        std::string text;
        bool operator==(const Printed&) const = default;
    };
    std::vector<Printed> prints() const {
        std::vector<Printed> out;
        float x = -1, y = -1;
        for (const FsfCall& k : fsf) {
            if (k.fn == "FSF_MoveFocus") x = k.f[0], y = k.f[1];
            if (k.fn == "FSF_Print" || k.fn == "FSF_PrintNum") out.push_back({x, y, k.text});
        }
        return out;
    }
    bool printed_text(const std::string& t) const {
        for (const Printed& p : prints())
            if (p.text == t) return true;
        return false;
    }

    // The toolkit's frame set-up and drawing replaced by recorders of their
    // requests: WIN_DrawInit's description (camera, first prim, width,
    // height, parts, part kinds, UV, F4, G4, FT4, GT4 tables) and WIN_Draw's
    // (first prim, parts, x, y, width, height, brightness, alpha, priority,
    // F4, G4, FT4, GT4, UV tables, part kinds), one vector a call.
    std::vector<std::vector<s64>> inits, draws;
    void record_frames() {
        fake(at(L().draw_init), [this](EeCtx* c) {
            u32 d = arg(c, 0);
            std::vector<s64> v;
            for (u32 i = 0; i < WINDrawInfo::SIZE / 4; i++)  // five s32 words, then addresses
                v.push_back(i < 5 ? (s64)(s32)rd32(c, d + 4 * i) : rd32(c, d + 4 * i));
            inits.push_back(v);
        }, "WIN_DrawInit");
        fake(at(L().win_draw), [this](EeCtx* c) {
            u32 d = arg(c, 0);
            std::vector<s64> v;
            for (u32 i = 0; i < WINDrawParam::SIZE / 4; i++)  // nine s32 words, then addresses
                v.push_back(i < 9 ? (s64)(s32)rd32(c, d + 4 * i) : rd32(c, d + 4 * i));
            draws.push_back(v);
        }, "WIN_Draw");
    }

    u32 teki_handle() { return rd32(c, w(W.SNTTEKIW_TaskHandle)); }
    u32 ana_handle() { return rd32(c, w(W.SNTANALYSEW_TaskHandle)); }
    u32 ana_work() { return rd32(c, ana_handle() + 4); }
    u32 ana_entry(u32 unit) { return w(W.SNTANALYSEW_EnemyTbl) + 14 * (unit - 6); }

private:
    void fill_enemy_window() {
        for (u32 k = 0; k < 5; k++) {
            put(w(W.tekiw_kinds) + 2 * k, {1, 2});
            u32 g = w(W.tekiw_g4) + 30 * k;
            for (u32 i = 0; i < 16; i++) wr8(c, g + i, 200);
            wr16(c, g + 16, 0), wr16(c, g + 18, (u16)(20 * k)), wr16(c, g + 20, 180), wr16(c, g + 22, 18);
            put(g + 24, {1, 0});
            wr16(c, g + 26, 0x0001);
            put(g + 28, {1, 3});
            u32 f = w(W.tekiw_ft4) + 16 * k;
            put(f, {128, 128, 128, 128});
            wr16(c, f + 4, 0), wr16(c, f + 6, 2), wr16(c, f + 8, (u16)(20 * k));
            put(f + 10, {0, 0});
            wr16(c, f + 12, 0x0001);
            put(f + 14, {1, 3});
        }
        u32 uv = w(W.tekiw_uv);
        wr16(c, uv, 1), wr16(c, uv + 2, 0), wr16(c, uv + 4, 0), wr16(c, uv + 6, 16), wr16(c, uv + 8, 16);
        for (u32 l = 0; l <= 10; l++) {
            wr8(c, w(W.tekiw_bar_r) + l, (u8)(10 * l + 5));
            wr8(c, w(W.tekiw_bar_g) + l, (u8)(200 - l));
            wr8(c, w(W.tekiw_bar_b) + l, (u8)(l + 1));
            wr8(c, w(W.tekiw_act_r) + l, (u8)(100 + l));
            wr8(c, w(W.tekiw_act_g) + l, (u8)(120 + l));
            wr8(c, w(W.tekiw_act_b) + l, (u8)(140 + l));
            wr8(c, w(W.tekiw_stop_r) + l, (u8)(160 + l));
            wr8(c, w(W.tekiw_stop_g) + l, (u8)(180 + l));
            wr8(c, w(W.tekiw_stop_b) + l, (u8)(200 + l));
        }
        for (u32 a = 0; a < 3; a++) {
            u32 e = w(W.tekiw_ailment_uv) + 10 * a;
            wr16(c, e, (u16)(10 + a)), wr16(c, e + 2, (u16)(16 * a)), wr16(c, e + 4, 32), wr16(c, e + 6, 16),
                wr16(c, e + 8, 14);
        }
        put_text(w(W.tekiw_name_fmt), "N:%s");
        texts(W.tekiw_ailment_words, {"AIL0", "AIL1", "AIL2"});
        put_text(w(W.tekiw_action_fmt), "[%s]");
        for (u32 m = 0; m < 5; m++) put_text(w(W.tekiw_action_marks) + 4 * m, "m" + std::to_string(m));
        put_text(w(W.tekiw_cannot_act), "STOP");
    }

    void fill_analysis_window() {
        u32 kinds = w(W.anaw_kinds);
        for (u32 i = 0; i < 28; i++) wr8(c, kinds + i, i == 10 || i == 11 ? 2 : 0);
        for (u32 i = 0; i < 26; i++) {
            u32 f = w(W.anaw_f4) + 18 * i;
            put(f, {40, 60, 80, 200});
            wr16(c, f + 4, (u16)(4 * i)), wr16(c, f + 6, 2), wr16(c, f + 8, 40), wr16(c, f + 10, 20);
            put(f + 12, {0, 0});
            wr16(c, f + 14, 0x0001);
            put(f + 16, {1, 3});
        }
        for (u32 i = 0; i < 2; i++) {
            u32 f = w(W.anaw_ft4) + 16 * i;
            put(f, {128, 128, 128, 128});
            wr16(c, f + 4, 0), wr16(c, f + 6, 0), wr16(c, f + 8, 0);
            put(f + 10, {0, 0});
            wr16(c, f + 12, 0x0001);
            put(f + 14, {1, 3});
        }
        u32 uv = w(W.anaw_uv);
        wr16(c, uv, 2), wr16(c, uv + 2, 0), wr16(c, uv + 4, 0), wr16(c, uv + 6, 8), wr16(c, uv + 8, 8);
        for (u32 l = 0; l < 8; l++) wr16(c, w(W.anaw_slide) + 2 * l, (u16)(100 + 20 * l));
        put_text(w(W.anaw_name_fmt), "%s");
        put_text(w(W.anaw_hp_label), "HP");
        put_text(w(W.anaw_separator), "/");
        put_text(w(W.anaw_hidden_value), "???");
        put_text(w(W.anaw_unknown_value), "---");
        put_text(w(W.anaw_charge_label), "EN");
        put_text(w(W.anaw_line2_label), "ATTR");
        put_text(w(W.anaw_unknown_attr), "no data");
        texts(W.anaw_attr_texts, {"A1", "A2", "A3", "A4"});
        put_text(w(W.anaw_chara_status_fmt), "<%s>");
        put_text(w(W.anaw_vrek_status_fmt), "{%s}");
        texts(W.anaw_chara_status_texts, {"c0", "c1", "c2", "c3", "c4", "c5", "c6", "c7", "c8", "c9"});
        texts(W.anaw_vrek_status_texts, {"v0", "v1", "v2", "v3", "v4", "v5", "v6", "v7", "v8", "v9"});
        for (u32 e = 0; e < 5; e++)
            for (u32 i = 2; i < 12; i++) wr8(c, w(W.SNTANALYSEW_EnemyTbl) + 14 * e + i, 0xFF);
    }

    void fill_analysis_lists() {
        put_text(w(W.anal_unknown_text), "no lists");
        put_text(w(W.anal_hidden_text), "hidden lists");
        texts(W.anal_lead_texts, {"W", "G", "C", "T"});
        texts(W.anal_name_fmts, {"w:%s", "g:%s", "c:%s", "t:%s"});
    }
};
