// Cluster dependency chasing for the compiler: which clusters each node of
// a sorted pipeline needs, where they come from and along which outputs
// they go on; the merging of their occurrences into instances, a packet
// slot for each instance by greedy colouring, and the tables a compiled
// pipeline keeps (cluster table, embedded packet, slot tables, input
// requirements), all carved from the two ends of the compile block.
#include "game/guest_memory.h"
#include "game/main/rw/pipe/rwpipe.h"

namespace {

using N = RxPipelineNode;
using D = RxNodeDefinition;
using R = RxChaseNodeRecord;
using En = RxChaseEntry;
using G = RxChaseGroup;

constexpr u32 RX_COMPILE_NO_ROOM = 0x80000013u;

u32 node_at(EeCtx* c, u32 pipe, u32 i) { return RxPipeline::nodes.get(c, pipe) + RX_NODE_SIZE * i; }
u32 record_of(EeCtx* c, u32 node) { return RxNodeCompileRecord::chaseRecord.get(c, N::topSortData.get(c, node)); }
u32 input_links(EeCtx* c, u32 node) { return RxNodeCompileRecord::numInputLinks.get(c, N::topSortData.get(c, node)); }
u32 entry_at(EeCtx* c, u32 rec, u32 i) { return R::entries.get(c, rec) + RX_CHASE_ENTRY_SIZE * i; }
u32 ref_at(EeCtx* c, u32 def, u32 i) { return D::clustersOfInterest.get(c, def) + RX_REF_SIZE * i; }
u32 desc_at(EeCtx* c, u32 def, u32 k) { return D::outputs.get(c, def) + RX_REF_SIZE * k; }

u32 find_entry(EeCtx* c, u32 rec, u32 cluster) {
    for (u32 i = 0, n = R::entryCount.get(c, rec); i < n; i++)
        if (En::clusterDef.get(c, entry_at(c, rec, i)) == cluster) return entry_at(c, rec, i);
    return 0;
}

// Relies on the caller for room and for uniqueness. A record has space for the pipeline's count of
// distinct clusters, and callers append a cluster just when find_entry has returned 0. Slot -1 and
// group 0 mean that colouring and merging have not reached the entry yet.
u32 append_entry(EeCtx* c, u32 rec, u32 cluster, u32 req, u32 live, u32 required_by) {
    u32 n = R::entryCount.get(c, rec);
    u32 e = entry_at(c, rec, n);
    R::entryCount.set(c, rec, n + 1);
    En::clusterDef.set(c, e, cluster);
    En::requirement.set(c, e, req);
    En::liveInputs.set(c, e, live);
    En::group.set(c, e, 0);
    En::nextInGroup.set(c, e, 0);
    En::nodeRecord.set(c, e, rec);
    En::outputMask.set(c, e, 0);
    En::slot.set(c, e, -1);
    En::requiredBy.set(c, e, required_by);
    return e;
}

// The value of a cluster on output k of a definition: its own entry when
// it is a cluster of interest, else the value for every other cluster.
u32 output_value(EeCtx* c, u32 def, u32 k, u32 cluster) {
    // The chase reads three values: 0 lets the cluster through from the node's input, 1 means the
    // node itself supplies it on this output, 2 means it is absent beyond this output.
    // outputClusters runs parallel to clustersOfInterest, so the position i found in one indexes
    // the other.
    u32 desc = desc_at(c, def, k);
    for (u32 i = 0, n = D::numClustersOfInterest.get(c, def); i < n; i++)
        if (RxClusterRef::clusterDef.get(c, ref_at(c, def, i)) == cluster)
            return ld<u32>(c, RxOutputDesc::outputClusters.get(c, desc) + 4 * i);
    return RxOutputDesc::allOtherClusters.get(c, desc);
}

u32 def_name(EeCtx* c, u32 node) { return D::name.get(c, N::nodeDef.get(c, node)); }

// Tells a node that one of its input links does not bring an optional cluster. The entry survives
// while another link still brings it; after the last one it is removed, and the loss is passed on
// along the outputs that would have let the cluster through.
void drop_cluster_input(EeCtx* c, u32 from, u32 pipe, u32 node, u32 cluster) {
    u32 rec = record_of(c, node);
    u32 e = find_entry(c, rec, cluster);
    if (e == 0) return;
    // liveInputs began as the number of input links, so an entry on a node with 3 links goes at
    // the third drop.
    u32 live = En::liveInputs.get(c, e) - 1;
    En::liveInputs.set(c, e, live);
    if (live != 0) return;
    u32 n = R::entryCount.get(c, rec);
    // The last entry fills the gap, so entry addresses do not stay valid and the freed index may
    // now hold another cluster. A caller looping over this record has to look at the same index
    // again.
    u32 last = entry_at(c, rec, n - 1);
    if (e != last)
        copy_words(c, e, last, RX_CHASE_ENTRY_SIZE);
    R::entryCount.set(c, rec, n - 1);
    u32 def = N::nodeDef.get(c, node);
    for (u32 k = 0; k < N::numOutputs.get(c, node); k++) {
        u32 t = ld<u32>(c, N::outputs.get(c, node) + 4 * k);
        if (t == RX_NO_OUTPUT) continue;
        if (output_value(c, def, k, cluster) == 0)
            call(c, from, _rxChaseDropClusterInput, pipe, node_at(c, pipe, t), cluster);
    }
}

// Walks the sorted nodes from last to first. Links lead to later positions, so the records of a
// node's targets are finished before the node reads them to find out what it must itself receive.
// Gives 0, or the error code it has reported.
u32 propagate_requirements(EeCtx* c, u32 from, u32 pipe) {
    u32 n = RxPipeline::numNodes.get(c, pipe);
    for (u32 ni = n; ni-- > 0;) {
        u32 node = node_at(c, pipe, ni), def = N::nodeDef.get(c, node);
        u32 nc = D::numClustersOfInterest.get(c, def);
        for (u32 i = 0; i < nc; i++) {
            u32 cd = RxClusterRef::clusterDef.get(c, ref_at(c, def, i));
            if (cd == 0) {
                rx_error(c, from, 0x1F, D::name.get(c, def), i);
                return 0x1F;
            }
            // Lookups stop at the first match, so a second reference to the same cluster would be
            // ignored; the definition is refused instead. With 3 clusters the pairs compared are
            // 0-1, 0-2 and 1-2.
            for (u32 j = i + 1; j < nc; j++)
                if (RxClusterRef::clusterDef.get(c, ref_at(c, def, j)) == cd) {
                    rx_error(c, from, 0x1E, D::name.get(c, def), RxClusterDefinition::name.get(c, cd));
                    return 0x1E;
                }
        }
        // The count covers the whole pipeline, as a node may have to pass on clusters its own
        // definition does not mention.
        u32 u = call<u32>(c, from, PipelineCalcNumUniqueClusters, pipe);
        // Taken from the end of the compile block that is cut off once compilation succeeds, so
        // the records are scratch and need no freeing.
        u32 rec = call<u32>(c, from, StalacTiteAlloc, RX_CHASE_NODE_SIZE);
        u32 entries = rec ? call<u32>(c, from, StalacTiteAlloc, RX_CHASE_ENTRY_SIZE * u) : 0;
        if (entries == 0 && u != 0) rec = 0;
        RxNodeCompileRecord::chaseRecord.set(c, N::topSortData.get(c, node), rec);
        if (rec == 0) {
            rx_error(c, from, 0x20);
            return 0x20;
        }
        R::entryCount.set(c, rec, 0);
        R::entryCapacity.set(c, rec, u);
        R::slotsUsed.set(c, rec, 0);
        R::entries.set(c, rec, entries);
        R::node.set(c, rec, node);
        // A new entry counts every input link as bringing the cluster. Links that do not are
        // subtracted later, when the walk reaches the nodes they come from.
        u32 links = input_links(c, node);
        for (u32 k = 0; k < N::numOutputs.get(c, node); k++) {
            u32 t = ld<u32>(c, N::outputs.get(c, node) + 4 * k);
            if (t == RX_NO_OUTPUT) continue;
            u32 tnode = node_at(c, pipe, t), trec = record_of(c, tnode);
            // The loop head has no increment: a drop can put a different entry at idx, which has
            // to be examined before moving on.
            for (u32 idx = 0; idx < R::entryCount.get(c, trec);) {
                u32 e = entry_at(c, trec, idx);
                u32 cl = En::clusterDef.get(c, e), req = En::requirement.get(c, e);
                u32 v = output_value(c, def, k, cl);
                // The cluster passes through, so this node needs it as well. If two outputs ask
                // for it, mandatory (1) wins over optional, and requiredBy changes with it so that
                // a later error names a node that insists on the cluster.
                if (v == 0) {
                    u32 mine = find_entry(c, rec, cl);
                    if (mine == 0) {
                        append_entry(c, rec, cl, req, links, En::requiredBy.get(c, e));
                    } else if (req == 1) {
                        En::requirement.set(c, mine, 1);
                        En::requiredBy.set(c, mine, En::requiredBy.get(c, e));
                    }
                } else if (req == 1) {
                    // A mandatory cluster is satisfied by 1. Another non-zero value would leave
                    // the target without data it insists on, so compilation stops here.
                    if (v != 1) {
                        u32 desc = desc_at(c, def, k);
                        rx_error(c, from, 0x1D, RxClusterDefinition::name.get(c, cl),
                                 def_name(c, En::requiredBy.get(c, e)), D::name.get(c, def), k,
                                 RxOutputDesc::name.get(c, desc));
                        return 0x1D;
                    }
                } else if (v == 2) {
                    // An optional cluster that this output ends costs the target one live input. A
                    // smaller count shows that the entry went; an unchanged count means other
                    // links still bring it and idx may advance.
                    u32 before = R::entryCount.get(c, trec);
                    call(c, from, _rxChaseDropClusterInput, pipe, tnode, cl);
                    if (R::entryCount.get(c, trec) < before) continue;  // the moved entry is next
                }
                idx++;
                preempt(c);
            }
        }
        // The definition's own demands come after those of its outputs, so a cluster may already
        // have an entry from further down. A 0 in inputRequirements asks for nothing.
        for (u32 i = 0; i < nc; i++) {
            u32 r = ld<u32>(c, D::inputRequirements.get(c, def) + 4 * i);
            if (r == 0) continue;
            u32 cd = RxClusterRef::clusterDef.get(c, ref_at(c, def, i));
            u32 mine = find_entry(c, rec, cd);
            if (mine == 0) {
                append_entry(c, rec, cd, r, links, node);
            } else if (r == 1) {
                En::requirement.set(c, mine, 1);
                En::requiredBy.set(c, mine, node);
            }
        }
    }
    return 0;
}

// Walks forward and fills outputMask: bit k of an entry says that the cluster goes on along output
// k. It also adds entries with requirement 0 for clusters that begin at a node and are not
// expected from its input. No step here fails, so the result is 0.
u32 mark_continuations(EeCtx* c, u32 pipe) {
    u32 n = RxPipeline::numNodes.get(c, pipe);
    for (u32 ni = 0; ni < n; ni++) {
        u32 node = node_at(c, pipe, ni), def = N::nodeDef.get(c, node), rec = record_of(c, node);
        for (u32 i = 0, nc = D::numClustersOfInterest.get(c, def); i < nc; i++) {
            u32 ref = ref_at(c, def, i), cd = RxClusterRef::clusterDef.get(c, ref);
            if (RxClusterRef::forcePresent.get(c, ref) != 0 && find_entry(c, rec, cd) == 0)
                append_entry(c, rec, cd, 0, 1, node);
        }
        for (u32 k = 0; k < N::numOutputs.get(c, node); k++) {
            u32 t = ld<u32>(c, N::outputs.get(c, node) + 4 * k);
            if (t == RX_NO_OUTPUT) continue;
            u32 trec = record_of(c, node_at(c, pipe, t));
            // The target comes later in sorted order, so its record still holds just the entries
            // from the backward walk. Clusters that begin at the target are not listed yet and
            // cannot be taken as demands on this node.
            for (u32 idx = 0; idx < R::entryCount.get(c, trec); idx++) {
                u32 cl = En::clusterDef.get(c, entry_at(c, trec, idx));
                u32 v = output_value(c, def, k, cl);
                if (v == 2) continue;
                u32 mine = find_entry(c, rec, cl);
                // A value of 1 without an entry means the cluster starts here. With 0 and no entry
                // the bit stays clear: the node lost the cluster when its inputs were dropped,
                // while the target kept it through another link.
                if (v != 0 && mine == 0) mine = append_entry(c, rec, cl, 0, 1, node);
                if (mine) En::outputMask.set(c, mine, En::outputMask.get(c, mine) | (1u << (k & 31)));
            }
        }
        preempt(c);
    }
    return 0;
}

// After a merge, entries keep the group they first joined, so a group has to be followed up to its
// root before two are compared.
u32 root_of(EeCtx* c, u32 g) {
    while (G::parent.get(c, g) != 0) g = G::parent.get(c, g);
    return g;
}

// Joins entries of connected nodes that stand for the same cluster data. A group holds entries
// through nextInGroup, merged groups hang together through nextMember, and head is the address of
// the word that starts the list of roots. Going forward, a node's entries have their groups before
// its targets join them.
u32 merge_instances(EeCtx* c, u32 from, u32 pipe, u32 head) {
    u32 n = RxPipeline::numNodes.get(c, pipe);
    for (u32 ni = 0; ni < n; ni++) {
        u32 node = node_at(c, pipe, ni), rec = record_of(c, node);
        for (u32 i = 0; i < R::entryCount.get(c, rec); i++) {
            u32 e = entry_at(c, rec, i);
            // An entry still without a group at its own node's turn was not continued from an
            // earlier node, so an instance begins here.
            if (En::group.get(c, e) != 0) continue;
            u32 g = call<u32>(c, from, StalacTiteAlloc, RX_CHASE_GROUP_SIZE);
            if (g == 0) {
                rx_error(c, from, 0x20);
                return 0x20;
            }
            G::firstEntry.set(c, g, e);
            G::nextMember.set(c, g, 0);
            G::parent.set(c, g, 0);
            G::nextRoot.set(c, g, ld<u32>(c, head));
            st<u32>(c, head, g);
            En::group.set(c, e, g);
            En::nextInGroup.set(c, e, 0);
        }
        for (u32 k = 0; k < N::numOutputs.get(c, node); k++) {
            u32 t = ld<u32>(c, N::outputs.get(c, node) + 4 * k);
            if (t == RX_NO_OUTPUT) continue;
            u32 trec = record_of(c, node_at(c, pipe, t));
            for (u32 idx = 0; idx < R::entryCount.get(c, trec); idx++) {
                u32 f = entry_at(c, trec, idx);
                // Requirement 0 marks an entry that begins at the target, so it stays a separate
                // instance even when the same cluster arrives from here.
                if (En::requirement.get(c, f) == 0) continue;
                u32 e = find_entry(c, rec, En::clusterDef.get(c, f));
                if (e == 0 || !(En::outputMask.get(c, e) >> (k & 31) & 1)) continue;
                u32 eg = En::group.get(c, e);
                if (En::group.get(c, f) == 0) {
                    En::group.set(c, f, eg);
                    En::nextInGroup.set(c, f, G::firstEntry.get(c, eg));
                    G::firstEntry.set(c, eg, f);
                    continue;
                }
                // The target was already joined through another link, so both sources must share
                // one packet slot. Group b and whatever hangs behind it go to the end of a's
                // member chain. Equal roots are skipped, as linking a group to itself would close
                // the chain into a loop.
                u32 a = root_of(c, En::group.get(c, f)), b = root_of(c, eg);
                if (a == b) continue;
                u32 last = a;
                while (G::nextMember.get(c, last) != 0) last = G::nextMember.get(c, last);
                G::nextMember.set(c, last, b);
                G::parent.set(c, b, a);
                // link is the address of the word that points to b, either head or some root's
                // nextRoot, so one store takes b out. Left in the list, b would be coloured a
                // second time on its own.
                u32 link = head;
                while (ld<u32>(c, link) != b) link = ld<u32>(c, link) + G::nextRoot.off;
                st<u32>(c, link, G::nextRoot.get(c, b));
            }
        }
        preempt(c);
    }
    return 0;
}

// Greedy colouring: each instance takes the lowest slot free at every node
// it touches. An instance meeting a node with all 32 slots taken fails.
bool colour(EeCtx* c, u32 from, u32 head, u32& slots) {
    slots = 0;
    for (u32 root = head; root; root = G::nextRoot.get(c, root)) {
        // An instance needs the same slot number at every node it touches, so the taken slots of
        // those nodes are combined. A mask of 1011 in binary gives slot 2, and slots becomes at
        // least 3.
        u32 mask = 0;
        for (u32 g = root; g; g = G::nextMember.get(c, g))
            for (u32 e = G::firstEntry.get(c, g); e; e = En::nextInGroup.get(c, e))
                mask |= R::slotsUsed.get(c, En::nodeRecord.get(c, e));
        // Tested before the search, since with a full mask the loop below would go on to shift by
        // 32.
        if (mask == 0xFFFFFFFFu) {
            rx_error(c, from, RX_COMPILE_NO_ROOM, 0);
            return false;
        }
        u32 s = 0;
        while (mask >> s & 1) s++;
        if (s + 1 > slots) slots = s + 1;
        for (u32 g = root; g; g = G::nextMember.get(c, g))
            for (u32 e = G::firstEntry.get(c, g); e; e = En::nextInGroup.get(c, e)) {
                En::slot.set(c, e, (s32)s);
                u32 rec = En::nodeRecord.get(c, e);
                R::slotsUsed.set(c, rec, R::slotsUsed.get(c, rec) | (1u << s));
            }
        preempt(c);
    }
    return true;
}

u32 mite(EeCtx* c, u32 from, u32 size) { return call<u32>(c, from, StalacMiteAlloc, size); }

u32 build_slot_tables(EeCtx* c, u32 from, u32 pipe, u32 head) {
    u32 n = RxPipeline::numNodes.get(c, pipe);
    u32 slots = RxPipeline::packetNumClusterSlots.get(c, pipe);
    u32 rec0 = record_of(c, node_at(c, pipe, 0));
    // Sorting has put the entry node at position 0, so its entries with requirement 1 or 2 are
    // what the pipeline expects from outside. Entries with 0 begin there and are not counted.
    u32 inputs = 0;
    for (u32 i = 0; i < R::entryCount.get(c, rec0); i++) {
        u32 r = En::requirement.get(c, entry_at(c, rec0, i));
        if (r == 1 || r == 2) inputs++;
    }
    // Zero-size requests give the current ends of the free space. The gap is cleared because slots
    // without an entry are left unwritten below and have to read as 0.
    u32 top = call<u32>(c, from, StalacTiteAlloc, 0), bottom = mite(c, from, 0);
    call(c, from, libc::memset, bottom, 0, top - bottom);
    u32 packet = mite(c, from, RX_PACKET_HEADER + RX_CLUSTER_SIZE * slots);
    if (packet == 0) return RX_COMPILE_NO_ROOM;
    RxPacket::numClusters.set(c, packet, (u16)slots);
    RxPacket::pipeline.set(c, packet, pipe);
    RxPipeline::embeddedPacketState.set(c, pipe, 0);
    RxPipeline::embeddedPacket.set(c, pipe, packet);
    u32 records = 0, table = 0;
    {
        // The first call puts the address of the first record into this guest word. Nothing else
        // is taken from that end during the loop, so the 8-byte records lie side by side and table
        // + 8 * r reaches record r.
        GuestFrame f(c, 4);
        st<u32>(c, f.addr(), 0);
        for (u32 root = head; root; root = G::nextRoot.get(c, root)) {
            u32 cd = En::clusterDef.get(c, G::firstEntry.get(c, root));
            bool seen = false;
            for (u32 r = head; r != root; r = G::nextRoot.get(c, r))
                if (En::clusterDef.get(c, G::firstEntry.get(c, r)) == cd) seen = true;
            if (seen) continue;
            // The callee returns no result, so an unmoved end is the sign that the allocation
            // failed.
            u32 before = _rxStalacMiteEnd.get(c);
            call(c, from, addr_of::_rxChaseAddPipelineCluster, cd, records, f.addr());
            if (_rxStalacMiteEnd.get(c) == before) return RX_COMPILE_NO_ROOM;
            records++;
        }
        table = ld<u32>(c, f.addr());
    }
    for (u32 ni = 0; ni < n; ni++) {
        u32 node = node_at(c, pipe, ni), def = N::nodeDef.get(c, node), rec = record_of(c, node);
        u32 nc = D::numClustersOfInterest.get(c, def), priv = D::pipelineNodePrivateDataSize.get(c, def);
        if (slots != 0) {
            N::slotClusterRefs.set(c, node, mite(c, from, 4 * slots));
            if (N::slotClusterRefs.get(c, node) == 0) return RX_COMPILE_NO_ROOM;
        }
        // One word more than there are slots: word 0 gets the outputs along which all entries
        // continue, word 1 + s the mask of slot s.
        N::slotsContinue.set(c, node, mite(c, from, 4 * slots + 4));
        if (N::slotsContinue.get(c, node) == 0) return RX_COMPILE_NO_ROOM;
        if (nc != 0) {
            N::inputToClusterSlot.set(c, node, mite(c, from, 4 * nc));
            if (N::inputToClusterSlot.get(c, node) == 0) return RX_COMPILE_NO_ROOM;
        }
        if (priv != 0) {
            N::privateData.set(c, node, mite(c, from, (priv + 3) & ~3u));
            if (N::privateData.get(c, node) == 0) return RX_COMPILE_NO_ROOM;
        }
        u32 refs = N::slotClusterRefs.get(c, node), masks = N::slotsContinue.get(c, node);
        // Starts with all bits set and is narrowed by each entry: masks 3 and 1 leave 1. A node
        // without entries keeps all bits set.
        u32 all = 0xFFFFFFFFu;
        for (u32 i = 0; i < R::entryCount.get(c, rec); i++) {
            u32 e = entry_at(c, rec, i);
            u32 cd = En::clusterDef.get(c, e), s = (u32)En::slot.get(c, e), mask = En::outputMask.get(c, e);
            u32 found = 0;
            for (u32 r = 0; r < records; r++)
                if (RxPipelineCluster::clusterRef.get(c, table + 8 * r) == cd) {
                    found = table + 8 * r;
                    break;
                }
            st<u32>(c, refs + 4 * s, found);
            st<u32>(c, masks + 4 * (1 + s), mask);
            all &= mask;
        }
        st<u32>(c, masks, all);
        for (u32 i = 0; i < nc; i++) {
            u32 cd = RxClusterRef::clusterDef.get(c, ref_at(c, def, i));
            u32 where = RX_NO_OUTPUT;
            // At most one slot matches, because a node has one entry per cluster. A cluster of
            // interest with no entry here is recorded as RX_NO_OUTPUT.
            for (u32 s = 0; s < slots; s++) {
                u32 w = ld<u32>(c, refs + 4 * s);
                if (w != 0 && RxPipelineCluster::clusterRef.get(c, w) == cd) {
                    where = s;
                    break;
                }
            }
            st<u32>(c, N::inputToClusterSlot.get(c, node) + 4 * i, where);
        }
        preempt(c);
    }
    RxPipeline::numInputRequirements.set(c, pipe, 0);
    if (inputs != 0) {
        u32 reqs = mite(c, from, 12 * inputs);
        if (reqs == 0) return RX_COMPILE_NO_ROOM;
        RxPipeline::inputRequirements.set(c, pipe, reqs);
        u32 written = 0;
        for (u32 i = 0; i < R::entryCount.get(c, rec0); i++) {
            u32 e = entry_at(c, rec0, i), r = En::requirement.get(c, e);
            if (r != 1 && r != 2) continue;
            u32 out = reqs + 12 * written++;
            RxPipelineRequiresCluster::clusterDef.set(c, out, En::clusterDef.get(c, e));
            RxPipelineRequiresCluster::rqdOrOpt.set(c, out, r);
            RxPipelineRequiresCluster::slotIndex.set(c, out, (u32)En::slot.get(c, e));
        }
        RxPipeline::numInputRequirements.set(c, pipe, written);
    }
    call(c, from, _rx_rxRadixExchangeSort, RxPipeline::inputRequirements.get(c, pipe),
         RxPipeline::numInputRequirements.get(c, pipe), 12, 0, 0, 0xFFFFFFFFu);
    return 0;
}

}  // namespace

