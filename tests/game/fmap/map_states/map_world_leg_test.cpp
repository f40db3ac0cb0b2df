// The map leg's area as the field task's opening reads it from the disc
// (support/game/fmap/map_leg_steps.h: map_files, its directory the streamed one), on
// the machine of the battle leg (the drawing engine started for real on the
// synthetic executable's data, the disc layer over the leg's disc, the GS
// drawing in software): the field task opened on the map, its states run by
// the task list frame by frame with the disc layer, through the opening into
// its running frames. The area is one cell of a looping map in a cell
// group; the field streams the group's object file into an object load slot
// around the camera's centre, and the area set-up makes its model entries
// the scene's world (the floor) and a scene model (a crate); the field's NPC
// step reads the player's model for the player's record of the cell. The
// field's camera and light draw that scene.
//
// The image's data the test gives, which the synthetic field image leaves
// out: the map file table's row of its map and the entries' names (as the
// map leg puts them). The image carries the NPC step's loader of the
// characters' ids, the model file table's row of the player's id and the
// camera's up vector.
#include <gtest/gtest.h>

#include <vector>

#include "support/game/sento/battle_leg_fixture.h"
#include "support/game/main/lib/disc_fixture.h"
#include "support/runtime/gs/gs_picture.h"
#include "support/game/fmap/map_leg_steps.h"
// (after the fixtures: gtest before the game library's names)
#include "game/fmap/field/field_records.h"
#include "game/fmap/npc/npc_rows.h"
#include "game/main/b3d/b3d.h"
#include "game/main/core/sys_task.h"
#include "game/main/lib/sn_dll.h"
#include "game/main/rw/geometry/rpgeometry.h"
#include "game/main/rw/ps2all/ps2all.h"
#include "game/main/rw/world/rpworld.h"
#include "runtime/gs/gs_frame.h"

template class MapLegSteps<BattleLegFixture>;

namespace {

using W = FMAP_TaskWork;
using S = FMAP_ObjSlot;
using MR = FMAP_ModelRec;
namespace world = map_leg_world;

constexpr s16 MAP = 40;

class MapWorldLegTest : public MapLegSteps<BattleLegFixture> {
protected:
    // Drawing in software from before the engine starts.
    SoftwareGs software_gs;

    void SetUp() override {
        load_image_at_setup = false;
        // The leg's files, its area's directory the streamed one.
        for (auto& f : map_files()) disc_files.push_back(f);
        BattleLegFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(FieldImageFixture::field_image_known().load(c, field_base), SN_OK);
        // The image's data the field task's opening reads: the map file
        // table's row of the map names the area file; the names the area
        // set-up knows the entries by.
        st<u16>(c, global(R.FMAP_mapFileTbl_hi) + 2u * MAP, (u16)AREA_FILE);
        for (const FieldEntryName& n : field_entry_names(R)) put_text(global(*n.row), n.text);
    }

