// The equipment set-up window's task as built, entered through its state
// table: the first frames build the model and load the pictures one at a
// time, a read that cannot end stops, the input state follows a pad script,
// a locked unit opens its warning, and the drawing masks the unused grid
// and blinks the held piece.
#include <algorithm>

#include "game/main/core/game_pad.h"
#include "game/sub/equipment/sobi_setup_task_rows.h"
#include "sobi_grid_fixture.h"

namespace {
constexpr u32 SLOT = 2, MEMBER = 4, VREK = 7, TEX_BASE = 100;
constexpr s32 REQUEST = 5;
}  // namespace

class SobiSetUpTaskTest : public SobiGridFixture {
protected:
    using PR = ::B3D2DPrim;
    s32 request = REQUEST, read_end = 1;

    void SetUp() override {
        SobiGridFixture::SetUp();
        if (HasFatalFailure()) return;
        const Off* labels[11] = {&S.SUBGAMEN_SobiSetUpWinTask_88,   &S.SUBGAMEN_SobiSetUpWinTask_2f4,
                                 &S.SUBGAMEN_SobiSetUpWinTask_3dc,  &S.SUBGAMEN_SobiSetUpWinTask_4bc,
                                 &S.SUBGAMEN_SobiSetUpWinTask_e24,  &S.SUBGAMEN_SobiSetUpWinTask_e8c,
                                 &S.SUBGAMEN_SobiSetUpWinTask_1100, &S.SUBGAMEN_SobiSetUpWinTask_1100,
                                 &S.SUBGAMEN_SobiSetUpWinTask_1100, &S.SUBGAMEN_SobiSetUpWinTask_f5c,
                                 &S.SUBGAMEN_SobiSetUpWinTask_fc8};
        for (u32 i = 0; i < 11; i++) st<u32>(c, s(S.sobi_task_states) + 4 * i, s(*labels[i]));
        st<s32>(c, s(S.SubMenuTexBase), (s32)TEX_BASE);
        GlbBattleSlot.set(c, SLOT, MEMBER);
        GlbPartyMemberRec::chara.set(c, GlbPartyMemberRec::at(MEMBER), VREK);
        u32 v = GlbVrekRec::at(VREK);
        GlbVrekRec::gridW.set(c, v, 5);
        GlbVrekRec::gridH.set(c, v, 4);
        for (u32 e = 0; e < 6; e++) entry(e, 0xFFFF, 0, 0);
        W::slot.set(c, w, SLOT);
        W::req_slot.set(c, w, SLOT);
        W::fade.set(c, w, 4);
        W::changeable.set(c, w, 1);
        W::result.set(c, w, -1);
        W::camera.set(c, w, 3);
        answer_value(S.SUBGAMEN_SelectBusoWinIsEnd, 1, 1);
        answer_value(S.SUBGAMEN_SobiSetUpWinGetFreeSobiNum, 1, 2);
        answer_value(S.win_draw, 1, 0);
        answer_value(S.normal_draw, 1, 0);
        answer_value(S.cursor_anim, 1, 0);
        answer_value(S.zenei_num, 1, 1);
        answer_value(S.koei_num, 1, 0);
        // The window's other functions and the dialogs it opens, as logging fakes.
        for (const Off* row : {&S.SUBGAMEN_WarningWinOpen, &S.SUBGAMEN_WarningWinGetInfo, &S.SUBGAMEN_WarningWinClose,
                               &S.SUBGAMEN_SobiSetUpWinSuspendON, &S.SUBGAMEN_SobiSetUpWinBrightON,
                               &S.SUBGAMEN_SobiSetUpWinReset, &S.SUBGAMEN_SobiSetUpWinHukugen,
                               &S.SUBGAMEN_TokushuInfoWinSuspendON, &S.SUBGAMEN_TokushuInfoWinSuspendOFF,
                               &S.SUBGAMEN_TokushuInfoWinChangeItem2})
            answer_value(*row, 1, 0);
        answer_main(addr_of::_DISC_RegistReadFile, [this](EeCtx* c) { ret(c, request); });
        answer_main(addr_of::DISC_ReadEndChk, [this](EeCtx* c) { ret(c, read_end); });
        answer_main(addr_of::B3D_SetImageTexture, [](EeCtx* c) { ret(c, arg<s32>(c, 4)); });
    }
    void entry(u32 e, u16 item, u16 column, u16 row) {
        u32 v = GlbVrekRec::at(VREK);
        GlbEquipEntry::item.set(c, GlbEquipEntry::at(v + GlbVrekRec::equip, e), item);
        GlbEquipGridEntry::column.set(c, GlbEquipGridEntry::at(v + GlbVrekRec::equipGrid, e), column);
        GlbEquipGridEntry::row.set(c, GlbEquipGridEntry::at(v + GlbVrekRec::equipGrid, e), row);
    }
    void run(u32 n = 1) {
        for (u32 i = 0; i < n; i++) call(c, 0, s(S.SUBGAMEN_SobiSetUpWinTask), TASK);
    }
    void pad(u16 trg, u16 hold = 0, s16 x = 0, s16 y = 0) {
        SYS_PadTrg.set(c, trg);
        SYS_PadHold.set(c, hold);
        SYS_PadLX.set(c, x);
        SYS_PadLY.set(c, y);
    }
    u8 state() { return W::state.get(c, w); }
    std::vector<u32> read_files() {
        std::vector<u32> out;
        for (const FakeCall& k : calls_to(addr_of::_DISC_RegistReadFile)) out.push_back((u32)k.a[0]);
        return out;
    }
    // In state 3 with the cursor at (x, y) and the grid as the fixture lays it.
    void input_at(s16 x, s16 y) {
        W::state.set(c, w, SOBI_ST_INPUT);
        W::cursor_x.set(c, w, x);
        W::cursor_y.set(c, w, y);
    }
};

