// The test battle loading: the step paths for the front-line slots, the
// music from the option setting, waits that change nothing, the loading
// line, and a second battle starting over.
#include "game/fmap/screen_effects/seff.h"
#include "game/main/core/glb_data.h"
#include "stest_fixture.h"

// Runs the battle data load frame by frame against faked loaders. Each load() makes one call to
// the routine, which keeps its place in a step word in game memory and answers 1 on the frame that
// finishes. The polls answer from the fixture's fields, so a test makes a loader busy by changing
// a field between frames. The faked calls are logged in `calls`, which a test clears, or reads
// from a saved size, to look at one run alone.
class BattleLoadTest : public StestFixture {
protected:
    // What each loader answers to its poll.
    u32 smenu_end = 1, bg_end = 1, camera_end = 1, anm_end = 1, eff_end = 1, model_stat = 3;

    void SetUp() override {
        StestFixture::SetUp();
        // These calls only need to be seen, so they share one fake answering 0; the polls below
        // have their own because their answers steer the steps.
        const std::pair<u32, const char*> logged[] = {
            {addr_of::SLC_InitLoadCamera, "SLC_InitLoadCamera"},   {addr_of::SLC_InitLoadBg, "SLC_InitLoadBg"},
            {addr_of::SNDDRV_StartSound, "SNDDRV_StartSound"},     {addr_of::SLC_StartLoadBg, "SLC_StartLoadBg"},
            {addr_of::SLC_StartLoadCamera, "SLC_StartLoadCamera"}, {addr_of::LDVREK_TaskStart, "LDVREK_TaskStart"},
            {addr_of::LDVREK_SetModel, "LDVREK_SetModel"},         {addr_of::LDVREK_TaskClose, "LDVREK_TaskClose"},
            {addr_of::LDBA_TaskStart, "LDBA_TaskStart"},           {addr_of::LDBA_SetBtlAnm, "LDBA_SetBtlAnm"},
            {addr_of::LDBA_TaskClose, "LDBA_TaskClose"},           {addr_of::LDBE_TaskStart, "LDBE_TaskStart"},
            {addr_of::LDBE_SetBtlEff, "LDBE_SetBtlEff"},           {addr_of::LDBE_TaskClose, "LDBE_TaskClose"}};
        for (auto [addr, name] : logged) fake(addr, [](EeCtx* c) { ret(c, 0); }, name);
        fake(
            addr_of::SLC_LoadIsEndBg, [this](EeCtx* c) { ret(c, bg_end); }, "SLC_LoadIsEndBg");
        fake(
            addr_of::SLC_LoadIsEndCamera, [this](EeCtx* c) { ret(c, camera_end); }, "SLC_LoadIsEndCamera");
        fake(
            addr_of::LDVREK_GetVREKStat, [this](EeCtx* c) { ret(c, model_stat); }, "LDVREK_GetVREKStat");
        fake(
            addr_of::LDBA_IsEnd, [this](EeCtx* c) { ret(c, anm_end); }, "LDBA_IsEnd");
        fake(
            addr_of::LDBE_IsEnd, [this](EeCtx* c) { ret(c, eff_end); }, "LDBE_IsEnd");
        answer(L.SMENU_IsEndLoad, [this](EeCtx* c) { ret(c, smenu_end); });
        put_row(L.StstLoadingText, "NOW LOADING");
    }
    s32 load() { return call<s32>(c, 0, at(L.STST_LoadBattleData)); }
    u32 step() { return ld<u32>(c, d(L.StstLoadStep)); }
    // The loader calls made since `from`, without the loading line's.
    std::vector<std::string> work(size_t from) {
        std::vector<std::string> out;
        for (const std::string& n : fake_names(from))
            if (n != "STST_PrintInit" && n != "FSF_MoveFocus" && n != "FSF_Print") out.push_back(n);
        return out;
    }
    // Runs frames until the load answers 1; the steps seen, in order.
    std::vector<u32> run_all() {
        std::vector<u32> steps;
        for (int f = 0; f < 20; f++) {
            // The step is read before load() moves it on, so the list includes the step that
            // finishes.
            steps.push_back(step());
            if (load() == 1) return steps;
        }
        ADD_FAILURE() << "the load never ended";
        return steps;
    }
};

