// The effect request state: a fade-in, a message, a blur with its sound,
// then the event state's common event for the request, and for the kinds
// that carry one a move to the request's destination; with it the blur
// preset and encounter change by kind and the destination look-up.
#include "game/dll_main_calls.h"
#include "game/fmap/map_states/map_state_layout.h"
#include "game/fmap/map_states/map_state_records.h"
#include "game/fmap/map_states/map_state_steps.h"
#include "game/fmap/screen_effects/seff.h"
#include "game/main/core/glb_data.h"

namespace {
using map_state_steps::flags_clear;
using map_state_steps::flags_or;
using W = CMMF_MainWork;
using R = CMMF_EffectReqF;

// 0x10000 is the bit the area change state tests as FLAG_NEW_AREA. F_DEST and F_EVENT outlast the
// stay in the event state and tell this state where to resume.
constexpr u32 F_OTHER_MAP = 0x10000, F_DEST = 0x40000, F_EVENT = 0x80000, F_CLEARED_AT_START = 0x20000000;
// The numbers don't follow the order of play: a request with blur and sound goes 0, 1, 2, 6, then
// through the event state, and after that to 4 or 5 when it has a destination.
constexpr u16 S_SETUP = 0, S_MESSAGE = 1, S_BLUR = 2, S_AFTER = 3, S_MOVE = 4, S_CLOSING = 5, S_SOUND_END = 6;
constexpr s16 ST_EXIT = 1, ST_WALK = 2, ST_EVENT = 7, ST_AREA_CHANGE = 10;
constexpr s32 MSG_OPEN = 0x1279, MSG_OPEN_ALT = 0x127A, MSG_CLOSE = 0x1280, MSG_CLOSE_ALT = 0x127F;
constexpr u32 EFFECT_MOVE = 11;
constexpr s32 FAMILY_ADX = 1;
constexpr s16 BLUR_FRAMES = 8;
constexpr s32 BLUR_FIRST = 9;
// A blur row is 48 bytes, and the float the blend is compared with is its last four.
constexpr u32 BLUR_ROW = 48, BLUR_SETTLED = 44;
constexpr u32 DEST_ROW = 16, POS_ROW = 24, POS_WORDS = 6;
constexpr s32 SWAP_FIRST = 3506, SWAP_LAST = 3527, KEPT_FIRST = 3500, KEPT_LAST = 3533;
constexpr u32 VAR_MAP_BEFORE = 19, VAR_CLOSING = 77, VAR_KEEP_POS = 91;

u32 request(EeCtx* c, const MapStateLayout& L) { return L.at(c, L.CMMF_EffectReq); }
s16 sound_of(EeCtx* c, const MapStateLayout& L) { return R::sound.get(c, request(c, L)); }
bool mode_one(EeCtx* c, const MapStateLayout& L) { return ld<s16>(c, L.at(c, L.CMMF_EffectMode)) == 1; }
// Callers test for a negative sound first, since the cast would turn -1 into sound 65535.
bool is_adx(EeCtx* c, u32 self, s16 sound) {
    return call<s32>(c, self, dll_main_calls.SNDDRVN_GetPlayFml, (u32)(u16)sound) == FAMILY_ADX;
}

// Returns the blur preset for the request's kind: 9, 10, 12 or 13 for kinds 1 to 4, and -1 for any
// other, which makes the message step skip the blur. Only kinds 3 and 4 also change the
// encounters.
void CMMF_EffectSetup_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_EffectSetup);
    u8 kind = R::kind.get(c, request(c, L));
    if (kind == 1) return ret(c, 9);
    if (kind == 2) return ret(c, 10);
    if (kind != 3 && kind != 4) return ret(c, -1);
    // Rows hold four 16-bit numbers, so kind 3 reads offset 0 and kind 4 offset 8.
    u32 row = L.at(c, L.CMMF_EffectEncTable) + 8 * (u32)(kind - 3);
    s32 v[4];
    for (u32 i = 0; i < 4; i++) v[i] = ld<s16>(c, row + 2 * i);
    call(c, self, L.at(c, L.FMAP_EncountHendou), v[0], v[1], v[2], v[3]);
    call(c, self, L.call_target(c, L.CMMF_EncImportHook_jal), v[0], v[1], v[2], v[3]);
    ret(c, kind == 3 ? 12 : 13);
}

