/*
 * Sets up town window tests on the game's task list, with the window frame, text, sound and frame
 * interval replaced by fakes. The frame fakes work as a pair: the open call registers the frame
 * task and records it in frame_recs, and the task later deletes itself. The log queries read the
 * calls the fakes leave behind.
 */
#include "support/game/tmap/lists/town_list_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {}  // namespace

void TownListFixture::SetUp() {
    TownFixture::SetUp();
    // A fatal failure in the base set-up only returns from that function, so it is checked before
    // the task list is touched.
    if (HasFatalFailure()) return;
    init_tasks();
    wide_top_ = WINDOW_DATA_END;
    frame_recs.clear();
    vsync = 1;
    pad(0, 0);

    // The frame task: it ends itself on its close request and otherwise
    // only takes its build request.
    fake(FRAME_TASK, [](EeCtx* c) {
        u32 rec = arg(c, 0), w = SYS_TaskRec::work.get(c, rec);
        // Returns at once, so the work is not written after its task is deleted.
        if (BaseWindowWork::closeReq.get(c, w) != 0) return call(c, FRAME_TASK, SYS_DelTask, rec);
        BaseWindowWork::buildReq.set(c, w, 0);
    }, "frame task");
    // BaseWindowOpen(priority): the frame task at that priority, its work
    // filled with 0xA5 but for the fields the open sets.
    fake(FRAME_OPEN, [this](EeCtx* c) {
        u32 prio = arg(c, 0);
        u32 rec = call<u32>(c, FRAME_OPEN, SYS_RgstTask, FRAME_TASK, BaseWindowWork::SIZE, prio & 0xFFFF);
        u32 w = SYS_TaskRec::work.get(c, rec);
        // The fill must come before the sets below, or it would overwrite them.
        for (u32 k = 0; k < BaseWindowWork::SIZE; k++) wr8(c, w + k, 0xA5);
        BaseWindowWork::closeReq.set(c, w, 0);
        BaseWindowWork::scrollPieces.set(c, w, 1);
        BaseWindowWork::barPiece.set(c, w, 1);
        BaseWindowWork::buildReq.set(c, w, 1);
        frame_recs.push_back(rec);
        ret(c, rec);
    }, "BaseWindowOpen");

    fake(dll_main_calls.B3D_GetVSyncInterval.addr, [this](EeCtx* c) { ret(c, vsync); });
    fake(addr_of::SNDDRV_StartSound);
    for (u32 f : {addr_of::FSF_SetDispArea, addr_of::FSF_SetCanning, addr_of::FSF_SetFont, addr_of::FSF_SetPriority,
                  addr_of::FSF_SetColor, addr_of::FSF_SetFontColor, addr_of::FSF_MoveFocus, addr_of::FSF_Print,
                  addr_of::FSF_PrintRegion, addr_of::FSF_FlagOn, addr_of::FSF_FlagOff, addr_of::FSF_SetRegion,
                  addr_of::FSF_PrintNum, addr_of::FSF_SetFontScale, addr_of::FSF_SetTiming, addr_of::FSF_ChangeCamera})
        fake(f);
}

u32 TownListFixture::widen(const Off& row, u32 bytes) {
    u32 used = WINDOW_DATA;
    auto [rows, n] = fixture_plain_rows(static_cast<TownWindowRows&>(tmap_town));
    for (size_t i = 0; i < n; i++) {
        u32 a = TMAP_BASE + rows[i].off;
        // Stretches already handed out lie at or above wide_top_ and are left out, so used ends
        // past the highest ordinary row.
        if (rows[i].known() && a >= WINDOW_DATA && a < wide_top_) used = std::max(used, a + WINDOW_ROW_BYTES);
    }
    // Rounds up to whole 0x1000 pages: 0x1234 bytes take 0x2000 off the top.
    wide_top_ -= (bytes + 0xFFF) & ~0xFFFu;
    EXPECT_GE(wide_top_, used) << "no room to widen " << row.name;
    for (u32 k = 0; k < bytes; k += 4) wr32(c, wide_top_ + k, 0);
    // Moves the row itself, so later uses of its offset reach the new stretch.
    const_cast<Off&>(row).off = wide_top_ - TMAP_BASE;
    return wide_top_;
}

bool TownListFixture::task_live(u32 rec) const {
    // A record still linked but with a zero function counts as not live.
    for (u32 r = SYS_TaskUseTop.get(c); r != 0; r = SYS_TaskRec::next.get(c, r))
        if (r == rec) return SYS_TaskRec::func.get(c, r) != 0;
    return false;
}

std::vector<u32> TownListFixture::sounds(bool clear) {
    std::vector<u32> s;
    for (const FakeCall& k : calls_to(addr_of::SNDDRV_StartSound)) s.push_back((u32)k.a[0]);
    if (clear) std::erase_if(calls, [](const FakeCall& k) { return k.addr == addr_of::SNDDRV_StartSound; });
    return s;
}

std::vector<std::string> TownListFixture::prints(bool clear) {
    std::vector<std::string> s;
    for (const FakeCall& k : calls)
        if (k.addr == addr_of::FSF_Print || k.addr == addr_of::FSF_PrintRegion) s.push_back(text((u32)k.a[0]));
    // Erased only after the texts are copied out; other logged calls stay.
    if (clear)
        std::erase_if(calls, [](const FakeCall& k) {
            return k.addr == addr_of::FSF_Print || k.addr == addr_of::FSF_PrintRegion;
        });
    return s;
}
