// The keyframe toolkit: the scheme table, animations and their chunk, the
// interpolator's time control with its callbacks, blends over full and
// sub-interpolators, and delta animations.
#include "support/game/main/rw/anim_fixture.h"

namespace {

using I = RtAnimInterpolator;
using A = RtAnimAnimation;

// The helpers read the interpolator's memory directly: a 76-byte header, then node records that
// begin with the addresses of the node's two keyframes and have the interpolated value behind them
// at 8. The regular animations give node n the value 100 x n + t at time t, so expected values can
// be worked out by hand.
class RtAnimTest : public AnimFixture {
protected:
    RwError no_error() { return NO_ERROR; }
    u32 interp(s32 nodes, s32 max = INTERP_SIZE) { return call<u32>(c, 0, RtAnimInterpolatorCreate, nodes, max); }
    // The step between nodes is read from the interpolator, and setting an animation can change
    // it, so a node address has to be worked out again after that.
    u32 node(u32 ip, int i) { return ip + 76 + (u32)i * (u32)I::currentInterpKeyFrameSize.get(c, ip); }
    float value(u32 ip, int i) { return ld<float>(c, node(ip, i) + 8); }
    void add(u32 ip, float dt) { call(c, 0, RtAnimInterpolatorAddAnimTime, ip, dt); }
    void sub(u32 ip, float dt) { call(c, 0, RtAnimInterpolatorSubAnimTime, ip, dt); }
    float time(u32 ip) { return I::currentTime.get(c, ip); }
    std::pair<u32, u32> pair(u32 ip, int i) { return {ld<u32>(c, node(ip, i)), ld<u32>(c, node(ip, i) + 4)}; }
};

// ---- Schemes and animations ----------------------------------------------------------

TEST_F(RtAnimTest, SchemeTableFillsDuplicatesAndEmptiesAtClose) {
    // The table holds 16 schemes. The 17th gets error 1, which differs from the 0 of a repeated id
    // and the 2 of an unknown one.
    for (s32 id = 1; id <= 16; id++) ASSERT_TRUE(register_scheme(id)) << id;
    EXPECT_EQ(error(), no_error());
    EXPECT_FALSE(register_scheme(17));
    EXPECT_EQ(error(), (RwError{RTANIM_PLUGIN, 1}));
    EXPECT_EQ(RtAnimSchemeCount.get(c), 16);

    call(c, 0, _rtAnimToolkitClose, RW_ENGINE);
    EXPECT_EQ(RtAnimSchemeCount.get(c), 0);
    EXPECT_EQ(call<u32>(c, 0, RtAnimGetInterpolatorInfo, 1), 0u);
    EXPECT_EQ(error(), (RwError{RTANIM_PLUGIN, 2}));

    ASSERT_TRUE(register_scheme(5));
    EXPECT_FALSE(register_scheme(5));
    EXPECT_EQ(error(), (RwError{RTANIM_PLUGIN, 0}));
    EXPECT_EQ(call<u32>(c, 0, RtAnimGetInterpolatorInfo, 5), RtAnimSchemeTable);
    EXPECT_EQ(ld<u32>(c, RtAnimSchemeTable + 20), CB_INTERP);
}

TEST_F(RtAnimTest, ToolkitOpenMakesItsFreeListAndFailsWithoutIt) {
    RtAnimFreeListEntriesPerBlock.set(c, 8);
    RtAnimFreeListPreallocBlocks.set(c, 1);
    EXPECT_EQ(call<u32>(c, 0, _rtAnimToolkitOpen, RW_ENGINE), RW_ENGINE);
    // The list lives in a fixed record rather than in a heap block, and its entries of 24 bytes
    // are the size of an animation header.
    EXPECT_EQ(RtAnimFreeList.get(c), RtAnimFreeListRecord);
    EXPECT_EQ(RwFreeList::entrySize.get(c, RtAnimFreeListRecord), 24);
    call(c, 0, _rtAnimToolkitClose, RW_ENGINE);
    EXPECT_EQ(RtAnimFreeList.get(c), 0u);
    fake(addr_of::RwFreeListCreateAndPreallocateSpace, [](EeCtx* c) { ret(c, 0); });
    EXPECT_EQ(call<u32>(c, 0, _rtAnimToolkitOpen, RW_ENGINE), 0u);

    u32 rec = 0;
    // The fake picks up the plug-in id, passed as the second argument. Its answer 0x40 is an
    // offset and means success; a negative answer makes RtAnimInitialize return 0.
    fake(addr_of::RwEngineRegisterPlugin, [&](EeCtx* c) {
        rec = arg(c, 1);
        ret(c, 0x40);
    });
    EXPECT_EQ(call<u32>(c, 0, RtAnimInitialize), 1u);
    EXPECT_EQ(rec, (u32)RTANIM_PLUGIN);
    fake(addr_of::RwEngineRegisterPlugin, [](EeCtx* c) { ret(c, -1); });
    EXPECT_EQ(call<u32>(c, 0, RtAnimInitialize), 0u);
}

TEST_F(RtAnimTest, CreateLaysOutHeaderKeyframesAndCustomData) {
    ASSERT_TRUE(register_scheme(1, 36, 36, 0));
    ASSERT_TRUE(register_scheme(2, 12, 12, 20));
    allocs.clear();
    u32 a = call<u32>(c, 0, RtAnimAnimationCreate, 1, 10, 7, 2.5f);
    ASSERT_NE(a, 0u);
    ASSERT_EQ(allocs.size(), 1u);
    // One block holds everything: 24 bytes of header and 10 keyframes of 36 bytes, 384 in all.
    EXPECT_EQ(allocs[0], (std::pair<u32, u32>{24 + 360, RTANIM_HINT}));
    EXPECT_EQ(A::interpInfo.get(c, a), RtAnimSchemeTable);
    EXPECT_EQ(A::numFrames.get(c, a), 10);
    EXPECT_EQ(A::flags.get(c, a), 7);
    EXPECT_EQ(A::duration.get(c, a), 2.5f);
    EXPECT_EQ(A::pFrames.get(c, a), a + 24);
    EXPECT_EQ(A::customData.get(c, a), 0u);
    u32 b = call<u32>(c, 0, RtAnimAnimationCreate, 2, 3, 0, 1.0f);
    EXPECT_EQ(allocs.back().first, 24u + 36 + 20);
    // Custom data comes right behind the keyframes, at 24 + 3 x 12 = 60 bytes from the start of a
    // block of 80.
    EXPECT_EQ(A::customData.get(c, b), b + 24 + 36);

    EXPECT_EQ(call<u32>(c, 0, RtAnimAnimationCreate, 9, 3, 0, 1.0f), 0u);
    EXPECT_EQ(error(), (RwError{RTANIM_PLUGIN, 2}));
    alloc_budget = 0;
    EXPECT_EQ(call<u32>(c, 0, RtAnimAnimationCreate, 1, 3, 0, 1.0f), 0u);
}

TEST_F(RtAnimTest, CreateRefusesCountsWhoseBlockDoesNotFit) {
    // Keyframe sizes 36 (no custom data) and 12 (20 bytes of it); the block
    // is 24 + count x size + custom. A refused count allocates nothing; the
    // largest block that fits 31 bits is asked of the allocator (which here
    // refuses it).
    ASSERT_TRUE(register_scheme(1, 36, 36, 0));
    ASSERT_TRUE(register_scheme(2, 12, 12, 20));
    // The rows lie on both sides of the limit. 59652322 x 36 + 24 = 2147483616, or 0x7FFFFFE0,
    // still fits; one keyframe more gives 2147483652, past 0x7FFFFFFF.
    struct Row {
        s32 id, count;
        s64 size;  // the allocation asked for, -1 for none
    } rows[] = {
        {1, -1, -1},
        {1, INT32_MIN, -1},
        {1, 119304648, -1},  // 36 x count = 2^32 + 32: a 56-byte block in 32 bits
        {1, 59652323, -1},   // 0x80000004
        {1, 59652322, 0x7FFFFFE0},
        {2, 178956967, -1},  // 0x80000000 with the custom data
        {2, 178956966, 0x7FFFFFF4},
        {1, 0, 24},
    };
    for (auto& r : rows) {
        allocs.clear();
        // With no budget the call returns 0 in every row, refused or not. The recorded request is
        // what tells the two apart: a refused count leaves the list empty.
        alloc_budget = 0;
        EXPECT_EQ(call<u32>(c, 0, RtAnimAnimationCreate, r.id, r.count, 0, 1.0f), 0u) << r.count;
        alloc_budget = -1;
        if (r.size < 0) EXPECT_TRUE(allocs.empty()) << r.count;
        else EXPECT_EQ(allocs, (std::vector<std::pair<u32, u32>>{{(u32)r.size, RTANIM_HINT}})) << r.count;
    }
    // A stream's count goes the same way: nothing allocated, no keyframes read.
    std::vector<u8> body;
    // The five words are version, scheme id, keyframe count, flags and duration, the last as the
    // bits of 1.0.
    for (u32 w : {0x100u, 1u, 119304648u, 0u, 0x3F800000u}) word(body, w);
    u32 in = open_memory_read(body);
    allocs.clear();
    EXPECT_EQ(call<u32>(c, 0, RtAnimAnimationStreamRead, in), 0u);
    EXPECT_TRUE(allocs.empty());
    EXPECT_EQ(stream_read_calls, 0u);
}

TEST_F(RtAnimTest, InterpolatorCreateRefusesSizesThatDoNotFit) {
    // The block is 76 + nodes x keyframe size; negative values or a block
    // past 31 bits allocate nothing.
    struct Row {
        // A negative input is refused on its own account, even where the sum looks harmless: 76 +
        // 2 x -4 = 68 would be a positive block size.
        s32 nodes, size;
        s64 asked;  // -1 for no allocation
    } rows[] = {
        {-1, 36, -1},
        {2, -4, -1},
        {119304648, 36, -1},  // 2^32 + 32: a 108-byte block in 32 bits
        {59652321, 36, 0x7FFFFFF0},
        {59652322, 36, -1},  // 0x80000014
        {0, 36, 76},
    };
    for (auto& r : rows) {
        allocs.clear();
        alloc_budget = 0;
        EXPECT_EQ(call<u32>(c, 0, RtAnimInterpolatorCreate, r.nodes, r.size), 0u) << r.nodes;
        alloc_budget = -1;
        if (r.asked < 0) EXPECT_TRUE(allocs.empty()) << r.nodes;
        else EXPECT_EQ(allocs, (std::vector<std::pair<u32, u32>>{{(u32)r.asked, RTANIM_HINT}})) << r.nodes;
    }
}

TEST_F(RtAnimTest, NodeCountIsIndexOfNodeZeroSecondKey) {
    ASSERT_TRUE(register_scheme(1));
    // Keyframes are laid out time by time, one for each node, so keyframe 3 is node 0's second and
    // the first to point back at keyframe 0. Its index is the node count.
    u32 a = make_regular(1, 3, {0, 1, 2}, 2.0f);
    EXPECT_EQ(call<s32>(c, 0, RtAnimAnimationGetNumNodes, a), 3);
    // No keyframe after the first points back at it: 0, within the array.
    u32 b = make_animation(1, {{-1, 0, 0}, {-1, 0, 0}, {1, 1, 0}}, 1.0f);
    EXPECT_EQ(call<s32>(c, 0, RtAnimAnimationGetNumNodes, b), 0);
}

TEST_F(RtAnimTest, StreamRoundTripAndForeignVersions) {
    ASSERT_TRUE(register_scheme(1));
    u32 a = make_regular(1, 2, {0, 1}, 1.0f);
    A::flags.set(c, a, 0x55);
    // Five header words and 4 keyframes of 8 bytes make 52, the length in the chunk header checked
    // below; the chunk header's own 12 bytes are not counted.
    EXPECT_EQ(call<u32>(c, 0, RtAnimAnimationStreamGetSize, a), 20u + 4 * 8);
    u32 out = open_memory_write();
    EXPECT_EQ(call<u32>(c, 0, RtAnimAnimationStreamWrite, a, out), 1u);
    std::vector<u8> data = written(out);
    ASSERT_EQ(data.size(), 12u + 20 + 32);
    std::vector<u8> head;
    chunk(head, RTANIM_CHUNK, 52, 0x1803FFFF);
    EXPECT_EQ(std::vector<u8>(data.begin(), data.begin() + 12), head);

    u32 in = open_memory_read(std::vector<u8>(data.begin() + 12, data.end()));
    u32 b = call<u32>(c, 0, RtAnimAnimationStreamRead, in);
    ASSERT_NE(b, 0u);
    EXPECT_EQ(stream_read_calls, 1u);
    EXPECT_EQ(A::numFrames.get(c, b), 4);
    EXPECT_EQ(A::flags.get(c, b), 0x55);
    EXPECT_EQ(A::duration.get(c, b), 1.0f);
    EXPECT_EQ(call<s32>(c, 0, RtAnimAnimationGetNumNodes, b), 2);

    // Versions one below and one above 0x100 are refused without an error, unlike the unknown
    // scheme further on.
    for (u32 version : {0xFFu, 0x101u}) {
        std::vector<u8> body;
        for (u32 w : {version, 1u, 4u, 0u, 0x3F800000u}) word(body, w);
        u32 s = open_memory_read(body);
        EXPECT_EQ(call<u32>(c, 0, RtAnimAnimationStreamRead, s), 0u) << version;
        EXPECT_EQ(error(), no_error());
    }
    std::vector<u8> body;
    for (u32 w : {0x100u, 9u, 4u, 0u, 0x3F800000u}) word(body, w);
    EXPECT_EQ(call<u32>(c, 0, RtAnimAnimationStreamRead, open_memory_read(body)), 0u);
    EXPECT_EQ(error(), (RwError{RTANIM_PLUGIN, 2}));
    // A header of 4 keyframes with the data of only 1: the keyframe reader
    // fails, and the animation goes again instead of being played with
    // keyframes of leftover bytes.
    std::vector<u8> shortened;
    for (u32 w : {0x100u, 1u, 4u, 0u, 0x3F800000u, 0u, 0u}) word(shortened, w);
    u32 sh = open_memory_read(shortened);
    allocs.clear();
    alloc_addrs.clear();
    frees.clear();
    EXPECT_EQ(call<u32>(c, 0, RtAnimAnimationStreamRead, sh), 0u);
    ASSERT_EQ(alloc_addrs.size(), 1u);
    EXPECT_EQ(frees, alloc_addrs);
}

// ---- Interpolator and time ------------------------------------------------------------

TEST_F(RtAnimTest, CreateAndSetCurrentAnimPrepareNodes) {
    ASSERT_TRUE(register_scheme(1));
    // Nodes start out at the maximum size given here, 16; this stays until an animation brings in
    // its scheme's own size.
    u32 ip = interp(2, 16);
    EXPECT_EQ(allocs.back().first, 76u + 32);
    EXPECT_EQ(I::animCallBackTime.get(c, ip), -1.0f);
    EXPECT_EQ(I::currentAnimKeyFrameSize.get(c, ip), -1);
    EXPECT_EQ(I::parentAnimation.get(c, ip), ip);
    EXPECT_EQ(I::currentInterpKeyFrameSize.get(c, ip), 16);
    EXPECT_EQ(call<u32>(c, 0, RtAnimInterpolatorSetKeyFrameCallBacks, ip, 7), 0u);
    EXPECT_EQ(error(), (RwError{RTANIM_PLUGIN, 2}));
    EXPECT_EQ(call<u32>(c, 0, RtAnimInterpolatorSetKeyFrameCallBacks, ip, 1), 1u);
    EXPECT_EQ(I::keyFrameBlendCB.get(c, ip), CB_BLEND);
    EXPECT_EQ(I::currentInterpKeyFrameSize.get(c, ip), 16);  // not changed

    u32 a = make_regular(1, 2, {0, 1, 2}, 2.0f);
    call(c, 0, RtAnimInterpolatorSetCurrentAnim, ip, a);
    EXPECT_EQ(I::currentInterpKeyFrameSize.get(c, ip), (s32)INTERP_SIZE);
    // With 2 nodes, node n starts on keyframe n with keyframe n + 2 as its partner. That uses up
    // the first four, so the next one to take is 4.
    EXPECT_EQ(pair(ip, 0), (std::pair<u32, u32>{key_at(a, 0), key_at(a, 2)}));
    EXPECT_EQ(pair(ip, 1), (std::pair<u32, u32>{key_at(a, 1), key_at(a, 3)}));
    EXPECT_EQ(I::pNextFrame.get(c, ip), key_at(a, 4));
    ASSERT_EQ(interp_calls.size(), 2u);
    EXPECT_EQ(interp_calls[1], (InterpCall{node(ip, 1), key_at(a, 1), key_at(a, 3), 0.0f}));

    alloc_budget = 0;
    EXPECT_EQ(interp(2), 0u);
}

TEST_F(RtAnimTest, ForwardWalkMovesEachNodeToItsPair) {
    ASSERT_TRUE(register_scheme(1));
    u32 a = make_regular(1, 2, {0, 0.5f, 1, 2}, 2.0f);
    u32 ip = interp(2);
    call(c, 0, RtAnimInterpolatorSetCurrentAnim, ip, a);
    // At 0.75 the walk has passed time 0.5, so node 0 stands between keyframes 2 (0.5) and 4
    // (1.0), and the next to take is 6, the first at time 2.
    add(ip, 0.75f);
    EXPECT_EQ(pair(ip, 0), (std::pair<u32, u32>{key_at(a, 2), key_at(a, 4)}));
    EXPECT_EQ(pair(ip, 1), (std::pair<u32, u32>{key_at(a, 3), key_at(a, 5)}));
    EXPECT_EQ(I::pNextFrame.get(c, ip), key_at(a, 6));
    EXPECT_FLOAT_EQ(value(ip, 0), 0.75f);
    EXPECT_FLOAT_EQ(value(ip, 1), 100.75f);
    add(ip, 0.75f);
    EXPECT_EQ(pair(ip, 1), (std::pair<u32, u32>{key_at(a, 5), key_at(a, 7)}));
    EXPECT_FLOAT_EQ(value(ip, 1), 101.5f);
    // The end: every keyframe taken, next at the end of the array.
    add(ip, 0.5f);
    EXPECT_EQ(time(ip), 2.0f);
    // The array has keyframes 0 to 7, so this address is one past the last and must not be read.
    EXPECT_EQ(I::pNextFrame.get(c, ip), key_at(a, 8));
    // A step of 0 or less changes nothing.
    interp_calls.clear();
    add(ip, 0.0f);
    add(ip, -1.0f);
    EXPECT_TRUE(interp_calls.empty());
    EXPECT_EQ(time(ip), 2.0f);
}

struct TimeCase {
    const char* name;
    float start, cb_time, step;  // step < 0: subtract
    float end;
    size_t anim_calls, loop_calls;
};

TEST_F(RtAnimTest, TimeStepsWrapAndFireCallbacks) {
    // In "three durations" 1.5 + 5.0 = 6.5, less 3 x 2.0, ends at 0.5, yet both callbacks run once
    // and not once a lap. "Wrap past the callback" covers 1.5 to 2.0 and 0 to 0.5, so a callback
    // at 1.0 is not met. "Back across zero" covers 0.5 to 0 and 2.0 to 1.5, which meets the one at
    // 1.8.
    const TimeCase cases[] = {
        {"to the end", 1.5f, 1.8f, 0.5f, 2.0f, 1, 0},
        {"wrap past the callback", 1.5f, 1.0f, 1.0f, 0.5f, 0, 1},
        {"three durations", 1.5f, 1.9f, 5.0f, 0.5f, 1, 1},
        {"across the callback", 0.5f, 1.0f, 0.5f, 1.0f, 1, 0},
        {"back across zero", 0.5f, 1.8f, -1.0f, 1.5f, 1, 1},
        {"back, callback inside and at the end", 0.5f, 0.25f, -1.0f, 1.5f, 2, 1},
        {"back within", 1.5f, 1.0f, -0.25f, 1.25f, 0, 0},
        {"back across the callback", 1.5f, 1.0f, -1.0f, 0.5f, 1, 0},
    };
    ASSERT_TRUE(register_scheme(1));
    u32 a = make_regular(1, 1, {0, 1, 2}, 2.0f);
    for (const TimeCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        u32 ip = interp(1);
        call(c, 0, RtAnimInterpolatorSetCurrentAnim, ip, a);
        // The start time is reached before the callbacks are set, so getting there cannot fire
        // them.
        add(ip, tc.start);
        call(c, 0, RtAnimInterpolatorSetAnimCallBack, ip, CB_ANIM, 0x11u, tc.cb_time);
        call(c, 0, RtAnimInterpolatorSetAnimLoopCallBack, ip, CB_LOOP, 0x22u);
        anim_cb_calls.clear();
        loop_cb_calls.clear();
        if (tc.step > 0) add(ip, tc.step);
        else sub(ip, -tc.step);
        EXPECT_FLOAT_EQ(time(ip), tc.end);
        EXPECT_FLOAT_EQ(value(ip, 0), tc.end);  // the node follows the time
        EXPECT_EQ(anim_cb_calls.size(), tc.anim_calls);
        EXPECT_EQ(loop_cb_calls.size(), tc.loop_calls);
        // The braces keep the macro's own if and else apart from the outer if. The value recorded
        // is the user data handed over when the callback was set.
        if (!anim_cb_calls.empty()) { EXPECT_EQ(anim_cb_calls[0], 0x11u); }
        if (!loop_cb_calls.empty()) { EXPECT_EQ(loop_cb_calls[0], 0x22u); }
    }
}

TEST_F(RtAnimTest, CallbackAnsweringZeroIsRemoved) {
    ASSERT_TRUE(register_scheme(1));
    u32 a = make_regular(1, 1, {0, 1, 2}, 2.0f);
    u32 ip = interp(1);
    call(c, 0, RtAnimInterpolatorSetCurrentAnim, ip, a);
    call(c, 0, RtAnimInterpolatorSetAnimCallBack, ip, CB_ANIM, 0u, 0.5f);
    call(c, 0, RtAnimInterpolatorSetAnimLoopCallBack, ip, CB_LOOP, 0u);
    // Both callbacks answer 0, which asks for their removal. The step of 2.5 passes the callback
    // time 0.5 and the end at 2.0, so both run before they go.
    anim_cb_result = loop_cb_result = 0;
    add(ip, 2.5f);
    EXPECT_EQ(anim_cb_calls.size(), 1u);
    EXPECT_EQ(loop_cb_calls.size(), 1u);
    EXPECT_EQ(I::pAnimCallBack.get(c, ip), 0u);
    EXPECT_EQ(I::pAnimLoopCallBack.get(c, ip), 0u);
    // From 0.5 this step passes the end again, and the loop callback would run if it were still
    // set.
    add(ip, 2.5f);
    EXPECT_EQ(anim_cb_calls.size(), 1u);
    EXPECT_EQ(loop_cb_calls.size(), 1u);
    // Setting the current time changes nothing and calls nothing.
    interp_calls.clear();
    call(c, 0, RtAnimInterpolatorSetCurrentTime, ip, time(ip));
    EXPECT_TRUE(interp_calls.empty());
}

TEST_F(RtAnimTest, RewindThenForwardEqualsFreshPlay) {
    ASSERT_TRUE(register_scheme(1));
    u32 a = make_regular(1, 3, {0, 0.5f, 1, 1.5f, 2}, 2.0f);
    u32 p = interp(3), q = interp(3);
    call(c, 0, RtAnimInterpolatorSetCurrentAnim, p, a);
    call(c, 0, RtAnimInterpolatorSetCurrentTime, p, 1.75f);
    call(c, 0, RtAnimInterpolatorSetCurrentTime, p, 0.75f);  // back, no wrap
    // Going back leaves no next keyframe: 0 marks that it has to be found again on the following
    // forward step.
    EXPECT_EQ(I::pNextFrame.get(c, p), 0u);
    EXPECT_EQ(pair(p, 2), (std::pair<u32, u32>{key_at(a, 5), key_at(a, 8)}));
    EXPECT_FLOAT_EQ(value(p, 2), 200.75f);
    // Floats hold these quarters exactly, so 0.75 + 0.5 is the same time as the 1.25 of the fresh
    // play, and the results can be compared for equality.
    add(p, 0.5f);
    call(c, 0, RtAnimInterpolatorSetCurrentAnim, q, a);
    add(q, 1.25f);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(pair(p, i), pair(q, i)) << i;
        EXPECT_EQ(value(p, i), value(q, i)) << i;
    }
    EXPECT_EQ(I::pNextFrame.get(c, p), I::pNextFrame.get(c, q));
    EXPECT_EQ(time(p), time(q));
}

