// The fixture of the turn road: SequenceFixture with the engine's own sequencer
// (SES_PlayMain) playing presentations of steps whose handler definitions
// are the action-sequence routines, frame by frame.
// - The step kinds of the road each have one handler definition, the
//   routine named in `kinds` (the kind table's next row ends it), with
//   start frame 0; presentation n plays the steps of `presentation(n, ..)`.
// - The playback engine's services the routines call are fakes: the motion
//   watch (SES_NextMotionAnim) answers from a clock of its own per unit
//   that a new motion (SES_SetMotion, SES_StartMotion) sets back: 0 while
//   the motion plays, 1 at its key frame (HIT), 2 from its end (END) on;
//   the camera, analysis and model-look-up services answer "done" or 0.
// - The sound driver: a started sound plays for two status queries, then
//   answers 4 (ended).
// - The blocks: FIFO_UnLockMemory and FIFO_OpenMemory count their calls by
//   block; bank(entry, sound, unit) prepares a unit sound as the turn's
//   analysis does (an entry of SesSoundSlot, its data in a block of its
//   own), file(f) puts a disc file in a block of its own.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/main/b3d/b3d.h"
#include "game/main/core/glb_data.h"
#include "game/sento/sequences/seq_view.h"
#include "game/sento/stage/stage_access.h"
#include "support/game/sento/sequences/sequence_fixture.h"

class SequenceRoadFixture : public SequenceFixture {
protected:
    static constexpr u32 HIT = 3, END = 6;  // the motion clock's key frame and end

    struct Kind {
        u16 kind;
        const Off* routine;
    };
    struct Step {
        u8 unit, second;
        u16 kind, a = 0, b = 0;
    };

    void SetUp() override {
        SequenceFixture::SetUp();
        if (HasFatalFailure()) return;
        w = scratch(16);
        for (const Off* r :
             {&S.SES_PlayMotionAnim, &S.SES_SetMotionActive, &S.SES_RgstSound, &S.SES_RgstWeaponHitEffect,
              &S.SES_ChangeHandModel, &S.SES_RgstBurstEffect, &S.SES_RgstBlur, &S.SES_RgstExplosionEffect,
              &S.SES_RgstMultiHitEffect, &S.SES_SetModelCallback, &S.SES_ClearModelCallback, &S.SES_GetModelID,
              &S.SES_KakutoFileLoadCheck, &S.SEF_WeaponDispChange, &S.SEF_WeaponEraseCustomVREK,
              &S.SEF_WeaponDispCustomVREK, &S.SEF_WeaponLocasDispStart, &S.SEF_WeaponLocasDispEnd, &S.SEF_FuncRgst,
              &S.SEF_FuncRgst2, &S.SEF_FuncDelete, &S.SEF_DamageNumDisp, &S.SEC_StartEnshutsuCamera,
              &S.SEC_SetCommandCamera, &S.SEC_SetStatusCameraFlag, &S.SEB_GetModelLightColor,
              &S.SEB_GetBgLightColor, &S.SEB_SetModelLightColor, &S.SEB_SetBgLightColor, &S.SEB_ResetBgLightColor,
              &S.INFOW_Open, &S.INFOW_Close, &S.INFOW_SetDamageMessage, &S.SNTZENEIW_ChangeHP,
              &S.SNTZENEIW_ChangeTP, &S.SNTZENEIW_ChangeCharge, &S.SNTZENEIW_SetVREKStatus,
              &S.SNTZENEIW_SetCharaStatus, &S.SNTKOEIW_ChangeCharge, &S.SNTSTW_SetVREKStatus,
              &S.SNTANALYSEW_SetEnemyHP, &S.SNTANALYSEW_SetEnemyEN, &S.SNTANALYSEW_SetVREKStatus,
              &S.SNTANALYSEW_SetCharaStatus, &S.SNTANALYSE_Start, &S.SK_ChargeTypeCheck,
              &S.SentoNaibu_GetSobiBuki, &S.SentoNaibu_ChargeHangekiChk})
            record(*r);
        for (const Off* r : {&S.SEC_JikkoIsEndCamera, &S.SNTANALYSEW_IsEnd})
            fake(fn(*r), [](EeCtx* c) { ret(c, 1); }, r->name);
        for (const Off* r : {&S.SES_SetMotion, &S.SES_StartMotion})
            fake(fn(*r), [this](EeCtx* c) {
                u32 u = arg<u8>(c, 0);
                clock[u] = 0;
                motions.push_back({u, arg(c, 1)});
            }, r->name);
        fake(fn(S.SES_NextMotionAnim), [this](EeCtx* c) {
            u32 n = ++clock[arg<u8>(c, 0)];
            ret(c, n == HIT ? 1 : n >= END ? 2 : 0);
        }, "SES_NextMotionAnim");
        fake(
            addr_of::SNDDRV_GetStat,
            [this](EeCtx* c) {
                int& left = playing.try_emplace(arg<u16>(c, 0), 2).first->second;
                ret(c, left > 0 ? (left--, 1) : 4);
            },
            "SNDDRV_GetStat");
        fake(main_call(&DllMainCalls::FIFO_UnLockMemory), [this](EeCtx* c) { unlocks[arg<s32>(c, 0)]++; },
             "FIFO_UnLockMemory");
        fake(
            addr_of::FIFO_OpenMemory, [this](EeCtx* c) { opens[arg<s32>(c, 0)]++; }, "FIFO_OpenMemory");
        fake(addr_of::SWEF_BlurStart, {}, "SWEF_BlurStart");
        fake(
            addr_of::SWEF_BlurStop, [](EeCtx* c) { ret(c, 1); }, "SWEF_BlurStop");

        // Every unit off the stage, without models, effects or a look-at,
        // until the turn puts it on.
        for (u32 u = 0; u < SENTO_UNITS; u++) {
            wr8(c, at(S.SesUnitPresence) + u, 1);
            SesUnitRec::model.set(c, unit_rec(u), -1);
            wr32(c, at(S.SesUnitSubModelTbl) + 4 * u, 0xFFFFFFFFu);
            SesMotionRec::lookAtSlot.set(c, motion_rec(u), 255);
            for (u32 e = 3; e < 6; e++) wr8(c, motion_rec(u) + e, 255);
        }
        for (u32 e = 0; e < SesSoundSlot::COUNT; e++) SesSoundSlot::sound.set(c, slot(e), -1);
        calls.clear();
    }

