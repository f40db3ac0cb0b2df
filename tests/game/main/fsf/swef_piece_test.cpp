// The switch effect's piece animations, frame by frame.
#include "support/game/main/fsf/swef_fixture.h"

namespace {
using W = SWEFSwitchWork;
}  // namespace

class PieceTest : public SwefFixture {
protected:
    // Frames of one piece until its done bit is set; the piece is enclosed
    // from frame `closed_at` on (counted from 1).
    s32 frames_to_done(s32 i, u32 fn, s32 closed_at = 1, s32 limit = 100) {
        for (s32 f = 1; f <= limit; f++) {
            if (f == closed_at) enclose(i);
            call(c, 0, fn, WORK, i);
            if (done(i)) return f;
        }
        return -1;
    }
};

TEST_F(PieceTest, QuadsCoverTheirCellAndThePictureQuadTakesItsOwnTexels) {
    grid(8, 6, 3);
    call(c, 0, addr_of::SWEF_SwMakePiece, WORK, 13);  // column 5, row 1
    u32 p = prim(SWEF_PRIM_PIECE + 13);
    EXPECT_EQ(ld<u16>(c, p + 8), 0x4804);
    EXPECT_EQ(ld<s16>(c, p + 152), -1);
    EXPECT_EQ(ld<float>(c, p + 104), 320.0f);
    EXPECT_EQ(ld<float>(c, p + 108), 384.0f);
    EXPECT_EQ(ld<float>(c, p + 120), 75.0f);
    EXPECT_EQ(ld<float>(c, p + 128), 150.0f);
    EXPECT_EQ(ld<float>(c, p + 136), 65535.0f);
    call(c, 0, addr_of::SWEF_SwMakePieceImage, WORK, 13);
    u32 q = prim(SWEF_PRIM_IMAGE + 13);
    EXPECT_EQ(ld<s16>(c, q + 152), SWEF_GRAB_TEXTURE);
    EXPECT_EQ(ld<u8>(c, q + 14), 130);
    EXPECT_EQ(ld<u16>(c, q + 88 + 2), 384);
    EXPECT_EQ(ld<u16>(c, q + 96 + 4), 150);
    EXPECT_EQ(ld<float>(c, q + 108), 383.5f);
    EXPECT_EQ(ld<float>(c, q + 128), 149.5f);
    EXPECT_EQ(ld<u32>(c, q + 24), 0x80808080u);
    EXPECT_TRUE(linked.count(SWEF_PRIM_PIECE + 13) && linked.count(SWEF_PRIM_IMAGE + 13));
}

// Style 0: shown from the set-up at z 32768, alpha 239 while it waits, at 0
// in the seventh frame from its enclosure and done in the eighth.
TEST_F(PieceTest, StyleZeroFadesOutOnceEnclosed) {
    grid(8, 6, 0);
    for (s32 f = 0; f < 3; f++) call(c, 0, addr_of::SWEF_SwStepPiece, WORK, 2);
    EXPECT_TRUE(shown(SWEF_PRIM_PIECE + 2));
    EXPECT_EQ(alpha(SWEF_PRIM_PIECE + 2, 3), 239);
    EXPECT_EQ(ld<float>(c, prim(SWEF_PRIM_PIECE + 2) + 140), 32768.0f);
    EXPECT_EQ(W::pieceStep.get(c, WORK, 2), 0);
    const u8 want[7] = {207, 159, 127, 95, 63, 31, 0};
    enclose(2);
    for (u8 a : want) {
        EXPECT_FALSE(done(2));
        call(c, 0, addr_of::SWEF_SwStepPiece, WORK, 2);
        EXPECT_EQ(alpha(SWEF_PRIM_PIECE + 2), a);
    }
    call(c, 0, addr_of::SWEF_SwStepPiece, WORK, 2);
    EXPECT_TRUE(done(2));
}

