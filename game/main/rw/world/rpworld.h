// The world scene graph: worlds and their sector trees, clumps, atomics,
// lights, the ties between objects and sectors, frustum walks, the world,
// clump, atomic and light chunks, user-data arrays and the geometry sort.
// Every function is a translated game function on the guest ABI,
// registered at its guest address.
#pragma once
#include "game/main/rw/core/rw_freelist.h"
#include "game/main/rw/engine/rwengine.h"
#include "game/main/rw/geometry/rpgeometry.h"
#include "game/main/rw/pipe/rwpipe.h"

// ---- Class registries ------------------------------------------------------------------

constexpr u32 rpAtomicRegistry = 0x354388, rpClumpRegistry = 0x3543A0, rpLightRegistry = 0x3543D0,
              rpWorldSectorRegistry = 0x354428, rpWorldRegistry = 0x354440;

// ---- Worlds and sectors ----------------------------------------------------------------

struct RpWorld {
    // The byte layout at 0 to 3 (type, subtype, flags, private flags) is the same in RpWorld,
    // RpAtomic and RpLight, so these four offsets have to stay equal in all three. The word at 4
    // differs in use: the world has its parent there, atomics and lights their frame.
    static constexpr Field<u8> type{0};
    static constexpr Field<u8> subType{1};
    static constexpr Field<u8> objFlags{2};
    static constexpr Field<u8> privateFlags{3};
    static constexpr Field<u32> parent{4};
    static constexpr Field<u32> flags{8};
    static constexpr Field<s32> renderOrder{12};
    static constexpr u32 matList = 16;
    // Shares offset 16 with matList: matList gives the address of the embedded material list,
    // while this field reads that list's first word.
    static constexpr Field<u32> materials{16};
    static constexpr Field<s32> numMaterials{20};
    static constexpr Field<u32> rootSector{28};
    static constexpr Field<s32> numTexCoordSets{32};
    static constexpr Field<s32> numClumpsInWorld{36};
    static constexpr Field<u32> currentClumpLink{40};
    // A plain offset and not a Field, because list code works on addresses: rpw_list_init and
    // rpw_link_front take the head as world + 44 and use the words at +0 (next) and +4 (prev). The
    // head therefore fills 44 to 51, and the two light lists that follow have the same spacing of
    // eight bytes.
    static constexpr u32 clumpList = 44;
    static constexpr u32 localLightList = 52;
    static constexpr u32 directionalLightList = 60;
    // Three consecutive floats at 68, 72 and 76; the bounding box starts directly after them.
    static constexpr Field<float> worldOrigin{68};
    static constexpr Field<float> boundingBox{80};  // sup, then inf at 92
    static constexpr Field<u32> renderCallBack{104};
    static constexpr Field<u32> pipeline{108};
};
// The last field, pipeline at 108, plus its four bytes.
constexpr u32 RP_WORLD_CORE_SIZE = 112;
enum : u32 { rpWORLDTRISTRIP = 0x1, rpWORLDNATIVE = 0x01000000, rpWORLDNATIVEINSTANCE = 0x02000000,
             rpWORLDPLANESVALUES = 0x40000000 };
constexpr u8 rpWORLDSINGLEMALLOC = 0x01;

struct RpWorldSector {
    // Tells the two node kinds of a sector tree apart by sign: below zero is an atomic sector, a
    // leaf with this layout; zero or more is a plane sector laid out as RpPlaneSector. No other
    // field of a node may be read before this test.
    static constexpr Field<s32> type{0};
    static constexpr Field<u32> triangles{4};
    static constexpr Field<u32> vertices{8};
    static constexpr Field<u32> normals{12};
    // Eight pointer words at 16 to 47, one for each possible texture coordinate set, which is why
    // the next field is at 48.
    static constexpr Field<u32> texCoords{16};  // [8]
    static constexpr Field<u32> preLitLum{48};
    static constexpr Field<u32> repEntry{52};
    static constexpr Field<u32> tieList{56};  // {next, prev}
    static constexpr Field<u32> lightTieList{64};  // {next, prev}
    static constexpr Field<float> boundingBox{72};       // sup, inf at 84
    static constexpr Field<float> tightBoundingBox{96};  // sup, inf at 108
    static constexpr Field<u32> mesh{120};
    static constexpr Field<u32> pipeline{124};
    static constexpr Field<u16> matListWindowBase{128};
    static constexpr Field<u16> numVertices{130};
    static constexpr Field<u16> numTriangles{132};
};
// The fields end at 134, after the 16-bit triangle count; the size is rounded up to 136 to keep
// the block a whole number of words.
constexpr u32 RP_WORLD_SECTOR_CORE_SIZE = 136;

struct RpPlaneSector {
    // At offset 0 like RpWorldSector::type, so a tree walk can read it from a node whose kind it
    // does not know yet.
    static constexpr Field<s32> type{0};
    static constexpr Field<float> value{4};
    // The two child words hold guest addresses of further nodes, each either a plane sector or an
    // atomic sector. rpw_for_each_atomic_sector goes down the left one at once and stacks the
    // right one for later.
    static constexpr Field<u32> leftSubTree{8};
    static constexpr Field<u32> rightSubTree{12};
    static constexpr Field<float> leftValue{16};
    static constexpr Field<float> rightValue{20};
};
constexpr u32 RP_PLANE_SECTOR_SIZE = 24;
// Takes 256 bytes of guest stack. Word 0 stays unused, so up to 63 right subtrees can wait at
// once; a walk that is to reach every sector needs a tree within that bound.
constexpr u32 RP_WALK_STACK_WORDS = 64;

