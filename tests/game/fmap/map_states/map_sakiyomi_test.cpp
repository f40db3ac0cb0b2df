/*
 * Runs the map's battle read-ahead task on faked loaders and checks which loads each frame starts.
 * SetUp writes the job table into guest memory, `request` fills the request record inside the main
 * work, and CMMF_BtlSakiyomiStart opens the task that walks the table. `pass` steps frames and
 * turns the recorded start calls into one string per frame, so a test compares a whole pass with a
 * list. The task writes its results back into the request's flags, and tests carry these from one
 * pass to the next. The answers of the disc layer are read when a fake is called, so they must be
 * set before the frame that needs them.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/dll_main_calls.h"
#include "game/fmap/screen_effects/seff.h"
#include "game/fmap/map_states/map_state_records.h"
#include "game/main/core/glb_data.h"
#include "support/game/fmap/map_states/map_state_fixture.h"
#include "support/tools/stderr_capture.h"

namespace {

using R = CMMF_BtlSakiyomiReq;
using W = CMMF_BtlSakiyomiWork;

class SakiyomiTest : public MapStateFixture {
protected:
    // Guest address of the request record, a part of the main work rather than a copy, so a flag
    // the task sets can be read here after the pass.
    u32 req = 0;
    s32 fifo_held = 0;                 // FIFO_CheckID's answer for file 4
    std::vector<s32> requests, polls;  // the disc layer's answers, in turn; then 3 and 1

    void SetUp() override {
        MapStateFixture::SetUp();
        init_tasks();
        req = main_work() + CMMF_MainWork::saki_req;
        // The image's job table: background, camera, three robot entries,
        // animations, effects, menu pictures, file 4, the end.
        u32 e = at(M.CMMF_BtlSakiyomiJob);
        // Columns are start, is-end, end and cancel. The three robot rows are identical, so a row
        // can't tell which robot it serves: that comes from the counter W::vrekNo.
        const Off* jobs[][4] = {
            {&M.CMMF_SakiBgStart, &M.CMMF_SakiBgIsEnd, &M.CMMF_SakiBgEnd, &M.CMMF_SakiBgCancel},
            {&M.CMMF_SakiCameraStart, &M.CMMF_SakiCameraIsEnd, &M.CMMF_SakiCameraEnd, &M.CMMF_SakiCameraCancel},
            {&M.CMMF_SakiVrekStart, &M.CMMF_SakiVrekIsEnd, &M.CMMF_SakiVrekEnd, &M.CMMF_SakiVrekCancel},
            {&M.CMMF_SakiVrekStart, &M.CMMF_SakiVrekIsEnd, &M.CMMF_SakiVrekEnd, &M.CMMF_SakiVrekCancel},
            {&M.CMMF_SakiVrekStart, &M.CMMF_SakiVrekIsEnd, &M.CMMF_SakiVrekEnd, &M.CMMF_SakiVrekCancel},
            {&M.CMMF_SakiBtlAnmStart, &M.CMMF_SakiBtlAnmIsEnd, &M.CMMF_SakiBtlAnmEnd, &M.CMMF_SakiBtlAnmCancel},
            {&M.CMMF_SakiBtlEffStart, &M.CMMF_SakiBtlEffIsEnd, &M.CMMF_SakiBtlEffEnd, &M.CMMF_SakiBtlEffCancel},
            {&M.CMMF_SakiSMenuStart, &M.CMMF_SakiSMenuIsEnd, &M.CMMF_SakiSMenuEnd, &M.CMMF_SakiSMenuCancel},
            {&M.CMMF_SakiFileStart, &M.CMMF_SakiFileIsEnd, &M.CMMF_SakiFileEnd, &M.CMMF_SakiFileCancel},
        };
        for (auto& j : jobs)
            for (const Off* r : j) wr32(c, e, at(*r)), e += 4;
        // Nine rows of four addresses have moved e 144 bytes past the table's start, where a row
        // of zeros closes the table.
        put_words(e, {0, 0, 0, 0});
        // No slot is 0xFF, the mark of an empty one, so by default no robot entry is passed over.
        for (u32 k = 0; k < 3; k++) GlbBattleSlot.set(c, k, (u8)k);

        // Every loader finishes by the frame after its start.
        for (u32 a : {addr_of::SLC_StartLoadBg, addr_of::SLC_CancelLoadBg, addr_of::SLC_StartLoadCamera,
                      addr_of::SLC_CancelLoadCamera, addr_of::LDVREK_SetModel, addr_of::LDVREK_LoadCancel,
                      addr_of::LDBA_SetBtlAnm, addr_of::LDBA_LoadCancel, addr_of::LDBE_SetBtlEff,
                      addr_of::LDBE_LoadCancel, addr_of::DISC_ReadCancel, at(M.SMENU_LoadStart), at(M.SMENU_LoadReset),
                      dll_main_calls.DISC_RegistTenkai.addr})
            fake(a);
        for (u32 a : {addr_of::SLC_LoadIsEndBg, addr_of::SLC_LoadIsEndCamera, addr_of::LDBA_IsEnd, addr_of::LDBE_IsEnd,
                      at(M.SMENU_IsEndLoad)})
            fake(a, [](EeCtx* c) { ret(c, 1u); });
        // The robot loader reports a state, not a yes or no. 2 counts as done; 1 would keep the
        // robot's job waiting.
        fake(addr_of::LDVREK_GetVREKStat, [](EeCtx* c) { ret(c, 2u); });
        fake(dll_main_calls.FIFO_CheckID.addr, [this](EeCtx* c) { ret(c, fifo_held); });
        fake(addr_of::_DISC_RegistReadFile, [this](EeCtx* c) { ret(c, next(requests, 3)); });
        fake(addr_of::DISC_ReadEndChk, [this](EeCtx* c) { ret(c, next(polls, 1)); });
    }
    // Removes the front answer, so {-1, -1, 0x85} serves three calls and later calls get
    // `otherwise`. Answers left unused stay queued for the next pass of the same test.
    static s32 next(std::vector<s32>& v, s32 otherwise) {
        if (v.empty()) return otherwise;
        s32 r = v.front();
        v.erase(v.begin());
        return r;
    }
    // Replaces the whole flags word, done bits included: a test that wants to keep them passes the
    // old flags in again. R::hold is left as it was.
    void request(s16 bg, s16 final, u32 flags) {
        R::bgNo.set(c, req, bg);
        R::final.set(c, req, final);
        R::flags.set(c, req, flags);
    }
    // Follows the task record's word at +4. Take this address while the task is alive; a test that
    // looks at the work after the pass reads it beforehand.
    u32 task_work() const { return rd32(c, rd32(c, at(M.CMMF_BtlSakiyomiTaskRec)) + 4); }
    // What each frame started: the loaders' start calls with their
    // arguments, until the task has ended.
    std::vector<std::string> pass(int max_frames = 20) {
        // Label and number of arguments to print for each start call. Polls and cancels are not in
        // the map and leave no text, so LDVREK_SetModel gives "vrek(2,1,0,15)" while its state
        // query gives nothing.
        const std::map<u32, std::pair<const char*, int>> starts = {
            {addr_of::SLC_StartLoadBg, {"bg", 2}},        {addr_of::SLC_StartLoadCamera, {"cam", 1}},
            {addr_of::LDVREK_SetModel, {"vrek", 4}},      {addr_of::LDBA_SetBtlAnm, {"anm", 1}},
            {addr_of::LDBE_SetBtlEff, {"eff", 1}},        {at(M.SMENU_LoadStart), {"smenu", 1}},
            {addr_of::_DISC_RegistReadFile, {"file", 3}}, {dll_main_calls.DISC_RegistTenkai.addr, {"tenkai", 3}},
        };
        std::vector<std::string> frames;
        // Stopping at max_frames leaves the task alive, and the next call goes on from there.
        // `calls` is cleared per frame, so after a pass it holds the last frame's calls alone.
        for (int n = 0; n < max_frames && run(M.CMMF_BtlSakiyomiIsActive) == 1; n++) {
            calls.clear();
            frame();
            std::string line;
            for (const FakeCall& k : calls) {
                auto it = starts.find(k.addr);
                if (it == starts.end()) continue;
                line += line.empty() ? "" : " ";
                line += it->second.first;
                for (int i = 0; i < it->second.second; i++) line += (i ? "," : "(") + std::to_string((s32)k.a[i]);
                line += ")";
            }
            // A frame that starts nothing still adds an empty string: the list's length is the
            // number of frames run.
            frames.push_back(line);
        }
        return frames;
    }
};

TEST_F(SakiyomiTest, AReadAheadPassThenAFinalPassThenAFinalPassWithNothingLeft) {
    // The enable bits run from 0x8000 for the background down to 0x80 for file 4. 0xDF80 lacks
    // 0x2000, the bit of robot entry 0, so no "vrek(1,0,..." appears in this pass.
    request(7, 0, 0xDF80);
    run(M.CMMF_BtlSakiyomiStart, {req});
    EXPECT_EQ(pass(), (std::vector<std::string>{"bg(7,0)", "cam(0)", "vrek(2,1,0,15)", "vrek(3,2,0,15)", "anm(0)",
                                                "eff(0)", "smenu(0)", "file(4,2,0)", "tenkai(4,1,0)"}));
    EXPECT_EQ(run(M.CMMF_BtlSakiyomiIsActive), 0);
    EXPECT_EQ(R::flags.get(c, req), 0xDF80u);  // nothing is done in read-ahead mode

    // The way to the battle: every job again, for use.
    run(M.CMMF_BtlSakiyomiStop);
    request(7, 1, R::flags.get(c, req) | 0xFFC0);
    run(M.CMMF_BtlSakiyomiStart, {req});
    EXPECT_EQ(pass(), (std::vector<std::string>{"bg(7,1)", "cam(1)", "vrek(1,0,1,15)", "vrek(2,1,1,15)",
                                                "vrek(3,2,1,15)", "anm(1)", "eff(1)", "smenu(1)", "file(4,2,0)",
                                                "tenkai(4,1,0)"}));
    // A done bit is the enable bit shifted up by 16: 0xFF00 becomes 0xFF000000 for the eight jobs
    // before file 4. File 4 gets no done bit even in a final pass.
    EXPECT_EQ(R::flags.get(c, req), 0xFF00FFC0u);

    // Done jobs are skipped, and file 4 is held: the pass ends in its first frame.
    fifo_held = 1;
    // No new request here, since that could drop the done bits. File 4 has none and is passed
    // because FIFO_CheckID now answers 1.
    run(M.CMMF_BtlSakiyomiStart, {req});
    EXPECT_EQ(pass(), (std::vector<std::string>{""}));
    EXPECT_EQ(run(M.CMMF_BtlSakiyomiIsActive), 0);
}

TEST_F(SakiyomiTest, HoldLetsARunningJobEndButStartsNoOther) {
    request(3, 0, 0xC000);
    run(M.CMMF_BtlSakiyomiStart, {req});
    // Kept to show later that the second start reuses this task instead of opening another.
    u32 rec = rd32(c, at(M.CMMF_BtlSakiyomiTaskRec));
    EXPECT_EQ(pass(1), (std::vector<std::string>{"bg(3,0)"}));
    R::hold.set(c, req, 1);
    // The background's end is taken; the camera waits.
    EXPECT_EQ(pass(2), (std::vector<std::string>{"", ""}));
    // Job 1 is the camera's row, and state 0 means that it has not been started.
    EXPECT_EQ(W::jobNo.get(c, task_work()), 1);
    EXPECT_EQ(W::state.get(c, task_work()), 0);
    // A second start while the pass runs only lifts the hold.
    run(M.CMMF_BtlSakiyomiStart, {req});
    EXPECT_EQ(rd32(c, at(M.CMMF_BtlSakiyomiTaskRec)), rec);
    EXPECT_EQ(R::hold.get(c, req), 0u);
    EXPECT_EQ(pass(), (std::vector<std::string>{"cam(0)", ""}));
}

TEST_F(SakiyomiTest, RobotEntriesPassedStillAdvanceTheRobotCounter) {
    // Slot 1 empty: entry 0 runs, entry 1 is passed, entry 2 serves robot 2.
    GlbBattleSlot.set(c, 1, 0xFF);
    request(0, 0, 0x3800);
    run(M.CMMF_BtlSakiyomiStart, {req});
    // Passing entry 1 costs no frame: robot 2 starts in the second frame, and the third only takes
    // its end.
    EXPECT_EQ(pass(), (std::vector<std::string>{"vrek(1,0,0,15)", "vrek(3,2,0,15)", ""}));

    // No enable bit at all: the whole table in the first frame.
    request(0, 0, 0);
    run(M.CMMF_BtlSakiyomiStart, {req});
    u32 w = task_work();
    EXPECT_EQ(pass(), (std::vector<std::string>{""}));
    EXPECT_EQ(W::vrekNo.get(c, w), 3);
    // The enable bit is looked at before the file: a job that is off doesn't even ask whether file
    // 4 is held.
    EXPECT_EQ(calls_to(dll_main_calls.FIFO_CheckID.addr).size(), 0u);

    // The robot's loader is done in its states 2 and 3 only.
    u32 work = TEST_DATA;
    W::vrekNo.set(c, work, 1);
    s32 stat = 0;
    fake(addr_of::LDVREK_GetVREKStat, [&](EeCtx* c) { ret(c, stat); });
    for (auto [s, done] : {std::pair{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 0}, {-1, 0}}) {
        stat = s;
        EXPECT_EQ(run(M.CMMF_SakiVrekIsEnd, {work}), done) << s;
    }
    // The loader numbers robots from 1, so the counter value 1 set above asks for number 2.
    EXPECT_EQ((s32)calls_to(addr_of::LDVREK_GetVREKStat).back().a[0], 2);
}

TEST_F(SakiyomiTest, CancelAllReachesEveryJobButRobotEntryZero) {
    request(0, 0, 0xFF80);
    run(M.CMMF_BtlSakiyomiStart, {req});
    R::hold.set(c, req, 1);
    frame();  // nothing starts under the hold
    calls.clear();
    // The cancel routines are called though no job was started, so they have to bear a cancel
    // without a load.
    run(M.CMMF_BtlSakiyomiCancel);
    EXPECT_EQ(run(M.CMMF_BtlSakiyomiIsActive), 0);
    EXPECT_EQ(R::flags.get(c, req), 0xFF86u);
    for (u32 a : {addr_of::SLC_CancelLoadBg, addr_of::SLC_CancelLoadCamera, addr_of::LDBA_LoadCancel,
                  addr_of::LDBE_LoadCancel, at(M.SMENU_LoadReset)})
        EXPECT_EQ(calls_to(a).size(), 1u) << std::hex << a;
    auto robots = calls_to(addr_of::LDVREK_LoadCancel);
    ASSERT_EQ(robots.size(), 2u);
    EXPECT_EQ(robots[0].a[0], 2u);
    EXPECT_EQ(robots[1].a[0], 3u);
    EXPECT_TRUE(calls_to(addr_of::DISC_ReadCancel).empty());  // no read pending
    calls.clear();
    run(M.CMMF_BtlSakiyomiCancel);  // no task: nothing
    EXPECT_TRUE(calls.empty());
}

TEST_F(SakiyomiTest, FileFourRetriesARefusedReadAndStopsOnADiscError) {
    // No free request twice, then request 0x85 (a signed byte), pending once.
    requests = {-1, -1, 0x85};
    polls = {0};
    request(0, 0, 0x80);
    run(M.CMMF_BtlSakiyomiStart, {req});
    // -1 means try again next frame, so the read is asked for three times. The fourth frame polls
    // 0, still pending, and asks nothing new.
    EXPECT_EQ(pass(4), (std::vector<std::string>{"file(4,2,0)", "file(4,2,0)", "file(4,2,0)", ""}));
    EXPECT_EQ(W::readBusy.get(c, task_work()), 1);
    run(M.CMMF_BtlSakiyomiCancel);
    auto cancels = calls_to(addr_of::DISC_ReadCancel);
    ASSERT_EQ(cancels.size(), 1u);
    // The request number is kept in a byte and widened with its sign: 0x85 comes back as -123.
    EXPECT_EQ((s32)cancels[0].a[0], (s32)(s8)0x85);

    struct Case {
        const char* name;
        std::vector<s32> requests, polls;
        s32 value;
    };
    // Unlike -1, a -2 from the registration is final. From the poll, both -1 and -2 stop the game,
    // with the file number and the answer as values.
    for (const Case& k : {Case{"a file the queue refuses", {-2}, {}, -2}, Case{"a read error", {}, {-1}, -1},
                          Case{"a bad read", {}, {-2}, -2}}) {
        requests = k.requests, polls = k.polls;
        request(0, 0, 0x80);
        run(M.CMMF_BtlSakiyomiStart, {req});
        StderrCapture log;
        try {
            pass();
            ADD_FAILURE() << k.name << ": no stop";
        } catch (const GameStop& s) {
            EXPECT_EQ(s.values, (std::vector<u32>{4, (u32)k.value})) << k.name;
        }
        EXPECT_NE(log.text().find("disc file 4"), std::string::npos) << k.name;
        // The stop is thrown out of the middle of a frame and leaves the task record set. Without
        // clearing it, the next start would take the pass as still running and merely lift the
        // hold.
        wr32(c, at(M.CMMF_BtlSakiyomiTaskRec), 0);
        init_tasks();
    }
}

}  // namespace
