// The placement editor task over the editor image's fixture: the entry's
// registration and start values, the frame's dispatch on the mode byte and
// the start-up step that starts its tasks once and asks for the first map.
#include "support/game/haichi/haichi_fixture.h"

#include "game/fmap/screen_effects/seff.h"
#include "state_table.h"

namespace {

constexpr u32 REC = 0x1B00000, WORK = 0x1B00100;
// Where the image's call words lead.
constexpr u32 GLB_INIT = 0x3F1000, GLB_LOAD = 0x3F1010, MEFFECT_INIT = 0x3F1020;

class EditorTask : public HaichiFixture {
protected:
    void SetUp() override {
        HaichiFixture::SetUp();
        fake(
            addr_of::SYS_RgstTask,
            [](EeCtx* c) {
                st<u32>(c, REC + 4, WORK);
                ret(c, REC);
            },
            "SYS_RgstTask");
        fake(addr_of::LDVREK_Init, {}, "LDVREK_Init");
        fake(addr_of::LDVREK_TaskStart, {}, "LDVREK_TaskStart");
        put_jal(at(L.jal_GLB_InitGlbData), GLB_INIT);
        put_jal(at(L.jal_GLB_LoadGlbData), GLB_LOAD);
        put_jal(at(L.jal_MEFFECT_Init), MEFFECT_INIT);
        fake(GLB_INIT, {}, "GLB_InitGlbData");
        fake(GLB_LOAD, {}, "GLB_LoadGlbData");
        fake(MEFFECT_INIT, {}, "MEFFECT_Init");
        put_state_table(c, L);
    }
    void frame() { call(c, 0, at(L.haichitask), REC); }
    u8 mode() { return HaichiWork::mode.get(c, WORK); }
    std::vector<std::string> names(size_t from) {
        std::vector<std::string> out;
        for (size_t i = from; i < calls.size(); i++) {
            u32 a = calls[i].addr;
            if (a == GLB_INIT) out.push_back("GLB_InitGlbData");
            else if (a == GLB_LOAD) out.push_back("GLB_LoadGlbData");
            else if (a == MEFFECT_INIT) out.push_back("MEFFECT_Init");
            else if (a == addr_of::LDVREK_Init) out.push_back("LDVREK_Init");
            else if (a == addr_of::LDVREK_TaskStart) out.push_back("LDVREK_TaskStart");
            else if (a == addr_of::SYS_RgstTask) out.push_back("SYS_RgstTask");
            else {
                std::vector<std::string> n = called(i);
                if (n.size() > called(i + 1).size()) out.push_back(n[0]);  // calls[i] reached a faked row
            }
        }
        return out;
    }
};

TEST_F(EditorTask, TheEntryRegistersTheTaskAndItsStartValues) {
    st<u8>(c, WORK + 4, 1);  // a done byte left from the heap
    st<u32>(c, at(L.haichistartword), 0xDEADu);
    call(c, 0, at(L.FMAP_haichi));
    std::vector<FakeCall> rg = calls_to(addr_of::SYS_RgstTask);
    ASSERT_EQ(rg.size(), 1u);
    EXPECT_EQ((u32)rg[0].a[0], at(L.haichitask));
    EXPECT_EQ((u32)rg[0].a[1], 6u);
    EXPECT_EQ((u32)rg[0].a[2], 25u);
    EXPECT_EQ(ld<u32>(c, at(L.haichiwork)), WORK);
    EXPECT_EQ(mode(), 1);
    EXPECT_EQ(HaichiWork::started.get(c, WORK), 0);
    EXPECT_EQ(ld<u16>(c, at(L.panelprimnext)), 550);
    EXPECT_EQ(row_calls(L.setupmarkerprims).size(), 1u);
    EXPECT_EQ(ld<u32>(c, at(L.haichistartword)), 0u);
}

TEST_F(EditorTask, TheFirstFrameReachesModeTwoWithIndexTwo) {
    call(c, 0, at(L.FMAP_haichi));
    size_t from = calls.size();
    st<u32>(c, at(L.haichiwork), 0u);
    frame();
    EXPECT_EQ(ld<u32>(c, at(L.haichiwork)), WORK);  // taken from the record again
    EXPECT_EQ(names(from), (std::vector<std::string>{"FMAP_sakiyomi_open", "GLB_InitGlbData", "GLB_LoadGlbData",
                                                      "LDVREK_Init", "LDVREK_TaskStart", "MEFFECT_Init",
                                                      "clrhaichitbl", "FMAP_TaskClose", "readmaptbltxt",
                                                      "FMAP_ChengSet", "FMAP_PlayerMode", "FMAP_TaskInit",
                                                      "dispmarkers"}));
    EXPECT_EQ((u32)calls_to(addr_of::LDVREK_TaskStart)[0].a[0], 255u);
    EXPECT_EQ((u32)row_calls(L.clrhaichitbl)[0].a[0], at(L.haichitbl));
    EXPECT_EQ((s32)row_calls(L.FMAP_PlayerMode)[0].a[0], 1);
    EXPECT_EQ(mode(), 2);
    EXPECT_EQ(HaichiWork::curmapno.get(c, WORK), 2);
}

TEST_F(EditorTask, TheStartUpWaitsForTheFieldTaskAndStartsItsTasksOnce) {
    call(c, 0, at(L.FMAP_haichi));
    s32 status = 2;
    answer(L.FMAP_TaskClose, [&status](EeCtx* c) { ret(c, status); });
    u32 request = 0;
    answer(L.FMAP_ChengSet, [&request, this](EeCtx* c) {
        u32 r = arg(c, 0);
        request = ld<u16>(c, r + 2) | (ld<u16>(c, r + 4) << 16);
    });
    frame();
    frame();
    EXPECT_EQ(mode(), 1);  // still waiting
    EXPECT_EQ(row_calls(L.FMAP_TaskClose).size(), 2u);
    EXPECT_TRUE(row_calls(L.readmaptbltxt).empty());
    EXPECT_EQ(row_calls(L.dispmarkers).size(), 2u);
    status = 0;
    frame();
    EXPECT_EQ(mode(), 2);
    EXPECT_EQ(request, 2u | (0xFFFEu << 16));  // map 2, start code -2: no position
    // Each task is started in the first frame only.
    for (u32 a : {GLB_INIT, GLB_LOAD, MEFFECT_INIT, addr_of::LDVREK_Init, (u32)addr_of::LDVREK_TaskStart})
        EXPECT_EQ(calls_to(a).size(), 1u) << std::hex << a;
    EXPECT_EQ(row_calls(L.FMAP_sakiyomi_open).size(), 1u);
    EXPECT_EQ(row_calls(L.clrhaichitbl).size(), 1u);
}

TEST_F(EditorTask, AModeOutsideOneToFiftyFiveRunsOnlyTheMarkers) {
    call(c, 0, at(L.FMAP_haichi));
    for (u8 m : {0, 56, 255}) {
        HaichiWork::mode.set(c, WORK, m);
        size_t from = calls.size();
        frame();
        EXPECT_EQ(names(from), (std::vector<std::string>{"dispmarkers"})) << (int)m;
        EXPECT_EQ(mode(), m);
    }
}

}  // namespace

namespace {

// A row of the editor image whose offset is not known stops the body that
// reads it, naming the layout and the row.
TEST(HaichiImageDeathTest, AnUnknownRowNamesItsLayout) {
    EeCtx ctx{};
    EXPECT_DEATH(haichi_layout.at(&ctx, haichi_layout.lfnamefmt),
                 "the haichi layout lacks the offset of light-filter file-name format");
    EXPECT_DEATH(haichi_layout.at(&ctx, haichi_layout.jal_sceOpen), "the haichi layout lacks the offset of jal sceOpen");
}

}  // namespace
