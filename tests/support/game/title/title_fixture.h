// A synthetic title image (0x3CB9C bytes, its real size) carrying the code built
// here at its offsets, over the overlay fixture: the image's other rows are
// fixture rows, its other functions logging fakes.
#pragma once
#include "game/title/title_funcs.h"
#include "support/game/overlay_fixture.h"

class TitleFixture : public OverlayFixture {
public:
    static const TitleLayout& L;  // the fixture's layout of the image

protected:
    static constexpr u32 IMAGE = 0x3CB9C;
    void SetUp() override;
    // The image's entries: every body of the files here over the fixture layout.
    static std::vector<FuncTabEntry> entries();
};