// A town entrance the swap table sends to the kept entrance.
void swap_entrance(EeCtx* c, u32 rec) {
    // A kept number outside 3500 to 3533 leaves the entrance from the area's row in the record.
    u16 kept = GlbKeptEntranceNo.get(c);
    if (kept >= KEPT_FIRST && kept <= KEPT_LAST) st<s16>(c, rec + 8, (s16)kept);
}

// (pending event record): 1 when it wrote the request's destination. An
// index at or past the end of its table names none.
void CMMF_EffectGetLocation_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_EffectGetLocation);
    u32 rec = arg(c, 0);
    // Byte 0 marks the record as filled. It is cleared first, so every early return leaves an
    // empty record.
    st<u8>(c, rec, 0);
    u32 req = request(c, L);
    u8 kind = R::kind.get(c, req);
    u32 row, pos = 0;
    if (kind == 1) {
        u32 i = R::dest_no.get(c, req);
        // Index 3, for example, picks the destination row at byte 48 and the position row at byte
        // 72.
        if (i >= L.off(c, L.CMMF_EffectDestRows)) return ret(c, 0);
        row = L.at(c, L.CMMF_EffectDestTable) + DEST_ROW * i;
        // While event variable 91 is not 0, pos stays 0 and the ship's place is left alone.
        if (call<s32>(c, self, dll_main_calls.EvtGetHensu, VAR_KEEP_POS) == 0)
            pos = L.at(c, L.CMMF_EffectPosTable) + POS_ROW * i;
    } else if (kind == 2) {
        s32 i = call<s32>(c, self, L.at(c, L.CMMF_GetAreaIndex));
        if (i < 0 || (u32)i >= L.off(c, L.CMMF_AreaEntryRows)) return ret(c, 0);
        row = L.at(c, L.CMMF_AreaEntryTable) + DEST_ROW * (u32)i;
    } else {
        return ret(c, 0);
    }
    st<u8>(c, rec, 1);
    st<s16>(c, rec + 4, ld<s16>(c, row));
    st<u16>(c, rec + 6, ld<u16>(c, row + 2));
    s16 entrance = ld<s16>(c, row + 4);
    st<s16>(c, rec + 8, entrance);
    // Entrance 3510 reads entry 4 of the swap table. The entry is a code address: one known target
    // swaps the entrance, the other keeps it, and any other address is jumped to.
    if (kind == 2 && entrance >= SWAP_FIRST && entrance <= SWAP_LAST) {
        u32 to = jump_word(c, L.at(c, L.CMMF_EntranceSwapTable), (u32)(entrance - SWAP_FIRST));
        if (to == L.label(c, L.CMMF_EffectGetLocation_swap))
            swap_entrance(c, rec);
        else if (to != L.label(c, L.CMMF_EffectGetLocation_keep)) {
            c->r[R_A0].d[0] = sext32(rec);
            return jump(c, to);
        }
    }
    for (u32 k = 0; pos && k < POS_WORDS; k++) GlbShipPlace.set(c, k, ld<float>(c, pos + 4 * k));
    ret(c, 1);
}

// The swap table's targets, entered with the record in a0 (kind 2 has no
// position row left to copy).
void CMMF_EffectGetLocation_swap_body(EeCtx* c, const MapStateLayout&) {
    // The record was marked and filled before the jump, so only the entrance may still change.
    swap_entrance(c, arg(c, 0));
    ret(c, 1);
}
void CMMF_EffectGetLocation_keep_body(EeCtx* c, const MapStateLayout&) { ret(c, 1); }

s32 to_walk(EeCtx* c, u32 w) {
    W::state.set(c, w, ST_WALK);
    W::step.set(c, w, 0);
    // If F_EVENT stayed set, the next request would skip its set-up and message and go straight to
    // after_event.
    flags_clear(c, w, F_DEST | F_EVENT);
    return 0;
}

// The request has played: its destination, then the common event.
s32 finish(EeCtx* c, const MapStateLayout& L, u32 self, u32 w) {
    if (call<s32>(c, self, L.at(c, L.CMMF_EffectGetLocation), w + W::event_rec) == 1)
        flags_or(c, w, F_DEST);
    // Set with or without a destination: it makes the set-up step continue with after_event when
    // this state is entered again.
    flags_or(c, w, F_EVENT);
    W::state.set(c, w, ST_EVENT);
    W::step.set(c, w, 0);
    return 0;
}

