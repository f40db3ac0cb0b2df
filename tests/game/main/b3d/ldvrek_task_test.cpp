// The robot loader task stepped frame by frame against a scripted disc,
// and the registration, removal and cancel of a slot's parts.
#include <map>

#include "game/main/b3d/b3d.h"
#include "game/main/core/sys_block.h"
#include "support/game/game_fixture.h"

void LDVREK_RegistParts(EeCtx* c);

namespace {
using PI = LDVREKPartsInfo;
using W = LDVREKWork;
std::vector<std::string> b3d_log;
#define LOG_FAKE(name, result)                                                                        \
    void fake_##name(EeCtx* c) {                                                                      \
        b3d_log.push_back(std::string(#name) + " " + std::to_string(arg<s32>(c, 1)) + " " +           \
                          std::to_string(arg<s32>(c, 2)));                                            \
        ret(c, result);                                                                               \
    }
void fake_B3D_SetTextureDictionary(EeCtx* c) {
    b3d_log.push_back("B3D_SetTextureDictionary " + std::to_string(arg<s32>(c, 1)));
    ret(c, arg<s32>(c, 1));
}
LOG_FAKE(B3D_SetModel, 1)
LOG_FAKE(B3D_DelModel, 1)
LOG_FAKE(B3D_DelTextureDictionary, 1)
LOG_FAKE(B3D_RemoveChildModel, 1)
LOG_FAKE(B3D_RemoveGeometry, 1)
#undef LOG_FAKE
u32 stream_type = 22;
void fake_stream_type(EeCtx* c) {
    wr32(c, arg(c, 1), stream_type);
    ret(c, 1);
}
}  // namespace

class LdvrekTaskTest : public GameFixture {
protected:
    static constexpr u32 TASK = 0x310000, WORK = 0x310100, P0 = LDVREK_PARTS_INFO, FIFO_BASE = 0x800000;
    std::map<u32, s32> done;  // file -> DISC_ReadEndChk answer, by the read index (file % 10)
    s32 regist_result = 0;
    std::vector<u32> released;  // files whose blocks were given back

    void SetUp() override {
        GameFixture::SetUp();
        b3d_log.clear();
        stream_type = 22;
        auto& lw = main_calls;
        lw.B3D_SetTextureDictionary = fake_B3D_SetTextureDictionary;
        lw.B3D_SetModel = fake_B3D_SetModel;
        lw.B3D_DelModel = fake_B3D_DelModel;
        lw.B3D_DelTextureDictionary = fake_B3D_DelTextureDictionary;
        lw.B3D_RemoveChildModel = fake_B3D_RemoveChildModel;
        lw.B3D_RemoveGeometry = fake_B3D_RemoveGeometry;
        lw.B3D_StreamGetType = fake_stream_type;
        fake(addr_of::SYS_RgstTask, [](EeCtx* c) {
            wr32(c, TASK + 4, WORK);
            ret(c, TASK);
        });
        fake(addr_of::SYS_DelTask);
        fake(addr_of::_DISC_RegistReadFile,
             [this](EeCtx* c) { ret(c, regist_result < 0 ? regist_result : (s32)(arg(c, 0) % 10)); });
        fake(addr_of::DISC_ReadEndChk, [this](EeCtx* c) { ret(c, done[arg<u32>(c, 0)]); });
        fake(addr_of::DISC_ReadCancel, [](EeCtx* c) { ret(c, 1); });
        fake(addr_of::DISC_GetFifoId, [this](EeCtx* c) {
            last = arg(c, 0);
            ret(c, arg(c, 0) + 26000);
        });
        fake(addr_of::FIFO_GetHandle, [](EeCtx* c) { ret(c, 5); });
        fake(addr_of::FIFO_OpenMemory, [this](EeCtx* c) {
            released.push_back(last);
            ret(c, 0);
        });
        fake(addr_of::LDVREK_RegistParts, [](EeCtx* c) { ret(c, 0); });
        fake(addr_of::LDVREK_RemovePart);
        fake(addr_of::LDVREK_JoinPart);
        // One used block for the unlocks.
        u32 rec = fifo_record(5);
        FIFO_BaseAddr.set(c, FIFO_BASE);
        wr32(c, fifo_list_first(FIFO_USED), rec);
        FIFO_Block::id.set(c, rec, 5);
        FIFO_Block::state.set(c, rec, FIFO_USED);
        FIFO_Block::unitCount.set(c, rec, 4);
        put_words(0x286080 + 4 * 5, {1001});  // model id 5: file 1001
        put_words(0x286080 + 4 * 6, {1002});  // model id 6: file 1002
        call(c, 0, addr_of::LDVREK_Init);
        call(c, 0, addr_of::LDVREK_TaskStart, 255u);
    }
    void TearDown() override {
        main_calls = main_call_defaults;
        GameFixture::TearDown();
    }
    u32 last = 0;
    void request(u32 j, u16 model, u16 tex, u8 mode) {
        PI::modelReqNo.set(c, P0, j, model);
        PI::texReqNo.set(c, P0, j, tex);
        W::loadMode.set(c, WORK, 0, mode);
        W::slotRequest.set(c, WORK, 0, 1);
        W::stat.set(c, WORK, 0, 1);
    }
    void run() { call(c, 0, addr_of::LDVREK_LoadTask, TASK); }
    u8 mstate(u32 j) { return PI::modelState.get(c, P0, j); }
};

