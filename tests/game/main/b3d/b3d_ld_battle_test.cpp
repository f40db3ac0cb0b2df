// The battle data loaders, stepped frame by frame against a scripted disc
// and one real block of FIFO memory.
#include "game/main/b3d/b3d.h"
#include "game/main/core/sys_block.h"
#include "support/game/game_fixture.h"

namespace {
// Steps the battle loaders for the bone model, the animations and the effects one task call at a
// time. A request is written into the task's work block, run() plays one frame, and the disc's
// answers come from fixture fields that a test changes between frames. The file data sits in one
// FIFO block, whose close and lock counts show whether a loader still holds it. Calls that fill or
// empty model and animation slots are recorded in slot_calls, which outlives a single test and is
// therefore emptied in SetUp.
struct SlotCall {
    char what;  // 'M' set model, 'A' set animation, 'D' delete animation
    u32 a0;
    s32 a1, a2;
};
// At namespace scope because the fakes below are plain functions and cannot capture the fixture.
std::vector<SlotCall> slot_calls;
void fake_set_model(EeCtx* c) {
    slot_calls.push_back({'M', arg(c, 0), arg<s32>(c, 1), arg<s32>(c, 2)});
    ret(c, arg<s32>(c, 2));
}
void fake_set_anim(EeCtx* c) {
    slot_calls.push_back({'A', arg(c, 0), arg<s32>(c, 1), 0});
    ret(c, arg<s32>(c, 1));
}
// The slot number goes into a1, as in fake_set_anim, so the tests compare the same field for both.
void fake_del_anim(EeCtx* c) {
    slot_calls.push_back({'D', 0, arg<s32>(c, 0), 0});
    ret(c, 1);
}
}  // namespace

class BattleLoaderTest : public GameFixture {
protected:
    static constexpr u32 TASK = 0x210000, WORK = 0x210100, FIFO_BASE = 0x800000, BLOCK = 5;
    // What the faked disc answers: the number of the accepted request or -1 when busy, 1 once the
    // read has ended, and 1 when a cancel is taken or -1 when it is not.
    s32 regist_result = 3, endchk = 0, cancel_result = 1;

    void SetUp() override {
        GameFixture::SetUp();
        slot_calls.clear();
        main_calls.B3D_SetModel = fake_set_model;
        main_calls.B3D_SetAnimation = fake_set_anim;
        main_calls.B3D_DelAnimation = fake_del_anim;
        // A task's word at offset 4 points to its work block. Whichever loader is started gets the
        // same task and block, so a second start in one test reuses the first one's memory.
        fake(addr_of::SYS_RgstTask, [](EeCtx* c) {
            wr32(c, TASK + 4, WORK);
            ret(c, TASK);
        });
        fake(addr_of::SYS_DelTask);
        fake(addr_of::_DISC_RegistReadFile, [this](EeCtx* c) { ret(c, regist_result); });
        fake(addr_of::DISC_ReadEndChk, [this](EeCtx* c) { ret(c, endchk); });
        fake(addr_of::DISC_ReadCancel, [this](EeCtx* c) { ret(c, cancel_result); });
        // Filled with rubbish so that a start which fails to set a field is noticed.
        for (u32 i = 0; i < 0x10; i++) wr8(c, WORK + i, 0xCC);  // what the task heap left
    }
    void TearDown() override {
        // The call table is global; without this the fakes would stay in place for later tests.
        main_calls = main_call_defaults;
        GameFixture::TearDown();
    }
    // The file's block as a finished read leaves it: used, kept and locked.
    u32 block(u16 file, u32 units) {
        u32 rec = fifo_record(BLOCK);
        FIFO_BaseAddr.set(c, FIFO_BASE);
        // The record is both first and last of the used list, so a search by key finds this block
        // alone.
        wr32(c, fifo_list_first(FIFO_USED), rec);
        wr32(c, fifo_list_last(FIFO_USED), rec);
        FIFO_Block::id.set(c, rec, BLOCK);
        FIFO_Block::state.set(c, rec, FIFO_USED);
        // The key a loader searches by is its file number plus 26000.
        FIFO_Block::key.set(c, rec, file + 26000u);
        // Unit 0 puts the data right at the base address, which is what the function returns.
        FIFO_Block::startUnit.set(c, rec, 0);
        FIFO_Block::unitCount.set(c, rec, (u16)units);
        FIFO_Block::closeCount.set(c, rec, 1);
        // With both counts at 1, one close and one unlock give the block back.
        FIFO_Block::lockCount.set(c, rec, 1);
        return FIFO_BASE;
    }
    // Held and released are not opposites: if just one of the two counts has dropped, both answer
    // false.
    bool held() {
        u32 rec = fifo_record(BLOCK);
        return FIFO_Block::closeCount.get(c, rec) == 1 && FIFO_Block::lockCount.get(c, rec) == 1;
    }
    bool released() {
        u32 rec = fifo_record(BLOCK);
        return FIFO_Block::closeCount.get(c, rec) == 0 && FIFO_Block::lockCount.get(c, rec) == 0;
    }
    // A battle animation file: 22 chunks of 0x20 bytes from 0x80 on.
    void anim_file(u32 units = 4) {
        u32 f = block(LDBA_FILE, units);
        for (u32 i = 0; i < 22; i++) {
            // The offset table starts at byte 12. A chunk has a 12-byte header with the size of
            // its body at offset 4, so a body of 0x14 makes 0x20 bytes and the chunks lie end to
            // end.
            wr32(c, f + 12 + 4 * i, 0x80 + 0x20 * i);
            wr32(c, f + 0x80 + 0x20 * i + 4, 0x14);
        }
    }
    void run(u32 task_body) { call(c, 0, task_body, TASK); }
    u8 state() { return LoaderWork::state.get(c, WORK); }
    u8 request() { return LoaderWork::request.get(c, WORK); }
};

