/*
 * Checks how event messages are opened, placed, polled and ended, with the message window and the
 * lip-sync replaced by logging fakes. SetUp builds one archive in the common buffer and fills the
 * position and speed tables, and tests then read the logged calls and the module's own state
 * words. The module keeps its state between calls, so a test that wants a fresh message must first
 * let the old one end or put the message state back to 0. Logged calls also pile up until
 * calls.clear(), which leaves the fakes' answers in place.
 */
#include "game/main/core/glb_data.h"
#include "evmf_fixture.h"

namespace {

class EvmfShowTest : public EvmfFixture {
protected:
    void SetUp() override {
        EvmfFixture::SetUp();
        if (HasFatalFailure()) return;
        archive_table();
        // Messages 5 (position 4), 6 (none) and 8 (position 2); widths 2.
        put_texts(2);
        // Each entry gets a different value, so the halfword handed to the region flag call tells
        // which position was picked: 0x104 is position 4.
        for (u32 i = 0; i < 16; i++) wr16(c, at(E.EVMF_WndPosTbl) + 2 * i, (u16)(0x100 + i));
        // Setting 2 picks the float at 2 * 4 = 8 bytes into the speed table, so a logged speed of
        // 3.0 shows that the player's setting was looked up.
        GlbMsgSpeed.set(c, 2);
        st<float>(c, at(E.EVMF_SpeedTbl) + 8, 3.0f);
        st<s32>(c, at(E.EVMF_FrameMode), -1);
    }
    void put_texts(u32 width) {
        // The second entry is indexed by a message's place in the text block, not by its number:
        // message 8 is third and so reads the last byte, 2. The value 255 means the message has no
        // position of its own.
        put_bytes(at(E.EVMF_CommonMsg),
                  mrg_archive({text_block({{5, "hello"}, {6, "ab"}, {8, "xyz"}}, width), Bytes{4, 255, 2}}));
    }
    // The archive header takes 12 bytes plus 4 for each entry, so with two entries the text block
    // starts at 12 + 2 * 4 = 20.
    u32 common_text() const { return at(E.EVMF_CommonMsg) + 20; }
    // The position the last placement chose (the table holds 0x100 + i).
    s32 last_position() const {
        // Gives -1 when no placement was logged since the last calls.clear(), which keeps "not
        // placed" apart from position 0.
        auto k = to(E.set_region_flag);
        return k.empty() ? -1 : (s32)k.back().a[1] - 0x100;
    }
    s16 state() const { return ld<s16>(c, at(E.EVMF_MsgState)); }
    s32 frame_mode() const { return ld<s32>(c, at(E.EVMF_FrameMode)); }
    // The same call opens a message and then polls it: in state 0 it starts the message,
    // afterwards it follows the window. It returns 1 while the message runs and 0 once the window
    // has closed.
    s32 char_msg(s32 chara, s32 number, s32 fade, s32 talk) {
        return run(E.EVMF_SetCharMsg, {(u32)chara, (u32)number, (u32)fade, (u32)talk});
    }
    // The window's status and hold value, and whether the lip-sync runs.
    void window(s32 status, s32 busy = 3, s32 lip_runs = 1) {
        // A status of 0 means the window is closed. These answers stay until they are set again,
        // so a test changes them between polls to play the window's progress.
        answer(E.get_status, status);
        answer(E.ge_busy, busy);
        answer(E.EVPF_PakQuery, lip_runs);
    }
};

TEST_F(EvmfShowTest, TheModeSettingsOfANewMessage) {
    answer(E.get_trigger, 0);  // trigger 1 disabled
    call(c, 0, at(E.EVMF_SetMsgMode), 1, 0, 20, 3.0f, 0.05f);
    EXPECT_EQ(to(E.set_speed)[0].f[0], 3.0f);
    auto fades = to(E.set_fade);
    ASSERT_EQ(fades.size(), 2u);
    EXPECT_EQ(fades[0].a[1], 1u);
    EXPECT_EQ(fades[1].a[1], 0u);
    EXPECT_EQ(fades[1].f[0], 0.05f);
    EXPECT_EQ(flags(), (std::vector<std::pair<u32, u32>>{
                           {0xC0100C00, 1}, {0x800, 1}, {0x20000000, 0}, {0x2000, 1}, {0x20000000, 0}, {0x10000, 0}}));
    EXPECT_EQ(to(E.trigger_auto_on)[0].a[1], 3u);
    EXPECT_EQ(to(E.trigger_auto_on)[0].a[2], 1u);
    auto off = to(E.set_offset)[0];
    EXPECT_EQ(std::vector<s64>(off.a + 1, off.a + 5), (std::vector<s64>{-1, -1, -1, 20}));
    auto space = to(E.set_space_size)[0];
    EXPECT_EQ(std::vector<u64>(space.a + 1, space.a + 3), (std::vector<u64>{6, 12}));

    // flags() gathers all set_flag calls in the log and the [0] lookups take the oldest one, so
    // the first run's calls must go before the second run is checked.
    calls.clear();
    answer(E.get_trigger, -1);
    call(c, 0, at(E.EVMF_SetMsgMode), 0, 1, 20, 2.0f, 0.0f);
    EXPECT_EQ(flags(), (std::vector<std::pair<u32, u32>>{{0xC0100C00, 0}, {0x20000000, 1}, {0x2000, 0}, {0x10000, 0}}));
    EXPECT_EQ(to(E.trigger_auto_on)[0].a[2], 0u);
}

TEST_F(EvmfShowTest, AMessageGoesToItsOwnPositionElseTheDefault) {
    struct Case {
        s32 number, position, alt, want;
    };
    // A position of 0 or more overrides the message's own byte, as 9 does for message 5. With -1
    // the byte is used, and a message whose byte is 255 goes to 1, or to 7 when alt is set. Number
    // 99 is in no archive, so nothing is placed even when position 3 is asked for.
    for (Case k : {Case{5, -1, 0, 4}, Case{8, -1, 1, 2}, Case{6, -1, 0, 1}, Case{6, -1, 1, 7}, Case{5, 9, 0, 9},
                   Case{99, -1, 0, -1}, Case{99, 3, 0, -1}}) {
        calls.clear();
        run(E.EVMF_SetMsgPos, {(u32)k.number, (u32)k.position, (u32)k.alt});
        EXPECT_EQ(last_position(), k.want) << k.number << " at " << k.position;
    }
}

TEST_F(EvmfShowTest, APlainMessageIsShownUntilItsWindowCloses) {
    window(1);
    EXPECT_EQ(run(E.EVMF_SetMsg, {99}), 1);  // a number no archive knows opens all the same
    // The message is already running, so this call just polls the window and msg_on stays at one
    // call.
    EXPECT_EQ(run(E.EVMF_SetMsg, {99}), 1);
    EXPECT_EQ(to(E.msg_on).size(), 1u);
    EXPECT_EQ(to(E.msg_on)[0].a[1], 99u);
    EXPECT_EQ(to(E.set_speed)[0].f[0], 3.0f);  // the player's text speed
    EXPECT_TRUE(to(E.set_region_flag).empty());
    // The closed window ends the message and puts the state back to 0, which lets the next
    // EVMF_SetMsg open a new one.
    window(0);
    EXPECT_EQ(run(E.EVMF_SetMsg, {99}), 0);
    EXPECT_EQ(state(), 0);
    calls.clear();
    run(E.EVMF_SetMsg, {6});  // a new message; without a position byte it goes to 7
    EXPECT_EQ(last_position(), 7);
    EXPECT_TRUE(to(E.EVPF_PakStart).empty());
}

TEST_F(EvmfShowTest, TheThreeModesOfACharacterMessage) {
    struct Case {
        const char* what;
        s32 chara, fade, talk;
        float speed;
        s32 frame_mode, a, b;
        float fade_time;
        s32 position;
        bool lip;
    };
    // Message 5 has position byte 4, so the 9 in the narration row comes from the mode and not
    // from the text. The lip-sync needs both talk and a character: it stays off for chara -1 and
    // for chara 2 without talk.
    const Case cases[] = {
        {"talk", 2, 0, 1, 3.0f, 1, 0, 1, 0.0f, 4, true},
        {"talk, no character", -1, 0, 1, 3.0f, 1, 0, 1, 0.0f, 4, false},
        {"narration", 2, 0, 0, 0.0f, 0, 1, 0, 0.0f, 9, false},
        {"fade", 2, 1, 0, 0.0f, -1, 1, 0, 0.05f, 4, false},
        {"fade with talk", 2, 1, 1, 0.0f, -1, 1, 1, 0.05f, 4, true},
    };
    // With trigger 1 enabled no 0x800 pair is sent after the first flag call, so f[1] below is the
    // 0x20000000 pair.
    answer(E.get_trigger, -1);
    for (const Case& k : cases) {
        calls.clear();
        st<s16>(c, at(E.EVMF_MsgState), 0);
        EXPECT_EQ(char_msg(k.chara, 5, k.fade, k.talk), 1) << k.what;
        EXPECT_EQ(state(), 1) << k.what;
        // The frame mode is not reset between cases. The fade row follows narration, which left 0,
        // so its -1 must have been written by the call itself.
        EXPECT_EQ(frame_mode(), k.frame_mode) << k.what;
        EXPECT_EQ(to(E.set_speed)[0].f[0], k.speed) << k.what;
        EXPECT_EQ(to(E.set_fade)[0].f[0], k.fade_time) << k.what;
        auto f = flags();
        EXPECT_EQ(f[0], (std::pair<u32, u32>{0xC0100C00, (u32)k.a})) << k.what;
        EXPECT_EQ(f[1], (std::pair<u32, u32>{0x20000000, (u32)k.b})) << k.what;
        EXPECT_EQ(last_position(), k.position) << k.what;
        EXPECT_EQ(to(E.msg_on)[0].a[1], 5u) << k.what;
        EXPECT_EQ(ld<s32>(c, at(E.EVMF_LipChara)), k.chara) << k.what;
        EXPECT_EQ(to(E.EVPF_PakStart).size(), k.lip ? 1u : 0u) << k.what;
    }
}

TEST_F(EvmfShowTest, TheLipSyncReadsTheMessagesTextAtTheBlocksWidth) {
    for (u32 width : {1u, 2u, 4u}) {
        put_texts(width);
        // Before the texts come 8 bytes, three values of the block's width and 6 more bytes: at
        // width 2 the first text is 8 + 6 + 6 = 20 bytes into the block. Each text takes one byte
        // more than its letters, so "ab" starts 6 bytes after "hello" and "xyz" 3 bytes after
        // that.
        u32 texts = common_text() + 8 + 3 * width + 6;
        u32 want[] = {texts, texts + 6, texts + 9};  // "hello", "ab", "xyz"
        for (u32 m = 0; m < 3; m++) {
            calls.clear();
            // Without this the second message would be taken as a poll of the first, and no
            // lip-sync would start.
            st<s16>(c, at(E.EVMF_MsgState), 0);
            char_msg(3, (s32)(u32[]){5, 6, 8}[m], 0, 1);
            auto start = to(E.EVPF_PakStart);
            ASSERT_EQ(start.size(), 1u);
            EXPECT_EQ(start[0].a[0], 3u);
            EXPECT_EQ((u32)start[0].a[1], want[m]) << "width " << width << ", message " << m;
            EXPECT_EQ((s32)start[0].a[2], -1);
            EXPECT_EQ(rd32(c, at(E.EVMF_LipText)), want[m]);
            EXPECT_EQ(to(E.EVPF_PakPause)[0].a[0], 1u);  // the mouth waits for a talk code
        }
    }
    calls.clear();
    st<s16>(c, at(E.EVMF_MsgState), 0);
    char_msg(3, 99, 0, 1);  // no text: the lip-sync gets 0
    EXPECT_EQ(to(E.EVPF_PakStart)[0].a[1], 0u);
}

TEST_F(EvmfShowTest, TheMouthHoldsWhileTheWindowHoldsAndRestartsOnTheSameText) {
    window(1, 0);
    char_msg(4, 8, 0, 1);
    u32 text = rd32(c, at(E.EVMF_LipText));
    // The test sets this flag by hand in place of the pak callback. The next poll then releases
    // the pause that was set when the message opened.
    st<s16>(c, at(E.EVMF_LipTalking), 1);  // the text's talk code came
    calls.clear();
    EXPECT_EQ(char_msg(4, 8, 0, 1), 1);
    EXPECT_EQ(to(E.EVPF_PakPause).size(), 1u);
    EXPECT_EQ(to(E.EVPF_PakPause)[0].a[0], 0u);
    EXPECT_TRUE(to(E.EVPF_PakStop).empty());

    struct Step {
        s32 status, busy, lip_runs;
        s16 state;     // afterwards
        bool stop, start;
    };
    // The rows run in order and each starts from the state the one before left: 1 is a running
    // message, 2 one whose mouth was stopped. Row four stays at 1 because the lip-sync has already
    // ended and there is nothing to stop.
    const Step steps[] = {
        {1, 2, 1, 2, true, false},   // the window holds: the mouth closes
        {1, 1, 1, 2, false, false},  // still holding
        {1, 0, 1, 1, false, true},   // printing goes on: the same text again
        {1, 1, 0, 1, false, false},  // a hold with the lip-sync already ended
        {2, 3, 1, 2, true, false},   // the end of the text
        {2, 3, 1, 1, false, false},  // no more lip-sync for this message
        {2, 3, 1, 1, false, false},
    };
    for (const Step& k : steps) {
        calls.clear();
        window(k.status, k.busy, k.lip_runs);
        EXPECT_EQ(char_msg(4, 8, 0, 1), 1);
        EXPECT_EQ(state(), k.state) << k.status << "/" << k.busy;
        EXPECT_EQ(to(E.EVPF_PakStop).size(), k.stop ? 1u : 0u) << k.status << "/" << k.busy;
        auto start = to(E.EVPF_PakStart);
        ASSERT_EQ(start.size(), k.start ? 1u : 0u) << k.status << "/" << k.busy;
        if (k.start) {
            EXPECT_EQ(start[0].a[0], 4u);
            EXPECT_EQ((u32)start[0].a[1], text);
            EXPECT_EQ(to(E.EVPF_PakPause).back().a[0], 0u);
            EXPECT_EQ(ld<s16>(c, at(E.EVMF_LipTalking)), 0);
        }
    }
    // A talk message opens with frame mode 1, so this -1 was written while the steps ran.
    EXPECT_EQ(frame_mode(), -1);
    calls.clear();
    window(0);
    EXPECT_EQ(char_msg(4, 8, 0, 1), 0);
    EXPECT_EQ(to(E.EVPF_PakStop).size(), 1u);
    EXPECT_EQ(state(), 0);
}

TEST_F(EvmfShowTest, ANarrationNeverTouchesTheMouth) {
    window(1, 1);
    char_msg(2, 5, 0, 0);
    window(0);
    // Drops the opening call's log, so the counts below belong to the poll that finds the window
    // closed.
    calls.clear();
    EXPECT_EQ(char_msg(2, 5, 0, 0), 0);
    ASSERT_EQ(to(E.EVPF_PakStop).size(), 1u);  // the lip-sync's own stop does nothing without a task
    EXPECT_TRUE(to(E.EVPF_PakStart).empty());
    EXPECT_TRUE(to(E.EVPF_PakPause).empty());
}

TEST_F(EvmfShowTest, DeletingAMessageEndsItAndMayCloseTheWindow) {
    // State 2 is a message whose mouth is held, so deletion is shown to work from there as well.
    st<s16>(c, at(E.EVMF_MsgState), 2);
    run(E.EVMF_DelMsg, {0});
    EXPECT_EQ(state(), 0);
    EXPECT_TRUE(to(E.req_off).empty());
    run(E.EVMF_DelMsg, {1});
    // Nothing was cleared in between, so this list covers both EVMF_DelMsg calls.
    EXPECT_EQ(flags(), (std::vector<std::pair<u32, u32>>{{0x10000, 1}, {0x10000, 0}}));
    EXPECT_EQ(to(E.req_off).size(), 1u);
}

TEST_F(EvmfShowTest, InsertionValuesLiveInEightSlots) {
    struct Case {
        const Off* setter;
        s32 value;
        u32 slot;
        s32 result;
    };
    for (Case k : {Case{&E.EVMF_SetInsVal, 1234, 0, 1}, Case{&E.EVMF_SetInsWord, (s32)0x1A02000, 7, 1},
                   Case{&E.EVMF_SetInsVal, 5, 8, 0}, Case{&E.EVMF_SetInsVal, 5, (u32)-1, 0}}) {
        // Nine words are cleared and checked although there are eight slots: the ninth, 32 bytes
        // in, would show a write to slot 8 that was not refused.
        for (u32 i = 0; i < 9; i++) wr32(c, at(E.EVMF_InsVal) + 4 * i, 0);
        EXPECT_EQ(run(*k.setter, {(u32)k.value, k.slot}), k.result) << k.slot;
        for (u32 i = 0; i < 9; i++)
            EXPECT_EQ(ld<s32>(c, at(E.EVMF_InsVal) + 4 * i), i == k.slot && k.result ? k.value : 0) << k.slot;
        // A refused slot reads back as -1, which a stored value of -1 would look like too.
        EXPECT_EQ(run(E.EVMF_GetInsVal, {k.slot}), k.result ? k.value : -1);
    }
}

}  // namespace
