// The ending task: camera, movie and its wait, the after-the-ending state
// written before the save screen opens, the save screen's run and the hand
// back to the top-level task.
#include "support/game/emov/emov_fixture.h"

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "game/common/save/save_layout.h"
#include "game/common/save/save_records.h"
#include "game/dll_main_calls.h"
#include "game/emov/end_movie_records.h"
#include "game/main/core/glb_data.h"
#include "game/main/sound/movie.h"
#include "runtime/iop/memcard.h"
#include "support/tools/tools.h"

namespace {
using W = EndMovieWork;
using P = MovieStartParam;

class EndMovieTest : public EmovFixture {
protected:
    static constexpr u32 REC = 0x1A00000, WORK = 0x1A00100, CAM = 0x1A00200;
    static constexpr u32 MAIN_FAKES = 0xE80000;

    std::deque<u32> movie_answers;  // MOVIE_GetStat's answers, 1 (playing) when empty
    u32 movie_polls = 0;
    s32 save_stat = 0;
    std::vector<std::string> log;  // the main executable's calls and the save screen's, in order
    // The global game data as the save screen found it when it opened.
    struct Seen {
        bool opened = false;
        u16 map = 0, flags[11] = {};
        u8 mode = 0;
        u32 pos[3] = {}, dir[3] = {};
        size_t hensu_before = 0;
        s16 place1 = 0, place2 = 0;
    } seen;
    std::vector<std::pair<u32, u32>> hensu;
    // The movie's parameter block as MOVIE_PlayStart found it.
    std::vector<u8> param;
    u32 param_addr = 0;

    void main_fake(Callee& entry, u32& next, const char* name, std::function<void(EeCtx*)> fn = {}) {
        entry = Callee(next);
        fake(next, [this, name, fn](EeCtx* c) {
            log.push_back(name);
            if (fn) fn(c);
            else ret(c, 0);
        }, name);
        next += 0x10;
    }
    void row_fake(const Off& row, std::function<void(EeCtx*)> fn = {}) {
        const char* name = row.name;
        answer(row, [this, name, fn](EeCtx* c) {
            log.push_back(name);
            if (fn) fn(c);
            else ret(c, 0);
        });
    }

    void SetUp() override {
        EmovFixture::SetUp();
        if (HasFatalFailure()) return;
        fake(
            addr_of::SYS_RgstTask,
            [](EeCtx* c) {
                wr32(c, REC + 4, WORK);
                ret(c, REC);
            },
            "SYS_RgstTask");
        fake(
            addr_of::SYS_DelTask, [this](EeCtx* c) { log.push_back("SYS_DelTask"), ret(c, 0); }, "SYS_DelTask");
        fake(
            addr_of::B3D_GetCamera, [this](EeCtx* c) { log.push_back("B3D_GetCamera"), ret(c, CAM); }, "B3D_GetCamera");
        u32 next = MAIN_FAKES;
        main_fake(dll_main_calls.B3D_CreateCamera, next, "B3D_CreateCamera");
        main_fake(dll_main_calls.B3D_DelCamera, next, "B3D_DelCamera");
        main_fake(dll_main_calls.FIFO_Reset, next, "FIFO_Reset");
        main_fake(dll_main_calls.MOVIE_PlayStart, next, "MOVIE_PlayStart", [this](EeCtx* c) {
            param_addr = arg(c, 3);
            param.clear();
            for (u32 k = 0; k < P::SIZE; k++) param.push_back(rd8(c, param_addr + k));
            ret(c, 2);
        });
        main_fake(dll_main_calls.MOVIE_GetStat, next, "MOVIE_GetStat", [this](EeCtx* c) {
            movie_polls++;
            u32 s = 1;
            if (!movie_answers.empty()) s = movie_answers.front(), movie_answers.pop_front();
            ret(c, s);
        });
        main_fake(dll_main_calls.EvtSetHensu, next, "EvtSetHensu", [this](EeCtx* c) {
            hensu.push_back({arg(c, 0), arg(c, 1)});
            ret(c, 0);
        });
        row_fake(L.SL_StartGameDataSave, [this](EeCtx* c) {
            seen.opened = true;
            seen.map = GlbMapNo.get(c);
            seen.mode = GAME_ModeNow.get(c);
            for (u32 n = 0; n < 11; n++) seen.flags[n] = GlbPilotRec::flags.get(c, GlbPilotRec::at(n));
            for (u32 i = 0; i < 3; i++) seen.pos[i] = rd32(c, GlbMapPos.at(i)), seen.dir[i] = rd32(c, GlbMapDir.at(i));
            seen.hensu_before = hensu.size();
            seen.place1 = arg<s16>(c, 0), seen.place2 = arg<s16>(c, 1);
            ret(c, 0);
        });
        row_fake(L.SL_SlotSosaDispOn);
        row_fake(L.SL_GameDataSavePadOn);
        row_fake(L.SL_GetGameDataSaveStat, [this](EeCtx* c) { ret(c, save_stat); });
        row_fake(L.SL_EndGameDataSave);
    }
    void TearDown() override {
        dll_main_calls = dll_main_call_defaults;
        EmovFixture::TearDown();
    }

