// The walk state: the player moves freely over the map. On entry it loads
// the area's NPC message file when it changed, puts back what the state
// before it hid, waits for the fade and the field task, and starts the
// battle read-ahead; then, once a frame, the event and encounter check, the
// two menu buttons and the acid ailment. Also the small corner map's open
// and close, which every full-screen state uses.
#include "game/fmap/map_states/map_state_steps.h"
#include "game/main/core/game_pad.h"

namespace {
using W = CMMF_MainWork;
using F = CMMF_Flag;
using namespace map_state_steps;

// These are compared with what map_kind returns. Field and dungeon maps get the small map, the big
// map and acid; a town gets none of them.
constexpr u32 KIND_FIELD = 0, KIND_TOWN = 1, KIND_DUNGEON = 2;
constexpr s16 STATE_SUB_MENU = 3, STATE_BIG_MAP = 6;
constexpr u16 PAD_TRIANGLE = 0x0010, PAD_SELECT = 0x0100;
// The field task's status once it has opened and runs.
constexpr s32 FIELD_RUNNING = 2;
// The read-ahead request's "set up once" flag, and the jobs the walk state
// asks of it.
constexpr u32 SAKI_SET_UP = 0x1, SAKI_WALK_JOBS = 0xDF80;
constexpr u32 BLUR_MAP = 3, BLUR_ACID = 14;
constexpr u32 BLUR_STOP_FOR_STATE = 2;
constexpr u32 SE_ACID = 300, SE_ACID_VOLUME = 35;
// Acid takes a twentieth of the unit's maximum HP and never the last one.
constexpr s32 ACID_PART = 20;

// Runs the step stored in the work record, so a call that has to wait returns 1 and the next frame
// resumes at the same step. Steps 0 and 1 run on into 2, which ends the frame; 3 runs on into 4,
// and 4 into the checks. At step 5 every block is passed over and only the checks at the end run.
// The result is 0 only when the event check has taken over.
void CMMF_StateWalk_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_StateWalk);
    u32 w = arg(c, 0);
    W::saki_hold.set(c, w, 0);
    u16 step = W::step.get(c, w);
    // Steps run from 0 to 5. The unsigned type sends a negative stored step out here as well.
    if (step >= 6) return ret(c, 1);

    if (step <= 1) {
        // The flag skips only the question of which file to use. A call that comes in at step 1
        // still goes on with its load.
        if (step == 0 && !(W::flags.get(c, w) & F::NO_NPC_MSG_CHECK)) {
            s16 prev = W::npc_msg_file.get(c, w);
            s32 n = call<s32>(c, self, L.at(c, L.CMMF_GetNpcMsgFileNo), map_kind(c, L), (s32)prev);
            if (n != prev) {
                W::npc_msg_file.set(c, w, (s16)n);
                // Stored as well as kept in the local, so if the load isn't finished this frame
                // the next call goes straight to it without asking for the number again.
                W::step.set(c, w, 1);
                step = 1;
            }
        }
        // A result other than 0 means not finished: the step stays 1 and the same call is repeated
        // next frame.
        if (step == 1 && call<s32>(c, self, L.at(c, L.EVMF_ResetMsg), (s32)W::npc_msg_file.get(c, w), 1u) != 0)
            return ret(c, 1);
        flags_clear(c, w, F::NO_NPC_MSG_CHECK);
        W::step.set(c, w, 2);
        step = 2;
    }

    if (step == 2) {
        // With an event pending the reopen request is left set, so a later entry into the walk
        // state can still honour it.
        if (!(W::flags.get(c, w) & F::EVENT_PENDING)) {
            if (W::flags.get(c, w) & F::SMALL_MAP_REOPEN) call(c, self, L.at(c, L.CMMF_SmallMapOpen), w);
            flags_clear(c, w, F::SMALL_MAP_REOPEN);
        }
        u32 flags = W::flags.get(c, w);
        // Only DISP_HIDDEN leads to calls here; RESTORE on its own is just cleared.
        if (flags & (F::RESTORE | F::DISP_HIDDEN)) {
            if (flags & F::DISP_HIDDEN) {
                call(c, self, L.at(c, L.FMAP_TaskDispOn));
                call(c, self, L.at(c, L.lf_set_disp_chunk), 1u);
            }
            flags_clear(c, w, F::RESTORE | F::DISP_HIDDEN);
        }
        W::step.set(c, w, 3);
        return ret(c, 1);
    }

    if (step == 3) {
        if (fading(c, self)) return ret(c, 1);
        W::step.set(c, w, 4);
        step = 4;
    }

    if (step == 4) {
        // A pending event goes to the checks without waking the field task. The read-ahead and the
        // music are not started either, and their flags stay as they are for a later entry.
        if (W::flags.get(c, w) & F::EVENT_PENDING) {
            W::step.set(c, w, 5);
            return ret(c, 1);
        }
        // Called again each frame until the task reports that it runs; nothing below may start
        // before that.
        if (call<s32>(c, self, L.at(c, L.FMAP_TaskWakeup)) != FIELD_RUNNING) return ret(c, 1);
        // The request is filled in before its address goes to the start call. Flags of 0 become
        // 0xDF80 for that call and 0xDF81 once the set-up bit is added below. A town starts no
        // read-ahead but still makes the blur and gets the bit, so the block is not entered again
        // while the bit stays set.
        if (!(W::saki_flags.get(c, w) & SAKI_SET_UP)) {
            if (map_kind(c, L) != KIND_TOWN) {
                s32 tikei = call<s32>(c, self, L.at(c, L.FMAP_GetPlayerTikei));
                W::saki_bgNo.set(c, w, (s16)tikei);
                W::saki_final.set(c, w, 0);
                W::saki_flags.set(c, w, W::saki_flags.get(c, w) | SAKI_WALK_JOBS);
                call(c, self, L.at(c, L.CMMF_BtlSakiyomiStart), w + W::saki_req);
            }
            call(c, self, addr_of::SWEF_BlurMake, BLUR_MAP, 1u);
        }
        W::saki_flags.set(c, w, W::saki_flags.get(c, w) | SAKI_SET_UP);
        // A one-time request: the flag is cleared whether or not it was set, so waking the field
        // again does not restart the music.
        if (W::flags.get(c, w) & F::WALK_BGM)
            call(c, self, addr_of::SNDDRV_StartSound, (u32)ld<u16>(c, L.at(c, L.CMMF_WalkBgmNo)));
        flags_clear(c, w, F::WALK_BGM);
        W::step.set(c, w, 5);
    }

    // The event check comes first, so in a frame where it answers 1 neither a button nor acid can
    // act.
    if (call<s32>(c, self, L.at(c, L.CMMF_WalkEventChk), w) == 1) {
        call(c, self, L.at(c, L.FMAP_TaskSuspend));
        call(c, self, addr_of::SWEF_BlurStop, BLUR_STOP_FOR_STATE);
        return ret(c, 0);
    }
    // The button check has already switched the state when it answers 1. Only the field task is
    // suspended here; the blur is left alone.
    if (call<s32>(c, self, L.at(c, L.CMMF_WalkButtonChk), w) == 1) {
        call(c, self, L.at(c, L.FMAP_TaskSuspend));
        return ret(c, 1);
    }
    call(c, self, L.at(c, L.CMMF_WalkAcidCheck), w);
    ret(c, 1);
}

