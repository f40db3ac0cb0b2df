// The panel toolkit's list and task over the editor image's fixture: the
// open-panel list (newest first, closing any member), the one panel task,
// and a panel's pass by its state: the quiet pass after the open, the pad
// words it takes, its input routine and body by kind, and the two close
// requests.
#include <utility>
#include <vector>

#include "support/game/haichi/haichi_fixture.h"

#include "game/haichi/panels/toolkit_funcs.h"
#include "game/main/core/game_pad.h"

namespace {

using P = EditPanel;
constexpr u32 REC = 0x1B00000;
constexpr u32 PANELS = 0x1B01000;  // panel i at PANELS + 0x40 i
constexpr u32 BODIES = 0x3F2000, INPUTS = 0x3F2100;  // kind k's at + 0x10 k

class Panels : public HaichiFixture {
protected:
    std::vector<std::pair<char, u32>> ran;  // 'i' input, 'b' body, 'm' make, 'f' free; the panel
    void SetUp() override {
        HaichiFixture::SetUp();
        // The fixture keeps the toolkit's rows logging fakes for the editor's
        // tests; here they run the bodies.
        using Body = void (*)(EeCtx*, const HaichiLayout&);
        const std::pair<const Off*, Body> bodies[] = {
            {&L.openpanel, openpanel_body},
            {&L.closepanel, closepanel_body},
            {&L.deactivatepanel, deactivatepanel_body},
            {&L.activatepanel, activatepanel_body},
            {&L.execpanels, execpanels_body},
            {&L.execpanel, execpanel_body},
            {&L.execpanel_closed, execpanel_closed_body},
            {&L.execpanel_opened, execpanel_opened_body},
            {&L.execpanel_open, execpanel_open_body},
            {&L.execpanel_release, execpanel_release_body},
            {&L.execpanel_unlink, execpanel_unlink_body},
        };
        for (auto [row, body] : bodies) answer(*row, [body](EeCtx* c) { body(c, L); });
        fake(
            addr_of::SYS_RgstTask, [](EeCtx* c) { ret(c, REC); }, "SYS_RgstTask");
        for (u32 k = 1; k <= 5; k++) {
            st<u32>(c, at(L.kindbodies) + 4 * (k - 1), BODIES + 0x10 * k);
            st<u32>(c, at(L.kindinputs) + 4 * (k - 1), INPUTS + 0x10 * k);
        }
        for (u32 k = 0; k <= 7; k++) {
            fake(BODIES + 0x10 * k, [this](EeCtx* c) { ran.push_back({'b', arg(c, 0)}); }, "body");
            fake(INPUTS + 0x10 * k, [this](EeCtx* c) { ran.push_back({'i', arg(c, 0)}); }, "input");
        }
        const Off* cases[] = {&L.execpanel_closed, &L.execpanel_opened, &L.execpanel_open, &L.execpanel_release,
                              &L.execpanel_unlink};
        for (u32 s = 0; s < 5; s++) st<u32>(c, at(L.execpanel_states) + 4 * s, at(*cases[s]));
        answer(L.makepanelprim, [this](EeCtx* c) { ran.push_back({'m', arg(c, 0)}); });
        answer(L.freepanelprim, [this](EeCtx* c) { ran.push_back({'f', arg(c, 0)}); });
        for (u32 i = 0; i < 3; i++) P::kind.set(c, panel(i), (u16)(i + 1));
    }
    static u32 panel(u32 i) { return PANELS + 0x40 * i; }
    u32 head() { return ld<u32>(c, at(L.panellist)); }
    void open(u32 p) { call(c, 0, at(L.openpanel), p); }
    void close(u32 p) { call(c, 0, at(L.closepanel), p); }
    void pass() { call(c, 0, at(L.execpanels), REC); }
    void pads(u16 trg, u16 rep) {
        SYS_PadTrg.set(c, 0, trg);
        SYS_PadRep.set(c, 0, rep);
    }
    // The list from the head by next, checking each prev link on the way.
    std::vector<u32> list() {
        std::vector<u32> out;
        u32 prev = 0;
        for (u32 p = head(); p != 0 && out.size() < 8; prev = p, p = P::next.get(c, p)) {
            EXPECT_EQ(P::prev.get(c, p), prev) << std::hex << p;
            out.push_back(p);
        }
        return out;
    }
};

TEST_F(Panels, OpenedPanelsListNewestFirstAndCloseFromAnyPlace) {
    const u32 A = panel(0), B = panel(1), C = panel(2);
    P::padtrg.set(c, A, 0x55u);
    P::padrep.set(c, A, 0x66u);
    open(A);
    open(B);
    EXPECT_EQ(list(), (std::vector<u32>{B, A}));
    EXPECT_EQ(P::state.get(c, A), 1);
    EXPECT_EQ(P::padtrg.get(c, A), 0u);
    EXPECT_EQ(P::padrep.get(c, A), 0x66u);  // left as it was
    open(C);
    close(B);  // the middle one
    EXPECT_EQ(list(), (std::vector<u32>{C, A}));
    EXPECT_EQ(P::state.get(c, B), 0);
    EXPECT_EQ(P::next.get(c, B), 0u);
    EXPECT_EQ(P::prev.get(c, B), 0u);
    close(C);  // the head
    EXPECT_EQ(list(), (std::vector<u32>{A}));
    close(A);  // the only one
    EXPECT_EQ(head(), 0u);
    close(A);  // closed: nothing
    EXPECT_EQ(ran, (std::vector<std::pair<char, u32>>{{'m', A}, {'m', B}, {'m', C}, {'f', B}, {'f', C}, {'f', A}}));
    // Every open registered the one task: execpanels, no work, priority 25.
    auto reg = calls_to(addr_of::SYS_RgstTask);
    ASSERT_EQ(reg.size(), 1u);
    EXPECT_EQ(reg[0].a[0], at(L.execpanels));
    EXPECT_EQ(reg[0].a[1], 0u);
    EXPECT_EQ(reg[0].a[2], 25u);
    EXPECT_EQ(ld<u32>(c, at(L.paneltask)), REC);
}

TEST_F(Panels, ReopeningAnOpenPanelChangesNothing) {
    const u32 A = panel(0), B = panel(1);
    open(A);
    open(B);
    P::state.set(c, A, (s8)2);
    P::padtrg.set(c, A, 0x20u);
    ran.clear();
    open(A);
    EXPECT_EQ(P::state.get(c, A), 2);
    EXPECT_EQ(P::padtrg.get(c, A), 0x20u);
    EXPECT_EQ(list(), (std::vector<u32>{B, A}));
    EXPECT_TRUE(ran.empty());
}

TEST_F(Panels, ThePassAfterTheOpenOnlyMakesThePanelOpen) {
    const u32 A = panel(0), B = panel(1);
    open(A);
    open(B);
    ran.clear();
    pads(0x0020, 0x4000);
    pass();
    EXPECT_EQ(P::state.get(c, A), 2);
    EXPECT_EQ(P::state.get(c, B), 2);
    EXPECT_EQ(P::padtrg.get(c, A), 0u);
    EXPECT_TRUE(ran.empty());
    pass();  // newest first: B's input and body, then A's
    EXPECT_EQ(ran, (std::vector<std::pair<char, u32>>{{'i', B}, {'b', B}, {'i', A}, {'b', A}}));
    EXPECT_EQ(calls_to(INPUTS + 0x20).size(), 1u);  // kind 2's routine for B
    EXPECT_EQ(calls_to(BODIES + 0x10).size(), 1u);  // kind 1's body for A
}

TEST_F(Panels, TheOpenPanelTakesTheFramesButtonsAndTheRepeatingDirections) {
    struct Case {
        u16 trg, rep;
        u32 want_trg, want_rep;
    } cases[] = {
        {0x0020, 0x4000, 0x0020, 0x4020},
        {0x0000, 0x0040, 0x0000, 0x0000},  // only the directions of the repeat word
        {0x8001, 0x2000, 0x8001, 0x2001},  // a newly pressed direction acts by the repeat word
    };
    const u32 A = panel(0);
    open(A);
    pass();
    for (const Case& k : cases) {
        pads(k.trg, k.rep);
        pass();
        EXPECT_EQ(P::padtrg.get(c, A), k.want_trg) << k.trg;
        EXPECT_EQ(P::padrep.get(c, A), k.want_rep) << k.trg;
    }
}

TEST_F(Panels, AnInactivePanelKeepsItsPadWordsAndIsStillDrawn) {
    const u32 A = panel(0);
    open(A);
    pass();
    pads(0x0020, 0x1000);
    pass();
    call(c, 0, at(L.deactivatepanel), A);
    EXPECT_EQ(P::inactive.get(c, A), 1);
    ran.clear();
    pads(0x0040, 0x4000);
    pass();
    EXPECT_EQ(P::padtrg.get(c, A), 0x0020u);
    EXPECT_EQ(P::padrep.get(c, A), 0x1020u);
    EXPECT_EQ(ran, (std::vector<std::pair<char, u32>>{{'b', A}}));
    call(c, 0, at(L.activatepanel), A);
    EXPECT_EQ(P::inactive.get(c, A), 0);
    pass();
    EXPECT_EQ(P::padtrg.get(c, A), 0x0040u);
}

TEST_F(Panels, KindsOutsideOneToFiveRunNoInputAndNoBody) {
    for (u16 kind : {0, 6}) {
        const u32 A = panel(0);
        P::kind.set(c, A, kind);
        open(A);
        pass();
        ran.clear();
        pass();
        EXPECT_TRUE(ran.empty()) << kind;
        EXPECT_EQ(list(), (std::vector<u32>{A})) << kind;
        close(A);
    }
}

TEST_F(Panels, CloseRequestsLeaveTheListOnTheNextPass) {
    const u32 A = panel(0), B = panel(1), C = panel(2);
    open(A);
    open(B);
    open(C);
    pass();
    P::state.set(c, C, (s8)3);  // the head: releases its prims, and the walk goes on past it
    P::state.set(c, B, (s8)4);  // leaves its prims as they are
    ran.clear();
    pass();
    EXPECT_EQ(list(), (std::vector<u32>{A}));
    EXPECT_EQ(P::state.get(c, C), 0);
    EXPECT_EQ(P::state.get(c, B), 0);
    EXPECT_EQ(ran, (std::vector<std::pair<char, u32>>{{'f', C}, {'i', A}, {'b', A}}));
    for (s8 s : {(s8)-1, (s8)5, (s8)0}) {
        P::state.set(c, A, s);
        ran.clear();
        pass();
        EXPECT_TRUE(ran.empty()) << (int)s;
        EXPECT_EQ(list(), (std::vector<u32>{A})) << (int)s;
    }
}

TEST_F(Panels, AnUnknownStateTableWordIsAJumpThere) {
    const u32 A = panel(0);
    open(A);
    st<u32>(c, at(L.execpanel_states) + 4, BODIES + 0x70);  // state 1's word
    ran.clear();
    pass();
    EXPECT_EQ(ran, (std::vector<std::pair<char, u32>>{{'b', A}}));
    EXPECT_EQ(P::state.get(c, A), 1);
}

}  // namespace

namespace {

// A jump to a label of the state table enters its case with the panel in a0.
TEST_F(Panels, TheStateLabelsEnterTheirCases) {
    const u32 A = panel(0), B = panel(1);
    open(A);
    open(B);
    call(c, 0, at(L.execpanel_opened), A);
    EXPECT_EQ(P::state.get(c, A), 2);
    ran.clear();
    call(c, 0, at(L.execpanel_release), B);
    EXPECT_EQ(list(), (std::vector<u32>{A}));
    EXPECT_EQ(ran, (std::vector<std::pair<char, u32>>{{'f', B}}));
}

}  // namespace