    s32 run(const Off& row, u32 a0 = 0) { return call<s32>(c, 0, at(row), a0); }
    void frame() { run(L.ENDMOVIE_EndMovieTask, REC); }
    u8 state() { return W::state.get(c, WORK); }
    u32 handle() { return rd32(c, at(L.EndMovieHandle)); }
    void start() {
        wr32(c, WORK, 0xAAAAAAAA);
        run(L.ENDMOVIE_Start);
        log.clear();
    }
};

TEST_F(EndMovieTest, StartRegistersTheTaskAndIsEndFollowsItsRecord) {
    EXPECT_EQ(run(L.ENDMOVIE_IsEnd), 1);
    wr32(c, WORK, 0xAAAAAAAA);
    run(L.ENDMOVIE_Start);
    std::vector<FakeCall> reg = calls_to(addr_of::SYS_RgstTask);
    ASSERT_EQ(reg.size(), 1u);
    EXPECT_EQ((u32)reg[0].a[0], at(L.ENDMOVIE_EndMovieTask));
    EXPECT_EQ((u32)reg[0].a[1], 8u);
    EXPECT_EQ((u32)reg[0].a[2], 255u);
    EXPECT_EQ(handle(), REC);
    EXPECT_EQ(state(), 0);
    EXPECT_EQ(rd8(c, WORK + 1), 0xAA);  // only the state byte
    EXPECT_EQ(run(L.ENDMOVIE_IsEnd), 0);
}

TEST_F(EndMovieTest, TheEndingRunsFromTheMovieToTheHandBack) {
    start();
    wr16(c, CAM + 32, 0x0140);
    // Pilot flags: other bits stay; characters 0, 4-7, 9, 10 are no guests.
    for (u32 n = 0; n < 11; n++) GlbPilotRec::flags.set(c, GlbPilotRec::at(n), (u16)(0x8040 + n * 2));
    GAME_ModeNow.set(c, 2);
    GAME_ModeNext.set(c, 5);
    GlbMapNo.set(c, 12);
    for (u32 i = 0; i < 3; i++) wr32(c, GlbMapDir.at(i), 0x3F800000);

    frame();  // camera 3, drawn with depth and image cleared
    EXPECT_EQ(log, (std::vector<std::string>{"B3D_CreateCamera", "B3D_GetCamera"}));
    EXPECT_EQ(calls.back().a[0], 3u);
    EXPECT_EQ(rd16(c, CAM + 32), 0x0147);
    EXPECT_EQ(state(), 1);

    log.clear();
    // The frame below the task's own: "not set" bytes keep what was there.
    for (u32 k = 0; k < 0x200; k++) wr8(c, (u32)c->r[R_SP].d[0] - 0x200 + k, 0xEE);
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"FIFO_Reset", "MOVIE_PlayStart"}));
    std::vector<FakeCall> play = calls_to(dll_main_calls.MOVIE_PlayStart.addr);
    ASSERT_EQ(play.size(), 1u);
    EXPECT_EQ((u32)play[0].a[0], 25754u);
    EXPECT_EQ((u32)play[0].a[1], 0u);
    EXPECT_EQ((u32)play[0].a[2], 0u);
    ASSERT_EQ(param.size(), P::SIZE);
    const u8 want[40] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x02, 0xC0, 0x01, 0, 0, 0, 0,
                         1, 0, 0, 0, 0, 0xEE, 0xEE, 0xEE, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xEE, 0xEE, 0xEE};
    for (u32 k = 0; k < P::SIZE; k++) EXPECT_EQ(param[k], want[k]) << k;
    EXPECT_EQ(P::width.get(c, param_addr), 512);
    EXPECT_EQ(P::height.get(c, param_addr), 448);
    EXPECT_EQ(W::slot.get(c, WORK), 2);
    EXPECT_EQ(state(), 2);

    // The movie plays two frames (three polls each), then ends.
    movie_answers = {1, 1, 1, 1, 1, 1, 3};
    frame();
    frame();
    EXPECT_EQ(state(), 2);
    EXPECT_EQ(movie_polls, 6u);
    for (const FakeCall& k : calls_to(dll_main_calls.MOVIE_GetStat.addr)) EXPECT_EQ(k.a[0], 2u);
    EXPECT_FALSE(seen.opened);
    frame();
    EXPECT_EQ(movie_polls, 7u);
    EXPECT_EQ(state(), 3);
    EXPECT_FALSE(seen.opened);
    EXPECT_EQ(GlbMapNo.get(c), 12);  // nothing written until state 3 runs

    log.clear();
    frame();
    EXPECT_EQ(state(), 4);
    // The save screen opened on the ending's state, all of it in place.
    ASSERT_TRUE(seen.opened);
    EXPECT_EQ(seen.place1, 2);
    EXPECT_EQ(seen.place2, 19);
    EXPECT_EQ(seen.map, 487);
    EXPECT_EQ(seen.mode, 4);
    for (u32 n = 0; n < 11; n++) {
        bool guest = n == 1 || n == 2 || n == 3 || n == 8;
        EXPECT_EQ(seen.flags[n], (u16)(0x8040 + n * 2 + (guest ? 1 : 0))) << n;
    }
    const u32 pos[3] = {0xC4ADC000, 0xC2CAC7AE, 0x43A70000};
    for (u32 i = 0; i < 3; i++) {
        EXPECT_EQ(seen.pos[i], pos[i]) << i;
        EXPECT_EQ(seen.dir[i], 0u) << i;
    }
    EXPECT_EQ(GlbMapPos.get(c, 0), -1390.0f);
    EXPECT_EQ(GlbMapPos.get(c, 2), 334.0f);
    EXPECT_EQ(seen.hensu_before, 2u);
    EXPECT_EQ(hensu, (std::vector<std::pair<u32, u32>>{{90, 1}, {6, 333}}));
    EXPECT_EQ(log, (std::vector<std::string>{"EvtSetHensu", "EvtSetHensu", "SL_StartGameDataSave",
                                             "SL_SlotSosaDispOn", "SL_GameDataSavePadOn"}));

    // The save screen runs: mode 4 until it has finished.
    log.clear();
    frame();
    frame();
    EXPECT_EQ(state(), 4);
    EXPECT_EQ(GAME_ModeNow.get(c), 4);
    EXPECT_EQ(log, (std::vector<std::string>{"SL_GetGameDataSaveStat", "SL_GetGameDataSaveStat"}));
    // Any result ends it; the mode becomes 6, the task ends one frame later.
    save_stat = -1;
    log.clear();
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"SL_GetGameDataSaveStat", "SL_EndGameDataSave"}));
    EXPECT_EQ(GAME_ModeNow.get(c), 6);
    EXPECT_EQ(state(), 5);
    EXPECT_EQ(GAME_ModeNext.get(c), 5);
    EXPECT_EQ(run(L.ENDMOVIE_IsEnd), 0);

    log.clear();
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"B3D_DelCamera", "SYS_DelTask"}));
    EXPECT_EQ(calls_to(dll_main_calls.B3D_DelCamera.addr).back().a[0], 3u);
    EXPECT_EQ(calls_to(addr_of::SYS_DelTask).back().a[0], REC);
    EXPECT_EQ(GAME_ModeNext.get(c), 0);
    EXPECT_EQ(handle(), 0u);
    EXPECT_EQ(run(L.ENDMOVIE_IsEnd), 1);
    // The hand-back: map 487 at its position, mode 6, selector 0.
    EXPECT_EQ(GlbMapNo.get(c), 487);
    EXPECT_EQ(GAME_ModeNow.get(c), 6);
}

