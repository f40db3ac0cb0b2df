// The rows of the unit movement sequence with the swap of a unit's model:
// its functions (no offsets known), its statics and tables.
#pragma once
#include "game/guest.h"

struct SequenceMoveRows {
    Off SES_PlayMoveSeq{"SES_PlayMoveSeq"};

    // The start-up's body table: one u32 word per step kind 2-89 (by kind
    // - 2), each the address of one of the nine start-up bodies below
    // (which kind runs which body comes with the image).
    Off SesMoveStartTbl{"SES_PlayMoveSeq start-up table"};
    // The nine start-up bodies of SES_PlayMoveSeq the table words point at
    // (size-0 labels), by what they play.
    Off SesMoveBodyToCell{"SES_PlayMoveSeq start-up to a cell"};
    Off SesMoveBodyForward{"SES_PlayMoveSeq start-up step forward"};
    Off SesMoveBodyWithdraw{"SES_PlayMoveSeq start-up withdrawal"};
    Off SesMoveBodyChargeStep{"SES_PlayMoveSeq start-up charge step"};
    Off SesMoveBodyApproach{"SES_PlayMoveSeq start-up melee approach"};
    Off SesMoveBodyEscort{"SES_PlayMoveSeq start-up escort step"};
    Off SesMoveBodyStep{"SES_PlayMoveSeq start-up plain step"};
    Off SesMoveBodyHold{"SES_PlayMoveSeq start-up step and hold"};
    Off SesMoveBodyNone{"SES_PlayMoveSeq start-up no move"};

    // The destinations of the step bodies, per unit (11 x {f32 x, y, z}).
    Off SesMoveDestTbl2{"SesMoveDestTbl2"};
    Off SesMoveDestTbl3{"SesMoveDestTbl3"};
    Off SesMoveDestTbl4{"SesMoveDestTbl4"};
    Off SesMoveDestTbl6{"SesMoveDestTbl6"};
    Off SesMoveDestTbl7{"SesMoveDestTbl7"};
    Off SesMoveDestTbl8{"SesMoveDestTbl8"};
    // Cells per unit: 40-byte rows of 5 cells {f32 x, f32 z}, a cell's point
    // being (x, 0.3, z): the cells a unit walks to (by cell number) and the
    // cells of its melee approach (by the target's place on its side).
    Off SesCellPosTbl{"SesCellPosTbl"};
    Off SesApproachCellTbl{"SesApproachCellTbl"};
    // Where a move ends, per unit (11 x {f32 x, y, z}): the steps and holds
    // (kinds 3, 14, 16, 43) and the withdrawals and swaps (13, 15, 71, 72);
    // and the point the target of a kind-4 approach turns toward.
    Off SesArrivePosA{"SesArrivePosA"};
    Off SesArrivePosB{"SesArrivePosB"};
    Off SesTargetFacePos{"SesTargetFacePos"};

    // The melee approach's camera result (u8), the escort index of the
    // escort window's charge gauge (u8) and the kind-16 step's flag (u8,
    // cleared when that step ends).
    Off SesApproachCam{"SesApproachCam"};
    Off SesEscortSlot{"SesEscortSlot"};
    Off SesKind16Flag{"SesKind16Flag"};

    // The swap: the other unit of the swap (u8), where the arriving model
    // stands per unit (11 x {f32 x, y, z}), and the pivot and the axis of its
    // half turn ({f32 x, y, z} each).
    Off SesSwapSrcUnit{"SesSwapSrcUnit"};
    Off SesSwapPos{"SesSwapPos"};
    Off SesSwapPivot{"SesSwapPivot"};
    Off SesSwapAxis{"SesSwapAxis"};
};
