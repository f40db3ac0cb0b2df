// The piece picture display as built: its prim and work at the start, the
// read and the texture over two frames, switching pieces (before and after
// the picture is in), the end, and the reads that cannot end.
#include "game/sub/equipment/piece_picture_rows.h"
#include "support/game/sub/sub_win_fixture.h"

namespace {
// The tests start, change and end the one piece display through its own entry points, then step it
// with frame() and look at the task's work, the prim and the logged calls. State 0 asks for the
// picture file, state 1 waits for the read and makes the texture, and state 2 leaves the picture
// standing. The disc answers are faked, so each test decides when a read is queued, finished or
// failed.
constexpr u16 ITEM = 700, OTHER = 701;
// The two shapes differ so that each piece has its own picture file: 528 + 5 = 533 and 528 + 7 =
// 535.
constexpr u32 SHAPE = 5, OTHER_SHAPE = 7, TEX_BASE = 100, SLOT = TEX_BASE + 79;
constexpr s32 PRIM = 1251;
}  // namespace

class PiecePictureTest : public SubEquipFixture {
protected:
    using W = SobiPieceDispWork;
    using PR = ::B3D2DPrim;
    // The fakes look these up on every call, so a test can change the disc's answers midway. A
    // request of 0 or more is the number a later cancel must pass on; read_end 1 means finished, a
    // negative value a failure.
    s32 read_end = 1, request = 3;

    void SetUp() override {
        SubEquipFixture::SetUp();
        // A fatal assertion in the base set-up only leaves that function, so it has to be checked
        // before game memory is written.
        if (HasFatalFailure()) return;
        st<s32>(c, s(S.SubMenuTexBase), (s32)TEX_BASE);
        piece(ITEM, 12, SHAPE, 25, 30);
        piece(OTHER, 13, OTHER_SHAPE, 40, 18);
        answer_main(addr_of::_DISC_RegistReadFile, [this](EeCtx* c) { ret(c, request); });
        answer_main(addr_of::DISC_ReadEndChk, [this](EeCtx* c) { ret(c, read_end); });
        answer_main_value(addr_of::B3D_SetImageTexture, (s32)SLOT);
        answer_main_value(addr_of::DISC_ReadCancel, 0);
    }
    // Builds the whole chain the display follows: item to master record, master record to shape,
    // shape to a ten-byte picture entry. U and V are derived from the shape, so a wrong entry
    // shows up as a wrong number.
    void piece(u16 item, u16 index, u32 shape, u16 w, u16 h) {
        GlbItemRec::index.set(c, GlbItemRec::at(item), index);
        GlbEquipRec::shape.set(c, GlbEquipRec::at(index), (u8)shape);
        u32 e = s(S.piece_uvwh) + 10 * shape;
        st<u16>(c, e + 2, (u16)(10 + shape));
        st<u16>(c, e + 4, (u16)(20 + shape));
        st<u16>(c, e + 6, w);
        st<u16>(c, e + 8, h);
    }
    template <class... A>
    void run(const Off& row, A... args) {
        call(c, 0, s(row), args...);
    }
    u32 handle() { return ld<u32>(c, s(S.piece_disp_task)); }
    // Valid only while a display exists: after the end the handle is 0 and there is no work to
    // follow.
    u32 work() { return ld<u32>(c, handle() + 4); }
    u32 p() { return prim(PRIM); }
    bool shown() { return PR::flags.get(c, p()) & 1; }
    std::vector<u32> read_files() {
        std::vector<u32> out;
        for (const FakeCall& k : calls_to(addr_of::_DISC_RegistReadFile)) out.push_back((u32)k.a[0]);
        return out;
    }
};

