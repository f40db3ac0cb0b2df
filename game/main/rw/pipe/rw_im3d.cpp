// Immediate-mode 3-D: one open transform of a caller's vertex array in the
// pool, render calls that hand a primitive type and indices to the
// pipeline installed for that type, and the pipeline slots with their
// defaults. The primitive-type switches take their cases from the game's
// jump tables; each case label resumes its function.
#include "game/main/rw/pipe/rwpipe.h"

namespace {

// The address comes from a global that _rwIm3DOpen sets, so none of these helpers give a usable
// result before that call.
u32 globals(EeCtx* c) { return rwIm3DGlobals.get(c); }
u32 pool(EeCtx* c) { return globals(c) + Im3DGlobals::pool; }
u32 render_data(EeCtx* c) { return pool(c) + Im3DPool::renderData; }
// Turns a byte offset in the globals record into the address of a pipeline slot.
u32 slot_word(EeCtx* c, u32 off) { return globals(c) + off; }

// Runs a render pipeline on the render data; a slot without a pipeline
// draws nothing and fails.
u32 run_render(EeCtx* c, u32 from) {
    // Expects the caller to have filled in the render data, including the pipeline. Any nonzero
    // result of the pipeline is reduced to 1.
    u32 rd = render_data(c);
    u32 pipe = Im3DRenderData::pipeline.get(c, rd);
    if (pipe == 0) return 0;
    return call<u32>(c, from, RxPipelineExecute, pipe, rd, 0) ? 1 : 0;
}

bool transform_open(EeCtx* c, u32 from) {
    // A nonzero vertex address in the pool is what marks a transform as open. RwIm3DTransform
    // stores it and RwIm3DEnd clears it, and without one the call reports error 0x23.
    if (Im3DPool::elements.get(c, pool(c)) != 0) return true;
    rx_error(c, from, 0x23);
    return false;
}

bool type_in_range(EeCtx* c, u32 from, s32 type, s32 last) {
    // Types count from 1, and the signed test also rejects negative values. Callers use type - 1
    // as an index into a jump table, so this must come first. The upper limit is 5 for the render
    // calls and 6 for setting and getting pipelines.
    if (type >= 1 && type <= last) return true;
    rx_error(c, from, 0x25, (u32)type);
    return false;
}

// The single line or triangle through a small index block of the heap.
void render_small(EeCtx* c, u32 from, u32 slot, s32 type, const u32* v, u32 n) {
    // Sets the guest return value itself on every path, so callers must not return one of their
    // own.
    u32 heap = call<u32>(c, from, RxHeapGetGlobalHeap);
    if (!transform_open(c, from)) return ret(c, 0);
    u32 rd = render_data(c);
    Im3DRenderData::pipeline.set(c, rd, ld<u32>(c, slot_word(c, slot)));
    Im3DRenderData::primType.set(c, rd, type);
    // The index address is cleared first, so the early returns below do not leave a previous
    // call's address in the render data.
    Im3DRenderData::indices.set(c, rd, 0);
    Im3DRenderData::numIndices.set(c, rd, (s32)n);
    // An empty slot is noticed before the allocation, so it costs no heap block.
    if (Im3DRenderData::pipeline.get(c, rd) == 0) return ret(c, 0);
    u32 block = call<u32>(c, from, RxHeapAlloc, heap, 2 * n);
    if (block == 0) return ret(c, 0);
    // Indices are stored as 16-bit values, so only the low half of each argument is used. A line
    // takes 4 bytes and a triangle 6, which the heap rounds up to 32.
    for (u32 i = 0; i < n; i++) st<u16>(c, block + 2 * i, (u16)v[i]);
    Im3DRenderData::indices.set(c, rd, block);
    u32 ok = run_render(c, from);
    // The block is needed only while the pipeline runs and is released whether or not that
    // succeeded.
    call(c, from, RxHeapFree, heap, Im3DRenderData::indices.get(c, rd));
    ret(c, ok);
}

}  // namespace