// Slots are taken from the front up to the first 0xFF, and three at most: {0, 0xFF, 2} loads model
// 1 alone although a later slot is filled, and {0, 1, 2, 3} loads three. Steps 5, 6 and 7 take one
// model each, so a single model goes from 5 straight to 8.
TEST_F(BattleLoadTest, TheFrontLineSlotsDecideTheModelsLoaded) {
    struct Case {
        std::vector<u8> slots;
        std::vector<u32> steps;
        std::vector<u32> models;  // model numbers requested, their slot being model - 1
    } cases[] = {
        {{0, 0xFF, 2}, {0, 1, 2, 3, 4, 5, 8, 9}, {1}},
        {{0, 1, 0xFF}, {0, 1, 2, 3, 4, 5, 6, 8, 9}, {1, 2}},
        {{0, 1, 2, 3}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3}},
    };
    for (const Case& k : cases) {
        calls.clear();
        glb_fx_slots(c, k.slots);
        GlbBattleSetup::stage.set(c, GlbBattleSetup::ADDR, 23);
        EXPECT_EQ(run_all(), k.steps);
        // A finished load leaves the step at 0, so the next case can start without resetting it.
        EXPECT_EQ(step(), 0u);
        auto set = calls_to(addr_of::LDVREK_SetModel);
        ASSERT_EQ(set.size(), k.models.size());
        for (size_t i = 0; i < set.size(); i++) {
            EXPECT_EQ(set[i].a[0], k.models[i]);
            EXPECT_EQ(set[i].a[1], k.models[i] - 1);
            EXPECT_EQ(set[i].a[2], 1u);
            EXPECT_EQ(set[i].a[3], 15u);
        }
        EXPECT_EQ(calls_to(addr_of::SLC_StartLoadBg).at(0).a[0], 23u);
        EXPECT_EQ(calls_to(addr_of::SLC_StartLoadBg).at(0).a[1], 1u);
        EXPECT_EQ(calls_to(addr_of::LDVREK_TaskClose).size(), 1u);
    }
}

// The whole sequence of loader calls, and the loading line drawn in every
// frame but the last.
TEST_F(BattleLoadTest, TheStepsCallTheLoadersInOrder) {
    glb_fx_slots(c, {0, 0xFF});
    run_all();
    // Each loader answers that it is done at its first poll, so each poll appears once; a busy one
    // would be polled again in the next frame.
    EXPECT_EQ(work(0), (std::vector<std::string>{
                           "SLC_InitLoadCamera", "SLC_InitLoadBg", "SNDDRV_StartSound", "SMENU_LoadInit",
                           "SMENU_LoadStart", "SMENU_IsEndLoad", "SLC_StartLoadBg", "SLC_LoadIsEndBg",
                           "SLC_StartLoadCamera", "SLC_LoadIsEndCamera", "LDVREK_TaskStart", "LDVREK_SetModel",
                           "LDVREK_GetVREKStat", "LDVREK_TaskClose", "LDBA_TaskStart", "LDBA_SetBtlAnm",
                           "LDBA_IsEnd", "LDBA_TaskClose", "LDBE_TaskStart", "LDBE_SetBtlEff", "LDBE_IsEnd",
                           "LDBE_TaskClose"}));
    EXPECT_EQ(row_calls(L.SMENU_LoadStart).at(0).a[0], 1u);
    for (u32 a : {addr_of::LDVREK_TaskStart, addr_of::LDBA_TaskStart, addr_of::LDBE_TaskStart})
        EXPECT_EQ(calls_to(a).at(0).a[0], 255u) << name_of(a);
    EXPECT_EQ(calls_to(addr_of::LDBA_SetBtlAnm).at(0).a[0], 1u);
    EXPECT_EQ(calls_to(addr_of::LDBE_SetBtlEff).at(0).a[0], 1u);
    EXPECT_EQ(calls_to(addr_of::SLC_StartLoadCamera).at(0).a[0], 1u);
    // Seven frames of eight draw the line (font 0 at 48, 120).
    auto prints = calls_to(addr_of::FSF_Print);
    // The path is 0, 1, 2, 3, 4, 5, 8, 9: eight frames, and the one that answers 1 draws nothing.
    EXPECT_EQ(prints.size(), 7u);
    for (const FakeCall& p : prints) EXPECT_EQ(text((u32)p.a[0]), "NOW LOADING");
    for (const FakeCall& m : calls_to(addr_of::FSF_MoveFocus)) {
        EXPECT_EQ(m.a[0], 1u);
        EXPECT_EQ(m.f[0], 48.0f);
        EXPECT_EQ(m.f[1], 120.0f);
    }
    for (const FakeCall& p : row_calls(L.STST_PrintInit)) EXPECT_EQ((u8)p.a[0], 0u);
}

