#include "support/game/main/boot/boot_exe_pipeline.h"

#include <stdexcept>

#include "game/main/rw/ps2all/ps2all.h"
#include "support/game/main/boot/boot_disc.h"
#include "support/runtime/dma/vu_asm.h"

namespace {

// The executable's bytes, written at guest addresses.
struct Image {
    std::string& b;
    void byte(u32 at, u8 v) {
        if (at < BOOT_EXE_BASE || at - BOOT_EXE_BASE >= b.size())
            throw std::logic_error("pipeline data outside the executable");
        b[at - BOOT_EXE_BASE] = (char)v;
    }
    void word(u32 at, u32 v) {
        for (u32 i = 0; i < 4; i++) byte(at + i, (u8)(v >> (8 * i)));
    }
    void bytes(u32 at, std::initializer_list<u8> v) {
        for (u8 x : v) byte(at++, x);
    }
};

u32 float_word(float f) { return vasm::fbits(f); }

// The templates the pre-built pipes are made from (the engine start's pipe
// rows): the platform material pipe, and the atomic and world-sector object
// pipes that group their meshes with it.
constexpr u32 MAT_TEMPLATE = 0x28C9D0, ATOMIC_TEMPLATE = 0x28CA58, SECTOR_TEMPLATE = 0x28CA70;
// The standard mesh callbacks by kind 1 to 5: the instance test, the
// resource-entry allocator, the instance dispatch, the bridge, the post-mesh.
constexpr u32 MESH_CALLBACKS[5] = {addr_of::RpMeshPS2AllMeshInstanceTestCallBack,
                                   addr_of::RpMeshPS2AllResEntryAllocCallBack, addr_of::RpMeshPS2AllInstanceCallBack,
                                   addr_of::RpMeshPS2AllBridgeCallBack, addr_of::RpMeshPS2AllPostMeshCallBack};
// The bridge picks a code block by a 3-bit index of the transform type.
constexpr u32 CODE_ENTRIES = 8;

// The DMA chain that uploads a microprogram at VU1 address 0, the form the
// bridge CALLs: a CNT with the MPG, the pairs, and RET.
void microcode_chain(Image& e, u32 at, std::vector<u64> p) {
    if (p.size() % 2) p.push_back(vasm::pair(vasm::UNOP, vasm::LNOP));
    if (p.size() > 255) throw std::logic_error("the pipeline program is too long for one MPG");
    e.word(at, 0x10000000u | (u32)(p.size() / 2)), e.word(at + 4, 0), e.word(at + 8, 0);
    e.word(at + 12, 0x4A000000u | (u32)p.size() << 16);
    for (size_t i = 0; i < p.size(); i++)
        e.word(at + 16 + 8 * (u32)i, (u32)p[i]), e.word(at + 20 + 8 * (u32)i, (u32)(p[i] >> 32));
    const u32 end = at + 16 + 8 * (u32)p.size();
    if (end + 16 > 0x3B5000) throw std::logic_error("the pipeline program overruns its room");
    e.word(end, 0x60000000u), e.word(end + 4, 0), e.word(end + 8, 0), e.word(end + 12, 0);
}

// The instancers' vertex walks: the plain set reads the index array in
// order (an unindexed mesh counts from 0); the fan set walks the hub, i + 1
// and i + 2 from counter 1. {unindexed index, plain {next, start, A, B,
// step}, fan {next, start, A[3], B[3], step[3]}}.
void walk_table(Image& e, u32 t) {
    e.bytes(t, {0, 0, 0, 0, 31, 0, 1});
    e.bytes(t + 7, {0x09, 1, 31, 31, 31, 31, 0, 0, 0, 1, 0});
}

}  // namespace

