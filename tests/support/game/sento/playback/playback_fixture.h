// The battle fixture for the playback engine's own tests: StageFixture with the
// playback engine's functions running their bodies (the stage's and the
// presentation control's bodies run too; a test fakes what it isolates).
#pragma once
#include "support/game/sento/stage/stage_fixture.h"

class PlaybackFixture : public StageFixture {
protected:
    bool fake_playback() const override { return false; }
};
