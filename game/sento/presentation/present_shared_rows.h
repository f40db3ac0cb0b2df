// The presentation control's records and tables that several of its parts
// read, and the functions of the other battle modules it calls. None has a known offset. The turn's result records are
// the calculation's own tables (SentoKekkaTbl, SentoHangekiKekkaTbl,
// SentoHangekiCnt).
#pragma once
#include "game/guest.h"

struct PresentSharedRows {
    // The turn's 100 step records (SesStepRec, 40 bytes) and the first step
    // of each action (u16; entry n + 1 ends action n), which the step
    // conversion and the sequencer call SesStepList and SesFirstStepTbl.
    Off SesStepTbl{"SesStepTbl"};
    Off SesActionStepStart{"SesActionStepStart"};
    // The animation slot entries (70 x {u8 unit, u8, u16 file}, entry i for
    // B3D animation slot i + 3) and the animations registered for the next
    // playback (37 entries of the same shape, entry k for slot 36 + k).
    Off SesAnimSlotTbl{"SesAnimSlotTbl"};
    Off SesAnimRgst{"SesAnimRgst"};
    // HP regained this turn by each unit (u32[11]).
    Off SesTurnRecoverHp{"SesTurnRecoverHp"};
    // The scene task's record (u32, 0 = none); the scene task calls it
    // SesMainTaskPtr.
    Off SesSceneTaskRec{"SesSceneTaskRec"};
    // The 11 target cursor records (SesCursorRec, 236 bytes).
    Off SesCursorRec{"SesCursorRec"};
    // The special enemies' Vrek numbers (2 x u16, 0xFFFF = none), the
    // owners of the two rows of special animations: the motion-set builders
    // call it SesSpecialAnimType.
    Off SesSpecialEnemyVrek{"SesSpecialEnemyVrek"};
    // The charge-attack number an enemy charge attack of 49 or more stands
    // for (u8 per number - 49); the charge sequence calls it
    // ChargeEnemyMapTbl.
    Off SesChargeIdMap{"SesChargeIdMap"};
    // Per unit: 1 or 2 for the actor of certain commands (u8[11]), 1 among
    // them for a defending actor; the step conversion's defend command calls
    // it SesBogyoFlagTbl.
    Off SesUnitMarkTbl{"SesUnitMarkTbl"};
    // The frame step of the playback (f32, 1.0).
    Off SesFrameStep{"SesFrameStep"};
    // The units' presentation records (SesUnitRec, 296 bytes x 11) and
    // motion records (SesMotionRec, 100 bytes x 11).
    Off SesUnitTbl{"SesUnitTbl"};
    Off SesMotionTbl{"SesMotionTbl"};
};

// The function of the battle main task that the presentation control
// calls.
struct PresentCallRows {
    Off Sento_GetTekiKodo{"Sento_GetTekiKodo"};
};