// World module: offset, open count, sector module open count.
constexpr Global<s32> rpSectorOpenCount{0x3C96EC};
// Module offsets such as this one are relative to RW_ENGINE, not addresses. rpw_world_globals adds
// the two, so its result means something only once the module's offset has been stored here.
constexpr Global<s32> rpWorldModuleOffset{0x3C96F0};
constexpr Global<s32> rpWorldModuleOpenCount{0x3C96F4};
// The guest address of the free list itself, unlike the Global constants above, which wrap an
// address and are read with get.
constexpr u32 rpWorldRegFreeListStatic = 0x4F03D8;
struct rpWorldModuleGlobals {
    static constexpr Field<u32> regFreeList{0};
    static constexpr u32 regList = 4;
};
struct rpWorldRegEntry {
    static constexpr Field<u32> world{0};
    static constexpr Field<u32> size{4};
    static constexpr u32 link = 8;
};

// Right-to-render words and the binary-world module.
constexpr Global<u32> _rpWorldRightsPluginId{0x3C96A0};
constexpr Global<u32> _rpWorldRightsExtraData{0x3C96A4};
constexpr Global<u32> _rpSectorRightsPluginId{0x3C96A8};
constexpr Global<u32> _rpSectorRightsExtraData{0x3C96AC};
constexpr Global<s32> _rpBinaryWorldOpenCount{0x3C969C};

// ---- Atomics and clumps -----------------------------------------------------------------

struct RpAtomic {
    static constexpr Field<u8> type{0};
    static constexpr Field<u8> subType{1};
    static constexpr Field<u8> flags{2};
    // Bit 0 carries the state of the cached world sphere. rp_atomic_frame_sync_body only sets it,
    // which keeps frame syncs cheap; rp_atomic_world_sphere_body tests it and has the sphere made
    // again when somebody asks for it.
    static constexpr Field<u8> privateFlags{3};
    static constexpr Field<u32> frame{4};
    static constexpr Field<u32> syncCallBack{16};
    static constexpr Field<u32> repEntry{20};
    static constexpr Field<u32> geometry{24};
    // The centre's three floats at 28, 32 and 36. The radius is the fourth float of the same
    // sphere and has its own name, localRadius, at 40.
    static constexpr Field<float> boundingSphere{28};
    static constexpr Field<float> localRadius{40};
    // Kept as an offset because RpAtomicGetWorldBoundingSphere returns the address atomic + 44 and
    // not a copy. A caller thus reads the cached sphere in place, and its contents change when the
    // sphere is next made again.
    static constexpr u32 worldBoundingSphere = 44;
    // The fourth float of the world sphere: 44 + 12 = 56.
    static constexpr Field<float> worldRadius{56};
    static constexpr Field<u32> clump{60};
    static constexpr u32 inClumpLink = 64;
    static constexpr Field<u32> renderCallBack{72};
    // Holds the rpINTERPOLATORDIRTY bits. While the sphere bit is set, boundingSphere is out of
    // date, so both the frame-sync body and the world-sphere body call the resync before going on.
    static constexpr Field<u32> interpFlags{76};
    static constexpr Field<s16> startMorphTarget{80};
    static constexpr Field<s16> endMorphTarget{82};
    static constexpr Field<float> time{84};
    static constexpr Field<float> recipTime{88};
    static constexpr Field<float> position{92};
    static constexpr Field<u16> renderFrame{96};
    static constexpr Field<u32> tieList{100};
    // Zero means no pipeline of its own; the default render body then takes the default atomic
    // pipeline from the pipe globals.
    static constexpr Field<u32> pipeline{108};
};
// The length of the GuestRec views that the atomic bodies take. Such a view covers the fields
// above and nothing beyond them, so an extension word has to be reached by address, as
// rpw_atomic_ext does.
constexpr u32 RP_ATOMIC_CORE_SIZE = 112;
enum : u8 { rpATOMICCOLLISIONTEST = 0x01, rpATOMICRENDER = 0x04 };
// A bit of RpAtomic::privateFlags, not of the public flags, where the same value 0x01 means the
// collision test.
constexpr u8 rpATOMICPRIVATEWORLDBOUNDDIRTY = 0x01;
// Two independent bits of interpFlags. The value 3 has both instance and sphere dirty, and a test
// for the sphere must mask with 2 instead of comparing the whole word.
enum : u32 { rpINTERPOLATORDIRTYINSTANCE = 0x01, rpINTERPOLATORDIRTYSPHERE = 0x02 };

