// The flow fixture itself: the flow's and the sub-menu's bodies are reached
// at their rows, the other modules' rows and the call words reach logging
// fakes, and the images' real layouts stop naming their layout at a row
// whose offset is unknown.
#include "support/game/sento/flow/battle_flow_fixture.h"

#include <gtest/gtest.h>

class FlowFixtureTest : public FlowFixture {};

TEST_F(FlowFixtureTest, OwnRowsAreRegisteredAndOthersAreLoggingFakes) {
    EXPECT_STREQ(rt_name_of(f(F.SentoMain_Init)), "SentoMain_Init");
    EXPECT_STREQ(rt_name_of(f(F.Sento_GetSentoKekka)), "Sento_GetSentoKekka");
    EXPECT_STREQ(rt_name_of(s(S.SBMF_SubMainBoot)), "SBMF_SubMainBoot");
    EXPECT_STREQ(rt_name_of(s(S.SubWinNaibu_ItemUse)), "SubWinNaibu_ItemUse");
    // The states and windows are logging fakes unless a fixture runs them.
    EXPECT_STREQ(rt_name_of(s(S.SBMF_SobiState)), "SBMF_SobiState");
    EXPECT_STREQ(rt_name_of(s(K.SUBGAMEN_KakuninWinOpen)), "SUBGAMEN_KakuninWinOpen");

    size_t from = calls.size();
    EXPECT_EQ(call<s32>(c, 0, f(F.SentoNaibu_Init)), 0);
    EXPECT_EQ(call<s32>(c, 0, f(F.SNTZENEIW_Open)), 0);
    EXPECT_EQ(call<s32>(c, 0, s(S.SUBGAMEN_TimePanelOpen)), 0);
    EXPECT_EQ(call<s32>(c, 0, s(S.Naibu_GetNowHp)), 0);
    EXPECT_EQ(call<s32>(c, 0, s(S.SBMF_SobiState)), 0);
    EXPECT_EQ(call<s32>(c, 0, s(S.SUBGAMEN_SelectBusoWinOpen)), 0);
    answer_jal_value(F.EVMF_IsUseMsg_jal, 1);
    EXPECT_EQ(call<s32>(c, 0, F.call_target(c, F.EVMF_IsUseMsg_jal)), 1);
    EXPECT_EQ(call<s32>(c, 0, dll_main_calls.SND_AllStopChk), 0);
    EXPECT_EQ((std::vector<std::string>{"SentoNaibu_Init", "SNTZENEIW_Open", "SUBGAMEN_TimePanelOpen", "Naibu_GetNowHp",
                                        "SBMF_SobiState", "SUBGAMEN_SelectBusoWinOpen", "EVMF_IsUseMsg", "SND_AllStopChk"}),
              called(from));
}

TEST(FlowLayouts, AnUnknownRowNamesItsLayout) {
    EeCtx ctx{};
    EXPECT_DEATH(sento_flow.at(&ctx, sento_flow.SentoMain_Init), "the sento layout lacks the offset of SentoMain_Init");
    EXPECT_DEATH(stest_flow.at(&ctx, stest_flow.EVENT_funcS), "the stest layout lacks the offset of EVENT_funcS");
    EXPECT_DEATH(sub_menu.at(&ctx, sub_menu.SBMF_SubMainBoot), "the sub layout lacks the offset of SBMF_SubMainBoot");
    EXPECT_DEATH(sub_menu.at(&ctx, sub_menu.SBMF_SobiState), "the sub layout lacks the offset of SBMF_SobiState");
    EXPECT_DEATH(sub_menu.at(&ctx, sub_menu.SUBGAMEN_SelectBusoWinOpen),
                 "the sub layout lacks the offset of SUBGAMEN_SelectBusoWinOpen");
    EXPECT_DEATH(sub_choice.at(&ctx, sub_choice.SUBGAMEN_KakuninWinOpen),
                 "the sub layout lacks the offset of SUBGAMEN_KakuninWinOpen");
    EXPECT_DEATH(title_choice.at(&ctx, title_choice.SUBGAMEN_KakuninWinTask),
                 "the title layout lacks the offset of SUBGAMEN_KakuninWinTask");
}
