// The map's boot state: over several frames it loads the companion overlay,
// the radar data, the area files, the sub-game menu pictures and the
// message files, then starts the map services, places the player and hands
// over to the event state, which runs the map's entry events.
#include "game/dll_main_calls.h"
#include "game/fmap/map_states/map_state_layout.h"
#include "game/fmap/map_states/map_state_records.h"
#include "game/fmap/map_states/map_state_steps.h"
#include "game/main/core/glb_data.h"

namespace {
using map_state_steps::flags_clear;
using map_state_steps::flags_or;
using W = CMMF_MainWork;

constexpr s16 STATE_EVENT = 7;
constexpr u32 VAR_MAP_NO = 19;
// The walk state's display bits and the boot's own mark.
constexpr u32 BOOT_FLAGS = 0x86000000;

// Runs as a step machine over many calls. The step is stored before a case falls through, so a
// later wait resumes at its own case and finished work isn't repeated. Only step 11 returns 0.
void CMMF_StateBoot_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_StateBoot);
    u32 w = arg(c, 0);
    u32 kind = ld<u32>(c, L.at(c, L.CMMF_MapKind));
    u32 list = L.at(c, L.CMMF_DllList);
    auto next = [&](u16 step) { W::step.set(c, w, step); };
    // Each case either ends the frame (return 1) or goes on into the next.
    switch (W::step.get(c, w)) {
    case 0:
        call(c, self, dll_main_calls.SYS_RgstDLL, list, 1u, 0u);
        // The area change state puts the same values in these five fields before it reads a new
        // area's files; here they must be set before step 4 starts the first read.
        W::read_a.set(c, w, -1), W::read_b.set(c, w, -1);
        W::area_file_a.set(c, w, -1), W::area_file_b.set(c, w, -1);
        W::area_file_flags.set(c, w, 0);
        next(1);
        return ret(c, 1u);
    case 1:
        if (call<s32>(c, self, dll_main_calls.SYS_IsReadyDLL, list, 1u) == 0) return ret(c, 1u);
        next(2);
        [[fallthrough]];
    case 2:
        call(c, self, L.at(c, L.CMMF_RadarDataRegist), w);
        next(3);
        return ret(c, 1u);
    case 3:
        if (call<s32>(c, self, L.at(c, L.CMMF_RadarDataWait), w) == 0) return ret(c, 1u);
        next(4);
        [[fallthrough]];
    case 4:
        // A result of 0 leaves the step at 4, so the same start is tried again on the next call.
        if (call<s32>(c, self, L.at(c, L.CMMF_AreaFileReadStart), w, kind) != 0) next(5);
        return ret(c, 1u);
    case 5:
        if (call<s32>(c, self, L.at(c, L.CMMF_AreaFileReadWait), w) == 0) return ret(c, 1u);
        next(6);
        [[fallthrough]];
    case 6:
        call(c, self, L.at(c, L.SUBGAMEN_LoadStart));
        next(7);
        return ret(c, 1u);
    case 7:
        if (call<s32>(c, self, L.at(c, L.SUBGAMEN_IsEndLoad)) == 0) return ret(c, 1u);
        next(8);
        [[fallthrough]];
    case 8: {
        s32 n = call<s32>(c, self, L.at(c, L.CMMF_GetMsgFileNo), kind);
        // The area change state compares this stored number with a fresh choice to decide whether
        // the message file must be read again.
        W::msg_file.set(c, w, (s16)n);
        // Here 0 means not done yet, and the number is chosen again on the next try.
        if (call<s32>(c, self, L.at(c, L.EVMF_InitMsg), (u32)(s32)(s16)n) == 0) return ret(c, 1u);
        next(9);
        [[fallthrough]];
    }
    case 9: {
        // The -1 stands for no previous file, so any file found counts as new and all 256 elements
        // of array variable 95 are reset, again on each retry.
        s32 n = call<s32>(c, self, L.at(c, L.CMMF_GetNpcMsgFileNo), kind, (u32)-1);
        W::npc_msg_file.set(c, w, (s16)n);
        if (call<s32>(c, self, L.at(c, L.EVMF_InitNpcMsg), (u32)(s32)(s16)n) != 0) next(10);
        return ret(c, 1u);
    }
    case 10:
        if (call<s32>(c, self, L.at(c, L.EVMF_IsUseMsg)) == 0) return ret(c, 1u);
        next(11);
        [[fallthrough]];
    case 11: {
        u32 loc = w + W::location;
        call(c, self, L.at(c, L.CMMF_SetAreaReverb), kind);
        call(c, self, L.at(c, L.meffect_init));
        call(c, self, dll_main_calls.EvtSet_EvtFunc, L.at(c, L.EVENT_funcM));
        call(c, self, L.at(c, L.LFaceAnimInit));
        call(c, self, L.at(c, L.MNMF_MapMenuMsgInit));
        call(c, self, L.at(c, L.CMMF_LoaderOpen));
        // The location record is made first, because the next call takes it.
        call(c, self, L.at(c, L.CMMF_MakeLocationRec), loc, kind);
        call(c, self, L.at(c, L.FMAP_ChengSet), loc);
        call(c, self, dll_main_calls.EvtSetHensu, VAR_MAP_NO, (u32)GlbMapNo.get(c));
        flags_or(c, w, BOOT_FLAGS);
        // Mode 0 keeps the vehicle records of the music table from applying; the area change state
        // asks with 1. The stored result is what that state later takes as the music in play.
        u32 bgm = call<u32>(c, self, L.at(c, L.CMMF_GetAreaBgm), kind, 0u);
        st<u32>(c, L.at(c, L.CMMF_AreaBgmNo), bgm);
        W::state.set(c, w, STATE_EVENT);
        // The states share one step field, so the event state must find it at 0.
        next(0);
        return ret(c, 0u);
    }
    default: return ret(c, 1u);
    }
}

template <const MapStateLayout& L>
constexpr LayoutFunc map_boot_funcs[] = {
    {&L.CMMF_StateBoot, SIZE_UNKNOWN, layout_entry<L, CMMF_StateBoot_body>},
};
}  // namespace

MAP_STATE_REGISTER(map_boot, "the map boot state", map_boot_funcs);
