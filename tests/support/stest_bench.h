// A synthetic battle test image carrying the test mode's code built here,
// over the overlay bench: no function of the image has a known offset, so
// every row is a fixture row and the image's other functions (the battle,
// the unit data, the camera) are logging fakes.
#pragma once
#include "game/stest/stest_funcs.h"
#include "support/overlay_bench.h"

class StestBench : public OverlayBench {
public:
    static const StestLayout& L;  // the bench's layout of the image

protected:
    static constexpr u32 IMAGE = 0x10000;
    void SetUp() override;
    // The image's entries: every body of the files here over the bench layout.
    static std::vector<FuncTabEntry> entries();
};
