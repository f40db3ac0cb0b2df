// The field engine as a whole: every field body real, only the main
// executable, the neighbouring areas and the disc and FIFO layer faked. A
// map change request, the prefetch and the field task are opened as the map
// main state machine opens them; the task list then runs the registered
// task bodies frame by frame through the opening, the running frames (the
// player walking over a floor triangle of the area's collision) and the
// closing, until the prefetch has closed too.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>

#include "game/fmap/field/field_records.h"
#include "support/game/fmap/field/field_fixture.h"
#include "support/game/fmap/field/map_data_builder.h"

namespace {

using W = FMAP_TaskWork;
using P = FMAP_PlayerWork;
using S = FMAP_ObjSlot;
using A = FMAP_AreaDir;
using M = FMAP_ModelRec;

constexpr u32 FIFO_KEY = 26000, OBJ_FILE_BASE = 17355;

// Guest memory the fakes hand out.
constexpr u32 TASKS = 0x1C98000, TASK_ROOM = 0x400, FILES = 0x1A00000, FILE_ROOM = 0x10000,
              B3D = 0x1B00000, B3D_ROOM = 0x200;

// The map, its area file and its one object file.
constexpr u16 MAP = 40, AREA_FILE = 300, OBJ_FILE = 17355 + 12;
// The door leads to map NEXT_MAP; the prefetch region reads PREFETCH_FILE ahead.
constexpr u16 NEXT_MAP = 41, NEXT_AREA_FILE = 17355 + 50, PREFETCH_FILE = 17355 + 20;
constexpr s16 DOOR_ID = 3, PREFETCH_KEY = 7;
constexpr s16 CELL_GROUP = 30;
constexpr float FLOOR_Y = 5.0f;
constexpr u32 MODEL_STREAM = 32;  // the model entry's model data

class FieldEngineTest : public FieldFixture {
protected:
    struct Task {
        u32 rec, entry;
    };
    std::vector<Task> tasks;
    u32 next_task = TASKS;
    std::map<u32, s32> answers;           // by address; 0 unless given
    std::map<u16, u32> file_bytes;        // the disc files there are, by number
    std::map<s32, u16> reads;             // read request -> file
    std::vector<u16> read_order;
    std::set<u16> pending;  // files whose reads do not end
    std::map<u16, u8> read_kind;
    s32 next_read = 0;
    u32 p = 0;

    void SetUp() override {
        FieldFixture::SetUp();
        p = global(R.FMAP_PlayerWork_hi);
        fill_tables();
        fake_main();
        build_files();
    }

    // The tables the image's data holds: each entry the label the module's
    // code jumps to.
    void fill_tables() {
        put_pair(at(R.FMAP_TaskMainAddr_hi), at(R.FMAP_TaskMainAddr_lo), fn(R.FMAP_TaskMain));
        put_pair(at(R.FMAP_sakiyomiTaskAddr_hi), at(R.FMAP_sakiyomiTaskAddr_lo), fn(R.FMAP_sakiyomiTask));
        put_pair(at(R.FMAP_playerPos_hi), at(R.FMAP_playerPos_lo), p + P::pos.off);
        put_image_tables();
        put_entry_names("ATR");
        st<u16>(c, global(R.FMAP_mapFileTbl_hi) + 2 * MAP, AREA_FILE);
        st<u16>(c, global(R.FMAP_mapFileTbl_hi) + 2 * NEXT_MAP, NEXT_AREA_FILE);
    }

    void put_text(u32 at, const char* s) {
        for (u32 i = 0; i <= std::strlen(s); i++) st<u8>(c, at + i, (u8)s[i]);
    }
    std::string text(u32 at) {
        std::string s;
        for (u32 i = 0; i < 16 && ld<u8>(c, at + i); i++) s += (char)ld<u8>(c, at + i);
        return s;
    }
    static u32 file_at(u16 file) { return FILES + (u32)(file % 64) * FILE_ROOM; }

