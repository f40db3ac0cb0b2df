/*
 * Places the map-screen rows that have no offset yet for the length of a test, then puts the old
 * rows back. fill_rows rewrites the shared fmap_map_screen, SetUp hands its address to the field
 * callees, and TearDown undoes both. The 3-D fakes are separate: a test calls b3d_fakes before the
 * code that needs them, and the makers, deleters and link calls then share the `live` and `linked`
 * sets it clears.
 */
#include "support/game/fmap/map_screens/map_screen_fixture.h"

#include <array>
#include <bit>
#include <cstring>
#include <string_view>
#include <unordered_set>

#include "game/dll_main_calls.h"
#include "game/main/b3d/b3d.h"
#include "game/main/core/sys_task.h"

const MapScreenLayout& MapScreenFixture::S = fmap_map_screen;

namespace {

// Bytes given to a module variable or table that needs more than the
// default stretch.
constexpr FieldRowSize ROW_SIZES[] = {
    {"GM_DGMapRoomTable", 36 * 24},
    {"GM_DGMapRoomMapTable", 47 * 144},
    {"GM_DGMapGridTable", 47 * 12},
    {"GM_FGMapMarkTblM4A", 27 * 16},
    {"GM_DGMapViewRange", 47 * 32},
    {"GM_DGMapName", 47 * 30},
    {"GM_DGMapMarkerPair", 47 * 56},
    {"GM_DGMapMarkerPairB", 47 * 56},
    {"GM_DGMapEntranceMark", 47 * 56},
    {"GM_DGMapEntrancePosA", 47 * 8},
    {"GM_DGMapEntrancePosB", 47 * 8},
    {"GM_DGMapMarkerPosA", 47 * 8},
    {"GM_DGMapMarkerPosB", 47 * 8},
};

}  // namespace

std::span<const FieldRowSize> map_screen_row_sizes() { return ROW_SIZES; }

// Views the row struct as an array of Off, which holds only while MapScreenRows has nothing but
// Off members. The array is a copy, written back after the loop, so an early return on a failure
// leaves the shared rows unplaced rather than half placed.
void MapScreenFixture::fill_rows() {
    NpcFixture::fill_rows();
    MapScreenRows& rows = fmap_map_screen;
    saved_rows_ = rows;
    // The function and label rows of the registered bodies, by name.
    std::unordered_set<std::string_view> code;
    for (const Off* o : dll_registry_rows(&fmap_registry)) code.insert(o->name);
    auto a = std::bit_cast<std::array<Off, sizeof(MapScreenRows) / sizeof(Off)>>(rows);
    u32 next_fn = SCREEN_FUNCS, next = SCREEN_DATA;
    for (Off& o : a) {
        // A row that already has an offset keeps it and uses up no space.
        if (o.known()) continue;
        // A registered name is code and takes the next step of 0x10: the first lands at 0x150000,
        // the second at 0x150010. Any other name falls through to the data stretches.
        if (code.count(o.name)) {
            ASSERT_LT(next_fn, IMAGE_SIZE) << "the map screens' functions outgrow the image at " << o.name;
            o.off = next_fn, next_fn += 0x10;
            continue;
        }
        give_stretch(o, ROW_SIZES, next, SCREEN_DATA_END, "the map screens' data");
        // A fatal assertion in a called function returns from that function alone, so the loop has
        // to look for it here and stop.
        if (HasFatalFailure()) return;
    }
    rows = std::bit_cast<MapScreenRows>(a);
}

void MapScreenFixture::SetUp() {
    NpcFixture::SetUp();
    // Copied after the base SetUp, so that TearDown gives the base class back its own callees
    // before the base TearDown runs.
    saved_callees_ = fmap_field_callees;
    fmap_field_callees.map_screen = &fmap_map_screen;
}

void MapScreenFixture::TearDown() {
    fmap_field_callees = saved_callees_;
    static_cast<MapScreenRows&>(fmap_map_screen) = saved_rows_;
    NpcFixture::TearDown();
}

