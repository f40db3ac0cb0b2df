// The screen-switch effect's pieces: each grid cell has a plain quad and,
// in styles 3 and 4, a quad of its part of the grabbed picture; once the
// cuts close the cell they run the style's animation and then mark the
// piece done. The step functions run the block their step table names;
// the blocks keep work, piece and step in s0, s1 and s2.
#include "game/main/fsf/fsf.h"

namespace {
using W = SWEFSwitchWork;
// Addresses of the blocks inside the two step functions. They serve both as the words expected in
// the step tables and as entry points of the labels further down.
constexpr u32 PIECE_SETUP = 0x1040C8, PIECE_WAIT = 0x1040D8, PIECE_APPEAR = 0x104178, PIECE_DARKEN = 0x104230,
              PIECE_DONE = 0x104300, PIECE_RESET = 0x10431C;
constexpr u32 IMAGE_SETUP = 0x1045F0, IMAGE_WAIT = 0x104600, IMAGE_ANIMATE = 0x104628, IMAGE_DONE = 0x10485C,
              IMAGE_RESET = 0x104880;
constexpr u32 PIECE_TABLE_SIZE = 6, IMAGE_TABLE_SIZE = 5;

u8 style(EeCtx* c, u32 work) { return SWEFSwParam::style.get(c, W::param.get(c, work)); }
u32 prim(EeCtx* c, u32 at, s32 n) { return call<u32>(c, at, addr_of::B3D_Get2DDrawPrim, n); }
// One bit per piece. The main step sets it from the enclose list; the wait blocks below poll it.
bool enclosed(EeCtx* c, s32 i) { return (SWEF_EnclosedMask.get(c) >> (u32)i) & 1; }
// The main step compares this mask with one bit for each piece, so a piece that fails to get here
// holds up the whole effect. Setting the bit again on later calls changes nothing.
void mark_done(EeCtx* c, s32 i) { SWEF_DoneMask.set(c, SWEF_DoneMask.get(c) | (1ull << (u32)i)); }
// The alpha is the last byte of each of the four vertex colours, at 27, 31, 35 and 39.
void set_alphas(EeCtx* c, u32 p, s32 a) {
    for (u32 m = 0; m < 4; m++) st<u8>(c, p + 27 + 4 * m, (u8)a);
}
void show(EeCtx* c, u32 p, bool on) {
    u16 f = ld<u16>(c, p + 8);
    st<u16>(c, p + 8, on ? (u16)(f | 1) : (u16)(f & 0xFFFE));
}

// The piece's rectangle: column i mod W and row i / W of the grid.
struct Rect {
    s32 col, row;
    float xl, xr, yt, yb;
};
// Pieces are numbered along the rows. With a grid 4 wide and cells of 128 x 112, piece 6 is column
// 2, row 1, and covers x 256 to 384 and y 112 to 224.
Rect rect(EeCtx* c, u32 at, s32 i) {
    s32 w = SWEF_GridW.get(c), cw = SWEF_CellW.get(c), ch = SWEF_CellH.get(c);
    Rect r;
    r.col = rem_trap(c, at, i, w);
    r.row = div_trap(c, at, i, w);
    r.xl = fpu_cvt_s(mul32(cw, r.col));
    r.xr = fpu_add(r.xl, fpu_cvt_s(cw));
    r.yt = fpu_cvt_s(mul32(ch, r.row));
    r.yb = fpu_add(r.yt, fpu_cvt_s(ch));
    return r;
}

// Camera, flags, layer, priority, blend, texture, colours and position of a piece quad.
void fill_quad(EeCtx* c, u32 p, u8 priority, s16 texture, u32 colour, const Rect& r) {
    st<u8>(c, p + 12, SWEF_EFFECT_CAMERA);
    // Bit 0 is clear here, so the quad is linked hidden and appears when show() sets the bit.
    st<u16>(c, p + 8, 0x4804);
    st<u8>(c, p + 15, 3);
    st<u8>(c, p + 14, priority);
    st<u8>(c, p + 13, 1);
    st<s16>(c, p + 152, texture);
    for (u32 m = 0; m < 4; m++) st<u32>(c, p + 24 + 4 * m, colour);
    // Vertices run top left, top right, bottom right, bottom left. The animations write single
    // vertices by offset and depend on this order.
    const float px[4] = {r.xl, r.xr, r.xr, r.xl}, py[4] = {r.yt, r.yt, r.yb, r.yb};
    for (u32 m = 0; m < 4; m++) st<float>(c, p + 104 + 4 * m, px[m]);
    for (u32 m = 0; m < 4; m++) st<float>(c, p + 120 + 4 * m, py[m]);
    for (u32 m = 0; m < 4; m++) st<float>(c, p + 136 + 4 * m, 65535.0f);
}

// B_OUT ends the chain in step_body; any other value returned by a block is run at once in the
// same call.
enum Block { B_SETUP, B_WAIT, B_APPEAR, B_DARKEN, B_DONE, B_RESET, B_OUT };

// One block of the plain quad's animation; returns the block that follows
// in the same call.
Block piece_block(EeCtx* c, Block b) {
    // Read afresh on each block, so a step that the previous block put in s2 is seen here. Blocks
    // change the step through s2, because step_body writes s2 back to the work at the end.
    u32 work = swef_s(c, 0);
    s32 i = (s32)swef_s(c, 1);
    s32 s = (s32)swef_s(c, 2);
    u32 p = prim(c, addr_of::SWEF_SwStepPiece, SWEF_PRIM_PIECE + i);
    u8 st_ = style(c, work);
    switch (b) {
    case B_SETUP:
        call(c, addr_of::SWEF_SwStepPiece, addr_of::SWEF_SwMakePiece, work, i);
        return B_WAIT;
    case B_WAIT:
        // Style 0 pieces are already visible while waiting. Their alpha drops by 16 a pass with a
        // floor of 188, so 200 gives 188, not 184.
        if (st_ == 0) {
            s32 a = ld<u8>(c, p + 27) - 16;
            set_alphas(c, p, a < 188 ? 188 : a);
        }
        if (!enclosed(c, i)) return B_OUT;
        // Colour and alpha are zeroed, so in styles 3 and 4 the plain quad comes up as black
        // behind the picture piece, starting from alpha 0.
        if (st_ == 3 || st_ == 4)
            for (u32 m = 0; m < 4; m++) call(c, addr_of::SWEF_SwStepPiece, addr_of::memset, p + 24 + 4 * m, 0u, 4u);
        swef_set_s(c, 2, (u32)(s + 1));
        return B_APPEAR;
    case B_APPEAR: {
        show(c, p, true);
        s32 a = ld<u8>(c, p + 27);
        switch (st_) {
        // Style 0 fades out instead of in: from 188 the alpha reaches 0 on the sixth call. It then
        // takes step 4, the same step that the darkening block ends with.
        case 0:
            a -= 32;
            if (a < 0) a = 0, swef_set_s(c, 2, 4);
            break;
        case 1:
        case 2:
            a += 32;
            // Held at 127 so that the darkening block can add 32 at a time from there: 159, 191,
            // 223, 255.
            if (a >= 128) a = 127, swef_set_s(c, 2, (u32)(s + 1));
            break;
        // Styles 3 and 4 leave the step alone, so this quad stays in the block and does not mark
        // the piece done. The picture quad's own last block does that for them.
        case 3: a = a + 16 > 255 ? 255 : a + 16; break;
        case 4: a = 255; break;
        default: break;
        }
        set_alphas(c, p, a);
        return B_OUT;
    }
    // Each channel goes down in eighths of the piece colour, and after that the alpha goes up,
    // vertex by vertex.
    case B_DARKEN: {
        u32 t = W::pieceColour.at(work);
        for (u32 m = 0; m < 4; m++) {
            u32 col = p + 24 + 4 * m;
            for (u32 ch = 0; ch < 3; ch++) {
                s32 v = ld<u8>(c, col + ch), tv = ld<u8>(c, t + ch);
                // A channel at 0 has to be skipped: n would be 0 and the new value negative, which
                // wraps to a bright byte. It also keeps a zero channel of the piece colour out of
                // the division, as the quad starts from that same colour.
                if (v == 0) continue;
                // Rounding up finds which eighth v stands at even though the stored value was cut
                // down. For tv 100, v 100 gives n 8 and stores 87; 87 gives n 7 and stores 75.
                // Eight calls reach 0.
                s32 n = div_trap(c, addr_of::SWEF_SwStepPiece, 8 * v + tv - 1, tv);
                st<u8>(c, col + ch, (u8)((tv * (n - 1)) >> 3));
            }
            // The alpha waits until the vertex's first colour byte is 0. From 127 it takes four
            // calls to reach 255, and the next one sets step 4.
            if (ld<u8>(c, col) == 0) {
                u8 a = ld<u8>(c, col + 3);
                if (a < 224) st<u8>(c, col + 3, (u8)(a + 32));
                else st<u8>(c, col + 3, 255), swef_set_s(c, 2, 4);
            }
        }
        return B_OUT;
    }
    case B_DONE: mark_done(c, i); return B_OUT;
    // Hides the quad without unlinking it and restores the full piece colour, which the darkening
    // block had used up.
    case B_RESET:
        show(c, p, false);
        for (u32 m = 0; m < 4; m++) st<u32>(c, p + 24 + 4 * m, W::pieceColour.get(c, work));
        swef_set_s(c, 2, 1);
        return B_OUT;
    default: return B_OUT;
    }
}

// One block of the picture quad's animation.
Block image_block(EeCtx* c, Block b) {
    u32 work = swef_s(c, 0);
    s32 i = (s32)swef_s(c, 1);
    s32 s = (s32)swef_s(c, 2);
    u32 p = prim(c, addr_of::SWEF_SwStepPieceImage, SWEF_PRIM_IMAGE + i);
    switch (b) {
    case B_SETUP:
        call(c, addr_of::SWEF_SwStepPieceImage, addr_of::SWEF_SwMakePieceImage, work, i);
        // With step 1 stored, the next call does not build and link the quad a second time.
        swef_set_s(c, 2, 1);
        return B_WAIT;
    case B_WAIT:
        if (!enclosed(c, i)) return B_OUT;
        swef_set_s(c, 2, (u32)(s + 1));
        // The animation is timed by this counter, so it restarts at the moment the piece is
        // enclosed, not when the quad was made.
        W::imageCount.set(c, work, (u32)i, 0);
        return B_APPEAR;
    case B_APPEAR: {
        show(c, p, true);
        // The old count is used and the new one stored, so the first call runs with 0 and draws
        // the piece at its starting place.
        u16 n = W::imageCount.get(c, work, (u32)i);
        W::imageCount.set(c, work, (u32)i, (u16)(n + 1));
        Rect r = rect(c, addr_of::SWEF_SwStepPieceImage, i);
        float cf = fpu_cvt_s(n);
        bool finished = false;
        if (style(c, work) == 3) {
            s32 ch = SWEF_CellH.get(c);
            // The top edge moves by n - 0.75 n * n pixels from the row's place: +0.25 at n 1, -1
            // at n 2, -8 at n 4. The piece dips slightly, then flies upward faster and faster.
            float y = fpu_add(fpu_cvt_s((s16)mul32(ch, r.row)), fpu_sub(cf, fpu_mul(fpu_mul(0.75f, cf), cf)));
            float yb = fpu_add(y, fpu_cvt_s(ch));
            st<float>(c, p + 120, y);
            st<float>(c, p + 124, y);
            st<float>(c, p + 128, yb);
            st<float>(c, p + 132, yb);
            // Finished once the whole cell is above the screen. With cells 112 high, row 0 gets
            // there at n 13 (-113.75); lower rows take longer.
            finished = y < fpu_cvt_s(-ch);
        } else {
            // The constant is pi / 32, so the cosine falls from 1 to about 0 at n 16 and is
            // negative at n 17. It scales both alpha and half width, and the piece narrows to its
            // centre line as if turning edge on.
            float k = call<float>(c, addr_of::SWEF_SwStepPieceImage, addr_of::cosf, fpu_mul(cf, 0.09817475f));
            s32 a = fpu_cvt_w(fpu_mul(255.0f, k));
            // A negative product is not stored, since as a byte it would turn the vanished piece
            // nearly opaque.
            if (a >= 0) set_alphas(c, p, a);
            s32 cw = SWEF_CellW.get(c), h = cw / 2;
            float centre = fpu_cvt_s((s16)add32(mul32(cw, r.col), h));
            // Half the width still shown. A cell 128 wide at n 8 has k 0.707, so d is about 45 and
            // alpha 180. When d turns negative the sides would cross, and that ends the animation.
            float d = fpu_mul(fpu_cvt_s(h), k);
            st<float>(c, p + 112, fpu_add(centre, d));
            st<float>(c, p + 116, fpu_sub(centre, d));
            st<float>(c, p + 104, fpu_sub(centre, d));
            st<float>(c, p + 108, fpu_add(centre, d));
            finished = d < 0.0f;
        }
        if (finished) swef_set_s(c, 2, swef_s(c, 2) + 1);
        return B_OUT;
    }
    case B_DONE: mark_done(c, i); return B_OUT;
    case B_RESET: {
        show(c, p, false);
        Rect r = rect(c, addr_of::SWEF_SwStepPieceImage, i);
        const float py[4] = {r.yt, r.yt, r.yb, r.yb};
        // The vertical places go back to the cell with the same half pixel shift that
        // SWEF_SwMakePieceImage applied.
        for (u32 m = 0; m < 4; m++) st<float>(c, p + 120 + 4 * m, fpu_sub(py[m], 0.5f));
        swef_set_s(c, 2, 1);
        return B_OUT;
    }
    default: return B_OUT;
    }
}

// The block a step-table word names; any other word is jumped to.
struct StepTable {
    u32 table, size;
    u32 labels[6];
};
constexpr StepTable PIECE_STEPS{SWEF_PIECE_STEPS, PIECE_TABLE_SIZE,
                                {PIECE_RESET, PIECE_SETUP, PIECE_WAIT, PIECE_APPEAR, PIECE_DARKEN, PIECE_DONE}};
constexpr StepTable IMAGE_STEPS{SWEF_IMAGE_STEPS, IMAGE_TABLE_SIZE,
                                {IMAGE_RESET, IMAGE_SETUP, IMAGE_WAIT, IMAGE_ANIMATE, IMAGE_DONE, 0}};
constexpr Block LABEL_BLOCKS[6] = {B_RESET, B_SETUP, B_WAIT, B_APPEAR, B_DARKEN, B_DONE};
// The picture quad has no darkening block. Its table has five entries, so the sixth slot in both
// arrays is filler that the size keeps out of the search.
constexpr Block IMAGE_BLOCKS[6] = {B_RESET, B_SETUP, B_WAIT, B_APPEAR, B_DONE, B_OUT};

// Runs a step function from `entry`: its start (frame opened, the step
// looked up) or one of its block labels (frame already open).
void step_body(EeCtx* c, u32 entry, u32 start, const StepTable& t, const Block (&blocks)[6],
               Block (*run)(EeCtx*, Block), const Field<s16>& steps) {
    Block b = B_OUT;
    if (entry == start) {
        swef_frame_open(c);
        swef_set_s(c, 0, arg(c, 0));
        swef_set_s(c, 1, arg(c, 1));
        s32 s = steps.get(c, swef_s(c, 0), swef_s(c, 1));
        swef_set_s(c, 2, (u32)s);
        // Steps start at -1, so the index is one higher. The unsigned cast also sends anything
        // under -1 past the size test; such a step runs no block and is stored back unchanged.
        u32 e = (u32)(s + 1);
        if (e < t.size) {
            u32 to = jump_word(c, t.table, e);
            u32 j = 0;
            while (j < t.size && t.labels[j] != to) j++;
            // An unlisted word leaves at once with the frame still open and the step not written
            // back; both are then up to the code jumped to.
            if (j == t.size) return jump(c, to);
            b = blocks[j];
        }
    } else {
        // On a label entry the arguments are not read: work, piece and step must already be in s0
        // to s2.
        for (u32 j = 0; j < t.size; j++)
            if (t.labels[j] == entry) b = blocks[j];
    }
    while (b != B_OUT) b = run(c, b);
    steps.set(c, swef_s(c, 0), swef_s(c, 1), (s16)swef_s(c, 2));
    swef_frame_close(c);
}
void piece_body(EeCtx* c, u32 entry) {
    step_body(c, entry, addr_of::SWEF_SwStepPiece, PIECE_STEPS, LABEL_BLOCKS, piece_block, W::pieceStep);
}
void image_body(EeCtx* c, u32 entry) {
    step_body(c, entry, addr_of::SWEF_SwStepPieceImage, IMAGE_STEPS, IMAGE_BLOCKS, image_block, W::imageStep);
}
}  // namespace

