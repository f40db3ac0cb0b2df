// The battle selection lists on the battle windows' fixture: the SELLIST_
// tables filled for the four kinds (window descriptors, row counts, first
// prims, the frame's part kinds and part tables, UV entries), an Open
// skeleton that opens a list of any kind the way the four lists' Opens do,
// and a fake per-frame task that runs the engine by its rows.
//
// The frame's slots: 0-4 flat parts 0-4 (background, two sides, top and
// bottom lines), 5-6 textured parts 0-1, 7 no prim, 8-9 flat parts 5-6
// (the scroll track and its frame), 10 flat part 7 (the thumb), 11 gouraud
// part 0 (the cursor bar), 12-13 gouraud parts 1-2 (the scroll arrows);
// slots 14-29 textured parts 2-17 (the lists' icons).
#pragma once
#include <vector>

#include "game/sento/windows/select_list.h"
#include "support/game/sento/windows/battle_win_fixture.h"

class SelectListFixture : public BattleWinFixture {
protected:
    using SW = sellist::Work;

    struct Win {
        s16 x, y;
        u16 w, h;
        u8 columns, pri;
        s32 max_rows;
        s32 first_prim;
    };
    // Per kind: weapon, item, technique, charge attack.
    static constexpr Win WINS[4] = {{40, 60, 200, 184, 1, 100, 7, 100},
                                    {30, 50, 320, 208, 2, 110, 8, 140},
                                    {34, 54, 324, 208, 2, 120, 8, 180},
                                    {44, 64, 204, 184, 1, 130, 7, 220}};
    static constexpr u8 SLOT_KINDS[30] = {0, 0, 0, 0, 0, 2, 2, 0xFF, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,
                                          2, 2, 2, 2, 2, 2};
    // The fake per-frame tasks of the four kinds, 0x10 apart.
    static constexpr u32 LIST_TASK = 0x000F7800;
    // Flat part 5 (the track) is 102 high: a track of 100 pixels. Flat part
    // 7 (the thumb) lies at y 30. Gouraud part 0 (the cursor bar) at (8,
    // 12), 90 x 20.
    static constexpr u16 TRACK_PART_H = 102, THUMB_PART_Y = 30;
    static constexpr s16 BAR_X = 8, BAR_Y = 12, BAR_W = 90, BAR_H = 20;

    void SetUp() override {
        BattleWinFixture::SetUp();
        if (HasFatalFailure()) return;
        for (u32 k = 0; k < 4; k++) {
            const Win& d = WINS[k];
            u32 r = desc(k);
            wr16(c, r + 0, (u16)d.x), wr16(c, r + 2, (u16)d.y), wr16(c, r + 4, d.w), wr16(c, r + 6, d.h);
            wr32(c, r + 8, 0);
            wr8(c, r + 12, d.columns), wr8(c, r + 13, d.pri);
            wr32(c, w(W.SELLIST_MaxRowTbl) + 4 * k, (u32)d.max_rows);
            wr32(c, w(W.SELLIST_PrimTbl) + 4 * k, (u32)d.first_prim);
            wr32(c, task_slot(k), 0);
            for (u32 n = 0; n < 8; n++) {
                u32 p = f4(k, n);
                put(p, {(u8)(200 - n), (u8)(180 - n), (u8)(160 - n), 128});
                wr16(c, p + 4, (u16)(4 + n)), wr16(c, p + 6, (u16)(6 + 2 * n));
                wr16(c, p + 8, (u16)(100 + n)), wr16(c, p + 10, (u16)(20 + n));
                put(p + 12, {(u8)n, 0}), wr16(c, p + 14, 0), put(p + 16, {1, 2});
            }
            wr16(c, f4(k, 5) + 10, TRACK_PART_H);
            wr16(c, f4(k, 7) + 6, THUMB_PART_Y);
            for (u32 n = 0; n < 4; n++) {
                u32 p = g4(k, n);
                for (u32 i = 0; i < 4; i++) put(p + 4 * i, {(u8)(64 * i + 10), (u8)(64 * i + 20), (u8)(64 * i + 30), 200});
                wr16(c, p + 16, (u16)(BAR_X + 100 * n)), wr16(c, p + 18, (u16)(BAR_Y + n));
                wr16(c, p + 20, (u16)BAR_W), wr16(c, p + 22, (u16)BAR_H);
                put(p + 24, {(u8)(n + 1), 0}), wr16(c, p + 26, 0), put(p + 28, {1, 2});
            }
            for (u32 n = 0; n < 18; n++) {
                u32 p = ft4(k, n);
                put(p, {255, 255, 255, 128});
                wr16(c, p + 4, (u16)(n % 5));
                wr16(c, p + 6, (u16)(10 + n)), wr16(c, p + 8, (u16)(12 + n));
                put(p + 10, {2, 0}), wr16(c, p + 12, 0), put(p + 14, {1, 2});
            }
        }
        for (u32 s = 0; s < 30; s++) wr8(c, w(W.SELLIST_PartKindTbl) + s, SLOT_KINDS[s]);
        for (u32 n = 0; n < 5; n++) {
            u32 e = uv(n);
            wr16(c, e, (u16)(n + 2)), wr16(c, e + 2, (u16)(16 * n)), wr16(c, e + 4, 8);
            wr16(c, e + 6, 16), wr16(c, e + 8, 16);
        }
        for (u32 k = 0; k < 4; k++)
            fake(LIST_TASK + 0x10 * k, [this](EeCtx* c) { list_task(c, arg(c, 0)); }, "list task");
    }

