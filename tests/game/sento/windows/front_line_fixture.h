// The front-line window's overlay data on the battle fixture, and a party of
// six whose units answer the unit data's queries from their member records
// and from per-unit status code lists.
#pragma once
#include <bit>
#include <string>
#include <vector>

#include "game/sento/windows/front_line_work.h"
#include "support/game/sento/windows/battle_win_fixture.h"

// Fills the front-line window's tables with recognisable numbers, so a test can read a prim and
// tell which table entry and which member it came from. SetUp builds the part tables first, then
// the party, then the faked queries, which look values up in the member records and code lists at
// each call. A test may therefore change a member or a list between calls and see the new value at
// the window's next query. The readers below go from the task handle to the work, a slot or the
// incoming record, and from there to prims, so those that pass through the handle need an open
// window.
class FrontLineFixture : public BattleWinFixture {
protected:
    using Wk = SntZeneiWork;
    using Sl = SntZeneiSlot;
    using In = SntZeneiIncoming;
    using PR = ::B3D2DPrim;

    // Part kinds: part 5 gouraud, parts 12-44 flat textured, the rest flat.
    static u8 kind(u32 p) { return p == 5 ? WIN_KIND_G4 : (p >= 12 && p <= 44) ? WIN_KIND_FT4 : WIN_KIND_F4; }
    // Stands apart from the other textured parts, whose value here is 10 + i, at most 42.
    static constexpr s16 MARKER_X = 60;
    // Scales visibly with the panel's light: at level 85 it reads 200 * 85 / 255 = 66.
    static constexpr u8 PART_RGB = 200;

    // Status codes each unit's queries report (pilot ailments, Vrek ailments).
    std::vector<u8> chara_codes[6], vrek_codes[6];