    // The map main task's opening of the map at entrance 0: the map's
    // effects started (as the map's boot starts them), the field's change
    // request, the read-ahead and the field task opened; then frames of the
    // disc layer and the task list until the task runs.
    int open_map() {
        GuestFrame f(c, 32);
        u32 req = f.addr(0);
        for (u32 k = 0; k < 32; k += 4) wr32(c, req + k, 0);
        FMAP_ChengReq::mapNo.set(c, req, MAP);
        FMAP_ChengReq::iriguchi.set(c, req, 0);
        call(c, 0, at(M.meffect_init));
        call(c, 0, at(R.FMAP_TaskInit));
        call(c, 0, at(R.FMAP_ChengSet), req);
        call(c, 0, at(R.FMAP_sakiyomi_open));
        EXPECT_EQ(call<s32>(c, 0, at(R.FMAP_TaskOpen)), 1);
        fw = fmap_task_work(c, R);
        int n = 0;
        for (; n < FRAME_LIMIT && W::state.get(c, fw) != W::ST_RUN; n++) frame();
        return n;
    }
    // Running frames until the cell's file and the player's model are in
    // (the disc's reads end when they end; at most FRAME_LIMIT), then one
    // more, whose scene-model pass places the models.
    void settle() {
        for (int n = 0; n < FRAME_LIMIT; n++) {
            u32 player = model_rec(world::PLAYER_ID);
            if (S::state.get(c, slot(2)) == 4 && player && MR::modelHandle.get(c, player) >= 0) break;
            frame();
        }
        frame();
    }
    static constexpr int FRAME_LIMIT = 2000;
    // The area's model record of the model id, or 0.
    u32 model_rec(s16 id) {
        u32 area = fmap_area_dir(c, R, 0, fw);
        for (u32 ref = FMAP_AreaDir::modelList.get(c, area); ref != 0;) {
            u32 e = call<u32>(c, 0, at(R.FMAP_maddressChk), ref);
            if (MR::modelId.get(c, e) == id && MR::kind.get(c, e) != 1) return e;
            ref = MR::next.get(c, e);
        }
        return 0;
    }
    void frame() {
        DiscFixture::layer_frame(c);
        call(c, 0, SYS_TaskExec);
    }
    u32 slot(u32 n) { return global(R.FMAP_objSlotTbl_hi) + S::SIZE * n; }
    // The world of the field task's scene slot.
    u32 scene_world() {
        u32 cell = call<u32>(c, 0, B3D_GetScene, W::sceneSlot.get(c, fw));
        return cell ? ld<u32>(c, cell) : 0;
    }
};

TEST_F(MapWorldLegTest, TheCellStreamsInAsTheWorldTheFieldCameraDraws) {
    int frames = open_map();
    ASSERT_EQ(W::state.get(c, fw), W::ST_RUN) << "after " << frames << " frames";
    settle();

    // The cell's group held in the first cell slot, whose object file has
    // been handed over.
    EXPECT_EQ(ld<s16>(c, global(R.FMAP_cellGroupCur_hi)), world::CELL_GROUP);
    EXPECT_EQ(S::file.get(c, slot(2)), world::CELL_FILE);
    EXPECT_EQ(S::state.get(c, slot(2)), 4) << "the slot's file handed over";
    // Its model entry is the area's world record.
    u32 area = fmap_area_dir(c, R, 0, fw);
    u32 rec = 0;
    for (u32 ref = FMAP_AreaDir::modelList.get(c, area); ref != 0 && rec == 0;) {
        u32 e = call<u32>(c, 0, at(R.FMAP_maddressChk), ref);
        if (MR::kind.get(c, e) == 1) rec = e;
        ref = MR::next.get(c, e);
    }
    ASSERT_NE(rec, 0u) << "no world record in the area's model list";
    EXPECT_EQ(MR::modelHandle.get(c, rec), -2);
    EXPECT_EQ(MR::owner.get(c, rec), S::owner.get(c, slot(2)));

    // The scene's world is the floor: one atomic sector of its two
    // triangles and four corners, under the floor's material.
    u32 w = scene_world();
    ASSERT_NE(w, 0u);
    u32 root = RpWorld::rootSector.get(c, w);
    ASSERT_NE(root, 0u);
    EXPECT_LT(RpWorldSector::type.get(c, root), 0) << "an atomic sector";
    EXPECT_EQ(RpWorldSector::numTriangles.get(c, root), 2);
    EXPECT_EQ(RpWorldSector::numVertices.get(c, root), 4);
    EXPECT_NE(RpWorldSector::mesh.get(c, root), 0u);
    ASSERT_EQ(RpWorld::numMaterials.get(c, w), 1);
    u32 m = ld<u32>(c, RpWorld::materials.get(c, w));
    const u8* rgb = world::FLOOR.rgb;
    EXPECT_EQ(rd32(c, RpMaterial::color.at(m)), (u32)rgb[0] | (u32)rgb[1] << 8 | (u32)rgb[2] << 16 | 0xFF000000u);
    // The crate: a scene model of the cell's, its clump's one atomic the
    // box's geometry, in the field's render group.
    u32 crate = model_rec(world::CRATE_ID);
    ASSERT_NE(crate, 0u) << "no crate in the area's model list";
    s16 handle = MR::modelHandle.get(c, crate);
    ASSERT_GE(handle, 0);
    u32 model = call<u32>(c, 0, addr_of::B3D_GetModel, (s32)handle);
    ASSERT_NE(model, 0u);
    u32 clump = B3DModel::clump.get(c, model);
    ASSERT_NE(clump, 0u);
    EXPECT_EQ(call<s32>(c, 0, RpClumpGetNumAtomics, clump), 1);
    EXPECT_EQ(B3DModel::scene.get(c, model), (s8)W::sceneSlot.get(c, fw));
    // The player's model: read from its file for the player's record,
    // standing where the player stands, in the same scene.
    u32 player = model_rec(world::PLAYER_ID);
    ASSERT_NE(player, 0u) << "the player's model was not loaded";
    ASSERT_GE(MR::modelHandle.get(c, player), 0);
    u32 pm = call<u32>(c, 0, addr_of::B3D_GetModel, (s32)MR::modelHandle.get(c, player));
    ASSERT_NE(B3DModel::clump.get(c, pm), 0u);
    EXPECT_EQ(B3DModel::scene.get(c, pm), (s8)W::sceneSlot.get(c, fw));
    u32 pw = global(R.FMAP_PlayerWork_hi);
    u32 mtx = B3DModel::rootMatrix.get(c, pm);
    EXPECT_FLOAT_EQ(ld<float>(c, mtx + 48), FMAP_PlayerWork::pos.get(c, pw, 0));
    EXPECT_FLOAT_EQ(ld<float>(c, mtx + 56), FMAP_PlayerWork::pos.get(c, pw, 2));
    // The field's camera and its light draw that scene.
    u32 cam = call<u32>(c, 0, addr_of::B3D_GetCamera, W::cameraSlot.get(c, fw));
    ASSERT_NE(cam, 0u);
    EXPECT_EQ(B3DCamera::scene.get(c, cam), (s8)W::sceneSlot.get(c, fw));
    EXPECT_EQ(B3DCamera::flags.get(c, cam) & 1, 1) << "the camera drawn";
    u32 light = call<u32>(c, 0, B3D_GetLight, W::lightSlot.get(c, fw, 0));
    ASSERT_NE(light, 0u);
    EXPECT_EQ(B3DLight::scene.get(c, light), (s8)W::sceneSlot.get(c, fw));
}

TEST_F(MapWorldLegTest, ThePictureShowsTheLitFloorOverTheBackground) {
    open_map();
    ASSERT_EQ(W::state.get(c, fw), W::ST_RUN);
    settle();
    ASSERT_NE(scene_world(), 0u);
    // The world's sectors are drawn through the platform's world-sector
    // pipeline, whose node the executable's template gives the sectors'
    // object set-up.
    u32 pipe = call<u32>(c, 0, addr_of::RpWorldSectorSkyGetPS2AllPipeline);
    ASSERT_NE(pipe, 0u);
    u32 node_data = RxPipelineNode::privateData.get(c, RxPipeline::nodes.get(c, pipe));
    ASSERT_EQ(PS2AllNodeData::objectSetupCB.get(c, node_data), addr_of::RpWorldSectorPS2AllObjectSetupCallBack);
    show_frames();
    constexpr int MAX = 1024;
    std::vector<u32> px((size_t)MAX * MAX);
    int width = 0, height = 0;
    gs_display(px.data(), MAX, MAX, &width, &height);
    ASSERT_GT(width * height, 0);
    // The camera's background colour, and the floor lit: a colour of the
    // floor's hue (red over green over blue), not black. The cell, 40 wide,
    // seen from 40 behind the player and 8 above, fills about a fourteenth
    // of the picture, all of it below the horizon: none in the top third.
    const u8 bg[3] = {ld<u8>(c, global(R.FMAP_bgColorR_hi)), ld<u8>(c, global(R.FMAP_bgColorG_hi)),
                      ld<u8>(c, global(R.FMAP_bgColorB_hi))};
    size_t background = 0, floor = 0, floor_high = 0;
    for (int i = 0; i < width * height; i++) {
        u32 p = px[(size_t)i];
        u8 r = (u8)p, g = (u8)(p >> 8), b = (u8)(p >> 16);
        if (r == bg[0] && g == bg[1] && b == bg[2]) {
            background++;
        } else if (r > g && g > b && r > 20) {
            floor++;
            if (i / width < height / 3) floor_high++;
        }
    }
    EXPECT_GT(background, 0u) << "the background above the floor's far edge";
    EXPECT_GT(floor, (size_t)(width * height) / 20) << "the floor lit in its colour";
    EXPECT_EQ(floor_high, 0u) << "the floor drawn above the horizon";
}

}  // namespace