// Counts distinct definitions without extra memory: each pass picks the lowest address above the
// previous pick. For 0x300, 0x100, 0x300 the passes find 0x100, then 0x300, then nothing, giving
// 2. Starting from 0 leaves out null references, which the requirement walk reports later.
GAME_FUNC(PipelineCalcNumUniqueClusters, 0x1E6550, SIZE_UNKNOWN) {
    enter(c, 0x1E6550);
    u32 pipe = arg(c, 0);
    u32 n = RxPipeline::numNodes.get(c, pipe);
    u32 last = 0, count = 0;
    for (;;) {
        u32 best = 0xFFFFFFFFu;
        for (u32 i = 0; i < n; i++) {
            u32 def = N::nodeDef.get(c, node_at(c, pipe, i));
            if (def == 0) continue;
            for (u32 j = 0, nc = D::numClustersOfInterest.get(c, def); j < nc; j++) {
                u32 a = RxClusterRef::clusterDef.get(c, ref_at(c, def, j));
                if (last < a && a < best) best = a;
            }
        }
        if (best == 0xFFFFFFFFu) return ret(c, count);
        count++;
        last = best;
        preempt(c);
    }
}

GAME_FUNC(_rxChaseDropClusterInput, 0x1E72B8, SIZE_UNKNOWN) {
    enter(c, 0x1E72B8);
    drop_cluster_input(c, addr_of::_rxChaseDropClusterInput, arg(c, 0), arg(c, 1), arg(c, 2));
}

