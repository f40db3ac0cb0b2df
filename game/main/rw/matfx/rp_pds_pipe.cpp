// The builders of the pre-built pipes: a material pipeline of one PS2AllMat
// node configured from its template (clusters, VU buffer sizes by primitive
// type through the executable's jump table, VIF offset, VU1 code and five
// callbacks), and an object pipeline of one PS2All node.
#include "game/main/rw/matfx/rpmatfx.h"

using T = RpPDSMatPipeTemplate;

// The material builder keeps what lives across its jump-table labels in
// guest registers: s0 the template, s1 the pipeline, s2 the locked
// pipeline, s3 the node, s4 the node definition's name; its frame holds the
// caller's s0..s4.
static void RpPDSSkyMatPipeCreate_body(EeCtx* c, u32 entry);
// The ordinary entry. The body is shared with the labels below, which are the addresses the
// primitive jump table can hold, so a jump through guest memory can continue in the middle of the
// function.
GAME_FUNC(RpPDSSkyMatPipeCreate, 0x1471E8, 560) {
    enter(c, 0x1471E8);
    RpPDSSkyMatPipeCreate_body(c, addr_of::RpPDSSkyMatPipeCreate);
}
GAME_LABEL(RpPDSSkyMatPipeCreate_100, RpPDSSkyMatPipeCreate, 0x1472E8) { RpPDSSkyMatPipeCreate_body(c, 0x1472E8); }
GAME_LABEL(RpPDSSkyMatPipeCreate_11c, RpPDSSkyMatPipeCreate, 0x147304) { RpPDSSkyMatPipeCreate_body(c, 0x147304); }
GAME_LABEL(RpPDSSkyMatPipeCreate_138, RpPDSSkyMatPipeCreate, 0x147320) { RpPDSSkyMatPipeCreate_body(c, 0x147320); }
GAME_LABEL(RpPDSSkyMatPipeCreate_150, RpPDSSkyMatPipeCreate, 0x147338) { RpPDSSkyMatPipeCreate_body(c, 0x147338); }