    // Every faked function answers from the table (0 by default); the task
    // list, the disc and the FIFO layer and the 3-D slots have bodies.
    void fake_main() {
        std::vector<u32> addrs = {
            addr_of::B3D_GetAnimationDuration, addr_of::B3D_SetMatrixLookAt, addr_of::RND_Godo0,
            addr_of::RwFrameUpdateObjects,     addr_of::B3D_MatrixUpdate,    addr_of::FIFO_OpenMemory};
#define FIELD_ENGINE_MAIN(n, f) addrs.push_back(dll_main_calls.n.addr);
        DLL_MAIN_CALLS(FIELD_ENGINE_MAIN)
#undef FIELD_ENGINE_MAIN
        for (const Off& o : dll_layout_rows(npc()))
            if (o.known()) addrs.push_back(BASE + o.off);
        for (const Off& o : dll_layout_rows(map_screen()))
            if (o.known()) addrs.push_back(BASE + o.off);
        for (const Off& o : dll_layout_rows(event()))
            if (o.known()) addrs.push_back(BASE + o.off);
        for (const Off& o : dll_layout_rows(meffect()))
            if (o.known()) addrs.push_back(BASE + o.off);
        for (const Off& o : dll_layout_rows(seff()))
            if (o.known()) addrs.push_back(BASE + o.off);
        for (u32 a : addrs)
            fake(a, [this, a](EeCtx* c) {
                auto it = answers.find(a);
                ret(c, it == answers.end() ? 0 : it->second);
            });
        answers[fn(meffect().sozai_get_stat)] = 1;
        answers[dll_main_calls.SNDDRV_ReadAdxDataEndChk.addr] = 1;
        answers[dll_main_calls.SNDDRV_EndChkAllStopADXSE.addr] = 1;
        answers[dll_main_calls.FIFO_CheckID.addr] = -1;

        // The task list: a record with its work, entered at the list's end;
        // the work comes from the task heap uncleared.
        fake(addr_of::SYS_RgstTask, [this](EeCtx* c) {
            u32 rec = next_task, work = rec + 0x40;
            next_task += TASK_ROOM;
            for (u32 k = 0; k < TASK_ROOM; k += 4) wr32(c, rec + k, 0xA5A5A5A5u);
            wr32(c, rec + 4, work);
            tasks.push_back({rec, arg(c, 0)});
            ret(c, rec);
        });
        fake(addr_of::SYS_DelTask, [this](EeCtx* c) {
            u32 rec = arg(c, 0);
            for (auto it = tasks.begin(); it != tasks.end(); ++it)
                if (it->rec == rec) return (void)tasks.erase(it);
            ADD_FAILURE() << "a task deleted that is not in the list: " << std::hex << rec;
        });
        // The disc: every read finishes at once.
        fake(addr_of::_DISC_RegistReadFile, [this](EeCtx* c) {
            u16 file = arg<u16>(c, 0);
            if (!file_bytes.count(file)) return ret(c, -3);
            s32 r = next_read++ % 16;
            reads[r] = file;
            read_order.push_back(file);
            read_kind[file] = arg<u8>(c, 1);
            ret(c, r);
        });
        fake(addr_of::DISC_ReadEndChk, [this](EeCtx* c) {
            auto it = reads.find((s8)arg(c, 0));
            ret(c, it != reads.end() && pending.count(it->second) ? 0 : 1);
        });
        fake(addr_of::DISC_ReadCancel, [](EeCtx* c) { ret(c, 1); });  // cancelled, still winding down
        fake(addr_of::DISC_GetFifoId, [](EeCtx* c) { ret(c, arg<u16>(c, 0) + FIFO_KEY); });
        fake(addr_of::FIFO_GetHandle, [](EeCtx* c) { ret(c, arg(c, 0)); });
        fake(addr_of::FIFO_GetAddress, [](EeCtx* c) { ret(c, file_at((u16)(arg(c, 0) - FIFO_KEY))); });
        fake(dll_main_calls.FIFO_GetSize.addr, [this](EeCtx* c) {
            auto it = file_bytes.find((u16)(arg(c, 0) - FIFO_KEY));
            ret(c, it == file_bytes.end() ? 0 : it->second);
        });
        // The 3-D slots: a record of their own each, with a root matrix.
        auto slot = [](u32 kind, u32 i) { return B3D + kind * 0x40000 + (i & 0xFF) * B3D_ROOM; };
        for (u32 k = 0; k < 4; k++)
            for (u32 i = 0; i < 256; i++) wr32(c, slot(k, i) + 20, slot(k, i) + 0x100);
        fake(addr_of::B3D_GetModel, [slot](EeCtx* c) { ret(c, slot(0, arg(c, 0))); });
        fake(addr_of::B3D_GetCamera, [slot](EeCtx* c) { ret(c, slot(1, arg(c, 0))); });
        fake(addr_of::B3D_GetParticle, [slot](EeCtx* c) { ret(c, slot(2, arg(c, 0))); });
        fake(dll_main_calls.B3D_GetLight.addr, [slot](EeCtx* c) { ret(c, slot(3, arg(c, 0))); });
        // Scene, lights, camera and models take the slots asked for.
        fake(dll_main_calls.B3D_MakeSceneSpace.addr, [](EeCtx* c) { ret(c, arg(c, 2)); });
        fake(dll_main_calls.B3D_MakeLight.addr, [](EeCtx* c) { ret(c, arg(c, 1)); });
        fake(dll_main_calls.B3D_CreateCamera.addr, [](EeCtx* c) { ret(c, arg(c, 0)); });
        fake(dll_main_calls.B3D_SetModel.addr, [](EeCtx* c) { ret(c, arg(c, 2)); });
        // Entry names compare as strings.
        fake(fn(event().FMAP_StrEqual), [this](EeCtx* c) { ret(c, text(arg(c, 0)) == text(arg(c, 1)) ? 1 : 0); });
        // The player control walks the player 2 units along x a running
        // frame and stands it on the floor the collision finds there.
        fake(fn(npc().FMAP_PlayerControl), [this](EeCtx* c) {
            if (arg(c, 0) != 0) return;
            u32 pos = p + P::pos.off;
            st<float>(c, pos, ld<float>(c, pos) + 2.0f);
            GuestFrame f(c, 16);
            u32 h = f.addr(0);
            s32 on = run(R.FMAP_chkMapAtari, {pos, 0, h, 2});
            floor_hits += on;
            st<float>(c, pos + 4, ld<float>(c, h));
        });
    }
    s32 floor_hits = 0;

