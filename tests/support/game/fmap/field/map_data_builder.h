// Builds the field's map data for a test: the area as the field task
// leaves it open (every handle free, one free block, the end sentinel),
// chunks made through the image's own FMAP_allocChunk, the area directory
// chunk, model records on its model list, object data files, and a walk of
// the block chain that checks the area's invariants.
//
//     MapDataBuilder m(c, BASE, global(R.FMAP_mapDataArea_hi), work());
//     m.open();
//     u32 dir = m.area(256);
//     u32 rec = m.model({.modelId = 5, .model = 30});
//     EXPECT_EQ(m.check(), "");
#pragma once
#include <string>
#include <vector>

#include "game/guest.h"

class MapDataBuilder {
public:
    static constexpr u32 AREA_SIZE = 0x80000;

    // `image` is the field-map image's load base (its functions are the
    // real field bodies), `area` the map data area, `work` the field
    // task's work record.
    MapDataBuilder(EeCtx* c, u32 image, u32 area, u32 work) : c_(c), image_(image), area_(area), work_(work) {}

    // The area as opened with `k` handles.
    void open(u32 k = 128);
    u32 handles() const;
    u32 block_base() const { return area_ + 4 * handles(); }
    u32 sentinel() const { return AREA_SIZE - 4 * handles() - 12; }

    // The image's own routines.
    s32 alloc(s32 size, s32 handle = -1);
    s32 address(s32 handle);
    s32 free(u32 handle_or_address);
    // One compaction step: the image's own when it carries one, else the
    // same step done here over the same bytes.
    void pack();

    // A chunk of `size` bytes, zero-filled; its handle.
    s32 chunk(s32 size, s32 handle = -1);
    // The area directory chunk (entered in the work's area handle); its address.
    u32 area(s32 size = 256);
    struct Model {
        u16 recordId = 0;
        s16 owner = 0;
        u16 animId = 0, animHandle = 0;
        s16 texId = -1, texHandle = -1;
        s16 modelId = -1, model = -1;
    };
    // A model record in a chunk of its own, put at the head of the model
    // list of the area directory; its handle.
    s32 model(const Model& m);
    // An object data file at `at`: the entries' sizes, laid out back to
    // back after the offset table; its length.
    u32 object_file(u32 at, const std::vector<u32>& entry_sizes);

    struct Block {
        s32 off, next, owner;
    };
    // The block chain from offset 0 to the sentinel (the sentinel included).
    std::vector<Block> blocks() const;
    // "" when the area keeps its invariants, else what is wrong.
    std::string check() const;

private:
    s32 run(u32 off, std::initializer_list<u32> args);
    EeCtx* c_;
    u32 image_, area_, work_;
};