TEST_F(RtAnimTest, DurationZeroAndForeignKeyframesEndTheSteps) {
    ASSERT_TRUE(register_scheme(1));
    // Wrapping by a duration of 0 could not bring a time into range, so the steps leave the time
    // at 0 and interpolate nothing.
    u32 a = make_regular(1, 1, {0, 0}, 0.0f);
    u32 ip = interp(1);
    call(c, 0, RtAnimInterpolatorSetCurrentAnim, ip, a);
    interp_calls.clear();
    add(ip, 1.0f);
    sub(ip, 1.0f);
    EXPECT_EQ(time(ip), 0.0f);
    EXPECT_TRUE(interp_calls.empty());
    // A keyframe that follows no node's keyframe 2 stops the walk there.
    u32 b = make_animation(1, {{-1, 0, 0}, {0, 1, 1}, {0, 1.5f, 2}, {2, 2, 3}}, 2.0f);
    call(c, 0, RtAnimInterpolatorSetCurrentAnim, ip, b);
    add(ip, 1.8f);
    // Node 0 already holds keyframe 1 as its second, but keyframe 2 also names keyframe 0 as its
    // predecessor. No node can take it, so the next pointer stays on it while the time still
    // advances to 1.8.
    EXPECT_EQ(I::pNextFrame.get(c, ip), key_at(b, 2));
    EXPECT_EQ(time(ip), 1.8f);
}

