// A synthetic placement editor image carrying the editor's task, files,
// lookups and views built here, over the overlay fixture: no function of the
// image has a known offset, so every row is a fixture row and the image's
// other functions (the field engine, the panels, the map services) are
// logging fakes. The placement table and the per-map table lie in regions
// of their own above the fixture rows.
#pragma once
#include "game/haichi/editor/haichi_funcs.h"
#include "game/haichi/editor/haichi_modes.h"
#include "game/haichi/editor/haichi_records.h"
#include "support/game/overlay_fixture.h"

class HaichiFixture : public OverlayFixture {
public:
    static const HaichiLayout& L;  // the fixture's layout of the image
    static constexpr u32 TABLE = 0x900000, MAPTBL = 0x910000;
    // The markers' vertex arrays: six marker arrays 0x4000 apart, then
    // three triangle arrays 0x8000 apart.
    static constexpr u32 MARKVTX = 0x920000, MARKVTX_BYTES = 0x3000, TRIVTX = 0x938000;
    // The card's read buffer, past the triangle arrays.
    static constexpr u32 CARDBUF = 0x950000;

protected:
    // The image reaches over the fixture rows, so that calls to the bodies'
    // fixture offsets (no row of the image is known) reach them.
    static constexpr u32 IMAGE = overlay_fixture::END - overlay_fixture::BASE;
    void SetUp() override;
    // The image's entries: every body of the files here over the fixture layout.
    static std::vector<FuncTabEntry> entries();
};
