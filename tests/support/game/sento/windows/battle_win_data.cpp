/*
 * Fills the tables the battle windows draw from with simple patterned test values. All writing
 * goes through a sink: its writers for floats, byte runs, texts, UV rectangles and flat parts
 * break down into put8, put16 and put32, and the fill functions ask it for the address of each
 * row. A window's data is a list of part kinds (0 flat, 1 gouraud, 2 textured) plus one record
 * table per kind, with UV rectangles and texts beside them. battle_win_data runs the fills in
 * turn. They share only the sink and the layouts, and none reads back what another wrote.
 */
#include "support/game/sento/windows/battle_win_data.h"

#include <cstring>

#include "game/common/window_kit/win_common.h"

void WinDataSink::f32(u32 a, float v) {
    u32 bits;
    std::memcpy(&bits, &v, 4);
    put32(a, bits);
}
void WinDataSink::bytes(u32 a, std::initializer_list<u8> v) {
    for (u8 b : v) put8(a++, b);
}
// Takes one byte more than the string's length for the closing zero. Callers that pack texts at a
// fixed step must leave room for it.
void WinDataSink::text(u32 a, const std::string& s) {
    for (char ch : s) put8(a++, (u8)ch);
    put8(a, 0);
}
// One rectangle is five halfwords, 10 bytes in all, which is why tables of them are also stepped
// by a literal 10.
void WinDataSink::uv(u32 e, u16 tex, u16 u, u16 v, u16 wd, u16 ht) {
    put16(e, tex), put16(e + 2, u), put16(e + 4, v), put16(e + 6, wd), put16(e + 8, ht);
}
// Writes a whole 18-byte flat record: colour at 0, position at 4, size at 8, then the trailing
// fields up to byte 17. x and y are signed and keep their two's complement bits, so -8 is stored
// as 0xFFF8.
void WinDataSink::f4_part(u32 p, s16 x, s16 y, u16 wd, u16 ht) {
    bytes(p, {100, 100, 100, 255});
    put16(p + 4, (u16)x), put16(p + 6, (u16)y), put16(p + 8, wd), put16(p + 10, ht);
    bytes(p + 12, {0, 0});
    put16(p + 14, 0x0100);
    bytes(p + 16, {1, 3});
}

