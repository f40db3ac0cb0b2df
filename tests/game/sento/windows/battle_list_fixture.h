// The four battle lists over the battle window fixture: the list tables and
// the lists' own data filled, and the list engine (cursor set-up, frame,
// input, animation, release) replaced by small fakes so that a test sees
// the lists' own collection, task and drawing.
#pragma once
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/sento/windows/list_frame.h"
#include "support/game/sento/windows/battle_win_fixture.h"

class BattleListFixture : public BattleWinFixture {
protected:
    using Work = sellist::Work;
    static constexpr s32 FIRST_PRIM[4] = {100, 200, 300, 400};
    static constexpr s16 WIN_X = 40, WIN_Y = 30;
    static constexpr u16 WIN_W = 321, WIN_H = 201;  // odd: the halves round toward zero
    static constexpr u8 WIN_PRIORITY = 100;
    static constexpr s16 TEX0 = 500;  // the icon texture table: entry n gives slot 500 + n

    void SetUp() override {
        BattleWinFixture::SetUp();
        if (HasFatalFailure()) return;
        for (u32 k = 0; k < 4; k++) {
            st<s32>(c, w(W.SELLIST_PrimTbl) + 4 * k, FIRST_PRIM[k]);
            u32 d = w(W.SELLIST_WinTbl) + 14 * k;
            st<s16>(c, d + 0, WIN_X);
            st<s16>(c, d + 2, WIN_Y);
            st<u16>(c, d + 4, WIN_W);
            st<u16>(c, d + 6, WIN_H);
            st<u8>(c, d + 12, (k == 1 || k == 2) ? 2 : 1);
            st<u8>(c, d + 13, WIN_PRIORITY);
        }
        // Flat textured parts: colour 200, 200, 200, 255.
        for (u32 i = 0; i < 4 * 18; i++) put(w(W.SELLIST_FT4PartTbl) + 16 * i, {200, 200, 200, 255});
        for (u32 n = 0; n < 80; n++) st<s16>(c, w(W.SELLIST_IconTexTbl) + 4 * n, (s16)(TEX0 + n));
        put_text(w(W.SELLIST_NameFmt), "%s");
        put_text(w(W.SELLIST_BukiHeadName), "WEAPON");
        put_text(w(W.SELLIST_BukiHeadPower), "ATK");
        put_text(w(W.SELLIST_BukiHeadCharge), "CHG");
        put_text(w(W.SELLIST_ItemHead), "ITEM");
        put_text(w(W.SELLIST_TechnicHead), "TECH");
        put_text(w(W.SELLIST_ChargeHeadName), "CHARGE");
        put_text(w(W.SELLIST_ChargeHeadCost), "COST");
        party({0, 1});
        member(0, 2, 5, 50, 500);
        member(1, 3, 5, 50, 500);
        fake_engine();
    }

    // The engine: the cursor set-up fills the work as an opened, shown,
    // fully faded-in list at top 0; the release unlinks nothing but deletes
    // the task and clears its handle; the rest only log.
    void fake_engine() {
        fake(at(W.SELLIST_InitCursor), [this](EeCtx* c) {
            u32 wk = arg(c, 0);
            u8 kind = arg<u8>(c, 1);
            u32 d = w(W.SELLIST_WinTbl) + 14 * kind;
            Work::state.set(c, wk, 0);
            Work::kind.set(c, wk, kind);
            Work::unit.set(c, wk, arg<u8>(c, 2));
            Work::suspended.set(c, wk, 0);
            Work::shown.set(c, wk, 1);
            Work::fade.set(c, wk, 8);
            Work::bright.set(c, wk, 4);
            Work::top.set(c, wk, 0);
            Work::cursor.set(c, wk, 0);
            Work::x.set(c, wk, ld<s16>(c, d));
            Work::y.set(c, wk, ld<s16>(c, d + 2));
            Work::width.set(c, wk, ld<u16>(c, d + 4));
            Work::height.set(c, wk, ld<u16>(c, d + 6));
            Work::result.set(c, wk, -1);
            Work::camera.set(c, wk, 3);
        }, "SELLIST_InitCursor");
        fake(at(W.SELLIST_Release), [this](EeCtx* c) {
            u32 slot = w(W.SELLIST_TaskTbl) + 4 * arg<u8>(c, 0);
            call(c, 0, addr_of::SYS_DelTask, ld<u32>(c, slot));
            st<u32>(c, slot, 0);
        }, "SELLIST_Release");
        for (const Off* r : {&W.SELLIST_LinkWindow, &W.SELLIST_UpdateAnim, &W.SELLIST_ListInput1, &W.SELLIST_ListInput2,
                             &W.SELLIST_DrawWindow})
            fake(at(*r), {}, r->name);
    }

    u32 task_of(u8 kind) { return ld<u32>(c, w(W.SELLIST_TaskTbl) + 4 * kind); }
    u32 work_of(u8 kind) { return bwin::task_work(c, task_of(kind)); }
    u16 id_at(u8 kind, u32 e) { return ld<u16>(c, w(W.SELLIST_IdTbl) + 262 * kind + 2 * e); }
    u32 use_at(u8 kind, u32 e) { return ld<u32>(c, w(W.SELLIST_UseTbl) + 524 * kind + 4 * e); }
    void set_id(u8 kind, u32 e, u16 id, u32 use) {
        st<u16>(c, w(W.SELLIST_IdTbl) + 262 * kind + 2 * e, id);
        st<u32>(c, w(W.SELLIST_UseTbl) + 524 * kind + 4 * e, use);
    }
    // The prim of icon slot s of a kind.
    u32 icon_prim(u8 kind, s32 s) { return prim(FIRST_PRIM[kind] + 14 + s); }
    s16 prim_texture(u8 kind, s32 s) { return ld<s16>(c, icon_prim(kind, s) + 40); }
    bool prim_shown(u8 kind, s32 s) { return (ld<u16>(c, icon_prim(kind, s) + 8) & 1) != 0; }

    // Runs a list's drawing body on its work.
    void draw(const Off& row, u8 kind) {
        fsf.clear();
        call(c, 0, at(row), work_of(kind));
    }
    // The FSF_MoveFocus positions in order, and the FSF_SetFontColor calls.
    std::vector<std::pair<float, float>> focuses() const {
        std::vector<std::pair<float, float>> out;
        for (const FsfCall& k : fsf_calls("FSF_MoveFocus")) out.push_back({k.f[0], k.f[1]});
        return out;
    }
    std::vector<std::vector<s32>> colours() const {
        std::vector<std::vector<s32>> out;
        for (const FsfCall& k : fsf_calls("FSF_SetFontColor")) out.push_back(k.a);
        return out;
    }
};
