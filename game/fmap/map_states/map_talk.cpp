// The talk state: a person whose talk opens the map menu turns toward the
// player, the menu runs, and then the player either warps to the map chosen
// in it or walks on. Also the warp itself, which the save point uses too.
#include <bit>

#include "game/fmap/map_states/map_state_steps.h"

namespace {
using W = CMMF_MainWork;
using F = CMMF_Flag;
using Loc = CMMF_LocationRec;
using namespace map_state_steps;

constexpr s16 STATE_EXIT = 1, STATE_AREA_CHANGE = 10;
constexpr s16 TURN_FOLLOW = 0, TURN_LOOK = 1;
// The talk parameter that opens the menu without its sound.
constexpr s16 TALK_SILENT = 5;
constexpr u32 ID_PLAYER = 1;
// The person's turn rate toward the player: a sixth.
constexpr u32 TURN_RATE_BITS = 0x3E2AAAAB;
// Event variables: the destination map chosen in the menu (-1 none), and
// the current map number.
constexpr u32 VAR_WARP_MAP = 18, VAR_MAP_NO = 19;
constexpr u8 EVENT_AREA_EXIT = 0x01;
// A warp enters its map at no entrance of its own.
constexpr s16 ENTRANCE_WARP = -2;

bool turns(s16 mode) { return mode == TURN_FOLLOW || mode == TURN_LOOK; }

u32 person(EeCtx* c, const MapStateLayout& L, u32 self, u32 w) {
    return call<u32>(c, self, L.at(c, L.FMAP_getNpcData), (u32)-1, (u32)-1, (u32)(s32)(s16)W::talk_id.get(c, w));
}

void open_menu(EeCtx* c, const MapStateLayout& L, u32 self, u32 w) {
    take_menu_param(c, L, self);
    s16 kind = W::param_kind.get(c, w);
    call(c, self, L.at(c, L.MNMF_MapMenuMainBoot), ld<u32>(c, L.at(c, L.CMMF_TalkMenuWord)), (u32)(s32)kind,
         (u32)(s32)(s16)W::param_index.get(c, w), (u32)(s32)(s16)W::param_value.get(c, w));
    if (kind != TALK_SILENT) call(c, self, addr_of::SNDDRV_StartSound, SE_OPEN);
    W::step.set(c, w, (u16)(W::step.get(c, w) + 1));
}

void CMMF_StateTalk_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_StateTalk);
    u32 w = arg(c, 0);
    s16 mode = W::turn_mode.get(c, w);
    switch (W::step.get(c, w)) {
    case 0:
        call(c, self, addr_of::SWEF_BlurStop, 1u);
        call(c, self, L.at(c, L.CMMF_SmallMapClose), w);
        flags_or(c, w, F::SMALL_MAP_REOPEN);
        if (turns(mode)) {
            u32 r = person(c, L, self, w);
            call(c, self, L.at(c, L.FMAP_getNpcRoteto2), r, 0u, w + W::npc_angle.off, 0u);
            call(c, self, L.at(c, L.FMAP_setNpcMoveOFF), r);
            if (mode == TURN_FOLLOW)
                call(c, self, L.at(c, L.FMAP_setNpcFollowOnNpc), r, ID_PLAYER);
            else
                call(c, self, L.at(c, L.FMAP_setNpcLookAtNpc2), r, ID_PLAYER, std::bit_cast<float>(TURN_RATE_BITS));
            W::step.set(c, w, 2);
            break;
        }
        open_menu(c, L, self, w);
        break;
    case 1:
        if (call<s32>(c, self, L.at(c, L.MNMF_MapMenuMainQuery)) == 1) break;
        if (call<s32>(c, self, dll_main_calls.EvtGetHensu, VAR_WARP_MAP) != -1) {
            call(c, self, L.at(c, L.CMMF_StartWarp), w);
            break;
        }
        if (turns(mode)) {
            u32 r = person(c, L, self, w);
            call(c, self, L.at(c, L.FMAP_setNpcMoveAUTO), r);
            call(c, self, L.at(c, L.FMAP_setNpcFollowOffNpc), r);
        }
        walk_again(c, w);
        break;
    case 2: {
        u32 r = person(c, L, self, w);
        if (call<s32>(c, self, L.at(c, L.FMAP_chkNpcLookAtIsEnd), r) == 0 ||
            call<s32>(c, self, L.at(c, L.FMAP_chkNpcFollowIsEnd), r) == 0)
            break;
        call(c, self, L.at(c, L.FMAP_playKihonMotionModel), (u32)(s32)(s16)W::talk_id.get(c, w));
        W::step.set(c, w, 0);
        open_menu(c, L, self, w);
        break;
    }
    default:
        break;
    }
    ret(c, 1);
}

// Sends the player to the map in event variable 18: an area change within
// this map image, else the exit to the image of the map's kind.
void CMMF_StartWarp_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_StartWarp);
    u32 w = arg(c, 0);
    s32 n = call<s32>(c, self, dll_main_calls.EvtGetHensu, VAR_WARP_MAP);
    call(c, self, dll_main_calls.EvtSetHensu, VAR_WARP_MAP, (u32)-1);
    s16 k;
    {
        GuestFrame f(c, 4);
        u32 at = f.addr(0);
        st<u16>(c, at, 0);
        call(c, self, L.at(c, L.FMAP_getMapAreaNo), (u32)n, 0u, 0u, at);
        k = (s16)ld<u16>(c, at);
    }
    u32 ev = w + W::event_rec, loc = ev + CMMF_EventRec::location;
    CMMF_EventRec::kind.set(c, ev, EVENT_AREA_EXIT);
    Loc::kind.set(c, loc, k);
    Loc::map_no.set(c, loc, (u16)n);
    Loc::entrance.set(c, loc, ENTRANCE_WARP);
    call(c, self, L.at(c, L.CMMF_SetNextLocation), ev);
    call(c, self, dll_main_calls.EvtSetHensu, VAR_MAP_NO, (u32)GlbMapNo.get(c));
    call(c, self, L.at(c, L.FMAP_TaskDispOff));
    if ((s32)k == (s32)map_kind(c, L)) {
        go_state(c, w, STATE_AREA_CHANGE);
        flags_or(c, w, F::SAME_KIND_WARP);
        return;
    }
    call(c, self, L.at(c, L.lf_set_disp_chunk), 0u);
    W::exit_reason.set(c, w, k == 0 ? 4 : k == 1 ? 5 : 6);
    go_state(c, w, STATE_EXIT);
}

template <const MapStateLayout& L>
constexpr LayoutFunc map_talk_funcs[] = {
    {&L.CMMF_StateTalk, SIZE_UNKNOWN, layout_entry<L, CMMF_StateTalk_body>},
    {&L.CMMF_StartWarp, SIZE_UNKNOWN, layout_entry<L, CMMF_StartWarp_body>},
};
}  // namespace

MAP_STATE_REGISTER(map_talk, "the talk state", map_talk_funcs);