// Returns 1 only after go_state has been called, which tells the walk state to suspend the field
// and end its frame.
void CMMF_WalkButtonChk_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_WalkButtonChk);
    u32 w = arg(c, 0);
    // Done once, until the flag is cleared elsewhere. It stands before the elevator test, so it
    // also happens when the elevator blocks the buttons.
    if (!(W::flags.get(c, w) & F::FIRST_WALK_PASS)) {
        if (GlbCollisionOff.get(c) != 0) {
            GlbCollisionOff.set(c, 0);
            call(c, self, L.at(c, L.FMAP_DisebleKorijyon));
        }
        call(c, self, L.at(c, L.CMMF_CMapMainSetVisitFlag));
        flags_or(c, w, F::FIRST_WALK_PASS);
    }
    if (call<s32>(c, self, L.at(c, L.FMAP_IventStatElevator)) == 1) return ret(c, 0);
    // Triangle wins when both buttons come in the same frame: 0x0110 gives state 3. Select in a
    // town leaves 0, which means no choice and works because neither target state is 0.
    u16 trg = SYS_PadTrg.get(c);
    u32 kind = map_kind(c, L);
    s16 to = 0;
    if (trg & PAD_TRIANGLE)
        to = STATE_SUB_MENU;
    else if ((trg & PAD_SELECT) && (kind == KIND_FIELD || kind == KIND_DUNGEON))
        to = STATE_BIG_MAP;
    if (to == 0) return ret(c, 0);
    call(c, self, addr_of::SNDDRV_StartSound, SE_OPEN);
    go_state(c, w, to);
    ret(c, 1);
}

// Adds up the distance walked and applies acid each time it reaches the step distance. A town
// returns before adding, so the distance gathered so far is kept.
void CMMF_WalkAcidCheck_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_WalkAcidCheck);
    u32 w = arg(c, 0);
    if (map_kind(c, L) == KIND_TOWN) return;
    float moved = call<float>(c, self, L.at(c, L.FMAP_getSpeed));
    W::acid_dist.set(c, w, fpu_add(W::acid_dist.get(c, w), moved));
    float every = fpu_cvt_s((s32)ld<s16>(c, L.at(c, L.CMMF_AcidStepDist)));
    if (!(every <= W::acid_dist.get(c, w))) return;
    // Set to zero rather than reduced, so any surplus is dropped: with a step distance of 100, 97
    // + 5 gives 102 and the extra 2 is lost. This happens even when nobody carries the ailment.
    W::acid_dist.set(c, w, 0.0f);
    if (call<s32>(c, self, L.at(c, L.MapNaibu_AcidJikko)) <= 0) return;
    call(c, self, addr_of::SWEF_BlurStart, BLUR_ACID);
    call(c, self, addr_of::SNDDRV_StartSound, SE_ACID);
    call(c, self, dll_main_calls.SNDDRV_SetVolume, SE_ACID, SE_ACID_VOLUME);
}

