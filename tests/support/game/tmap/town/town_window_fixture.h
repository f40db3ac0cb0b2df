// The town fixture with the main executable's task registry, prim unlinking
// and text layer faked, for the town's windows: a window's task record is
// made on request (its work filled with 0xA5 so that a field left unset
// shows), deletions and every text call are only logged, and the text
// layer's camera answers CAMERA_BEFORE.
#pragma once
#include "game/fmap/screen_effects/seff.h"
#include "game/main/core/sys_task.h"
#include "support/game/tmap/town/town_fixture.h"

class TownWindowFixture : public TownFixture {
protected:
    static constexpr u32 RECS = 0x1EC9400, WORKS = 0x1EC9600, CAMERA_BEFORE = 77;

    void SetUp() override {
        TownFixture::SetUp();
        if (HasFatalFailure()) return;
        // Task records made on request: record n at RECS + 16 n with its
        // 32-byte work at WORKS + 32 n.
        fake(addr_of::SYS_RgstTask, [this](EeCtx* c) {
            u32 r = RECS + 0x10 * tasks, w = WORKS + 0x20 * tasks;
            tasks++;
            for (u32 k = 0; k < 0x20; k += 4) wr32(c, w + k, 0xA5A5A5A5u);
            put_words(r, {0, w, arg(c, 0), 0});
            ret(c, r);
        });
        fake(addr_of::SYS_DelTask);
        fake(addr_of::B3D_UnLink2DDrawPrim);
        for (u32 f : {addr_of::FSF_SetDispArea, addr_of::FSF_SetFont, addr_of::FSF_SetCanning, addr_of::FSF_SetPriority,
                      addr_of::FSF_SetFontColor, addr_of::FSF_MoveFocus, addr_of::FSF_Print, addr_of::FSF_FlagOn,
                      addr_of::FSF_FlagOff, addr_of::FSF_SetRegion, addr_of::FSF_PrintNum})
            fake(f);
        fake(addr_of::FSF_ChangeCamera, [](EeCtx* c) { ret(c, CAMERA_BEFORE); });
    }
    u32 tasks = 0;
    static u32 work_of(EeCtx* c, u32 rec) { return SYS_TaskRec::work.get(c, rec); }
};
