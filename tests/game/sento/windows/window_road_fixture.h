// The battle windows together on the battle bench, every window body real:
// the overlay tables of the front-line, escort, status, enemy and
// information windows, the command menu and the selection lists filled (the
// values of the groups' fixtures), a party of three front-line units and
// three escorts, three enemies, and the unit data answering from the global
// game data. Only the other battle modules' call words and the main
// executable's text and prim functions are the bench's fakes.
#pragma once
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "game/main/core/glb_data.h"
#include "support/battle_win_bench.h"

class WindowRoadFixture : public BattleWinBench {
protected:
    static constexpr u8 CHARA0 = 10;  // member m flies character 10 + m
    static constexpr s32 LIST_PRIM[4] = {100, 140, 180, 220};
    // The Vrek status codes each party member's unit reports.
    std::map<u32, std::vector<u8>> vrek_codes;

    void SetUp() override {
        BattleWinBench::SetUp();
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
        fill_front_line();
        fill_escort_window();
        fill_status_window();
        fill_enemy_window();
        fill_info_window();
        fill_command_menu();
        fill_lists();
        fill_escort_select();
        fill_player_row();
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

    void put_uv(u32 e, u16 tex, u16 u, u16 v, u16 wd, u16 ht) {
        wr16(c, e, tex), wr16(c, e + 2, u), wr16(c, e + 4, v), wr16(c, e + 6, wd), wr16(c, e + 8, ht);
    }
    void f4_part(u32 p, s16 x, s16 y, u16 wd, u16 ht) {
        put(p, {100, 100, 100, 255});
        wr16(c, p + 4, (u16)x), wr16(c, p + 6, (u16)y), wr16(c, p + 8, wd), wr16(c, p + 10, ht);
        put(p + 12, {0, 0});
        wr16(c, p + 14, 0x0100);
        put(p + 16, {1, 3});
    }

private:
    // Friends (units 0-5) answer from their member records, enemies (6-10)
    // from their slot records.
    void unit_data() {
        fake(MIKATA, win_bench_mikata_records, "RpgNaibu_GetMikataData");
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

    // Front line: part 5 gouraud, parts 12-44 flat textured, the rest flat.
    void fill_front_line() {
        u32 n[3] = {0, 0, 0};
        auto rgba = [this](u32 r) { put(r, {200, 200, 200, 255}); };
        for (u32 p = 0; p < 53; p++) {
            u8 k = p == 5 ? WIN_KIND_G4 : (p >= 12 && p <= 44) ? WIN_KIND_FT4 : WIN_KIND_F4;
            wr8(c, w(W.zenei_part_kinds) + p, k);
            u32 i = n[k]++;
            if (k == WIN_KIND_F4) {
                u32 r = w(W.zenei_f4) + WINF4Part::SIZE * i;
                rgba(r);
                wr16(c, r + 4, (u16)p), wr16(c, r + 8, 10), wr16(c, r + 10, 10);
            } else if (k == WIN_KIND_G4) {
                u32 r = w(W.zenei_g4);
                for (u32 q = 0; q < 4; q++) rgba(r + 4 * q);
                wr16(c, r + 20, 20), wr16(c, r + 22, 20);
            } else {
                u32 r = w(W.zenei_ft4) + WINFT4Part::SIZE * i;
                rgba(r);
                wr16(c, r + 4, (u16)i), wr16(c, r + 6, (u16)(10 + i)), wr16(c, r + 8, 4);
                wr8(c, r + 10, 1);
            }
        }
        for (u32 i = 0; i < 40; i++) put_uv(w(W.zenei_uv) + WINUVRect::SIZE * i, 0, (u16)i, 1, 8, 12);
        for (u32 i = 0; i < 12; i++) wr32(c, w(W.zenei_portraits) + 4 * i, 500 + i);
        for (u32 k = 0; k < 10; k++) {
            put_uv(w(W.zenei_status_uv) + WINUVRect::SIZE * k, (u16)k, (u16)(16 * k), 1, 8, 12);
            wr32(c, w(W.zenei_status_tex) + 4 * k, 600 + k);
            put_uv(w(W.zenei_cond_uv) + WINUVRect::SIZE * k, (u16)k, (u16)(20 * k), 1, 8, 12);
            wr32(c, w(W.zenei_cond_tex) + 4 * k, 700 + k);
            put_uv(w(W.zenei_digit_uv) + WINUVRect::SIZE * k, 0, (u16)(8 * k), 1, 8, 12);
        }
        wr32(c, w(W.zenei_digit_tex), 800);
        put_text(w(W.zenei_cond_word0), "Shaken");
        put_text(w(W.zenei_cond_word1), "Asleep");
        put_text(w(W.zenei_cond_word2), "Fainted");
        put_text(w(W.zenei_name_fmt), "%s");
    }

    // Escort window: four flat frame parts; each slot group a gouraud back
    // and two textured digits.
    void fill_escort_window() {
        put(w(W.SNTKOEIW_kinds), {0, 0, 0, 0, 1, 2, 2});
        for (u32 i = 0; i < 4; i++) f4_part(w(W.SNTKOEIW_f4) + WINF4Part::SIZE * i, (s16)(8 * i), 0, 100, 20);
        u32 g = w(W.SNTKOEIW_g4) + 2 * WING4Part::SIZE;
        put(g, {10, 11, 12, 13, 30, 31, 32, 33, 20, 21, 22, 23, 40, 41, 42, 43});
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
        for (u32 k = 0; k <= 12; k++) {
            wr8(c, w(W.SNTKOEIW_red) + k, (u8)(20 * k + 5));
            wr8(c, w(W.SNTKOEIW_green) + k, (u8)(200 - k));
            wr8(c, w(W.SNTKOEIW_blue) + k, (u8)k);
        }
        put_text(w(W.SNTKOEIW_label), "CHG");
        put_text(w(W.SNTKOEIW_name_format), "%s");
        wr8(c, w(W.SNTKOEIW_ft4_camera), 5);
    }

    // Status window: six mark parts, the part and mark UV tables.
    void fill_status_window() {
        for (u32 k = 0; k < 6; k++) {
            u32 p = w(W.SNTSTW_PartTbl) + 16 * k;
            put(p, {9, 9, 9, 9});
            wr16(c, p + 4, (u16)k), wr16(c, p + 6, (u16)(10 * k)), wr16(c, p + 8, (u16)k);
            wr8(c, p + 10, (u8)(2 + k));
            wr16(c, p + 12, 0x0801);
            wr8(c, p + 14, 4), wr8(c, p + 15, 5);
        }
        for (u32 r = 0; r < 6; r++) put_uv(w(W.SNTSTW_PartUVTbl) + 10 * r, 1, (u16)(100 + r), 0, 8, 8);
        for (u32 k = 0; k < 16; k++)
            put_uv(w(W.SNTSTW_MarkUVTbl) + 10 * k, (u16)(k % 4), (u16)(10 * k), (u16)(20 + k), 16, 12);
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
        put_uv(w(W.tekiw_uv), 1, 0, 0, 16, 16);
        for (u32 l = 0; l <= 10; l++) {
            const Off* rows[] = {&W.tekiw_bar_r, &W.tekiw_bar_g,  &W.tekiw_bar_b,  &W.tekiw_act_r, &W.tekiw_act_g,
                                 &W.tekiw_act_b, &W.tekiw_stop_r, &W.tekiw_stop_g, &W.tekiw_stop_b};
            for (u32 i = 0; i < 9; i++) wr8(c, w(*rows[i]) + l, (u8)(20 * i + l));
        }
        for (u32 a = 0; a < 3; a++) put_uv(w(W.tekiw_ailment_uv) + 10 * a, (u16)(10 + a), (u16)(16 * a), 32, 16, 14);
        put_text(w(W.tekiw_name_fmt), "N:%s");
        texts(W.tekiw_ailment_words, {"AIL0", "AIL1", "AIL2"});
        put_text(w(W.tekiw_action_fmt), "[%s]");
        for (u32 m = 0; m < 5; m++) put_text(w(W.tekiw_action_marks) + 4 * m, "m" + std::to_string(m));
        put_text(w(W.tekiw_cannot_act), "STOP");
    }

    // Information window (battle image): messages "msg <n>", a five-part
    // gouraud frame.
    void fill_info_window() {
        const InfoWinLayout& L = I(0);
        u32 texts_at = PARTS + 0x10000;
        for (u32 n = 0; n < 853; n++) {
            u32 t = texts_at + 16 * n;
            put_text(t, "msg " + std::to_string(n));
            wr32(c, iw(L.INFOW_MsgTbl) + 4 * n, t);
        }
        put_text(iw(L.INFOW_TagMarker), "@@@@TAG:");
        put_text(iw(L.INFOW_TagEnd), "@@");
        const Off* keys[] = {&L.INFOW_Keyword1, &L.INFOW_Keyword2, &L.INFOW_Keyword3, &L.INFOW_Keyword4,
                             &L.INFOW_Keyword5};
        const char* words[] = {"NAME", "ITEM", "CHRG", "TECH", "ITM2"};
        for (u32 i = 0; i < 5; i++) put_text(iw(*keys[i]), words[i]);
        put_text(iw(L.INFOW_DamagePrefix), "DMG0");
        put_text(iw(L.INFOW_DamagePrefix) + 9, "AVG1");
        put_text(iw(L.INFOW_DamageSuffix), "!END");
        put(iw(L.INFOW_PartKinds), {1, 1, 1, 1, 1});
        for (u32 p = 0; p < 5; p++) {
            u32 a = iw(L.INFOW_G4Parts) + 30 * p;
            for (u32 k = 0; k < 16; k++) wr8(c, a + k, 200);
            wr16(c, a + 16, (u16)(100 * p)), wr16(c, a + 18, 0), wr16(c, a + 20, 100), wr16(c, a + 22, 34);
            wr8(c, a + 24, (u8)p);
            wr16(c, a + 26, 0x4904);
            wr8(c, a + 28, 1), wr8(c, a + 29, 3);
        }
        put_text(iw(L.INFOW_LineFormat), "%s");
        put_text(iw(L.INFOW_RegionFormat), "%s");
    }

    // Command menu: help indexes 10 + command, shortcuts 4, 5, 1, a drum of
    // 14 positions, per page a gouraud, a textured and ten flat parts.
    void fill_command_menu() {
        static constexpr u8 KINDS[12] = {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        for (u32 i = 0; i < 8; i++) wr8(c, w(W.SNTCMD_HelpTbl) + i, (u8)(10 + i));
        put(w(W.SNTCMD_ShortcutTbl), {0, 4, 5, 1});
        for (u32 s = 0; s < 14; s++) {
            wr8(c, w(W.SNTCMD_RotTbl) + s, (u8)s);
            wr8(c, w(W.SNTCMD_RotTbl) + 14 + s, (u8)((s + 7) % 14));
            st<float>(c, w(W.SNTCMD_PosXTbl) + 4 * s, 1.0f + 0.25f * (float)s);
            wr8(c, w(W.SNTCMD_PosYTbl) + s, (u8)(2 * s));
            wr8(c, w(W.SNTCMD_PriTbl) + s, (u8)(40 - s));
            wr8(c, w(W.SNTCMD_AlphaTbl) + s, (u8)(255 - 18 * s));
        }
        for (u32 i = 0; i < 8; i++) st<float>(c, w(W.SNTCMD_TextXTbl) + 4 * i, 10.0f + (float)i);
        for (u32 i = 0; i < 25; i++) wr8(c, w(W.SNTCMD_PartKindTbl) + i, i < 24 ? KINDS[i % 12] : 0);
        for (u32 i = 0; i < 4; i++) put_uv(w(W.SNTCMD_UVTbl) + 10 * i, (u16)i, 16, 32, 8, 8);
        for (u32 i = 0; i < 21; i++) {
            u32 p = w(W.SNTCMD_F4PartTbl) + 18 * i;
            put(p, {200, 100, 50, 255});
            wr16(c, p + 4, 4), wr16(c, p + 6, 6), wr16(c, p + 8, 20), wr16(c, p + 10, 10);
            put(p + 12, {(u8)i, 0}), wr16(c, p + 14, 0x0800), put(p + 16, {1, 3});
        }
        for (u32 i = 0; i < 2; i++) {
            u32 p = w(W.SNTCMD_G4PartTbl) + 30 * i;
            for (u32 k = 0; k < 16; k++) wr8(c, p + k, (u8)(10 * k));
            wr16(c, p + 16, 0), wr16(c, p + 18, 0), wr16(c, p + 20, 87), wr16(c, p + 22, 121);
            put(p + 24, {2, 0}), wr16(c, p + 26, 0x4904), put(p + 28, {1, 3});
            u32 t = w(W.SNTCMD_FT4PartTbl) + 16 * i;
            put(t, {255, 255, 255, 255}), wr16(c, t + 4, (u16)i), wr16(c, t + 6, 2), wr16(c, t + 8, 3);
            put(t + 10, {1, 0}), wr16(c, t + 12, 0), put(t + 14, {1, 3});
        }
        static const char* NAMES[8] = {"Attack", "Charge", "Tech", "Item", "Defend", "Gather", "Swap", "Flee"};
        u32 strings = w(W.SNTCMD_NameFmt);
        put_text(strings, "%s");
        for (u32 i = 0; i < 8; i++) {
            put_text(strings + 0x10 + 0x20 * i, NAMES[i]);
            wr32(c, w(W.SNTCMD_NameTbl) + 4 * i, strings + 0x10 + 0x20 * i);
        }
        GlbShortcutKey.set(c, 0, 0), GlbShortcutKey.set(c, 1, 0), GlbShortcutKey.set(c, 2, 3);
        GlbCursorMemory.set(c, 0);
    }

    // Escort selection: 24 flat parts and the gouraud bar.
    void fill_escort_select() {
        for (u32 i = 0; i < 25; i++) wr8(c, w(W.SNTKOEISELW_kinds) + i, i == 24 ? 1 : 0);
        for (u32 i = 0; i < 24; i++) f4_part(w(W.SNTKOEISELW_f4) + WINF4Part::SIZE * i, 0, (s16)(2 * i), 480, 40);
        put(w(W.SNTKOEISELW_g4), {200, 200, 200, 255, 200, 200, 200, 255, 200, 200, 200, 255, 200, 200, 200, 255});
        wr16(c, w(W.SNTKOEISELW_g4) + 20, 480), wr16(c, w(W.SNTKOEISELW_g4) + 22, 30);
        u32 bar = w(W.SNTKOEISELW_bar);
        put(bar, {64, 128, 255, 200, 32, 0, 0, 200, 0, 32, 0, 200, 0, 0, 32, 200});
        wr16(c, bar + 18, 6), wr16(c, bar + 22, 30);
    }
    // The player information row's texts: marks "c<code>" and "v<code>".
    void fill_player_row() {
        put_text(w(W.SNTALLW_NameFormat), "%s");
        put_text(w(W.SNTALLW_HpLabel), "HP");
        put_text(w(W.SNTALLW_TpLabel), "TP");
        put_text(w(W.SNTALLW_Separator), "/");
        put_text(w(W.SNTALLW_ChargeLabel), "EN");
        put_text(w(W.SNTALLW_CharaMarkFormat), "%s");
        put_text(w(W.SNTALLW_VrekMarkFormat), "%s");
        for (u32 k = 0; k < 16; k++) {
            u32 a = w(W.SNTALLW_CharaMarkTbl) + 0x100 + 8 * k, b = w(W.SNTALLW_VrekMarkTbl) + 0x100 + 8 * k;
            put_text(a, "c" + std::to_string(k));
            put_text(b, "v" + std::to_string(k));
            wr32(c, w(W.SNTALLW_CharaMarkTbl) + 4 * k, a);
            wr32(c, w(W.SNTALLW_VrekMarkTbl) + 4 * k, b);
        }
    }

    // The selection lists' frame of the four kinds (slots 0-4 flat, 5-6
    // textured, 7 none, 8-10 flat, 11-13 gouraud, 14-29 the icons), their
    // texts and icons.
    void fill_lists() {
        static constexpr u8 SLOT_KINDS[30] = {0, 0, 0, 0, 0, 2, 2, 0xFF, 0, 0, 0, 1, 1, 1, 2,
                                              2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
        for (u32 k = 0; k < 4; k++) {
            u32 d = w(W.SELLIST_WinTbl) + 14 * k;
            wr16(c, d + 0, (u16)(40 + 2 * k)), wr16(c, d + 2, (u16)(60 + 2 * k)), wr16(c, d + 4, 200), wr16(c, d + 6, 184);
            wr32(c, d + 8, 0);
            wr8(c, d + 12, (k == 1 || k == 2) ? 2 : 1), wr8(c, d + 13, (u8)(100 + 10 * k));
            wr32(c, w(W.SELLIST_MaxRowTbl) + 4 * k, (k == 1 || k == 2) ? 8 : 7);
            wr32(c, w(W.SELLIST_PrimTbl) + 4 * k, (u32)LIST_PRIM[k]);
            for (u32 n = 0; n < 8; n++) {
                u32 p = w(W.SELLIST_F4PartTbl) + 18 * (8 * k + n);
                put(p, {(u8)(200 - n), (u8)(180 - n), (u8)(160 - n), 128});
                wr16(c, p + 4, (u16)(4 + n)), wr16(c, p + 6, (u16)(6 + 2 * n));
                wr16(c, p + 8, (u16)(100 + n)), wr16(c, p + 10, (u16)(n == 5 ? 102 : 20 + n));
                put(p + 12, {(u8)n, 0}), wr16(c, p + 14, 0), put(p + 16, {1, 2});
            }
            for (u32 n = 0; n < 4; n++) {
                u32 p = w(W.SELLIST_G4PartTbl) + 30 * (4 * k + n);
                for (u32 i = 0; i < 4; i++) put(p + 4 * i, {(u8)(64 * i + 10), (u8)(64 * i + 20), (u8)(64 * i + 30), 200});
                wr16(c, p + 16, (u16)(8 + 100 * n)), wr16(c, p + 18, (u16)(12 + n)), wr16(c, p + 20, 90), wr16(c, p + 22, 20);
                put(p + 24, {(u8)(n + 1), 0}), wr16(c, p + 26, 0), put(p + 28, {1, 2});
            }
            for (u32 n = 0; n < 18; n++) {
                u32 p = w(W.SELLIST_FT4PartTbl) + 16 * (18 * k + n);
                put(p, {255, 255, 255, 128});
                wr16(c, p + 4, (u16)(n % 5)), wr16(c, p + 6, (u16)(10 + n)), wr16(c, p + 8, (u16)(12 + n));
                put(p + 10, {2, 0}), wr16(c, p + 12, 0), put(p + 14, {1, 2});
            }
        }
        for (u32 s = 0; s < 30; s++) wr8(c, w(W.SELLIST_PartKindTbl) + s, SLOT_KINDS[s]);
        for (u32 n = 0; n < 5; n++) put_uv(w(W.SELLIST_UVTbl) + 10 * n, (u16)(n + 2), (u16)(16 * n), 8, 16, 16);
        for (u32 n = 0; n < 80; n++) st<s16>(c, w(W.SELLIST_IconTexTbl) + 4 * n, (s16)(500 + n));
        put_text(w(W.SELLIST_NameFmt), "%s");
        put_text(w(W.SELLIST_BukiHeadName), "WEAPON");
        put_text(w(W.SELLIST_BukiHeadPower), "ATK");
        put_text(w(W.SELLIST_BukiHeadCharge), "CHG");
        put_text(w(W.SELLIST_ItemHead), "ITEM");
        put_text(w(W.SELLIST_TechnicHead), "TECH");
        put_text(w(W.SELLIST_ChargeHeadName), "CHARGE");
        put_text(w(W.SELLIST_ChargeHeadCost), "COST");
    }
};
