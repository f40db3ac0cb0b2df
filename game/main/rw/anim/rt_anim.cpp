// The keyframe-animation toolkit: its engine plug-in, the table of
// interpolation schemes, and the animation block with its stream chunk.
#include "game/guest_memory.h"
#include "game/main/rw/core/rwcore.h"
#include "game/main/rw/anim/rtanim.h"

using Info = RtAnimInterpolatorInfo;
using Anim = RtAnimAnimation;

// Keeps a table of interpolation schemes and builds, frees, saves and loads animations that depend
// on it. A scheme has to be registered before an animation of its type can be created or read,
// because both look the type up, and the animation then holds the address of the table entry
// through which its sizes and stream callbacks are reached. Loading by name opens a stream, finds
// the chunk, reads five header values, creates the block and lets the scheme's callback fill the
// keyframes. Saving writes the same values in the same order.
void rtanim_error(EeCtx* c, u32 from, s32 plugin, u32 code, u32 extra) { rw_raise_for(c, from, plugin, code, extra); }

// The allocator's address is read at the time of the call, so whichever one is installed then is
// used. Blocks obtained here go back through rtanim_free.
u32 rtanim_alloc(EeCtx* c, u32 from, u32 size, u32 hint) {
    return call<u32>(c, from, rwAllocFn.get(c), size, hint);
}
void rtanim_free(EeCtx* c, u32 from, u32 block) { call(c, from, rwFreeFn.get(c), block); }

u32 rtanim_lookup(EeCtx* c, u32 from, s32 type_id) {
    s32 n = RtAnimSchemeCount.get(c);
    // The clamp keeps the scan inside the table even if the stored count is too large; a negative
    // count runs no pass and ends in the error below.
    if (n > RTANIM_MAX_SCHEMES) n = RTANIM_MAX_SCHEMES;
    for (s32 i = 0; i < n; i++) {
        u32 e = RtAnimSchemeTable + (u32)i * RTANIM_INFO_SIZE;
        // The result is the address of the entry itself, not a copy or an index. Animations keep
        // it, so entries must stay where they are.
        if (Info::typeID.get(c, e) == type_id) return e;
    }
    rtanim_error(c, from, RTANIM_PLUGIN, 2);
    return 0;
}

GAME_FUNC(RtAnimInitialize, 0x1AC518, 52) {
    enter(c, 0x1AC518);
    s32 off = call<s32>(c, addr_of::RtAnimInitialize, addr_of::RwEngineRegisterPlugin, 0u, (u32)RTANIM_PLUGIN,
                        addr_of::_rtAnimToolkitOpen, addr_of::_rtAnimToolkitClose);
    // Registration answers with an offset, and only a positive one counts as success.
    ret(c, off > 0 ? 1 : 0);
}

GAME_FUNC(_rtAnimToolkitOpen, 0x1AD260, 84) {
    enter(c, 0x1AD260);
    u32 object = arg(c, 0);
    // The two block parameters are read here, so RtAnimAnimationFreeListCreateParams has an effect
    // only when it is called before the toolkit opens.
    u32 list = call<u32>(c, addr_of::_rtAnimToolkitOpen, addr_of::RwFreeListCreateAndPreallocateSpace, 24u,
                         RtAnimFreeListEntriesPerBlock.get(c), 4u, RtAnimFreeListPreallocBlocks.get(c),
                         RtAnimFreeListRecord, RTANIM_FREELIST_HINT);
    RtAnimFreeList.set(c, list);
    // Handing back 0 instead of the object reports that the free list could not be made.
    ret(c, list ? object : 0u);
}

GAME_FUNC(_rtAnimToolkitClose, 0x1AD2B8, 60) {
    enter(c, 0x1AD2B8);
    u32 object = arg(c, 0);
    // Zeroing the count forgets the schemes though their bytes stay in the table; they must be
    // registered again before lookups succeed.
    RtAnimSchemeCount.set(c, 0);
    if (u32 list = RtAnimFreeList.get(c)) {
        call(c, addr_of::_rtAnimToolkitClose, addr_of::RwFreeListDestroy, list);
        // Clearing the pointer keeps a second close from destroying the same list twice.
        RtAnimFreeList.set(c, 0);
    }
    ret(c, object);
}