TEST_F(BattleLoadTest, TheOptionSettingPicksTheMusic) {
    // The sound number is 29 plus the option: 0 gives 29, 3 gives 32 and 7 gives 36. It is both
    // stored in GlbMapSound and passed to the sound start.
    for (auto [option, sound] : {std::pair{0, 29u}, {7, 36u}, {3, 32u}}) {
        calls.clear();
        st<s32>(c, d(L.StstOptionSetting), option);
        // The music starts in step 0, which the previous case's load() has already left, so the
        // step is put back by hand.
        st<u32>(c, d(L.StstLoadStep), 0);
        load();
        EXPECT_EQ(GlbMapSound.get(c, 0), (s32)sound);
        EXPECT_EQ(calls_to(addr_of::SNDDRV_StartSound).at(0).a[0], sound) << option;
    }
}

// A step that waits and finds its loader busy changes nothing, and still
// draws the line; a step of 10 or more only draws it.
TEST_F(BattleLoadTest, WaitingStepsStayAndOutOfRangeStepsOnlyDraw) {
    struct Case {
        u32 step;
        u32* busy;
        const char* poll;
    } cases[] = {{1, &smenu_end, "SMENU_IsEndLoad"}, {3, &bg_end, "SLC_LoadIsEndBg"},
                 {4, &camera_end, "SLC_LoadIsEndCamera"}, {5, &model_stat, "LDVREK_GetVREKStat"},
                 {6, &model_stat, "LDVREK_GetVREKStat"}, {7, &model_stat, "LDVREK_GetVREKStat"},
                 {8, &anm_end, "LDBA_IsEnd"}, {9, &eff_end, "LDBE_IsEnd"}};
    // `busy` points at the field the poll's fake answers from. It is 0 for this case alone and
    // then goes back to its finished value, 3 for the model state and 1 for the others, so no
    // earlier loader stays busy.
    for (const Case& k : cases) {
        *k.busy = 0;
        st<u32>(c, d(L.StstLoadStep), k.step);
        size_t from = calls.size();
        EXPECT_EQ(load(), 0);
        EXPECT_EQ(step(), k.step);
        EXPECT_EQ(work(from), (std::vector<std::string>{k.poll})) << k.step;
        // `calls` is not cleared in this loop, so the expected count is the case's index plus 1.
        EXPECT_EQ(calls_to(addr_of::FSF_Print).size(), 1u + (size_t)(&k - cases));
        *k.busy = k.busy == &model_stat ? 3 : 1;
    }
    // 0xFFFFFFFF shows that the step is compared as unsigned; as a signed -1 it would pass for a
    // step below 10.
    for (u32 s : {10u, 11u, 0xFFFFFFFFu}) {
        st<u32>(c, d(L.StstLoadStep), s);
        size_t from = calls.size();
        EXPECT_EQ(load(), 0);
        EXPECT_EQ(step(), s);
        EXPECT_EQ(work(from), std::vector<std::string>{});
        EXPECT_EQ(fake_names(from), (std::vector<std::string>{"STST_PrintInit", "FSF_MoveFocus", "FSF_Print"}));
    }
}

TEST_F(BattleLoadTest, ASecondBattleLoadsEverythingAgain) {
    glb_fx_slots(c, {0, 1, 2});
    run_all();
    // Without this the counts below would cover both runs, giving two sound starts and six models.
    calls.clear();
    EXPECT_EQ(run_all().size(), 10u);
    EXPECT_EQ(calls_to(addr_of::SNDDRV_StartSound).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::LDVREK_SetModel).size(), 3u);
}
