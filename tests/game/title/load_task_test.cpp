// The initial game data load task: its frames over a scripted disc and the
// real block memory, the calls in order with the file's address, the
// starting items still read from the block once it has been handed back;
// read errors that stop naming the file as a table; the map-target flags
// as a table.
#include <deque>
#include <stdexcept>

#include "game/dll_main_calls.h"
#include "game/main/core/disc.h"
#include "game/main/core/glb_data.h"
#include "game/main/core/sys_block.h"
#include "support/game/title/title_fixture.h"

namespace {
using W = GlbLoadWork;

struct FatalStop : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The task record and its work block 0x100 past it (scratch memory, no function).
constexpr u32 TASK = 0x120000, WORK = TASK + 0x100;
constexpr u32 KEY = 14 + 26000, FILE_BYTES = 0x1000, ITEMS_AT = 0x200;
constexpr u32 MAIN_FAKES = 0x1E0000;

class LoadTask : public TitleFixture {
protected:
    std::deque<s32> regist, end_chk;  // the disc's answers in turn (the last repeating)
    std::vector<std::string> log;
    u32 file = 0;

    void SetUp() override {
        TitleFixture::SetUp();
        rt_fatal_notice = [](const char* msg) { throw FatalStop(msg); };
        st<u32>(c, TASK + 4, WORK);
        put(WORK, {0, 0});

        // File 14 in block memory as the read leaves it: its starting items
        // one piece of equipment, twice.
        for (u32 i = 0; i < 9; i++) wr32(c, FIFO_StratTable + 4 * i, i == 0 ? addr_of::FIFO_FitBest : 0);
        for (u32 i = 0; i < 8; i++) wr32(c, FIFO_SubStratTable + 4 * i, i == 0 ? addr_of::FIFO_FitBest : 0);
        call(c, 0, FIFO_Init, 0x1B00000u, 0x100000u);
        s32 id = call<s32>(c, 0, FIFO_GetMemory, KEY, FILE_BYTES);
        ASSERT_GE(id, 0);
        file = call<u32>(c, 0, FIFO_GetAddress, (u32)id);
        st<u32>(c, file + 12 + 4 * 11, ITEMS_AT);
        put_words(file + ITEMS_AT, {0x0002'0258u, 0xFFFFu});
        for (u32 i = 0; i < GLB_ITEMS; i++) GlbInventoryItem.set(c, i, 0xFFFF);

        auto next = [](std::deque<s32>& q) {
            s32 v = q.front();
            if (q.size() > 1) q.pop_front();
            return v;
        };
        fake(addr_of::_DISC_RegistReadFile, [this, next](EeCtx* c) {
            log.push_back("read " + std::to_string(arg<s32>(c, 0)) + " " + std::to_string(arg<s32>(c, 1)) + " " +
                          std::to_string(arg<s32>(c, 2)));
            ret(c, next(regist));
        });
        fake(addr_of::DISC_ReadEndChk, [this, next](EeCtx* c) {
            log.push_back("end check " + std::to_string(arg<s32>(c, 0)));
            ret(c, next(end_chk));
        });
        // The block look-ups are the real ones, logged.
        auto real = [this](const char* name, GuestFn fn) {
            return [this, name, fn](EeCtx* c) {
                log.push_back(std::string(name) + " " + std::to_string(arg<s32>(c, 0)));
                fn(c);
            };
        };
        fake(addr_of::DISC_GetFifoId, real("fifo id", DISC_GetFifoId));
        fake(addr_of::FIFO_GetHandle, real("handle", FIFO_GetHandle));
        fake(addr_of::FIFO_GetAddress, real("address", FIFO_GetAddress));
        fake(addr_of::FIFO_OpenMemory, real("open", FIFO_OpenMemory));
        dll_main_calls.FIFO_LockMemory = Callee(MAIN_FAKES);
        dll_main_calls.FIFO_UnLockMemory = Callee(MAIN_FAKES + 0x10);
        fake(MAIN_FAKES, real("lock", FIFO_LockMemory));
        fake(MAIN_FAKES + 0x10, real("unlock", FIFO_UnLockMemory));

        // The module's routines: logged with the file's address where they
        // take it; the starting items and the map targets run for real.
        for (const Off* r : {&L.GLB_CopyInitPilotData, &L.GLB_CopyInitVrekData, &L.GLB_CopyInitItemData,
                             &L.GLB_CopyInitUseItemData, &L.GLB_CopyInitEquipData, &L.GLB_CopyInitPartsData,
                             &L.GLB_CopyInitTechData, &L.GLB_CopyInitChargeData, &L.GLB_CopyInitEnemyData,
                             &L.GLB_CopyInitEnemyPilotData, &L.GLB_CopyInitEnemyVrekData})
            answer(*r, [this, r](EeCtx* c) { log.push_back(std::string(r->name) + (arg(c, 0) == file ? " file" : " ?")); });
        for (const Off* r : {&L.GLB_SetAllUnitSobiIchi, &L.GLB_SetAllCharaUnitExSobi, &L.GLB_SetAllCharaUnitStatus,
                             &L.GLB_SetStartPartyMember, &L.GLB_SetItemIconKind})
            answer(*r, [this, r](EeCtx*) { log.push_back(r->name); });
        answer(L.GLB_SetStartGameItem, [this](EeCtx* c) {
            log.push_back(std::string("GLB_SetStartGameItem") + (arg(c, 0) == file ? " file" : " ?"));
            GLB_SetStartGameItem_body(c, L);
        });
        answer(L.InitMapTarget_forward, [this](EeCtx* c) {
            log.push_back("InitMapTarget_forward");
            InitMapTarget_forward_body(c, L);
        });
    }
    void TearDown() override {
        rt_fatal_notice = nullptr;
        dll_main_calls = dll_main_call_defaults;
        TitleFixture::TearDown();
    }
    void frame() { call(c, 0, at(L.GLB_LoadGlbDataTask), TASK); }
    std::vector<std::string> take() { return std::exchange(log, {}); }
    using Lines = std::vector<std::string>;
};

// A busy queue is asked again; the read is waited for; in the frame it
// completes the block is locked, the eleven sections copied, the block
// handed back, the start-state routines run (the starting items read from
// the handed-back block), the map targets set and the task finished.
TEST_F(LoadTask, TheFileIsReadAndTheDataBuiltInOneFrame) {
    regist = {-1, 7};
    end_chk = {0, 1};
    frame();
    EXPECT_EQ(take(), (Lines{"read 14 4 -1"}));
    EXPECT_EQ(W::state.get(c, WORK), 0);
    frame();
    EXPECT_EQ(take(), (Lines{"read 14 4 -1"}));
    EXPECT_EQ(W::state.get(c, WORK), 1);
    EXPECT_EQ(rd8(c, at(L.GlbLoadReadRequest)), 7u);
    frame();
    EXPECT_EQ(take(), (Lines{"end check 7"}));
    EXPECT_EQ(W::done.get(c, WORK), 0);
    frame();
    s32 id = call<s32>(c, 0, FIFO_GetHandle, KEY);
    const std::string block = std::to_string(id);
    EXPECT_EQ(take(), (Lines{"end check 7",
                             "fifo id 14",
                             "handle " + std::to_string(KEY),
                             "lock " + block,
                             "address " + block,
                             "GLB_CopyInitPilotData file",
                             "GLB_CopyInitVrekData file",
                             "GLB_CopyInitItemData file",
                             "GLB_CopyInitUseItemData file",
                             "GLB_CopyInitEquipData file",
                             "GLB_CopyInitPartsData file",
                             "GLB_CopyInitTechData file",
                             "GLB_CopyInitChargeData file",
                             "GLB_CopyInitEnemyData file",
                             "GLB_CopyInitEnemyPilotData file",
                             "GLB_CopyInitEnemyVrekData file",
                             "unlock " + block,
                             "open " + block,
                             "GLB_SetAllUnitSobiIchi",
                             "GLB_SetAllCharaUnitExSobi",
                             "GLB_SetAllCharaUnitStatus",
                             "GLB_SetStartGameItem file",
                             // The starting items find the handed-back block
                             // still holding the file.
                             "fifo id 14",
                             "handle " + std::to_string(KEY),
                             "address " + block,
                             "GLB_SetStartPartyMember",
                             "GLB_SetItemIconKind",
                             "InitMapTarget_forward"}));
    EXPECT_EQ(W::state.get(c, WORK), 2);
    EXPECT_EQ(W::done.get(c, WORK), 1);
    EXPECT_EQ(GlbMoney.get(c), 200);
    EXPECT_EQ(GlbInventoryItem.get(c, 0), 600);
    EXPECT_EQ(GlbInventoryNum.get(c, 600), 2);
    EXPECT_EQ(GlbMapTarget.get(c, 0), 1);
    frame();  // finished: nothing more
    EXPECT_TRUE(take().empty());
}

// A file the disc refuses, a request it no longer knows and a failed read
// stop the game naming file 14; a busy queue and a pending read wait.
TEST_F(LoadTask, ReadErrorsStopNamingTheFile) {
    struct Case {
        std::deque<s32> regist, end_chk;
        const char* stop;  // nullptr: no stop within five frames
        u8 state;
    } cases[] = {
        {{-2}, {1}, "initial-data file 14 is no file the disc can read", 0},
        {{3}, {-1}, "the read of initial-data file 14 failed (-1)", 1},
        {{3}, {0, 0, -2}, "the read of initial-data file 14 failed (-2)", 1},
        {{-1}, {1}, nullptr, 0},
        {{3}, {0}, nullptr, 1},
        {{3}, {2}, nullptr, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.stop ? k.stop : "waits");
        put(WORK, {0, 0});
        regist = k.regist, end_chk = k.end_chk;
        std::string stopped;
        try {
            for (int n = 0; n < 5; n++) frame();
        } catch (const FatalStop& e) {
            stopped = e.what();
        }
        if (k.stop) {
            EXPECT_NE(stopped.find(k.stop), std::string::npos) << stopped;
        } else {
            EXPECT_EQ(stopped, "");
        }
        EXPECT_EQ(W::state.get(c, WORK), k.state);
        EXPECT_EQ(W::done.get(c, WORK), 0);
        for (const std::string& line : take()) EXPECT_EQ(line.find("GLB_"), std::string::npos) << line;
    }
}

// The forwarder sets 236 flags to 1 and 89 to 0 and leaves every other byte
// of the flag table, and the bytes around it, as they were.
TEST_F(LoadTask, TheMapTargetsTakeTheirStartValues) {
    constexpr u32 FLAGS = 683;
    constexpr u8 OLD = 0xEE;
    for (u32 n = 0; n < FLAGS + 16; n++) wr8(c, GlbMapTarget.at(0) - 8 + n, OLD);
    call(c, 0, at(L.InitMapTarget_forward));
    u32 ones = 0, zeros = 0;
    for (u32 n = 0; n < FLAGS; n++) {
        u8 v = GlbMapTarget.get(c, n);
        ones += v == 1, zeros += v == 0;
        EXPECT_TRUE(v == 0 || v == 1 || v == OLD) << n;
    }
    EXPECT_EQ(ones, 236u);
    EXPECT_EQ(zeros, 89u);
    struct Case {
        u32 n;
        u8 v;
    } cases[] = {{0, 1},   {4, 1},   {5, OLD}, {19, OLD}, {24, 0},   {36, OLD},  {152, 1},  {153, 0}, {201, OLD},
                 {239, 0}, {240, OLD}, {468, 0}, {469, 1},  {470, OLD}, {531, 1},   {532, OLD}, {627, 0}, {682, OLD}};
    for (const Case& k : cases) EXPECT_EQ(GlbMapTarget.get(c, k.n), k.v) << k.n;
    for (u32 b = 1; b <= 8; b++) EXPECT_EQ(rd8(c, GlbMapTarget.at(0) - b), OLD);
    EXPECT_EQ(rd8(c, GlbMapTarget.at(FLAGS)), OLD);

    // In the image as known so far the set-up itself has no offset: the
    // forwarder stops naming the layout and the row.
    try {
        InitMapTarget_forward_body(c, title_layout);
        ADD_FAILURE() << "no stop";
    } catch (const FatalStop& e) {
        EXPECT_NE(std::string(e.what()).find("the title layout lacks the offset of InitMapTarget"), std::string::npos)
            << e.what();
    }
}
}  // namespace