TEST_F(PiecePictureTest, StartLaysOutTheHiddenPrimAndTwoFramesShowThePicture) {
    run(S.SOBIPIECE_DispStart, (u32)ITEM, 200u, 150u, 77u);
    ASSERT_NE(handle(), 0u);
    EXPECT_EQ(W::item.get(c, work()), ITEM);
    EXPECT_EQ(W::request.get(c, work()), -1);
    EXPECT_EQ(W::texture.get(c, work()), -1);
    EXPECT_EQ(W::slot.get(c, work()), (s32)SLOT);
    EXPECT_EQ(PR::flags.get(c, p()), 0x0900);
    EXPECT_EQ(PR::camera.get(c, p()), 3);
    EXPECT_EQ(PR::blend.get(c, p()), 1);
    EXPECT_EQ(PR::priority.get(c, p()), 77);
    EXPECT_EQ(PR::layer.get(c, p()), 3);
    EXPECT_EQ(PR::texture.get(c, p()), -1);
    EXPECT_EQ(PR::u.get(c, p()), 10 + SHAPE);
    EXPECT_EQ(PR::v.get(c, p()), 20 + SHAPE);
    EXPECT_EQ(PR::w.get(c, p()), 25);
    EXPECT_EQ(PR::h.get(c, p()), 30);
    // An odd width: the left edge 12 pixels left of the centre.
    EXPECT_EQ(PR::x.get(c, p()), 188.0f);
    // The height is halved the same way: 150 - 30 / 2 = 135.
    EXPECT_EQ(PR::y.get(c, p()), 135.0f);
    EXPECT_EQ(PR::z.get(c, p()), 65535.0f);
    EXPECT_EQ(PR::scale.get(c, p()), 1.0f);
    EXPECT_EQ(rgba(PRIM, 0, 3), 255);
    EXPECT_EQ(linked, std::vector<s32>{PRIM});

    // The first frame only queues the read, so the prim stays hidden even though the fake would
    // already report it finished.
    frame();
    EXPECT_EQ(read_files(), std::vector<u32>{528 + SHAPE});
    EXPECT_EQ(calls_to(addr_of::_DISC_RegistReadFile)[0].a[1], 4u);
    EXPECT_EQ((s32)calls_to(addr_of::_DISC_RegistReadFile)[0].a[2], -1);
    EXPECT_EQ(W::state.get(c, work()), 1);
    EXPECT_FALSE(shown());
    frame();
    EXPECT_EQ(W::state.get(c, work()), 2);
    EXPECT_TRUE(shown());
    EXPECT_EQ(PR::texture.get(c, p()), (s16)SLOT);
    // Cleared once the read is over, so a later change or end has no read to cancel.
    EXPECT_EQ(W::request.get(c, work()), -1);
    ASSERT_EQ(calls_to(addr_of::B3D_SetImageTexture).size(), 1u);
    const FakeCall t = calls_to(addr_of::B3D_SetImageTexture)[0];
    EXPECT_EQ((std::vector<u32>{(u32)t.a[1], (u32)t.a[2], (u32)t.a[3], (u32)t.a[4]}),
              (std::vector<u32>{1, 0, 0xFFFFFFFFu, SLOT}));
    EXPECT_EQ(calls_to(addr_of::FIFO_OpenMemory).size(), 1u);
    frame();
    EXPECT_EQ(read_files().size(), 1u);  // shown: nothing more
}

