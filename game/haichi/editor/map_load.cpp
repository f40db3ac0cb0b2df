// The map load steps: the editor task's modes 2, 3, 4, 5. Mode 2 waits for
// the old field task to go, asks for the map of the work's map-list index
// and opens a new field task; mode 3 waits while it opens; mode 4 is one
// frame's pause; mode 5 reads the placement table and the light filters of
// the map and links the editor's marker into the current area.
#include "game/fmap/fmap.h"
#include "game/haichi/editor/haichi_modes.h"
#include "game/haichi/editor/haichi_records.h"
#include "game/main/core/glb_data.h"
#include "game/main/core/sys_task.h"

namespace {
// The field task's mode bit the editor holds while it loads a map.
constexpr u32 LOADING = 0x20;
// The map condition flags the editor switches on, 0x1FFF880 + 0..683.
constexpr u32 MAP_FLAGS = 684;
// A change request's start code that carries no position.
constexpr s16 NO_POSITION = -2;
}  // namespace

HaichiStep haichi_mode_2(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    if (haichi_call(c, self, L, L.FMAP_TaskClose) != 0) return HaichiStep::finish;
    {
        GuestFrame req(c, 8);
        st<s16>(c, req.addr(2), HaichiWork::curmapno.get(c, work));
        st<s16>(c, req.addr(4), NO_POSITION);
        haichi_call(c, self, L, L.FMAP_ChengSet, req.addr());
    }
    haichi_call(c, self, L, L.FMAP_PlayerMode, 1);
    haichi_call(c, self, L, L.FMAP_TaskOpen);
    haichi_call(c, self, L, L.FMAP_TaskModeSet, LOADING);
    for (u32 n = MAP_FLAGS; n-- > 0;) GlbMapTarget.set(c, n, 1);
    haichi_call(c, self, L, L.lf_remove);
    HaichiWork::mode.set(c, work, 3);
    return HaichiStep::finish;
}

HaichiStep haichi_mode_3(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    if (haichi_call(c, self, L, L.FMAP_TaskOpen) == FMAP_TaskWork::STATUS_OPENING) return HaichiStep::finish;
    HaichiWork::mode.set(c, work, 4);
    return HaichiStep::finish;
}

HaichiStep haichi_mode_4(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    (void)L, (void)self;
    HaichiWork::mode.set(c, work, 5);
    return HaichiStep::finish;
}

HaichiStep haichi_mode_5(EeCtx* c, const HaichiLayout& L, u32 self, u32 work) {
    haichi_call(c, self, L, L.FMAP_TaskModeReset, LOADING);
    haichi_call(c, self, L, L.clrhaichitbl, L.at(c, L.haichitbl));
    haichi_call(c, self, L, L.readhaichitxt);
    // The marker joins the current area's list of placement tables, as the
    // map choice takes it out: only with a field task and a resolved area.
    if (u32 rec = fmap_task_rec(c, L)) {
        u32 w = SYS_TaskRec::work.get(c, rec);
        u32 area = haichi_call<u32>(c, self, L, L.maddr2ptr, FMAP_TaskWork::areaHandle.get(c, w));
        if (area != 0 && area != 0xFFFFFFFFu)
            haichi_call(c, self, L, L.insertmref, FMAP_AreaDir::npcList.at(area), L.at(c, L.haichimarker));
    }
    haichi_call(c, self, L, L.readlfilterfile);
    HaichiWork::mode.set(c, work, 19);
    return HaichiStep::finish;
}
