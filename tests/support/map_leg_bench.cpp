/*
 * Builds the map leg on the field image bench, stopping early if a fatal assertion failed before
 * it.
 */
#include "support/map_leg_bench.h"

#include "support/map_leg_steps.h"

template class MapLegSteps<FieldImageBench>;

void MapLegBench::SetUp() {
    FieldImageBench::SetUp();
    map_machine();
    if (HasFatalFailure()) return;
    map_leg();
}

void MapLegBench::TearDown() {
    pad_buttons[0].store(0);
    kernel_reset();
    FieldImageBench::TearDown();
}
