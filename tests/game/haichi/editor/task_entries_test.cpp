// The editor task's entries over the editor image's bench: the naming and
// registration of its label rows, the state table's words reaching labels
// of states and of inner-table choices, an unknown word and an unknown row,
// a mode outside the table, a label entered by a jump, and the overlay's
// assertion report.
#include <algorithm>

#include "placement_steps_fixture.h"
#include "state_table.h"
#include "support/stderr_capture.h"

namespace {

constexpr u32 TASK = 0x1B00000;  // the task record
constexpr u32 FRAME = 240, SAVE_S0 = 0xE0;  // the body's frame and its saved s0

// A layout whose task body lies at 0x1000 with its first label 504 bytes
// in, named as a known label row is; `label_off` is where the row says it is.
HaichiLayout named_layout(u32 label_off) {
    HaichiLayout l = overlay_bench::bench_layout(haichi_layout);
    l.haichitask.off = 0x1000;
    l.haichitask_l1 = {"haichitask+0x1f8", label_off};
    return l;
}
HaichiLayout named = named_layout(0x11F8);
HaichiLayout misplaced = named_layout(0x11FC);
FuncRegistry test_registry{"haichi", nullptr, 0};

TEST(HaichiTaskEntryRows, AKnownLabelIsNamedByItsDistanceAndHasSizeZero) {
    std::vector<FuncTabEntry> e = dll_layout_entries(editor_task_funcs<named>);
    // The start, 117 labels and the assertion report; FMAP_haichi too.
    ASSERT_EQ(e.size(), 120u);
    auto find = [&](u32 off) { return std::find_if(e.begin(), e.end(), [off](const FuncTabEntry& t) { return t.addr == off; }); };
    auto start = find(0x1000), label = find(0x11F8);
    ASSERT_NE(start, e.end());
    ASSERT_NE(label, e.end());
    EXPECT_STREQ(start->name, "haichitask");
    EXPECT_EQ(start->size, 30520u);
    EXPECT_STREQ(label->name, "haichitask+0x1f8");
    EXPECT_EQ(label->size, 0u);
    // Every other label row is a label too.
    size_t labels = (size_t)std::count_if(e.begin(), e.end(), [](const FuncTabEntry& t) { return t.size == 0; });
    EXPECT_EQ(labels, 117u);

    // The registration takes the row where its name puts it and refuses it elsewhere.
    DllLayoutRegistration good{&test_registry, "haichitask", named, editor_task_funcs<named>};
    EXPECT_EQ(good.refused(), "");
    EXPECT_EQ(good.entered(), 120);
}

TEST(HaichiTaskEntryRows, ALabelElsewhereThanItsNameIsRefused) {
    FuncRegistry reg{"haichi", nullptr, 0};
    DllLayoutRegistration bad{&reg, "haichitask", misplaced, editor_task_funcs<misplaced>};
    EXPECT_EQ(bad.refused(), "the haichi layout of haichitask disagrees with itself: haichitask+0x1f8 is 0x11FC but "
                             "haichitask 0x1000 puts it at 0x11F8");
    EXPECT_EQ(bad.entered(), 0);
}

class TaskEntries : public PlacementSteps {
protected:
    void SetUp() override {
        PlacementSteps::SetUp();
        st<u32>(c, TASK + 4, WORK);
    }
    u32 label(u32 n) const { return at(L.*haichitask_labels[n - 1]); }
    void state_word(u8 state, u32 word) { st<u32>(c, at(L.haichistates) + 4u * (state - 1), word); }
    void frame() { call(c, 0, at(L.haichitask), TASK); }
    };

// Any state's word may name any label: the label's code runs, whatever the
// mode byte said.
TEST_F(TaskEntries, TheStateTableReachesTheLabelItsWordNames) {
    struct Case {
        u32 label;
        u8 save_flag;  // the work's map-change flag
        std::vector<std::string> calls;
        u8 next;
    };
    const Case cases[] = {
        {5, 0, {"FMAP_TaskModeReset", "clrhaichitbl", "readhaichitxt", "readlfilterfile", "dispmarkers"}, 19},
        // A choice of the environment page: its rewrite ends the frame at once.
        {58, 0, {"writemaptbltxt", "readmaptbltxt", "closepanel"}, 23},
        {76, 0, {"writehaichitxt", "dispmarkers"}, 19},
        {76, 1, {"writehaichitxt", "dispmarkers"}, 42},
    };
    for (const Case& k : cases) {
        HaichiWork::mode.set(c, WORK, 7);
        HaichiWork::mapchange.set(c, WORK, k.save_flag);
        state_word(7, label(k.label));
        size_t from = calls.size();
        u32 sp = c->r[R_SP].w[0];
        frame();
        EXPECT_EQ(trace(from), k.calls) << k.label;
        EXPECT_EQ(mode(), k.next) << k.label;
        EXPECT_EQ(c->r[R_SP].w[0], sp) << k.label;  // the frame closed on both ends
        EXPECT_EQ(ld<u32>(c, at(L.haichiwork)), WORK);
    }
}

// The state table as the editor's states name their labels: each state runs
// its own step through it.
TEST_F(TaskEntries, EachStateRunsItsStepThroughTheTable) {
    put_state_table(c, L);
    HaichiWork::mode.set(c, WORK, 4);  // state 4 writes 5 and ends the frame
    frame();
    EXPECT_EQ(mode(), 5);
    frame();
    EXPECT_EQ(mode(), 19);
    EXPECT_EQ(row_calls(L.readhaichitxt).size(), 1u);
    EXPECT_EQ(row_calls(L.dispmarkers).size(), 2u);
}

// A mode of 0 or above 55 never reads the table (here all zero words): only
// the markers run, and the frame and saved registers come back.
TEST_F(TaskEntries, AModeOutsideTheTableDrawsOnlyTheMarkers) {
    for (u8 m : {0, 56}) {
        HaichiWork::mode.set(c, WORK, m);
        c->r[R_S0].d[0] = 0x1234;
        size_t from = calls.size();
        u32 sp = c->r[R_SP].w[0];
        frame();
        EXPECT_EQ(trace(from), (std::vector<std::string>{"dispmarkers"})) << (int)m;
        EXPECT_EQ(mode(), m);
        EXPECT_EQ(c->r[R_SP].w[0], sp);
        EXPECT_EQ(c->r[R_S0].d[0], 0x1234u);
    }
}

// A label entered by a jump continues with the frame the jumping code
// opened and closes it in the shared epilogue; here the entry command
// menu's view command (label 42).
TEST_F(TaskEntries, ALabelEnteredByAJumpClosesTheFrameItFinds) {
    u32 sp = c->r[R_SP].w[0];
    c->r[R_SP].d[0] = sext32(sp - FRAME);
    st<u64>(c, sp - FRAME + SAVE_S0, 0x77u);
    st<u32>(c, at(L.haichiwork), WORK);
    HaichiWork::mode.set(c, WORK, 18);
    size_t from = calls.size();
    call(c, 0, label(42));
    EXPECT_EQ(trace(from), (std::vector<std::string>{"closepanel", "closepanel"}));  // no markers: the frame ends at once
    EXPECT_EQ((u32)row_calls(L.closepanel)[0].a[0], at(L.cmdpanel));
    EXPECT_EQ((u32)row_calls(L.closepanel)[1].a[0], at(L.menupanel));
    EXPECT_EQ(mode(), 8);
    EXPECT_EQ(c->r[R_SP].w[0], sp);
    EXPECT_EQ(c->r[R_S0].d[0], 0x77u);
}

using TaskEntriesDeathTest = TaskEntries;

TEST_F(TaskEntriesDeathTest, AWordNoLabelHoldsStopsAtTheJump) {
    HaichiWork::mode.set(c, WORK, 3);
    state_word(3, 0x00654320);
    EXPECT_DEATH(frame(), "call to 00654320, which is not a known function");
}

TEST_F(TaskEntriesDeathTest, ALabelRowTheImageDoesNotKnowNamesTheLayout) {
    static HaichiLayout partial;
    partial = L;
    partial.haichitask_l5.off = OFF_UNKNOWN;
    HaichiWork::mode.set(c, WORK, 6);
    state_word(6, label(6));
    c->r[R_A0].d[0] = TASK;
    EXPECT_DEATH(haichitask_body(c, partial), "the haichi layout lacks the offset of haichitask label 5");
}

// localAssert: a true condition says nothing; a false one prints the
// report through the guest printf with the file and line 780, once, and
// stops the program instead of hanging the task pass.
TEST_F(TaskEntries, TheAssertionReportIsSilentWhenTheCheckHolds) {
    put_text(at(L.assertformat), "assertion %s failed: %s line %d\n");
    put_text(at(L.assertfile), "faceanim.c");
    put_text(0x1B00200, "slot < 32");
    StderrCapture err;
    call(c, 0, at(L.localAssert), 1, 0x1B00200u);
    EXPECT_EQ(err.text(), "");
}

TEST_F(TaskEntriesDeathTest, AFailedAssertionReportsOnceAndStops) {
    put_text(at(L.assertformat), "assertion %s failed: %s line %d\n");
    put_text(at(L.assertfile), "faceanim.c");
    put_text(0x1B00200, "slot < 32");
    // A format directive in the caller's text stays text.
    put_text(0x1B00300, "100%d");
    EXPECT_DEATH(call(c, 0, at(L.localAssert), 0, 0x1B00200u),
                 "assertion slot < 32 failed: faceanim.c line 780\n(.|\n)*localAssert: the check failed");
    EXPECT_DEATH(call(c, 0, at(L.localAssert), 0, 0x1B00300u), "assertion 100%d failed: faceanim.c line 780");
}

}  // namespace