u32 MapScreenFixture::make_cockpit() {
    for (u32 k = 0; k < 16; k += 4) wr32(c, COCKPIT_REC + k, 0);
    wr32(c, COCKPIT_REC + 4, COCKPIT_WORK);
    // The wipe comes before the marks, which it would otherwise erase. The five slots are 136
    // bytes each from offset 8, so the last one ends at 8 + 136 * 5 = 688, the end of the work.
    for (u32 k = 0; k < 688; k++) wr8(c, COCKPIT_WORK + k, 0);
    for (u32 i = 0; i < 8; i++) wr8(c, COCKPIT_WORK + i, 0xFF);
    for (s32 s = 0; s < 5; s++) wr8(c, slot_rec(s), 0xFF);
    wr32(c, at(S.CPT_TaskRec), COCKPIT_REC);
    return COCKPIT_WORK;
}

void MapScreenFixture::unit(u32 m) {
    for (u32 k = 0; k < 64; k += 4) wr32(c, m + k, 0);
    // The matrix rows are 16 bytes apart, so the diagonal sits at 0, 20 and 40. The word at 60
    // stays zero.
    for (u32 k = 0; k < 3; k++) put_f(m + 20 * k, {1.0f});
}

void MapScreenFixture::init_tasks() { call(c, 0, SYS_InitTask); }
void MapScreenFixture::frame() { call(c, 0, SYS_TaskExec); }

