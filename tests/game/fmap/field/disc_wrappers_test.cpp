// The field's disc reads: registration refused while the file's read is
// being cancelled, and the eight tracked cancellations.
#include <gtest/gtest.h>

#include <map>

#include "support/game/fmap/field/field_fixture.h"

namespace {

class FieldDiscTest : public FieldFixture {
protected:
    void SetUp() override {
        FieldFixture::SetUp();
        fake(addr_of::_DISC_RegistReadFile, [](EeCtx* c) { ret(c, 7); });
        // The disc layer's answers by request: a cancel result, then whether
        // the cancellation is over.
        fake(addr_of::DISC_ReadCancel, [this](EeCtx* c) {
            s8 r = arg<s8>(c, 0);
            ret(c, cancel.count(r) ? cancel[r] : 1);
        });
        fake(dll_main_calls.DISC_CancelChk.addr, [this](EeCtx* c) { ret(c, gone.count(arg<s8>(c, 0)) ? 0x10000u | 1 : 0x10000u); });
        run(R.FMAP_DISC_CancelInit);
    }
    s32 regist(u32 file) { return run(R.FMAP_DISC_RegistReadFile, {file, 0x104, 0xFFFFFFFF}); }
    void cancel_read(s32 req, s32 file) { run(R.FMAP_DISC_ReadCancel, {(u32)req, (u32)file}); }
    void main_step() { run(R.FMAP_DISC_CancelMain); }
    bool is_end() { return run(R.FMAP_DISC_ReadCancelIsEnd) == 1; }
    std::map<s8, s32> cancel;
    std::map<s8, bool> gone;
};

TEST_F(FieldDiscTest, AFileIsRefusedWhileItsCancellationIsTracked) {
    EXPECT_TRUE(is_end());
    EXPECT_EQ(regist(100), 7);
    auto reg = calls_to(addr_of::_DISC_RegistReadFile).back();
    EXPECT_EQ(reg.a[1], 4u);  // the kind's low byte
    EXPECT_EQ((s32)reg.a[2], -1);
    cancel_read(0x105, 100);  // the request's low byte is the disc layer's
    EXPECT_EQ(calls_to(addr_of::DISC_ReadCancel).back().a[0], 5u);
    EXPECT_FALSE(is_end());
    EXPECT_EQ(regist(100), -1);
    EXPECT_EQ(regist(101), 7);
    main_step();  // still under way (the upper half of the answer is ignored)
    EXPECT_EQ(regist(100), -1);
    gone[5] = true;
    main_step();
    EXPECT_EQ(regist(100), 7);
    EXPECT_TRUE(is_end());
}

TEST_F(FieldDiscTest, ACancellationNotYetPossibleIsRetriedEachFrame) {
    cancel[3] = -2;
    cancel_read(3, 200);
    EXPECT_FALSE(is_end());
    EXPECT_EQ(regist(200), -1);
    main_step();
    main_step();
    EXPECT_EQ(calls_to(addr_of::DISC_ReadCancel).size(), 3u);
    EXPECT_TRUE(calls_to(dll_main_calls.DISC_CancelChk.addr).empty());
    cancel[3] = 1;
    main_step();  // issued: under way from now on
    EXPECT_EQ(calls_to(dll_main_calls.DISC_CancelChk.addr).size(), 1u);
    EXPECT_EQ(regist(200), -1);
    gone[3] = true;
    main_step();
    EXPECT_TRUE(is_end());
    EXPECT_EQ(calls_to(addr_of::DISC_ReadCancel).size(), 4u);
    // No such request: nothing to track.
    cancel[4] = -1;
    cancel_read(4, 201);
    EXPECT_TRUE(is_end());
}

// A ninth cancellation while eight are tracked is issued but not tracked:
// the end test and the registration do not see it.
TEST_F(FieldDiscTest, ANinthCancellationIsIssuedUntracked) {
    for (s32 r = 0; r < 9; r++) cancel_read(r, 300 + r);
    EXPECT_EQ(calls_to(addr_of::DISC_ReadCancel).size(), 9u);
    EXPECT_EQ(regist(307), -1);
    EXPECT_EQ(regist(308), 7);
    for (s8 r = 0; r < 8; r++) gone[r] = true;
    main_step();
    EXPECT_TRUE(is_end());
    run(R.FMAP_DISC_CancelInit);
    EXPECT_TRUE(is_end());
}

}  // namespace