struct RpClump {
    static constexpr Field<u32> frame{4};
    // Three list heads of two words each, at 8, 16 and 24, followed by the clump's own link at 32
    // for the list it is a member of.
    static constexpr u32 atomicList = 8;
    static constexpr u32 lightList = 16;
    static constexpr u32 cameraList = 24;
    static constexpr u32 inWorldLink = 32;
    static constexpr Field<u32> callback{40};
};
constexpr u32 RP_CLUMP_CORE_SIZE = 44;
// Pairs the owning clump with a list link, as RpAtomic does in its clump and inClumpLink fields.
// The link is four bytes into the record, so going from a link back to the record means
// subtracting 4.
struct rpClumpMemberExt {
    static constexpr Field<u32> clump{0};
    static constexpr u32 link = 4;
};

constexpr Global<s32> rpClumpModuleOffset{0x3C96B0};
constexpr Global<s32> rpClumpModuleOpenCount{0x3C96B4};
constexpr Global<u32> _rpAtomicRightsPluginId{0x3C96B8};
constexpr Global<u32> _rpAtomicRightsExtraData{0x3C96BC};
constexpr Global<s32> rpCameraClumpExtOffset{0x3C91E0};
constexpr Global<s32> rpLightClumpExtOffset{0x3C91E4};
constexpr Global<s32> _rpAtomicFreeListBlockSize{0x3C91E8};
constexpr Global<s32> _rpAtomicFreeListPreallocBlocks{0x3C91EC};
constexpr Global<s32> _rpClumpFreeListBlockSize{0x3C91F0};
constexpr Global<s32> _rpClumpFreeListPreallocBlocks{0x3C91F4};
constexpr u32 rpAtomicFreeListStatic = 0x4F0338, rpClumpFreeListStatic = 0x4F0360;
struct rpClumpModuleGlobals {
    static constexpr Field<u32> atomicFreeList{0};
    static constexpr Field<u32> clumpFreeList{4};
};

// Writer context of the atomic chunk and the clump's geometry list.
struct rpAtomicChunkWriteContext {
    static constexpr Field<u32> stream{0};
    // The context embeds two {pointer, count} pairs, and each has two ways in. frameList is the
    // address of the first pair as a unit, while frames and numFrames read its words at 4 and 8;
    // geomList does the same for the words at 12 and 16.
    static constexpr u32 frameList = 4;
    static constexpr Field<u32> frames{4};
    static constexpr Field<s32> numFrames{8};
    static constexpr u32 geomList = 12;
    static constexpr Field<u32> geometries{12};
    static constexpr Field<s32> numGeometries{16};
    static constexpr Field<s32> status{20};
};
// The same {pointer, count} layout as the pair at geomList in the write context, so code that
// takes the address of one can work on the other.
struct rpClumpGeometryList {
    static constexpr Field<u32> geometries{0};
    static constexpr Field<s32> count{4};
};
struct rpClumpCloneState {
    static constexpr Field<u32> source{0};
    static constexpr Field<u32> clone{4};
    static constexpr Field<s32> success{8};
};

// ---- Lights ------------------------------------------------------------------------------

struct RpLight {
    static constexpr Field<u8> type{0};
    static constexpr Field<u8> subType{1};
    static constexpr Field<u8> flags{2};
    static constexpr Field<u8> privateFlags{3};
    static constexpr Field<u32> frame{4};
    static constexpr Field<u32> syncCallBack{16};
    static constexpr Field<float> radius{20};
    // Four floats at 24, 28, 32 and 36, in the order red, green, blue, alpha.
    static constexpr Field<float> color{24};  // r, g, b, a
    static constexpr Field<float> minusCosAngle{40};
    static constexpr u32 tieList = 44;
    static constexpr u32 inWorldLink = 52;
    static constexpr Field<u16> lightFrame{60};
};
// The fields end at 62 after the 16-bit lightFrame, rounded up to a whole number of words.
constexpr u32 RP_LIGHT_CORE_SIZE = 64;
// Point, spot and soft spot lights have the top bit 0x80 set, directional and ambient lights do
// not, so one mask separates the two groups. The values need an unsigned byte: read as signed,
// 0x80 would be -128 and comparisons would go wrong.
enum : u8 { rpLIGHTDIRECTIONAL = 1, rpLIGHTAMBIENT = 2, rpLIGHTPOINT = 0x80, rpLIGHTSPOT = 0x81,
            rpLIGHTSPOTSOFT = 0x82 };

constexpr Global<s32> rpLightModuleOffset{0x3C96C8};
constexpr Global<s32> rpLightModuleOpenCount{0x3C96CC};
constexpr Global<s32> _rpLightFreeListBlockSize{0x3C9208};
constexpr Global<s32> _rpLightFreeListPreallocBlocks{0x3C920C};
constexpr u32 rpLightFreeListStatic = 0x4F0388;
constexpr u32 rpLightAcosConstants = 0x3C8B70;  // pi, pi/2, then three coefficient sets
constexpr Global<float> rpLightConeLimit{0x3C8C00};

// ---- Ties and the world-object module ---------------------------------------------------

struct RpTie {
    // A tie joins one sector and one atomic or light, and sits in two circular lists at once: the
    // sector's through this link and the object's through objectLink. This link is at offset 0, so
    // its address is also the tie's address. For a tie at 0x1000 the object link is at 0x100C, and
    // a walk over the object's list must subtract 12 to get the tie back.
    static constexpr Field<u32> sectorLink{0};
    // Zero marks a placeholder put in by rpw_placeholder_walk. Code that goes through a tie list
    // must test for it before using the object.
    static constexpr Field<u32> object{8};  // atomic or light
    static constexpr u32 objectLink = 12;
    static constexpr Field<u32> sector{20};
};
// Six words: two links of two words each, the object and the sector. Placeholders are made at this
// full size so that reading any tie field of one stays inside its frame.
constexpr u32 RP_TIE_SIZE = 24;

