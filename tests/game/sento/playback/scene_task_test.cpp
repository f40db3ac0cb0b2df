// The presentation scene task on the landed task list: its phases and
// services frame by frame, the pause, and the end phase's releases per unit
// class.
#include <string>
#include <vector>

#include "game/sento/stage/stage_access.h"
#include "support/game/sento/playback/playback_fixture.h"

namespace {
class SceneTaskTest : public PlaybackFixture {
protected:
    u32 task = 0, w = 0;
    u8 play_main_status = 2;  // the action state the faked sequencer leaves

    void SetUp() override {
        PlaybackFixture::SetUp();
        if (HasFatalFailure()) return;
        for (const Off* row : {&S.SEF_Init, &S.SES_InitSceneUnits, &S.SES_CursorMain, &S.SEF_Main,
                               &S.SES_MotionAnimMain, &S.SES_ModelRotateMain, &S.SES_ModelFadeMain,
                               &S.SES_SoundReqMain, &S.SES_BlurReqMain, &S.SEF_FuncDelete,
                               &S.SEF_WeaponEraseCustomVREK})
            fake(fn(*row), {}, row->name);
        fake(fn(S.SES_PlayMain), [this](EeCtx* c) { SesSceneWork::status.set(c, arg(c, 0), play_main_status); },
             "SES_PlayMain");
        for (u32 a : {addr_of::B3D_DelTexture, addr_of::LDBA_RemoveBtlAnm, addr_of::LDBE_OpenBtlEff,
                      addr_of::LDVREK_ClearPartsInfo})
            fake(a);
        task = call<u32>(c, 0, addr_of::SYS_RgstTask, fn(S.SES_SceneTask), 14u, 0u);
        w = ld<u32>(c, task + 4);
        for (u32 k = 0; k < 14; k++) wr8(c, w + k, 0);
        SesSceneWork::finished.set(c, w, 1);
        // No unit, no special type, no light filter, no loaded animation.
        for (u32 u = 0; u < 11; u++) {
            u32 r = unit(u);
            SesUnitRec::model.set(c, r, -1);
            for (u32 i = 0; i < 16; i++) {
                SesUnitRec::texFile.set(c, r, i, -1);
                SesUnitRec::modelFile.set(c, r, i, -1);
            }
            for (u32 k = 3; k < 6; k++) wr8(c, motion(u) + k, 0xFF);
        }
        wr32(c, at(S.SesLFilterPrim), (u32)-1);
        for (u32 e = 0; e < 70; e++) wr16(c, at(S.SesAnimSlotTbl) + 4 * e + 2, 0xFFFF);
        put_file(15959, {1, 2, 3, 4});
        calls.clear();
    }
    static u32 unit(u32 u) { return at(S.SesUnitTbl) + SesUnitRec::SIZE * u; }
    static u32 motion(u32 u) { return at(S.SesMotionTbl) + SesMotionRec::SIZE * u; }