std::vector<u64> boot_pipeline_program() {
    using namespace vasm;
    auto L = [](u32 lower) { return pair(UNOP, lower); };
    auto Up = [](u32 upper) { return pair(upper, LNOP); };
    const u32 XYZW = D("xyzw"), XY = D("xy"), XYZ = D("xyz"), Z = D("z"), W = D("w");
    std::vector<u64> p = {
        L(XTOP(1)), L(XITOP(2)),
        // The matrix rows, the screen's extent and Z terms, its centre, the
        // GIF tag and the material colour.
        L(LQ(XYZW, 1, 0, 1008)), L(LQ(XYZW, 2, 0, 1009)), L(LQ(XYZW, 3, 0, 1010)), L(LQ(XYZW, 4, 0, 1011)),
        L(LQ(XYZW, 5, 0, 1015)), L(LQ(XYZW, 6, 0, 1016)), L(LQ(XYZW, 7, 0, 1017)), L(LQ(XYZW, 9, 0, 1018)),
        L(LQ(XYZW, 8, 0, 1019)),
        // vf14: the screen's corner, the centre less half the extent.
        pair(UNOP | IBIT, fbits(0.5f)),
        Up(U("MULi", XY, 13, 5)),
        Up(U("SUB", XY, 14, 7, 13)),
        // The colour as integers; vf19 the ST quadword {0, 0, 1}.
        Up(U("FTOI0", XYZW, 0, 8, 8)),
        Up(U("SUB", XY, 19, 0, 0)),
        Up(U("ADDw", D("zw"), 19, 0, 0)),
        // vi8: the w lane's sign and zero bits of the MAC flags.
        L(IADDIU(8, 0, 0x11)),
        // The output buffer of this input buffer.
        L(IADDIU(3, 0, BOOT_PIPELINE_OUT_A)),
    };
    p.push_back(L(IBEQ(1, 0, 2)));
    p.push_back(L(LNOP));
    p.push_back(L(IADDIU(3, 0, BOOT_PIPELINE_OUT_B)));
    // The tag: the mesh's, NLOOP the vertex count, EOP.
    p.push_back(L(SQ(XYZW, 9, 3, 0)));
    p.push_back(L(IADDIU(6, 0, 0x4000)));
    p.push_back(L(IADD(6, 6, 6)));
    p.push_back(L(IADD(6, 6, 2)));
    p.push_back(L(ISW(D("x"), 6, 3, 0)));
    p.push_back(L(IADDIU(4, 3, 1)));
    p.push_back(L(IADDIU(5, 2, 0)));
    const size_t skip = p.size();
    p.push_back(0);  // to the kick when the batch is empty
    p.push_back(L(LNOP));
    const size_t vertex = p.size();
    p.push_back(L(LQ(XYZ, 10, 1, 0)));
    p.push_back(Up(U("MULAx", XYZW, 0, 1, 10)));
    p.push_back(Up(U("MADDAy", XYZW, 0, 2, 10)));
    p.push_back(Up(U("MADDAz", XYZW, 0, 3, 10)));
    p.push_back(Up(U("MADDw", XYZW, 11, 4, 0)));  // {X, Y, Z, Z}
    p.push_back(Up(U("MUL", W, 17, 11, 0)));      // the depth's flags
    p.push_back(L(DIV(0, 3, 11, 3)));             // Q = 1 / depth
    p.push_back(L(WAITQ()));
    p.push_back(L(IADDIU(9, 0, 0)));
    p.push_back(L(FMAND(7, 8)));
    p.push_back(Up(U("MULq", XYZ, 12, 11)));
    p.push_back(Up(U("MULq", Z, 15, 5)));         // Z scale / depth
    p.push_back(Up(U("MUL", XY, 12, 12, 5)));
    p.push_back(Up(U("ADD", XY, 12, 12, 14)));
    p.push_back(Up(U("ADD", Z, 12, 15, 6)));      // + Z shift
    p.push_back(Up(U("FTOI4", XYZ, 0, 12, 12)));
    // At or behind the eye: the ADC bit.
    p.push_back(L(IBEQ(7, 0, 2)));
    p.push_back(L(LNOP));
    p.push_back(L(IADDIU(9, 0, 0x4000)));
    p.push_back(L(IADD(9, 9, 9)));
    p.push_back(L(SQ(XYZW, 19, 4, 0)));
    p.push_back(L(SQ(XYZW, 8, 4, 1)));
    p.push_back(L(SQ(XYZ, 12, 4, 2)));
    p.push_back(L(ISW(W, 9, 4, 2)));
    p.push_back(L(IADDIU(4, 4, 3)));
    p.push_back(L(IADDIU(1, 1, 1)));
    p.push_back(L(ISUBIU(5, 5, 1)));
    p.push_back(L(IBNE(5, 0, (s32)vertex - (s32)p.size() - 1)));
    p.push_back(L(LNOP));
    p[skip] = L(IBEQ(5, 0, (s32)p.size() - (s32)skip - 1));
    p.push_back(L(XGKICK(3)));
    p.push_back(pair(UNOP | EBIT, LNOP));
    p.push_back(L(LNOP));
    // A batch continued with MSCNT starts again from the top.
    p.push_back(L(B(-(s32)p.size() - 1)));
    p.push_back(L(LNOP));
    return p;
}

