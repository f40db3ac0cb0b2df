// The animation interpolator: creation, the scheme's node callbacks, and
// the time control that walks an animation's keyframes forward with one
// pointer and backward along each node's previous-keyframe links.
#include "game/main/rw/anim/rtanim.h"

using I = RtAnimInterpolator;
using Anim = RtAnimAnimation;
using Info = RtAnimInterpolatorInfo;
using KF = RtAnimKeyFrameHeader;
using IF = RtAnimInterpFrameHeader;

namespace {

// Plays an animation by keeping, for each node, a pair of keyframes around the current time and
// interpolating between them. Setting the animation comes first: it installs sizes and callbacks,
// loads the opening pairs and aims a shared pointer at the first keyframe not yet used. Forward
// steps consume keyframes from that pointer. Backward steps follow the links instead and zero the
// pointer, which makes the next forward step rebuild the pairs from the start. Setting a time is
// turned into one of these two steps.
u32 node_at(EeCtx* c, u32 interp, s32 i) {
    return interp + RTANIM_INTERPOLATOR_HEADER + (u32)i * (u32)I::currentInterpKeyFrameSize.get(c, interp);
}
float kf_time(EeCtx* c, u32 kf) { return KF::time.get(c, kf); }

// The callback is read again for each node, and the result goes straight into that node's record.
void interpolate_node(EeCtx* c, u32 from, u32 interp, s32 i, u32 k1, u32 k2, float t, u32 custom) {
    call(c, from, I::keyFrameInterpolateCB.get(c, interp), node_at(c, interp, i), k1, k2, custom, t);
}

// The owner's callbacks, animation callback first: a 0 result removes one.
void owner_callbacks(EeCtx* c, u32 from, u32 interp, bool fire, bool looped) {
    // The removal below is unconditional, so a callback that installs a replacement during its own
    // call must return nonzero or the replacement is cleared too.
    if (fire) {
        if (u32 cb = I::pAnimCallBack.get(c, interp))
            if (call<u32>(c, from, cb, interp, I::pAnimCallBackData.get(c, interp)) == 0) I::pAnimCallBack.set(c, interp, 0);
    }
    if (looped) {
        if (u32 cb = I::pAnimLoopCallBack.get(c, interp))
            if (call<u32>(c, from, cb, interp, I::pAnimLoopCallBackData.get(c, interp)) == 0)
                I::pAnimLoopCallBack.set(c, interp, 0);
    }
}

// The current animation's duration when a time step can work on it.
bool playable(EeCtx* c, u32 interp, float& duration) {
    u32 anim = I::pCurrentAnim.get(c, interp);
    if (!anim) return false;
    duration = Anim::duration.get(c, anim);
    // Wrapping adds or subtracts the duration, which gets nowhere with 0; a negative duration is
    // refused as well.
    return duration > 0.0f;
}

}  // namespace

GAME_FUNC(RtAnimInterpolatorCreate, 0x1ACCB0, 164) {
    enter(c, 0x1ACCB0);
    s32 n = arg<s32>(c, 0);
    // This fixes the room per node. It has to cover the largest node size of any scheme played
    // later, since setting an animation changes the size in use without reallocating.
    s32 max = arg<s32>(c, 1);
    // Counts and sizes come from callers and streams: the block is sized in
    // 64 bits, and negative values or a block past 31 bits allocate nothing.
    s64 size = (s64)n * max + RTANIM_INTERPOLATOR_HEADER;
    if (n < 0 || max < 0 || size > 0x7FFFFFFF) return ret(c, 0);
    u32 p = rtanim_alloc(c, addr_of::RtAnimInterpolatorCreate, (u32)size, RTANIM_HINT);
    if (!p) return ret(c, 0);
    // Clearing the header leaves the animation, callbacks, time and parent offset at 0; the node
    // records are not touched.
    for (u32 k = 0; k < RTANIM_INTERPOLATOR_HEADER; k += 4) st<u32>(c, p + k, 0);
    // A time before the start is not crossed by a forward step from 0 onwards.
    I::animCallBackTime.set(c, p, -1.0f);
    I::maxInterpKeyFrameSize.set(c, p, max);
    I::currentInterpKeyFrameSize.set(c, p, max);
    I::currentAnimKeyFrameSize.set(c, p, -1);
    I::numNodes.set(c, p, n);
    // A full interpolator is its own parent, while a sub-interpolator stores the one it was made
    // from.
    I::parentAnimation.set(c, p, p);
    ret(c, p);
}

