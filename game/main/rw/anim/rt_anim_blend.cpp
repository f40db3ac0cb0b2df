// Combining interpolators node by node through the output's blend and add
// callbacks, sub-interpolators over a range of a parent's nodes, and delta
// animations made relative to an animation's own pose at a time.
#include "game/main/rw/anim/rtanim.h"

using I = RtAnimInterpolator;
using Anim = RtAnimAnimation;
using Info = RtAnimInterpolatorInfo;
using KF = RtAnimKeyFrameHeader;

namespace {

// Combines the node records of two interpolators into a third and rewrites animations relative to
// one of their poses. The callback is taken from the output, so the output needs an animation or
// explicit keyframe callbacks before it is used. A sub-interpolator numbers its nodes from 0, and
// its offset translates between that numbering and the parent's. Delta making borrows a temporary
// interpolator to obtain the reference pose, then changes the keyframes in place.
u32 node_at(EeCtx* c, u32 interp, s32 i) {
    return interp + RTANIM_INTERPOLATOR_HEADER + (u32)i * (u32)I::currentInterpKeyFrameSize.get(c, interp);
}
s32 cnt(EeCtx* c, u32 x) { return I::numNodes.get(c, x); }
s32 off(EeCtx* c, u32 x) { return I::offsetInParent.get(c, x); }
// The index is in x's own numbering, so positions from a parent must have the offset subtracted
// first.
bool has(EeCtx* c, u32 x, s32 i) { return i >= 0 && i < cnt(c, x); }

// Nodes [first, first + count) of `src` copied to the same nodes of `out`,
// counted in the output's size and kept to the nodes both have.
void copy_nodes(EeCtx* c, u32 from, u32 out, u32 src, s32 first, s32 count) {
    s32 limit = std::min(cnt(c, out), cnt(c, src));
    if (first < 0) first = 0;
    // With first 5, count 10 and a limit of 8, three nodes are copied. A start beyond the limit
    // makes the count negative and copies nothing.
    if (first + count > limit) count = limit - first;
    if (count <= 0) return;
    // A single memcpy covers the run, so both interpolators must use the same node size for the
    // records to line up.
    u32 bytes = (u32)count * (u32)I::currentInterpKeyFrameSize.get(c, out);
    call(c, from, addr_of::memcpy, node_at(c, out, first), node_at(c, src, first), bytes);
}

}  // namespace

GAME_FUNC(RtAnimInterpolatorBlend, 0x1ACF78, 176) {
    enter(c, 0x1ACF78);
    u32 out = arg(c, 0), in1 = arg(c, 1), in2 = arg(c, 2);
    float f = farg(c, 0);
    u32 blend = I::keyFrameBlendCB.get(c, out);
    // Counts of 20, 20 and 18 process 18 nodes; any further output nodes keep their old contents.
    // Offsets are not considered here, so node i means the same position in all three.
    s32 n = std::min({cnt(c, out), cnt(c, in1), cnt(c, in2)});
    for (s32 i = 0; i < n; i++)
        call(c, addr_of::RtAnimInterpolatorBlend, blend, node_at(c, out, i), node_at(c, in1, i), node_at(c, in2, i), f);
    ret(c, 1);
}

GAME_FUNC(RtAnimInterpolatorAddTogether, 0x1AD028, 160) {
    enter(c, 0x1AD028);
    u32 out = arg(c, 0), in1 = arg(c, 1), in2 = arg(c, 2);
    // Works like the blend above, but the add callback takes no factor.
    u32 add = I::keyFrameAddCB.get(c, out);
    s32 n = std::min({cnt(c, out), cnt(c, in1), cnt(c, in2)});
    for (s32 i = 0; i < n; i++)
        call(c, addr_of::RtAnimInterpolatorAddTogether, add, node_at(c, out, i), node_at(c, in1, i),
             node_at(c, in2, i));
    ret(c, 1);
}

GAME_FUNC(RtAnimInterpolatorCreateSubInterpolator, 0x1AD0C8, 208) {
    enter(c, 0x1AD0C8);
    u32 parent = arg(c, 0);
    s32 first = arg<s32>(c, 1);
    s32 n = arg<s32>(c, 2);
    s32 max = arg<s32>(c, 3);
    // Passing -1 takes over the parent's maximum node size.
    if (max == -1) max = I::maxInterpKeyFrameSize.get(c, parent);
    u32 p = rtanim_alloc(c, addr_of::RtAnimInterpolatorCreateSubInterpolator,
                         (u32)n * (u32)max + RTANIM_INTERPOLATOR_HEADER, RTANIM_HINT);
    if (!p) return ret(c, 0);
    // Only the header is cleared; node records stay unset. The callbacks and current animation
    // start at 0, so they must be set before this can serve as an output.
    for (u32 k = 0; k < RTANIM_INTERPOLATOR_HEADER; k += 4) st<u32>(c, p + k, 0);
    I::numNodes.set(c, p, n);
    I::currentAnimKeyFrameSize.set(c, p, -1);
    I::maxInterpKeyFrameSize.set(c, p, max);
    I::currentInterpKeyFrameSize.set(c, p, max);
    I::parentAnimation.set(c, p, parent);
    // Node i here stands for node first + i of the parent.
    I::offsetInParent.set(c, p, first);
    I::isSubInterpolator.set(c, p, 1);
    I::animCallBackTime.set(c, p, -1.0f);
    ret(c, p);
}

