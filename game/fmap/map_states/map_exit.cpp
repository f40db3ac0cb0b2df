// The map's exit state: stops the map's music and sounds, closes the field
// engine and the map services, and finally leaves the next mode for the
// game's top-level task, unloads the companion overlay and deletes the map
// main task. A battle exit plays the battle-start screen switch instead of
// a fade and runs the final pass of the battle read-ahead.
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

constexpr u32 VAR_KEEP_MUSIC = 102, VAR_WORLD_RETURN = 34;
constexpr s32 SW_NONE = 5, SW_CLOSED = 2;
constexpr s32 ALL_EFFECTS = -1, EFFECT_EXIT_FILTER = 27;
constexpr u32 FLAG_EFFECT_EXIT = 0x100000, FLAG_MSG_RELEASED = 0x8000000;
constexpr u32 FINAL_JOBS = 0xFFC0;
constexpr u32 EXIT_REASONS = 14, NEXT_MODES = 7;

s32 sw_state(EeCtx* c, u32 self) { return call<s32>(c, self, addr_of::SWEF_SwEffectState); }

// The next mode for the top-level task; mode 4 also keeps the entrance the
// player leaves by when event variable 34 asks for it on a field map.
void store_next_mode(EeCtx* c, const MapStateLayout& L, u32 self, u32 mode) {
    GAME_ModeNext.set(c, (u8)mode);
    if (mode != 4 || ld<u32>(c, L.at(c, L.CMMF_MapKind)) != 0 ||
        call<s32>(c, self, dll_main_calls.EvtGetHensu, VAR_WORLD_RETURN) != 1)
        return;
    s16 entrance = (s16)GlbMapEntryNo.get(c);
    GlbMapKeepEntry.set(c, entrance >= 0 ? (u16)entrance : GlbMapKeepEntryDef.get(c));
}

// The end of the exit: the companion overlay is let go and the task goes.
void finish_exit(EeCtx* c, const MapStateLayout& L, u32 self) {
    call(c, self, dll_main_calls.SYS_DelDLL, L.at(c, L.CMMF_DllList), 1u);
    u32 cell = L.at(c, L.CMMF_MainTaskRec);
    call(c, self, addr_of::SYS_DelTask, ld<u32>(c, cell));
    st<u32>(c, cell, 0);
}

const Off MapExitRows::* const MODE_LABELS[NEXT_MODES] = {
    &MapExitRows::CMMF_StateExit_mode0, &MapExitRows::CMMF_StateExit_mode1, &MapExitRows::CMMF_StateExit_mode2,
    &MapExitRows::CMMF_StateExit_mode3, &MapExitRows::CMMF_StateExit_mode4, &MapExitRows::CMMF_StateExit_mode5,
    &MapExitRows::CMMF_StateExit_mode6,
};

// A final action entered through the exit's jump table.
template <u32 Mode>
void exit_mode_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_StateExit);
    store_next_mode(c, L, self, Mode);
    finish_exit(c, L, self);
    ret(c, 1u);
}