// (work, i): one frame of piece i's plain quad.
GAME_FUNC(SWEF_SwStepPiece, 0x104060, SIZE_UNKNOWN) {
    enter(c, 0x104060);
    piece_body(c, addr_of::SWEF_SwStepPiece);
}
// These labels enter a block directly, with the frame open as SWEF_SwStepPiece leaves it, and then
// run on to the shared store and frame close.
GAME_LABEL(SWEF_SwStepPiece_68, SWEF_SwStepPiece, 0x1040C8) { piece_body(c, PIECE_SETUP); }
GAME_LABEL(SWEF_SwStepPiece_78, SWEF_SwStepPiece, 0x1040D8) { piece_body(c, PIECE_WAIT); }
GAME_LABEL(SWEF_SwStepPiece_118, SWEF_SwStepPiece, 0x104178) { piece_body(c, PIECE_APPEAR); }
GAME_LABEL(SWEF_SwStepPiece_1d0, SWEF_SwStepPiece, 0x104230) { piece_body(c, PIECE_DARKEN); }
GAME_LABEL(SWEF_SwStepPiece_2a0, SWEF_SwStepPiece, 0x104300) { piece_body(c, PIECE_DONE); }
GAME_LABEL(SWEF_SwStepPiece_2bc, SWEF_SwStepPiece, 0x10431C) { piece_body(c, PIECE_RESET); }

