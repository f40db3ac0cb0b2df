// The flow bench's sub-menu image with the sub-menu's own code running:
// SubWinBench runs the information and selection windows and the choice
// window as built (the states stay logging fakes), SubStateBench runs the
// start-up, item, technique and equipment states and the encyclopedia as
// built (the windows stay logging fakes, scripted with answer()).
#pragma once
#include "support/battle_flow_bench.h"

class SubWinBench : public FlowBench {
protected:
    bool real_windows() const override { return true; }
};

class SubStateBench : public FlowBench {
protected:
    bool real_states() const override { return true; }
};

// The equipment set-up, status and list windows, the dialogs and the yes-no
// box run as built; the information and selection windows and the states
// stay logging fakes.
class SubEquipBench : public FlowBench {
protected:
    bool real_equipment() const override { return true; }
};