constexpr Global<s32> _rpWorldObjGlobalsOffset{0x3C96F8};
constexpr Global<s32> _rpWorldObjOpenCount{0x3C96FC};
constexpr Global<s32> _rpCameraWorldExtOffset{0x3C9258};
constexpr Global<s32> _rpAtomicWorldExtOffset{0x3C925C};
constexpr Global<s32> _rpClumpWorldExtOffset{0x3C9260};
constexpr Global<s32> _rpLightWorldExtOffset{0x3C9264};
constexpr Global<s32> rpTieFreeListParams{0x3C9268};       // [2]
constexpr Global<s32> rpLightTieFreeListParams{0x3C9270};  // [2]
constexpr u32 rpTieFreeListStatic = 0x4F0400, rpLightTieFreeListStatic = 0x4F0428;
constexpr u32 RP_TIE_HINT = 0x30507;

// Found through rpw_obj_globals, which adds the module's offset to RW_ENGINE.
struct rpWorldObjGlobals {
    static constexpr Field<u32> tieFreeList{0};
    static constexpr Field<u32> lightTieFreeList{4};
    static constexpr Field<u32> frustumWalkCounter{8};
};
// Data added to each camera at an offset known only at run time; rpw_camera_ext turns a camera
// address into the address of this record, and the fields are read relative to that, not to the
// camera.
struct rpCameraWorldExt {
    static constexpr Field<u32> frustumSectors{0};
    static constexpr Field<s32> frustumSectorSpace{4};
    static constexpr Field<s32> numFrustumSectors{8};
    static constexpr Field<u32> world{12};
    static constexpr Field<u32> savedBeginUpdate{16};
    static constexpr Field<u32> savedEndUpdate{20};
    static constexpr Field<u32> savedSync{24};
};
// Located by rpw_atomic_ext, outside the fields RpAtomic declares. The light record further down
// has the same two words but its own offset global, so the two helpers are not interchangeable.
struct rpAtomicWorldExt {
    static constexpr Field<u32> world{0};
    static constexpr Field<u32> savedSync{4};
};
// Located by rpw_clump_ext from the clump's address.
struct rpClumpWorldExt {
    static constexpr Field<u32> world{0};
    static constexpr Field<u32> frustumWalkStamp{4};
};
struct rpLightWorldExt {
    static constexpr Field<u32> world{0};
    static constexpr Field<u32> savedSync{4};
};

// ---- User data ---------------------------------------------------------------------------

struct RpUserDataArray {
    static constexpr Field<u32> name{0};
    static constexpr Field<s32> format{4};
    static constexpr Field<s32> numElements{8};
    static constexpr Field<u32> data{12};
};
constexpr u32 RP_USER_DATA_ARRAY_SIZE = 16;
struct RpUserDataExtension {
    static constexpr Field<s32> numArrays{0};
    static constexpr Field<u32> arrays{4};
};
// The values of RpUserDataArray::format. It decides how the words behind data are to be read, so
// it has to be checked before an element is used.
enum : s32 { rpNAUSERDATAFORMAT = 0, rpINTUSERDATA = 1, rpREALUSERDATA = 2, rpSTRINGUSERDATA = 3 };
// The seven classes' {offset, stream registration} word pairs, geometry first.
constexpr u32 rpUserDataOffsetWords = 0x3C9198;
constexpr Global<s32> rpUserDataEngineOpenCount{0x3C9694};
constexpr u32 RP_USER_DATA_ID = 0x11F;

// ---- Shared helpers ----------------------------------------------------------------------