GAME_FUNC(RtAnimAnimationFreeListCreateParams, 0x1AC508, 12) {
    enter(c, 0x1AC508);
    RtAnimFreeListEntriesPerBlock.set(c, arg<s32>(c, 0));
    RtAnimFreeListPreallocBlocks.set(c, arg<s32>(c, 1));
}

GAME_FUNC(RtAnimRegisterInterpolationScheme, 0x1AC550, 568) {
    enter(c, 0x1AC550);
    u32 info = arg(c, 0);
    s32 n = RtAnimSchemeCount.get(c);
    // The next free slot is number n, so a full table has none, and a negative n would place the
    // entry in front of the table.
    if (n >= RTANIM_MAX_SCHEMES || n < 0) {
        rtanim_error(c, addr_of::RtAnimRegisterInterpolationScheme, RTANIM_PLUGIN, 1);
        return ret(c, 0);
    }
    s32 id = Info::typeID.get(c, info);
    for (s32 i = 0; i < n; i++) {
        // Type IDs must be unique: lookup stops at the first match, so a second entry with the
        // same ID could never be reached.
        if (Info::typeID.get(c, RtAnimSchemeTable + (u32)i * RTANIM_INFO_SIZE) == id) {
            rtanim_error(c, addr_of::RtAnimRegisterInterpolationScheme, RTANIM_PLUGIN, 0);
            return ret(c, 0);
        }
    }
    u32 e = RtAnimSchemeTable + (u32)n * RTANIM_INFO_SIZE;
    // The whole record is copied, so the caller need not keep its own. The count goes up
    // afterwards, once the entry is complete.
    copy_words(c, e, info, RTANIM_INFO_SIZE);
    RtAnimSchemeCount.set(c, n + 1);
    ret(c, 1);
}

GAME_FUNC(RtAnimGetInterpolatorInfo, 0x1AC788, 268) {
    enter(c, 0x1AC788);
    ret(c, rtanim_lookup(c, addr_of::RtAnimGetInterpolatorInfo, arg<s32>(c, 0)));
}

GAME_FUNC(RtAnimAnimationCreate, 0x1AC898, 448) {
    enter(c, 0x1AC898);
    s32 id = arg<s32>(c, 0);
    s32 frames = arg<s32>(c, 1);
    s32 flags = arg<s32>(c, 2);
    float duration = farg(c, 0);
    // An unknown type raises the lookup error and nothing is allocated.
    u32 scheme = rtanim_lookup(c, addr_of::RtAnimAnimationCreate, id);
    if (!scheme) return ret(c, 0);
    s32 kf = Info::animKeyFrameSize.get(c, scheme);
    s32 custom = Info::customDataSize.get(c, scheme);
    // The keyframe count comes from the caller or a stream: the block is
    // sized in 64 bits, and a negative count or a block that does not fit
    // 31 bits is refused before anything is allocated.
    s64 size = (s64)RTANIM_ANIMATION_HEADER + (s64)frames * kf + custom;
    if (frames < 0 || size < 0 || size > 0x7FFFFFFF) return ret(c, 0);
    u32 block = rtanim_alloc(c, addr_of::RtAnimAnimationCreate, (u32)size, RTANIM_HINT);
    if (!block) return ret(c, 0);  // the allocation is checked before the header is written
    Anim::interpInfo.set(c, block, scheme);
    Anim::numFrames.set(c, block, frames);
    Anim::flags.set(c, block, flags);
    Anim::duration.set(c, block, duration);
    // Keyframes start right behind the header and custom data right behind them. With 10 keyframes
    // of 36 bytes, custom data begins 360 bytes after the header. Only the header is written here;
    // the keyframes are left for the caller or the stream callback to fill.
    Anim::pFrames.set(c, block, block + RTANIM_ANIMATION_HEADER);
    Anim::customData.set(c, block, custom > 0 ? block + RTANIM_ANIMATION_HEADER + (u32)frames * (u32)kf : 0u);
    ret(c, block);
}