// (work, i) -> 1: piece i's plain quad set up and linked.
GAME_FUNC(SWEF_SwMakePiece, 0x104380, SIZE_UNKNOWN) {
    enter(c, 0x104380);
    u32 work = arg(c, 0);
    s32 i = arg<s32>(c, 1);
    s32 n = SWEF_PRIM_PIECE + i;
    u32 p = prim(c, addr_of::SWEF_SwMakePiece, n);
    // Priority 129 lies between the line batch at 128 and the picture quad at 130; trails and
    // cutter sprites have 131 and 132. Texture -1 marks the untextured quad.
    fill_quad(c, p, 129, -1, W::pieceColour.get(c, work), rect(c, addr_of::SWEF_SwMakePiece, i));
    call(c, addr_of::SWEF_SwMakePiece, addr_of::B3D_Link2DDrawPrim, n);
    // Style 0 pieces show from the start and get the nearer of the two depth values used here,
    // 32768; other styles stay hidden until the piece is enclosed.
    if (style(c, work) == 0) {
        show(c, p, true);
        for (u32 m = 0; m < 4; m++) st<float>(c, p + 136 + 4 * m, 32768.0f);
    }
    ret(c, 1);
}

GAME_FUNC(SWEF_SwRemovePiece, 0x104538, SIZE_UNKNOWN) {
    enter(c, 0x104538);
    ret(c,
        call<s32>(c, addr_of::SWEF_SwRemovePiece, addr_of::B3D_UnLink2DDrawPrim, SWEF_PRIM_PIECE + arg<s32>(c, 1)) == 1
            ? 1
            : 0);
}

