/*
 * Builds the machine, then the map on it, before each test; resets the kernel afterwards.
 */
#include "support/game/fmap/map_leg_fixture.h"

#include "support/game/fmap/map_leg_steps.h"

template class MapLegSteps<FieldImageFixture>;

void MapLegFixture::SetUp() {
    FieldImageFixture::SetUp();
    map_machine();
    // A failed ASSERT returns only from map_machine itself.
    if (HasFatalFailure()) return;
    map_leg();
}

void MapLegFixture::TearDown() {
    pad_buttons[0].store(0);
    kernel_reset();
    FieldImageFixture::TearDown();
}