// ---- Blends and deltas -------------------------------------------------------------

TEST_F(RtAnimTest, BlendAndAddVisitTheNodesAllHave) {
    ASSERT_TRUE(register_scheme(1));
    // The smallest node count of the three decides: 4 from the output here, then 2 from the small
    // input below.
    u32 out = interp(4), in1 = interp(6), in2 = interp(6);
    for (u32 ip : {out, in1, in2}) call(c, 0, RtAnimInterpolatorSetKeyFrameCallBacks, ip, 1);
    EXPECT_EQ(call<u32>(c, 0, RtAnimInterpolatorBlend, out, in1, in2, 0.25f), 1u);
    ASSERT_EQ(blend_calls.size(), 4u);
    EXPECT_EQ(blend_calls[3], (std::vector<u32>{node(out, 3), node(in1, 3), node(in2, 3)}));
    EXPECT_EQ(blend_factors[0], 0.25f);
    u32 small = interp(2);
    call(c, 0, RtAnimInterpolatorAddTogether, out, in1, small);
    EXPECT_EQ(add_calls.size(), 2u);
}

TEST_F(RtAnimTest, SubInterpolatorBlendsCopyOutsideTheRange) {
    ASSERT_TRUE(register_scheme(1));
    u32 parent = interp(10, 36);
    // The sub-interpolator covers the parent's nodes 3 to 6. The -1 for the size means the
    // parent's own maximum, hence 36 bytes a node.
    u32 sub = call<u32>(c, 0, RtAnimInterpolatorCreateSubInterpolator, parent, 3, 4, -1);
    EXPECT_EQ(allocs.back().first, 76u + 4 * 36);
    EXPECT_EQ(I::isSubInterpolator.get(c, sub), 1);
    EXPECT_EQ(I::offsetInParent.get(c, sub), 3);
    EXPECT_EQ(I::parentAnimation.get(c, sub), parent);
    EXPECT_EQ(I::animCallBackTime.get(c, sub), -1.0f);
    EXPECT_EQ(I::currentAnimKeyFrameSize.get(c, sub), -1);

    u32 out = interp(10, 36), full = interp(10, 36);
    for (u32 ip : {out, full, sub}) call(c, 0, RtAnimInterpolatorSetKeyFrameCallBacks, ip, 1);
    // Nine words fill a 36-byte node. The first word marks which node it came from, so that a
    // copied node can be recognised in the output.
    for (int i = 0; i < 10; i++) put_words(node(full, i), {0xF000u + i, 0, 0, 0, 0, 0, 0, 0, 0});
    // The sub-interpolator as in1, then as in2.
    for (int as = 1; as <= 2; as++) {
        SCOPED_TRACE(as);
        // Clearing the first words keeps marks copied in the first pass from passing as the second
        // pass's result.
        for (int i = 0; i < 10; i++) wr32(c, node(out, i), 0);
        blend_calls.clear();
        u32 a1 = as == 1 ? sub : full, a2 = as == 1 ? full : sub;
        call(c, 0, RtAnimInterpolatorBlendSubInterpolator, out, a1, a2, 0.5f);
        ASSERT_EQ(blend_calls.size(), 4u);
        for (int k = 0; k < 4; k++) {
            u32 s = node(sub, k), f = node(full, 3 + k);
            EXPECT_EQ(blend_calls[k], (std::vector<u32>{node(out, 3 + k), as == 1 ? s : f, as == 1 ? f : s}));
        }
        for (int i : {0, 1, 2, 7, 8, 9}) EXPECT_EQ(rd32(c, node(out, i)), 0xF000u + i) << i;
        // Nodes in the range are left to the blend callback, which in this test does not write
        // their first word; a 0 there means that no copy was made.
        for (int i : {3, 6}) EXPECT_EQ(rd32(c, node(out, i)), 0u) << i;
    }
    // An output sub-interpolator takes the parent's nodes 3-6 of both.
    blend_calls.clear();
    call(c, 0, RtAnimInterpolatorBlendSubInterpolator, sub, full, out, 0.5f);
    ASSERT_EQ(blend_calls.size(), 4u);
    EXPECT_EQ(blend_calls[0], (std::vector<u32>{node(sub, 0), node(full, 3), node(out, 3)}));
    // Adding over the range touches output nodes 3-6 only.
    call(c, 0, RtAnimInterpolatorAddSubInterpolator, out, full, sub);
    ASSERT_EQ(add_calls.size(), 4u);
    EXPECT_EQ(add_calls[0], (std::vector<u32>{node(out, 3), node(full, 3), node(sub, 0)}));
    EXPECT_EQ(add_calls[3], (std::vector<u32>{node(out, 6), node(full, 6), node(sub, 3)}));
}