void CMMF_StateExit_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_StateExit);
    u32 w = arg(c, 0);
    s16 reason = W::exit_reason.get(c, w);
    bool battle = reason == 0 || reason == 7;
    auto next = [&](u16 step) { W::step.set(c, w, step); };
    auto flag_off = [&](u32 bits) { flags_clear(c, w, bits); };
    switch (W::step.get(c, w)) {
    case 0:
        if (GlbSoundKeep.get(c) == 0)
            for (u32 i = 0; i < 2; i++) {
                if (call<s32>(c, self, dll_main_calls.EvtGetHairetsu, VAR_KEEP_MUSIC, i) != 0) continue;
                if (sw_state(c, self) != SW_NONE) continue;
                s32 music = GlbMapSound.get(c, i);
                if (music >= 0) call(c, self, addr_of::SNDDRV_StopSound, (u32)(u16)music);
            }
        if (sw_state(c, self) == SW_NONE) call(c, self, dll_main_calls.SND_StopAllSE);
        call(c, self, L.at(c, L.CMMF_SmallMapClose), w);
        if (battle && sw_state(c, self) == SW_NONE) call(c, self, addr_of::SWEF_BlurRemove);
        call(c, self, L.at(c, L.screen_effect_stop), (u32)ALL_EFFECTS);
        call(c, self, L.call_target(c, L.CMMF_ExitHook_jal));
        next(1);
        return ret(c, 1u);
    case 1:
        if (battle) {
            u32 info = call<u32>(c, self, L.at(c, L.cmmf_get_sw_effect_info));
            call(c, self, addr_of::SWEF_SwEffectBoot, info);
        } else {
            call(c, self, addr_of::SWEF_FadeCancel);
            flag_off(FLAG_EFFECT_EXIT);
        }
        next(2);
        [[fallthrough]];
    case 2:
        if (battle) {
            s32 s = sw_state(c, self);
            if (s != 1 && s != 2 && s != 4) return ret(c, 1u);
            if (call<s32>(c, self, L.at(c, L.FMAP_TaskClose)) != 0 || sw_state(c, self) != SW_CLOSED)
                return ret(c, 1u);
            call(c, self, L.at(c, L.CMMF_BtlSakiyomiStop));
            W::saki_bgNo.set(c, w, (s16)GlbBattleSetup::stage.get(c, GlbBattleSetup::ADDR));
            W::saki_final.set(c, w, 1);
            W::saki_flags.set(c, w, W::saki_flags.get(c, w) | FINAL_JOBS);
            call(c, self, L.at(c, L.CMMF_BtlSakiyomiStart), w + W::saki_req);
        } else {
            if (call<s32>(c, self, addr_of::SWEF_FadeSync) != 0) return ret(c, 1u);
            call(c, self, addr_of::SWEF_BlurRemove);
            call(c, self, L.at(c, L.CMMF_BtlSakiyomiCancel));
        }
        call(c, self, L.at(c, L.SeffRows::lf_remove));
        call(c, self, L.at(c, L.screen_effect_stop), (u32)EFFECT_EXIT_FILTER);
        call(c, self, L.at(c, L.CMMF_ExitMsgRelease), w);
        next(3);
        return ret(c, 1u);
    case 3:
        if (call<s32>(c, self, L.at(c, L.FMAP_TaskClose)) != 0) return ret(c, 1u);
        next(4);
        [[fallthrough]];
    case 4:
        if (battle) {
            if (call<s32>(c, self, L.at(c, L.CMMF_BtlSakiyomiIsActive)) == 1 || sw_state(c, self) < 4)
                return ret(c, 1u);
        } else {
            call(c, self, L.at(c, L.FMAP_VREK_close));
        }
        call(c, self, L.at(c, L.FMAP_sakiyomi_close));
        next(5);
        return ret(c, 1u);
    case 5:
        if (call<s32>(c, self, L.at(c, L.FMAP_sakiyomi_closeIsEnd)) == 0) return ret(c, 1u);
        call(c, self, L.at(c, L.CMMF_ExitRelease), w);
        next(6);
        return ret(c, 1u);
    case 6:
        // Reasons 0..13 pick one of the seven final actions; any other
        // leaves the next mode as it was. The task and its work go here.
        if ((u16)reason < EXIT_REASONS) {
            u32 to = jump_word(c, L.at(c, L.CMMF_ExitActionTbl), (u32)reason);
            u32 mode = 0;
            while (mode < NEXT_MODES && to != L.label(c, L.*MODE_LABELS[mode])) mode++;
            if (mode == NEXT_MODES) return jump(c, to);
            store_next_mode(c, L, self, mode);
        }
        finish_exit(c, L, self);
        return ret(c, 1u);
    default: return ret(c, 1u);
    }
}

// Ends the message windows, the map menu's message window, the blinking
// and the head face animation, once per map.
void CMMF_ExitMsgRelease_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_ExitMsgRelease);
    u32 w = arg(c, 0);
    if (W::flags.get(c, w) & FLAG_MSG_RELEASED) return;
    flags_or(c, w, FLAG_MSG_RELEASED);
    call(c, self, L.at(c, L.EVMF_ExitMsg));
    call(c, self, L.at(c, L.MNMF_MapMenuMsgExit));
    call(c, self, L.at(c, L.EVPF_PachiStop));
    call(c, self, L.at(c, L.HFaceAnimDelTask));
}

void CMMF_ExitRelease_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_ExitRelease);
    call(c, self, L.at(c, L.CMMF_RadarDataDel), arg(c, 0));
    call(c, self, L.at(c, L.MeffectRows::term));
    call(c, self, addr_of::SWEF_FadeCancel);
    call(c, self, L.at(c, L.CMMF_LoaderClose));
}

template <const MapStateLayout& L>
constexpr LayoutFunc map_exit_funcs[] = {
    {&L.CMMF_StateExit, SIZE_UNKNOWN, layout_entry<L, CMMF_StateExit_body>},
    {&L.CMMF_StateExit_mode0, 0, layout_entry<L, exit_mode_body<0>>},
    {&L.CMMF_StateExit_mode1, 0, layout_entry<L, exit_mode_body<1>>},
    {&L.CMMF_StateExit_mode2, 0, layout_entry<L, exit_mode_body<2>>},
    {&L.CMMF_StateExit_mode3, 0, layout_entry<L, exit_mode_body<3>>},
    {&L.CMMF_StateExit_mode4, 0, layout_entry<L, exit_mode_body<4>>},
    {&L.CMMF_StateExit_mode5, 0, layout_entry<L, exit_mode_body<5>>},
    {&L.CMMF_StateExit_mode6, 0, layout_entry<L, exit_mode_body<6>>},
    {&L.CMMF_ExitMsgRelease, SIZE_UNKNOWN, layout_entry<L, CMMF_ExitMsgRelease_body>},
    {&L.CMMF_ExitRelease, SIZE_UNKNOWN, layout_entry<L, CMMF_ExitRelease_body>},
};
}  // namespace

MAP_STATE_REGISTER(map_exit, "the map exit state", map_exit_funcs);