// One free releases header, keyframes and custom data, since they share a block. Interpolators
// still pointing at the animation are not told, so they must be given another one or destroyed
// first.
GAME_FUNC(RtAnimAnimationDestroy, 0x1ACA58, 40) {
    enter(c, 0x1ACA58);
    rtanim_free(c, addr_of::RtAnimAnimationDestroy, arg(c, 0));
    ret(c, 1);
}

// The index of node 0's second keyframe: the first keyframe after keyframe
// 0 that points back at it; 0 when none does (the scan stays within the
// keyframe count).
GAME_FUNC(RtAnimAnimationGetNumNodes, 0x1ACC68, 68) {
    enter(c, 0x1ACC68);
    u32 anim = arg(c, 0);
    u32 frames = Anim::pFrames.get(c, anim);
    u32 kf = (u32)Info::animKeyFrameSize.get(c, Anim::interpInfo.get(c, anim));
    s32 count = Anim::numFrames.get(c, anim);
    for (s32 i = 1; i < count; i++) {
        preempt(c);
        // The first keyframes of all nodes come first in the array, followed by the second ones,
        // so this index equals the node count. With 3 nodes, keyframes 0 to 2 are first ones and
        // keyframe 3 points back at 0, giving 3.
        if (RtAnimKeyFrameHeader::prevFrame.get(c, frames + (u32)i * kf) == frames) return ret(c, i);
    }
    ret(c, 0);
}

GAME_FUNC(RtAnimAnimationStreamGetSize, 0x1ACC40, 40) {
    enter(c, 0x1ACC40);
    u32 anim = arg(c, 0);
    u32 cb = Info::keyFrameStreamGetSizeCB.get(c, Anim::interpInfo.get(c, anim));
    // The 20 bytes are the five 4-byte values ahead of the keyframes: version, type ID, keyframe
    // count, flags and duration. The chunk header is not counted.
    ret(c, add32(call<s32>(c, addr_of::RtAnimAnimationStreamGetSize, cb, anim), 20));
}

// Expects the stream to stand just past the chunk header, where RwStreamFindChunk leaves it.
GAME_FUNC(RtAnimAnimationStreamRead, 0x1AB588, 912) {
    enter(c, 0x1AB588);
    u32 stream = arg(c, 0);
    GuestFrame f(c, 24);
    u32 buf = f.addr();
    auto read_int = [&](u32 at) {
        return call<u32>(c, addr_of::RtAnimAnimationStreamRead, addr_of::RwStreamReadInt32, stream, at, 4u) != 0;
    };
    if (!read_int(buf)) return ret(c, 0);
    if (ld<s32>(c, buf) != RTANIM_STREAM_VERSION) return ret(c, 0);
    if (!read_int(buf + 4)) return ret(c, 0);
    s32 id = ld<s32>(c, buf + 4);
    // Looking the type up this early rejects an unregistered scheme before the rest of the header
    // is read.
    if (!rtanim_lookup(c, addr_of::RtAnimAnimationStreamRead, id)) return ret(c, 0);
    if (!read_int(buf + 8) || !read_int(buf + 12)) return ret(c, 0);
    if (!call<u32>(c, addr_of::RtAnimAnimationStreamRead, addr_of::RwStreamReadReal, stream, buf + 16, 4u))
        return ret(c, 0);
    u32 anim = call<u32>(c, addr_of::RtAnimAnimationStreamRead, RtAnimAnimationCreate, id, ld<s32>(c, buf + 8),
                         ld<s32>(c, buf + 12), ld<float>(c, buf + 16));
    if (!anim) return ret(c, 0);
    // Keyframes the stream could not fill are no animation to play.
    if (call<u32>(c, addr_of::RtAnimAnimationStreamRead,
                  Info::keyFrameStreamReadCB.get(c, Anim::interpInfo.get(c, anim)), stream, anim) == 0) {
        // The block already exists at this point and no one else holds it, so it has to be freed
        // before reporting failure.
        call(c, addr_of::RtAnimAnimationStreamRead, RtAnimAnimationDestroy, anim);
        return ret(c, 0);
    }
    ret(c, anim);
}

