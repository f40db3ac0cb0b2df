// The palette quantiser's last steps: matching every pixel of an image to
// the palette index of its colour's node, and releasing the colour tree.
#include <algorithm>

#include "game/main/rw/raster/rwraster.h"

namespace {

// Must give the same nibbles as the path the tree was built with, or colours would be looked up in
// the wrong leaves. Depth has to be from 0 to 8; at 0 each channel shifts down to table entry 0.
u64 colour_key(EeCtx* c, u32 rgba, s32 depth) {
    u32 shift = (u32)(8 - depth);
    auto spread = [&](u32 k) { return ld<u64>(c, rwPalQuantSpread + 8 * (ld<u8>(c, rgba + k) >> shift)); };
    return spread(0) << 3 | spread(1) << 2 | spread(2) << 1 | spread(3);
}

}  // namespace

// Walks the tree anew for every pixel and writes the index found. The palette must have been
// resolved first, since that is what puts the indices in the leaves, and the tree must not have
// been released yet.
GAME_FUNC(RwPalQuantMatchImage, 0x1C3C98, SIZE_UNKNOWN) {
    enter(c, 0x1C3C98);
    u32 dst = arg(c, 0);
    s32 dstride = arg<s32>(c, 1), ddepth = arg<s32>(c, 2), packed = arg<s32>(c, 3);
    u32 pq = arg(c, 4), image = arg(c, 5);
    s32 w = RwImage::width.get(c, image), h = RwImage::height.get(c, image), d = RwImage::depth.get(c, image);
    s32 stride = RwImage::stride.get(c, image);
    u32 px = RwImage::cpPixels.get(c, image), pal = RwImage::palette.get(c, image);
    if (d != 32 && d != 4 && d != 8) return;
    u32 root = RwPalQuant::root.get(c, pq);
    for (s32 y = 0; y < h; y++) {
        // Both addresses are worked out from y, so in packed output an odd width leaves a
        // half-used byte and the next row still starts on its own.
        u32 row = px + (u32)(y * stride), out = dst + (u32)(y * dstride);
        for (s32 x = 0; x < w; x++) {
            u32 colour = d == 32 ? row + 4 * (u32)x : pal + 4 * ld<u8>(c, row + (u32)x);
            // The tree is built at most 8 levels deep; a deeper setting is 8 here too.
            s32 depth = std::min<s32>(rwPalQuantMaxDepth.get(c), 8);
            u64 key = colour_key(c, colour, depth);
            u32 index;
            if (depth == 0) {
                // With no levels the root is the only leaf, so its index serves every colour.
                index = ld<u8>(c, root + RwPalQuantStats::index.off);
            } else {
                // A colour whose path lacks a node (never added) gets 0.
                u32 child = ld<u32>(c, root + RW_PALQUANT_CHILDREN + 4 * (u32)(key & 0xF));
                index = child ? call<u32>(c, addr_of::RwPalQuantMatchImage, addr_of::_rwPalQuantLeafIndex, child,
                                          key >> 4, depth - 1) &
                                    0xFF
                              : 0;
            }
            // Two pixels a byte, the even one in the low half: indices 3 and 10 make 0xA3. The
            // other half is kept on each write, and out moves on only after the odd pixel.
            if (ddepth == 4 && packed == 1) {
                u8 b = ld<u8>(c, out);
                if ((x & 1) == 0) {
                    st<u8>(c, out, (u8)((b & 0xF0) | (index & 0xF)));
                } else {
                    st<u8>(c, out, (u8)((b & 0x0F) | (index << 4)));
                    out++;
                }
            } else {
                st<u8>(c, out++, (u8)index);
            }
        }
        preempt(c);
    }
}

// Frees the children before the node, because their addresses are read out of the node. At level 0
// the child words are not looked at. A missing child comes in as 0 and returns at once.
GAME_FUNC(_rwPalQuantReleaseNode, 0x1C49F8, SIZE_UNKNOWN) {
    enter(c, 0x1C49F8);
    u32 pq = arg(c, 0), node = arg(c, 1);
    s32 levels = arg<s32>(c, 2);
    if (node == 0) return;
    if (levels > 0)
        for (u32 k = 0; k < 16; k++)
            call(c, addr_of::_rwPalQuantReleaseNode, _rwPalQuantReleaseNode, pq,
                 ld<u32>(c, node + RW_PALQUANT_CHILDREN + 4 * k), levels - 1);
    call(c, addr_of::_rwPalQuantReleaseNode, rwFreeListFreeFn.get(c), RwPalQuant::nodeFreeList.get(c, pq), node);
}

GAME_FUNC(RwPalQuantTerm, 0x1C4470, SIZE_UNKNOWN) {
    enter(c, 0x1C4470);
    u32 pq = arg(c, 0);
    u32 root = RwPalQuant::root.get(c, pq);
    if (root != 0) {
        // The walk goes by the present setting, so it must still be the depth the tree was built
        // with.
        s32 depth = std::min<s32>(rwPalQuantMaxDepth.get(c), 8);
        if (depth > 0)
            for (u32 k = 0; k < 16; k++)
                call(c, addr_of::RwPalQuantTerm, _rwPalQuantReleaseNode, pq,
                     ld<u32>(c, root + RW_PALQUANT_CHILDREN + 4 * k), depth - 1);
        call(c, addr_of::RwPalQuantTerm, rwFreeListFreeFn.get(c), RwPalQuant::nodeFreeList.get(c, pq), root);
    }
    // With the root at 0, adding an image does nothing until Init has run again.
    RwPalQuant::root.set(c, pq, 0);
    // The list goes last, after the nodes have been handed back to it.
    call(c, addr_of::RwPalQuantTerm, RwFreeListDestroy, RwPalQuant::nodeFreeList.get(c, pq));
}