TEST_F(PiecePictureTest, ChangingThePieceDropsTheOldPictureOrReadAndReadsAgain) {
    run(S.SOBIPIECE_DispStart, (u32)ITEM, 200u, 150u, 77u);
    frame();
    // The same piece, even during its read: nothing.
    run(S.SOBIPIECE_DispChange, (u32)ITEM);
    EXPECT_TRUE(calls_to(addr_of::DISC_ReadCancel).empty());
    EXPECT_EQ(W::state.get(c, work()), 1);
    // Another one during the read: the read is cancelled.
    run(S.SOBIPIECE_DispChange, (u32)OTHER);
    ASSERT_EQ(calls_to(addr_of::DISC_ReadCancel).size(), 1u);
    EXPECT_EQ(calls_to(addr_of::DISC_ReadCancel)[0].a[0], 3u);
    EXPECT_EQ(W::state.get(c, work()), 0);
    // The new piece is centred on the point given at the start: 200 - 40 / 2 = 180 and 150 - 18 /
    // 2 = 141.
    EXPECT_EQ(PR::w.get(c, p()), 40);
    EXPECT_EQ(PR::x.get(c, p()), 180.0f);
    EXPECT_EQ(PR::y.get(c, p()), 141.0f);
    frame(2);
    // The log covers the whole test, so the dropped first read is still in it.
    EXPECT_EQ(read_files(), (std::vector<u32>{528 + SHAPE, 528 + OTHER_SHAPE}));
    EXPECT_TRUE(shown());
    // Once shown, a change deletes the texture at once and hides the prim.
    run(S.SOBIPIECE_DispChange, (u32)ITEM);
    EXPECT_EQ(deleted_textures, std::vector<s32>{(s32)SLOT});
    EXPECT_FALSE(shown());
    EXPECT_EQ(PR::texture.get(c, p()), -1);
    // Still the one cancel from before, since the second read had finished.
    EXPECT_EQ(calls_to(addr_of::DISC_ReadCancel).size(), 1u);
}

TEST_F(PiecePictureTest, EndRemovesEverythingAtOnceAndTwiceDoesNothing) {
    run(S.SOBIPIECE_DispEnd);  // no display
    EXPECT_TRUE(unlinked.empty());
    run(S.SOBIPIECE_DispStart, (u32)ITEM, 200u, 150u, 77u);
    frame();
    run(S.SOBIPIECE_DispEnd);
    EXPECT_EQ(handle(), 0u);
    EXPECT_EQ(unlinked, std::vector<s32>{PRIM});
    EXPECT_EQ(calls_to(addr_of::DISC_ReadCancel).size(), 1u);
    // The picture was still being read, so there was no texture to delete.
    EXPECT_TRUE(deleted_textures.empty());
    run(S.SOBIPIECE_DispEnd);
    EXPECT_EQ(unlinked.size(), 1u);
    frame();
    EXPECT_EQ(read_files().size(), 1u);  // the task is gone
}

TEST_F(PiecePictureTest, AReadThatCannotEndStopsNamingTheFileAndABusyQueueIsAskedAgain) {
    request = -1;
    run(S.SOBIPIECE_DispStart, (u32)ITEM, 200u, 150u, 77u);
    frame(2);
    // An answer of -1 keeps state 0, so each of the two frames asks anew.
    EXPECT_EQ(read_files().size(), 2u);
    EXPECT_EQ(W::state.get(c, work()), 0);
    EXPECT_EQ(W::request.get(c, work()), -1);
    run(S.SOBIPIECE_DispEnd);

    struct Case {
        s32 request, end;
    };
    // The first case fails when queued, the other two while waiting. Unlike a request of -1, a
    // read end of -1 is final.
    const Case cases[] = {{-2, 1}, {3, -1}, {3, -2}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.request << " " << k.end);
        request = k.request;
        read_end = k.end;
        run(S.SOBIPIECE_DispStart, (u32)ITEM, 200u, 150u, 77u);
        try {
            // The first call queues the read and the second checks it; with a request of -2 the
            // first already stops.
            run(S.SOBIPIECE_DispTask, handle());
            run(S.SOBIPIECE_DispTask, handle());
            ADD_FAILURE() << "no stop";
        } catch (const GameStop& stop) {
            // The stop carries the file number and whichever answer failed, for example 533 and
            // -2.
            EXPECT_EQ(stop.values, (std::vector<u32>{528 + SHAPE, (u32)(k.request < 0 ? k.request : k.end)}));
        }
        // The stop leaves the display in place, so it is ended here for the next case to start
        // afresh.
        run(S.SOBIPIECE_DispEnd);
    }
}