GAME_FUNC(RtAnimAnimationStreamWrite, 0x1ACB68, 216) {
    enter(c, 0x1ACB68);
    u32 anim = arg(c, 0);
    u32 stream = arg(c, 1);
    u32 scheme = Anim::interpInfo.get(c, anim);
    // The size must be known first because the chunk header, written ahead of the data, carries
    // it.
    u32 size = call<u32>(c, addr_of::RtAnimAnimationStreamWrite, RtAnimAnimationStreamGetSize, anim);
    call(c, addr_of::RtAnimAnimationStreamWrite, addr_of::_rwStreamWriteVersionedChunkHeader, stream, RTANIM_CHUNK,
         size, 0x36003u, 0xFFFFu);
    GuestFrame f(c, 24);
    u32 buf = f.addr();
    st<s32>(c, buf, RTANIM_STREAM_VERSION);
    st<s32>(c, buf + 4, Info::typeID.get(c, scheme));
    st<s32>(c, buf + 8, Anim::numFrames.get(c, anim));
    st<s32>(c, buf + 12, Anim::flags.get(c, anim));
    st<float>(c, buf + 16, Anim::duration.get(c, anim));
    // The offsets 0, 4, 8 and 12 are the four integers; the duration at 16 is a real and goes
    // through its own writer.
    for (u32 k = 0; k < 16; k += 4)
        if (!call<u32>(c, addr_of::RtAnimAnimationStreamWrite, addr_of::RwStreamWriteInt32, stream, buf + k, 4u))
            return ret(c, 0);
    if (!call<u32>(c, addr_of::RtAnimAnimationStreamWrite, addr_of::RwStreamWriteReal, stream, buf + 16, 4u))
        return ret(c, 0);
    call(c, addr_of::RtAnimAnimationStreamWrite, Info::keyFrameStreamWriteCB.get(c, scheme), anim, stream);
    ret(c, 1);
}

GAME_FUNC(RtAnimAnimationRead, 0x1ACA80, 124) {
    enter(c, 0x1ACA80);
    u32 name = arg(c, 0);
    u32 stream = call<u32>(c, addr_of::RtAnimAnimationRead, RwStreamOpen, 2u, 1u, name);
    if (!stream) return ret(c, 0);
    if (!call<u32>(c, addr_of::RtAnimAnimationRead, addr_of::RwStreamFindChunk, stream, RTANIM_CHUNK, 0u, 0u)) {
        call(c, addr_of::RtAnimAnimationRead, RwStreamClose, stream, 0u);
        return ret(c, 0);
    }
    u32 anim = call<u32>(c, addr_of::RtAnimAnimationRead, RtAnimAnimationStreamRead, stream);
    // The stream is closed whether or not the read succeeded; a failed read passes on as 0.
    call(c, addr_of::RtAnimAnimationRead, RwStreamClose, stream, 0u);
    ret(c, anim);
}

GAME_FUNC(RtAnimAnimationWrite, 0x1ACB00, 100) {
    enter(c, 0x1ACB00);
    u32 anim = arg(c, 0);
    u32 name = arg(c, 1);
    u32 stream = call<u32>(c, addr_of::RtAnimAnimationWrite, RwStreamOpen, 2u, 2u, name);
    if (!stream) return ret(c, 0);
    // The chunk header is written by this call, so nothing else has to be put in the stream first.
    call(c, addr_of::RtAnimAnimationWrite, RtAnimAnimationStreamWrite, anim, stream);
    call(c, addr_of::RtAnimAnimationWrite, RwStreamClose, stream, 0u);
    ret(c, 1);
}
