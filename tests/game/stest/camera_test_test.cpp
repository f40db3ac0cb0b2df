// The camera test and the debug stops: the file-id lookup, the play mode
// by kind and number, the 255-byte cut of the stop's message and the
// assertion.
#include "game/main/core/sys_error.h"
#include "game/sento/stage/stage_records.h"
#include "stest_fixture.h"

// Checks the camera routines through the state they leave and the arguments of a faked camera
// move, and the two stops through the GameStop exception they end in. The camera tests write
// records into the game's camera table before each call. The stop tests compare the exception's
// format and values, and report a failure if the call returns.
class CameraTestTest : public StestFixture {
protected:
    void camera(u32 n, s16 file, s8 kind) {
        u32 d0 = d(L.SecCameraDef) + SecCameraDef::SIZE * n;
        SecCameraDef::file.set(c, d0, file);
        SecCameraDef::target.set(c, d0, kind);
    }
};

TEST_F(CameraTestTest, TheFileIdLookupMakesTheCameraCurrent) {
    camera(5, 1234, 0);
    camera(6, -1, 1);
    camera(7, (s16)0x8000, 0);
    // Of the negative ids tried, -1 alone answers -1, while -32768 is accepted like 1234. The
    // camera becomes current in each case.
    for (auto [n, file, want] : {std::tuple{5, 1234, 0}, {6, -1, -1}, {7, -32768, 0}}) {
        put(d(L.SecCurStateBytes), {1, 2, 3, 4});
        EXPECT_EQ(call<s32>(c, 0, at(L.SEC_GetCameraFileId), n), want) << n;
        // Memory is little-endian: the first of the four bytes becomes 0xFF and the other three 0.
        EXPECT_EQ(ld<u32>(c, d(L.SecCurStateBytes)), 0x000000FFu);
        EXPECT_EQ(ld<u16>(c, d(L.SecCurCameraNo)), n);
        EXPECT_EQ(ld<s32>(c, d(L.SecCurCameraFile)), file);
    }
    EXPECT_TRUE(calls.empty());
}

TEST_F(CameraTestTest, ThePlayModeFollowsTheKindAndTheNumber) {
    struct Case {
        u32 n;
        s8 kind;
        u32 mode;
    } cases[] = {{0, 1, 0}, {110, 1, 0}, {111, 1, 6}, {200, 1, 6}, {110, 0, 13}, {111, 2, 13}, {3, -1, 13}};
    // Kind 1 gives mode 0 up to camera 110 and mode 6 from 111; the other kinds tried give 13 on
    // both sides of that limit.
    for (const Case& k : cases) {
        camera(k.n, (s16)(k.n == 3 ? -1 : 500 + k.n), k.kind);
        calls.clear();
        call(c, 0, at(L.SEC_StartCameraTest), k.n);
        auto moves = row_calls(L.SEC_StartCameraMove);
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_EQ(moves[0].a[0], k.n);
        EXPECT_EQ((s32)moves[0].a[1], k.n == 3 ? -1 : (s32)(500 + k.n)) << "the file id widens with its sign";
        EXPECT_EQ(moves[0].a[2], k.mode) << k.n << " kind " << (int)k.kind;
    }
}

// The message is formatted, cut to 255 bytes, and shown as it is: a '%'
// that the values bring in is not taken as a format again.
TEST_F(CameraTestTest, TheDebugStopShowsItsMessageWithin255Bytes) {
    u32 fmt = 0x1D00000, arg_text = 0x1D00400;
    struct Case {
        const char* format;
        std::string value;
        std::string shown;
    } cases[] = {
        {"unit %d: %s", "bad part", "unit 7: bad part"},
        {"%s", "100% sure", "100% sure"},
        {"%s!", std::string(300, 'x'), std::string(255, 'x')},
        {"ab%s", std::string(253, 'y'), "ab" + std::string(253, 'y')},
    };
    for (const Case& k : cases) {
        put_text(fmt, k.format);
        put_text(arg_text, k.value);
        u32 sp = c->r[R_SP].w[0];
        try {
            if (std::string(k.format).find("%d") != std::string::npos)
                vcall(c, 0, at(L._DebugPrintErr), fmt, 7, arg_text);
            else
                vcall(c, 0, at(L._DebugPrintErr), fmt, arg_text);
            ADD_FAILURE() << "the stop returned";
        } catch (const GameStop& s) {
            ASSERT_EQ(s.values.size(), 1u);
            EXPECT_EQ(text(s.values[0]), k.shown) << k.format;
            // The finished message travels as the value of a plain "%s", so the '%' in "100% sure"
            // is not read as a format.
            EXPECT_EQ(s.text, "%s");
        }
        // The exception skips the routine's own return, so the stack pointer saved above is put
        // back for the next case.
        c->r[R_SP].d[0] = sext32(sp);
    }
}

TEST_F(CameraTestTest, TheAssertionStopsOnlyOnAFalseCondition) {
    put_row(L.EventAssertFormat, "ASSERT %s (%s:%d)");
    put_row(L.EventAssertSource, "event.c");
    u32 msg = 0x1D00000;
    put_text(msg, "no slot");
    // The whole word is tested: 0x80000000 has only its top bit set and still counts as true.
    for (u32 cond : {1u, 0x80000000u, 0xFFFFFFFFu}) call(c, 0, at(L.EVENT_LocalAssert), cond, msg);
    try {
        call(c, 0, at(L.EVENT_LocalAssert), 0u, msg);
        ADD_FAILURE() << "the assertion returned";
    } catch (const GameStop& s) {
        EXPECT_EQ(s.text, "ASSERT %s (%s:%d)");
        // The values follow the format's order: the message, the source name, and 516 for the %d.
        EXPECT_EQ(s.values, (std::vector<u32>{msg, d(L.EventAssertSource), 516u}));
    }
}
