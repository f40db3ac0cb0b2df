// The battle bench for the playback engine's own tests: StageBench with the
// playback engine's functions running their bodies (the stage's and the
// presentation control's bodies run too; a test fakes what it isolates).
#pragma once
#include "support/stage_bench.h"

class PlaybackBench : public StageBench {
protected:
    bool fake_playback() const override { return false; }
};