GAME_FUNC(_rwIm3DOpen, 0x1E1D30, SIZE_UNKNOWN) {
    enter(c, 0x1E1D30);
    u32 instance = arg(c, 0), offset = arg(c, 1);
    rwIm3DGlobalsOffset.set(c, offset);
    rwIm3DInstances.set(c, add32(rwIm3DInstances.get(c), 1));
    // The record address must be set before globals() is used, and the instance count is raised
    // before creation and taken back on failure.
    rwIm3DGlobals.set(c, RW_ENGINE + offset);
    u32 g = globals(c);
    // Clearing the record also leaves the pool without vertices, so no transform counts as open at
    // the start.
    call(c, addr_of::_rwIm3DOpen, libc::memset, g, 0, IM3D_GLOBALS_SIZE);
    // The render pipelines are attempted only if the transform pipeline was created. If either
    // fails, both destroy functions run, so they must cope with pipelines that were never made.
    if (call<s32>(c, addr_of::_rwIm3DOpen, addr_of::_rwIm3DCreatePlatformTransformPipeline, g + 28) != 0 &&
        call<s32>(c, addr_of::_rwIm3DOpen, addr_of::_rwIm3DCreatePlatformRenderPipelines, g + 32) != 0)
        return ret(c, instance);
    call(c, addr_of::_rwIm3DOpen, addr_of::_rwIm3DDestroyPlatformRenderPipelines, g + 32);
    call(c, addr_of::_rwIm3DOpen, addr_of::_rwIm3DDestroyPlatformTransformPipeline, g + 28);
    rwIm3DInstances.set(c, sub32(rwIm3DInstances.get(c), 1));
    ret(c, 0);
}

GAME_FUNC(_rwIm3DClose, 0x1E1DF0, SIZE_UNKNOWN) {
    enter(c, 0x1E1DF0);
    u32 instance = arg(c, 0);
    u32 g = globals(c);
    // Pipelines are taken down in the reverse order of their creation, and the instance pointer is
    // handed back unchanged.
    call(c, addr_of::_rwIm3DClose, addr_of::_rwIm3DDestroyPlatformRenderPipelines, g + 32);
    call(c, addr_of::_rwIm3DClose, addr_of::_rwIm3DDestroyPlatformTransformPipeline, g + 28);
    rwIm3DInstances.set(c, sub32(rwIm3DInstances.get(c), 1));
    ret(c, instance);
}

GAME_FUNC(_rwIm3DGetPool, 0x1E1E50, SIZE_UNKNOWN) {
    enter(c, 0x1E1E50);
    // The pool is part of the globals record, so the address is the same whether or not a
    // transform is open.
    ret(c, pool(c));
}

GAME_FUNC(RwIm3DTransform, 0x1E1E68, SIZE_UNKNOWN) {
    enter(c, 0x1E1E68);
    u32 vertices = arg(c, 0), count = arg(c, 1), matrix = arg(c, 2), flags = arg(c, 3);
    // The count is tested before the pool is touched, so a rejected call leaves an already open
    // transform as it was.
    if (count > 65536) {
        rx_error(c, addr_of::RwIm3DTransform, 0x32);
        return ret(c, 0);
    }
    u32 p = pool(c), rd = render_data(c);
    // 65,536 vertices keep the low 16 bits, 0, as the game's pool does.
    Im3DPool::numElements.set(c, p, (u16)count);
    // Storing the address opens the transform. A second call without RwIm3DEnd overwrites the
    // previous one's fields.
    Im3DPool::elements.set(c, p, vertices);
    Im3DPool::stride.set(c, p, (s32)IM3D_VERTEX_STRIDE);
    // The two bits of 0x18 are set whatever the caller passes: flags of 1 are stored as 0x19.
    Im3DRenderData::flags.set(c, rd, flags | 0x18);
    Im3DRenderData::ltm.set(c, rd, matrix);
    u32 pipe = Im3DGlobals::currentTransformPipeline.get(c, globals(c));
    // A missing or failing pipeline gives 0, but the pool fields written above are not undone
    // here. RwIm3DEnd is what clears them.
    if (pipe == 0) return ret(c, 0);
    u32 ok = call<u32>(c, addr_of::RwIm3DTransform, RxPipelineExecute, pipe, p, 1);
    ret(c, ok ? vertices : 0);
}

GAME_FUNC(RwIm3DEnd, 0x1E1F10, SIZE_UNKNOWN) {
    enter(c, 0x1E1F10);
    u32 p = pool(c);
    // Ending with no open transform returns 0 without reporting an error, unlike the render calls.
    // A second call in a row therefore gives 0.
    if (Im3DPool::elements.get(c, p) == 0) return ret(c, 0);
    call(c, addr_of::RwIm3DEnd, libc::memset, p, 0, IM3D_POOL_SIZE);
    ret(c, 1);
}