// Up to three polls a frame: the first ends the wait on 3 (ended, also a
// movie that never started), the second on 4, the third on 0 (free).
TEST_F(EndMovieTest, TheMovieWaitAsksUpToThreeTimesAFrame) {
    struct Case {
        std::vector<u32> answers;
        bool over;
        u32 polls;
    } cases[] = {
        {{3}, true, 1},          {{1, 4}, true, 2},       {{1, 1, 0}, true, 3},    {{1, 1, 3}, false, 3},
        {{0, 1, 1}, false, 3},   {{4, 3, 1}, false, 3},   {{1, 0, 4}, false, 3},   {{0, 4}, true, 2},
        {{4, 1, 0}, true, 3},    {{1, 1, 1}, false, 3},   {{2, 2, 2}, false, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::PrintToString(k.answers));
        W::state.set(c, WORK, 2);
        // The slot is read back as its low byte.
        W::slot.set(c, WORK, 0x7F01);
        wr32(c, REC + 4, WORK);
        movie_answers.assign(k.answers.begin(), k.answers.end());
        size_t from = calls_to(dll_main_calls.MOVIE_GetStat.addr).size();
        movie_polls = 0;
        frame();
        EXPECT_EQ(movie_polls, k.polls);
        EXPECT_EQ(state(), k.over ? 3 : 2);
        std::vector<FakeCall> polls = calls_to(dll_main_calls.MOVIE_GetStat.addr);
        for (size_t i = from; i < polls.size(); i++) EXPECT_EQ(polls[i].a[0], 1u);
    }
}