// An entry address that matches no label means a normal call. At a label, the frame and s0 to s4
// are already set up by the earlier part, so the prologue must not run a second time.
static void RpPDSSkyMatPipeCreate_body(EeCtx* c, u32 entry) {
    auto S = [c](int r) -> u32 { return c->r[R_S0 + r].w[0]; };
    // Sign-extends to 64 bits, the form in which the EE keeps 32-bit values in its registers.
    auto setS = [c](int r, u32 v) { c->r[R_S0 + r].d[0] = sext32(v); };
    // These locals are empty when the body is entered at a label. Code after a label therefore has
    // to take the template from s0 again, and anything else it needs from the guest registers.
    u32 tpl = 0, node = 0, unlocked = 0;
    switch (entry) {
    case PDS_MAT_CREATE_LINE: goto L_line;
    case PDS_MAT_CREATE_TRI: goto L_tri;
    case PDS_MAT_CREATE_POINT: goto L_point;
    case PDS_MAT_CREATE_ERROR: goto L_error;
    default: break;
    }
    sp_lower(c, 48);  // prologue
    // Five 8-byte registers take 40 of the 48 bytes; the epilogue reads them back from the same
    // slots.
    for (int r = 0; r < 5; r++) st<u64>(c, c->r[R_SP].w[0] + 8 * (u32)r, c->r[R_S0 + r].d[0]);
    setS(0, arg(c, 0));
    tpl = S(0);
    setS(1, call<u32>(c, addr_of::RpPDSSkyMatPipeCreate, addr_of::RxPipelineCreate));
    setS(2, 0);
    // Goes to out rather than fail, since there is nothing to destroy yet; s1 is 0 and becomes the
    // result.
    if (!S(1)) goto out;  // no pipeline could be made
    RxPipelinePDS::pluginId.set(c, S(1), T::pluginId.get(c, tpl));
    RxPipelinePDS::pluginData.set(c, S(1), T::pluginData.get(c, tpl));
    setS(2, call<u32>(c, addr_of::RpPDSSkyMatPipeCreate, addr_of::RxPipelineLock, S(1)));
    {
        u32 def = call<u32>(c, addr_of::RpPDSSkyMatPipeCreate, addr_of::RxNodeDefinitionGetPS2AllMat);
        // The first word of the definition is the node's name. It is kept in s4 because the node
        // is looked up twice, before and after unlocking.
        setS(4, ld<u32>(c, def));
        if (S(2))
            setS(2, call<u32>(c, addr_of::RpPDSSkyMatPipeCreate, addr_of::RxLockedPipeAddFragment, S(2), 0u, def, 0u));
    }
    // Catches a failed lock as well as a failed fragment, since a lock of 0 skips the call above
    // and stays 0.
    if (!S(2)) goto fail;
    setS(3, call<u32>(c, addr_of::RpPDSSkyMatPipeCreate, addr_of::RxPipelineFindNodeByName, S(2), S(4), 0u, 0u));
    if (!S(3)) goto fail;
    // The template lists its clusters as pairs of words from offset 8. The first 0 ends the list,
    // and a full list of ten needs no terminator.
    for (u32 k = 0; k < 10; k++) {
        u32 cl = ld<u32>(c, tpl + 8 + 8 * k);
        if (!cl) break;
        call(c, addr_of::RpPDSSkyMatPipeCreate, addr_of::RxPipelineNodePS2AllMatGenerateCluster, S(3), cl,
             ld<u32>(c, tpl + 12 + 8 * k));
    }
    {
        u32 t = T::primType.get(c, tpl);
        // The bound is checked before the table is read, because a type of 7 or more would load a
        // word from beyond its entries.
        if (t >= 7) goto L_error;
        // The four known targets are reached directly by goto. If the table in guest memory holds
        // some other address, control goes there with the frame still open, so that code has to
        // finish the function itself.
        switch (u32 to = jump_word(c, PDS_PRIM_JUMP_TABLE, t)) {
        case PDS_MAT_CREATE_LINE: goto L_line;
        case PDS_MAT_CREATE_TRI: goto L_tri;
        case PDS_MAT_CREATE_POINT: goto L_point;
        case PDS_MAT_CREATE_ERROR: goto L_error;
        default: return jump(c, to);
        }
    }
L_line:
    tpl = S(0);
    call(c, addr_of::RpPDSSkyMatPipeCreate, addr_of::RxPipelineNodePS2AllMatSetLineVUBufferSizes, S(3),
         T::vuBuf0.get(c, tpl), T::vuBuf1.get(c, tpl), T::vuBuf2.get(c, tpl));
    goto tail;
L_tri:
    tpl = S(0);
    call(c, addr_of::RpPDSSkyMatPipeCreate, addr_of::RxPipelineNodePS2AllMatSetTriangleVUBufferSizes, S(3),
         T::vuBuf0.get(c, tpl), T::vuBuf1.get(c, tpl), T::vuBuf2.get(c, tpl));
    goto tail;
L_point:
    tpl = S(0);
    call(c, addr_of::RpPDSSkyMatPipeCreate, addr_of::RxPipelineNodePS2AllMatSetPointListVUBufferSize, S(3),
         T::vuBuf0.get(c, tpl), T::vuBuf1.get(c, tpl));
    goto tail;
L_error:
    // A primitive type without a size setter is reported but not fatal: the build goes on at tail
    // and no VU buffer sizes are set here.
    rtanim_error(c, addr_of::RpPDSSkyMatPipeCreate, RPPDS_PLUGIN, 0);
tail:
    tpl = S(0);
    unlocked = call<u32>(c, addr_of::RpPDSSkyMatPipeCreate, addr_of::RxLockedPipeUnlock, S(2));
    if (!unlocked) goto fail;
    // The node is looked up anew in the unlocked pipeline, and the one found while it was locked
    // is not used again.
    node = call<u32>(c, addr_of::RpPDSSkyMatPipeCreate, addr_of::RxPipelineFindNodeByName, unlocked, S(4), 0u, 0u);
    if (!node) goto fail;
    node = call<u32>(c, addr_of::RpPDSSkyMatPipeCreate, addr_of::RxPipelineNodePS2AllMatSetVIFOffset, node,
                     T::vifOffset.get(c, tpl));
    {
        // The template points to a pair of words, the code array and the value passed along with
        // it to the setter.
        u32 code = T::vu1Code.get(c, tpl);
        call(c, addr_of::RpPDSSkyMatPipeCreate, addr_of::RxPipelineNodePS2AllMatSetVU1CodeArray, node, ld<u32>(c, code),
             ld<u32>(c, code + 4));
    }
    // Callback numbers start at 1 while the template's array starts at 0, so entry 0 sets callback
    // 1. A setter that returns 0 ends the loop, but the pipeline is still handed back.
    for (u32 k = 0; k < 5 && node; k++)
        node = call<u32>(c, addr_of::RpPDSSkyMatPipeCreate, addr_of::RxPipelineNodePS2AllMatSetCallBack, node, k + 1,
                         T::callBack.get(c, tpl, k));
    goto out;
fail:
    // A pipeline that could not be put together is of no use: it goes and
    // the caller gets 0.
    call(c, addr_of::RpPDSSkyMatPipeCreate, addr_of::_rxPipelineDestroy, S(1));
    setS(1, 0);
out:
    // The result has to be taken before the epilogue, which puts the caller's value back into s1.
    ret(c, S(1));
    for (int r = 0; r < 5; r++) c->r[R_S0 + r].d[0] = ld<u64>(c, c->r[R_SP].w[0] + 8 * (u32)r);  // epilogue
    c->r[R_SP].d[0] = sext32(c->r[R_SP].w[0] + 48);
}

