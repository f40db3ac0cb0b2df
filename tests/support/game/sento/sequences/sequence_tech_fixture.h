// The technique sequence's fixture: SequenceFixture with the technique's
// opcode table naming its 19 command bodies in the order of the command
// list (opcode 0 Setup ... 18 Wait), the clock, wait and fade constants at
// 1.0, every unit on the stage with main model slot 100 + u and no second
// model, and logging fakes at the functions the commands call.
#pragma once
#include <vector>

#include "game/main/core/glb_data.h"
#include "game/sento/sequences/tech_commands.h"
#include "support/game/sento/sequences/sequence_fixture.h"

class TechFixture : public SequenceFixture {
protected:
    enum Op : u8 {
        SETUP, TECH_MODEL, END, UNIT_MOTION, EFFECT, CAMERA, SOUND, SET_MODEL_LIGHT, FADE_MODEL_LIGHT,
        RESTORE_MODEL_LIGHT, FADE_BG_LIGHT, RESTORE_BG_LIGHT, BLUR_START, BLUR_STOP, APPLY_DAMAGE, HIDE_UNITS,
        SHOW_UNITS, NODE_DISP, WAIT
    };
    void SetUp() override {
        SequenceFixture::SetUp();
        if (HasFatalFailure()) return;
        const Off* labels[] = {&S.TechSeqCmdSetup, &S.TechSeqCmdTechModel, &S.TechSeqCmdEnd,
                               &S.TechSeqCmdUnitMotion, &S.TechSeqCmdEffect, &S.TechSeqCmdCamera,
                               &S.TechSeqCmdSound, &S.TechSeqCmdSetModelLight, &S.TechSeqCmdFadeModelLight,
                               &S.TechSeqCmdRestoreModelLight, &S.TechSeqCmdFadeBgLight,
                               &S.TechSeqCmdRestoreBgLight, &S.TechSeqCmdBlurStart, &S.TechSeqCmdBlurStop,
                               &S.TechSeqCmdApplyDamage, &S.TechSeqCmdHideUnits, &S.TechSeqCmdShowUnits,
                               &S.TechSeqCmdNodeDisp, &S.TechSeqCmdWait};
        for (u32 k = 0; k < 19; k++) wr32(c, at(S.TechSeqOpcodeTbl) + 4 * k, at(*labels[k]));
        for (const Off* r : {&S.TechSeqClockStep, &S.TechSeqWaitStep, &S.TechSeqModelFadeFactor,
                             &S.TechSeqModelFadeStep, &S.TechSeqBgFadeFactor, &S.TechSeqBgFadeStep})
            st<float>(c, at(*r), 1.0f);
        for (u32 u = 0; u < 11; u++) {
            SesUnitRec::model.set(c, unit_rec(u), (s32)(100 + u));
            wr32(c, at(S.SesUnitSubModelTbl) + 4 * u, 0xFFFFFFFFu);
            SesMotionRec::lookAtSlot.set(c, motion_rec(u), 255);
            for (u32 e = 3; e < 6; e++) wr8(c, motion_rec(u) + e, 255);
        }
        for (const Off* r :
             {&S.SES_SetMotion, &S.SES_NextMotionAnim, &S.SES_ChangeHandModel, &S.SES_SetModelCallback,
              &S.SES_ClearModelCallback, &S.SES_RgstBurstEffect, &S.SES_RgstMultiHitEffect, &S.SEF_FuncRgst,
              &S.SEF_FuncDelete, &S.SEF_DamageNumDisp, &S.SEF_WeaponDispChange, &S.SEF_WeaponEraseCustomVREK,
              &S.SEB_GetModelLightColor, &S.SEB_GetBgLightColor, &S.SEB_SetModelLightColor, &S.SEB_SetBgLightColor,
              &S.SEC_StartEnshutsuCamera, &S.INFOW_Open, &S.INFOW_Close, &S.INFOW_SetDamageMessage,
              &S.SNTZENEIW_ChangeTP, &S.SNTZENEIW_ChangeHP, &S.SNTANALYSEW_SetEnemyHP})
            record(*r);
        fake(addr_of::SWEF_BlurStart, {}, "SWEF_BlurStart");
        fake(
            addr_of::SWEF_BlurStop, [this](EeCtx* c) { ret(c, blur_stop_answer); }, "SWEF_BlurStop");
        calls.clear();
    }

    // A technique step n of `actor` on `second` and the routine's record.
    u8 start(u8 actor, u8 second, u16 tech = 40, u16 n = 0) {
        step(n, actor, second, 94, tech);
        return seq_start(S.SES_PlayTechSeq, {.unit = actor, .second = second, .kind = 94, .a = tech, .step = n});
    }
    void play(u8 i) { run(S.SES_PlayTechSeq, {i}); }
    // Plays a script of commands in one call of a fresh record.
    void play_script(std::initializer_list<u8> bytes, u8 actor = 0, u8 second = 6, u16 tech = 40) {
        u8 i = start(actor, second, tech);
        start_script(bytes);
        calls.clear();
        play(i);
    }
    void whole_side(u16 tech = 40) { GlbTechRec::targetKind.set(c, GlbTechRec::at(tech), 1); }
    void off_stage(u32 u, u8 bits = 1) { wr8(c, at(S.SesUnitPresence) + u, bits); }

    // The first n integer arguments of each call of a row's fake.
    std::vector<std::vector<u32>> args(const Off& row, u32 n) const { return args_at(fn(row), n); }
    std::vector<std::vector<u32>> args_at(u32 addr, u32 n) const {
        std::vector<std::vector<u32>> v;
        for (const FakeCall& f : calls_to(addr)) v.emplace_back(f.a, f.a + n);
        return v;
    }

    // The side's units (enemies 6-10 or player units 0-5) in the random
    // order the next command's draws give: the stage's units, then 20
    // swaps of two distinct draws, from the seed as it is now.
    std::vector<u32> next_order(bool enemies) const {
        u32 seed = rd32(c, RND_SEED);
        u32 all[11], n = 0;
        for (u32& e : all) e = 255;
        for (u32 u = 0; u < 11; u++)
            if (!(rd8(c, at(S.SesUnitPresence) + u) & 1)) all[n++] = u;
        auto draw = [&seed] {
            seed = seed * 69069u + 1;
            return ((seed >> 8) * 11) >> 24;
        };
        for (u32 swaps = 0; swaps < 20;) {
            u32 i = draw(), j = draw();
            if (i == j) continue;
            std::swap(all[i], all[j]);
            swaps++;
        }
        std::vector<u32> v;
        for (u32 u : all)
            if (u != 255 && (u >= 6) == enemies) v.push_back(u);
        return v;
    }

    s32 blur_stop_answer = 1;
};