GAME_FUNC(RwIm3DRenderLine, 0x1E1F60, SIZE_UNKNOWN) {
    enter(c, 0x1E1F60);
    const u32 v[2] = {arg(c, 0), arg(c, 1)};
    // Type 1 with the slot at offset 16 is the pair-based case, the same slot
    // RwIm3DRenderIndexedPrimitive uses when it trims the count to an even number.
    render_small(c, addr_of::RwIm3DRenderLine, 16, 1, v, 2);
}

GAME_FUNC(RwIm3DRenderTriangle, 0x1E2058, SIZE_UNKNOWN) {
    enter(c, 0x1E2058);
    const u32 v[3] = {arg(c, 0), arg(c, 1), arg(c, 2)};
    // Type 3 uses the slot at offset 4, the one whose indexed case trims the count to a multiple
    // of three.
    render_small(c, addr_of::RwIm3DRenderTriangle, 4, 3, v, 3);
}

// ---- RwIm3DRenderIndexedPrimitive ----------------------------------------------------

static void RwIm3DRenderIndexedPrimitive_body(EeCtx* c, u32 entry);
GAME_FUNC(RwIm3DRenderIndexedPrimitive, 0x1E1780, SIZE_UNKNOWN) {
    enter(c, 0x1E1780);
    RwIm3DRenderIndexedPrimitive_body(c, addr_of::RwIm3DRenderIndexedPrimitive);
}
// Each label lets guest code that jumps into the middle of the function resume at that case. The
// body then skips the argument handling and relies on render data written earlier.
GAME_LABEL(RwIm3DRenderIndexedPrimitive_6c, RwIm3DRenderIndexedPrimitive, 0x1E17EC) { RwIm3DRenderIndexedPrimitive_body(c, 0x1E17EC); }
GAME_LABEL(RwIm3DRenderIndexedPrimitive_a0, RwIm3DRenderIndexedPrimitive, 0x1E1820) { RwIm3DRenderIndexedPrimitive_body(c, 0x1E1820); }
GAME_LABEL(RwIm3DRenderIndexedPrimitive_b8, RwIm3DRenderIndexedPrimitive, 0x1E1838) { RwIm3DRenderIndexedPrimitive_body(c, 0x1E1838); }
GAME_LABEL(RwIm3DRenderIndexedPrimitive_d0, RwIm3DRenderIndexedPrimitive, 0x1E1850) { RwIm3DRenderIndexedPrimitive_body(c, 0x1E1850); }
GAME_LABEL(RwIm3DRenderIndexedPrimitive_fc, RwIm3DRenderIndexedPrimitive, 0x1E187C) { RwIm3DRenderIndexedPrimitive_body(c, 0x1E187C); }

// The entry part writes the render data and takes the case from the
// table; a case label works from the render data alone.
static void RwIm3DRenderIndexedPrimitive_body(EeCtx* c, u32 entry) {
    u32 rd = render_data(c);
    u32 to = entry;
    if (entry == addr_of::RwIm3DRenderIndexedPrimitive) {
        s32 type = arg<s32>(c, 0);
        u32 indices = arg(c, 1);
        s32 count = arg<s32>(c, 2);
        // Checked before any write, so a call without an open transform leaves the render data
        // alone.
        if (!transform_open(c, addr_of::RwIm3DRenderIndexedPrimitive)) return ret(c, 0);
        Im3DRenderData::indices.set(c, rd, indices);
        // The pipeline is cleared until a slot has been chosen, so a type rejected below does not
        // leave an earlier call's pipeline behind.
        Im3DRenderData::pipeline.set(c, rd, 0);
        Im3DRenderData::primType.set(c, rd, type);
        Im3DRenderData::numIndices.set(c, rd, count);
        if (!type_in_range(c, addr_of::RwIm3DRenderIndexedPrimitive, type, 5)) return ret(c, 0);
        // The table holds guest code addresses, and the switch below recognises the five cases by
        // those addresses rather than by type.
        to = jump_word(c, IM3D_TABLE_INDEXED, (u32)(type - 1));
    }
    // Read back from the render data because a label entry has no count argument to work from.
    s32 count = Im3DRenderData::numIndices.get(c, rd);
    u32 slot;
    switch (to) {
    // Incomplete triangles are dropped, so 10 indices become 9. The pair-based case below turns 7
    // into 6, while the other three cases keep the count as given.
    case 0x1E17EC: slot = 4; count = sub32(count, count % 3); break;
    case 0x1E1820: slot = 8; break;
    case 0x1E1838: slot = 12; break;
    case 0x1E1850: slot = 16; count = sub32(count, count % 2); break;
    case 0x1E187C: slot = 20; break;
    // An address that is not one of the five cases is followed as an ordinary guest jump.
    default: return jump(c, to);
    }
    // An empty slot stores 0 here, which makes run_render return 0 without drawing.
    Im3DRenderData::pipeline.set(c, rd, ld<u32>(c, slot_word(c, slot)));
    Im3DRenderData::numIndices.set(c, rd, count);
    ret(c, run_render(c, addr_of::RwIm3DRenderIndexedPrimitive));
}