GAME_FUNC(_rxChasePropagateRequirements, 0x1E7628, SIZE_UNKNOWN) {
    enter(c, 0x1E7628);
    ret(c, propagate_requirements(c, addr_of::_rxChasePropagateRequirements, arg(c, 0)));
}

GAME_FUNC(_rxChaseMarkContinuations, 0x1E7DC8, SIZE_UNKNOWN) {
    enter(c, 0x1E7DC8);
    ret(c, mark_continuations(c, arg(c, 0)));
}

GAME_FUNC(_rxChaseMergeClusterInstances, 0x1E8430, SIZE_UNKNOWN) {
    enter(c, 0x1E8430);
    ret(c, merge_instances(c, addr_of::_rxChaseMergeClusterInstances, arg(c, 0), arg(c, 1)));
}

GAME_FUNC(_rxChaseBuildSlotTables, 0x1E8828, SIZE_UNKNOWN) {
    enter(c, 0x1E8828);
    ret(c, build_slot_tables(c, addr_of::_rxChaseBuildSlotTables, arg(c, 0), arg(c, 1)));
}

GAME_FUNC(_rxChaseAddPipelineCluster, 0x1E8F08, SIZE_UNKNOWN) {
    enter(c, 0x1E8F08);
    u32 cd = arg(c, 0), start = arg(c, 2);
    u32 rec = call<u32>(c, addr_of::_rxChaseAddPipelineCluster, StalacMiteAlloc, 8);
    if (rec == 0) return;
    RxPipelineCluster::clusterRef.set(c, rec, cd);
    RxPipelineCluster::creationAttributes.set(c, rec, RxClusterDefinition::defaultAttributes.get(c, cd));
    // The caller clears the word beforehand, so it keeps the address of the first record and later
    // calls leave it alone.
    if (ld<u32>(c, start) == 0) st<u32>(c, start, rec);
}