    // An area file: directory, a 2 x 1 cell grid, two entrances, a door
    // and a prefetch entry.
    // `kind` 1 a town map with a fixed-eye camera, 0 a looping world map
    // whose cells name the groups CELL_GROUP and CELL_GROUP + 1.
    void put_area(u16 file, s8 kind = 1) {
        u32 d = file_at(file);
        u32 e = A::GRID + 4, doors = e + 2 * 32, prefetch = doors + FMAP_DoorEntry::SIZE;
        st<u32>(c, d + 12, prefetch + FMAP_SakiyomiEntry::SIZE);
        st<s8>(c, d + 16, kind);
        st<s8>(c, d + 17, kind == 0 ? 0 : 1);
        st<s8>(c, d + 19, 3);  // no camera limit
        st<float>(c, d + 32, 60.0f);
        st<float>(c, d + 36, 1.0f);
        st<float>(c, d + 40, 1000.0f);
        st<float>(c, d + 56, 3.0f);
        st<float>(c, d + 112, 1.0f);  // light 0's quaternion: w
        st<s8>(c, d + 152, 2);
        st<s8>(c, d + 153, 1);
        st<s8>(c, d + 154, 1);
        A::cellW.set(c, d, 300);
        A::cellD.set(c, d, 300);
        A::cellsX.set(c, d, 2);
        A::cellsZ.set(c, d, 1);
        st<s16>(c, d + 164, (s16)(OBJ_FILE - OBJ_FILE_BASE));
        st<s16>(c, d + 166, 0);
        for (u32 i = 0; i < 2; i++) st<s16>(c, d + A::GRID + 2 * i, (s16)(CELL_GROUP + i));
        float places[2][6] = {{10, 8, 20, 0, 0.5f, 0}, {30, 8, 40, 0, 1.5f, 0}};
        for (u32 i = 0; i < 2; i++) {
            u32 at = d + e + 32 * i;
            st<s16>(c, at, (s16)(i + 1));
            st<u16>(c, at + 2, 0);
            for (u32 k = 0; k < 3; k++) st<float>(c, at + 4 + 4 * k, places[i][k]);
            for (u32 k = 0; k < 3; k++) st<float>(c, at + 16 + 4 * k, places[i][3 + k]);
        }
        using D = FMAP_DoorEntry;
        D::id.set(c, d + doors, DOOR_ID);
        D::flags.set(c, d + doors, 0);
        D::file.set(c, d + doors, (u16)(NEXT_AREA_FILE - OBJ_FILE_BASE));
        D::iriguchiNo.set(c, d + doors, 1);
        FMAP_SakiyomiEntry::key.set(c, d + prefetch, PREFETCH_KEY);
        FMAP_SakiyomiEntry::file.set(c, d + prefetch, (u16)(PREFETCH_FILE - OBJ_FILE_BASE));
        file_bytes[file] = 0x1000;
    }

