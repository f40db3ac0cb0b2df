// A synthetic map image carrying the screen effects and light filters: its
// layout with the fixture's offsets, the dispatch, step and parameter
// tables, and fakes for the 3-D layer's prims, cameras and DMA-data slots,
// the task list, the form layer's elements and the screen-effect services.
#pragma once
#include "game/fmap/screen_effects/seff.h"
#include "support/game/game_fixture.h"

// The rows the effects' bodies read: their own and the form layer's.
struct SeffFixtureRows : SeffRows, MsfFormRows {};

class SeffFixture : public GameFixture {
public:
    static const SeffFixtureRows OFFS;

protected:
    static constexpr u32 BASE = 0x600000, BASE2 = 0x700000;  // the two images' load bases
    static constexpr u32 PRIMS = 0x1900000, PRIM_SIZE = 156, PRIM_COUNT = 1833;
    static constexpr u32 CAMS = 0x1A00000, DMA = 0x1A10000, TASKS = 0x1A20000, SW_INFO = 0x1A30000;
    static constexpr u32 RWCAM = 0x1A50000, LTM = 0x1A40400, MATRIX = 0x1A40800, CAM_MATRIX = 0x1A40C00;
    // Fake addresses the lower calls are forwarded to.
    static constexpr u32 CREATE_CAMERA = 0x1E00000, DEL_CAMERA = 0x1E00010, MAKE_NULL_TEXTURE = 0x1E00020,
                         MATRIX_CREATE = 0x1E00030, MATRIX_DESTROY = 0x1E00040, STOP_SOUND = 0x1E00050,
                         GET_HAIRETSU = 0x1E00060;

    void SetUp() override;
    void TearDown() override;

    u32 fn(u32 off, u32 base = BASE) const { return base + off; }
    u32 fn(const Off& row, u32 base = BASE) const { return base + row.off; }
    u32 prim(u32 n) const { return PRIMS + n * PRIM_SIZE; }
    u32 cam(u32 slot) const { return CAMS + 128 * slot; }
    u32 effect_slot(u32 i, u32 base = BASE) const { return base + OFFS.effect_table.off + 4 * i; }
    u32 effect_work(u32 i, u32 base = BASE) const;
    u32 filter_work(u32 slot, u32 base = BASE) const;
    // Camera slot `slot` holding a camera (or none).
    void set_camera(u32 slot, bool present) { wr32(c, cam(slot), present ? rwcam(slot) : 0); }
    // The slot's RwCamera: its view matrix (+32) the identity unless a test moves it.
    u32 rwcam(u32 slot) const { return RWCAM + 0x100 * slot; }
    bool camera_present(u32 slot) { return rd32(c, cam(slot)) != 0; }

    // One frame of every running effect and filter task, in table order.
    void run_frame(u32 base = BASE);
    s32 start(s32 n, u32 base = BASE) { return call<s32>(c, 0, fn(OFFS.screen_effect_start.off, base), n); }
    s32 stop(s32 n, u32 base = BASE) { return call<s32>(c, 0, fn(OFFS.screen_effect_stop.off, base), n); }
    s32 query(s32 n) { return call<s32>(c, 0, fn(OFFS.query.off), n); }
    s32 pause(s32 n, s32 p) { return call<s32>(c, 0, fn(OFFS.pause.off), n, p); }
    u32 alpha(u32 n, u32 v = 0) { return rd8(c, prim(n) + 24 + 4 * v + 3); }

    s32 evmf_camera = 9;
    s32 sw_state = 5;
    u32 tasks_next = TASKS;
    FakeModule* image = nullptr;
    FakeModule* image2 = nullptr;

private:
    void fill_image(u32 base);
};