GAME_FUNC(RtAnimInterpolatorBlendSubInterpolator, 0x1AC248, 704) {
    enter(c, 0x1AC248);
    u32 out = arg(c, 0), in1 = arg(c, 1), in2 = arg(c, 2);
    float f = farg(c, 0);
    u32 blend = I::keyFrameBlendCB.get(c, out);
    // Each index is in the numbering of its own interpolator, so callers translate before calling.
    auto blend_node = [&](s32 o, s32 a, s32 b) {
        // Only nodes all three have are blended.
        if (!has(c, out, o) || !has(c, in1, a) || !has(c, in2, b)) return;
        call(c, addr_of::RtAnimInterpolatorBlendSubInterpolator, blend, node_at(c, out, o), node_at(c, in1, a),
             node_at(c, in2, b), f);
    };
    if (I::isSubInterpolator.get(c, out) == 1) {
        s32 o = off(c, out);
        // The loop runs in parent positions, and subtracting a full interpolator's offset of 0
        // changes nothing. With output and in2 at offset 4 with 3 nodes and in1 full, positions 4
        // to 6 become output 0 to 2, in1 4 to 6 and in2 0 to 2.
        for (s32 p = o; p < o + cnt(c, out); p++) blend_node(p - o, p - off(c, in1), p - off(c, in2));
    } else if (I::isSubInterpolator.get(c, in1) == 1) {
        s32 s = off(c, in1), e = s + cnt(c, in1);
        // Nodes outside the sub-interpolator's range come unblended from the full input. For a
        // range of 4 to 6 in a 20-node output, 0 to 3 and 7 to 19 are copied.
        copy_nodes(c, addr_of::RtAnimInterpolatorBlendSubInterpolator, out, in2, 0, s);
        for (s32 p = s; p < e; p++) blend_node(p, p - s, p);
        copy_nodes(c, addr_of::RtAnimInterpolatorBlendSubInterpolator, out, in2, e, cnt(c, out) - e);
    } else {
        // The mirrored case, with in2 covering the range. The inputs keep their order in the
        // callback, so the factor keeps its direction.
        s32 s = off(c, in2), e = s + cnt(c, in2);
        copy_nodes(c, addr_of::RtAnimInterpolatorBlendSubInterpolator, out, in1, 0, s);
        for (s32 p = s; p < e; p++) blend_node(p, p, p - s);
        copy_nodes(c, addr_of::RtAnimInterpolatorBlendSubInterpolator, out, in1, e, cnt(c, out) - e);
    }
    ret(c, 1);
}

GAME_FUNC(RtAnimInterpolatorAddSubInterpolator, 0x1AD198, 196) {
    enter(c, 0x1AD198);
    u32 out = arg(c, 0), main = arg(c, 1), sub = arg(c, 2);
    u32 add = I::keyFrameAddCB.get(c, out);
    s32 start, count;
    if (I::isSubInterpolator.get(c, out) == 0) {
        // A full output is written at the sub-interpolator's place in the parent, while a sub
        // output is filled from its own node 0. With sub at offset 4, the first node goes to
        // output 4 or 0 respectively, and main supplies node 4 either way.
        start = off(c, sub);
        count = cnt(c, sub);
    } else {
        start = 0;
        count = cnt(c, out);
    }
    for (s32 i = 0; i < count; i++) {
        s32 o = start + i, m = off(c, sub) + i;
        // A position missing in any of the three is skipped. Unlike the blend, nothing is copied
        // outside the range, so other output nodes keep what they held.
        if (!has(c, out, o) || !has(c, main, m) || !has(c, sub, i)) continue;
        call(c, addr_of::RtAnimInterpolatorAddSubInterpolator, add, node_at(c, out, o), node_at(c, main, m),
             node_at(c, sub, i));
    }
    ret(c, 1);
}

GAME_FUNC(RtAnimAnimationMakeDelta, 0x1AC058, 492) {
    enter(c, 0x1AC058);
    u32 anim = arg(c, 0);
    s32 n = arg<s32>(c, 1);
    float t = farg(c, 0);
    u32 scheme = Anim::interpInfo.get(c, anim);
    u32 tmp = call<u32>(c, addr_of::RtAnimAnimationMakeDelta, RtAnimInterpolatorCreate, n,
                        Info::interpKeyFrameSize.get(c, scheme));
    if (!tmp) return ret(c, 0);
    // The animation must be set before the time, because setting it resets the time to 0 and a
    // time step without an animation does nothing.
    call(c, addr_of::RtAnimAnimationMakeDelta, RtAnimInterpolatorSetCurrentAnim, tmp, anim);
    call(c, addr_of::RtAnimAnimationMakeDelta, RtAnimInterpolatorSetCurrentTime, tmp, t);
    u32 mulrecip = Info::keyFrameMulRecipCB.get(c, scheme);
    u32 frames = Anim::pFrames.get(c, anim);
    u32 kf = (u32)Info::animKeyFrameSize.get(c, scheme);
    s32 count = Anim::numFrames.get(c, anim);
    u32 end = frames + (u32)count * kf;
    float duration = Anim::duration.get(c, anim);
    for (s32 i = 0; i < n && i < count; i++) {
        u32 k = frames + (u32)i * kf;
        for (;;) {
            // The temporary node is not interpolated again during the walk, so every keyframe of
            // node i is measured against the same pose.
            call(c, addr_of::RtAnimAnimationMakeDelta, mulrecip, k, node_at(c, tmp, i));
            if (KF::time.get(c, k) == duration) break;
            // The node's next keyframe; a chain that ends before the
            // duration ends the node's walk at the last keyframe.
            u32 next = 0;
            // A successor lies later in the array than the keyframe it points back to, so the
            // search starts just behind k and the walk can only move forward.
            for (u32 j = k + kf; j < end; j += kf) {
                if (KF::prevFrame.get(c, j) == k) {
                    next = j;
                    break;
                }
            }
            if (!next) break;
            k = next;
            preempt(c);
        }
    }
    call(c, addr_of::RtAnimAnimationMakeDelta, RtAnimInterpolatorDestroy, tmp);
    ret(c, 1);
}