    // A unit on the stage with body model slot 20 + u, shown.
    void on_stage(u32 u) {
        wr8(c, at(S.SesUnitPresence) + u, 0);
        SesUnitRec::model.set(c, unit_rec(u), (s32)(20 + u));
        B3DModel::flags.set(c, model((s32)(20 + u)), 1);
    }

    // The kind table: each kind its own definition, numbered in the order
    // given (the next row's first ends it, so a kind directly after another
    // of the list must come right after it in the list).
    void kinds(std::initializer_list<Kind> list) {
        u32 d = 0;
        for (const Kind& k : list) {
            u32 row = at(S.SesStepKindTbl) + 6 * k.kind;
            put(row, {(u8)d, 0, 0, 0, 0, 0});
            put(row + 6, {(u8)(d + 1), 0, 0, 0, 0, 0});
            wr32(c, at(S.SesHandlerFuncTbl) + 4 * d, fn(*k.routine));
            d++;
        }
    }
    // The steps of presentation n, from step `first` on (the presentation
    // after it starts behind them).
    void presentation(u32 n, u32 first, std::initializer_list<Step> steps) {
        u32 i = first;
        for (const Step& s : steps) step(i++, s.unit, s.second, s.kind, s.a, s.b);
        wr16(c, at(S.SesActionStepStart) + 2 * n, (u16)first);
        wr16(c, at(S.SesActionStepStart) + 2 * (n + 1), (u16)i);
    }

    // Plays presentation n through the sequencer until all its steps have
    // played (status 4); the frames it took, or -1 when it did not end.
    int play(u8 n, int most = 400) {
        SesSceneWork::phase.set(c, w, 0);
        SesSceneWork::action.set(c, w, n);
        for (int f = 1; f <= most; f++) {
            run(S.SES_PlayMain, {w});
            if (SesSceneWork::status.get(c, w) == 4) return f;
        }
        return -1;
    }

    // The free list's records, in order (stops at a repeat).
    std::vector<u8> free_list() const {
        std::vector<u8> v;
        std::set<u8> seen;
        for (u8 i = rd8(c, at(S.SesHandlerFreeHead)); i < SesHandlerRec::COUNT && seen.insert(i).second;
             i = rd8(c, at(S.SesHandlerFreeNext) + i))
            v.push_back(i);
        return v;
    }

    // The prepared unit sounds.
    u32 slot(u32 e) const { return at(S.SesSoundSlot) + SesSoundSlot::SIZE * e; }
    s32 bank(u32 e, s32 sound, u32 unit) {
        SesSoundSlot::sound.set(c, slot(e), sound);
        SesSoundSlot::unit.set(c, slot(e), (s32)unit);
        return file((u16)(20000 + sound));
    }
    s32 bank_sound(u32 e) const { return SesSoundSlot::sound.get(c, slot(e)); }
    // A disc file in a block of its own (the block once made).
    s32 file(u16 f) {
        if (!key_block.count(f + FIFO_KEY_BASE)) put_file(f, std::vector<u8>(16, 0));
        return (s32)key_block[f + FIFO_KEY_BASE];
    }

    u32 w = 0;  // the scene work the sequencer plays in
    std::map<u32, u32> clock;     // the motion clock per unit
    std::map<u32, int> playing;   // status queries left per sound
    std::map<s32, int> unlocks, opens;
    std::vector<std::pair<u32, u32>> motions;  // (unit, motion) set
};
