// A synthetic sound image (0x9544 bytes, its real size) carrying the code built
// here at its offsets, over the overlay bench: the image's other rows are
// fixture rows, its other functions logging fakes.
#pragma once
#include "game/sound/sound_funcs.h"
#include "support/overlay_bench.h"

class SoundBench : public OverlayBench {
public:
    static const SoundLayout& L;  // the bench's layout of the image

protected:
    static constexpr u32 IMAGE = 0x9544;
    void SetUp() override;
    // The image's entries: every body of the files here over the bench layout.
    static std::vector<FuncTabEntry> entries();
};