TEST_F(RtAnimTest, MakeDeltaRewritesEveryKeyframeOnce) {
    ASSERT_TRUE(register_scheme(1));
    u32 a = make_regular(1, 2, {0, 1, 2}, 2.0f);
    allocs.clear();
    EXPECT_EQ(call<u32>(c, 0, RtAnimAnimationMakeDelta, a, 2, 0.5f), 1u);
    ASSERT_EQ(mulrecip_calls.size(), 6u);
    ASSERT_EQ(allocs.size(), 1u);
    EXPECT_EQ(allocs[0].first, 76u + 2 * INTERP_SIZE);
    // Keyframes are handled node by node along their chains: 0, 2, 4 belong to node 0 and 1, 3, 5
    // to node 1. Each must come up once, because a second visit would change an already rewritten
    // keyframe.
    std::vector<u32> expect_keys = {0, 2, 4, 1, 3, 5};
    for (size_t i = 0; i < 6; i++) {
        EXPECT_EQ(mulrecip_calls[i][0], key_at(a, (int)expect_keys[i])) << i;
        u32 tmp_node = mulrecip_calls[i][1];
        // A node's three keyframes are all paired with the same node of the temporary
        // interpolator; the second node lies one record further on.
        EXPECT_EQ(tmp_node, mulrecip_calls[i < 3 ? 0 : 3][1]);
    }
    EXPECT_EQ(mulrecip_calls[3][1] - mulrecip_calls[0][1], INTERP_SIZE);
    // The temporary interpolator is made before a keyframe is touched, so a failed allocation
    // leaves the animation as it was.
    alloc_budget = 0;
    EXPECT_EQ(call<u32>(c, 0, RtAnimAnimationMakeDelta, a, 2, 0.5f), 0u);
    EXPECT_EQ(mulrecip_calls.size(), 6u);
}

}  // namespace
