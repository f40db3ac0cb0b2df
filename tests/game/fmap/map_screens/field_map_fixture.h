// The field-map scene as the field map windows find it: cameras 19 to 22
// and models 74 to 200 made on the fake 3-D layer (hidden, unit matrices),
// a player work record, and fakes of the panel and fade routines.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <set>

#include "game/dll_main_calls.h"
#include "game/main/core/glb_data.h"
#include "game/main/lib/sce.h"
#include "support/game/fmap/map_screens/map_screen_fixture.h"

class FieldMapWindowFixture : public MapScreenFixture {
protected:
    static constexpr u32 PLAYER = 0x1A00000;
    s32 fade_end = 0;  // what the fake fade-end check reports

    void SetUp() override {
        MapScreenFixture::SetUp();
        b3d_fakes();
        init_tasks();
        for (u32 n = 19; n <= 22; n++) run_at(dll_main_calls.B3D_CreateCamera.addr, {n});
        for (u32 n = 74; n <= 200; n++) run_at(dll_main_calls.B3D_SetModel.addr, {0, 0xFFFFFFFFu, n});
        fake(at(R.FMAP_PlayerWorkGet), [](EeCtx* c) { ret(c, PLAYER); });
        fake(at(S.GM_SetPanelPrim), [this](EeCtx* c) { linked.insert(arg<s32>(c, 0)); });
        fake(at(S.GM_OpenFade));
        fake(at(S.GM_CloseFade));
        fake(at(S.GM_CheckFadeEnd), [this](EeCtx* c) { ret(c, fade_end); });
        // The marker turns run on the game's own matrix routines.
        logged_turn = dll_main_calls.sceVu0RotMatrixY;
        dll_main_calls.sceVu0UnitMatrix = ::sceVu0UnitMatrix;
        dll_main_calls.sceVu0RotMatrixY = ::sceVu0RotMatrixY;
        calls.clear();
    }
    // The fixture's logging entry of the turn about y.
    Callee logged_turn{0u};

    void player(float x, float z, float heading) {
        st<float>(c, PLAYER + 32, x);
        st<float>(c, PLAYER + 40, z);
        st<float>(c, PLAYER + 52, heading);
    }
    // The parked vehicle's place and heading.
    void parked(float x, float z, float heading) {
        GlbShipPlace.set(c, 0, x);
        GlbShipPlace.set(c, 2, z);
        GlbShipPlace.set(c, 4, heading);
    }
    void vector(u32 at, float x, float y, float z) {
        st<float>(c, at, x), st<float>(c, at + 4, y), st<float>(c, at + 8, z);
    }

    bool drawn(s32 n) { return rd16(c, model(n) + 14) & 1; }
    std::set<s32> drawn_in(s32 first, s32 last) {
        std::set<s32> on;
        for (s32 n = first; n <= last; n++)
            if (drawn(n)) on.insert(n);
        return on;
    }
    float model_x(s32 n) { return ld<float>(c, model_matrix(n) + 48); }
    float model_z(s32 n) { return ld<float>(c, model_matrix(n) + 56); }
    float camera_pos(s32 n, u32 k) { return ld<float>(c, camera_matrix(n) + 48 + 4 * k); }
    // The rows a turn by `angle` gives, as the game's own matrix routines
    // build them.
    std::array<float, 9> turn_rows(float angle) {
        const u32 m = 0x1A10000;
        call(c, 0, ::sceVu0UnitMatrix, m);
        call(c, 0, ::sceVu0RotMatrixY, m, m, angle);
        std::array<float, 9> r{};
        for (u32 k = 0; k < 9; k++) r[k] = ld<float>(c, m + 16 * (k / 3) + 4 * (k % 3));
        return r;
    }
    std::array<float, 9> model_rows(s32 n) {
        std::array<float, 9> r{};
        for (u32 k = 0; k < 9; k++) r[k] = ld<float>(c, model_matrix(n) + 16 * (k / 3) + 4 * (k % 3));
        return r;
    }
    // The calls made to a fake with a first argument of `a0`.
    std::vector<FakeCall> calls_with(u32 addr, s64 a0) {
        std::vector<FakeCall> out;
        for (const FakeCall& k : calls_to(addr))
            if ((s64)(s32)k.a[0] == a0) out.push_back(k);
        return out;
    }
};