// Built the same way as the material pipe but without a jump table, so plain locals are enough.
// The template's matPipe must be filled in beforehand, as resolve in the registry does, because it
// is passed on when the meshes are grouped.
GAME_FUNC(RpPDSSkyObjPipeCreate, 0x147418, 196) {
    enter(c, 0x147418);
    u32 tpl = arg(c, 0);
    u32 pipeline = call<u32>(c, addr_of::RpPDSSkyObjPipeCreate, addr_of::RxPipelineCreate);
    if (!pipeline) return ret(c, 0);
    RxPipelinePDS::pluginId.set(c, pipeline, RpPDSObjPipeTemplate::pluginId.get(c, tpl));
    RxPipelinePDS::pluginData.set(c, pipeline, RpPDSObjPipeTemplate::pluginData.get(c, tpl));
    u32 locked = call<u32>(c, addr_of::RpPDSSkyObjPipeCreate, addr_of::RxPipelineLock, pipeline);
    u32 def = call<u32>(c, addr_of::RpPDSSkyObjPipeCreate, addr_of::RxNodeDefinitionGetPS2All);
    if (locked)
        locked = call<u32>(c, addr_of::RpPDSSkyObjPipeCreate, addr_of::RxLockedPipeAddFragment, locked, 0u, def, 0u);
    u32 unlocked = locked ? call<u32>(c, addr_of::RpPDSSkyObjPipeCreate, addr_of::RxLockedPipeUnlock, locked) : 0;
    u32 node = unlocked ? call<u32>(c, addr_of::RpPDSSkyObjPipeCreate, addr_of::RxPipelineFindNodeByName, unlocked,
                                    ld<u32>(c, def), 0u, 0u)
                        : 0;
    // A failure in locking, adding the fragment, unlocking or finding the node ends up here as a
    // node of 0. The unfinished pipeline is destroyed and the caller gets 0.
    if (!node) {
        call(c, addr_of::RpPDSSkyObjPipeCreate, addr_of::_rxPipelineDestroy, pipeline);
        return ret(c, 0);
    }
    node = call<u32>(c, addr_of::RpPDSSkyObjPipeCreate, addr_of::RxPipelineNodePS2AllSetCallBack, node, 1u,
                     RpPDSObjPipeTemplate::callBack1.get(c, tpl));
    // From here on a failed setter only skips the remaining steps; the pipeline is returned all
    // the same.
    if (node)
        node = call<u32>(c, addr_of::RpPDSSkyObjPipeCreate, addr_of::RxPipelineNodePS2AllSetCallBack, node, 2u,
                         RpPDSObjPipeTemplate::callBack2.get(c, tpl));
    if (node)
        call(c, addr_of::RpPDSSkyObjPipeCreate, addr_of::RxPipelineNodePS2AllGroupMeshes, node,
             RpPDSObjPipeTemplate::matPipe.get(c, tpl));
    ret(c, pipeline);
}