TEST_F(SobiSetUpTaskTest, TheFirstFramesBuildTheModelAndLoadThePicturesOneAtATime) {
    entry(0, I_SQUARE, 1, 1);
    entry(2, I_DOT, 4, 3);
    entry(3, 555, 0, 0);  // no grid shape: left out
    GlbItemRec::index.set(c, GlbItemRec::at(555), 20);
    GlbEquipRec::shape.set(c, GlbEquipRec::at(20), 255);
    W::sound_req.set(c, w, 1);
    run();
    EXPECT_EQ(state(), SOBI_ST_READ);
    EXPECT_EQ(rec(0), (Rec{I_SQUARE, 1, 1}));
    EXPECT_EQ(rec(2), (Rec{I_DOT, 4, 3}));
    EXPECT_EQ(rec(3), (Rec{0xFFFF, 255, 255}));
    EXPECT_EQ(P::prim.get(c, W::piece(w, 2)), 1253);
    EXPECT_EQ(grid(), (std::vector<std::string>{".....", ".00..", ".00..", "....2"}));
    EXPECT_EQ(held(), SOBI_NONE);
    EXPECT_EQ(placed(), SOBI_NONE);
    EXPECT_EQ(W::cursor_x.get(c, w), 122);
    EXPECT_EQ(W::cursor_y.get(c, w), 184);

    // Queue, a pending answer, the texture; then the next record.
    read_end = 0;
    run(2);
    EXPECT_EQ(read_files(), std::vector<u32>{528 + SQUARE});
    EXPECT_EQ(state(), SOBI_ST_READ_WAIT);
    read_end = 1;
    run();
    EXPECT_EQ(P::texture.get(c, W::piece(w, 0)), (s32)TEX_BASE + 79);
    EXPECT_EQ(W::read_req.get(c, w), -1);
    EXPECT_EQ(calls_to(addr_of::FIFO_OpenMemory).size(), 1u);
    run(2);
    EXPECT_EQ(P::texture.get(c, W::piece(w, 2)), (s32)TEX_BASE + 79 + 2);
    EXPECT_TRUE(sounds.empty());
    run();
    EXPECT_EQ(read_files(), (std::vector<u32>{528 + SQUARE, 528 + DOT}));
    EXPECT_EQ(state(), SOBI_ST_INPUT);
    EXPECT_EQ(sounds, std::vector<u32>{256});
    EXPECT_EQ(W::sound_req.get(c, w), 0u);
}

TEST_F(SobiSetUpTaskTest, AReadThatCannotEndStopsNamingTheFileAndABusyQueueIsAskedAgain) {
    entry(0, I_BAR, 0, 0);
    request = -1;
    run(3);
    EXPECT_EQ(read_files().size(), 2u);
    EXPECT_EQ(state(), SOBI_ST_READ);
    struct Case {
        s32 request, end;
        u8 state;
    };
    // The first picture reads, and a newly chosen piece's read.
    const Case cases[] = {{-2, 1, SOBI_ST_READ}, {3, -1, SOBI_ST_READ}, {3, -2, SOBI_ST_READ},
                          {-2, 1, SOBI_ST_NEW_READ}, {3, -2, SOBI_ST_NEW_READ}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.request << " " << k.end << " state " << (int)k.state);
        request = k.request;
        read_end = k.end;
        W::state.set(c, w, k.state);
        W::loading.set(c, w, 0);
        W::held.set(c, w, 0);
        try {
            run(2);
            ADD_FAILURE() << "no stop";
        } catch (const GameStop& stop) {
            EXPECT_EQ(stop.values, (std::vector<u32>{528 + BAR, (u32)(k.request < 0 ? k.request : k.end)}));
        }
    }
}

