/*
 * Checks the routines that the map uses around an area: finding its record, reading its two files,
 * radar data, reverb, the location record and the loaders. Each test writes small tables or fakes
 * into the emulated memory, runs one routine or a start, wait and delete sequence, and compares
 * results, work fields and logged calls. The work record carries the state between the calls of a
 * sequence, such as request numbers and arrival bits, so the order of the runs within a test
 * matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/fmap/screen_effects/seff.h"
#include "game/fmap/map_states/map_state_records.h"
#include "game/main/core/glb_data.h"
#include "support/game/fmap/map_states/map_state_fixture.h"

namespace {
using W = CMMF_MainWork;

class MapAreaTest : public MapStateFixture {
protected:
    // Area record `row` of the table of `kind`: its files A and B.
    u32 area_rec(const Off& table, u32 row, s16 a, s16 b) {
        // Rows count from 0 and area numbers from 1, so row 0 belongs to area 1.
        u32 rec = at(table) + CMMF_AreaRec::SIZE * row;
        CMMF_AreaRec::file_a.set(c, rec, a);
        CMMF_AreaRec::file_b.set(c, rec, b);
        return rec;
    }
    // What a stop that `f` runs into logs; empty when it does not stop.
    std::string stop_text(const std::function<void()>& f) {
        // The capture has to be ended on both ways out, since the test library allows one stderr
        // capture at a time. Without a stop the text is dropped and the result is empty, so a
        // search for a file name in it fails.
        testing::internal::CaptureStderr();
        try {
            f();
        } catch (const GameStop&) {
            return testing::internal::GetCapturedStderr();
        }
        testing::internal::GetCapturedStderr();
        return {};
    }
    // Every function address the fakes saw, in order.
    std::vector<u32> called() const {
        std::vector<u32> out;
        for (const FakeCall& k : calls) out.push_back(k.addr);
        return out;
    }
};

TEST_F(MapAreaTest, TheAreaRecordIsTheRowOfTheKindsTableAndAnAreaBeyondItStops) {
    // Row counts of the three tables, one for each kind. They set the last valid area: 2 for
    // fields, 14 for towns and 27 for dungeons.
    fmap_map_state.CMMF_FieldAreaTbl_rows.off = 2;
    fmap_map_state.CMMF_TownAreaTbl_rows.off = 14;
    fmap_map_state.CMMF_DungeonAreaTbl_rows.off = 27;
    struct Case {
        u32 kind;
        u16 area;
        const Off* table;
    } ok[] = {{0, 2, &M.CMMF_FieldAreaTbl},
              {1, 14, &M.CMMF_TownAreaTbl},
              {2, 1, &M.CMMF_DungeonAreaTbl},
              {7, 27, &M.CMMF_DungeonAreaTbl}};
    for (const Case& k : ok) {
        map_area(k.area, 1, (u16)k.kind);
        // Records are 16 bytes and areas start at 1: town area 14 is row 13, 208 bytes into its
        // table. Kind 7 shows that a kind other than 0 and 1 takes the dungeon table.
        EXPECT_EQ((u32)run(M.CMMF_GetAreaRec, {k.kind}), at(*k.table) + 16 * (k.area - 1u)) << k.kind;
        EXPECT_EQ(run(M.CMMF_GetAreaIndex), k.area - 1);
    }
    // One area past the end of each table, and area 0, which would be row -1.
    for (auto [kind, area] : {std::pair<u32, u16>{0, 3}, {1, 15}, {2, 28}, {2, 0}}) {
        map_area(area, 1, (u16)kind);
        EXPECT_THROW(run(M.CMMF_GetAreaRec, {kind}), GameStop) << kind << " " << area;
    }
}

TEST_F(MapAreaTest, AreaFilesAreQueuedOnceRetriedWhileBusyAndWaitedFor) {
    u32 rec = area_rec(M.CMMF_FieldAreaTbl, 0, 300, 301);
    fake(at(M.CMMF_GetAreaRec), [&](EeCtx* c) { ret(c, rec); });
    // Each register call takes one answer off the front, so a list must hold as many answers as
    // the next run makes calls. -1 means busy, and other answers here are request numbers.
    std::vector<s32> answers;  // of the register call, in turn
    fake(addr_of::_DISC_RegistReadFile, [&](EeCtx* c) {
        s32 r = answers.front();
        answers.erase(answers.begin());
        ret(c, r);
    });
    fake(at(M.EvtScene_SetSceneAdr));
    u32 w = main_work();
    W::read_a.set(c, w, -1), W::read_b.set(c, w, -1);
    W::area_file_a.set(c, w, -1), W::area_file_b.set(c, w, -1);

    // A single answer also shows that B is not asked for while A is still unqueued.
    answers = {-1};  // every request busy: A stays unqueued
    EXPECT_EQ(run(M.CMMF_AreaFileReadStart, {w, 0}), 0);
    EXPECT_EQ(W::read_a.get(c, w), -1);
    answers = {3, -1};  // A queued, B busy
    EXPECT_EQ(run(M.CMMF_AreaFileReadStart, {w, 0}), 0);
    answers = {7};  // only B is asked for again
    EXPECT_EQ(run(M.CMMF_AreaFileReadStart, {w, 0}), 1);
    // The four calls in order: A busy, A queued as 3, B busy, B queued as 7. Index 1 and 3 are
    // therefore the successful ones.
    auto regs = calls_to(addr_of::_DISC_RegistReadFile);
    ASSERT_EQ(regs.size(), 4u);
    EXPECT_EQ(regs[1].a[0], 300u);
    EXPECT_EQ(regs[1].a[1], 4u);
    EXPECT_EQ((u32)regs[1].a[2], at(M.CMMF_AreaFileBufA));
    EXPECT_EQ(regs[3].a[0], 301u);
    EXPECT_EQ((u32)regs[3].a[2], at(M.CMMF_AreaFileBufB));
    EXPECT_EQ(W::read_a.get(c, w), 3);
    EXPECT_EQ(W::read_b.get(c, w), 7);
    EXPECT_EQ(W::area_file_a.get(c, w), 300);
    EXPECT_EQ(W::area_file_b.get(c, w), 301);

    s32 end_a = 0, end_b = 0;
    // The request number tells the files apart: 3 is A's from the register call above, and the
    // other one is B's.
    fake(addr_of::DISC_ReadEndChk, [&](EeCtx* c) { ret(c, arg<s32>(c, 0) == 3 ? end_a : end_b); });
    EXPECT_EQ(run(M.CMMF_AreaFileReadWait, {w}), 0);
    end_a = 1;
    EXPECT_EQ(run(M.CMMF_AreaFileReadWait, {w}), 0);
    // Bit 0x1 marks A as arrived and 0x2 marks B. The wait answers 1 once both are set.
    EXPECT_EQ(W::area_file_flags.get(c, w), 1);
    end_a = 0, end_b = 1;  // A is not asked again once arrived
    EXPECT_EQ(run(M.CMMF_AreaFileReadWait, {w}), 1);
    // A further wait after the end still answers 1, and the scene count below shows that it does
    // not hand the buffer over again.
    EXPECT_EQ(run(M.CMMF_AreaFileReadWait, {w}), 1);
    EXPECT_EQ(W::area_file_flags.get(c, w), 3);
    auto scene = calls_to(at(M.EvtScene_SetSceneAdr));
    ASSERT_EQ(scene.size(), 1u);
    EXPECT_EQ((u32)scene[0].a[0], at(M.CMMF_AreaFileBufB));
}

TEST_F(MapAreaTest, AnAreaWithoutFileANeitherReadsNorHandsOverTheScene) {
    // File A is -1, meaning none, while B has a valid number. The pair depends on A, so B is not
    // read either.
    u32 rec = area_rec(M.CMMF_FieldAreaTbl, 0, -1, 301);
    fake(at(M.CMMF_GetAreaRec), [&](EeCtx* c) { ret(c, rec); });
    fake(addr_of::_DISC_RegistReadFile, [](EeCtx* c) { ret(c, 0); });
    fake(at(M.EvtScene_SetSceneAdr));
    u32 w = main_work();
    W::read_b.set(c, w, -1);
    // Answers 1 at once, because there is nothing to queue. The wait below must also be over at
    // once, or the area change would hang on a read that was not requested.
    EXPECT_EQ(run(M.CMMF_AreaFileReadStart, {w, 0}), 1);
    EXPECT_EQ(W::read_a.get(c, w), -1);
    EXPECT_EQ(run(M.CMMF_AreaFileReadWait, {w}), 1);
    EXPECT_TRUE(calls_to(addr_of::_DISC_RegistReadFile).empty());
    EXPECT_TRUE(calls_to(at(M.EvtScene_SetSceneAdr)).empty());
}

TEST_F(MapAreaTest, ABadFileOrAFailedReadStopsTheGameNamingTheFile) {
    u32 rec = area_rec(M.CMMF_FieldAreaTbl, 0, 300, 301);
    fake(at(M.CMMF_GetAreaRec), [&](EeCtx* c) { ret(c, rec); });
    // -2 is a failure, unlike the -1 of a busy drive, which is simply tried again on a later call.
    fake(addr_of::_DISC_RegistReadFile, [](EeCtx* c) { ret(c, -2); });
    u32 w = main_work();
    W::read_a.set(c, w, -1);
    EXPECT_NE(stop_text([&] { run(M.CMMF_AreaFileReadStart, {w, 0}); }).find("area file A 300"), std::string::npos);
    // For the end check both negative answers are failures; 0 is the one that means not yet. The
    // fields are written again for each answer so that A counts as queued and not yet arrived.
    for (s32 answer : {-1, -2}) {
        W::read_a.set(c, w, 4), W::area_file_a.set(c, w, 300), W::area_file_flags.set(c, w, 0);
        fake(addr_of::DISC_ReadEndChk, [=](EeCtx* c) { ret(c, answer); });
        EXPECT_NE(stop_text([&] { run(M.CMMF_AreaFileReadWait, {w}); }).find("area file A 300"), std::string::npos)
            << answer;
    }
}

TEST_F(MapAreaTest, RadarDataIsRegisteredOnceAndOnlyForFieldsAndTheFirstDungeonAreas) {
    s32 check = 0;
    fake(at(M.ENCRADAR_RegistCheck), [&](EeCtx* c) { ret(c, check); });
    fake(at(M.ENCRADAR_RegistData)), fake(at(M.ENCRADAR_DelData));
    struct Case {
        u16 area, kind;
        bool regist;
    } cases[] = {{1, 0, true}, {27, 2, true}, {28, 2, false}, {3, 1, false}};
    // Area 27 is the last dungeon area with radar data and 28 the first without. Towns have none.
    for (const Case& k : cases) {
        calls.clear();
        map_area(k.area, 1, k.kind);
        u32 w = main_work();
        EXPECT_EQ(run(M.CMMF_RadarDataRegist, {w}), 1);
        // The second call finds flag 0x20000 set and registers nothing more, yet still answers 1.
        EXPECT_EQ(run(M.CMMF_RadarDataRegist, {w}), 1);
        EXPECT_EQ(calls_to(at(M.ENCRADAR_RegistData)).size(), k.regist ? 1u : 0u) << k.area << " " << k.kind;
        check = 0;
        // Where nothing was registered the wait is over at once, even though the check answers 0.
        EXPECT_EQ(run(M.CMMF_RadarDataWait, {w}), k.regist ? 0 : 1);
        check = 1;
        EXPECT_EQ(run(M.CMMF_RadarDataWait, {w}), 1);
        EXPECT_EQ(run(M.CMMF_RadarDataDel, {w}), 1);
        EXPECT_EQ(calls_to(at(M.ENCRADAR_DelData)).size(), k.regist ? 1u : 0u);
        // The flag is still set after the delete.
        EXPECT_EQ(W::flags.get(c, w), k.regist ? 0x20000u : 0u);
    }
}

TEST_F(MapAreaTest, ReverbOfDungeonMapsFromTheirRowOthersDry) {
    u32 list = TEST_DATA;
    put(list, {5, 9, 2});
    // Each row is a list address and a count. All 27 rows point at the same list, so it is the
    // count of 0 that keeps the other areas without reverb. Row 3, with three entries, is area 4.
    for (u32 a = 0; a < 27; a++) put_words(at(M.CMMF_ReverbTbl) + 8 * a, {list, a == 3 ? 3u : 0u});
    struct Case {
        u32 kind;
        u16 area, no;
        s32 result, mode;  // mode -1: the reverb is left alone
    } cases[] = {{2, 4, 2, 1, 9}, {2, 4, 3, 1, 2}, {2, 4, 4, 0, -1}, {2, 5, 1, 0, -1},
                 {2, 28, 1, 0, -1}, {0, 1, 1, 0, 0}, {1, 4, 2, 0, 0}};
    for (const Case& k : cases) {
        calls.clear();
        map_area(k.area, k.no, (u16)k.kind);
        // Map numbers count from 1: map 2 of area 4 takes the second entry, 9, and map 4 lies past
        // the three entries. Area 28 lies past the table. In those cases the answer is 0 and no
        // effect is set, while fields and towns answer 0 but set mode 0.
        EXPECT_EQ(run(M.CMMF_SetAreaReverb, {k.kind}), k.result) << k.area << " " << k.no;
        auto set = calls_to(dll_main_calls.SND_SetEffect.addr);
        ASSERT_EQ(set.size(), k.mode < 0 ? 0u : 1u) << k.area << " " << k.no;
        if (k.mode >= 0) EXPECT_EQ(set[0].a[0], (u64)k.mode);
    }
}

TEST_F(MapAreaTest, TheLocationRecordCopiesTheLocationBlock) {
    u32 rec = TEST_DATA;
    // The upper half of the second word lies at offset 6, between the entrance and the position.
    // The mark there must survive, as the routine does not write it.
    put_words(rec, {0, 0xABCD0000});
    GlbMapNo.set(c, 412);
    // 0xFFFF reads back as -1 from the record's signed field.
    GlbMapEntryNo.set(c, 0xFFFF);
    // Six different bit patterns, so that a swapped or skipped word would show. They are compared
    // as words, not as floats, to check an exact copy.
    for (u32 i = 0; i < 6; i++) wr32(c, GlbMapPos.addr + 4 * i, 0x3F800000 + i);
    run(M.CMMF_MakeLocationRec, {rec, 2});
    EXPECT_EQ(CMMF_LocationRec::kind.get(c, rec), 2);
    EXPECT_EQ(CMMF_LocationRec::map_no.get(c, rec), 412);
    EXPECT_EQ(CMMF_LocationRec::entrance.get(c, rec), -1);
    EXPECT_EQ(rd16(c, rec + 6), 0xABCD);
    for (u32 i = 0; i < 6; i++) EXPECT_EQ(rd32(c, rec + 8 + 4 * i), 0x3F800000 + i);
}

TEST_F(MapAreaTest, TownsOpenAndCloseNoBattleLoaders) {
    for (u32 kind : {0u, 1u, 2u}) {
        wr32(c, at(M.CMMF_MapKind), kind);
        for (u32 a :
             {addr_of::SLC_InitLoadBg, addr_of::SLC_InitLoadCamera, addr_of::LDVREK_TaskStart, addr_of::LDBA_TaskStart,
              addr_of::LDBE_TaskStart, addr_of::LDVREK_TaskClose, addr_of::LDBA_TaskClose, addr_of::LDBE_TaskClose})
            fake(a);
        fake(at(M.FMAP_sakiyomi_open)), fake(at(M.SMENU_LoadInit));
        // The log is cleared before each half, so each list below holds the calls of one routine
        // alone.
        calls.clear();
        run(M.CMMF_LoaderOpen);
        // The whole list is compared, so the order counts and an extra logged call fails too. Kind
        // 1, the town, lacks the last two starts.
        std::vector<u32> open = {at(M.FMAP_sakiyomi_open), addr_of::SLC_InitLoadBg, addr_of::SLC_InitLoadCamera,
                                 at(M.SMENU_LoadInit), addr_of::LDVREK_TaskStart};
        if (kind != 1) open.insert(open.end(), {addr_of::LDBA_TaskStart, addr_of::LDBE_TaskStart});
        EXPECT_EQ(called(), open) << kind;
        for (const FakeCall& k : calls_to(addr_of::LDVREK_TaskStart)) EXPECT_EQ(k.a[0], 255u);
        calls.clear();
        run(M.CMMF_LoaderClose);
        // Closing ends just the loader tasks; the other open calls have no counterpart here.
        std::vector<u32> close = {addr_of::LDVREK_TaskClose};
        if (kind != 1) close.insert(close.end(), {addr_of::LDBA_TaskClose, addr_of::LDBE_TaskClose});
        EXPECT_EQ(called(), close) << kind;
    }
}

}  // namespace