// Picks one of three ways on: back to walking without a destination, the closing message when
// event variable 77 is 1, or else the move.
s32 after_event(EeCtx* c, const MapStateLayout& L, u32 self, u32 w) {
    if (!(W::flags.get(c, w) & F_DEST)) return to_walk(c, w);
    if (call<s32>(c, self, dll_main_calls.EvtGetHensu, VAR_CLOSING) == 1) {
        call(c, self, L.at(c, L.EVMF_SetInsVal), (s32)ld<s16>(c, L.at(c, L.CMMF_EffectCloseInsVal)), 0);
        W::step.set(c, w, S_CLOSING);
        return 1;
    }
    call(c, self, L.at(c, L.CMMF_SetNextLocation), w + W::event_rec);
    call(c, self, dll_main_calls.EvtSetHensu, VAR_MAP_BEFORE, (s32)GlbMapNo.get(c));
    // The move step polls this same effect and waits until it has ended.
    call(c, self, L.at(c, L.screen_effect_start), EFFECT_MOVE);
    flags_clear(c, w, F_DEST | F_EVENT);
    W::step.set(c, w, S_MOVE);
    return 1;
}

s32 state_step(EeCtx* c, const MapStateLayout& L, u32 self, u32 w) {
    u32 req = request(c, L);
    s16 sound = sound_of(c, L);
    switch (W::step.get(c, w)) {
    case S_SETUP:
        if (W::flags.get(c, w) & F_EVENT) {
            W::step.set(c, w, S_AFTER);
            return after_event(c, L, self, w);
        }
        // Kept in the work area because the message and blur steps need it in later frames.
        W::blur_preset.set(c, w, (s16)call<s32>(c, self, L.at(c, L.CMMF_EffectSetup)));
        call(c, self, L.at(c, L.FMAP_TaskDispOn));
        call(c, self, L.at(c, L.lf_set_disp_chunk), 1);
        flags_clear(c, w, F_CLEARED_AT_START);
        call(c, self, addr_of::SWEF_FadeIn, 48, 1, 0);
        // A negative first value leaves insert 0 as it was; insert 1 is set every time.
        if (R::ins_val0.get(c, req) >= 0) call(c, self, L.at(c, L.EVMF_SetInsVal), (s32)R::ins_val0.get(c, req), 0);
        call(c, self, L.at(c, L.EVMF_SetInsVal), (s32)R::ins_val.get(c, req), 1);
        // Sound data of this family is requested now, so that it loads during the fade-in; the
        // message step waits for the end of the read.
        if (sound >= 0 && is_adx(c, self, sound)) call(c, self, dll_main_calls.SNDDRV_ReadAdxData, (u32)(u16)sound);
        W::step.set(c, w, S_MESSAGE);
        return 1;
    case S_MESSAGE: {
        if (call<s32>(c, self, addr_of::SWEF_FadeSync) != 0) return 1;
        bool adx = sound >= 0 && is_adx(c, self, sound);
        if (adx && call<s32>(c, self, dll_main_calls.SNDDRV_ReadAdxDataEndChk) == 0) return 1;
        // The call is repeated each frame, and a result of 1 holds the step.
        if (call<s32>(c, self, L.at(c, L.EVMF_SetMsg), mode_one(c, L) ? MSG_OPEN : MSG_OPEN_ALT) == 1) return 1;
        s16 preset = W::blur_preset.get(c, w);
        if (preset < 0) return finish(c, L, self, w);
        call(c, self, addr_of::SWEF_BlurStart, (s32)preset);
        if (sound >= 0) {
            // Data of this family must be registered before the sound is started.
            if (adx) call(c, self, dll_main_calls.SNDDRV_RegistSndData_USR, (u32)(u16)sound, 0, 0);
            call(c, self, addr_of::SNDDRV_StartSound, (u32)(u16)sound);
        }
        W::countdown.set(c, w, BLUR_FRAMES);
        W::step.set(c, w, S_BLUR);
        return 1;
    }
    case S_BLUR: {
        // From 8, eight calls count down to 0 and the ninth is the first to test the blend.
        s16 left = W::countdown.get(c, w);
        if (left != 0) {
            W::countdown.set(c, w, (s16)(left - 1));
            return 1;
        }
        // Preset 12 gives row 3, at byte 144. Negative presets never get here, as the message step
        // finishes those requests.
        u32 row = L.at(c, L.CMMF_EffectBlurTable) + BLUR_ROW * (u32)(W::blur_preset.get(c, w) - BLUR_FIRST);
        // The margin of 0.3 ends the wait once the blend comes near the row's value, without
        // having to reach it.
        float settled = fpu_add(ld<float>(c, row + BLUR_SETTLED), 0.3f);
        if (call<float>(c, self, addr_of::SWEF_BlurParam_GetBlend) > settled) return 1;
        if (sound < 0) return finish(c, L, self, w);
        call(c, self, addr_of::SNDDRV_StopSound, (u32)(u16)sound);
        W::step.set(c, w, S_SOUND_END);
        return 1;
    }
    case S_SOUND_END:
        if (sound >= 0) {
            s32 s = call<s32>(c, self, addr_of::SNDDRV_GetStat, (u32)(u16)sound);
            // The data is deleted only after the sound has left states 1 and 2, which the stop
            // request alone doesn't ensure.
            if (s == 1 || s == 2) return 1;
            if (is_adx(c, self, sound)) call(c, self, dll_main_calls.SNDDRV_DelAdxData, (u32)(u16)sound);
        }
        return finish(c, L, self, w);
    case S_AFTER: return after_event(c, L, self, w);
    case S_MOVE: {
        if (call<s32>(c, self, L.at(c, L.SeffRows::query), EFFECT_MOVE) != 0) return 1;
        s16 kind = W::dest_kind.get(c, w);
        if (kind == ld<s32>(c, L.at(c, L.CMMF_MapKind))) {
            // Without this flag the area change state keeps the loaded area files and reads only a
            // changed message file.
            if (ld<s32>(c, L.at(c, L.CMMF_PrevMapNo)) != (s32)GlbMapNo.get(c))
                flags_or(c, w, F_OTHER_MAP);
            W::state.set(c, w, ST_AREA_CHANGE);
        } else {
            // Another kind of map means leaving through the exit state, so the display that set-up
            // turned on goes off first. The exit reason is 4 for a field, 5 for a town and 6 for
            // any other kind.
            call(c, self, L.at(c, L.lf_set_disp_chunk), 0);
            call(c, self, L.at(c, L.FMAP_TaskDispOff));
            W::exit_reason.set(c, w, kind == 0 ? 4 : kind == 1 ? 5 : 6);
            W::state.set(c, w, ST_EXIT);
        }
        W::step.set(c, w, 0);
        return 1;
    }
    case S_CLOSING:
        if (call<s32>(c, self, L.at(c, L.EVMF_SetMsg), mode_one(c, L) ? MSG_CLOSE : MSG_CLOSE_ALT) == 1) return 1;
        // This also clears F_DEST, so the destination is dropped and no move follows.
        return to_walk(c, w);
    default: return 1;
    }
}

void CMMF_StateEffectReq_body(EeCtx* c, const MapStateLayout& L) {
    ret(c, state_step(c, L, L.at(c, L.CMMF_StateEffectReq), arg(c, 0)));
}

// The swap table's two targets are listed as entries of their own, beside the function that reads
// the table.
template <const MapStateLayout& L>
constexpr LayoutFunc map_effect_req_funcs[] = {
    {&L.CMMF_StateEffectReq, SIZE_UNKNOWN, layout_entry<L, CMMF_StateEffectReq_body>},
    {&L.CMMF_EffectSetup, SIZE_UNKNOWN, layout_entry<L, CMMF_EffectSetup_body>},
    {&L.CMMF_EffectGetLocation, SIZE_UNKNOWN, layout_entry<L, CMMF_EffectGetLocation_body>},
    {&L.CMMF_EffectGetLocation_swap, 0, layout_entry<L, CMMF_EffectGetLocation_swap_body>},
    {&L.CMMF_EffectGetLocation_keep, 0, layout_entry<L, CMMF_EffectGetLocation_keep_body>},
};
}  // namespace

MAP_STATE_REGISTER(map_effect_req, "the effect request state", map_effect_req_funcs);