TEST_F(BattleLoaderTest, BoneModelIsReadRegisteredAndReleased) {
    block(LDBN_FILE, 8);
    call(c, 0, addr_of::LDBN_TaskStart, 255u);
    EXPECT_EQ(calls_to(addr_of::SYS_RgstTask)[0].a[0], addr_of::LDBN_LoadTask);
    EXPECT_EQ(calls_to(addr_of::SYS_RgstTask)[0].a[1], 4u);
    EXPECT_EQ(LDBN_ModelSlot.get(c), 0);
    call(c, 0, LDBN_SetBone, 1u);
    EXPECT_EQ(call<s32>(c, 0, LDBN_IsEnd), 0);
    regist_result = -1;  // all requests busy: asked again next frame
    run(addr_of::LDBN_LoadTask);
    // The state does not move on while the disc refuses the request, so the next frame asks again.
    EXPECT_EQ(LDBNWork::state.get(c, WORK), 1u);
    regist_result = 2;
    run(addr_of::LDBN_LoadTask);
    auto r = calls_to(addr_of::_DISC_RegistReadFile);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].a[0], 983u);
    EXPECT_EQ(r[1].a[1], 4u);
    EXPECT_EQ((u32)r[1].a[2], 0xFFFFFFFFu);
    run(addr_of::LDBN_LoadTask);  // still reading
    EXPECT_TRUE(slot_calls.empty());
    endchk = 1;
    run(addr_of::LDBN_LoadTask);
    ASSERT_EQ(slot_calls.size(), 1u);
    EXPECT_EQ(slot_calls[0].a0, FIFO_BASE);
    // The model is registered from the start of the file, and the last argument is the slot held
    // in LDBN_ModelSlot.
    EXPECT_EQ(slot_calls[0].a1, -1);
    EXPECT_EQ(slot_calls[0].a2, 0);
    EXPECT_TRUE(released());
    EXPECT_EQ(call<s32>(c, 0, LDBN_IsEnd), 1);
    call(c, 0, LDBN_TaskClose);
    EXPECT_EQ(calls_to(addr_of::SYS_DelTask).size(), 1u);
    // Closing deletes the task but leaves its address here, unlike the effect loader, which clears
    // its own.
    EXPECT_EQ(LDBN_Task.get(c), TASK);  // kept
}