GAME_FUNC(RtAnimInterpolatorDestroy, 0x1ACD58, 36) {
    enter(c, 0x1ACD58);
    // The current animation is not freed with it and remains the caller's to destroy.
    rtanim_free(c, addr_of::RtAnimInterpolatorDestroy, arg(c, 0));
}

GAME_FUNC(RtAnimInterpolatorSetKeyFrameCallBacks, 0x1ACD80, 344) {
    enter(c, 0x1ACD80);
    u32 interp = arg(c, 0);
    s32 id = arg<s32>(c, 1);
    // Gives an interpolator its callbacks without an animation, as an output used only for
    // blending or adding needs. Sizes, time and node records stay as they were.
    u32 scheme = rtanim_lookup(c, addr_of::RtAnimInterpolatorSetKeyFrameCallBacks, id);
    if (!scheme) return ret(c, 0);
    I::keyFrameApplyCB.set(c, interp, Info::keyFrameApplyCB.get(c, scheme));
    I::keyFrameBlendCB.set(c, interp, Info::keyFrameBlendCB.get(c, scheme));
    I::keyFrameInterpolateCB.set(c, interp, Info::keyFrameInterpolateCB.get(c, scheme));
    I::keyFrameAddCB.set(c, interp, Info::keyFrameAddCB.get(c, scheme));
    ret(c, 1);
}

GAME_FUNC(RtAnimInterpolatorSetAnimLoopCallBack, 0x1ACED8, 12) {
    enter(c, 0x1ACED8);
    u32 interp = arg(c, 0);
    I::pAnimLoopCallBack.set(c, interp, arg(c, 1));
    I::pAnimLoopCallBackData.set(c, interp, arg(c, 2));
}

GAME_FUNC(RtAnimInterpolatorSetAnimCallBack, 0x1ACEE8, 16) {
    enter(c, 0x1ACEE8);
    u32 interp = arg(c, 0);
    I::pAnimCallBack.set(c, interp, arg(c, 1));
    // The callback becomes due when a step reaches or passes this time.
    I::animCallBackTime.set(c, interp, farg(c, 0));
    I::pAnimCallBackData.set(c, interp, arg(c, 2));
}

GAME_FUNC(RtAnimInterpolatorCopy, 0x1ACEF8, 56) {
    enter(c, 0x1ACEF8);
    u32 dst = arg(c, 0);
    u32 src = arg(c, 1);
    // Count and node size come from the destination, so the source must have the same layout and
    // at least as many nodes. Only node records are copied; the destination keeps its own time,
    // callbacks and next-keyframe pointer.
    u32 bytes = (u32)I::numNodes.get(c, dst) * (u32)I::currentInterpKeyFrameSize.get(c, dst);
    call(c, addr_of::RtAnimInterpolatorCopy, addr_of::memcpy, dst + RTANIM_INTERPOLATOR_HEADER,
         src + RTANIM_INTERPOLATOR_HEADER, bytes);
    ret(c, 1);
}

GAME_FUNC(RtAnimInterpolatorSetCurrentAnim, 0x1AB918, 464) {
    enter(c, 0x1AB918);
    u32 interp = arg(c, 0);
    u32 anim = arg(c, 1);
    s32 n = I::numNodes.get(c, interp);
    u32 scheme = Anim::interpInfo.get(c, anim);
    I::pCurrentAnim.set(c, interp, anim);
    // The node size has to be in place before the loops, because node_at uses it to find each
    // record.
    I::currentInterpKeyFrameSize.set(c, interp, Info::interpKeyFrameSize.get(c, scheme));
    I::currentAnimKeyFrameSize.set(c, interp, Info::animKeyFrameSize.get(c, scheme));
    I::keyFrameApplyCB.set(c, interp, Info::keyFrameApplyCB.get(c, scheme));
    I::keyFrameBlendCB.set(c, interp, Info::keyFrameBlendCB.get(c, scheme));
    I::keyFrameInterpolateCB.set(c, interp, Info::keyFrameInterpolateCB.get(c, scheme));
    I::keyFrameAddCB.set(c, interp, Info::keyFrameAddCB.get(c, scheme));
    I::currentTime.set(c, interp, 0.0f);
    u32 frames = Anim::pFrames.get(c, anim);
    u32 kf = (u32)Info::animKeyFrameSize.get(c, scheme);
    u32 custom = Anim::customData.get(c, anim);
    // The animation must start with a first and a second keyframe for each node. With 3 nodes,
    // node 1 gets keyframes 1 and 4, interpolated at time 0.
    for (s32 i = 0; i < n; i++) {
        interpolate_node(c, addr_of::RtAnimInterpolatorSetCurrentAnim, interp, i, frames + (u32)i * kf,
                         frames + (u32)(n + i) * kf, 0.0f, custom);
        preempt(c);
    }
    for (s32 i = 0; i < n; i++) {
        u32 node = node_at(c, interp, i);
        IF::keyFrame1.set(c, node, frames + (u32)i * kf);
        IF::keyFrame2.set(c, node, frames + (u32)(n + i) * kf);
    }
    // The first two rows are now in use, so with 3 nodes the pointer starts at keyframe 6.
    I::pNextFrame.set(c, interp, frames + (u32)(2 * n) * kf);
    ret(c, 1);
}