// Acid damage of the battle-slot members whose unit carries the ailment:
// the count of those members.
void MapNaibu_AcidJikko_body(EeCtx* c, const MapStateLayout&) {
    using P = GlbPartyMemberRec;
    s32 hit = 0;
    for (u32 i = 0; i < GLB_SLOTS; i++) {
        u32 m = GlbBattleSlot.get(c, i);
        if (m == 0xFF) continue;
        u32 rec = P::at(m);
        // Only bit 0 marks the acid ailment; other bits are ignored.
        if (!(P::vrekJyotai.get(c, rec) & 1)) continue;
        s32 max_hp = GlbVrekRec::maxHp.get(c, GlbVrekRec::at(P::chara.get(c, rec)));
        // Maximum HP comes from the unit's record, current HP from the member's. With a maximum of
        // 250 the loss is 12, so 10 HP would become -2 and is stored as 1. A member already at 1
        // still counts as hit, so the blur and the sound go on.
        s16 hp = (s16)(P::hp.get(c, rec) - div_q(c, max_hp, ACID_PART));
        P::hp.set(c, rec, hp <= 0 ? (s16)1 : hp);
        hit++;
    }
    ret(c, hit);
}

void CMMF_SmallMapOpen_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_SmallMapOpen);
    u32 w = arg(c, 0);
    if (GlbSmallMapOn.get(c) == 0 || (W::flags.get(c, w) & F::SMALL_MAP_OPEN)) return;
    // Set before the kind is known, so in a town the map counts as open although nothing was
    // drawn. The close clears it the same way, and the flag makes a second open do nothing.
    flags_or(c, w, F::SMALL_MAP_OPEN);
    u32 kind = map_kind(c, L);
    if (kind == KIND_FIELD)
        call(c, self, L.at(c, L.GM_OpenSmallFGMap));
    else if (kind == KIND_DUNGEON)
        call(c, self, L.at(c, L.GM_OpenSmallDGMap), (u32)GlbMapNo.get(c));
    else
        return;
    if (W::flags.get(c, w) & F::RADAR) call(c, self, L.at(c, L.ENCRADAR_Open));
}

// Must run while GlbSmallMapOn is still set, since otherwise it returns before the flag is
// cleared. It does not ask for a reopen: a state that wants the map back has to set
// SMALL_MAP_REOPEN itself.
void CMMF_SmallMapClose_body(EeCtx* c, const MapStateLayout& L) {
    u32 self = L.at(c, L.CMMF_SmallMapClose);
    u32 w = arg(c, 0);
    if (GlbSmallMapOn.get(c) == 0 || !(W::flags.get(c, w) & F::SMALL_MAP_OPEN)) return;
    flags_clear(c, w, F::SMALL_MAP_OPEN);
    u32 kind = map_kind(c, L);
    if (kind == KIND_FIELD)
        call(c, self, L.at(c, L.GM_CloseSmallFGMap));
    else if (kind == KIND_DUNGEON)
        call(c, self, L.at(c, L.GM_CloseSmallDGMap));
    else
        return;
    // The radar flag is only read, so the next open brings the radar back with the map.
    if (W::flags.get(c, w) & F::RADAR) call(c, self, L.at(c, L.ENCRADAR_Close));
}

// Ties each function's place in the layout to its body, once per layout.
template <const MapStateLayout& L>
constexpr LayoutFunc map_walk_funcs[] = {
    {&L.CMMF_StateWalk, SIZE_UNKNOWN, layout_entry<L, CMMF_StateWalk_body>},
    {&L.CMMF_WalkButtonChk, SIZE_UNKNOWN, layout_entry<L, CMMF_WalkButtonChk_body>},
    {&L.CMMF_WalkAcidCheck, SIZE_UNKNOWN, layout_entry<L, CMMF_WalkAcidCheck_body>},
    {&L.MapNaibu_AcidJikko, SIZE_UNKNOWN, layout_entry<L, MapNaibu_AcidJikko_body>},
    {&L.CMMF_SmallMapOpen, SIZE_UNKNOWN, layout_entry<L, CMMF_SmallMapOpen_body>},
    {&L.CMMF_SmallMapClose, SIZE_UNKNOWN, layout_entry<L, CMMF_SmallMapClose_body>},
};
}  // namespace

MAP_STATE_REGISTER(map_walk, "the walk state", map_walk_funcs);