TEST_F(EndMovieTest, AStateOfSixOrMoreDoesNothing) {
    wr32(c, REC + 4, WORK);
    for (u8 s : {6, 7, 200}) {
        W::state.set(c, WORK, s);
        size_t n = calls.size();
        frame();
        EXPECT_EQ(calls.size(), n) << (int)s;
        EXPECT_EQ(state(), s);
    }
}

// The final save over the host card in a folder of its own: the ending
// opens the save screen (scripted here, as the screen's card-writing step
// is driven by the test) and the image's own copy of the save-file writer
// overwrites an old save, each frame one call of it. The program is killed
// after every call; at the next start every file of the save is either the
// old one or the new one, never missing or cut short.
class FinalSaveTest : public EndMovieTest {
protected:
    static constexpr u32 SAVE_DATA = 0x1C00000, SAVE_DATA_STEP = 0x800;
    static constexpr u32 ICON_DATA = 0x1B00000, IMAGE = 0x1B10000;
    static constexpr u32 ICON_HANDLE = 5, IMAGE_HANDLE = 9;
    static constexpr u32 SLOT = 2;
    SaveLayout saved_save_ = emov_save;
    const SaveLayout& S = emov_save;
    TempDir tmp;

    // The save code's rows in the image: its functions where the fixture put
    // them, its data 0x800 apart (its largest table is 1,152 bytes).
    void SetUp() override {
        std::set<const Off*> fns;
        for (const Off* o : dll_registry_rows(&emov_registry)) fns.insert(o);
        SaveRows& rows = emov_save;
        const SaveRows& fixture_rows = L;
        constexpr size_t n = sizeof(SaveRows) / sizeof(Off);
        Off* mine = reinterpret_cast<Off*>(&rows);
        const Off* theirs = reinterpret_cast<const Off*>(&fixture_rows);
        u32 data = SAVE_DATA;
        for (size_t i = 0; i < n; i++) {
            if (fns.count(&mine[i])) {
                mine[i].off = theirs[i].off;
            } else {
                mine[i].off = data - overlay_fixture::BASE;
                data += SAVE_DATA_STEP;
            }
        }
        EndMovieTest::SetUp();
        if (HasFatalFailure()) return;
        // The save code's bodies of the image live at their rows (they lie
        // outside the image's own stretch, so they are put there as the
        // callees of their addresses); the save screen's entries the ending
        // calls stay scripted.
        std::set<u32> own, scripted;
        for (const FuncTabEntry& e : entries()) own.insert(e.addr);
        for (const Off* o : {&L.SL_StartGameDataSave, &L.SL_SlotSosaDispOn, &L.SL_GameDataSavePadOn,
                             &L.SL_GetGameDataSaveStat, &L.SL_EndGameDataSave, &L.SL_GetSlotWindowNo})
            scripted.insert(o->off);
        for (const FuncTabEntry& e : dll_registry_entries(&emov_registry))
            if (!own.count(e.addr) && !scripted.count(e.addr) && e.size) fake(at_off(e.addr), e.fn, e.name);
        answer(L.SL_GetSlotWindowNo, [](EeCtx* c) { ret(c, SLOT); });
        fake(addr_of::DISC_GetFifoId, [](EeCtx* c) { ret(c, arg(c, 0) + 26000); });
        fake(addr_of::FIFO_GetHandle, [](EeCtx* c) {
            u32 key = arg(c, 0);
            ret(c, key == 0x648A + 26000 ? ICON_HANDLE : key == 0xD837 ? IMAGE_HANDLE : 0xBAD);
        });
        fake(addr_of::FIFO_GetAddress, [](EeCtx* c) {
            u32 id = arg(c, 0);
            ret(c, id == ICON_HANDLE ? ICON_DATA : id == IMAGE_HANDLE ? IMAGE : 0);
        });
        u32 next = MAIN_FAKES + 0x1000;
        main_fake(dll_main_calls.sceCdReadClock, next, "sceCdReadClock", [](EeCtx* c) {
            const u8 clock[8] = {0, 0x42, 0x15, 0x08, 0, 0x20, 0x12, 0x26};
            for (u32 k = 0; k < 8; k++) wr8(c, arg(c, 0) + k, clock[k]);
            ret(c, 1);
        });
        put_texts();
        put_text(GlbPilotRec::at(0), "ARIN");
        put_text(GlbVrekRec::at(0), "GARRET MK2");
        SL_SlotDirRecF::slot.set(c, sv(S.SL_SlotDirRec) + SL_SlotDirRecF::SIZE * SLOT, SLOT);
    }
    void TearDown() override {
        mc_reset();
        unsetenv("QORVEL_MEMCARD");
        emov_save = saved_save_;
        EndMovieTest::TearDown();
    }
    u32 sv(const Off& row) const { return overlay_fixture::BASE + row.off; }
    static u32 at_off(u32 off) { return overlay_fixture::BASE + off; }
    void put_texts() {
        put_text(sv(S.SL_DirPrefix), "/");
        put_text(sv(S.SL_DirStem), "QORVEL-SAVEDATA");
        put_text(sv(S.SL_DirNoFormat), "%02d");
        put_text(sv(S.SL_ListSuffix), "/*");
        put_text(sv(S.SL_IconSysPath1), "/");
        put_text(sv(S.SL_IconSysPath2), "icon.sys");
        put_text(sv(S.SL_IconPath1), "/");
        put_text(sv(S.SL_IconPath2), "qorvel.ico");
        put_text(sv(S.SL_HeaderPath1), "/");
        put_text(sv(S.SL_HeaderPath2), "summary.bin");
        put_text(sv(S.SL_IconMagic), "MAGC");
        put_text(sv(S.SL_IconListName), "list.ico");
        put_text(sv(S.SL_IconCopyName), "copy.ico");
        put_text(sv(S.SL_IconDeleteName), "dele.ico");
        put_text(sv(S.SL_TitleLine1), "QORVEL SAVE   ");
        put_text(sv(S.SL_TitleSlotText), "No.");
        put_text(sv(S.SL_TitleTimeText), " ");
        put_text(sv(S.SL_TitleColonText), ":");
        for (u32 d = 0; d < 10; d++) {
            put_text(SAVE_DATA - 0x100 + 4 * d, std::string(1, (char)('0' + d)));
            wr32(c, sv(S.SL_TitleDigits) + 4 * d, SAVE_DATA - 0x100 + 4 * d);
        }
    }
    // The save's contents: the icon, the image and the play time.
    void contents(u8 fill, u8 hours) {
        for (u32 k = 0; k < 0x6A96; k++) wr8(c, ICON_DATA + k, fill);
        for (u32 k = 0; k < 0xF200; k++) wr8(c, IMAGE + k, fill);
        GlbPlayHour.set(c, hours);
        GlbPlayMin.set(c, 59);
    }
    // A new start: the host card set up again from the folder (files whose
    // rewrite never ended come back), the card layer and the writer from
    // their first steps.
    void restart(const std::string& folder) {
        mc_reset();
        setenv("QORVEL_MEMCARD", folder.c_str(), 1);
        for (u32 a = 0x285BE8; a <= 0x285C08; a += 4) wr32(c, a, 0);
        for (u32 a = 0x3CAB94; a <= 0x3CABAC; a += 4) wr32(c, a, 0);
        wr32(c, sv(S.SL_WriteStep), 0);
        call(c, 0, hle_sceMcInit);
    }
    s32 write_call(u32 mode, s16 place1, s16 place2) {
        return call<s32>(c, 0, sv(S.SL_WriteSaveFiles), mode, (u32)(s32)place1, (u32)(s32)place2);
    }
    // The ending up to its save screen, which keeps its two arguments.
    void ending_to_save_screen() {
        start();
        movie_answers = {3};
        for (int n = 0; n < 5 && state() != 4; n++) frame();
        ASSERT_EQ(state(), 4);
        ASSERT_TRUE(seen.opened);
    }
    // The save's four files as the card holds them.
    std::vector<std::string> files(const std::string& folder) {
        std::string d = "/QORVEL-SAVEDATA0" + std::to_string(SLOT);
        std::vector<std::string> out;
        for (const char* f : {"/icon.sys", "/qorvel.ico", "/QORVEL-SAVEDATA02", "/summary.bin"}) {
            std::string p = folder + d + f;
            out.push_back(std::filesystem::is_regular_file(p) ? read_file(p) : std::string("(missing)"));
        }
        return out;
    }
};