GAME_FUNC(RtAnimInterpolatorAddAnimTime, 0x1ABCD8, 896) {
    enter(c, 0x1ABCD8);
    u32 interp = arg(c, 0);
    float dt = farg(c, 0);
    float d;
    // Written this way the test also turns away a step that is not a number. A zero step returns
    // without interpolating or calling back.
    if (!(dt > 0.0f) || !playable(c, interp, d)) return ret(c, 1);
    u32 anim = I::pCurrentAnim.get(c, interp);
    float old = I::currentTime.get(c, interp);
    float cb = I::animCallBackTime.get(c, interp);
    float time = fpu_add(old, dt);
    // Starting exactly on the callback time does not fire, landing on it does, so consecutive
    // steps do not fire twice for one crossing.
    bool fire = old < cb && time >= cb;
    bool looped = false;
    I::currentTime.set(c, interp, time);
    // A time equal to the duration stays on the last pose. With duration 2, going from 1.5 by 3
    // gives 4.5, then 2.5, then 0.5.
    if (time > d) {
        do {
            float next = fpu_sub(time, d);
            // A duration too small to lower the time any further ends the
            // wrap where it stands rather than looping for ever.
            if (!(next < time)) break;
            time = next;
            I::currentTime.set(c, interp, time);
            // After a wrap the step has run from 0 to the new time, so a callback time of 0.3 is
            // passed when landing on 0.5, even though the first test missed it.
            if (time >= cb) fire = true;
            looped = true;
            preempt(c);
        } while (time > d);
        looped = true;
        call(c, addr_of::RtAnimInterpolatorAddAnimTime, RtAnimInterpolatorSetCurrentAnim, interp, anim);
        // Setting the animation again reset the time to 0, so the wrapped time is stored once
        // more.
        I::currentTime.set(c, interp, time);
    }
    // A backward step leaves 0 here. The pairs are rebuilt from the start, and the walk below
    // catches up to the current time.
    if (I::pNextFrame.get(c, interp) == 0) {
        call(c, addr_of::RtAnimInterpolatorAddAnimTime, RtAnimInterpolatorSetCurrentAnim, interp, anim);
        I::currentTime.set(c, interp, time);
    }
    s32 n = I::numNodes.get(c, interp);
    u32 kf = (u32)I::currentAnimKeyFrameSize.get(c, interp);
    u32 end = Anim::pFrames.get(c, anim) + (u32)Anim::numFrames.get(c, anim) * kf;
    s32 node = 0;
    for (;;) {
        u32 next = I::pNextFrame.get(c, interp);
        if (!(next < end)) break;
        u32 prev = KF::prevFrame.get(c, next);
        // A keyframe is needed once its predecessor's time is reached. If a node moves from 0.0 to
        // 0.5 and its next keyframe is at 1.0, time 0.4 stops here, while 0.6 shifts the pair to
        // 0.5 and 1.0.
        if (kf_time(c, prev) > time) break;
        // The node whose keyframe 2 is next's previous keyframe, searching
        // on from the last match; a keyframe no node waits for ends the walk.
        bool found = false;
        for (s32 tries = 0; tries < n; tries++) {
            // The position carries over between keyframes and wraps round, so keyframes stored in
            // node order are matched on the first try.
            if (node >= n) node = 0;
            u32 rec = node_at(c, interp, node);
            node++;
            if (IF::keyFrame2.get(c, rec) == prev) {
                IF::keyFrame1.set(c, rec, prev);
                IF::keyFrame2.set(c, rec, next);
                found = true;
                break;
            }
        }
        if (!found) break;
        I::pNextFrame.set(c, interp, next + kf);
        preempt(c);
    }
    u32 custom = Anim::customData.get(c, anim);
    // Interpolation waits until the walk is done, so a node that passed several keyframes is
    // computed once, from its final pair.
    for (s32 i = 0; i < n; i++) {
        u32 rec = node_at(c, interp, i);
        interpolate_node(c, addr_of::RtAnimInterpolatorAddAnimTime, interp, i, IF::keyFrame1.get(c, rec),
                         IF::keyFrame2.get(c, rec), time, custom);
    }
    // The callbacks come last and so see the new time and the finished nodes.
    owner_callbacks(c, addr_of::RtAnimInterpolatorAddAnimTime, interp, fire, looped);
    ret(c, 1);
}

