// The flow fixture's sub-menu image with the sub-menu's own code running:
// SubWinFixture runs the information and selection windows and the choice
// window as built (the states stay logging fakes), SubRealStatesFixture runs the
// start-up, item, technique and equipment states and the encyclopedia as
// built (the windows stay logging fakes, scripted with answer()).
#pragma once
#include "support/game/sento/flow/battle_flow_fixture.h"

class SubWinFixture : public FlowFixture {
protected:
    bool real_windows() const override { return true; }
};

class SubRealStatesFixture : public FlowFixture {
protected:
    bool real_states() const override { return true; }
};

// The equipment set-up, status and list windows, the dialogs and the yes-no
// box run as built; the information and selection windows and the states
// stay logging fakes.
class SubEquipFixture : public FlowFixture {
protected:
    bool real_equipment() const override { return true; }
};