TEST_F(FinalSaveTest, AFinalSaveKilledAfterAnyCallLeavesTheOldOrTheNewSave) {
    namespace fs = std::filesystem;
    const std::string old_card = tmp / "old";
    restart(old_card);
    contents('O', 7);
    s32 r = 0;
    for (int n = 0; n < 3000 && r == 0; n++) r = write_call(0, 1, 1);
    ASSERT_EQ(r, 1);
    mc_reset();
    const std::vector<std::string> old_files = files(old_card);

    // The whole overwrite once: its calls, and the new save's files.
    std::vector<u32> steps;  // the writer's step after each call
    auto overwrite = [&](const std::string& card, int calls) {
        fs::copy(old_card, card, fs::copy_options::recursive);
        restart(card);
        contents('N', 120);  // the title shows 99:59
        ending_to_save_screen();
        s32 got = 0;
        int made = 0;
        steps.clear();
        while (made < calls && got == 0) {
            frame();  // the ending waits on the screen
            got = write_call(1, seen.place1, seen.place2);
            steps.push_back(rd32(c, sv(S.SL_WriteStep)));
            made++;
        }
        EXPECT_EQ(state(), 4);
        return std::pair<s32, int>{got, made};
    };
    auto [done, total] = overwrite(tmp / "whole", 100000);
    const std::vector<u32> whole_steps = steps;
    ASSERT_EQ(done, 1);
    mc_reset();
    const std::vector<std::string> new_files = files(tmp / "whole");
    for (int f = 0; f < 4; f++) ASSERT_NE(new_files[f], old_files[f]) << f;
    EXPECT_NE(new_files[0].find("99:59"), std::string::npos);
    const std::string& header = new_files[3];
    u32 p2 = SL_SlotInfoF::place2.off;
    EXPECT_EQ((u8)header[SL_SlotInfoF::place1.off], 2);
    EXPECT_EQ((u8)header[p2] | (u8)header[p2 + 1] << 8, 19);
    EXPECT_EQ(new_files[2], std::string(0xF200, 'N'));

    // Killed after each step of the writer, and inside each file's write
    // (its fifth call: part of the file on the card).
    std::set<u32> killed_inside;
    for (int kill = 1; kill < total; kill++) {
        // The writer's step after call `kill`: just entered, or five calls in.
        u32 step = whole_steps[kill - 1];
        bool stepped = kill == 1 || whole_steps[kill - 2] != step;
        bool inside = kill >= 5 && whole_steps[kill - 5] == step && (kill == 5 || whole_steps[kill - 6] != step);
        if (!stepped && !inside) continue;
        if (inside) killed_inside.insert(step);
        SCOPED_TRACE("killed after call " + std::to_string(kill) + " of " + std::to_string(total));
        std::string card = tmp / ("k" + std::to_string(kill));
        auto [got, made] = overwrite(card, kill);
        ASSERT_EQ(got, 0);
        ASSERT_EQ(made, kill);
        restart(card);
        mc_reset();
        std::vector<std::string> now = files(card);
        for (int f = 0; f < 4; f++)
            ASSERT_TRUE(now[f] == old_files[f] || now[f] == new_files[f]) << "file " << f << ": " << now[f].size();
        fs::remove_all(card);
        fs::remove_all(card + ".kept");
    }
    for (u32 write_step : {11u, 14u, 17u, 20u}) EXPECT_TRUE(killed_inside.count(write_step)) << write_step;
}

// The slot list shows 16 save directories; a final save made as a new save
// into a slot it showed empty, where the card holds a save it did not
// show, replaces nothing of it.
TEST_F(FinalSaveTest, AFinalSaveNeverReplacesASaveTheListingHid) {
    const std::string card = tmp / "hidden";
    restart(card);
    contents('O', 7);
    s32 r = 0;
    for (int n = 0; n < 3000 && r == 0; n++) r = write_call(0, 1, 1);
    ASSERT_EQ(r, 1);
    mc_reset();
    const std::vector<std::string> before = files(card);

    restart(card);
    contents('N', 9);
    ending_to_save_screen();
    r = 0;
    for (int n = 0; n < 3000 && r == 0; n++) frame(), r = write_call(0, seen.place1, seen.place2);
    EXPECT_EQ(r, -1);
    mc_reset();
    EXPECT_EQ(files(card), before);
}

}  // namespace