GAME_FUNC(RtAnimInterpolatorSubAnimTime, 0x1ABAE8, 496) {
    enter(c, 0x1ABAE8);
    u32 interp = arg(c, 0);
    float dt = farg(c, 0);
    float d;
    if (!playable(c, interp, d)) return ret(c, 1);
    u32 anim = I::pCurrentAnim.get(c, interp);
    float old = I::currentTime.get(c, interp);
    float cb = I::animCallBackTime.get(c, interp);
    float time = fpu_sub(old, dt);
    // The forward test mirrored: leaving the callback time does not fire, reaching it from above
    // does.
    bool fire = old > cb && cb >= time;
    bool looped = false;
    I::currentTime.set(c, interp, time);
    if (time < 0.0f) {
        do {
            float next = fpu_add(time, d);
            if (!(next > time)) break;  // as the forward wrap: no endless loop
            time = next;
            preempt(c);
        } while (time < 0.0f);
        I::currentTime.set(c, interp, time);
        // Wrapping backward is done as a forward step from the start. With duration 2, going back
        // 1 from 0.5 gives -0.5, then 1.5; the reset puts the time at 0 and the next call advances
        // it by 1.5.
        call(c, addr_of::RtAnimInterpolatorSubAnimTime, RtAnimInterpolatorSetCurrentAnim, interp, anim);
        call(c, addr_of::RtAnimInterpolatorSubAnimTime, RtAnimInterpolatorAddAnimTime, interp, time);
        // Coming in from the end, the step passed everything above the new time: a callback at 1.8
        // is due when landing on 1.5.
        if (cb > I::currentTime.get(c, interp)) fire = true;
        looped = true;
    } else {
        s32 n = I::numNodes.get(c, interp);
        s32 count = Anim::numFrames.get(c, anim);
        u32 custom = Anim::customData.get(c, anim);
        for (s32 i = 0; i < n; i++) {
            u32 rec = node_at(c, interp, i);
            u32 k1 = IF::keyFrame1.get(c, rec);
            // A node whose first keyframe is not later than the new time still has the right pair.
            if (kf_time(c, k1) > time) {
                u32 k = k1;
                // Each step goes one keyframe back: at most the keyframe count.
                for (s32 steps = 0; steps < count && kf_time(c, KF::prevFrame.get(c, k)) > time; steps++) {
                    k = KF::prevFrame.get(c, k);
                    preempt(c);
                }
                // The loop stops with k after the time and its predecessor at or before it. For
                // keyframes at 0, 0.5, 1.0 and 1.5, a node on 1.0 and 1.5 going back to 0.3 ends
                // on 0 and 0.5.
                IF::keyFrame1.set(c, rec, KF::prevFrame.get(c, k));
                IF::keyFrame2.set(c, rec, k);
            }
            interpolate_node(c, addr_of::RtAnimInterpolatorSubAnimTime, interp, i, IF::keyFrame1.get(c, rec),
                             IF::keyFrame2.get(c, rec), time, custom);
        }
        // The shared pointer no longer matches the pairs once nodes may have moved back; 0 tells
        // the next forward step to rebuild them.
        I::pNextFrame.set(c, interp, 0);
    }
    owner_callbacks(c, addr_of::RtAnimInterpolatorSubAnimTime, interp, fire, looped);
    ret(c, 1);
}

GAME_FUNC(RtAnimInterpolatorSetCurrentTime, 0x1ACF30, 72) {
    enter(c, 0x1ACF30);
    u32 interp = arg(c, 0);
    float t = farg(c, 0);
    float delta = fpu_sub(t, I::currentTime.get(c, interp));
    // The time is reached by stepping, so callbacks can fire on the way and a time past the
    // duration wraps. The backward step expects a positive amount, hence the sign change.
    if (delta < 0.0f) call(c, addr_of::RtAnimInterpolatorSetCurrentTime, RtAnimInterpolatorSubAnimTime, interp, -delta);
    else call(c, addr_of::RtAnimInterpolatorSetCurrentTime, RtAnimInterpolatorAddAnimTime, interp, delta);
    ret(c, 1);
}
