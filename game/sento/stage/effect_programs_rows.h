// The rows of the effect programs: its functions (their offsets in
// game/sento/sento_offsets.h), its module data, tables and call words.
#pragma once
#include "game/guest.h"

struct StageEffectProgramRows {
    Off sef_effectMain{"sef_effectMain"};
    Off sef_effectMain_1504{"sef_effectMain+0x1504"};
    Off sef_effectMain_15FC{"sef_effectMain+0x15FC"};
    Off sef_effectMain_16F8{"sef_effectMain+0x16F8"};
    Off sef_effectMain_1774{"sef_effectMain+0x1774"};
    Off sef_effectMain_1790{"sef_effectMain+0x1790"};
    Off sef_effectMain_17E4{"sef_effectMain+0x17E4"};
    Off SEF_ElementRgst{"SEF_ElementRgst"};
    Off SEF_GetPackDataAdr{"SEF_GetPackDataAdr"};
    // The frame step the effect times advance by (f32; it may share its
    // place with the playback's frame step).
    Off SefTimeStep{"SefTimeStep"};
    // The effect commands' jump table: six label words of sef_effectMain,
    // indexed by opcode - 1 (opcodes 1-6).
    Off SefCmdJumpTable{"sef_effectMain command table"};
    // The half turn given to the models and particle systems of player-side
    // effects: its pivot and its axis (three f32 each).
    Off SefHalfTurnPivot{"SefHalfTurnPivot"};
    Off SefHalfTurnAxis{"SefHalfTurnAxis"};
    // The fatal-stop messages of the loading: no free element, and no free
    // texture dictionary, model, animation or particle id.
    Off SefMsgNoElement{"SefMsgNoElement"};
    Off SefMsgNoTexDict{"SefMsgNoTexDict"};
    Off SefMsgNoModel{"SefMsgNoModel"};
    Off SefMsgNoAnim{"SefMsgNoAnim"};
    Off SefMsgNoPtcl{"SefMsgNoPtcl"};
};