// (work, i): one frame of piece i's picture quad, in styles 3 and 4 only.
GAME_FUNC(SWEF_SwStepPieceImage, 0x104560, SIZE_UNKNOWN) {
    enter(c, 0x104560);
    u8 s = style(c, arg(c, 0));
    // Tested before the frame is opened, so this return has nothing to close. In other styles the
    // picture prims are not built at all.
    if (s != 3 && s != 4) return;
    image_body(c, addr_of::SWEF_SwStepPieceImage);
}
GAME_LABEL(SWEF_SwStepPieceImage_90, SWEF_SwStepPieceImage, 0x1045F0) { image_body(c, IMAGE_SETUP); }
GAME_LABEL(SWEF_SwStepPieceImage_a0, SWEF_SwStepPieceImage, 0x104600) { image_body(c, IMAGE_WAIT); }
GAME_LABEL(SWEF_SwStepPieceImage_c8, SWEF_SwStepPieceImage, 0x104628) { image_body(c, IMAGE_ANIMATE); }
GAME_LABEL(SWEF_SwStepPieceImage_2fc, SWEF_SwStepPieceImage, 0x10485C) { image_body(c, IMAGE_DONE); }
GAME_LABEL(SWEF_SwStepPieceImage_320, SWEF_SwStepPieceImage, 0x104880) { image_body(c, IMAGE_RESET); }