// Styles 1 and 2: alpha held at 127, then the colour darkens by eighths
// while the alpha rises once the red is gone; alpha 224 ends it at 255.
TEST_F(PieceTest, StyleOneRisesThenDarkens) {
    grid(8, 6, 1, 0x40FF8010u);  // alpha 64, blue 255, green 128, red 16
    enclose(0);
    call(c, 0, addr_of::SWEF_SwStepPiece, WORK, 0);
    EXPECT_EQ(alpha(SWEF_PRIM_PIECE), 96);
    call(c, 0, addr_of::SWEF_SwStepPiece, WORK, 0);
    EXPECT_EQ(alpha(SWEF_PRIM_PIECE), 127);
    EXPECT_EQ(W::pieceStep.get(c, WORK, 0), 3);
    u32 p = prim(SWEF_PRIM_PIECE);
    std::vector<u8> reds, blues;
    while (!done(0)) {
        ASSERT_LT(reds.size(), 40u);
        call(c, 0, addr_of::SWEF_SwStepPiece, WORK, 0);
        reds.push_back(ld<u8>(c, p + 24));
        blues.push_back(ld<u8>(c, p + 26));
    }
    EXPECT_EQ(std::vector<u8>(reds.begin(), reds.begin() + 8), (std::vector<u8>{14, 12, 10, 8, 6, 4, 2, 0}));
    EXPECT_EQ(std::vector<u8>(blues.begin(), blues.begin() + 8),
              (std::vector<u8>{223, 191, 159, 127, 95, 63, 31, 0}));
    // Red 0 from the 8th darken on: 127 + 32 x 4 = 255 > 224 -> 255 on the 12th, done on the 13th.
    EXPECT_EQ(reds.size(), 13u);
    EXPECT_EQ(alpha(SWEF_PRIM_PIECE, 3), 255);
}

struct FrameCase {
    u8 style;
    s32 piece;
    s32 frames;
};
// Picture quads: style 4 turns over in 18 frames, style 3 flies off in 12
// frames from row 0 and 27 from row 5; done is set one frame later.
TEST_F(PieceTest, PictureQuadFrameCounts) {
    for (FrameCase k : {FrameCase{4, 0, 18}, FrameCase{3, 0, 12}, FrameCase{3, 40, 27}}) {
        SCOPED_TRACE(testing::Message() << "style " << (int)k.style << " piece " << k.piece);
        grid(8, 6, k.style);
        SWEF_DoneMask.set(c, 0);
        SWEF_EnclosedMask.set(c, 0);
        W::imageStep.set(c, WORK, (u32)k.piece, 0);
        call(c, 0, addr_of::SWEF_SwStepPieceImage, WORK, k.piece);  // set-up, waiting
        EXPECT_EQ(W::imageStep.get(c, WORK, (u32)k.piece), 1);
        EXPECT_EQ(frames_to_done(k.piece, addr_of::SWEF_SwStepPieceImage), k.frames + 1);
        EXPECT_EQ(W::imageCount.get(c, WORK, (u32)k.piece), k.frames);
        // Its plain quad turned black and stays in its appear block.
        call(c, 0, addr_of::SWEF_SwStepPiece, WORK, k.piece);
        call(c, 0, addr_of::SWEF_SwStepPiece, WORK, k.piece);
        EXPECT_EQ(ld<u8>(c, prim(SWEF_PRIM_PIECE + k.piece) + 24), 0);
        EXPECT_EQ(W::pieceStep.get(c, WORK, (u32)k.piece), 2);
    }
}

TEST_F(PieceTest, TurnOverNarrowsAboutTheCentreLine) {
    grid(8, 6, 4);
    enclose(9);  // column 1
    call(c, 0, addr_of::SWEF_SwStepPieceImage, WORK, 9);
    call(c, 0, addr_of::SWEF_SwStepPieceImage, WORK, 9);
    u32 q = prim(SWEF_PRIM_IMAGE + 9);
    float k = std::cos(1.0f * 0.09817475f);
    float d = 32.0f * k;
    EXPECT_FLOAT_EQ(ld<float>(c, q + 104), 96.0f - d);
    EXPECT_FLOAT_EQ(ld<float>(c, q + 108), 96.0f + d);
    EXPECT_EQ(alpha(SWEF_PRIM_IMAGE + 9), (u8)(s32)(255.0f * k));
}

