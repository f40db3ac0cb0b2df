// The background and camera loaders against a scripted disc and one real
// block of FIFO memory.
#include "game/main/b3d/b3d.h"
#include "game/main/core/sys_block.h"
#include "support/game/game_fixture.h"

namespace {
// Runs the background and camera loads from start to registration without a disc or a scheduler. A
// test places a finished block in FIFO memory, calls a start routine, then steps the registered
// task by hand while regist_result and endchk supply the disc's answers. The routines that would
// fill or empty scene, dictionary and animation slots are replaced by recorders that append to
// slot_calls, so order and arguments can be compared. The load state itself lives in SLCState in
// guest memory, and the init routines must run before the first start.
struct SlotCall {
    std::string what;
    u32 a0;
    s32 a1, a2;
};
std::vector<SlotCall> slot_calls;
// The result is pasted into the body as an expression, so it may use c: the B3D_SetAnimation fake
// hands back its own second argument.
#define SLOT_FAKE(name, result)                                                       \
    void fake_##name(EeCtx* c) {                                                      \
        slot_calls.push_back({#name, arg(c, 0), arg<s32>(c, 1), arg<s32>(c, 2)});     \
        ret(c, result);                                                               \
    }
// The dictionary fake answers 66, the same number the loader passes as its second argument, and
// the scene call is then expected to carry 66 as well.
SLOT_FAKE(B3D_SetScene, 0)
SLOT_FAKE(B3D_SetTextureDictionary, 66)
SLOT_FAKE(B3D_DelScene, 1)
SLOT_FAKE(B3D_DelTextureDictionary, 1)
SLOT_FAKE(B3D_SetAnimation, arg<s32>(c, 1))
SLOT_FAKE(B3D_DelAnimation, 1)
#undef SLOT_FAKE
}  // namespace

class SlcTest : public GameFixture {
protected:
    static constexpr u32 FIFO_BASE = 0x800000;
    // What the disc fakes answer: regist_result is a read handle when positive and a refusal when
    // negative; endchk is 0 while reading and 1 when done.
    s32 regist_result = 3, endchk = 0;
    u32 rnd = 0x80000000, next_task = 0;
    u32 enemy_file = 0;  // an enemy set for SLC_SetEnemyCamera to store

