// The rows of the charge sequence: its script interpreter, frame end and
// finish, and the commands Setup, Finish and UnitMotion: its functions (no
// offsets known), its statics and tables.
#pragma once
#include "game/guest.h"

struct SequenceChargeRows {
    Off SES_PlayChargeSeq{"SES_PlayChargeSeq"};

    // The charge script's command table: one u32 word per opcode 0-24, each
    // the address of one of the 25 command bodies below (which opcode runs
    // which body comes with the image).
    Off ChargeSeqCmdTbl{"ChargeSeqCmdTbl"};
    // The 25 command bodies of SES_PlayChargeSeq the table words point at,
    // in the order of their code (size-0 labels).
    Off ChargeSeqCmdSetup{"SES_PlayChargeSeq Setup"};
    Off ChargeSeqCmdFinish{"SES_PlayChargeSeq Finish"};
    Off ChargeSeqCmdUnitMotion{"SES_PlayChargeSeq UnitMotion"};
    Off ChargeSeqCmdEffect{"SES_PlayChargeSeq Effect"};
    Off ChargeSeqCmdCamera{"SES_PlayChargeSeq Camera"};
    Off ChargeSeqCmdHideUnits{"SES_PlayChargeSeq HideUnits"};
    Off ChargeSeqCmdShowUnits{"SES_PlayChargeSeq ShowUnits"};
    Off ChargeSeqCmdSound{"SES_PlayChargeSeq Sound"};
    Off ChargeSeqCmdSetModelLight{"SES_PlayChargeSeq SetModelLight"};
    Off ChargeSeqCmdFadeModelLight{"SES_PlayChargeSeq FadeModelLight"};
    Off ChargeSeqCmdRestoreModelLight{"SES_PlayChargeSeq RestoreModelLight"};
    Off ChargeSeqCmdFadeBgLight{"SES_PlayChargeSeq FadeBgLight"};
    Off ChargeSeqCmdRestoreBgLight{"SES_PlayChargeSeq RestoreBgLight"};
    Off ChargeSeqCmdBlurStart{"SES_PlayChargeSeq BlurStart"};
    Off ChargeSeqCmdBlurStop{"SES_PlayChargeSeq BlurStop"};
    Off ChargeSeqCmdApplyDamage{"SES_PlayChargeSeq ApplyDamage"};
    Off ChargeSeqCmdMoveUnits{"SES_PlayChargeSeq MoveUnits"};
    Off ChargeSeqCmdHitEffect{"SES_PlayChargeSeq HitEffect"};
    Off ChargeSeqCmdCameraSpeed{"SES_PlayChargeSeq CameraSpeed"};
    Off ChargeSeqCmdNodeDisp{"SES_PlayChargeSeq NodeDisp"};
    Off ChargeSeqCmdMotionActive{"SES_PlayChargeSeq MotionActive"};
    Off ChargeSeqCmdPlayMotion{"SES_PlayChargeSeq PlayMotion"};
    Off ChargeSeqCmdNextMotion{"SES_PlayChargeSeq NextMotion"};
    Off ChargeSeqCmdWait{"SES_PlayChargeSeq Wait"};
    Off ChargeSeqCmdEnd{"SES_PlayChargeSeq End"};

    // Setup's weapon-type test (u8[2] each, index 1 for a player actor, 0
    // for an enemy actor): whether the test runs for the side, and which of
    // its results (4, 2, 1) set the work record's flag bit 2.
    Off ChargeWeaponTestEnable{"ChargeWeaponTestEnable"};
    Off ChargeWeaponTestMask{"ChargeWeaponTestMask"};

};