// A reveal after a cover in style 3 or 4 finds the picture quads done.
TEST_F(PieceTest, DonePictureQuadsSetTheirBitAtOnce) {
    grid(8, 6, 3);
    W::imageStep.set(c, WORK, 7, 3);
    call(c, 0, addr_of::SWEF_SwStepPieceImage, WORK, 7);
    EXPECT_TRUE(done(7));
    EXPECT_FALSE(linked.count(SWEF_PRIM_IMAGE + 7));
}

TEST_F(PieceTest, ResetStepsAndStylesWithoutPictures) {
    grid(8, 6, 4, 0xFF0000FFu);
    call(c, 0, addr_of::SWEF_SwMakePieceImage, WORK, 1);
    call(c, 0, addr_of::SWEF_SwMakePiece, WORK, 1);
    st<u16>(c, prim(SWEF_PRIM_PIECE + 1) + 8, 0x4805);
    st<u32>(c, prim(SWEF_PRIM_PIECE + 1) + 24, 0);
    st<float>(c, prim(SWEF_PRIM_IMAGE + 1) + 120, -300.0f);
    W::pieceStep.set(c, WORK, 1, -1);
    W::imageStep.set(c, WORK, 1, -1);
    call(c, 0, addr_of::SWEF_SwStepPiece, WORK, 1);
    call(c, 0, addr_of::SWEF_SwStepPieceImage, WORK, 1);
    EXPECT_EQ(W::pieceStep.get(c, WORK, 1), 1);
    EXPECT_EQ(W::imageStep.get(c, WORK, 1), 1);
    EXPECT_FALSE(shown(SWEF_PRIM_PIECE + 1));
    EXPECT_EQ(ld<u32>(c, prim(SWEF_PRIM_PIECE + 1) + 24), 0xFF0000FFu);
    EXPECT_EQ(ld<float>(c, prim(SWEF_PRIM_IMAGE + 1) + 120), -0.5f);
    // A step outside the table runs nothing.
    W::pieceStep.set(c, WORK, 1, 9);
    call(c, 0, addr_of::SWEF_SwStepPiece, WORK, 1);
    EXPECT_EQ(W::pieceStep.get(c, WORK, 1), 9);
    // Styles without picture quads: the image step writes nothing, and
    // removing reports 1 with nothing unlinked.
    grid(8, 6, 2);
    W::imageStep.set(c, WORK, 3, 0);
    call(c, 0, addr_of::SWEF_SwStepPieceImage, WORK, 3);
    EXPECT_EQ(W::imageStep.get(c, WORK, 3), 0);
    unlinks.clear();
    EXPECT_EQ(call<s32>(c, 0, addr_of::SWEF_SwRemovePieceImage, WORK, 3), 1);
    EXPECT_TRUE(unlinks.empty());
}

// The block labels continue the step function with work, piece and step
// in s0..s2 and the frame open.
TEST_F(PieceTest, BlockLabelsContinueTheFunction) {
    grid(8, 6, 1);
    call(c, 0, addr_of::SWEF_SwMakePiece, WORK, 4);
    // The frame as the function's start leaves it: the caller's s0..s2 saved.
    u32 frame = c->r[R_SP].w[0] - 0x100;
    c->r[R_SP].d[0] = sext32(frame);
    for (u32 r = 0; r < 3; r++) st<u64>(c, frame + 8 + 8 * r, 0x1110u * (r + 1));
    swef_set_s(c, 0, WORK);
    swef_set_s(c, 1, 4);
    swef_set_s(c, 2, 4);
    call(c, 0, 0x104300u);  // the done block
    EXPECT_TRUE(done(4));
    EXPECT_EQ(W::pieceStep.get(c, WORK, 4), 4);
    EXPECT_EQ(swef_s(c, 0), 0x1110u);
    EXPECT_EQ(swef_s(c, 2), 0x3330u);
}