    void SetUp() override {
        GameFixture::SetUp();
        slot_calls.clear();
        main_calls.B3D_SetScene = fake_B3D_SetScene;
        main_calls.B3D_SetTextureDictionary = fake_B3D_SetTextureDictionary;
        main_calls.B3D_DelScene = fake_B3D_DelScene;
        main_calls.B3D_DelTextureDictionary = fake_B3D_DelTextureDictionary;
        main_calls.B3D_SetAnimation = fake_B3D_SetAnimation;
        main_calls.B3D_DelAnimation = fake_B3D_DelAnimation;
        fake(addr_of::SYS_RgstTask, [this](EeCtx* c) {
            // Each registration gets its own 0x100 bytes with the work pointer at +4. The first
            // task is 0x210000 with its work at 0x210040, the second is 0x210100, so tests can
            // tell a kept task from a new one.
            u32 t = 0x210000 + 0x100 * next_task++;
            wr32(c, t + 4, t + 0x40);
            ret(c, t);
        });
        fake(addr_of::SYS_DelTask);
        fake(addr_of::_DISC_RegistReadFile, [this](EeCtx* c) { ret(c, regist_result); });
        fake(addr_of::DISC_ReadEndChk, [this](EeCtx* c) { ret(c, endchk); });
        fake(addr_of::DISC_ReadCancel, [](EeCtx* c) { ret(c, 1); });
        fake(addr_of::RND_Godo0, [this](EeCtx* c) { ret(c, rnd); });
        fake(addr_of::SLC_PickEnemyCamera, [this](EeCtx* c) {
            // With enemy_file at 0 the camera state is left alone, as when no enemy has a camera.
            if (enemy_file) SLCState::camFileNo.set(c, (s32)enemy_file), SLCState::opCamera.set(c, 10);
        });
        fake(addr_of::SLC_HasEnemyCamera, [this](EeCtx* c) { ret(c, enemy_file ? 1 : 0); });
        put_words(SLC_BG_TABLE + 4 * 7, {500, 501});  // backgrounds 7 and 8: files 500, 501
        // Two battle slots are taken and the other four are empty (0xFF); the camera choice
        // depends on this count.
        for (u32 i = 0; i < 6; i++) GlbBattleSlot.set(c, i, (u8)(i < 2 ? i : 0xFF));
        call(c, 0, addr_of::SLC_InitLoadBg);
        call(c, 0, addr_of::SLC_InitLoadCamera);
    }
    void TearDown() override {
        main_calls = main_call_defaults;
        GameFixture::TearDown();
    }
    // The file's block as a finished read leaves it (kept once, unlocked),
    // holding a background: the world at 0x20, the dictionary at 0x100.
    void block(u16 file, u32 units = 2) {
        u32 rec = fifo_record(5);
        FIFO_BaseAddr.set(c, FIFO_BASE);
        // One record is both first and last, so the used list holds exactly this block.
        wr32(c, fifo_list_first(FIFO_USED), rec);
        wr32(c, fifo_list_last(FIFO_USED), rec);
        FIFO_Block::id.set(c, rec, 5);
        FIFO_Block::state.set(c, rec, FIFO_USED);
        // Blocks are found by file number plus 26000: file 500 has key 26500, so a load of file
        // 501 does not match it.
        FIFO_Block::key.set(c, rec, file + 26000u);
        FIFO_Block::unitCount.set(c, rec, (u16)units);
        // The count of 1 is the read's own hold; the loader has to bring it to 0 on success and on
        // damaged data alike.
        FIFO_Block::closeCount.set(c, rec, 1);
        FIFO_Block::lockCount.set(c, rec, 0);
        put_words(FIFO_BASE + 12, {0x22, 0x101});  // low bits cleared by the reader
        wr32(c, FIFO_BASE + 0x20 + 4, 0x40);
        wr32(c, FIFO_BASE + 0x100 + 4, 0x40);
    }
    void drop_block() { wr32(c, fifo_list_first(FIFO_USED), 0); }
    s8 close_count() { return FIFO_Block::closeCount.get(c, fifo_record(5)); }
    // The task is looked up again on each call, so a step after the load has ended does nothing.
    void run_bg() {
        if (u32 t = SLCState::bgTask.get(c)) call(c, 0, addr_of::SLC_LoadBgTask, t);
    }
    void run_cam() {
        if (u32 t = SLCState::camTask.get(c)) call(c, 0, addr_of::SLC_LoadCameraTask, t);
    }
    void start_bg(s16 n, u8 mode) { call(c, 0, addr_of::SLC_StartLoadBg, (s32)n, (u32)mode); }
    void start_cam(u8 mode) { call(c, 0, addr_of::SLC_StartLoadCamera, (u32)mode); }
    std::string names() {
        std::string s;
        for (auto& k : slot_calls) s += k.what + " ";
        return s;
    }
};

TEST_F(SlcTest, BackgroundLoadsRegistersAndIsReused) {
    block(500);
    start_bg(7, 1);
    EXPECT_EQ(SLCState::bgEnd.get(c), 0);
    // The first step asks for the read, the second finds endchk still 0, and the third registers.
    // The dictionary goes first because the scene call names it.
    run_bg();
    EXPECT_EQ(calls_to(addr_of::_DISC_RegistReadFile)[0].a[0], 500u);
    run_bg();  // still reading
    endchk = 1;
    run_bg();
    EXPECT_EQ(names(), "B3D_SetTextureDictionary B3D_SetScene ");
    EXPECT_EQ(slot_calls[0].a0, FIFO_BASE + 0x100);
    EXPECT_EQ(slot_calls[0].a1, 66);
    EXPECT_EQ(slot_calls[1].a0, FIFO_BASE + 0x20);
    EXPECT_EQ(slot_calls[1].a1, 66);
    EXPECT_EQ(slot_calls[1].a2, 0);
    EXPECT_EQ(close_count(), 0);  // released to the cache
    EXPECT_EQ(FIFO_Block::lockCount.get(c, fifo_record(5)), 0);
    EXPECT_EQ(SLCState::bgNo.get(c), 7);
    EXPECT_EQ(SLCState::bgEnd.get(c), 1);
    EXPECT_EQ(SLCState::bgTask.get(c), 0u);
    // The flag is cleared by hand so that the 1 seen next can only come from the second start.
    SLCState::bgEnd.set(c, 0);
    start_bg(7, 1);  // registered: only the end flag
    EXPECT_EQ(SLCState::bgEnd.get(c), 1);
    EXPECT_EQ(calls_to(addr_of::SYS_RgstTask).size(), 1u);
    // Another number: the slots are emptied at once, the old number stays until the load ends.
    slot_calls.clear();
    start_bg(8, 1);
    EXPECT_EQ(names(), "B3D_DelScene B3D_DelTextureDictionary ");
    EXPECT_EQ(SLCState::bgEnd.get(c), 0);
    EXPECT_EQ(SLCState::bgNo.get(c), 7);
}

TEST_F(SlcTest, ReadOnlyThenRegisterFromTheCache) {
    block(500);
    start_bg(7, 0);
    run_bg();
    endchk = 1;
    run_bg();
    EXPECT_TRUE(slot_calls.empty());
    EXPECT_EQ(SLCState::bgScene.get(c), 0);
    // The block is still in the cache, so the start call registers it directly and the end flag is
    // up before any task step.
    start_bg(7, 1);
    EXPECT_EQ(names(), "B3D_SetTextureDictionary B3D_SetScene ");
    EXPECT_EQ(SLCState::bgEnd.get(c), 1);
    EXPECT_EQ(calls_to(addr_of::SYS_RgstTask).size(), 1u);  // no task
    // Dropped from the cache: a task loads it again.
    SLCState::bgScene.set(c, 0);
    drop_block();
    start_bg(7, 1);
    EXPECT_EQ(calls_to(addr_of::SYS_RgstTask).size(), 2u);
}

TEST_F(SlcTest, ARunningTaskTakesTheNewModeOrIsCancelled) {
    block(500);
    start_bg(7, 0);
    u32 first = SLCState::bgTask.get(c);
    // The same number with a task running keeps that task and only rewrites the mode in its work.
    start_bg(7, 1);
    EXPECT_EQ(SLCState::bgTask.get(c), first);
    EXPECT_EQ(SLCBgWork::mode.get(c, first + 0x40), 1u);
    // This step is needed so that there is a read to cancel; its handle is the 3 from
    // regist_result.
    run_bg();  // the read is asked for
    start_bg(8, 1);  // another number while nothing is current: the first task goes
    ASSERT_EQ(calls_to(addr_of::SYS_DelTask).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::SYS_DelTask)[0].a[0], first);
    EXPECT_EQ((s8)calls_to(addr_of::DISC_ReadCancel)[0].a[0], 3);
    EXPECT_NE(SLCState::bgTask.get(c), first);
    EXPECT_EQ(SLCState::bgReqNo.get(c), 8);
}

