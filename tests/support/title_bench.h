// A synthetic title image (0x3CB9C bytes, its real size) carrying the code built
// here at its offsets, over the overlay bench: the image's other rows are
// fixture rows, its other functions logging fakes.
#pragma once
#include "game/title/title_funcs.h"
#include "support/overlay_bench.h"

class TitleBench : public OverlayBench {
public:
    static const TitleLayout& L;  // the bench's layout of the image

protected:
    static constexpr u32 IMAGE = 0x3CB9C;
    void SetUp() override;
    // The image's entries: every body of the files here over the bench layout.
    static std::vector<FuncTabEntry> entries();
};
