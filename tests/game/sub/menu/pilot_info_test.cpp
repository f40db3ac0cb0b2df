// The pilot information window: its build, the picture's read and
// textures, the slot digit and texts, a change of character, and closing.
#include <gtest/gtest.h>

#include "game/sub/menu/chara_panel_fixture.h"

// Steps the pilot window frame by frame over a faked disc, so that a test decides when a read is
// accepted and when it is finished. The first frame builds the prims and leaves state 1, the next
// asks for the picture and leaves state 2, and state 3 means the file has become three textures.
// The picture stays hidden until then, while the texts are drawn from the first frame on. Changing
// character, closing or reopening must give back what is held at that moment, a pending read or
// the textures.
class PilotInfoTest : public CharaPanelFixture {
protected:
    using PW = PilotInfoWinWork;
    static constexpr u32 FILE = 0x1A00000;
    std::vector<s32> read_files, cancelled;
    // next_request is what registering a read answers, with -1 for busy; ready at 0 keeps an
    // accepted read pending.
    s32 next_request = 2, ready = 1;

    void SetUp() override {
        CharaPanelFixture::SetUp();
        if (HasFatalFailure()) return;
        for (u32 k = 0; k < 10; k++) digit_uv(s(S.pilot_digits), k);
        for (u32 n = 0; n < 52; n++) wr32(c, s(S.pilot_exp) + 4 * n, 1000 * n);
        wr32(c, s(S.SubMenuTexBase), 100);
        put_text(s(S.pilot_name_fmt), "%s");
        put_text(s(S.pilot_tp_caption), "TP");
        put_text(s(S.pilot_separator), "/");
        put_text(s(S.pilot_level_caption), "LV");
        put_text(s(S.pilot_exp_caption), "EXP");
        put_text(s(S.pilot_next_caption), "NEXT");
        for (const Off* t : {&S.pilot_melee_caption, &S.pilot_shooting_caption, &S.pilot_reaction_caption,
                             &S.pilot_intelligence_caption, &S.pilot_spirit_caption})
            put_text(s(*t), "P");
        // A merged file of three entries.
        put_words(FILE, {3, 0, 0, 0x20, 0x40, 0x60});
        answer_main(addr_of::_DISC_RegistReadFile, [this](EeCtx* c) {
            read_files.push_back(arg<s32>(c, 0));
            ret(c, next_request);
        });
        answer_main(addr_of::DISC_ReadEndChk, [this](EeCtx* c) { ret(c, ready); });
        answer_main(addr_of::DISC_ReadCancel, [this](EeCtx* c) {
            cancelled.push_back(arg<s32>(c, 0));
            ret(c, 1);
        });
        answer_main_value(addr_of::FIFO_GetAddress, (s32)FILE);
        // Answers with its own fifth argument, the texture number asked for, so the numbers the
        // window stores can be compared directly.
        answer_main(addr_of::B3D_SetImageTexture, [](EeCtx* c) { ret(c, arg<s32>(c, 4)); });
        answer(S.ComonNaibu_GetCharaParam, 1, [](EeCtx* c) {
            for (u32 k = 0; k < 5; k++) wr32(c, arg(c, 1) + 4 * k, 11 * (k + 1));
        });
    }
    u32 pw() { return ld<u32>(c, ld<u32>(c, s(S.pilot_task)) + 4); }
    void open(u32 chara) {
        op(S.SUBGAMEN_PilotInfoWinInit);
        op(S.SUBGAMEN_PilotInfoWinOpen, chara);
    }
    bool picture_shown() { return shown(725) && shown(726) && shown(727); }
};

TEST_F(PilotInfoTest, OpenBuildsReadsThePictureAndShowsIt) {
    open(3);
    EXPECT_EQ(op(S.SUBGAMEN_PilotInfoWinIsEnd), 0);
    frame();
    std::vector<s32> l = linked_prims();
    EXPECT_EQ(l.size(), 28u);
    EXPECT_EQ(l.front(), 701);
    EXPECT_EQ(l.back(), 728);
    EXPECT_EQ(PW::state.get(c, pw()), 1);
    EXPECT_TRUE(read_files.empty());
    frame();
    // The file number is 502 plus the character: 3 reads 505, and in later tests 1 and 4 read 503
    // and 506.
    EXPECT_EQ(read_files, std::vector<s32>{505});
    EXPECT_EQ(PW::state.get(c, pw()), 2);
    EXPECT_FALSE(picture_shown());
    frame();
    EXPECT_EQ(PW::state.get(c, pw()), 3);
    EXPECT_EQ(PW::request.get(c, pw()), -1);
    for (u32 i = 0; i < 3; i++) {
        EXPECT_EQ(PW::tex.get(c, pw(), i), 179 + (s32)i);
        EXPECT_EQ(texture(725 + (s32)i), 179 + (s32)i);
    }
    EXPECT_TRUE(picture_shown());
    // The second image starts at the second of the offsets 0x20, 0x40 and 0x60 in the merged
    // file's header.
    EXPECT_EQ(calls_to(addr_of::B3D_SetImageTexture)[1].a[0], FILE + 0x40);
}

