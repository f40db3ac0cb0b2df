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
    // The image reaches to the data rows, so that the bodies at their
    // fixture offsets (FUNCS onward) lie inside it and calls by row find them.
    static constexpr u32 IMAGE = overlay_bench::DATA - overlay_bench::BASE;
    void SetUp() override;
    // The image's entries: every body of the files here over the bench layout.
    static std::vector<FuncTabEntry> entries();
};