// (work, i) -> 1: piece i's picture quad set up over its own texels and linked.
GAME_FUNC(SWEF_SwMakePieceImage, 0x104960, SIZE_UNKNOWN) {
    enter(c, 0x104960);
    s32 i = arg<s32>(c, 1);
    s32 n = SWEF_PRIM_IMAGE + i;
    u32 p = prim(c, addr_of::SWEF_SwMakePieceImage, n);
    fill_quad(c, p, 130, SWEF_GRAB_TEXTURE, ld<u32>(c, SWEF_CUTTER_COLOUR), rect(c, addr_of::SWEF_SwMakePieceImage, i));
    for (u32 m = 0; m < 4; m++) {
        // Texel coordinates are taken from the unshifted corners, because the grabbed texture has
        // the size of the screen. Only the position then moves by half a pixel: corner x 128 reads
        // texel 128 and is drawn at 127.5. Shifting first would cut the texel down to 127.
        float x = ld<float>(c, p + 104 + 4 * m), y = ld<float>(c, p + 120 + 4 * m);
        st<u16>(c, p + 88 + 2 * m, (u16)fpu_cvt_w(x));
        st<u16>(c, p + 96 + 2 * m, (u16)fpu_cvt_w(y));
        st<float>(c, p + 104 + 4 * m, fpu_sub(x, 0.5f));
        st<float>(c, p + 120 + 4 * m, fpu_sub(y, 0.5f));
    }
    call(c, addr_of::SWEF_SwMakePieceImage, addr_of::B3D_Link2DDrawPrim, n);
    ret(c, 1);
}

// (work, i) -> 1 unlinked (styles 3 and 4), 1 with nothing linked (others).
GAME_FUNC(SWEF_SwRemovePieceImage, 0x104B50, SIZE_UNKNOWN) {
    enter(c, 0x104B50);
    u8 s = style(c, arg(c, 0));
    // Has to use the same style test as the step function, since in other styles there is no
    // picture prim to unlink.
    if (s != 3 && s != 4) return ret(c, 1);
    ret(c, call<s32>(c, addr_of::SWEF_SwRemovePieceImage, addr_of::B3D_UnLink2DDrawPrim,
                     SWEF_PRIM_IMAGE + arg<s32>(c, 1)) == 1
               ? 1
               : 0);
}