// Reports {2, code} through _rwerror and RwErrorSet.
void rpw_error(EeCtx* c, u32 from, u32 code, u32 arg = 0);
// Calls the allocator that the memory table holds at this moment, so a replaced allocator takes
// effect on the next call. `from` is the address of the guest function making the call. The result
// is passed on untested, which leaves the check for 0 to the caller. As with other guest calls, a
// GuestRec view held across it should be taken again.
inline u32 rpw_alloc(EeCtx* c, u32 from, u32 size, u32 hint) {
    return call<u32>(c, from, rwAllocFn.get(c), size, hint);
}
// Goes through the same table as rpw_alloc, and the block must have come from there; free-list
// entries go back through rpw_fl_free instead. The block is handed on without a test for 0.
inline void rpw_free(EeCtx* c, u32 from, u32 block) { call(c, from, rwFreeFn.get(c), block); }
// Free-list entries through the memory table (the free list's own bodies
// run in place while the table holds them).
inline u32 rpw_fl_alloc(EeCtx* c, u32 from, u32 list, u32 hint) {
    // `list` is the guest address of the free list, and an entry obtained here has to go back to
    // that same list. The function pointer is read from the table on each call, which lets
    // rw_freelist_alloc_at see whether it is the free list's own body or another one.
    return rw_freelist_alloc_at(c, from, rwFreeListAllocFn.get(c), list, hint);
}
inline void rpw_fl_free(EeCtx* c, u32 from, u32 list, u32 entry) {
    rw_freelist_free_at(c, from, rwFreeListFreeFn.get(c), list, entry);
}
// Circular lists: an empty head, linking right after the head, unlinking.
inline void rpw_list_init(EeCtx* c, u32 head) {
    // Both words point at the head itself, which is how an empty list is recognised: next equals
    // head. A head filled with zeros is not an empty list, as rpw_link_front would then take 0 for
    // the first element and write its prev word at address 4.
    st<u32>(c, head, head);
    st<u32>(c, head + 4, head);
}
// Inserts without a special case for the empty list. With head H pointing at itself and a new link
// L, `first` is H, so L gets next H and prev H, the store through `first` sets H's prev to L, and
// the last store sets H's next to L. The link must not be in a list already, because its old
// neighbours are not told.
inline void rpw_link_front(EeCtx* c, u32 head, u32 link) {
    // Read before the head's next word is overwritten below; afterwards the old first element
    // could no longer be found from the head.
    u32 first = ld<u32>(c, head);
    st<u32>(c, link, first);
    st<u32>(c, link + 4, head);
    st<u32>(c, first + 4, link);
    st<u32>(c, head, link);
}
// Needs no head: the neighbours are joined to each other, and if one of them is the head, its
// words are updated in the same way. The removed link keeps its old next and prev, so it does not
// look unlinked, and unlinking it a second time would write stale pointers into whatever are its
// former neighbours by then.
inline void rpw_unlink(EeCtx* c, u32 link) {
    u32 next = ld<u32>(c, link), prev = ld<u32>(c, link + 4);
    st<u32>(c, prev, next);
    st<u32>(c, next + 4, prev);
}
// The offset is signed but is added as u32, so the sum wraps modulo 2^32 and a negative offset
// would still work. The address is worked out anew on each use and is not cached, as for the other
// globals and extension helpers below.
inline u32 rpw_world_globals(EeCtx* c) { return RW_ENGINE + (u32)rpWorldModuleOffset.get(c); }
inline u32 rpw_clump_globals(EeCtx* c) { return RW_ENGINE + (u32)rpClumpModuleOffset.get(c); }
inline u32 rpw_light_globals(EeCtx* c) { return RW_ENGINE + (u32)rpLightModuleOffset.get(c); }
inline u32 rpw_obj_globals(EeCtx* c) { return RW_ENGINE + (u32)_rpWorldObjGlobalsOffset.get(c); }
// From here on the base is an object and not RW_ENGINE. The argument must be the object's own
// address, not that of a link inside it.
inline u32 rpw_atomic_ext(EeCtx* c, u32 a) { return a + (u32)_rpAtomicWorldExtOffset.get(c); }
inline u32 rpw_light_ext(EeCtx* c, u32 l) { return l + (u32)_rpLightWorldExtOffset.get(c); }
inline u32 rpw_clump_ext(EeCtx* c, u32 k) { return k + (u32)_rpClumpWorldExtOffset.get(c); }
inline u32 rpw_camera_ext(EeCtx* c, u32 k) { return k + (u32)_rpCameraWorldExtOffset.get(c); }

// Walks the atomic sectors under `root` left first on a 64-word guest-stack
// stack whose first word is never used; `fn(sector)` returns false to stop.
// Returns false when it stopped early.
template <class F>
bool rpw_for_each_atomic_sector(EeCtx* c, u32 root, F fn) {
    // The pending subtrees are stored in guest memory and not in a host array, 4 bytes for each of
    // the 64 words.
    GuestFrame f(c, 4 * RP_WALK_STACK_WORDS);
    // `top` is the index of the last entry pushed, and 0 means none is waiting. That is why word 0
    // can never hold an entry.
    u32 base = f.addr(), top = 0;
    u32 node = root;
    for (;;) {
        if (node == 0) return true;  // no tree below: nothing to visit
        // Negative type: a leaf, so it goes to the callback. Otherwise the node is a plane sector
        // and only its children matter.
        if (RpWorldSector::type.get(c, node) < 0) {
            // Stopping drops the subtrees still stacked, and the false result is what tells the
            // caller that not all sectors were seen.
            if (!fn(node)) return false;
            // A leaf with nothing waiting is the last one of the tree.
            if (top == 0) return true;
            // Mirrors the push, which raises `top` before it stores: here the word is read first
            // and `top` lowered afterwards.
            node = ld<u32>(c, base + 4 * top);
            top--;
        } else {
            // Keeps the store inside the frame. The highest index that passes is 63, at byte 252,
            // the last word of the 256.
            if (top + 1 < RP_WALK_STACK_WORDS) {
                top++;
                // The right child waits while the left side is walked. For a root with leaves A on
                // the left and B on the right, B is stored at base + 4 with top 1, A is visited, B
                // is read back with top 0, B is visited, and the empty stack ends the walk with
                // true.
                st<u32>(c, base + 4 * top, RpPlaneSector::rightSubTree.get(c, node));
            }
            node = RpPlaneSector::leftSubTree.get(c, node);
        }
        // Reached once for each node that does not end the walk, leaves and planes alike, with the
        // next node already chosen and the stack index up to date.
        preempt(c);
    }
}