TEST_F(SobiSetUpTaskTest, APadScriptDecidesRefusesMovesAndClamps) {
    run(2);  // nothing equipped: straight to input
    ASSERT_EQ(state(), SOBI_ST_INPUT);
    // Triangle with cross: only triangle, the piece list.
    input_at(8, 20);
    pad(bwin::PAD_TRIANGLE | bwin::PAD_CROSS);
    run();
    EXPECT_EQ(W::result.get(c, w), SOBI_RES_LIST);
    EXPECT_EQ(state(), SOBI_ST_DECIDED);
    EXPECT_EQ(W::list_watch.get(c, w), 1);
    EXPECT_EQ(sounds, std::vector<u32>{253});
    // With nothing to add: triangle, cross on either button and start refused.
    answer_value(S.SUBGAMEN_SobiSetUpWinGetFreeSobiNum, 1, 0);
    sounds.clear();
    W::result.set(c, w, -1);
    for (u16 b : {bwin::PAD_TRIANGLE, bwin::PAD_CROSS, (u16)0x0800}) {
        for (s16 x : {(s16)138, (s16)144}) {
            input_at(x, 78);
            pad(b);
            run();
            EXPECT_EQ(state(), SOBI_ST_INPUT);
        }
    }
    EXPECT_EQ(sounds, std::vector<u32>(6, 255));
    EXPECT_EQ(W::result.get(c, w), -1);
    // Analogue X -17 moves one pixel left, Y 40 two down; the buttons 6.
    input_at(100, 100);
    pad(0, 0, -17, 40);
    run();
    EXPECT_EQ(W::cursor_x.get(c, w), 99);
    EXPECT_EQ(W::cursor_y.get(c, w), 102);
    pad(0, bwin::PAD_UP | bwin::PAD_LEFT);
    run();
    EXPECT_EQ(W::cursor_x.get(c, w), 93);
    EXPECT_EQ(W::cursor_y.get(c, w), 96);
    // Clamps at -5..475 and -56..360, also for a full deflection.
    input_at(-3, -54);
    pad(0, bwin::PAD_UP | bwin::PAD_LEFT);
    run();
    EXPECT_EQ(W::cursor_x.get(c, w), -5);
    EXPECT_EQ(W::cursor_y.get(c, w), -56);
    input_at(470, 350);
    pad(0, 0, 32767, 32767);
    run();
    EXPECT_EQ(W::cursor_x.get(c, w), 475);
    EXPECT_EQ(W::cursor_y.get(c, w), 360);
    EXPECT_EQ(W::cursor_min_x.get(c, w), -5);
    EXPECT_EQ(W::cursor_max_y.get(c, w), 360);
    // R1 with one party member is ignored, with two it switches.
    input_at(100, 100);
    pad(bwin::PAD_R1);
    run();
    EXPECT_EQ(state(), SOBI_ST_INPUT);
    answer_value(S.koei_num, 1, 1);
    run();
    EXPECT_EQ(W::result.get(c, w), SOBI_RES_NEXT);
}

TEST_F(SobiSetUpTaskTest, CrossLiftsAPieceCircleUndoesTheLiftAndAFittingDropDecides) {
    entry(1, I_DOT, 2, 1);
    run(4);
    ASSERT_EQ(state(), SOBI_ST_INPUT);
    // The dot's cell (2, 1): top-left (64, 119).
    input_at(70, 125);
    pad(bwin::PAD_CROSS);
    run();
    EXPECT_EQ(held(), 1);
    EXPECT_EQ(W::held_entry.get(c, w), 1);
    EXPECT_EQ(grid()[1], ".....");
    // Circle puts it back where it was.
    pad(bwin::PAD_CIRCLE);
    run();
    EXPECT_EQ(held(), SOBI_NONE);
    EXPECT_EQ(grid()[1], "..1..");
    EXPECT_EQ(state(), SOBI_ST_INPUT);
    // Lift again, move right one cell and drop: result 1 with entry 1.
    pad(bwin::PAD_CROSS);
    run();
    pad(0, bwin::PAD_RIGHT);
    run(5);  // 30 pixels
    pad(bwin::PAD_CROSS);
    run();
    EXPECT_EQ(W::result.get(c, w), SOBI_RES_PUT);
    EXPECT_EQ(W::put_entry.get(c, w), 1);
    EXPECT_EQ(grid()[1], "...1.");
    EXPECT_TRUE(std::count(sounds.begin(), sounds.end(), 253u) == 2);
}