    // A fatal assertion in the base SetUp only returns from that function, so it has to be checked
    // here before memory is written.
    void SetUp() override {
        BattleWinFixture::SetUp();
        if (HasFatalFailure()) return;
        // Each kind has its own table, filled in part order, and the kind itself is the index
        // here. Part 12 takes textured record 0 and part 24 record 12, while part 6 takes flat
        // record 5 because part 5 is gouraud.
        u32 n[3] = {0, 0, 0};
        for (u32 p = 0; p < 53; p++) {
            u8 k = kind(p);
            wr8(c, w(W.zenei_part_kinds) + p, k);
            u32 i = n[k]++;
            if (k == WIN_KIND_F4) {
                u32 r = w(W.zenei_f4) + WINF4Part::SIZE * i;
                put_words_rgba(r);
                wr16(c, r + 4, (u16)p);
                wr16(c, r + 8, 10);
                wr16(c, r + 10, 10);
            } else if (k == WIN_KIND_G4) {
                u32 r = w(W.zenei_g4);
                // The only gouraud part uses the first record, with one colour per corner.
                for (u32 q = 0; q < 4; q++) put_words_rgba(r + 4 * q);
                wr16(c, r + 20, 20);
                wr16(c, r + 22, 20);
            } else {
                u32 r = w(W.zenei_ft4) + WINFT4Part::SIZE * i;
                put_words_rgba(r);
                wr16(c, r + 4, (u16)i);
                wr16(c, r + 6, (u16)(p == 24 ? MARKER_X : 10 + (s16)i));
                wr16(c, r + 8, 4);
                wr8(c, r + 10, 1);
            }
        }
        // The u equals the record's index, so a part that keeps its own picture reads p - 12, such
        // as 26 for part 38.
        for (u32 i = 0; i < 40; i++) uv(w(W.zenei_uv), i, 0, (u16)i);
        // Member m's portrait is 500 + m and its down portrait 506 + m, so member 3 gives 503 or
        // 509.
        for (u32 i = 0; i < 12; i++) wr32(c, w(W.zenei_portraits) + 4 * i, 500 + i);
        // Separate texture bases and u steps show both the table and the code: status code 2 gives
        // texture 602, condition 2 gives 702 and u 40.
        for (u32 k = 0; k < 10; k++) {
            uv(w(W.zenei_status_uv), k, (u16)k, (u16)(16 * k));
            wr32(c, w(W.zenei_status_tex) + 4 * k, 600 + k);
            uv(w(W.zenei_cond_uv), k, (u16)k, (u16)(20 * k));
            wr32(c, w(W.zenei_cond_tex) + 4 * k, 700 + k);
            uv(w(W.zenei_digit_uv), k, 0, (u16)(8 * k));
        }
        wr32(c, w(W.zenei_digit_tex), 800);
        put_text(w(W.zenei_cond_word0), "Shaken");
        put_text(w(W.zenei_cond_word1), "Asleep");
        put_text(w(W.zenei_cond_word2), "Fainted");
        put_text(w(W.zenei_name_fmt), "%s");

        party({0, 1, 2, 3, 4, 5});
        for (u32 m = 0; m < 6; m++) {
            member(m, (u8)m, 5, 50, 1000);
            pilot_name(m, "Pilot" + std::to_string(m));
        }
        // The unit is a battle slot; the slot's member index then selects all three records.
        fake(MIKATA, [](EeCtx* c) {
            u32 unit = arg(c, 0), out = arg(c, 1);
            u32 m = GlbBattleSlot.get(c, unit);
            wr32(c, out, GlbPartyMemberRec::at(m));
            wr32(c, out + 4, GlbPilotRec::at(m));
            wr32(c, out + 8, GlbVrekRec::at(m));
            ret(c, 0);
        }, "RpgNaibu_GetMikataData");
        // Holds a pointer to the lists, not a copy, so codes set after SetUp are reported. The
        // count is the return value and no terminator is written; a unit past 5 reads list 0 to
        // stay within the array.
        auto codes = [](std::vector<u8>* lists) {
            return [lists](EeCtx* c) {
                u32 unit = arg(c, 0), out = arg(c, 1);
                const std::vector<u8>& l = lists[unit < 6 ? unit : 0];
                for (u32 i = 0; i < l.size(); i++) wr8(c, out + i, l[i]);
                ret(c, (s32)l.size());
            };
        };
        fake(CHAR_IJYO, codes(chara_codes), "Naibu_GetCharJyotaiIjyo");
        fake(VREK_IJYO, codes(vrek_codes), "Naibu_GetVrekJyotaiIjyo");
        fake(VREK_CHK, [this](EeCtx* c) {
            u32 unit = arg(c, 0);
            u8 code = arg<u8>(c, 1);
            const std::vector<u8>& l = vrek_codes[unit < 6 ? unit : 0];
            ret(c, std::find(l.begin(), l.end(), code) != l.end() ? 1 : 0);
        }, "Naibu_VrekJyotaiChk");
        fake(VREK_TOKUSHU, [](EeCtx* c) { ret(c, 0); }, "Naibu_GetVrekTokushu");
        fake(CHAR_CHK, [](EeCtx* c) { ret(c, 0); }, "Naibu_CharJyotaiChk");
        // The member's values, by unit (or by character for the Vrek's HP).
        auto by_unit = [](u32 off, bool wide) {
            // Both widths sign-extend, so a charge of -3 reaches the window as negative.
            return [off, wide](EeCtx* c) {
                u32 r = GlbPartyMemberRec::at(GlbBattleSlot.get(c, arg(c, 0)));
                ret(c, wide ? (s32)ld<s16>(c, r + off) : (s32)ld<s8>(c, r + off));
            };
        };
        answer(W.now_hp_jal, by_unit(4, true));
        answer(W.now_tp_jal, by_unit(2, true));
        answer(W.now_charge_jal, by_unit(1, false));
        // Indexed by character directly, without the battle slot lookup. The maximum is fixed at
        // 1000, which puts the low-HP limit between 333 and 334.
        answer(W.vrek_param_jal, [](EeCtx* c) {
            u32 chara = arg(c, 0), out = arg(c, 1);
            wr32(c, out, (u32)(s32)ld<s16>(c, GlbPartyMemberRec::at(chara) + 4));
            wr32(c, out + 4, 1000);
        });
        fake(at(W.SNTKOEIW_UpdateCharaData), {}, "SNTKOEIW_UpdateCharaData");
        fake(at(W.SNTSTW_HideStatus), {}, "SNTSTW_HideStatus");
        fake(at(W.SNTSTW_UpdateStatus2), {}, "SNTSTW_UpdateStatus2");
    }

