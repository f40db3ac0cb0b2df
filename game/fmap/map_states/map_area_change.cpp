// The area change state: moves the player to another map of the same kind
// without leaving the overlay. It stops the old area's music when the new
// area plays another, closes the field task, registers the radar data,
// reads the new area's files when the area changes, renews the map message
// file when it changed, places the player and hands over to the event
// state.
#include "game/dll_main_calls.h"
#include "game/fmap/screen_effects/seff.h"
#include "game/fmap/map_states/map_state_layout.h"
#include "game/fmap/map_states/map_state_records.h"
#include "game/fmap/map_states/map_state_steps.h"
#include "game/main/core/glb_data.h"

namespace {
using map_state_steps::flags_clear;
using map_state_steps::flags_or;
using W = CMMF_MainWork;

constexpr s16 STATE_EVENT = 7;
constexpr u32 VAR_KEEP_MUSIC = 102;
constexpr u32 EFFECT_EXIT = 11;
constexpr u32 FLAG_MUSIC_STOPPED = 0x1, FLAG_MUSIC_3 = 0x4, FLAG_NEW_AREA = 0x10000, FLAG_EFFECT_EXIT = 0x100000;
constexpr u32 FLAGS_EXIT_EVENT = 0x300000, FLAGS_ARRIVAL = 0x1800000;
constexpr s32 MUSIC_3 = 3;

// Stops the music in play when the new area plays other music, or none on
// a move to another area; the event state starts the new one.
void music_check(EeCtx* c, const MapStateLayout& L, u32 self, u32 w) {
    s32 cur = (GlbVehicle.get(c) & 0x80) ? GlbMapSound.get(c, 0) : (s32)ld<u32>(c, L.at(c, L.CMMF_AreaBgmNo));
    if (cur < 0) return;
    s32 stat = call<s32>(c, self, addr_of::SNDDRV_GetStat, (u32)(u16)cur);
    if (stat != 1 && stat != 2) return;
    u32 kind = ld<u32>(c, L.at(c, L.CMMF_MapKind));
    s32 next = call<s32>(c, self, L.at(c, L.CMMF_GetAreaBgm), kind, 1u);
    bool none_left = GlbSoundKeep.get(c) == 0 && (W::flags.get(c, w) & FLAG_NEW_AREA) && next < 0;
    if (!none_left && (next < 0 || next == cur)) return;
    if (call<s32>(c, self, dll_main_calls.EvtGetHairetsu, VAR_KEEP_MUSIC, 0u) != 0) return;
    call(c, self, addr_of::SNDDRV_StopSound, (u32)(u16)cur);
    u32 f = W::flags.get(c, w);
    if (next == MUSIC_3) {
        f |= FLAG_MUSIC_3;
        st<u32>(c, L.at(c, L.CMMF_SavedBgmNo), (u32)MUSIC_3);
    }
    W::flags.set(c, w, f | FLAG_MUSIC_STOPPED);
}

void CMMF_StateAreaChange_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_StateAreaChange);
    u32 w = arg(c, 0);
    u32 loc = w + W::location;
    u32 dest_kind = (u32)(s32)CMMF_LocationRec::kind.get(c, loc);
    auto next = [&](u16 step) { W::step.set(c, w, step); };
    auto new_area = [&] { return (W::flags.get(c, w) & FLAG_NEW_AREA) != 0; };
    // Places the player and hands over to the event state.
    auto finish = [&] {
        u32 kind = new_area() ? dest_kind : ld<u32>(c, L.at(c, L.CMMF_MapKind));
        call(c, self, L.at(c, L.CMMF_MakeLocationRec), loc, kind);
        call(c, self, L.at(c, L.FMAP_ChengSet), loc);
        W::flags.set(c, w, (W::flags.get(c, w) & ~(FLAGS_ARRIVAL | FLAG_NEW_AREA)) | FLAGS_ARRIVAL);
        W::state.set(c, w, STATE_EVENT);
        next(0);
        ret(c, 0u);
    };
    // Each step either ends the frame (return) or goes on with the step it
    // sets, in the same call.
    for (;;) switch (W::step.get(c, w)) {
        case 0:
            if (call<s32>(c, self, addr_of::SWEF_FadeSync) != 0) return ret(c, 1u);
            if ((W::flags.get(c, w) & FLAG_EFFECT_EXIT) &&
                call<s32>(c, self, L.at(c, L.SeffRows::query), EFFECT_EXIT) != 0)
                return ret(c, 1u);
            music_check(c, L, self, w);
            call(c, self, L.at(c, L.CMMF_SetAreaReverb), dest_kind);
            flags_clear(c, w, FLAGS_EXIT_EVENT);
            call(c, self, L.at(c, L.EVPF_PachiStop));
            call(c, self, L.at(c, L.HFaceAnimDelTask));
            call(c, self, L.at(c, L.CMMF_SmallMapClose), w);
            call(c, self, L.at(c, L.SeffRows::lf_remove));
            call(c, self, addr_of::SWEF_FadeCancel);
            next(1);
            continue;
        case 1:
            if (call<s32>(c, self, L.at(c, L.FMAP_TaskClose)) != 0) return ret(c, 1u);
            if (new_area()) {
                W::area_file_flags.set(c, w, 0);
                W::read_b.set(c, w, -1), W::area_file_a.set(c, w, -1);
                W::area_file_b.set(c, w, -1), W::read_a.set(c, w, -1);
            }
            call(c, self, L.at(c, L.CMMF_RadarDataRegist), w);
            next(2);
            return ret(c, 1u);
        case 2:
            if (call<s32>(c, self, L.at(c, L.CMMF_RadarDataWait), w) == 0) return ret(c, 1u);
            next(3);
            continue;
        case 3:
            if (new_area()) {
                if (call<s32>(c, self, L.at(c, L.CMMF_AreaFileReadStart), w, dest_kind) != 0) next(4);
                return ret(c, 1u);
            }
            // The same area: only a changed message file is read again.
            if (call<s32>(c, self, L.at(c, L.CMMF_GetMsgFileNo), ld<u32>(c, L.at(c, L.CMMF_MapKind))) ==
                W::msg_file.get(c, w))
                return finish();
            next(5);
            continue;
        case 4:
            if (call<s32>(c, self, L.at(c, L.CMMF_AreaFileReadWait), w) == 0) return ret(c, 1u);
            next(5);
            continue;
        case 5: {
            s32 n = call<s32>(c, self, L.at(c, L.CMMF_GetMsgFileNo), dest_kind);
            W::msg_file.set(c, w, (s16)n);
            if (call<s32>(c, self, L.at(c, L.EVMF_ResetMsg), (u32)(s32)(s16)n, 0u) == 0) return finish();
            return ret(c, 1u);
        }
        default: return ret(c, 1u);
        }
}

template <const MapStateLayout& L>
constexpr LayoutFunc map_area_change_funcs[] = {
    {&L.CMMF_StateAreaChange, SIZE_UNKNOWN, layout_entry<L, CMMF_StateAreaChange_body>},
};
}  // namespace

MAP_STATE_REGISTER(map_area_change, "the area change state", map_area_change_funcs);