    // Table addresses.
    u32 task_slot(u32 k) const { return w(W.SELLIST_TaskTbl) + 4 * k; }
    u32 id_at(u32 k, u32 i) const { return w(W.SELLIST_IdTbl) + sellist::ID_STRIDE * k + 2 * i; }
    u32 use_at(u32 k, u32 i) const { return w(W.SELLIST_UseTbl) + sellist::USE_STRIDE * k + 4 * i; }
    u32 buki_kind_at(u32 i) const { return w(W.SELLIST_BukiKindTbl) + 2 * i; }
    u32 desc(u32 k) const { return w(W.SELLIST_WinTbl) + 14 * k; }
    u32 f4(u32 k, u32 n) const { return w(W.SELLIST_F4PartTbl) + 18 * (8 * k + n); }
    u32 g4(u32 k, u32 n) const { return w(W.SELLIST_G4PartTbl) + 30 * (4 * k + n); }
    u32 ft4(u32 k, u32 n) const { return w(W.SELLIST_FT4PartTbl) + 16 * (18 * k + n); }
    u32 uv(u32 n) const { return w(W.SELLIST_UVTbl) + 10 * n; }
    s32 first(u32 k) const { return WINS[k].first_prim; }
    // The work record of a kind's open list (0 none).
    u32 work(u32 k) {
        u32 t = ld<u32>(c, task_slot(k));
        return t ? bwin::task_work(c, t) : 0;
    }

    // Opens a list of kind k for a unit as the lists' Opens do: a task of
    // 68 bytes at priority 253 in SELLIST_TaskTbl, the entries and their
    // usability (the ids' count; a missing use value is 1), the rows, then
    // SELLIST_InitCursor and SELLIST_LinkWindow. The task is the fake below
    // unless one is given. Returns the work record.
    u32 open_list(u8 k, u8 unit, s32 vis, s32 rows, const std::vector<u16>& ids = {},
                  const std::vector<u32>& use = {}, u32 task_fn = 0) {
        u32 t = call<u32>(c, 0, addr_of::SYS_RgstTask, task_fn ? task_fn : LIST_TASK + 0x10 * k, SW::SIZE,
                          sellist::TASK_PRIORITY);
        wr32(c, task_slot(k), t);
        u32 wk = bwin::task_work(c, t);
        SW::kind.set(c, wk, k);
        for (u32 i = 0; i < sellist::ENTRIES; i++) {
            wr16(c, id_at(k, i), i < ids.size() ? ids[i] : 0xFFFF);
            wr32(c, use_at(k, i), i < ids.size() ? (i < use.size() ? use[i] : 1u) : 0u);
        }
        SW::entries.set(c, wk, (s32)ids.size());
        SW::visRows.set(c, wk, vis);
        SW::rowCount.set(c, wk, rows);
        call(c, 0, w(W.SELLIST_InitCursor), wk, (u32)k, (u32)unit);
        call(c, 0, w(W.SELLIST_LinkWindow), (u32)k);
        return wk;
    }

    // The lists' common per-frame task, by rows: the input step while
    // choosing (the first frame starts the choosing), the animation, then
    // the release once ended or else the frame (the lists' text is left
    // out). draws counts the frames drawn per kind.
    int draws[4] = {0, 0, 0, 0};
    void list_task(EeCtx* c, u32 task) {
        u32 wk = bwin::task_work(c, task);
        u8 k = SW::kind.get(c, wk);
        if (SW::state.get(c, wk) == 1)
            call(c, 0, w(sellist::one_column(k) ? W.SELLIST_ListInput2 : W.SELLIST_ListInput1), wk);
        else if (SW::state.get(c, wk) == 0) {
            SW::state.set(c, wk, 1);
            SW::lastTick.set(c, wk, (u32)SYS_VsyncCnt.get(c));
        }
        call(c, 0, w(W.SELLIST_UpdateAnim), wk);
        if (SW::state.get(c, wk) == 4) {
            call(c, 0, w(W.SELLIST_Release), (u32)k);
        } else {
            call(c, 0, w(W.SELLIST_DrawWindow), wk);
            if (k < 4) draws[k]++;
        }
    }

    // Places a list's cursor (as if the input step had moved it there).
    void place(u32 wk, s32 top, s32 cursor) {
        SW::top.set(c, wk, top), SW::prevTop.set(c, wk, top);
        SW::cursor.set(c, wk, cursor), SW::prevCursor.set(c, wk, cursor);
    }
    bool displayed(s32 n) { return (ld<u16>(c, prim(n) + 8) & 1) != 0; }
};