TEST_F(SlcTest, DamagedOrMissingFilesRegisterNothing) {
    block(500);
    // The dictionary starts at 0x100, so a length of 0x400 ends beyond 0x400. The scene is intact
    // but is not registered either, and the end flag still rises so that a waiting caller gets on.
    wr32(c, FIFO_BASE + 0x100 + 4, 0x400);  // the dictionary runs past the block's 1024 bytes
    start_bg(7, 1);
    run_bg();
    endchk = 1;
    run_bg();
    EXPECT_TRUE(slot_calls.empty());
    EXPECT_EQ(SLCState::bgScene.get(c), 0);
    EXPECT_EQ(SLCState::bgEnd.get(c), 1);
    EXPECT_EQ(close_count(), 0);
    // A read the disc layer refuses as a bad file ends the task.
    regist_result = -2;
    start_bg(8, 1);
    run_bg();
    EXPECT_EQ(SLCState::bgTask.get(c), 0u);
    EXPECT_EQ(SLCState::bgEnd.get(c), 1);
    // The single check belongs to the first load: a refused read is not polled.
    EXPECT_TRUE(calls_to(addr_of::DISC_ReadEndChk).size() == 1u);
    regist_result = -1;  // busy: asked again
    start_bg(9, 1);
    run_bg();
    run_bg();
    EXPECT_NE(SLCState::bgTask.get(c), 0u);
}

