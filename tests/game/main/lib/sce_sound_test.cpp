// The SPU2 library's remote calls and the MIDI input library, with the
// sound driver's descriptor layout.
#include <vector>

#include "support/game/game_fixture.h"
#include "support/tools/stderr_capture.h"
// After the fixture: gtest's headers must see the C library's names alone.
#include "game/main/lib/sce.h"
#include "runtime/iop/iop.h"
#include "runtime/iop/sif.h"

namespace {
// Stands in for the SPU2 library's server: records each command.
struct SdSeen {
    u32 fn;
    std::vector<u32> words;
};
std::vector<SdSeen> sd_seen;
u32 sd_server(EeCtx*, u32 fn, u8* req, u32 req_size, u8* reply, u32 reply_size) {
    SdSeen k{fn, {}};
    for (u32 i = 0; i + 4 <= req_size; i += 4) k.words.push_back(rt_load_<u32>(req + i));
    sd_seen.push_back(k);
    if (reply_size >= 4) rt_store_<u32>(reply, fn == 0x8000 ? 5 : 0);
    return reply_size >= 4 ? 4 : 0;
}
}  // namespace

class SceSoundTest : public GameFixture {
protected:
    static constexpr u32 DESC = 0x442DD0, PORT = 0x442DE8, LIST = 0x442DF8, BUF = 0x442E00;
    void SetUp() override {
        GameFixture::SetUp();
        // The driver's layout: descriptor, port, list and the buffer words.
        put_words(DESC, {2, PORT, 0, 0, 0});
        put_words(PORT, {0, 0, 1, LIST});
        put_words(LIST, {0, BUF});
        put_words(BUF, {244, 0});
        put_words(BUF + 252, {1});
    }
    std::vector<u8> queued() {
        std::vector<u8> v;
        for (u32 i = 0; i < rd32(c, BUF + 4); i++) v.push_back((u8)rd8(c, BUF + 8 + i));
        return v;
    }
};

TEST_F(SceSoundTest, MessagesAppendToTheBufferInOrder) {
    EXPECT_EQ(call<s32>(c, 0, sceMSIn_Init, DESC), 0);
    EXPECT_EQ(call<s32>(c, 0, sceMSIn_PutMsg, DESC, 0u, 0xC1u), 0);  // program change, core 1
    put(0x300000, {0xF9, 0x01, 0x01, 0x40, 0x00});
    EXPECT_EQ(call<s32>(c, 0, sceMSIn_PutHsMsg, DESC, 0u, 0x300000u), 0);
    put(0x300010, {0xFD, 0x10, 0x01, 0x3C, 0x7F, 0x64, 0x00});
    EXPECT_EQ(call<s32>(c, 0, sceMSIn_PutHsMsg, DESC, 0u, 0x300010u), 0);
    EXPECT_EQ(call<s32>(c, 0, sceMSIn_PutMsg, DESC, 0u, 0x7F3C91u), 0);  // note on: three bytes
    EXPECT_EQ(queued(), (std::vector<u8>{0xC1, 0x00, 0xF9, 0x01, 0x01, 0x40, 0x00, 0xFD, 0x10, 0x01, 0x3C, 0x7F,
                                         0x64, 0x00, 0x91, 0x3C, 0x7F}));
    EXPECT_EQ(rd32(c, BUF + 252), 1u);  // the word past the area stays
}

TEST_F(SceSoundTest, FullBuffersAndBadMessagesAreRefusedWhole) {
    // 244 bytes hold 34 notes of 7 (238); the 35th does not fit.
    put(0x300010, {0xFD, 0x10, 0x00, 0x3C, 0x7F, 0x64, 0x00});
    for (int i = 0; i < 34; i++) ASSERT_EQ(call<s32>(c, 0, sceMSIn_PutHsMsg, DESC, 0u, 0x300010u), 0) << i;
    StderrCapture quiet;
    EXPECT_EQ(call<s32>(c, 0, sceMSIn_PutHsMsg, DESC, 0u, 0x300010u), -1);
    EXPECT_EQ(rd32(c, BUF + 4), 238u);
    EXPECT_EQ(call<s32>(c, 0, sceMSIn_PutMsg, DESC, 0u, 0x7F3C90u), 0);  // 3 of the 6 left
    EXPECT_EQ(call<s32>(c, 0, sceMSIn_PutMsg, DESC, 0u, 0x7F3C90u), 0);  // the area is full
    EXPECT_EQ(call<s32>(c, 0, sceMSIn_PutMsg, DESC, 0u, 0xC0u), -1);
    EXPECT_EQ(rd32(c, BUF + 4), 244u);
    EXPECT_EQ(rd32(c, BUF + 252), 1u);
    wr32(c, BUF + 4, 0);
    put(0x300020, {0xF0, 0x00});
    EXPECT_EQ(call<s32>(c, 0, sceMSIn_PutHsMsg, DESC, 0u, 0x300020u), -1);  // not a synthesizer message
    EXPECT_EQ(call<s32>(c, 0, sceMSIn_PutMsg, DESC, 0u, 0x40u), -1);        // not a status byte
    EXPECT_EQ(call<s32>(c, 0, sceMSIn_PutMsg, DESC, 1u, 0xC0u), -1);        // no second port
    EXPECT_EQ(rd32(c, BUF + 4), 0u);
    // A descriptor without a buffer, or one claiming more than 244 bytes.
    wr32(c, LIST + 4, 0);
    EXPECT_EQ(call<s32>(c, 0, sceMSIn_Init, DESC), -1);
    wr32(c, LIST + 4, BUF);
    wr32(c, BUF, 245);
    EXPECT_EQ(call<s32>(c, 0, sceMSIn_Init, DESC), -1);
    EXPECT_EQ(call<s32>(c, 0, sceMSIn_Init, 0u), -1);
}

TEST_F(SceSoundTest, RemoteCommandsReachTheSpu2LibraryServer) {
    kernel_reset();
    iop_init();
    sd_seen.clear();
    iop_register_server(0x80000701, "test-libsd", sd_server);
    call(c, 0, sceSdRemoteInit);
    EXPECT_TRUE(sd_seen.empty());  // binding sends no command
    EXPECT_EQ(call<s32>(c, 0, sceSdRemote, 1u, 0x8010u, 0x0981u, 0x3FFFu), 0);
    EXPECT_EQ(call<s32>(c, 0, sceSdRemote, 1u, 0x8000u, 0u), 5);  // the server's answer
    EXPECT_EQ(c->r[R_SP].w[0], STACK_TOP);
    ASSERT_EQ(sd_seen.size(), 2u);
    EXPECT_EQ(sd_seen[0].fn, 0x8010u);
    EXPECT_EQ(sd_seen[0].words, (std::vector<u32>{0x0981, 0x3FFF}));
    EXPECT_EQ(sd_seen[1].fn, 0x8000u);
    kernel_reset();
}