    void put_words_rgba(u32 r) {
        for (u32 i = 0; i < 3; i++) wr8(c, r + i, PART_RGB);
        wr8(c, r + 3, 255);
    }
    void uv(u32 table, u32 i, u16 tex, u16 u) {
        u32 r = table + WINUVRect::SIZE * i;
        wr16(c, r + 0, tex);
        wr16(c, r + 2, u);
        wr16(c, r + 4, 1);
        wr16(c, r + 6, 8);
        wr16(c, r + 8, 12);
    }

    template <class... A>
    s32 run(const Off& fn, A... args) {
        return call<s32>(c, 0, at(fn), args...);
    }
    // A new window in place of any open one (whose task goes).
    void reopen() {
        // Open on a window that is still up only resets its phase, so the old task must go first
        // for the new one to start from the current member data.
        if (handle()) call(c, 0, addr_of::SYS_DelTask, handle());
        run(W.SNTZENEIW_Init);
        run(W.SNTZENEIW_Open);
    }
    u32 handle() { return rd32(c, w(W.SNTZENEIW_TaskHandle)); }
    u32 work() { return bwin::task_work(c, handle()); }
    u32 slot(s32 s) { return zenei::slot_at(work(), s); }
    u32 incoming() { return zenei::incoming_at(work()); }
    // The prim of part p of slot s's panel (its current group), of the
    // incoming panel's.
    s32 part(s32 s, s32 p) { return Sl::firstPrim.get(c, slot(s)) + p; }
    // The two groups trade places when a swap ends: for slot 1, this gives 1206 + p during the
    // slide and 1100 + p afterwards.
    s32 in_part(s32 p) { return In::firstPrim.get(c, incoming()) + p; }
    bool shown(s32 n) { return (rd16(c, prim(n) + 8) & 1) != 0; }
    // Signed, so the portrait of an empty group reads as -1.
    s16 texture(s32 n) { return (s16)rd16(c, prim(n) + 40); }
    u16 prim_u(s32 n) { return rd16(c, prim(n) + 42); }
    s16 pivot_x(s32 n) { return (s16)rd16(c, prim(n) + 50); }
    // Takes the first corner only; an undimmed part gives 0xC8C8C8.
    u32 rgb(s32 n) { return (u32)rgba(n, 0, 0) << 16 | (u32)rgba(n, 0, 1) << 8 | rgba(n, 0, 2); }
    u8 alpha(s32 n) { return rgba(n, 0, 3); }
    static u32 bits(float f) { return std::bit_cast<u32>(f); }
    // Signed bytes make unused status entries compare as -1.
    std::vector<s8> codes_at(u32 a, u32 n) {
        std::vector<s8> v;
        for (u32 i = 0; i < n; i++) v.push_back((s8)rd8(c, a + i));
        return v;
    }
    // The digits a field of prims shows (ones first), from their u (8 per
    // digit), up to the first hidden prim.
    std::string digits(s32 first, s32 count) {
        std::string out;
        // Runs from the highest place down to the ones and leaves out hidden prims. For 750 the u
        // values from the first prim are 0, 40 and 56, the fourth prim is hidden, and the result
        // is "750".
        for (s32 i = count - 1; i >= 0; i--)
            if (shown(first + i)) out += (char)('0' + prim_u(first + i) / 8);
        return out;
    }
};