TEST_F(SlcTest, CameraSetChoiceAndReuse) {
    struct Case {
        u32 rnd;
        u32 units;
        s32 op;
    } cases[] = {{0xFFFFFFFF, 2, 4}, {0x00000000, 2, 0}, {0x80000000, 2, 2}, {0x80000000, 1, 1}, {0x33333300, 1, 0}};
    for (auto& k : cases) {
        for (u32 i = 0; i < 6; i++) GlbBattleSlot.set(c, i, (u8)(i < k.units ? i : 0xFF));
        call(c, 0, addr_of::SLC_InitLoadCamera);
        rnd = k.rnd;
        start_cam(1);
        EXPECT_EQ(call<s32>(c, 0, addr_of::SLC_GetOPCamera), k.op) << std::hex << k.rnd << " units " << k.units;
        EXPECT_EQ(SLCState::camFileNo.get(c), 730 + k.op);
        call(c, 0, addr_of::SLC_CancelLoadCamera);
    }
    // Loaded and registered: a later start reuses it.
    for (u32 i = 0; i < 6; i++) GlbBattleSlot.set(c, i, (u8)(i < 2 ? i : 0xFF));
    call(c, 0, addr_of::SLC_InitLoadCamera);
    // Half the random range with two units picks choice 2, hence file 732.
    block(732);
    rnd = 0x80000000;
    start_cam(1);
    run_cam();
    endchk = 1;
    run_cam();
    EXPECT_EQ(SLCState::camAnmSlot.get(c), 2);
    EXPECT_EQ(call<s32>(c, 0, addr_of::SLC_LoadIsEndCamera), 1);
    // A fresh draw with 0 would pick camera 0, so the 2 seen below proves that reuse skips the
    // draw.
    rnd = 0;
    SLCState::camEnd.set(c, 0);
    start_cam(1);
    EXPECT_EQ(SLCState::camEnd.get(c), 1);
    EXPECT_EQ(SLCState::opCamera.get(c), 2);
    // An enemy set: the ordinary set goes and the enemy's is loaded.
    enemy_file = 875;
    start_cam(1);
    EXPECT_EQ(SLCState::camAnmSlot.get(c), -1);
    EXPECT_EQ(SLCState::camFileNo.get(c), 875);
    EXPECT_EQ(SLCState::opCamera.get(c), 10);
    EXPECT_EQ(SLCState::camEnd.get(c), 0);
}

TEST_F(SlcTest, BgDataClearsTheLowBits) {
    // Entry 1 is the word at 12 + 4 * 1 = 16. Its 0x1003 loses the low bits to become 0x1000,
    // which is added to the block's address.
    wr32(c, 0x300000 + 16, 0x1003);
    EXPECT_EQ(call<u32>(c, 0, addr_of::SLC_GetBgData, 0x300000u, 1u), 0x301000u);
}