TEST_F(LdvrekTaskTest, BuildModeRegistersWhenBothFilesAreRead) {
    request(1, 5, 2002, 1);
    run();
    EXPECT_EQ(mstate(1), 1u);
    EXPECT_EQ(PI::texState.get(c, P0, 1), 1u);
    EXPECT_EQ(W::slotRequest.get(c, WORK, 0), 1u);
    EXPECT_EQ(LDVREK_Status.get(c), 2u);
    done[1] = 1;  // the model read (index 1001 % 10)
    run();
    EXPECT_EQ(mstate(1), 4u);
    EXPECT_TRUE(calls_to(addr_of::LDVREK_RegistParts).empty());
    done[2] = 1;  // the texture
    run();
    ASSERT_EQ(calls_to(addr_of::LDVREK_RegistParts).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::LDVREK_RegistParts)[0].a[2], 1u);
    EXPECT_EQ(PI::modelNo.get(c, P0, 1), 5u);
    EXPECT_EQ(PI::texNo.get(c, P0, 1), 2002u);
    EXPECT_EQ(W::stat.get(c, WORK, 0), 3u);
    EXPECT_EQ(W::slotRequest.get(c, WORK, 0), 0u);
    EXPECT_EQ(LDVREK_Status.get(c), 1u);
}

TEST_F(LdvrekTaskTest, ReadOnlyAndHoldModes) {
    request(1, 5, 2002, 0);
    done[1] = done[2] = 1;
    run();
    run();
    EXPECT_EQ(released, (std::vector<u32>{1001, 2002}));
    EXPECT_EQ(W::stat.get(c, WORK, 0), 2u);
    EXPECT_TRUE(calls_to(addr_of::LDVREK_RegistParts).empty());
    released.clear();
    done[3] = 1;
    request(2, 6, 2003, 2);
    run();
    run();
    EXPECT_EQ(released, (std::vector<u32>{2003}));  // the model file stays held
    EXPECT_EQ(W::stat.get(c, WORK, 0), 1u);          // unchanged in mode 2
    EXPECT_EQ(W::slotRequest.get(c, WORK, 0), 0u);
}

TEST_F(LdvrekTaskTest, CancelDuringTheReads) {
    request(1, 5, 2002, 1);
    run();
    call(c, 0, addr_of::LDVREK_LoadCancel, 1u);
    run();
    EXPECT_EQ(calls_to(addr_of::DISC_ReadCancel).size(), 2u);  // the model read and its texture
    EXPECT_EQ(mstate(1), 2u);
    run();  // the disc layer holds no such request: the cancels are done
    EXPECT_EQ(mstate(1), 0u);
    EXPECT_EQ(PI::texState.get(c, P0, 1), 0u);
    EXPECT_EQ(W::slotRequest.get(c, WORK, 0), 0u);
    EXPECT_EQ(W::stat.get(c, WORK, 0), 1u);
    EXPECT_TRUE(calls_to(addr_of::LDVREK_RegistParts).empty());
}

TEST_F(LdvrekTaskTest, AReadWithoutAFreeRequestIsRetried) {
    regist_result = -1;
    request(1, 5, 2002, 1);
    run();
    EXPECT_EQ(mstate(1), 3u);
    EXPECT_EQ(PI::modelReqNo.get(c, P0, 1), 5u);
    regist_result = 0;
    run();
    EXPECT_EQ(mstate(1), 1u);
    EXPECT_EQ(PI::modelReadNo.get(c, P0, 1), 5u);
}

TEST_F(LdvrekTaskTest, RegisteredIdsAreNotRegisteredAgain) {
    PI::modelNo.set(c, P0, 1, 5);
    request(1, 6, 2004, 1);  // another id is read (read 2), its texture (read 4)
    run();
    PI::modelReqNo.set(c, P0, 1, 5);  // the registered one asked again: dropped
    done[4] = 1;
    run();
    EXPECT_EQ(PI::modelReadNo.get(c, P0, 1), 6u);
    EXPECT_EQ(PI::modelReqNo.get(c, P0, 1), 0xFFFFu);
    done[2] = 1;
    run();
    ASSERT_EQ(calls_to(addr_of::LDVREK_RegistParts).size(), 1u);
    EXPECT_EQ(PI::modelNo.get(c, P0, 1), 6u);
    // Both files read again for the id that is registered: both blocks go back.
    released.clear();
    request(1, 6, 2004, 1);
    PI::modelReadNo.set(c, P0, 1, 6);
    PI::texReadNo.set(c, P0, 1, 2004);
    PI::modelState.set(c, P0, 1, 4);
    PI::texState.set(c, P0, 1, 4);
    PI::modelReqNo.set(c, P0, 1, 0xFFFF);
    PI::texReqNo.set(c, P0, 1, 0xFFFF);
    run();
    EXPECT_EQ(calls_to(addr_of::LDVREK_RegistParts).size(), 1u);
    EXPECT_EQ(released, (std::vector<u32>{1002, 2004}));
}