// Walks a sector's tie list (or a world light list) with a placeholder tie
// in the walk's frame linked right after the element being handled, so the
// callback may unlink or free any element, its own included. `object(link)`
// gives the element's object (0: a placeholder of another walk, skipped);
// `fn(object)` returns false to stop. Returns false when stopped.
template <class O, class F>
bool rpw_placeholder_walk(EeCtx* c, u32 head, O object, F fn) {
    // Sized as a whole tie, since other code on the same list may read the placeholder's object
    // word at 8 as it would for a real tie. Its link words are at 0 and 4, where RpTie has its
    // sector link.
    GuestFrame f(c, RP_TIE_SIZE);
    u32 ph = f.addr();
    RpTie::object.set(c, ph, 0);
    RpTie::sector.set(c, ph, 0);
    // An empty list returns here at once, before any link has been changed.
    u32 cur = ld<u32>(c, head);
    if (cur == head) return true;
    for (;;) {
        // The next four stores splice the placeholder in between `cur` and its successor. When
        // `cur` is the last element, `nxt` is the head, and the store to nxt + 4 updates the
        // head's prev word, so the end of the list needs no special case.
        u32 nxt = ld<u32>(c, cur);
        st<u32>(c, ph + 4, cur);
        st<u32>(c, ph, nxt);
        st<u32>(c, nxt + 4, ph);
        st<u32>(c, cur, ph);
        // A result of 0 skips only the callback; the placeholder is still used to step on.
        // `object` must therefore be able to recognise placeholders of an outer walk over the same
        // list, whose object word is 0.
        u32 obj = object(cur);
        if (obj && !fn(obj)) {
            // The placeholder lives in this function's frame, so it must leave the list before any
            // return. Left in, the list would point into stack memory that is soon reused.
            rpw_unlink(c, ph);
            return false;
        }
        // Taken from the placeholder, as neither `cur` nor `nxt` can be relied on after the
        // callback. In a list A, B, C with A being handled, the order is A, placeholder, B, C. If
        // the callback frees both A and B, their unlinking leaves the placeholder in front of C,
        // and C is the next element.
        u32 next = ld<u32>(c, ph);
        rpw_unlink(c, ph);
        // Tested after the placeholder is out, so the list is whole again on the normal return
        // too.
        if (next == head) return true;
        cur = next;
        preempt(c);
    }
}

// Internal steps shared between files.
void rpw_world_destroy(EeCtx* c, u32 from, u32 world, bool constructed);
void rpw_tie_destroy_atomic_ties(EeCtx* c, u32 from, u32 atomic);
void rpw_light_destroy_ties(EeCtx* c, u32 from, u32 light);

// ---- Functions ---------------------------------------------------------------------------

void RpWorldPluginAttach(EeCtx* c);
// These functions take only the context: arguments and results pass through guest registers, the
// first argument in a0 and the result in v0. C++ code calls them through `call(c, from, function,
// ...)`, which places the arguments, and not directly with host parameters.
void _rpSectorOpen(EeCtx* c);
void _rpSectorClose(EeCtx* c);
void _rpWorldModuleOpen(EeCtx* c);
void _rpWorldModuleClose(EeCtx* c);
void _rpWorldPipelineOpen(EeCtx* c);
void _rpWorldPipelineClose(EeCtx* c);
void _rpWorldPipeAttach(EeCtx* c);
void RpWorldSetDefaultSectorPipeline(EeCtx* c);
void RpAtomicSetDefaultPipeline(EeCtx* c);
void RpMaterialSetDefaultPipeline(EeCtx* c);

void RpWorldCreate(EeCtx* c);
void RpWorldDestroy(EeCtx* c);
void _rpWorldSectorDestroyRecurse(EeCtx* c);
void _rpWorldSectorDeinstanceAll(EeCtx* c);
void _rpWorldRegisterWorld(EeCtx* c);
void _rpWorldUnregisterWorld(EeCtx* c);
void _rpWorldFindBBox(EeCtx* c);
void _rpWorldSetupSectorBoundingBoxes(EeCtx* c);
void RpWorldLock(EeCtx* c);
void RpWorldUnlock(EeCtx* c);
void RpWorldInstance(EeCtx* c);
void _rpWorldSectorInstanceCallBack(EeCtx* c);
void RpWorldRender(EeCtx* c);
void _rpWorldRenderSectorCallBack(EeCtx* c);
void RpWorldSectorRender(EeCtx* c);
void _rpSectorDefaultRenderCallBack(EeCtx* c);
void RpWorldSetSectorRenderCallBack(EeCtx* c);
void RpWorldGetSectorRenderCallBack(EeCtx* c);
void RpWorldForAllClumps(EeCtx* c);
void RpWorldForAllMaterials(EeCtx* c);
void RpWorldForAllWorldSectors(EeCtx* c);
void RpWorldSectorForAllMeshes(EeCtx* c);
void RpWorldSectorGetWorld(EeCtx* c);
void _rpWorldSectorMatchCallBack(EeCtx* c);
void _rpWorldSectorMakeMeshHeader(EeCtx* c);
void _rpMeshOptimise(EeCtx* c);