TEST_F(BattleLoaderTest, BoneModelReadOnlyRegistersNothing) {
    block(LDBN_FILE, 8);
    call(c, 0, addr_of::LDBN_TaskStart, 255u);
    // The argument 0 asks for the read without the registration; the data is released all the
    // same.
    call(c, 0, LDBN_SetBone, 0u);
    endchk = 1;
    // The first step places the request and the second finds it ended, since endchk is already 1.
    run(addr_of::LDBN_LoadTask);
    run(addr_of::LDBN_LoadTask);
    EXPECT_TRUE(slot_calls.empty());
    EXPECT_TRUE(released());
    EXPECT_EQ(call<s32>(c, 0, LDBN_IsEnd), 1);
}

TEST_F(BattleLoaderTest, AnimationsLoadIntoSlotsThreeToTwentyFour) {
    anim_file();
    call(c, 0, LDBA_Init);
    call(c, 0, addr_of::LDBA_TaskStart, 255u);
    // The start has to replace the rubbish here with -1, meaning that no read is under way.
    EXPECT_EQ(LoaderWork::readReq.get(c, WORK), -1);
    call(c, 0, addr_of::LDBA_SetBtlAnm, 1u);
    run(addr_of::LDBA_LoadTask);
    EXPECT_EQ(calls_to(addr_of::_DISC_RegistReadFile)[0].a[0], 15959u);
    EXPECT_EQ(state(), 2u);
    endchk = 1;
    run(addr_of::LDBA_LoadTask);
    ASSERT_EQ(slot_calls.size(), 22u);
    for (u32 i = 0; i < 22; i++) {
        EXPECT_EQ(slot_calls[i].a0, FIFO_BASE + 0x80 + 0x20 * i);
        // Chunk i goes into slot i + 3, so the 22 chunks fill slots 3 to 24.
        EXPECT_EQ(slot_calls[i].a1, (s32)i + 3);
    }
    EXPECT_EQ(LDBA_Loaded.get(c), 1u);
    // The animations were registered by addresses inside the block, and the block stays held after
    // the load.
    EXPECT_TRUE(held());
    EXPECT_EQ(call<s32>(c, 0, addr_of::LDBA_IsEnd), 1);
    // Asked again while loaded: done without a read.
    call(c, 0, addr_of::LDBA_SetBtlAnm, 1u);
    // One step is enough: the request goes straight to 3, done, and the state back to 0.
    run(addr_of::LDBA_LoadTask);
    EXPECT_EQ(calls_to(addr_of::_DISC_RegistReadFile).size(), 1u);
    EXPECT_EQ(request(), 3u);
    EXPECT_EQ(state(), 0u);
}

TEST_F(BattleLoaderTest, AChunkPastTheBlockEndIsNotRegistered) {
    // Two units of 512 bytes put the end of the block at 0x400.
    anim_file(2);                                  // 1024 bytes
    // The 12-byte header would end at 0x3F8 + 12 = 0x404.
    wr32(c, FIFO_BASE + 12 + 4 * 20, 0x3F8);       // header runs past the end
    wr32(c, FIFO_BASE + 12 + 4 * 21, 0x3C0);
    // In 32 bits 0x3C0 + 12 + 0xFFFFFFF0 comes to 0x3BC, which looks like an end inside the block,
    // so comparing the plain sum would let the chunk through.
    wr32(c, FIFO_BASE + 0x3C0 + 4, 0xFFFFFFF0);    // a size that wraps
    wr32(c, FIFO_BASE + 12 + 4 * 3, 0x3E0);
    // Here 0x3E0 + 12 + 0x14 is exactly 0x400, which is still allowed.
    wr32(c, FIFO_BASE + 0x3E0 + 4, 0x14);          // ends exactly at the block's end: kept
    call(c, 0, LDBA_Init);
    call(c, 0, addr_of::LDBA_TaskStart, 255u);
    call(c, 0, addr_of::LDBA_SetBtlAnm, 1u);
    run(addr_of::LDBA_LoadTask);
    endchk = 1;
    run(addr_of::LDBA_LoadTask);
    ASSERT_EQ(slot_calls.size(), 20u);
    // Slots 23 and 24 belong to the refused chunks 20 and 21; the other chunks keep their own
    // slots and do not move up.
    for (auto& k : slot_calls) EXPECT_TRUE(k.a1 != 23 && k.a1 != 24) << k.a1;
    EXPECT_EQ(slot_calls[3].a0, FIFO_BASE + 0x3E0);
}