    // The object file's entries: a collision block (a floor under the whole
    // area, a prefetch region and a door across the player's way along x
    // at z = 40), then a model.
    void put_object_file() {
        using B = FMAP_AtariBlock;
        using T = FMAP_AtariPoly;
        u32 o = file_at(OBJ_FILE);
        u32 block_bytes = B::polys + 3 * T::SIZE, model_bytes = M::SIZE + MODEL_STREAM;
        u32 end = 12 + 8 + block_bytes + model_bytes;
        wr32(c, o + 4, end);
        wr32(c, o + 8, 2);
        wr32(c, o + 12, 20);
        wr32(c, o + 16, 20 + block_bytes);
        u32 b = o + 20;
        put_text(b, "ATR");
        B::top.set(c, b, 100.0f);
        B::bottom.set(c, b, -100.0f);
        B::x0.set(c, b, 0.0f);
        B::z0.set(c, b, 0.0f);
        B::xExt.set(c, b, 200.0f);
        B::zExt.set(c, b, 100.0f);
        B::polyCount.set(c, b, 3);
        // (x0, 0), (x0, 2 h), (x1, 0) on the plane y = 5.
        auto tri = [&](u32 t, u8 kind, s16 id, float x0, float x1, float h) {
            T::kind.set(c, t, kind);
            T::attr.set(c, t, id);
            T::minX.set(c, t, (s16)x0), T::minZ.set(c, t, 0), T::maxX.set(c, t, (s16)x1), T::maxZ.set(c, t, (s16)h);
            T::v0x.set(c, t, x0), T::v0z.set(c, t, 0.0f);
            T::v1x.set(c, t, x0), T::v1z.set(c, t, h);
            T::v2x.set(c, t, x1), T::v2z.set(c, t, 0.0f);
            T::ny.set(c, t, 1.0f);
            T::d.set(c, t, -FLOOR_Y);
        };
        tri(b + B::polys, T::FLOOR, 0, 0.0f, 200.0f, 100.0f);
        tri(b + B::polys + T::SIZE, 16, PREFETCH_KEY, 33.0f, 35.0f, 200.0f);
        tri(b + B::polys + 2 * T::SIZE, 8, DOOR_ID, 39.0f, 41.0f, 200.0f);
        u32 m = b + block_bytes;
        put_text(m, "MDL");
        M::owner.set(c, m, -1);
        M::animId.set(c, m, -1), M::animHandle.set(c, m, -1);
        M::texId.set(c, m, -1), M::texHandle.set(c, m, -1);
        M::kind.set(c, m, 0);
        M::modelId.set(c, m, 1500);
        M::modelHandle.set(c, m, -1);
        M::shadowHandle.set(c, m, 0xFFFF);
        M::initAnim.set(c, m, -1);
        M::x.set(c, m, 50.0f), M::y.set(c, m, FLOOR_Y), M::z.set(c, m, 30.0f);
        M::rw.set(c, m, 1.0f);
        M::animMain.set(c, m, -1), M::animNext.set(c, m, -1);
        M::modelBytes.set(c, m, MODEL_STREAM);
        M::modelTexId.set(c, m, -1);
        file_bytes[OBJ_FILE] = end;
    }
    void build_files() {
        put_area(AREA_FILE);
        put_area(NEXT_AREA_FILE);
        put_object_file();
        file_bytes[PREFETCH_FILE] = 0x800;
        // The cells' group files: entry tables without entries.
        for (u16 g = 0; g < 2; g++) {
            u32 f = file_at((u16)(OBJ_FILE_BASE + CELL_GROUP + g));
            wr32(c, f + 4, 12);
            wr32(c, f + 8, 0);
            file_bytes[(u16)(OBJ_FILE_BASE + CELL_GROUP + g)] = 12;
        }
    }