namespace {

// A table of text addresses at a row, the texts after it.
void texts(WinDataSink& d, const Off& row, std::initializer_list<const char*> list) {
    // The first 0x100 bytes hold the addresses, so at most 64 entries fit before the texts begin.
    // Each text has 0x40 bytes, its closing zero included. Entry 1, for example, sits at t + 4 and
    // points to t + 0x140.
    u32 t = d.at(row), s = t + 0x100;
    for (const char* x : list) {
        d.address(t, s);
        d.text(s, x);
        t += 4, s += 0x40;
    }
}

// Front line: part 5 gouraud, parts 12-44 flat textured, the rest flat.
void fill_front_line(WinDataSink& d, const BattleWinLayout& W) {
    // Counts the parts met so far of each kind, indexed by the kind's own number, so the three
    // kind constants must stay within 0 to 2.
    u32 n[3] = {0, 0, 0};
    auto rgba = [&d](u32 r) { d.bytes(r, {200, 200, 200, 255}); };
    for (u32 p = 0; p < 53; p++) {
        u8 k = p == 5 ? WIN_KIND_G4 : (p >= 12 && p <= 44) ? WIN_KIND_FT4 : WIN_KIND_F4;
        d.put8(d.at(W.zenei_part_kinds) + p, k);
        // The record number is the part's rank among parts of its own kind, not its part number.
        // Part 6 is the sixth flat part because part 5 is gouraud, so it takes flat record 5; part
        // 12 takes textured record 0. The 53 parts come to 19 flat, 1 gouraud and 33 textured
        // records.
        u32 i = n[k]++;
        if (k == WIN_KIND_F4) {
            u32 r = d.at(W.zenei_f4) + WINF4Part::SIZE * i;
            rgba(r);
            // The first position field carries the part number, so a drawn flat part can be traced
            // to its slot even though its record number differs.
            d.put16(r + 4, (u16)p), d.put16(r + 8, 10), d.put16(r + 10, 10);
        } else if (k == WIN_KIND_G4) {
            u32 r = d.at(W.zenei_g4);
            for (u32 q = 0; q < 4; q++) rgba(r + 4 * q);
            d.put16(r + 20, 20), d.put16(r + 22, 20);
        } else {
            u32 r = d.at(W.zenei_ft4) + WINFT4Part::SIZE * i;
            rgba(r);
            d.put16(r + 4, (u16)i), d.put16(r + 6, (u16)(10 + i)), d.put16(r + 8, 4);
            d.put8(r + 10, 1);
        }
    }
    for (u32 i = 0; i < 40; i++) d.uv(d.at(W.zenei_uv) + WINUVRect::SIZE * i, 0, (u16)i, 1, 8, 12);
    // Portraits count from 500, status textures from 600, condition textures from 700 and the
    // digits use 800. The ranges do not meet, so a texture number tells which of these tables it
    // was read from.
    for (u32 i = 0; i < 12; i++) d.put32(d.at(W.zenei_portraits) + 4 * i, 500 + i);
    for (u32 k = 0; k < 10; k++) {
        d.uv(d.at(W.zenei_status_uv) + WINUVRect::SIZE * k, (u16)k, (u16)(16 * k), 1, 8, 12);
        d.put32(d.at(W.zenei_status_tex) + 4 * k, 600 + k);
        d.uv(d.at(W.zenei_cond_uv) + WINUVRect::SIZE * k, (u16)k, (u16)(20 * k), 1, 8, 12);
        d.put32(d.at(W.zenei_cond_tex) + 4 * k, 700 + k);
        d.uv(d.at(W.zenei_digit_uv) + WINUVRect::SIZE * k, 0, (u16)(8 * k), 1, 8, 12);
    }
    d.put32(d.at(W.zenei_digit_tex), 800);
    d.text(d.at(W.zenei_cond_word0), "Shaken");
    d.text(d.at(W.zenei_cond_word1), "Asleep");
    d.text(d.at(W.zenei_cond_word2), "Fainted");
    d.text(d.at(W.zenei_name_fmt), "%s");
}

// Escort window: four flat frame parts; each slot group a gouraud back
// and two textured digits.
void fill_escort_window(WinDataSink& d, const BattleWinLayout& W) {
    d.bytes(d.at(W.SNTKOEIW_kinds), {0, 0, 0, 0, 1, 2, 2});
    for (u32 i = 0; i < 4; i++) d.f4_part(d.at(W.SNTKOEIW_f4) + WINF4Part::SIZE * i, (s16)(8 * i), 0, 100, 20);
    // Only gouraud record 2 and textured records 1 and 2 are filled; the records before them are
    // left as they are. Neighbouring fields get different values, and so do the four corner
    // colours, so a swapped field or corner changes the result.
    u32 g = d.at(W.SNTKOEIW_g4) + 2 * WING4Part::SIZE;
    d.bytes(g, {10, 11, 12, 13, 30, 31, 32, 33, 20, 21, 22, 23, 40, 41, 42, 43});
    d.put16(g + 16, 2), d.put16(g + 18, 3), d.put16(g + 20, 140), d.put16(g + 22, 24);
    d.bytes(g + 24, {5, 0});
    d.put16(g + 26, 0x0102);
    d.bytes(g + 28, {7, 8});
    for (u32 i = 1; i <= 2; i++) {
        u32 t = d.at(W.SNTKOEIW_ft4) + WINFT4Part::SIZE * i;
        d.bytes(t, {255, 255, 255, 255});
        d.put16(t + 4, (u16)i), d.put16(t + 6, (u16)(10 * i)), d.put16(t + 8, 2);
        d.bytes(t + 10, {3, 0});
        d.put16(t + 12, 0x0204);
        d.bytes(t + 14, {1, 2});
    }
    for (u32 e = 0; e < 4; e++) d.uv(d.at(W.SNTKOEIW_uv) + WINUVRect::SIZE * e, (u16)e, (u16)(16 * e), 0, 12, 16);
    for (u32 n = 0; n < 10; n++) d.uv(d.at(W.SNTKOEIW_digits) + WINUVRect::SIZE * n, 1, (u16)(8 * n), 32, 8, 12);
    // Thirteen levels, 0 to 12 inclusive. The largest red is 20 * 12 + 5 = 245, so no channel
    // wraps in its byte. Each channel follows its own formula: level 3 gives red 65, green 197,
    // blue 3.
    for (u32 k = 0; k <= 12; k++) {
        d.put8(d.at(W.SNTKOEIW_red) + k, (u8)(20 * k + 5));
        d.put8(d.at(W.SNTKOEIW_green) + k, (u8)(200 - k));
        d.put8(d.at(W.SNTKOEIW_blue) + k, (u8)k);
    }
    d.text(d.at(W.SNTKOEIW_label), "CHG");
    d.text(d.at(W.SNTKOEIW_name_format), "%s");
    d.put8(d.at(W.SNTKOEIW_ft4_camera), 5);
}

// Status window: six mark parts, the part and mark UV tables.
void fill_status_window(WinDataSink& d, const BattleWinLayout& W) {
    // These records are 16 bytes long, with the fields at the offsets used for textured parts
    // elsewhere: colour at 0, a number at 4, position at 6 and 8.
    for (u32 k = 0; k < 6; k++) {
        u32 p = d.at(W.SNTSTW_PartTbl) + 16 * k;
        d.bytes(p, {9, 9, 9, 9});
        d.put16(p + 4, (u16)k), d.put16(p + 6, (u16)(10 * k)), d.put16(p + 8, (u16)k);
        d.put8(p + 10, (u8)(2 + k));
        d.put16(p + 12, 0x0801);
        d.put8(p + 14, 4), d.put8(p + 15, 5);
    }
    for (u32 r = 0; r < 6; r++) d.uv(d.at(W.SNTSTW_PartUVTbl) + 10 * r, 1, (u16)(100 + r), 0, 8, 8);
    // The texture number repeats every four marks, but u and v differ for each: mark 6 gets
    // texture 2 at (60, 26).
    for (u32 k = 0; k < 16; k++)
        d.uv(d.at(W.SNTSTW_MarkUVTbl) + 10 * k, (u16)(k % 4), (u16)(10 * k), (u16)(20 + k), 16, 12);
}

// Enemy window: five rows, each a gouraud back and a textured part, set 20 apart in y. Kinds are
// stored in pairs, so row 3 has its kinds at bytes 6 and 7 and its back at y 60.
void fill_enemy_window(WinDataSink& d, const BattleWinLayout& W) {
    for (u32 k = 0; k < 5; k++) {
        d.bytes(d.at(W.tekiw_kinds) + 2 * k, {1, 2});
        u32 g = d.at(W.tekiw_g4) + 30 * k;
        for (u32 i = 0; i < 16; i++) d.put8(g + i, 200);
        d.put16(g + 16, 0), d.put16(g + 18, (u16)(20 * k)), d.put16(g + 20, 180), d.put16(g + 22, 18);
        d.bytes(g + 24, {1, 0});
        d.put16(g + 26, 0x0001);
        d.bytes(g + 28, {1, 3});
        u32 f = d.at(W.tekiw_ft4) + 16 * k;
        d.bytes(f, {128, 128, 128, 128});
        d.put16(f + 4, 0), d.put16(f + 6, 2), d.put16(f + 8, (u16)(20 * k));
        d.bytes(f + 10, {0, 0});
        d.put16(f + 12, 0x0001);
        d.bytes(f + 14, {1, 3});
    }
    d.uv(d.at(W.tekiw_uv), 1, 0, 0, 16, 16);
    // Nine colour tables of eleven levels. Table i holds 20 * i + level, and since the level stops
    // at 10 the tables' ranges never overlap. A byte therefore names its source: 87 is level 7 of
    // table 4, tekiw_act_g.
    for (u32 l = 0; l <= 10; l++) {
        const Off* rows[] = {&W.tekiw_bar_r, &W.tekiw_bar_g,  &W.tekiw_bar_b,  &W.tekiw_act_r, &W.tekiw_act_g,
                             &W.tekiw_act_b, &W.tekiw_stop_r, &W.tekiw_stop_g, &W.tekiw_stop_b};
        for (u32 i = 0; i < 9; i++) d.put8(d.at(*rows[i]) + l, (u8)(20 * i + l));
    }
    for (u32 a = 0; a < 3; a++) d.uv(d.at(W.tekiw_ailment_uv) + 10 * a, (u16)(10 + a), (u16)(16 * a), 32, 16, 14);
    d.text(d.at(W.tekiw_name_fmt), "N:%s");
    texts(d, W.tekiw_ailment_words, {"AIL0", "AIL1", "AIL2"});
    d.text(d.at(W.tekiw_action_fmt), "[%s]");
    // The marks sit 4 bytes apart, so each may have at most three characters before its closing
    // zero; "m0" to "m4" use two.
    for (u32 m = 0; m < 5; m++) d.text(d.at(W.tekiw_action_marks) + 4 * m, "m" + std::to_string(m));
    d.text(d.at(W.tekiw_cannot_act), "STOP");
}

// Information window (battle image): messages "msg <n>", a five-part
// gouraud frame.
void fill_info_window(WinDataSink& d, const InfoWinLayout& L, u32 texts_at) {
    // Each message has a 16-byte slot in the caller's block, away from the address table. The
    // longest, "msg 852", takes 8 bytes with its zero. The table entry is the address of the slot.
    for (u32 n = 0; n < 853; n++) {
        u32 t = texts_at + 16 * n;
        d.text(t, "msg " + std::to_string(n));
        d.address(d.at(L.INFOW_MsgTbl) + 4 * n, t);
    }
    d.text(d.at(L.INFOW_TagMarker), "@@@@TAG:");
    d.text(d.at(L.INFOW_TagEnd), "@@");
    const Off* keys[] = {&L.INFOW_Keyword1, &L.INFOW_Keyword2, &L.INFOW_Keyword3, &L.INFOW_Keyword4,
                         &L.INFOW_Keyword5};
    const char* words[] = {"NAME", "ITEM", "CHRG", "TECH", "ITM2"};
    for (u32 i = 0; i < 5; i++) d.text(d.at(*keys[i]), words[i]);
    // The second prefix starts 9 bytes after the first in the same row, so the first can be at
    // most eight characters long or its end would be overwritten.
    d.text(d.at(L.INFOW_DamagePrefix), "DMG0");
    d.text(d.at(L.INFOW_DamagePrefix) + 9, "AVG1");
    d.text(d.at(L.INFOW_DamageSuffix), "!END");
    d.bytes(d.at(L.INFOW_PartKinds), {1, 1, 1, 1, 1});
    // The five parts are 100 wide and start 100 apart, so they join without gap or overlap: part 2
    // covers x 200 to 299.
    for (u32 p = 0; p < 5; p++) {
        u32 a = d.at(L.INFOW_G4Parts) + 30 * p;
        for (u32 k = 0; k < 16; k++) d.put8(a + k, 200);
        d.put16(a + 16, (u16)(100 * p)), d.put16(a + 18, 0), d.put16(a + 20, 100), d.put16(a + 22, 34);
        d.put8(a + 24, (u8)p);
        d.put16(a + 26, 0x4904);
        d.put8(a + 28, 1), d.put8(a + 29, 3);
    }
    d.text(d.at(L.INFOW_LineFormat), "%s");
    d.text(d.at(L.INFOW_RegionFormat), "%s");
}

// Command menu: help indexes 10 + command, shortcuts 4, 5, 1, a drum of
// 14 positions, per page a gouraud, a textured and ten flat parts.
void fill_command_menu(WinDataSink& d, const BattleWinLayout& W) {
    static constexpr u8 KINDS[12] = {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (u32 i = 0; i < 8; i++) d.put8(d.at(W.SNTCMD_HelpTbl) + i, (u8)(10 + i));
    d.bytes(d.at(W.SNTCMD_ShortcutTbl), {0, 4, 5, 1});
    for (u32 s = 0; s < 14; s++) {
        d.put8(d.at(W.SNTCMD_RotTbl) + s, (u8)s);
        // The second run of 14 is the first turned by half the drum, so position 9 maps to (9 + 7)
        // % 14 = 2. Applying it twice gives the start position back.
        d.put8(d.at(W.SNTCMD_RotTbl) + 14 + s, (u8)((s + 7) % 14));
        d.f32(d.at(W.SNTCMD_PosXTbl) + 4 * s, 1.0f + 0.25f * (float)s);
        d.put8(d.at(W.SNTCMD_PosYTbl) + s, (u8)(2 * s));
        d.put8(d.at(W.SNTCMD_PriTbl) + s, (u8)(40 - s));
        // The step of 18 keeps the last position visible and the byte from wrapping: position 13
        // gets 255 - 234 = 21.
        d.put8(d.at(W.SNTCMD_AlphaTbl) + s, (u8)(255 - 18 * s));
    }
    for (u32 i = 0; i < 8; i++) d.f32(d.at(W.SNTCMD_TextXTbl) + 4 * i, 10.0f + (float)i);
    // Two pages of twelve kinds plus one last flat slot. That makes 2 * 10 + 1 = 21 flat, 2
    // gouraud and 2 textured parts, the record counts filled below; a change to KINDS needs the
    // loops changed with it.
    for (u32 i = 0; i < 25; i++) d.put8(d.at(W.SNTCMD_PartKindTbl) + i, i < 24 ? KINDS[i % 12] : 0);
    for (u32 i = 0; i < 4; i++) d.uv(d.at(W.SNTCMD_UVTbl) + 10 * i, (u16)i, 16, 32, 8, 8);
    for (u32 i = 0; i < 21; i++) {
        u32 p = d.at(W.SNTCMD_F4PartTbl) + 18 * i;
        d.bytes(p, {200, 100, 50, 255});
        d.put16(p + 4, 4), d.put16(p + 6, 6), d.put16(p + 8, 20), d.put16(p + 10, 10);
        d.bytes(p + 12, {(u8)i, 0}), d.put16(p + 14, 0x0800), d.bytes(p + 16, {1, 3});
    }
    for (u32 i = 0; i < 2; i++) {
        u32 p = d.at(W.SNTCMD_G4PartTbl) + 30 * i;
        for (u32 k = 0; k < 16; k++) d.put8(p + k, (u8)(10 * k));
        d.put16(p + 16, 0), d.put16(p + 18, 0), d.put16(p + 20, 87), d.put16(p + 22, 121);
        d.bytes(p + 24, {2, 0}), d.put16(p + 26, 0x4904), d.bytes(p + 28, {1, 3});
        u32 t = d.at(W.SNTCMD_FT4PartTbl) + 16 * i;
        d.bytes(t, {255, 255, 255, 255}), d.put16(t + 4, (u16)i), d.put16(t + 6, 2), d.put16(t + 8, 3);
        d.bytes(t + 10, {1, 0}), d.put16(t + 12, 0), d.bytes(t + 14, {1, 3});
    }
    static const char* NAMES[8] = {"Attack", "Charge", "Tech", "Item", "Defend", "Gather", "Swap", "Flee"};
    // The format and the names share one row: "%s" at its start, then names from 0x10 in steps of
    // 0x20. The row needs 0x110 bytes, and a name can have at most 31 characters.
    u32 strings = d.at(W.SNTCMD_NameFmt);
    d.text(strings, "%s");
    for (u32 i = 0; i < 8; i++) {
        d.text(strings + 0x10 + 0x20 * i, NAMES[i]);
        d.address(d.at(W.SNTCMD_NameTbl) + 4 * i, strings + 0x10 + 0x20 * i);
    }
}

// Escort selection: 24 flat parts and the gouraud bar.
void fill_escort_select(WinDataSink& d, const BattleWinLayout& W) {
    for (u32 i = 0; i < 25; i++) d.put8(d.at(W.SNTKOEISELW_kinds) + i, i == 24 ? 1 : 0);
    for (u32 i = 0; i < 24; i++) d.f4_part(d.at(W.SNTKOEISELW_f4) + WINF4Part::SIZE * i, 0, (s16)(2 * i), 480, 40);
    d.bytes(d.at(W.SNTKOEISELW_g4), {200, 200, 200, 255, 200, 200, 200, 255, 200, 200, 200, 255, 200, 200, 200, 255});
    // Only the size fields are put after the colours; the position halfwords at 16 and 18 are left
    // as they are.
    d.put16(d.at(W.SNTKOEISELW_g4) + 20, 480), d.put16(d.at(W.SNTKOEISELW_g4) + 22, 30);
    u32 bar = d.at(W.SNTKOEISELW_bar);
    // The corners differ in colour but share the fourth byte, 200. Of the fields after them only
    // those at 18 and 22 are put.
    d.bytes(bar, {64, 128, 255, 200, 32, 0, 0, 200, 0, 32, 0, 200, 0, 0, 32, 200});
    d.put16(bar + 18, 6), d.put16(bar + 22, 30);
}

// The player information row's texts: marks "c<code>" and "v<code>".
void fill_player_row(WinDataSink& d, const BattleWinLayout& W) {
    d.text(d.at(W.SNTALLW_NameFormat), "%s");
    d.text(d.at(W.SNTALLW_HpLabel), "HP");
    d.text(d.at(W.SNTALLW_TpLabel), "TP");
    d.text(d.at(W.SNTALLW_Separator), "/");
    d.text(d.at(W.SNTALLW_ChargeLabel), "EN");
    d.text(d.at(W.SNTALLW_CharaMarkFormat), "%s");
    d.text(d.at(W.SNTALLW_VrekMarkFormat), "%s");
    for (u32 k = 0; k < 16; k++) {
        // The texts start 0x100 past each table's start, clear of the sixteen addresses, which end
        // at 0x40. Each has 8 bytes, enough for "c15" and its zero.
        u32 a = d.at(W.SNTALLW_CharaMarkTbl) + 0x100 + 8 * k, b = d.at(W.SNTALLW_VrekMarkTbl) + 0x100 + 8 * k;
        d.text(a, "c" + std::to_string(k));
        d.text(b, "v" + std::to_string(k));
        d.address(d.at(W.SNTALLW_CharaMarkTbl) + 4 * k, a);
        d.address(d.at(W.SNTALLW_VrekMarkTbl) + 4 * k, b);
    }
}

// The selection lists' frame of the four kinds (slots 0-4 flat, 5-6
// textured, 7 none, 8-10 flat, 11-13 gouraud, 14-29 the icons), their
// texts and icons.
void fill_lists(WinDataSink& d, const BattleWinLayout& W) {
    static constexpr u8 SLOT_KINDS[30] = {0, 0, 0, 0, 0, 2, 2, 0xFF, 0, 0, 0, 1, 1, 1, 2,
                                          2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    for (u32 k = 0; k < 4; k++) {
        // Position and the last byte change with the list kind, so a descriptor read for the wrong
        // kind shows up. Kind 2, for example, lies at (44, 64) and ends with 120.
        u32 desc = d.at(W.SELLIST_WinTbl) + 14 * k;
        d.put16(desc + 0, (u16)(40 + 2 * k)), d.put16(desc + 2, (u16)(60 + 2 * k)), d.put16(desc + 4, 200);
        d.put16(desc + 6, 184), d.put32(desc + 8, 0);
        // Kinds 1 and 2 form one group and kinds 0 and 3 the other: the first has 2 here and 8 in
        // the row table, the second 1 and 7.
        d.put8(desc + 12, (k == 1 || k == 2) ? 2 : 1), d.put8(desc + 13, (u8)(100 + 10 * k));
        d.put32(d.at(W.SELLIST_MaxRowTbl) + 4 * k, (k == 1 || k == 2) ? 8 : 7);
        d.put32(d.at(W.SELLIST_PrimTbl) + 4 * k, (u32)BATTLE_LIST_PRIM[k]);
        for (u32 n = 0; n < 8; n++) {
            // Each kind owns a block of eight flat records, matching the eight flat slots (0-4 and
            // 8-10). Part 3 of kind 2 is record 19.
            u32 p = d.at(W.SELLIST_F4PartTbl) + 18 * (8 * k + n);
            d.bytes(p, {(u8)(200 - n), (u8)(180 - n), (u8)(160 - n), 128});
            d.put16(p + 4, (u16)(4 + n)), d.put16(p + 6, (u16)(6 + 2 * n));
            // The sixth flat part is the tall one, 102 high; the others are 20 + n.
            d.put16(p + 8, (u16)(100 + n)), d.put16(p + 10, (u16)(n == 5 ? 102 : 20 + n));
            d.bytes(p + 12, {(u8)n, 0}), d.put16(p + 14, 0), d.bytes(p + 16, {1, 2});
        }
        for (u32 n = 0; n < 4; n++) {
            u32 p = d.at(W.SELLIST_G4PartTbl) + 30 * (4 * k + n);
            for (u32 i = 0; i < 4; i++) d.bytes(p + 4 * i, {(u8)(64 * i + 10), (u8)(64 * i + 20), (u8)(64 * i + 30), 200});
            d.put16(p + 16, (u16)(8 + 100 * n)), d.put16(p + 18, (u16)(12 + n)), d.put16(p + 20, 90), d.put16(p + 22, 20);
            d.bytes(p + 24, {(u8)(n + 1), 0}), d.put16(p + 26, 0), d.bytes(p + 28, {1, 2});
        }
        // Eighteen textured records per kind cover slots 5 and 6 and the sixteen icon slots 14-29.
        for (u32 n = 0; n < 18; n++) {
            u32 p = d.at(W.SELLIST_FT4PartTbl) + 16 * (18 * k + n);
            d.bytes(p, {255, 255, 255, 128});
            // The modulo keeps this number within 0 to 4, the range of the five UV rectangles
            // filled below.
            d.put16(p + 4, (u16)(n % 5)), d.put16(p + 6, (u16)(10 + n)), d.put16(p + 8, (u16)(12 + n));
            d.bytes(p + 10, {2, 0}), d.put16(p + 12, 0), d.bytes(p + 14, {1, 2});
        }
    }
    for (u32 s = 0; s < 30; s++) d.put8(d.at(W.SELLIST_PartKindTbl) + s, SLOT_KINDS[s]);
    for (u32 n = 0; n < 5; n++) d.uv(d.at(W.SELLIST_UVTbl) + 10 * n, (u16)(n + 2), (u16)(16 * n), 8, 16, 16);
    // Entries are 4 bytes apart, but only the first halfword of each is put.
    for (u32 n = 0; n < 80; n++) d.put16(d.at(W.SELLIST_IconTexTbl) + 4 * n, (s16)(500 + n));
    d.text(d.at(W.SELLIST_NameFmt), "%s");
    d.text(d.at(W.SELLIST_BukiHeadName), "WEAPON");
    d.text(d.at(W.SELLIST_BukiHeadPower), "ATK");
    d.text(d.at(W.SELLIST_BukiHeadCharge), "CHG");
    d.text(d.at(W.SELLIST_ItemHead), "ITEM");
    d.text(d.at(W.SELLIST_TechnicHead), "TECH");
    d.text(d.at(W.SELLIST_ChargeHeadName), "CHARGE");
    d.text(d.at(W.SELLIST_ChargeHeadCost), "COST");
}

}  // namespace

// The caller supplies info_texts, a block of at least 853 * 16 = 13648 bytes for the information
// window's messages. It must not overlap any row of the two layouts, since the fills write without
// checking.
void battle_win_data(WinDataSink& d, const BattleWinLayout& W, const InfoWinLayout& I, u32 info_texts) {
    fill_front_line(d, W);
    fill_escort_window(d, W);
    fill_status_window(d, W);
    fill_enemy_window(d, W);
    fill_info_window(d, I, info_texts);
    fill_command_menu(d, W);
    fill_lists(d, W);
    fill_escort_select(d, W);
    fill_player_row(d, W);
}