void boot_exe_pipeline(std::string& image) {
    Image e{image};
    // The object pipes' set-up callbacks (no finalize); the registry fills
    // in the material pipe they group their meshes with.
    e.word(SECTOR_TEMPLATE + 8, addr_of::RpWorldSectorPS2AllObjectSetupCallBack);
    e.word(ATOMIC_TEMPLATE + 8, addr_of::RpAtomicPS2AllObjectSetupCallBack);
    // The material pipe: its five mesh callbacks and its code array, every
    // transform type's entry the one program.
    for (u32 k = 0; k < 5; k++) e.word(MAT_TEMPLATE + 112 + 4 * k, MESH_CALLBACKS[k]);
    // Its one cluster, the positions as four words a vertex (V4-32), in the
    // slot the instancers fill with {x, y, z, 0}: slot 0 is their packed
    // three-word form, which a V4-32 unpack would read askew.
    e.word(MAT_TEMPLATE + 12, 1);
    e.word(MAT_TEMPLATE + 108, BOOT_PIPELINE_CODE_ARRAY);
    const u32 array = BOOT_PIPELINE_CODE_ARRAY + 8;
    e.word(BOOT_PIPELINE_CODE_ARRAY, array), e.word(BOOT_PIPELINE_CODE_ARRAY + 4, CODE_ENTRIES);
    for (u32 i = 0; i < CODE_ENTRIES; i++) e.word(array + 4 * i, BOOT_PIPELINE_CODE);
    microcode_chain(e, BOOT_PIPELINE_CODE, boot_pipeline_program());
    // The size builder's and the chain builder's cases by cluster slot.
    const u32 sr[6] = {addr_of::DMADataSizeRecalc + 0x35C, addr_of::DMADataSizeRecalc + 0x3A0,
                       addr_of::DMADataSizeRecalc + 0x3D0, addr_of::DMADataSizeRecalc + 0x40C,
                       addr_of::DMADataSizeRecalc + 0x43C, addr_of::DMADataSizeRecalc + 0x484};
    for (u32 k = 0; k < 6; k++) e.word(ps2allSizeRecalcTable + 4 * k, sr[k]);
    const u32 ft[12] = {
        addr_of::DMADataFillTags + 0x388, addr_of::DMADataFillTags + 0x400, addr_of::DMADataFillTags + 0x468,
        addr_of::DMADataFillTags + 0x4DC, addr_of::DMADataFillTags + 0x544, addr_of::DMADataFillTags + 0x5B0,
        addr_of::DMADataFillTags + 0x6FC, addr_of::DMADataFillTags + 0x6FC, addr_of::DMADataFillTags + 0x6FC,
        addr_of::DMADataFillTags + 0x6FC, addr_of::DMADataFillTags + 0x628, addr_of::DMADataFillTags + 0x68C};
    for (u32 k = 0; k < 12; k++) e.word(ps2allFillTagsTable + 4 * k, ft[k]);
    for (u32 t : {ps2allAtomicWalkTable, ps2allSectorWalkTable, ps2allIm3DWalkTable}) walk_table(e, t);
    // The bridge's scales: an untextured colour as it is, a textured one
    // and alpha to the GS's 0x80 for one, the surface terms as they are;
    // and the colour of a mesh whose material does not modulate: white.
    e.word(ps2allColourScaleUntex.addr, float_word(1.0f));
    e.word(ps2allColourScaleTex.addr, float_word(128.0f / 255.0f));
    e.word(ps2allAlphaScale.addr, float_word(128.0f / 255.0f));
    e.word(ps2allSurfaceScale.addr, float_word(1.0f));
    e.word(ps2allDefaultColour.addr, 0xFFFFFFFFu);
}