    // The calls that reached the fakes, by name, with their first argument
    // (and the second where it matters).
    std::vector<std::string> log() const {
        std::vector<std::string> out;
        auto name = [](u32 a) -> std::string {
            struct N {
                u32 a;
                const char* n;
            };
            const N names[] = {
                {fn(S.SEF_Init), "SEF_Init"},
                {fn(S.SES_InitSceneUnits), "InitSceneUnits"},
                {fn(S.SES_PlayMain), "PlayMain"},
                {fn(S.SES_CursorMain), "CursorMain"},
                {fn(S.SEF_Main), "SEF_Main"},
                {fn(S.SES_MotionAnimMain), "MotionAnim"},
                {fn(S.SES_ModelRotateMain), "Rotate"},
                {fn(S.SES_ModelFadeMain), "Fade"},
                {fn(S.SES_SoundReqMain), "Sound"},
                {fn(S.SES_BlurReqMain), "Blur"},
                {fn(S.SEF_FuncDelete), "FuncDelete"},
                {fn(S.SEF_WeaponEraseCustomVREK), "WeaponErase"},
                {fn(S.SES_GetEnemyModelKind), "EnemyModelKind"},
                {fn(S.SES_KakutoFileLoadCheck), "KakutoCheck"},
                {main_call(&DllMainCalls::B3D_DelModel), "DelModel"},
                {main_call(&DllMainCalls::B3D_DelTextureDictionary), "DelDict"},
                {main_call(&DllMainCalls::B3D_RemoveChildModel), "RemoveChild"},
                {main_call(&DllMainCalls::B3D_RemoveGeometry), "RemoveGeometry"},
                {main_call(&DllMainCalls::B3D_DelAnimation), "DelAnimation"},
                {main_call(&DllMainCalls::FIFO_UnLockMemory), "UnLock"},
                {addr_of::FIFO_OpenMemory, "Open"},
                {addr_of::B3D_DelTexture, "DelTexture"},
                {addr_of::LDBA_RemoveBtlAnm, "RemoveBtlAnm"},
                {addr_of::LDBE_OpenBtlEff, "OpenBtlEff"},
                {addr_of::LDVREK_ClearPartsInfo, "ClearPartsInfo"},
                {addr_of::B3D_UnLink2DDrawPrim, "UnLinkPrim"},
            };
            for (const N& n : names)
                if (n.a == a) return n.n;
            return "";
        };
        for (const FakeCall& f : calls) {
            std::string n = name(f.addr);
            if (n.empty()) continue;
            bool two = n == "RemoveGeometry" || n == "WeaponErase";
            bool none = n == "RemoveBtlAnm" || n == "OpenBtlEff" || n == "SEF_Init" || n == "InitSceneUnits" ||
                        n == "CursorMain" || n == "SEF_Main" || n == "MotionAnim" || n == "Rotate" ||
                        n == "Fade" || n == "Sound" || n == "Blur";
            if (!none) n += " " + std::to_string((s32)f.a[0]);
            if (two) n += " " + std::to_string((s32)f.a[1]);
            out.push_back(n);
        }
        return out;
    }
    using Log = std::vector<std::string>;
    static inline const Log SERVICES = {"SEF_Main", "MotionAnim", "Rotate", "Fade", "Sound", "Blur"};
    static Log cat(Log a, const Log& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
    u8 phase() const { return SesSceneWork::state.get(c, w); }
};

TEST_F(SceneTaskTest, PhasesServeAStartGivenDuringSetUpOnTheNextFrame) {
    SesSceneWork::request.set(c, w, 1);  // asked before the first frame
    struct Frame {
        u8 request_before;  // 0xFF: left as it is
        Log expected;
        u8 phase, request, finished;
    };
    const Frame frames[] = {
        {0xFF, cat({"SEF_Init", "InitSceneUnits"}, SERVICES), 1, 1, 1},
        {0xFF, cat({"PlayMain " + std::to_string(w)}, SERVICES), 2, 1, 0},
        {0xFF, cat({"PlayMain " + std::to_string(w)}, SERVICES), 2, 2, 0},
        {0, SERVICES, 1, 0, 0},  // stopped: nothing unwound, the services go on
        {0xFF, SERVICES, 1, 0, 0},
    };
    for (const Frame& f : frames) {
        if (f.request_before != 0xFF) SesSceneWork::request.set(c, w, f.request_before);
        calls.clear();
        frame();
        EXPECT_EQ(log(), f.expected);
        EXPECT_EQ(phase(), f.phase);
        EXPECT_EQ(SesSceneWork::request.get(c, w), f.request);
        EXPECT_EQ(SesSceneWork::finished.get(c, w), f.finished);
    }
}

TEST_F(SceneTaskTest, TheLastStepSetsFinishedAndAStopAndStartInOneFrameRestarts) {
    SesSceneWork::state.set(c, w, 2);
    SesSceneWork::request.set(c, w, 2);
    play_main_status = 4;
    frame();
    EXPECT_EQ(SesSceneWork::finished.get(c, w), 1);
    EXPECT_EQ(phase(), 2);
    // Stop then start before the task runs: only the start is seen.
    SesSceneWork::request.set(c, w, 0);
    SesSceneWork::request.set(c, w, 1);
    play_main_status = 1;
    calls.clear();
    frame();
    EXPECT_EQ(calls_to(fn(S.SES_PlayMain)).size(), 1u);
    EXPECT_EQ(SesSceneWork::request.get(c, w), 2);
    EXPECT_EQ(SesSceneWork::finished.get(c, w), 1);  // only a start from idle clears it
}

TEST_F(SceneTaskTest, PauseFreezesTheServicesButNotThePhasesAndTheCursorNeedsExactlyOne) {
    wr8(c, at(S.SesScenePauseFlag), 1);
    SesSceneWork::cursor.set(c, w, 1);
    SesSceneWork::request.set(c, w, 1);
    frame();
    frame();
    EXPECT_EQ(log(), (Log{"SEF_Init", "InitSceneUnits", "PlayMain " + std::to_string(w)}));
    EXPECT_EQ(phase(), 2);

    wr8(c, at(S.SesScenePauseFlag), 0);
    for (u8 cursor : {1, 2}) {
        SesSceneWork::cursor.set(c, w, cursor);
        calls.clear();
        frame();
        Log expected = cat({"PlayMain " + std::to_string(w)}, SERVICES);
        if (cursor == 1) expected.insert(expected.begin() + 1, "CursorMain");
        EXPECT_EQ(log(), expected) << (int)cursor;
    }
}

// The end phase over a player of the front line (unit 0), an escort (4),
// an enemy with a melee hand weapon (7), an enemy of model class 2 (8) and
// a unit without a model (2) whose markers are still released.
class SceneEndTest : public SceneTaskTest {
protected:
    void SetUp() override {
        SceneTaskTest::SetUp();
        if (HasFatalFailure()) return;
        fake(fn(S.SES_GetEnemyModelKind), [](EeCtx* c) { ret(c, arg<u8>(c, 0) == 8 ? 2 : 0); }, "kind");
        fake(fn(S.SES_KakutoFileLoadCheck), [](EeCtx* c) { ret(c, arg<u16>(c, 0) == 600 ? 1 : 0); }, "kakuto");
        // Body types: 10 (one motion model, k = 1) for the players, 20 (k = 0
        // and 2) for enemy 7, 300 (k = 0) for enemy 8.
        wr8(c, at(S.SesMotionModelTbl) + 3 * 10 + 1, 1);
        wr8(c, at(S.SesMotionModelTbl) + 3 * 20 + 0, 1);
        wr8(c, at(S.SesMotionModelTbl) + 3 * 20 + 2, 1);
        wr8(c, at(S.SesMotionModelTbl268) + 3 * (300 - 268) + 0, 1);

        party(0, 0, 2);
        party(4, 1, 3);
        for (u8 ch : {2, 3}) {
            u32 v = GlbVrekRec::at(ch);
            for (u32 i = 0; i < 6; i++) wr16(c, v + 34 + 4 * i, 0xFFFF);
            wr16(c, v + 34 + 4 * 2, 0);                 // entry 2 in the hand
            wr16(c, v + 34 + 4 * 2 + 2, ch == 2 ? 600 : 601);  // only unit 0's needs the melee file
            GlbVrekRec::parts.set(c, v, 0, 10);
        }
        enemy(1, 40, 1000, 5);
        enemy(2, 41, 1000, 6);
        for (u16 vn : {5, 6}) {
            u32 v = GlbEnemyVrekRec::at(vn);
            for (u32 i = 0; i < 6; i++) wr16(c, v + 34 + 4 * i, 0xFFFF);
            wr16(c, v + 34 + 4 * 1, 0);
            wr16(c, v + 34 + 4 * 1 + 2, 600);
            GlbEnemyVrekRec::parts.set(c, v, 0, vn == 5 ? 20 : 300);
        }
        for (u32 u : {0u, 4u, 7u, 8u}) {
            u32 r = unit(u);
            SesUnitRec::model.set(c, r, (s32)(100 + u));
            SesUnitRec::modelFile.set(c, r, 0, 1);
            SesUnitRec::texFile.set(c, r, 0, 1);
            SesUnitRec::texSlot.set(c, r, 0, (s32)(200 + u));
            SesUnitRec::modelSlot.set(c, r, 7, (s32)(300 + u));  // the weapon of entry 1
            SesUnitRec::texSlot.set(c, r, 7, (s32)(310 + u));
            SesUnitRec::modelSlot.set(c, r, 8, (s32)(320 + u));  // the weapon of entry 2
            wr32(c, at(S.SesUnitCommonModelSlot) + 4 * u, 93 + u);
            wr32(c, at(S.SesUnitCommonTexDictSlot) + 4 * u, 254 + u);
            u32 h = at(S.SesUnitMotionModelTbl) + 3 * u;
            wr8(c, h + 0, u == 7 ? 0 : 1);
            wr8(c, h + 2, 3);
        }
        SesUnitRec::texFile.set(c, unit(7), 7, 55);
        // Unit 0 has all three extra part files: its added geometry goes.
        for (u32 e : {1u, 2u, 3u}) SesUnitRec::modelFile.set(c, unit(0), e, 1);
        wr8(c, motion(2) + 4, 9);
        wr8(c, motion(7) + 3, 11);
        // Special type row 1 is loaded, for enemy 7.
        put(at(S.SesSpecialModelRec), {0xFF, 0xFF, 0, 0xFF, 20, 0, 1, 7});
        put_words(at(S.SesCommonTexSlot), {165, 166, 167, 168});
        wr16(c, at(S.SesAnimSlotTbl) + 4 * (25 - 3) + 2, 7);
        wr16(c, at(S.SesAnimSlotTbl) + 4 * (72 - 3) + 2, 8);
        wr16(c, at(S.SesAnimSlotTbl) + 4 * (24 - 3) + 2, 9);  // slot 24 is the battle animations' to free
        wr32(c, at(S.SesLFilterPrim), 1508);
        call(c, 0, addr_of::B3D_Link2DDrawPrim, 1508);
        SesSceneWork::state.set(c, w, 3);
        calls.clear();
    }
};

TEST_F(SceneEndTest, ReleasesEachUnitByItsClassThenTheSharedSlotsAndEndsTheTask) {
    u32 block = key_block[15959 + FIFO_KEY_BASE];
    frame();
    const Log expected = {
        // Unit 0: the hand weapon, motion model k = 1 (first set joined),
        // added geometry, the body, the part dictionaries, the parts info.
        "KakutoCheck 600", "WeaponErase 0 0", "DelModel 320",
        "RemoveChild 4", "DelModel 4", "DelModel 7", "DelDict 16", "DelDict 19",
        "RemoveGeometry 100 -1", "DelModel 100", "DelDict 200", "ClearPartsInfo 1",
        "DelModel 93", "DelDict 254",
        "FuncDelete 9",  // unit 2: no model, its marker still goes
        // Unit 4: a hand weapon that needs no melee file stays; no parts info.
        "KakutoCheck 601", "RemoveChild 51", "DelModel 51", "DelModel 54", "DelDict 104", "DelDict 107",
        "DelModel 104", "DelDict 204", "DelModel 97", "DelDict 258",
        // Unit 7: motion models k = 0 and 2 (second set joined, both sets of
        // a type below 268), its hand weapon's model and dictionary, geometry.
        "RemoveChild 72", "DelModel 69", "DelModel 72", "RemoveChild 73", "DelModel 70", "DelModel 73",
        "EnemyModelKind 7", "KakutoCheck 600", "WeaponErase 7 0", "DelModel 307", "DelDict 317",
        "RemoveGeometry 107 -1", "DelModel 107", "DelModel 100", "DelDict 261", "FuncDelete 11",
        // Unit 8, class 2: motion model k = 0 of type 300 (one set), the
        // body only.
        "RemoveChild 75", "DelModel 75", "EnemyModelKind 8", "DelModel 108", "DelModel 101", "DelDict 262",
        // The special type of unit 7: its part dictionaries, then k = 0, 2.
        "DelDict 207", "DelDict 170", "DelDict 173", "DelDict 171", "DelDict 174",
        "DelTexture 165", "DelTexture 166", "DelTexture 167", "DelTexture 168",
        "RemoveBtlAnm", "OpenBtlEff", "DelAnimation 25", "DelAnimation 72",
        "UnLock " + std::to_string(block), "Open " + std::to_string(block), "UnLinkPrim 1508",
    };
    EXPECT_EQ(log(), expected);
    EXPECT_EQ(SesUnitRec::texFile.get(c, unit(7), 7), -1);
    for (u32 u : {2u, 7u})
        for (u32 k = 3; k < 6; k++) EXPECT_EQ(rd8(c, motion(u) + k), 0xFF) << u << " " << k;
    EXPECT_EQ(rd8(c, at(S.SesSceneEnded)), 1);
    calls.clear();
    frame();  // deleted: it runs no more
    EXPECT_TRUE(log().empty());
}

// Enemy 8's body type 300 lies past the rows of the table of types 268 and
// up: its motion model byte is not read and nothing is detached for it.
TEST_F(SceneEndTest, ABodyTypePastTheHeavyTypeRowsReleasesNoMotionModel) {
    Off& rows = const_cast<Off&>(S.SesMotionModelTbl268Rows);
    u32 keep = rows.off;
    rows.off = 300 - 268;
    frame();
    rows.off = keep;
    for (u32 a : {main_call(&DllMainCalls::B3D_RemoveChildModel), main_call(&DllMainCalls::B3D_DelModel)})
        for (const FakeCall& f : calls_to(a)) EXPECT_NE((s32)f.a[0], 75);
    EXPECT_EQ(calls_to(main_call(&DllMainCalls::B3D_DelModel)).size(), 18u);  // one fewer than with the row
    EXPECT_EQ(rd8(c, at(S.SesSceneEnded)), 1);
}

TEST_F(SceneEndTest, NoLightFilterUnlinksNoPrim) {
    wr32(c, at(S.SesLFilterPrim), (u32)-1);
    frame();
    EXPECT_TRUE(calls_to(addr_of::B3D_UnLink2DDrawPrim).empty());
    EXPECT_EQ(rd8(c, at(S.SesSceneEnded)), 1);
}
}  // namespace

namespace {
// The battle-start load's animations, which stay for the whole battle: the
// special animations (slots 25-32, their slot in the u16 at +0 of table
// entries 22-29) and the two common ones (slots 33 and 34, their files in
// the common animation record). The end phase deletes each installed one
// once, also when its entry names it at +2 as well, and takes down its
// marks; an entry that names another slot, or a record field naming
// another file, deletes nothing.
TEST_F(SceneTaskTest, TheEndPhaseDeletesTheBattleStartAnimationsOnceEach) {
    u32 t = at(S.SesAnimSlotTbl), rec = at(S.SesCommonAnimRec);
    for (u32 e = 22; e < 30; e++) wr16(c, t + 4 * e, 0xFFFF);
    wr16(c, t + 4 * 22, 25);
    wr16(c, t + 4 * 22 + 2, 25);  // also at +2: still one deletion
    wr16(c, t + 4 * 25, 28);
    wr16(c, t + 4 * 29, 32);
    wr16(c, t + 4 * 23, 40);  // not its own slot: no animation of the load's
    wr16(c, rec + 0xF95A, 15958);
    wr16(c, rec + 0xF956, 15957);
    SesSceneWork::state.set(c, w, 3);
    frame();
    Log deleted;
    for (const std::string& s : log())
        if (s.rfind("DelAnimation", 0) == 0) deleted.push_back(s);
    EXPECT_EQ(deleted, (Log{"DelAnimation 25", "DelAnimation 28", "DelAnimation 32", "DelAnimation 33",
                            "DelAnimation 34"}));
    for (u32 e : {22u, 25u, 29u}) EXPECT_EQ(rd16(c, t + 4 * e), 0xFFFFu) << e;
    EXPECT_EQ(rd16(c, t + 4 * 22 + 2), 0xFFFFu);
    EXPECT_EQ(rd16(c, rec + 0xF95A), 0xFFFFu);
    EXPECT_EQ(rd16(c, rec + 0xF956), 0xFFFFu);
    EXPECT_EQ(rd8(c, at(S.SesSceneEnded)), 1);
}

TEST_F(SceneTaskTest, ALoadedSpecialTypeRowWithoutAnEnemyUnitReleasesNothing) {
    put(at(S.SesSpecialModelRec), {20, 0, 1, 0xFF, 20, 0, 1, 3});  // units 255 and 3: no enemy's
    SesSceneWork::state.set(c, w, 3);
    frame();
    EXPECT_TRUE(main_calls_to(&DllMainCalls::B3D_DelTextureDictionary).empty());
    EXPECT_EQ(rd8(c, at(S.SesSceneEnded)), 1);
}
}  // namespace
