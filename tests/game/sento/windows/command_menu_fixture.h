// The command menu's fixture: its tables filled (help indexes 10 + command,
// shortcut entries 1-3 giving commands 4, 5, 1, a drum of 14 positions,
// two gouraud and textured parts and ten flat ones a page, the bar last),
// and helpers to reach a slot's menu.
#pragma once
#include "support/game/sento/windows/battle_win_fixture.h"

// Fills guest memory with the command menu's tables and drives the menu through its own entry
// points, so the tests can compare input, animation and drawing with numbers they can work out.
// SetUp builds on the battle window fixture, and its values are chosen so that a wrong index shows
// up as a wrong number. The helpers look up the slot's task handle and work area again at each
// call. The field readers therefore need a menu that is still open in that slot.
class CmdMenuFixture : public BattleWinFixture {
protected:
    static constexpr s32 FIRST = 866;
    static constexpr u8 KINDS[12] = {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};  // each page
    static constexpr u32 BAR_F4 = 20;                                       // the bar's flat record
    static constexpr u8 BAR_RGBA[4] = {64, 128, 255, 200};
    static constexpr s16 BAR_Y = 5;
    static constexpr u8 SHORTCUT[4] = {0, 4, 5, 1};

    void SetUp() override {
        BattleWinFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this test
        // the table writes would go on with a set-up that failed.
        if (HasFatalFailure()) return;
        for (u32 i = 0; i < 8; i++) wr8(c, w(W.SNTCMD_HelpTbl) + i, (u8)(10 + i));
        for (u32 i = 0; i < 4; i++) wr8(c, w(W.SNTCMD_ShortcutTbl) + i, SHORTCUT[i]);
        for (u32 s = 0; s < 14; s++) {
            wr8(c, w(W.SNTCMD_RotTbl) + s, (u8)s);
            // The second 14 entries place page 1 half a turn from page 0. At step 0 the pages sit
            // at positions 0 and 7; at step 7 they sit at 7 and (7 + 7) % 14 = 0, so page 1 is in
            // front.
            wr8(c, w(W.SNTCMD_RotTbl) + 14 + s, (u8)((s + 7) % 14));
            st<float>(c, w(W.SNTCMD_PosXTbl) + 4 * s, 1.0f + 0.25f * (float)s);
            wr8(c, w(W.SNTCMD_PosYTbl) + s, (u8)(2 * s));
            // The drawing test expects 128 more than these: 40 gives 168 at position 0, and 33
            // gives 161 at position 7.
            wr8(c, w(W.SNTCMD_PriTbl) + s, (u8)(40 - s));
            wr8(c, w(W.SNTCMD_AlphaTbl) + s, (u8)(255 - 18 * s));
        }
        for (u32 i = 0; i < 8; i++) st<float>(c, w(W.SNTCMD_TextXTbl) + 4 * i, 10.0f + (float)i);
        // Entries 0-11 and 12-23 are the two pages; entry 24, the bar, is flat like the other
        // parts of kind 0.
        for (u32 i = 0; i < 25; i++) wr8(c, w(W.SNTCMD_PartKindTbl) + i, i < 24 ? KINDS[i % 12] : 0);
        for (u32 i = 0; i < 4; i++) {
            u32 e = w(W.SNTCMD_UVTbl) + 10 * i;
            wr16(c, e, (u16)i), wr16(c, e + 2, 16), wr16(c, e + 4, 32), wr16(c, e + 6, 8), wr16(c, e + 8, 8);
        }
        // Flat records 0-9 belong to page 0 and 10-19 to page 1, with the bar's record 20 after
        // them.
        for (u32 i = 0; i < 21; i++) {
            u32 p = w(W.SNTCMD_F4PartTbl) + 18 * i;
            if (i == BAR_F4) put(p, {BAR_RGBA[0], BAR_RGBA[1], BAR_RGBA[2], BAR_RGBA[3]});
            else put(p, {200, 100, 50, 255});
            wr16(c, p + 4, 4), wr16(c, p + 6, i == BAR_F4 ? (u16)BAR_Y : 6), wr16(c, p + 8, 20), wr16(c, p + 10, 10);
            // The first byte is the record's priority offset, which drawing subtracts, so setting
            // it to the index tells the records apart.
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
        // The format sits at the start of the block and the names follow from 0x10, 0x20 bytes
        // apart, so each fits with its terminator.
        u32 strings = w(W.SNTCMD_NameFmt);
        put_text(strings, "%s");
        for (u32 i = 0; i < 8; i++) {
            put_text(strings + 0x10 + 0x20 * i, NAMES[i]);
            wr32(c, w(W.SNTCMD_NameTbl) + 4 * i, strings + 0x10 + 0x20 * i);
        }
        party({0, 3, 4, 1, 0xFF, 0xFF});
        // The settings are for square, L1 and R1 in that order; only R1 starts with a shortcut,
        // entry 3, which gives command 1.
        GlbShortcutKey.set(c, 0, 0), GlbShortcutKey.set(c, 1, 0), GlbShortcutKey.set(c, 2, 3);
        GlbCursorMemory.set(c, 1);
    }

    u32 handle(u32 slot) { return ld<u32>(c, w(W.SNTCMD_TaskHandle) + 4 * slot); }
    u32 work(u32 slot) { return bwin::task_work(c, handle(slot)); }
    void open(u32 slot) { call(c, 0, at(W.SNTCMD_Open), slot); }
    void close(u32 slot) { call(c, 0, at(W.SNTCMD_Close), slot); }
    s32 is_end(u32 slot) { return call<s32>(c, 0, at(W.SNTCMD_IsEnd), slot); }
    // GetInfo's {state, value}.
    std::pair<s32, u32> info(u32 slot) {
        u32 rec = PARTS + 0xF00;
        call(c, 0, at(W.SNTCMD_GetInfo), slot, rec);
        return {ld<s32>(c, rec), ld<u32>(c, rec + 4)};
    }
    // The values stay set over later frames, so a test must call pad(0, 0) to let go of the
    // buttons.
    void pad(u16 rep, u16 trg) {
        SYS_PadRep.set(c, rep);
        SYS_PadTrg.set(c, trg);
    }
    // The work's fields.
    u8 phase(u32 s) { return rd8(c, work(s) + 0); }
    u8 page(u32 s) { return rd8(c, work(s) + 2); }
    u8 row(u32 s) { return rd8(c, work(s) + 3); }
    s8 rot_step(u32 s) { return (s8)rd8(c, work(s) + 5); }
    s8 open_level(u32 s) { return (s8)rd8(c, work(s) + 6); }
    s8 light(u32 s) { return (s8)rd8(c, work(s) + 7); }
    s8 rot_dir(u32 s) { return (s8)rd8(c, work(s) + 9); }
    // One word for each of the eight commands, from +20 up to the first primitive's number at +52.
    s32 chk(u32 s, u32 cmd) { return ld<s32>(c, work(s) + 20 + 4 * cmd); }
    s32 state(u32 s) { return ld<s32>(c, work(s) + 56); }
};