void MapScreenFixture::b3d_fakes() {
    live = {};
    linked.clear();
    // Captures base, size and count by value, since the fake runs after this lambda has returned.
    // The range is the sole test: a slot that was never made, or was deleted, still gives its
    // record, and a negative or too large number gives 0.
    auto getter = [this](u32 addr, u32 base, u32 size, u32 count) {
        fake(addr, [base, size, count](EeCtx* c) {
            s32 n = arg<s32>(c, 0);
            ret(c, n >= 0 && (u32)n < count ? base + size * (u32)n : 0u);
        });
    };
    getter(addr_of::B3D_GetModel, MODELS, MODEL_SIZE, MODEL_COUNT);
    getter(addr_of::B3D_GetCamera, CAMERAS, CAMERA_SIZE, CAMERA_COUNT);
    getter(dll_main_calls.B3D_GetLight.addr, LIGHTS, LIGHT_SIZE, LIGHT_COUNT);
    getter(addr_of::B3D_Get2DDrawPrim, PRIMS, PRIM_SIZE, PRIM_COUNT);
    // A maker's slot argument (-1: the lowest free one), entered as live.
    auto take = [](std::set<s32>& in, s32 n, u32 count) -> s32 {
        // With slots 0, 1 and 3 live, -1 gives 2. With the pool full the search stops at `count`,
        // which the next check turns into -1. Asking for a slot that is already live succeeds and
        // gives it again.
        if (n < 0)
            for (n = 0; in.count(n); n++) {
            }
        if ((u32)n >= count) return -1;
        in.insert(n);
        return n;
    };
    fake(dll_main_calls.B3D_MakeSceneSpace.addr, [this, take](EeCtx* c) { ret(c, take(live.scenes, arg<s32>(c, 2), 16)); });
    fake(dll_main_calls.B3D_CreateCamera.addr, [this, take](EeCtx* c) {
        s32 n = take(live.cameras, arg<s32>(c, 0), CAMERA_COUNT);
        // A failed take writes nothing. Otherwise the record is wiped first, so a reused slot
        // keeps nothing of its last camera, and then gets its non-zero fields and a fresh unit
        // matrix.
        if (n >= 0) {
            u32 r = camera(n);
            for (u32 k = 0; k < CAMERA_SIZE; k += 4) wr32(c, r + k, 0);
            wr8(c, r + 17, 0xFF);
            wr16(c, r + 18, 0xFFFF);
            wr32(c, r + 20, camera_matrix(n));
            wr16(c, r + 34, 0xFFFF);
            wr32(c, r + 52, std::bit_cast<u32>(1.0f));
            wr32(c, r + 56, std::bit_cast<u32>(255.0f));
            wr32(c, r + 60, std::bit_cast<u32>(1.0f));
            wr32(c, r + 64, std::bit_cast<u32>(1.0f));
            wr8(c, r + 79, 255);
            unit(camera_matrix(n));
        }
        ret(c, n);
    });
    fake(dll_main_calls.B3D_MakeLight.addr, [this, take](EeCtx* c) {
        s32 kind = arg<s32>(c, 0), n = take(live.lights, arg<s32>(c, 1), LIGHT_COUNT);
        if (n >= 0) {
            u32 r = light(n);
            for (u32 k = 0; k < LIGHT_SIZE; k += 4) wr32(c, r + k, 0);
            wr8(c, r + 8, 0xFF);
            // Kinds 1 to 3 point at the slot's matrix and the others hold 0 there, though the
            // matrix itself is reset for every kind.
            wr32(c, r + 20, kind >= 1 && kind <= 3 ? light_matrix(n) : 0u);
            wr32(c, r + 24, 0xFFFFFFFFu);
            unit(light_matrix(n));
        }
        ret(c, n);
    });
    fake(dll_main_calls.B3D_SetModel.addr, [this, take](EeCtx* c) {
        s32 n = take(live.models, arg<s32>(c, 2), MODEL_COUNT);
        if (n >= 0) {
            u32 r = model(n);
            for (u32 k = 0; k < MODEL_SIZE; k += 4) wr32(c, r + k, 0);
            wr8(c, r + 8, 0xFF);
            wr32(c, r + 20, model_matrix(n));
            // The record carries the slot's own number at offset 82, so code holding just the
            // record can tell which model it is.
            wr16(c, r + 82, (u16)n);
            unit(model_matrix(n));
        }
        ret(c, n);
    });
    fake(dll_main_calls.B3D_MakeSubRaster.addr, [this, take](EeCtx* c) {
        s32 n = take(live.textures, arg<s32>(c, 4), TEXTURE_COUNT);
        if (n >= 0) wr8(c, texture(n), 2), wr8(c, texture(n) + 2, 0);
        ret(c, n);
    });
    fake(addr_of::B3D_SetImageTexture,
         [this, take](EeCtx* c) { ret(c, take(live.textures, arg<s32>(c, 4), TEXTURE_COUNT)); });
    // Gives 1 for a live slot and -1 for one that is not, so a second delete of the same slot
    // reports failure. The record's bytes are left as they were.
    auto drop = [](std::set<s32>& in, s32 n) { return in.erase(n) ? 1 : -1; };
    fake(dll_main_calls.B3D_DelScene.addr, [this, drop](EeCtx* c) { ret(c, drop(live.scenes, arg<s32>(c, 0))); });
    fake(dll_main_calls.B3D_DelCamera.addr, [this, drop](EeCtx* c) { ret(c, drop(live.cameras, arg<s32>(c, 0))); });
    fake(dll_main_calls.B3D_DelLight.addr, [this, drop](EeCtx* c) { ret(c, drop(live.lights, arg<s32>(c, 0))); });
    fake(dll_main_calls.B3D_DelModel.addr, [this, drop](EeCtx* c) { ret(c, drop(live.models, arg<s32>(c, 0))); });
    fake(addr_of::B3D_DelTexture, [this, drop](EeCtx* c) { ret(c, drop(live.textures, arg<s32>(c, 0))); });
    // insert reports whether the number was new: the first link gives 1, and a repeat gives -1 and
    // leaves `linked` unchanged. Unlinking answers in the same way.
    fake(addr_of::B3D_Link2DDrawPrim, [this](EeCtx* c) { ret(c, linked.insert(arg<s32>(c, 0)).second ? 1 : -1); });
    fake(addr_of::B3D_UnLink2DDrawPrim, [this](EeCtx* c) { ret(c, linked.erase(arg<s32>(c, 0)) ? 1 : -1); });
    // The rest only log (and report success).
    for (u32 a : {addr_of::B3D_ModelSetMaterialAlpha, addr_of::B3D_TransformGeometryTextureUV,
                  addr_of::B3D_MatrixUpdate, dll_main_calls.B3D_ModelSetNodeBlend.addr,
                  dll_main_calls.B3D_ModelSetNodeZMask.addr, dll_main_calls.B3D_ModelGetMatrix.addr,
                  dll_main_calls.B3D_ModelSetMatrix.addr, dll_main_calls.B3D_RotateObject.addr,
                  dll_main_calls.B3D_ScaleObject.addr, dll_main_calls.B3D_QuatConvertToMatrix.addr})
        fake(a, [](EeCtx* c) { ret(c, 1); });
}