TEST_F(BattleLoaderTest, RequestsWhileServingFollowTheirRules) {
    // While a request is being served, the animation loader lets 1 replace 0 but ignores 0 or 2
    // after it. The effect loader simply takes the newest value, 2 included.
    struct Case {
        u8 first, second, want;
    } anim[] = {{0, 1, 1}, {1, 0, 1}, {0, 2, 0}, {1, 2, 1}}, eff[] = {{1, 0, 0}, {0, 1, 1}, {1, 2, 2}, {0, 0, 0}};
    call(c, 0, addr_of::LDBA_TaskStart, 255u);
    for (auto& k : anim) {
        // Back to idle, so that the first request of the pair starts a new job and the second one
        // meets it in progress.
        LoaderWork::state.set(c, WORK, 0);
        call(c, 0, addr_of::LDBA_SetBtlAnm, (u32)k.first);
        EXPECT_EQ(state(), 1u);
        call(c, 0, addr_of::LDBA_SetBtlAnm, (u32)k.second);
        EXPECT_EQ(request(), k.want) << "anim " << (int)k.first << "," << (int)k.second;
    }
    call(c, 0, addr_of::LDBE_TaskStart, 255u);
    for (auto& k : eff) {
        LoaderWork::state.set(c, WORK, 0);
        call(c, 0, addr_of::LDBE_SetBtlEff, (u32)k.first);
        call(c, 0, addr_of::LDBE_SetBtlEff, (u32)k.second);
        EXPECT_EQ(request(), k.want) << "eff " << (int)k.first << "," << (int)k.second;
    }
}

TEST_F(BattleLoaderTest, CancelDuringTheRead) {
    anim_file();
    call(c, 0, LDBA_Init);
    call(c, 0, addr_of::LDBA_TaskStart, 255u);
    call(c, 0, addr_of::LDBA_SetBtlAnm, 0u);
    run(addr_of::LDBA_LoadTask);
    call(c, 0, addr_of::LDBA_LoadCancel);
    // Request 2 stands for a cancel; the disc is asked to stop in the task's next step, not here.
    EXPECT_EQ(request(), 2u);
    cancel_result = -1;  // not taken: asked again next frame
    run(addr_of::LDBA_LoadTask);
    // A refused cancel leaves the loader in the reading state, where it tries again.
    EXPECT_EQ(state(), 2u);
    cancel_result = 1;
    run(addr_of::LDBA_LoadTask);
    // State 3 waits for the disc to drop the request, and the loader must not report its end
    // before that.
    EXPECT_EQ(state(), 3u);
    EXPECT_EQ(calls_to(addr_of::DISC_ReadCancel).size(), 2u);
    // The cancel names the request by the number that regist_result gave when the read was
    // accepted.
    EXPECT_EQ((s8)calls_to(addr_of::DISC_ReadCancel)[1].a[0], 3);
    run(addr_of::LDBA_LoadTask);  // the disc layer holds no such request: gone
    EXPECT_EQ(request(), 3u);
    EXPECT_EQ(state(), 0u);
    EXPECT_EQ(call<s32>(c, 0, addr_of::LDBA_IsEnd), 1);
    EXPECT_TRUE(slot_calls.empty());
}

TEST_F(BattleLoaderTest, ACancelLateForTheReadReleasesTheData) {
    anim_file();
    call(c, 0, LDBA_Init);
    call(c, 0, addr_of::LDBA_TaskStart, 255u);
    call(c, 0, addr_of::LDBA_SetBtlAnm, 1u);
    run(addr_of::LDBA_LoadTask);
    call(c, 0, addr_of::LDBA_LoadCancel);
    // The read ends before the cancel is handled, so the data has arrived and must be given back
    // without filling a slot.
    endchk = 1;
    run(addr_of::LDBA_LoadTask);
    EXPECT_TRUE(slot_calls.empty());
    EXPECT_TRUE(released());
    EXPECT_EQ(request(), 3u);
    EXPECT_EQ(LDBA_Loaded.get(c), 0u);
}