void RpWorldStreamRead(EeCtx* c);
void _rpPlaneSectorChunkRead(EeCtx* c);
void _rpAtomicSectorChunkRead(EeCtx* c);
void _rpWorldChunkInfoRead(EeCtx* c);
void _rpWorldSectorChunkInfoRead(EeCtx* c);
void _rpPlaneSectorChunkInfoRead(EeCtx* c);
void RpWorldStreamGetSize(EeCtx* c);
void RpWorldStreamWrite(EeCtx* c);
void _rpAtomicSectorChunkWrite(EeCtx* c);
void _rpPlaneSectorChunkWrite(EeCtx* c);
void _rpPlaneSectorChunkGetSize(EeCtx* c);
void _rpReadWorldRights(EeCtx* c);
void _rpWriteWorldRights(EeCtx* c);
void _rpSizeWorldRights(EeCtx* c);
void _rpReadSectRights(EeCtx* c);
void _rpWriteSectRights(EeCtx* c);
void _rpSizeSectRights(EeCtx* c);
void _rpBinaryWorldOpen(EeCtx* c);
void _rpBinaryWorldClose(EeCtx* c);

void RpAtomicCreate(EeCtx* c);
void RpAtomicDestroy(EeCtx* c);
void RpAtomicClone(EeCtx* c);
void RpAtomicSetGeometry(EeCtx* c);
void RpAtomicSetFrame(EeCtx* c);
// Runs rp_atomic_frame_sync_body. It marks the world sphere dirty without computing it, so several
// frame changes in a row cost one rebuild at the next request.
void _rpAtomicFrameSyncCallBack(EeCtx* c);
// Runs rp_atomic_default_render_body: a result of 0 means that the pipeline execution failed, any
// other result is the atomic itself.
void AtomicDefaultRenderCallBack(EeCtx* c);
void RpAtomicInstance(EeCtx* c);
void RpAtomicSetFreeListCreateParams(EeCtx* c);
void _rpClumpFreeListDestroyClump(EeCtx* c);
// Has to run before boundingSphere is used while the sphere bit of interpFlags is set. It may move
// data, so the atomic bodies take their GuestRec view again right after calling it.
void _rpAtomicResyncInterpolatedSphere(EeCtx* c);
// Not a plain getter: it may resync the interpolated sphere, and it remakes the world sphere if
// the frame or the bound is dirty. Reading the sphere at atomic + 44 directly skips these steps
// and can give an old position.
void RpAtomicGetWorldBoundingSphere(EeCtx* c);
void _rpAtomicChunkRead(EeCtx* c);
void _rpAtomicChunkWrite(EeCtx* c);
void RpAtomicStreamRead(EeCtx* c);
void RpAtomicStreamWrite(EeCtx* c);
void RpAtomicStreamGetSize(EeCtx* c);
void _rpReadAtomicRights(EeCtx* c);
void _rpWriteAtomicRights(EeCtx* c);
void _rpSizeAtomicRights(EeCtx* c);

void RpAtomicRegisterPlugin(EeCtx* c);
void RpClumpRegisterPlugin(EeCtx* c);
void RpLightRegisterPlugin(EeCtx* c);
void RpWorldSectorRegisterPlugin(EeCtx* c);
void RpWorldRegisterPlugin(EeCtx* c);
void RpAtomicRegisterPluginStream(EeCtx* c);
void RpClumpRegisterPluginStream(EeCtx* c);
void RpLightRegisterPluginStream(EeCtx* c);
void RpWorldSectorRegisterPluginStream(EeCtx* c);
void RpWorldRegisterPluginStream(EeCtx* c);
void RpAtomicSetStreamAlwaysCallBack(EeCtx* c);
void RpAtomicSetStreamRightsCallBack(EeCtx* c);
void RpWorldSetStreamRightsCallBack(EeCtx* c);
void RpWorldSectorSetStreamRightsCallBack(EeCtx* c);
void RpAtomicGetPluginOffset(EeCtx* c);
void RpAtomicValidatePlugins(EeCtx* c);
void RpClumpGetPluginOffset(EeCtx* c);
void RpLightGetPluginOffset(EeCtx* c);
void RpWorldGetPluginOffset(EeCtx* c);
void RpWorldSectorGetPluginOffset(EeCtx* c);

void RpClumpCreate(EeCtx* c);
void RpClumpAddAtomic(EeCtx* c);
void RpClumpRemoveAtomic(EeCtx* c);
void RpClumpAddLight(EeCtx* c);
void RpClumpRemoveLight(EeCtx* c);
void RpClumpAddCamera(EeCtx* c);
void RpClumpRemoveCamera(EeCtx* c);
void RpClumpForAllAtomics(EeCtx* c);
void RpClumpForAllLights(EeCtx* c);
void RpClumpForAllCameras(EeCtx* c);
void RpClumpGetNumAtomics(EeCtx* c);
void RpClumpGetNumLights(EeCtx* c);
void RpClumpGetNumCameras(EeCtx* c);
void RpClumpSetCallBack(EeCtx* c);
void RpClumpGetCallBack(EeCtx* c);
void RpLightGetClump(EeCtx* c);
void RwCameraGetClump(EeCtx* c);
void RpClumpRender(EeCtx* c);
void RpClumpSetFreeListCreateParams(EeCtx* c);
void _rpClumpOpen(EeCtx* c);
void _rpClumpClose(EeCtx* c);
void _rpClumpRegisterExtensions(EeCtx* c);
void RpClumpDestroy(EeCtx* c);
void RpClumpClone(EeCtx* c);
void RpClumpCreateSpace(EeCtx* c);
void RpClumpStreamRead(EeCtx* c);
void RpClumpStreamWrite(EeCtx* c);
void RpClumpStreamGetSize(EeCtx* c);
void _rpClumpChunkInfoRead(EeCtx* c);
void _rpClumpGeometryListStreamRead(EeCtx* c);