TEST_F(SobiSetUpTaskTest, ALockedUnitOpensWarning23AndAnAnswerCancels) {
    W::changeable.set(c, w, 0);
    run(2);
    EXPECT_EQ(state(), SOBI_ST_LOCKED);
    run();
    EXPECT_EQ(state(), SOBI_ST_LOCK_WAIT);
    ASSERT_EQ(row_calls(S.SUBGAMEN_WarningWinOpen, 1).size(), 1u);
    const FakeCall open = row_calls(S.SUBGAMEN_WarningWinOpen, 1)[0];
    EXPECT_EQ(open.a[0], 23u);
    EXPECT_EQ(ld<u16>(c, (u32)open.a[1]), VREK);
    EXPECT_EQ(ld<u16>(c, (u32)open.a[1] + 2), 0xFFFF);
    EXPECT_EQ(row_calls(S.SUBGAMEN_TokushuInfoWinSuspendON, 1).size(), 1u);
    run();
    EXPECT_EQ(state(), SOBI_ST_LOCK_WAIT);
    answer_value(S.SUBGAMEN_WarningWinGetInfo, 1, 2);
    run();
    EXPECT_EQ(state(), SOBI_ST_DECIDED);
    EXPECT_EQ(W::result.get(c, w), SOBI_RES_CANCEL);
    EXPECT_EQ(row_calls(S.SUBGAMEN_SobiInfoWinSuspendOFF, 1).size(), 1u);
}

TEST_F(SobiSetUpTaskTest, TheDrawingMasksA5x4GridAndBlinksTheHeldPiece) {
    run(2);
    EXPECT_EQ(PR::w.get(c, prim(1243)), 87);
    EXPECT_EQ(PR::h.get(c, prim(1243)), 116);
    EXPECT_EQ(PR::pivotX.get(c, prim(1243)), -29);
    EXPECT_EQ(PR::pivotY.get(c, prim(1243)), 94);
    EXPECT_EQ(PR::w.get(c, prim(1244)), 232);
    EXPECT_EQ(PR::h.get(c, prim(1244)), 116);
    EXPECT_EQ(PR::pivotX.get(c, prim(1244)), 116);
    EXPECT_EQ(PR::pivotY.get(c, prim(1244)), -22);
    EXPECT_EQ(px(1170, 1) - px(1170, 0), 145.0f);
    EXPECT_EQ(py(1170, 3) - py(1170, 0), 116.0f);

    // A held piece: alpha 255 at phase 0 (dimmed, the phase stays 0), 128 at pi.
    hold(0, I_DOT);
    P::texture.set(c, W::piece(w, 0), 9);
    W::state.set(c, w, SOBI_ST_DECIDED);
    W::dimmed.set(c, w, 1);
    run();
    EXPECT_EQ(rgba(1251, 0, 3), 255);
    W::dimmed.set(c, w, 0);
    W::phase.set(c, w, fpu_sub(3.1415927f, 0.06981317f));
    run();
    EXPECT_EQ(rgba(1251, 0, 3), 128);
    EXPECT_EQ(PR::priority.get(c, prim(1251)), 158);
}