// ---- RwIm3DRenderPrimitive ----------------------------------------------------------

static void RwIm3DRenderPrimitive_body(EeCtx* c, u32 entry);
// Draws the transformed vertices in array order, with no index list. Control flows as in the
// indexed call: the entry part fills the render data, and the table picks the case.
GAME_FUNC(RwIm3DRenderPrimitive, 0x1E1910, SIZE_UNKNOWN) {
    enter(c, 0x1E1910);
    RwIm3DRenderPrimitive_body(c, addr_of::RwIm3DRenderPrimitive);
}
GAME_LABEL(RwIm3DRenderPrimitive_8c, RwIm3DRenderPrimitive, 0x1E199C) { RwIm3DRenderPrimitive_body(c, 0x1E199C); }
GAME_LABEL(RwIm3DRenderPrimitive_a4, RwIm3DRenderPrimitive, 0x1E19B4) { RwIm3DRenderPrimitive_body(c, 0x1E19B4); }
GAME_LABEL(RwIm3DRenderPrimitive_bc, RwIm3DRenderPrimitive, 0x1E19CC) { RwIm3DRenderPrimitive_body(c, 0x1E19CC); }
GAME_LABEL(RwIm3DRenderPrimitive_d4, RwIm3DRenderPrimitive, 0x1E19E4) { RwIm3DRenderPrimitive_body(c, 0x1E19E4); }
GAME_LABEL(RwIm3DRenderPrimitive_ec, RwIm3DRenderPrimitive, 0x1E19FC) { RwIm3DRenderPrimitive_body(c, 0x1E19FC); }

static void RwIm3DRenderPrimitive_body(EeCtx* c, u32 entry) {
    u32 rd = render_data(c);
    u32 to = entry;
    if (entry == addr_of::RwIm3DRenderPrimitive) {
        s32 type = arg<s32>(c, 0);
        if (!transform_open(c, addr_of::RwIm3DRenderPrimitive)) return ret(c, 0);
        Im3DRenderData::pipeline.set(c, rd, 0);
        // The pool's vertex count stands in for the index count, and the zero index address below
        // goes with it. Nothing is trimmed in this function: 7 vertices reach the pipeline as 7
        // for every type.
        Im3DRenderData::numIndices.set(c, rd, Im3DPool::numElements.get(c, pool(c)));
        Im3DRenderData::primType.set(c, rd, type);
        Im3DRenderData::indices.set(c, rd, 0);
        if (!type_in_range(c, addr_of::RwIm3DRenderPrimitive, type, 5)) return ret(c, 0);
        to = jump_word(c, IM3D_TABLE_PRIMITIVE, (u32)(type - 1));
    }
    u32 slot;
    // The slot offsets are the same five as in the indexed call, so a pipeline installed for a
    // type serves both functions.
    switch (to) {
    case 0x1E199C: slot = 4; break;
    case 0x1E19B4: slot = 8; break;
    case 0x1E19CC: slot = 12; break;
    case 0x1E19E4: slot = 16; break;
    case 0x1E19FC: slot = 20; break;
    default: return jump(c, to);
    }
    Im3DRenderData::pipeline.set(c, rd, ld<u32>(c, slot_word(c, slot)));
    ret(c, run_render(c, addr_of::RwIm3DRenderPrimitive));
}

// ---- RwIm3DSetRenderPipeline ----------------------------------------------------------