TEST_F(PilotInfoTest, ABusyReadIsTriedAgainAndAPendingOneWaits) {
    open(0);
    next_request = -1;
    frame(3);
    // The first frame builds the window, so three frames leave two attempts.
    EXPECT_EQ(read_files.size(), 2u);
    EXPECT_EQ(PW::state.get(c, pw()), 1);
    next_request = 4;
    ready = 0;
    frame(3);
    EXPECT_EQ(PW::state.get(c, pw()), 2);
    EXPECT_FALSE(picture_shown());
    EXPECT_FALSE(printed().empty());  // the texts are drawn meanwhile
}

TEST_F(PilotInfoTest, TheSlotDigitAndCurrentTpFollowTheBattleSlot) {
    struct Case {
        // Character 3 has a slot and shows its current 13; character 7 has none, so the digit is
        // -1 and the current value falls back to the maximum, 40.
        u32 chara;
        s32 digit;
        std::string tp;
    } cases[] = {{3, 4, "13"}, {7, -1, "40"}};
    for (const Case& k : cases) {
        GlbPilotRec::maxTp.set(c, GlbPilotRec::at(k.chara), 40);
        open(k.chara);
        frame();
        // Drops the first frame's texts, since the indexes below count from the start of one
        // frame.
        fsf.clear();
        frame();
        EXPECT_EQ(digit(728), k.digit) << k.chara;
        ASSERT_GE(printed().size(), 4u);
        EXPECT_EQ(printed()[2], k.tp) << k.chara;
        EXPECT_EQ(printed()[4], "40");
        op(S.SUBGAMEN_PilotInfoWinReset);
    }
}

TEST_F(PilotInfoTest, NextLevelIsWhatTheTableStillAsksBelowLevelFifty) {
    // At level 7 the table's entry 8 asks for 8000, and 8000 - 550 leaves 7450; at level 50 the
    // window shows 0 instead of a difference.
    for (auto [level, next] : {std::pair{7, "7450"}, std::pair{50, "0"}}) {
        GlbPilotRec::level.set(c, GlbPilotRec::at(2), (u8)level);
        GlbPilotRec::exp.set(c, GlbPilotRec::at(2), 550);
        open(2);
        fsf.clear();
        frame();
        std::vector<std::string> p = printed();
        // Eleven texts run from the name to the next-level figure, then come five caption and
        // value pairs: 11 + 5 * 2 = 21.
        ASSERT_EQ(p.size(), 21u);
        EXPECT_EQ(p[6], std::to_string(level));
        EXPECT_EQ(p[8], "550");
        EXPECT_EQ(p[10], next);
        EXPECT_EQ(p[12], "11");
        EXPECT_EQ(p[20], "55");
        op(S.SUBGAMEN_PilotInfoWinReset);
    }
}

TEST_F(PilotInfoTest, AChangeBeforeTheFirstFrameIsIgnored) {
    open(1);
    op(S.SUBGAMEN_PilotInfoWinChangeChara, 4u);
    frame(2);
    EXPECT_EQ(read_files, std::vector<s32>{503});
}

TEST_F(PilotInfoTest, AnotherCharacterReleasesThePictureAndReadsItsOwn) {
    open(1);
    frame(3);
    op(S.SUBGAMEN_PilotInfoWinChangeChara, 4u);
    EXPECT_EQ(deleted_textures, (std::vector<s32>{179, 180, 181}));
    EXPECT_FALSE(picture_shown());
    EXPECT_EQ(PW::state.get(c, pw()), 1);
    // After this single frame the read is registered but not yet polled, so request 2 is still
    // open for the next change to cancel.
    frame();
    EXPECT_EQ(read_files, (std::vector<s32>{503, 506}));
    // A change while that read is pending cancels it.
    op(S.SUBGAMEN_PilotInfoWinChangeChara, 5u);
    EXPECT_EQ(cancelled, std::vector<s32>{2});
    EXPECT_EQ(PW::request.get(c, pw()), -1);
}

TEST_F(PilotInfoTest, TheSameCharacterTwiceChangesNothing) {
    open(1);
    frame(3);
    op(S.SUBGAMEN_PilotInfoWinChangeChara, 1u);
    EXPECT_EQ(PW::state.get(c, pw()), 3);
    frame(3);
    EXPECT_TRUE(deleted_textures.empty());
    EXPECT_EQ(read_files.size(), 1u);
    EXPECT_TRUE(picture_shown());
    // Still the three from the first load; a reload would have doubled the count.
    EXPECT_EQ(calls_to(addr_of::B3D_SetImageTexture).size(), 3u);
}

TEST_F(PilotInfoTest, CloseEndsTheWindowOnItsNextFrame) {
    open(1);
    frame(3);
    op(S.SUBGAMEN_PilotInfoWinClose);
    EXPECT_EQ(op(S.SUBGAMEN_PilotInfoWinIsEnd), 0);
    fsf.clear();
    frame();
    EXPECT_EQ(op(S.SUBGAMEN_PilotInfoWinIsEnd), 1);
    EXPECT_TRUE(printed().empty());  // no texts in the closing frame
    EXPECT_TRUE(linked_prims().empty());
    EXPECT_EQ(deleted_textures, (std::vector<s32>{179, 180, 181}));
    // Open on an open window resets it first: a pending read is cancelled.
    op(S.SUBGAMEN_PilotInfoWinOpen, 2u);
    // Two frames are enough to build and register, leaving request 2 pending.
    frame(2);
    op(S.SUBGAMEN_PilotInfoWinOpen, 3u);
    EXPECT_EQ(cancelled, std::vector<s32>{2});
}
