// A synthetic emov image (0x2B034 bytes, its real size) carrying the code built
// here at its offsets, over the overlay fixture: the image's other rows are
// fixture rows, its other functions logging fakes.
#pragma once
#include "game/emov/emov_funcs.h"
#include "support/game/overlay_fixture.h"

class EmovFixture : public OverlayFixture {
public:
    static const EmovLayout& L;  // the fixture's layout of the image

protected:
    static constexpr u32 IMAGE = 0x2B034;
    void SetUp() override;
    // The image's entries: every body of the files here over the fixture layout.
    static std::vector<FuncTabEntry> entries();
};