static void RwIm3DSetRenderPipeline_body(EeCtx* c, u32 entry);
// Installs a pipeline for one primitive type, or puts the type's default back when the pipeline is
// 0. The slots take effect at the next render call, which reads them afresh.
GAME_FUNC(RwIm3DSetRenderPipeline, 0x1E1A98, SIZE_UNKNOWN) {
    enter(c, 0x1E1A98);
    RwIm3DSetRenderPipeline_body(c, addr_of::RwIm3DSetRenderPipeline);
}
GAME_LABEL(RwIm3DSetRenderPipeline_38, RwIm3DSetRenderPipeline, 0x1E1AD0) { RwIm3DSetRenderPipeline_body(c, 0x1E1AD0); }
GAME_LABEL(RwIm3DSetRenderPipeline_54, RwIm3DSetRenderPipeline, 0x1E1AEC) { RwIm3DSetRenderPipeline_body(c, 0x1E1AEC); }
GAME_LABEL(RwIm3DSetRenderPipeline_70, RwIm3DSetRenderPipeline, 0x1E1B08) { RwIm3DSetRenderPipeline_body(c, 0x1E1B08); }
GAME_LABEL(RwIm3DSetRenderPipeline_8c, RwIm3DSetRenderPipeline, 0x1E1B24) { RwIm3DSetRenderPipeline_body(c, 0x1E1B24); }
GAME_LABEL(RwIm3DSetRenderPipeline_a8, RwIm3DSetRenderPipeline, 0x1E1B40) { RwIm3DSetRenderPipeline_body(c, 0x1E1B40); }
GAME_LABEL(RwIm3DSetRenderPipeline_c4, RwIm3DSetRenderPipeline, 0x1E1B5C) { RwIm3DSetRenderPipeline_body(c, 0x1E1B5C); }
GAME_LABEL(RwIm3DSetRenderPipeline_130, RwIm3DSetRenderPipeline, 0x1E1BC8) { RwIm3DSetRenderPipeline_body(c, 0x1E1BC8); }
GAME_LABEL(RwIm3DSetRenderPipeline_164, RwIm3DSetRenderPipeline, 0x1E1BFC) { RwIm3DSetRenderPipeline_body(c, 0x1E1BFC); }
GAME_LABEL(RwIm3DSetRenderPipeline_198, RwIm3DSetRenderPipeline, 0x1E1C30) { RwIm3DSetRenderPipeline_body(c, 0x1E1C30); }
GAME_LABEL(RwIm3DSetRenderPipeline_1cc, RwIm3DSetRenderPipeline, 0x1E1C64) { RwIm3DSetRenderPipeline_body(c, 0x1E1C64); }
GAME_LABEL(RwIm3DSetRenderPipeline_200, RwIm3DSetRenderPipeline, 0x1E1C98) { RwIm3DSetRenderPipeline_body(c, 0x1E1C98); }
GAME_LABEL(RwIm3DSetRenderPipeline_234, RwIm3DSetRenderPipeline, 0x1E1CCC) { RwIm3DSetRenderPipeline_body(c, 0x1E1CCC); }

// The labels find the pipeline where the jump left it, in a0.
static void RwIm3DSetRenderPipeline_body(EeCtx* c, u32 entry) {
    u32 pipe = arg(c, 0);
    u32 to = entry;
    if (entry == addr_of::RwIm3DSetRenderPipeline) {
        s32 type = arg<s32>(c, 1);
        // Six types are accepted here, one more than the render calls take. A rejected type
        // returns 0 and changes no slot.
        if (!type_in_range(c, addr_of::RwIm3DSetRenderPipeline, type, 6)) return ret(c, 0);
        // Whether the pipeline is zero decides which table is read, and so whether the loop below
        // finds a set label or a default label.
        to = jump_word(c, pipe ? IM3D_TABLE_SET : IM3D_TABLE_SET_DEFAULT, (u32)(type - 1));
    }
    static constexpr u32 set_labels[6] = {0x1E1AD0, 0x1E1AEC, 0x1E1B08, 0x1E1B24, 0x1E1B40, 0x1E1B5C};
    static constexpr u32 default_labels[6] = {0x1E1BC8, 0x1E1BFC, 0x1E1C30, 0x1E1C64, 0x1E1C98, 0x1E1CCC};
    // The position of a label in its array gives the slot number. The jump table alone decides
    // which type leads to which label, so the order of these arrays must match the order of the
    // slots.
    for (u32 i = 0; i < 6; i++) {
        u32 slot = slot_word(c, Im3DGlobals::currentRenderSlots + 4 * i);
        if (to == set_labels[i]) {
            st<u32>(c, slot, pipe);
            return ret(c, pipe);
        }
        if (to == default_labels[i]) {
            // The default is copied into the current slot and returned, so the caller learns which
            // pipeline is now in place.
            u32 def = ld<u32>(c, slot_word(c, Im3DGlobals::defaultRenderSlots + 4 * i));
            st<u32>(c, slot, def);
            return ret(c, def);
        }
    }
    return jump(c, to);
}

