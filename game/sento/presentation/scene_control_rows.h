// The rows of the presentation scene control: its functions (their offsets
// in game/sento/sento_offsets.h), its module data, tables and call words.
#pragma once
#include "game/guest.h"

struct PresentSceneRows {
    Off SES_MainTaskStart{"SES_MainTaskStart"};
    Off SES_TaskStatGet{"SES_TaskStatGet"};
    Off SES_MainTaskEnd{"SES_MainTaskEnd"};
    Off SES_MainTaskEndCheck{"SES_MainTaskEndCheck"};
    Off SES_PlayStart{"SES_PlayStart"};
    Off SES_PlayStartBattle{"SES_PlayStartBattle"};
    Off SES_PlayStop{"SES_PlayStop"};
    Off SES_ActionStatGet{"SES_ActionStatGet"};

    // 1 once the scene task has torn itself down (u8; 0 from the start); the
    // scene task calls it SesMainTaskEndFlag.
    Off SesSceneEnded{"SesSceneEnded"};
    // The delayed sound requests (shared with the playback engine): 10
    // entries of 8 bytes {u8 +0 flags (bit 0 in use), u16 +2 sound number,
    // f32 +4 delay}.
    Off SesSoundReq{"SesSoundReq"};
    // Four bytes of the playback engine (shared with it), cleared at the
    // start.
    Off SesPlayByte0{"playback engine byte 0"};
    Off SesPlayByte1{"playback engine byte 1"};
    Off SesPlayByte2{"playback engine byte 2"};
    Off SesPlayByte3{"playback engine byte 3"};
    // The statics of an action opening with a charge attack or a special
    // technique: its parameter (u32), two values (f32) and a flag per unit
    // 0..10 (u8[11]).
    Off SesActionParam{"SesActionParam"};
    Off SesActionValueA{"SesActionValueA"};
    Off SesActionValueB{"SesActionValueB"};
    Off SesActionUnitFlags{"SesActionUnitFlags"};
    // Where the parameter comes from: a u32 per charge attack number; 8-byte
    // rows of the special techniques (row = technique - 40, u32 at +0); the
    // u32 of technique 66.
    Off SesActionParamTbl{"SesActionParamTbl"};
    Off SesActionParamRows{"SesActionParamRows"};
    Off SesActionParamDefault{"SesActionParamDefault"};
};