    // One frame of the task list: every task's body with its record, in
    // list order, those registered during the pass included.
    void frame() {
        for (size_t i = 0; i < tasks.size(); i++) {
            Task t = tasks[i];
            run_at(t.entry, {t.rec});
            if (i < tasks.size() && tasks[i].rec != t.rec) i--;  // the task deleted itself
        }
    }
    MapDataBuilder heap() { return MapDataBuilder(c, BASE, (u32)MAP_DATA, field_work); }
    u32 field_work = 0;
    s32 status() { return run(R.FMAP_TaskStatusChk); }
    u32 work() { return ld<u32>(c, ld<u32>(c, global(R.FMAP_taskRecPtr_hi)) + 4); }

    // The map main state machine's opening of map MAP at entrance `entrance`.
    void open(s16 entrance) {
        GuestFrame f(c, 32);
        u32 req = f.addr(0);
        for (u32 k = 0; k < 32; k += 4) wr32(c, req + k, 0);
        FMAP_ChengReq::mapNo.set(c, req, (s16)MAP);
        FMAP_ChengReq::iriguchi.set(c, req, entrance);
        run(R.FMAP_TaskInit);
        run(R.FMAP_ChengSet, {req});
        run(R.FMAP_sakiyomi_open);
        EXPECT_EQ(run(R.FMAP_TaskOpen), 1);
        field_work = work();
    }
    // The map main state machine's leaving: the field task closed, then
    // the prefetch.
    void leave() {
        EXPECT_EQ(run(R.FMAP_TaskClose), 2);
        frames_until(0);
        run(R.FMAP_sakiyomi_close);
        for (int k = 0; k < 10 && run(R.FMAP_sakiyomi_closeIsEnd) == 0; k++) frame();
        EXPECT_EQ(run(R.FMAP_sakiyomi_closeIsEnd), 1);
        EXPECT_TRUE(tasks.empty());
    }
    void walk(int frames) {
        for (int i = 0; i < frames; i++) frame();
    }
    // Frames until the status is `want`.
    void frames_until(s32 want, int limit = 40) {
        for (int n = 1; n <= limit; n++) {
            frame();
            if (status() == want) return;
        }
        ADD_FAILURE() << "status " << status() << " after " << limit << " frames, never " << want;
    }
};

TEST_F(FieldEngineTest, AMapOpensRunsAndClosesThroughTheTaskList) {
    open(2);
    ASSERT_EQ(tasks.size(), 2u);
    frames_until(3);
    u32 w = work();
    EXPECT_EQ(W::state.get(c, w), 9);
    // The area file and then the object file were read.
    EXPECT_EQ(read_order, (std::vector<u16>{AREA_FILE, OBJ_FILE}));
    // The player stands at entrance 2 as a walker.
    EXPECT_EQ(P::pos.get(c, p, 0), 30.0f);
    EXPECT_EQ(P::pos.get(c, p, 1), 8.0f);
    EXPECT_EQ(P::pos.get(c, p, 2), 40.0f);
    EXPECT_EQ(P::rot.get(c, p, 1), 1.5f);
    EXPECT_EQ(P::objId.get(c, p), 1);
    // The area's collision block and model record are on their lists.
    u32 area = (u32)run(R.FMAP_maddress, {(u32)(s32)(s16)W::areaHandle.get(c, w)});
    EXPECT_NE(A::atariList.get(c, area), 0u);
    EXPECT_NE(A::modelList.get(c, area), 0u);
    // The model entry's 3-D model was made in a slot of the field's own.
    auto made = calls_to(dll_main_calls.B3D_SetModel.addr);
    ASSERT_EQ(made.size(), 1u);
    s32 model = (s32)made[0].a[2];
    EXPECT_GE(model, 26);
    EXPECT_LE(model, 153);
    u32 rec = (u32)run(R.FMAP_maddressChk, {A::modelList.get(c, area)});
    EXPECT_EQ(M::modelHandle.get(c, rec), model);
    EXPECT_EQ(W::cameraSlot.get(c, w), 3);
    for (u32 i = 0; i < S::COUNT; i++) {
        u8 st = S::state.get(c, global(R.FMAP_objSlotTbl_hi) + S::SIZE * i);
        EXPECT_TRUE(st == 0 || st == 4) << "slot " << i << " in state " << (int)st;
    }

    // Woken: the player walks over the floor triangle.
    EXPECT_EQ(run(R.FMAP_TaskWakeup), 2);
    walk(3);
    EXPECT_EQ(floor_hits, 3);
    EXPECT_EQ(P::pos.get(c, p, 0), 36.0f);
    EXPECT_EQ(P::pos.get(c, p, 1), FLOOR_Y);
    // Crossing the prefetch region read its file ahead as an expanding read.
    EXPECT_EQ(read_order, (std::vector<u16>{AREA_FILE, OBJ_FILE, PREFETCH_FILE}));
    EXPECT_EQ(read_kind[PREFETCH_FILE], 2);
    EXPECT_EQ(heap().check(), "");

    // The close: the field task ends, then the prefetch; the map data
    // holds no chunk, every slot is idle and the model is deleted.
    leave();
    EXPECT_EQ(ld<u32>(c, global(R.FMAP_taskRecPtr_hi)), 0u);
    EXPECT_EQ(heap().check(), "");
    for (const MapDataBuilder::Block& b : heap().blocks())
        EXPECT_TRUE(b.owner == -1 || b.owner == 128) << b.off << " owned by " << b.owner;
    for (u32 i = 0; i < S::COUNT; i++) EXPECT_EQ(S::state.get(c, global(R.FMAP_objSlotTbl_hi) + S::SIZE * i), 0) << i;
    // Every 3-D resource the opening made is deleted, once.
    auto slots = [&](const Callee& f, u32 a) {
        std::multiset<s32> v;
        for (const FakeCall& k : calls_to(f.addr)) v.insert((s32)k.a[a]);
        return v;
    };
    EXPECT_EQ(slots(dll_main_calls.B3D_DelModel, 0), (std::multiset<s32>{model}));
    EXPECT_EQ(slots(dll_main_calls.B3D_DelLight, 0), slots(dll_main_calls.B3D_MakeLight, 1));
    EXPECT_EQ(slots(dll_main_calls.B3D_DelCamera, 0), (std::multiset<s32>{3}));
    EXPECT_EQ(slots(dll_main_calls.B3D_DelScene, 0), slots(dll_main_calls.B3D_MakeSceneSpace, 2));
}

// The prefetch read still running when the field closes is cancelled; the
// field task's last state waits for the cancellation, which only the
// prefetch task's frame moves on, and the prefetch closes after it.
TEST_F(FieldEngineTest, AClosingWaitsForThePrefetchReadItCancels) {
    pending.insert(PREFETCH_FILE);
    u32 cancel_chk = dll_main_calls.DISC_CancelChk.addr;
    answers[cancel_chk] = 0;
    open(2);
    frames_until(3);
    run(R.FMAP_TaskWakeup);
    walk(3);
    ASSERT_EQ(read_order.back(), PREFETCH_FILE);
    EXPECT_EQ(run(R.FMAP_sakiyomi_readIsEnd), 0);

    EXPECT_EQ(run(R.FMAP_TaskClose), 2);
    calls.clear();
    for (int i = 0; i < 3; i++) frame();
    EXPECT_EQ(status(), 2);  // the disc layer has not let go of the read
    EXPECT_EQ(run(R.FMAP_DISC_ReadCancelIsEnd), 0);
    answers[cancel_chk] = 1;
    frames_until(0);
    EXPECT_EQ(run(R.FMAP_DISC_ReadCancelIsEnd), 1);
    EXPECT_EQ(calls_to(addr_of::DISC_ReadCancel).size(), 1u);
    run(R.FMAP_sakiyomi_close);
    EXPECT_EQ(run(R.FMAP_sakiyomi_closeIsEnd), 1);
    EXPECT_TRUE(tasks.empty());
}

// A door the player walks onto fills the work's door information; taken as
// the next map change request it opens the door's map at its entrance, the
// heading kept across the change turning the turn matrix.
TEST_F(FieldEngineTest, ADoorLeadsThroughAMapChangeIntoTheNextMap) {
    open(2);
    frames_until(3);
    run(R.FMAP_TaskWakeup);
    u32 w = work();
    int steps = 0;
    while (steps < 8 && !(W::iventReq.get(c, w) & 1)) walk(1), steps++;
    ASSERT_EQ(W::iventReq.get(c, w) & 1, 1) << "no door request after " << steps << " frames";
    EXPECT_EQ(P::pos.get(c, p, 0), 40.0f);
    u32 door = w + W::doorInfo;
    EXPECT_EQ(FMAP_DoorInfo::mapKind.get(c, door), 1);
    EXPECT_EQ(FMAP_DoorInfo::mapNo.get(c, door), (s16)NEXT_MAP);
    EXPECT_EQ(FMAP_DoorInfo::iriguchiNo.get(c, door), 1);
    EXPECT_EQ(FMAP_DoorInfo::doorId.get(c, door), DOOR_ID);
    EXPECT_EQ(FMAP_DoorInfo::fromMapNo.get(c, door), MAP);
    // The event request block as the event system copies it out.
    GuestFrame f(c, 64);
    u32 req = f.addr(0);
    for (u32 k = 0; k < 36; k += 4) wr32(c, req + k, rd32(c, door + k));
    leave();

    read_order.clear();
    calls.clear();
    run(R.FMAP_ChengSet, {req});
    run(R.FMAP_sakiyomi_open);
    EXPECT_EQ(run(R.FMAP_TaskOpen), 1);
    field_work = work();
    frames_until(3);
    run(R.FMAP_TaskWakeup);
    EXPECT_EQ(read_order, (std::vector<u16>{NEXT_AREA_FILE, OBJ_FILE}));
    EXPECT_EQ(P::mapNo.get(c, p), NEXT_MAP);
    EXPECT_EQ(P::pos.get(c, p, 0), 10.0f);
    EXPECT_EQ(P::pos.get(c, p, 2), 20.0f);
    EXPECT_EQ(P::rot.get(c, p, 1), 0.5f);
    auto turns = calls_to(dll_main_calls.sceVu0RotMatrixY.addr);
    ASSERT_EQ(turns.size(), 1u);
    EXPECT_EQ(turns[0].f[0], -1.0f);
    EXPECT_EQ(heap().check(), "");
    leave();
}

// On a looping world map the player is the unit of object 1100, and the
// opening waits for the group files of the cells around the loop centre,
// which the slots keep until the closing lets them go.
TEST_F(FieldEngineTest, AWorldMapLoadsTheCellsAroundTheLoopCentre) {
    put_area(AREA_FILE, 0);
    // The loop centre is the player's place.
    put_pair(at(R.FMAP_loopCentre_hi), at(R.FMAP_loopCentre_lo), p);
    open(2);
    frames_until(3);
    const u16 cell0 = OBJ_FILE_BASE + CELL_GROUP, cell1 = cell0 + 1;
    // x 30 - 100 wraps to 530 of the 600-unit world: the second cell, then the first.
    EXPECT_EQ(read_order, (std::vector<u16>{AREA_FILE, OBJ_FILE, cell1, cell0}));
    EXPECT_EQ(P::objId.get(c, p), 1100);
    auto slot = [&](u32 i) { return global(R.FMAP_objSlotTbl_hi) + S::SIZE * i; };
    EXPECT_EQ(S::file.get(c, slot(2)), cell1);
    EXPECT_EQ(S::file.get(c, slot(3)), cell0);
    EXPECT_EQ(S::state.get(c, slot(2)), 4);
    EXPECT_EQ(S::state.get(c, slot(3)), 4);

    run(R.FMAP_TaskWakeup);
    walk(2);
    EXPECT_EQ(P::pos.get(c, p, 1), FLOOR_Y);
    EXPECT_EQ(read_order.size(), 4u);
    leave();
    for (u32 i = 0; i < S::COUNT; i++) EXPECT_EQ(S::state.get(c, slot(i)), 0) << i;
    EXPECT_EQ(heap().check(), "");
}

}  // namespace
