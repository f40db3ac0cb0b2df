// A synthetic battle test image carrying the test mode's code built here,
// over the overlay fixture: no function of the image has a known offset, so
// every row is a fixture row and the image's other functions (the battle,
// the unit data, the camera) are logging fakes.
#pragma once
#include "game/stest/stest_funcs.h"
#include "support/game/overlay_fixture.h"

class StestImageFixture : public OverlayFixture {
public:
    static const StestLayout& L;  // the fixture's layout of the image

protected:
    // The image spans the fixture regions, so that the bodies at fixture
    // offsets lie inside it.
    static constexpr u32 IMAGE = overlay_fixture::END - overlay_fixture::BASE;
    void SetUp() override;
    // The image's entries: every body of the files here over the fixture layout.
    static std::vector<FuncTabEntry> entries();
};