TEST_F(LdvrekTaskTest, AReadStateWithoutAReadIdActsAsIdle) {
    // Mended: an entry in state 4 whose read ids are none gives no block
    // back (there is none for id 0xFFFF) and starts its requests as an idle
    // entry would.
    request(1, 5, 2002, 1);
    PI::modelState.set(c, P0, 1, 4);
    PI::texState.set(c, P0, 1, 4);
    PI::modelReadNo.set(c, P0, 1, 0xFFFF);
    PI::texReadNo.set(c, P0, 1, 0xFFFF);
    run();
    EXPECT_TRUE(released.empty());
    EXPECT_TRUE(calls_to(addr_of::DISC_GetFifoId).empty());
    EXPECT_EQ(mstate(1), 1u);
    EXPECT_EQ(PI::modelReadNo.get(c, P0, 1), 5u);
    EXPECT_EQ(PI::texState.get(c, P0, 1), 1u);
    EXPECT_EQ(PI::texReadNo.get(c, P0, 1), 2002u);
}

TEST_F(LdvrekTaskTest, CloseRequestDeletesTheTask) {
    call(c, 0, addr_of::LDVREK_TaskClose);
    run();
    EXPECT_EQ(calls_to(addr_of::SYS_DelTask).size(), 1u);
    EXPECT_EQ(LDVREK_Status.get(c), 0u);
}

TEST_F(LdvrekTaskTest, RegistrationOfABodyWithLights) {
    // Body id 7: file 1007, a pack in the block; one light at pack item 3.
    put_words(0x286080 + 4 * 7, {1007});
    put(LDVREK_LIGHT_ROWS + 21, {3, 0, 0});
    FIFO_Block::key.set(c, fifo_record(5), 1007 + 26000);
    const u32 items[7] = {0x40, 0x60, 0x80, 0xA0, 0xC0, 0xE0, 0x100};
    for (u32 n = 0; n < 7; n++) {
        wr32(c, FIFO_BASE + 12 + 4 * n, items[n]);
        wr32(c, FIFO_BASE + items[n] + 4, 0x10);
    }
    PI::modelReadNo.set(c, P0, 0, 7);
    PI::texReadNo.set(c, P0, 0, 2000);
    call(c, 0, LDVREK_RegistParts, WORK, 0u, 0u);  // the function itself, not the task's fake
    EXPECT_EQ(b3d_log, (std::vector<std::string>{
                           "B3D_SetTextureDictionary 0", "B3D_SetModel 0 25",    // the body, then joined
                           "B3D_SetTextureDictionary 16", "B3D_SetModel 16 4",   // light, first variant
                           "B3D_SetTextureDictionary 17", "B3D_SetModel 17 5"}));  // second variant
    EXPECT_EQ(calls_to(addr_of::LDVREK_JoinPart).size(), 1u);
    EXPECT_EQ(rd8(c, LDVREK_LightMode.at(1)), 1u);  // lightCount
    EXPECT_EQ(PI::texReadReq.get(c, P0, 0), -1);
    // A texture file that is no dictionary, and a pack item past the block's end, stop the game.
    stream_type = 7;
    EXPECT_THROW(call(c, 0, LDVREK_RegistParts, WORK, 0u, 0u), GameStop);
    stream_type = 22;
    wr32(c, FIFO_BASE + 12 + 4 * 3, 0x7F8);  // 2048-byte block
    EXPECT_THROW(call(c, 0, LDVREK_RegistParts, WORK, 0u, 0u), GameStop);
}

TEST_F(LdvrekTaskTest, RemoveModelByRanges) {
    for (u32 j : {6u, 9u, 10u, 12u}) PI::modelNo.set(c, P0, j, 7);
    call(c, 0, addr_of::LDVREK_RemoveModel, 1u, 4u);
    EXPECT_EQ(PI::modelNo.get(c, P0, 6), 0xFFFFu);
    EXPECT_EQ(PI::modelNo.get(c, P0, 9), 0xFFFFu);
    EXPECT_EQ(PI::modelNo.get(c, P0, 10), 7u);  // 10 and 11 are not in the range
    EXPECT_EQ(PI::modelNo.get(c, P0, 12), 7u);
    EXPECT_EQ(calls_to(addr_of::LDVREK_RemovePart).size(), 2u);
    EXPECT_EQ(W::stat.get(c, WORK, 0), 0u);
    EXPECT_EQ(W::loadMode.get(c, WORK, 0), 2u);
    call(c, 0, addr_of::LDVREK_RemoveModel, 1u, 7u);  // everything
    EXPECT_EQ(PI::modelNo.get(c, P0, 12), 0xFFFFu);
    bool main_deleted = false;
    for (auto& s : b3d_log) main_deleted |= s.rfind("B3D_DelModel", 0) == 0;
    EXPECT_TRUE(main_deleted);
    call(c, 0, addr_of::LDVREK_RemoveModel, 9u, 7u);  // no such slot: nothing
}