void RpLightCreate(EeCtx* c);
void RpLightDestroy(EeCtx* c);
void RpLightSetRadius(EeCtx* c);
void RpLightSetColor(EeCtx* c);
void RpLightSetConeAngle(EeCtx* c);
void RpLightGetConeAngle(EeCtx* c);
void RpLightSetFreeListCreateParams(EeCtx* c);
void _rpLightOpen(EeCtx* c);
void _rpLightClose(EeCtx* c);
void _rpLightDestroyRemaining(EeCtx* c);
void _rpLightDefaultSync(EeCtx* c);
void RpLightStreamRead(EeCtx* c);
void RpLightStreamWrite(EeCtx* c);
void RpLightStreamGetSize(EeCtx* c);
void _rpLightChunkInfoRead(EeCtx* c);
void RpWorldForAllLights(EeCtx* c);
void _rpWorldForAllGlobalLights(EeCtx* c);
void _rpWorldSectorForAllLocalLights(EeCtx* c);

void RpGeometrySortByMaterial(EeCtx* c);
void RpGeometryIsCorrectlySorted(EeCtx* c);
void _rpGeometrySortCompareCorners(EeCtx* c);

void RpTieSetFreeListCreateParams(EeCtx* c);
void RpLightTieSetFreeListCreateParams(EeCtx* c);
void _rpTieDestroy(EeCtx* c);
void _rpLightTieDestroy(EeCtx* c);
void _rpAtomicBuildSectorTies(EeCtx* c);
void _rpAtomicWorldSync(EeCtx* c);
void _rpLightWorldSync(EeCtx* c);
void RpWorldAddAtomic(EeCtx* c);
void RpWorldRemoveAtomic(EeCtx* c);
void RpAtomicGetWorld(EeCtx* c);
void RpWorldAddLight(EeCtx* c);
void RpWorldRemoveLight(EeCtx* c);
void RpLightGetWorld(EeCtx* c);
void RpWorldAddClump(EeCtx* c);
void RpWorldRemoveClump(EeCtx* c);
void RpClumpGetWorld(EeCtx* c);
void RpWorldAddCamera(EeCtx* c);
void RpWorldRemoveCamera(EeCtx* c);
void RwCameraGetWorld(EeCtx* c);
void _rpCameraWorldSync(EeCtx* c);
void _rpCameraWorldBeginUpdate(EeCtx* c);
void _rpCameraWorldEndUpdate(EeCtx* c);
void _rpCameraBuildFrustumSectors(EeCtx* c);
void RpWorldSectorForAllAtomics(EeCtx* c);
void RpWorldSectorForAllCollisionAtomics(EeCtx* c);
void RpWorldSectorForAllLights(EeCtx* c);
void RpAtomicForAllWorldSectors(EeCtx* c);
void RpLightForAllWorldSectors(EeCtx* c);

void _rpWorldObjRegisterExtensions(EeCtx* c);
void _rpWorldObjModuleOpen(EeCtx* c);
void _rpWorldObjModuleClose(EeCtx* c);
void RwCameraForAllSectorsInFrustum(EeCtx* c);
void RwCameraForAllClumpsInFrustum(EeCtx* c);
void RwCameraForAllAtomicsInFrustum(EeCtx* c);

void RpUserDataPluginAttach(EeCtx* c);
void RpUserDataGetFormatSize(EeCtx* c);
void _rpUserDataExtAddArray(EeCtx* c);
void RpUserDataArrayGetName(EeCtx* c);
void RpUserDataArrayGetInt(EeCtx* c);
void RpUserDataArrayGetReal(EeCtx* c);
void RpUserDataArrayGetString(EeCtx* c);
void RpUserDataArraySetString(EeCtx* c);
void RpUserDataArraySetInt(EeCtx* c);
void RpUserDataArraySetReal(EeCtx* c);
void RpUserDataArrayGetFormat(EeCtx* c);
void RpUserDataArrayGetNumElements(EeCtx* c);
void RwFrameAddUserDataArray(EeCtx* c);
void RwFrameRemoveUserDataArray(EeCtx* c);
void RwFrameGetUserDataArray(EeCtx* c);
void RwFrameGetUserDataArrayCount(EeCtx* c);
void _rpUserDataObjectConstruct(EeCtx* c);
void _rpUserDataObjectDestruct(EeCtx* c);
void _rpUserDataObjectCopy(EeCtx* c);
void _rpUserDataObjectStreamRead(EeCtx* c);
void _rpUserDataObjectStreamWrite(EeCtx* c);
void _rpUserDataObjectStreamGetSize(EeCtx* c);