// ---- RwIm3DGetRenderPipeline ----------------------------------------------------------

static void RwIm3DGetRenderPipeline_body(EeCtx* c, u32 entry);
// Reads the current slot of a type through the same label matching as the setter.
GAME_FUNC(RwIm3DGetRenderPipeline, 0x1E2188, SIZE_UNKNOWN) {
    enter(c, 0x1E2188);
    RwIm3DGetRenderPipeline_body(c, addr_of::RwIm3DGetRenderPipeline);
}
GAME_LABEL(RwIm3DGetRenderPipeline_38, RwIm3DGetRenderPipeline, 0x1E21C0) { RwIm3DGetRenderPipeline_body(c, 0x1E21C0); }
GAME_LABEL(RwIm3DGetRenderPipeline_50, RwIm3DGetRenderPipeline, 0x1E21D8) { RwIm3DGetRenderPipeline_body(c, 0x1E21D8); }
GAME_LABEL(RwIm3DGetRenderPipeline_68, RwIm3DGetRenderPipeline, 0x1E21F0) { RwIm3DGetRenderPipeline_body(c, 0x1E21F0); }
GAME_LABEL(RwIm3DGetRenderPipeline_80, RwIm3DGetRenderPipeline, 0x1E2208) { RwIm3DGetRenderPipeline_body(c, 0x1E2208); }
GAME_LABEL(RwIm3DGetRenderPipeline_98, RwIm3DGetRenderPipeline, 0x1E2220) { RwIm3DGetRenderPipeline_body(c, 0x1E2220); }
GAME_LABEL(RwIm3DGetRenderPipeline_b0, RwIm3DGetRenderPipeline, 0x1E2238) { RwIm3DGetRenderPipeline_body(c, 0x1E2238); }

static void RwIm3DGetRenderPipeline_body(EeCtx* c, u32 entry) {
    u32 to = entry;
    if (entry == addr_of::RwIm3DGetRenderPipeline) {
        s32 type = arg<s32>(c, 0);
        // A result of 0 can mean a rejected type, which also reports an error, or simply an empty
        // slot.
        if (!type_in_range(c, addr_of::RwIm3DGetRenderPipeline, type, 6)) return ret(c, 0);
        to = jump_word(c, IM3D_TABLE_GET, (u32)(type - 1));
    }
    static constexpr u32 labels[6] = {0x1E21C0, 0x1E21D8, 0x1E21F0, 0x1E2208, 0x1E2220, 0x1E2238};
    // Returns what is installed now, which is the default only if that was the last one put in the
    // slot.
    for (u32 i = 0; i < 6; i++)
        if (to == labels[i]) return ret(c, ld<u32>(c, slot_word(c, Im3DGlobals::currentRenderSlots + 4 * i)));
    return jump(c, to);
}

GAME_FUNC(RwIm3DGetTransformPipeline, 0x1E2170, SIZE_UNKNOWN) {
    enter(c, 0x1E2170);
    ret(c, Im3DGlobals::currentTransformPipeline.get(c, globals(c)));
}

GAME_FUNC(RwIm3DSetTransformPipeline, 0x1E2288, SIZE_UNKNOWN) {
    enter(c, 0x1E2288);
    u32 pipe = arg(c, 0), g = globals(c);
    // Passing 0 restores the default. The value returned is read back after the store, so it is
    // the pipeline RwIm3DTransform will run next.
    Im3DGlobals::currentTransformPipeline.set(c, g, pipe ? pipe : Im3DGlobals::defaultTransformPipeline.get(c, g));
    ret(c, Im3DGlobals::currentTransformPipeline.get(c, g));
}