TEST_F(SobiSetUpTaskTest, SquareTakesOffAListPieceDropUsesTheLastFreeAndSlotAndCloseEndTheFrame) {
    entry(1, I_DOT, 2, 1);
    run(4);
    ASSERT_EQ(state(), SOBI_ST_INPUT);
    // Square on the dot: taken off, entry 1 reported.
    input_at(70, 125);
    pad(bwin::PAD_SQUARE);
    run();
    EXPECT_EQ(W::result.get(c, w), SOBI_RES_TAKE_OFF);
    EXPECT_EQ(W::off_entry.get(c, w), 1);
    EXPECT_EQ(held(), SOBI_NONE);
    EXPECT_EQ(grid()[1], ".....");
    EXPECT_EQ(sounds.back(), 254u);

    // A list piece dropped on cell (0, 0) with one piece left to add: the
    // frame's buttons already count none, so their parts are halved.
    answer_value(S.SUBGAMEN_SobiSetUpWinGetFreeSobiNum, 1, 1);
    input_at(20, 104);
    hold(5, I_DOT);
    W::hold_x.set(c, w, 6);
    W::hold_y.set(c, w, 90);
    for (s32 p : {1171, 1174}) st<u8>(c, prim(p) + 24, 200);
    st<u8>(c, prim(1174) + 24 + 12, 200);
    pad(bwin::PAD_CROSS);
    run();
    EXPECT_EQ(W::result.get(c, w), SOBI_RES_PUT);
    EXPECT_EQ(rec(5), (Rec{I_DOT, 0, 0}));
    EXPECT_EQ(rgba(1171, 0, 0), 100);
    EXPECT_EQ(rgba(1174, 3, 0), 100);

    // A new slot: rebuilt, nothing else runs or draws.
    size_t prints = printed().size();
    EXPECT_GT(prints, 0u);
    W::req_slot.set(c, w, 3);
    run();
    EXPECT_EQ(W::slot.get(c, w), 3);
    EXPECT_EQ(row_calls(S.SUBGAMEN_SobiSetUpWinHukugen, 1).size(), 1u);
    EXPECT_EQ(printed().size(), prints);
    // Closing: the window releases itself instead of drawing.
    W::state.set(c, w, SOBI_ST_CLOSE);
    run();
    EXPECT_EQ(row_calls(S.SUBGAMEN_SobiSetUpWinReset, 1).size(), 1u);
    EXPECT_EQ(printed().size(), prints);
}

TEST_F(SobiSetUpTaskTest, TheOutlinePulsesFromItsTableAndADimmedWindowStopsIt) {
    run(2);
    u32 table = s(S.sobi_outline_colours);
    const u8 colours[16] = {90, 180, 45, 7, 0, 0, 0, 0, 0, 0, 0, 0, 18, 36, 72, 9};
    for (u32 i = 0; i < 16; i++) st<u8>(c, table + i, colours[i]);
    W::pulse.set(c, w, 44);
    run();
    EXPECT_EQ(W::pulse.get(c, w), 45);
    EXPECT_EQ((std::vector<u8>{rgba(1170, 0, 0), rgba(1170, 0, 1), rgba(1170, 0, 2), rgba(1170, 1, 0), rgba(1170, 1, 2)}),
              (std::vector<u8>{45, 90, 22, 9, 36}));
    // Past the top the colours fade back: 179 wraps to 0 (black).
    W::pulse.set(c, w, 179);
    run();
    EXPECT_EQ(W::pulse.get(c, w), 0);
    EXPECT_EQ(rgba(1170, 0, 1), 0);
    // Dimmed down to level 0: b 128, the pulse held at 0.
    W::fade.set(c, w, 1);
    W::pulse.set(c, w, 60);
    W::dimmed.set(c, w, 1);
    run();
    EXPECT_EQ(W::fade.get(c, w), 0);
    EXPECT_EQ(W::pulse.get(c, w), 0);
    EXPECT_EQ(W::blink.get(c, w), 32);
    EXPECT_EQ(WINFrame::bright.get(c, s(S.SobiSetUpWinFrame)), 128);
}

TEST_F(SobiSetUpTaskTest, ADropOntoOnePieceSwapsAndACircleHandsAListPieceBack) {
    entry(0, I_BAR, 0, 0);
    entry(1, I_DOT, 2, 0);
    run(6);
    ASSERT_EQ(state(), SOBI_ST_INPUT);
    input_at(10, 95);
    pad(bwin::PAD_CROSS);
    run();
    ASSERT_EQ(held(), 0);
    EXPECT_EQ(W::held_entry.get(c, w), 0);
    pad(0, bwin::PAD_RIGHT);
    run(10);
    pad(bwin::PAD_CROSS);
    run();
    EXPECT_EQ(W::result.get(c, w), SOBI_RES_PUT);
    EXPECT_EQ(W::put_entry.get(c, w), 0);
    EXPECT_EQ(held(), 1);
    EXPECT_EQ(W::held_entry.get(c, w), 1);
    EXPECT_EQ(state(), SOBI_ST_DECIDED);

    // A piece from the list: circle releases it and cancels.
    W::held.set(c, w, SOBI_NONE);
    input_at(300, 300);
    hold(5, I_DOT);
    pad(bwin::PAD_CIRCLE);
    run();
    EXPECT_EQ(W::result.get(c, w), SOBI_RES_CANCEL);
    EXPECT_EQ(held(), SOBI_NONE);
    EXPECT_EQ(W::list_watch.get(c, w), 1);
}