TEST_F(BattleLoaderTest, CancelOfLoadedAnimationsEmptiesTheSlots) {
    call(c, 0, LDBA_Init);
    call(c, 0, addr_of::LDBA_TaskStart, 255u);
    // Set by hand to reach the loaded state without playing a read.
    LDBA_Loaded.set(c, 1);
    call(c, 0, addr_of::LDBA_LoadCancel);
    ASSERT_EQ(slot_calls.size(), 22u);
    for (u32 i = 0; i < 22; i++) EXPECT_EQ(slot_calls[i].a1, (s32)i + 3);
    EXPECT_EQ(LDBA_Loaded.get(c), 0u);
    EXPECT_EQ(request(), 3u);
    // Nothing loaded, no task: nothing at all.
    slot_calls.clear();
    // Init clears what the start and the load left, so the cancel finds neither a task nor loaded
    // data.
    call(c, 0, LDBA_Init);
    call(c, 0, addr_of::LDBA_LoadCancel);
    EXPECT_TRUE(slot_calls.empty());
    // Removing what is not loaded is the game's fatal stop.
    EXPECT_THROW(call(c, 0, addr_of::LDBA_RemoveBtlAnm), GameStop);
}

TEST_F(BattleLoaderTest, EffectFileIsHeldUntilOpened) {
    block(LDBE_FILE, 4);
    call(c, 0, LDBE_Init);
    call(c, 0, addr_of::LDBE_TaskStart, 255u);
    call(c, 0, addr_of::LDBE_SetBtlEff, 1u);
    run(addr_of::LDBE_LoadTask);
    EXPECT_EQ(calls_to(addr_of::_DISC_RegistReadFile)[0].a[0], 16684u);
    endchk = 1;
    run(addr_of::LDBE_LoadTask);
    EXPECT_EQ(LDBE_Loaded.get(c), 1u);
    // The effect file registers nothing by itself; it stays held until LDBE_OpenBtlEff lets it go.
    EXPECT_TRUE(held());
    EXPECT_EQ(call<s32>(c, 0, addr_of::LDBE_IsEnd), 1);
    // Loaded already: the effect loader reads again all the same.
    call(c, 0, addr_of::LDBE_SetBtlEff, 1u);
    run(addr_of::LDBE_LoadTask);
    // The animation loader skips this second read; here the count rises to 2.
    EXPECT_EQ(calls_to(addr_of::_DISC_RegistReadFile).size(), 2u);
    call(c, 0, addr_of::LDBE_OpenBtlEff);
    EXPECT_TRUE(released());
    EXPECT_EQ(LDBE_Loaded.get(c), 0u);
    call(c, 0, addr_of::LDBE_OpenBtlEff);  // twice: nothing more
    EXPECT_TRUE(released());
}

TEST_F(BattleLoaderTest, EffectCancelWhileLoadedReleasesAndEnds) {
    block(LDBE_FILE, 4);
    call(c, 0, LDBE_Init);
    call(c, 0, addr_of::LDBE_TaskStart, 255u);
    // Together with the block set up above, this stands for a finished load.
    LDBE_Loaded.set(c, 1);
    call(c, 0, addr_of::LDBE_LoadCancel);
    EXPECT_TRUE(released());
    EXPECT_EQ(request(), 3u);
    call(c, 0, addr_of::LDBE_TaskClose);
    EXPECT_EQ(LDBE_Task.get(c), 0u);
}

TEST_F(BattleLoaderTest, DataGettersReadTheOffsetTable) {
    // Entry 21 of the offset table lies at 12 + 4 * 21 = 96. Its value is relative to the file, so
    // the result is 0x300000 + 0x1234.
    wr32(c, 0x300000 + 96, 0x1234);
    EXPECT_EQ(call<u32>(c, 0, addr_of::LDBA_GetAnmData, 0x300000u, 21), 0x301234u);
    EXPECT_EQ(call<u32>(c, 0, addr_of::LDBE_GetEffData, 0x300000u, 21), 0x301234u);
}
