// The save point state: the map fades out, the party is restored for free,
// the save point's jingle plays, and then the save is offered, or the player
// warps to the destination the save point's event chose. Before saving, the
// player's exact place goes into the location block, so that a loaded game
// resumes at the save point.
#include "game/fmap/map_states/map_state_steps.h"

namespace {
using W = CMMF_MainWork;
using namespace map_state_steps;

constexpr u32 FADE_SAVE_POINT = 28;
constexpr u32 SE_SAVE_POINT = 69;
// The jingle's play state once it has ended.
constexpr s32 SOUND_ENDED = 4;
// Event variables: the destination map (-1 none), and the save point's
// first use (1 becomes 2).
constexpr u32 VAR_WARP_MAP = 18, VAR_SAVE_POINT = 32;
constexpr s32 ANSWER_NONE = 0, ANSWER_DECLINE = 2;
// The player work's position and direction words.
constexpr u32 PLAYER_POS = 32, PLAYER_DIR = 48;

void CMMF_StateSavePoint_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_StateSavePoint);
    u32 w = arg(c, 0);
    u32 answer = L.at(c, L.CMMF_SaveAnswer);
    switch (W::step.get(c, w)) {
    case 0:
        fade_out(c, self, FADE_SAVE_POINT);
        if (take_menu_param(c, L, self) >= 0)
            call(c, self, addr_of::SNDDRV_StopSound, (u32)ld<u16>(c, L.at(c, L.CMMF_AreaBgmNo)));
        W::step.set(c, w, 1);
        break;
    case 1:
        if (fading(c, self)) break;
        hide_walk_screen(c, L, self, w);
        call(c, self, addr_of::SNDDRV_StartSound, SE_SAVE_POINT);
        call(c, self, L.call_target(c, L.CMMF_ShukuhakuShuri_jal), 0u);
        if (call<s32>(c, self, dll_main_calls.EvtGetHensu, VAR_SAVE_POINT) == 1)
            call(c, self, dll_main_calls.EvtSetHensu, VAR_SAVE_POINT, 2u);
        W::step.set(c, w, 2);
        break;
    case 2:
        if (call<s32>(c, self, addr_of::SNDDRV_GetStat, SE_SAVE_POINT) != SOUND_ENDED) break;
        if (call<s32>(c, self, dll_main_calls.EvtGetHensu, VAR_WARP_MAP) == -1) {
            call(c, self, L.at(c, L.SL_StartSaveKakunin));
            call(c, self, L.at(c, L.SL_SaveKakuninPadOn));
            fade_in(c, self, FADE_CUT);
            W::step.set(c, w, 3);
        } else {
            fade_in(c, self, FADE_CUT);
            call(c, self, L.at(c, L.CMMF_StartWarp), w);
        }
        break;
    case 3: {
        s32 a = call<s32>(c, self, L.at(c, L.SL_GetSaveKakuninStat));
        st<u32>(c, answer, (u32)a);
        if (a == ANSWER_NONE) break;
        call(c, self, L.at(c, L.SL_EndSaveKakunin));
        fade_out(c, self, FADE_CUT);
        W::step.set(c, w, 4);
        break;
    }
    case 4:
        if (fading(c, self)) break;
        if ((s32)ld<u32>(c, answer) == ANSWER_DECLINE) {
            back_to_walk(c, self, w);
            break;
        }
        {
            u32 p = call<u32>(c, self, L.at(c, L.FMAP_PlayerWorkGet));
            for (u32 k = 0; k < 3; k++) {
                st<u32>(c, GlbMapPos.at(k), ld<u32>(c, p + PLAYER_POS + 4 * k));
                st<u32>(c, GlbMapDir.at(k), ld<u32>(c, p + PLAYER_DIR + 4 * k));
            }
        }
        {
            GuestFrame f(c, 4);
            u32 area = f.addr(0), kind = f.addr(2);
            st<u16>(c, area, 0), st<u16>(c, kind, 0);
            call(c, self, L.at(c, L.FMAP_getMapAreaNo), (u32)GlbMapNo.get(c), area, 0u, kind);
            call(c, self, L.at(c, L.SL_StartGameDataSave), (u32)(s32)(s16)ld<u16>(c, kind),
                 (u32)(s32)(s16)ld<u16>(c, area));
        }
        call(c, self, L.at(c, L.SL_GameDataSavePadOn));
        fade_in(c, self, FADE_CUT);
        W::step.set(c, w, 5);
        break;
    case 5:
        if (call<s32>(c, self, L.at(c, L.SL_GetGameDataSaveStat)) == 0) break;
        call(c, self, L.at(c, L.SL_EndGameDataSave));
        back_to_walk(c, self, w);
        break;
    default:
        break;
    }
    ret(c, 1);
}

template <const MapStateLayout& L>
constexpr LayoutFunc map_save_point_funcs[] = {
    {&L.CMMF_StateSavePoint, SIZE_UNKNOWN, layout_entry<L, CMMF_StateSavePoint_body>},
};
}  // namespace

MAP_STATE_REGISTER(map_save_point, "the save point state", map_save_point_funcs);
