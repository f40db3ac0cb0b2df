// The rows of the technique support patterns and the support technique
// target test: their functions and labels (each named once; the offsets the
// images know are entered in game/sento/sento_offsets.h), module data, tables
// and call words.
#pragma once
#include "game/guest.h"

struct AiSupportRows {
    Off BLGF_LogicTechnicHealSelf{"BLGF_LogicTechnicHealSelf"};
    Off BLGF_LogicTechnicHealAlly{"BLGF_LogicTechnicHealAlly"};
    Off BLGF_LogicTechnicCureSelf{"BLGF_LogicTechnicCureSelf"};
    Off BLGF_LogicTechnicCureAlly{"BLGF_LogicTechnicCureAlly"};
    Off BLGF_LogicLowHpTechnicSelf{"BLGF_LogicLowHpTechnicSelf"};
    Off BLGF_QueryTechnicTarget{"BLGF_QueryTechnicTarget"};
    Off BLGF_QueryTechnicTarget_10C{"BLGF_QueryTechnicTarget+0x10C"};
    Off BLGF_QueryTechnicTarget_1C0{"BLGF_QueryTechnicTarget+0x1C0"};
    Off BLGF_QueryTechnicTarget_2AC{"BLGF_QueryTechnicTarget+0x2AC"};
    Off BLGF_QueryTechnicTarget_3AC{"BLGF_QueryTechnicTarget+0x3AC"};
    Off BLGF_QueryTechnicTarget_488{"BLGF_QueryTechnicTarget+0x488"};
    Off BLGF_QueryTechnicTarget_574{"BLGF_QueryTechnicTarget+0x574"};
    Off BLGF_QueryTechnicTarget_65C{"BLGF_QueryTechnicTarget+0x65C"};
    Off BLGF_QueryTechnicTarget_760{"BLGF_QueryTechnicTarget+0x760"};
    Off BLGF_QueryTechnicTarget_7E8{"BLGF_QueryTechnicTarget+0x7E8"};
    Off BLGF_QueryChargeUpTarget{"BLGF_QueryChargeUpTarget"};

    // The technique target test's check per technique group: 12 u32 label
    // addresses (relocated), word g - 2 for technique group g = 2..13, each
    // one of the test's nine check entries.
    Off BlgfTechTargetGroupTbl{"technique target group table"};
    // The effect tables of the checks that look up a state mask by the
    // technique's effect kind (its list item's byte +4): rows of
    // BlgfTechEffectRow, in order; a row of effect kind -1 ends a table.
    Off BlgfPilotCureTbl{"pilot-ailment cure table"};
    Off BlgfVrekCureTbl{"Vrek-ailment cure table"};
    Off BlgfVrekGrantTbl{"Vrek state grant table"};
    Off BlgfPilotInflictTbl{"pilot-ailment infliction table"};
    Off BlgfVrekInflictTbl{"Vrek-ailment infliction table"};
};

// One row of an effect table, 8 bytes.
struct BlgfTechEffectRow {
    static constexpr Field<s32> kind{0};  // the technique's effect kind; -1 ends the table
    static constexpr Field<u32> mask{4};  // the state bits of that effect
    static constexpr u32 SIZE = 8;
};