// Runs the stages in the order their data needs: requirements make the entries, continuations add
// the masks, merging groups them, colouring gives slots, and the tables record the result. The
// first failure ends the run.
GAME_FUNC(_rxChaseDependencies, 0x1E8DD0, SIZE_UNKNOWN) {
    enter(c, 0x1E8DD0);
    u32 pipe = arg(c, 0);
    GuestFrame f(c, 4);
    u32 head = f.addr();
    st<u32>(c, head, 0);
    if (u32 r = call<u32>(c, addr_of::_rxChaseDependencies, _rxChasePropagateRequirements, pipe)) return ret(c, r);
    if (u32 r = call<u32>(c, addr_of::_rxChaseDependencies, _rxChaseMarkContinuations, pipe)) return ret(c, r);
    if (u32 r = call<u32>(c, addr_of::_rxChaseDependencies, _rxChaseMergeClusterInstances, pipe, head))
        return ret(c, r);
    u32 slots = 0;
    if (!colour(c, addr_of::_rxChaseDependencies, ld<u32>(c, head), slots)) return ret(c, RX_COMPILE_NO_ROOM);
    // The slot count has to be stored before the tables are built, because that stage reads it
    // back from the pipeline.
    RxPipeline::packetNumClusterSlots.set(c, pipe, slots);
    ret(c, call<u32>(c, addr_of::_rxChaseDependencies, _rxChaseBuildSlotTables, pipe, ld<u32>(c, head)));
}
