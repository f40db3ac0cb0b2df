/*
 * Builds a fixed list of VU microprograms, each a vector of 64-bit pairs with an upper instruction
 * in the high word and a lower one in the low word. Short programs written by hand each aim at one
 * situation, such as flag timing, delay slots or results still on their way, and 300 seeded random
 * ones follow them. The list is built once, on first use, and handed out by reference; a separate
 * function lays a single program into an image of 2048 pairs. Throughout, branch offsets count
 * from the pair after the branch, while register jumps take absolute pair numbers, so a program
 * that jumps depends on where it is placed.
 */
#include "corpus.h"

#include <random>

#include "support/runtime/dma/vu_asm.h"

using namespace vasm;

namespace {

u64 P(u32 u, u32 l) { return pair(u, l); }
u64 L(u32 l) { return pair(UNOP, l); }
// The E bit stops the program only after one more pair has run, so the marked pair needs a
// harmless pair behind it. Without the second NOP the VU would run whatever lies next in memory.
void end(std::vector<u64>& p) {
    p.push_back(P(UNOP | EBIT, LNOP));
    p.push_back(P(UNOP, LNOP));
}
// Takes the body without its ending and adds the two end pairs itself. Both position fields get
// the same value, at, counted in pairs.
VuCorpusProg prog(const char* name, std::vector<u64> p, u32 at = 0, bool add_end = true) {
    if (add_end) end(p);
    return VuCorpusProg{name, at, at, std::move(p), true};
}

// Vertices through the matrix vf1..vf4, divided by w, to fixed point.
std::vector<u64> transform(bool kick, u32 count = 4) {
    // VI01 counts vertices, VI02 reads from 0x10 and VI03 writes from 0x100. count must be at
    // least 1, since the loop decrements before it tests, and at most 240, or the inputs run into
    // the output area. The IBNE is pair 11, so -9 leads to 11 + 1 - 9 = 3, the LQI; adding or
    // removing a pair inside the loop changes that offset. The SQI sits in the delay slot and so
    // stores on each pass, the last included.
    std::vector<u64> p = {
        L(IADDIU(1, 0, count)), L(IADDIU(2, 0, 0x10)), L(IADDIU(3, 0, 0x100)),
        L(LQI(15, 5, 2)),                                   // 3: loop
        P(U("MULAx", 15, 0, 1, 5), LNOP),
        P(U("MADDAy", 15, 0, 2, 5), LNOP),
        P(U("MADDAz", 15, 0, 3, 5), LNOP),
        P(U("MADDw", 15, 6, 4, 5), ISUBIU(1, 1, 1)),
        P(UNOP, DIV(0, 3, 6, 3)),
        P(UNOP, WAITQ()),
        P(U("MULq", D("xyz"), 6, 6), LNOP),
        P(U("FTOI4", 15, 0, 6, 7), IBNE(1, 0, -9)),
        L(SQI(15, 7, 3)),
    };
    // VI03 has moved past the last stored vertex by now, so the kick loads the start of the output
    // area into a fresh register.
    if (kick) {
        p.push_back(L(IADDIU(4, 0, 0x100)));
        p.push_back(L(XGKICK(4)));
    }
    return p;
}

// Pair numbers in the comments below count from 0 within each program. Most names state the case
// under test, and inserting a pair shifts both the branch targets and the distances to flag, Q and
// P results that the case depends on.
std::vector<VuCorpusProg> hand() {
    std::vector<VuCorpusProg> c;
    c.push_back(prog("transform", transform(false)));
    c.push_back(prog("transform and kick", transform(true), 100));
    c.push_back(prog("transform of 64 vertices", transform(false, 64), 300));
    // FCAND leaves its verdict in VI01, which the IBNE tests. The IBNE is pair 5, so offset 2
    // leads to pair 8: VI02 in the delay slot is set either way, VI03 only when the branch is not
    // taken, and VI04 on both paths.
    c.push_back(prog("clip and branch on the judgement",
                     {P(U("CLIP", 15, 0, 5, 6), LNOP), L(LNOP), L(LNOP), L(LNOP), L(FCAND(0x3F)),
                      L(IBNE(1, 0, 2)), L(IADDIU(2, 0, 1)), L(IADDIU(3, 0, 1)), L(IADDIU(4, 0, 1)),
                      P(U("CLIP", 15, 0, 7, 8), FCGET(5)), L(FCEQ(0)), L(FCOR(0xFFF000)), L(FCGET(6))}));
    // The distances are exact: FMAND in pair 4 sees the flags of the SUB in pair 0, and FMAND in
    // pair 5 those of the ADD in pair 1. VI06 is loaded beside the SUB so that the mask is ready
    // by then.
    c.push_back(prog("MAC reader four pairs on",
                     {P(U("SUB", D("xz"), 3, 1, 2), IADDIU(6, 0, 0xFF)), P(U("ADD", D("y"), 4, 1, 1), LNOP), L(LNOP),
                      L(LNOP), L(FMAND(5, 6)), L(FMAND(7, 6)), L(FSAND(8, 0x3)), L(FMOR(9, 6)), L(FMEQ(10, 6))}));
    c.push_back(prog("FSEQ makes every flag live",
                     {P(U("MUL", 15, 3, 1, 2), LNOP), P(U("ADD", 15, 4, 3, 3), LNOP), P(U("SUB", 15, 5, 4, 4), LNOP),
                      L(FSEQ(2, 0x41)), L(LNOP), L(FSEQ(3, 0xC3))}));
    c.push_back(prog("FSSET and FCSET publish the current flags",
                     {P(U("SUB", 15, 3, 1, 1), LNOP), P(UNOP, FSSET(0xFC0)), L(FSAND(2, 0xFFF)), L(FMAND(3, 0)),
                      P(U("CLIP", 15, 0, 1, 2), FCSET(0x123)), L(FCGET(4)), L(FMOR(5, 0))}));
    // The readers stand two and three pairs after the SUB, too close for the four-pair rule to
    // link them to it, and the later ADD replaces its flags. Only the FSSET in between gives the
    // SUB's flags a reader.
    c.push_back(prog("FSSET makes a result visible that the four-pair rule would call dead",
                     {P(U("SUB", D("xy"), 3, 1, 2), LNOP), P(UNOP, FSSET(0x40)), L(FMAND(2, 0)), L(FMOR(3, 0)),
                      P(U("ADD", 15, 4, 1, 1), LNOP), L(LNOP), L(LNOP), L(LNOP), L(LNOP)}));
    c.push_back(prog("FCSET makes a result visible that the four-pair rule would call dead",
                     {P(U("MUL", D("zw"), 3, 1, 2), LNOP), P(UNOP, FCSET(0x40)), L(FSOR(2, 0)), L(FMOR(3, 0)),
                      P(U("ADD", 15, 4, 1, 1), LNOP), L(LNOP), L(LNOP), L(LNOP), L(LNOP)}));
    c.push_back(prog("sticky bits without readers",
                     {P(U("SUB", 15, 3, 1, 1), LNOP), P(U("MUL", 15, 4, 2, 2), LNOP), P(U("ADD", D("x"), 5, 2, 0), LNOP),
                      P(U("MAX", 15, 6, 1, 2), LNOP)}));
    // The SUB in pair 1 publishes its flags for pair 5, exactly where the first FMAND reads. The
    // ADD's flags would show in pair 4 only, where nothing reads them, so they can be dropped
    // without a visible change.
    c.push_back(prog("dead flags overwritten before any reader",
                     {P(U("ADD", 15, 3, 1, 2), LNOP), P(U("SUB", 15, 4, 1, 1), LNOP), L(LNOP), L(LNOP), L(LNOP),
                      L(FMAND(2, 0)), L(LNOP), L(FMAND(3, 0))}));
    c.push_back(prog("cross products",
                     {P(U("OPMULA", 15, 0, 1, 2), LNOP), P(U("OPMSUB", 15, 3, 2, 1), LNOP),
                      P(U("OPMULA", 15, 0, 3, 3), LNOP), P(U("OPMSUB", D("xw"), 4, 1, 3), LNOP)}));
    c.push_back(prog("integer conversions",
                     {P(U("FTOI0", 15, 0, 1, 3), LNOP), P(U("FTOI4", 15, 0, 2, 4), LNOP), P(U("FTOI12", D("xy"), 0, 3, 5), LNOP),
                      P(U("FTOI15", 15, 0, 4, 6), LNOP), P(U("ITOF0", 15, 0, 3, 7), LNOP), P(U("ITOF4", 15, 0, 4, 8), LNOP),
                      P(U("ITOF12", D("zw"), 0, 5, 9), LNOP), P(U("ITOF15", 15, 0, 6, 10), LNOP)}));
    c.push_back(prog("I register, ABS, MAX, MINI",
                     {P(U("MAXi", 15, 3, 1) | IBIT, fbits(2.5f)), P(U("MINIi", 15, 4, 1), LNOP),
                      P(U("ABS", D("xyz"), 0, 1, 5), LNOP), P(U("MAXy", 15, 6, 1, 2), LNOP),
                      P(U("MINI", 15, 7, 1, 2), LNOP), P(U("MULi", 15, 8, 2) | IBIT, fbits(-0.0f)),
                      P(U("ADDi", 15, 9, 8), LNOP), P(U("SUBAi", 15, 0, 9), LNOP), P(U("MSUBi", 15, 10, 9), LNOP)}));
    c.push_back(prog("random register through the lower step",
                     {L(RINIT(1, 0)), L(RNEXT(15, 3)), L(RNEXT(D("y"), 4)), L(RXOR(2, 1)), L(RGET(D("zw"), 5)),
                      P(U("ADD", 15, 6, 3, 4), RNEXT(D("x"), 6))}));
    c.push_back(prog("elementary functions through the lower step",
                     {L(PFN(116, 1)), L(WAITP()), L(MFP(D("x"), 3)), L(PFN(117, 2)), L(PFN(124, 1, 1)),
                      L(LNOP), L(MFP(D("y"), 3)), L(WAITP()), L(MFP(D("z"), 3)), L(PFN(125, 2, 2)), L(PFN(126, 1, 3)),
                      L(WAITP()), L(MFP(D("w"), 3))}));
    {
        std::vector<u64> p = {L(PFN(112, 1)), L(PFN(118, 2))};
        // Each MFP writes its own register, vf3 to vf16, so the final state records what P held at
        // every distance from the two starts. The second run below uses lane z of vf3 to vf12,
        // which leaves these x and y results intact.
        for (int k = 0; k < 14; k++) p.push_back(L(MFP(k & 1 ? D("x") : D("y"), (u32)(3 + k))));
        p.push_back(L(PFN(113, 1)));
        p.push_back(L(PFN(114, 2)));
        p.push_back(L(PFN(115, 3)));
        p.push_back(L(PFN(120, 1, 1)));
        p.push_back(L(PFN(121, 2, 2)));
        p.push_back(L(PFN(122, 3, 3)));
        for (int k = 0; k < 10; k++) p.push_back(L(MFP(D("z"), (u32)(3 + k))));
        c.push_back(prog("P results over time", p));
    }
    {
        std::vector<u64> p = {L(DIV(1, 0, 2, 1))};
        // Reads Q once per pair after the start, each time into a new register, so the pair at
        // which the quotient arrives shows in the final state. The DIV takes 7 cycles, and eight
        // readers cover the last old value and the first new ones. vf0.x is 0, so the ADDq stores
        // Q itself.
        for (int k = 1; k <= 8; k++) p.push_back(P(U("ADDq", D("x"), (u32)(10 + k), 0), LNOP));
        p.push_back(L(SQRT(3, 2)));
        for (int k = 1; k <= 8; k++) p.push_back(P(U("MULq", D("y"), (u32)(10 + k), 1), LNOP));
        p.push_back(L(RSQRT(1, 1, 2, 2)));
        // RSQRT takes 13 cycles rather than 7, hence fourteen readers. The three loops reuse
        // registers from vf11 up but write lanes x, y and z, so none destroys the record of
        // another.
        for (int k = 1; k <= 14; k++) p.push_back(P(U("SUBq", D("z"), (u32)(10 + k), 1), LNOP));
        c.push_back(prog("Q results over time", p));
    }
    {
        // NaN lanes of both signs (FTOI of a huge value and MFIR of 0xFFFF
        // give their bits) summed by every summing P instruction: the sign
        // of a host NaN sum must not depend on how the sum was compiled.
        std::vector<u64> p = {
            P(UNOP | IBIT, fbits(3.0e38f)),
            P(U("ADDi", 15, 3, 0), ISUBIU(5, 0, 1)),
            P(U("FTOI0", D("xz"), 0, 3, 4), MFIR(D("yw"), 4, 5)),
            P(U("FTOI0", D("yw"), 0, 3, 7), MFIR(D("xz"), 7, 5)),
        };
        // Five codes times two sources fill lane x of vf8 to vf17, one register per result. vf4
        // and vf7 take the FTOI and MFIR lanes in swapped places, so each sum meets the two kinds
        // in both orders. The WAITP makes each MFP read the sum just started.
        u32 out = 8;
        for (u32 code : {112u, 113u, 114u, 115u, 118u})
            for (u32 src : {4u, 7u}) {
                p.push_back(L(PFN(code, src)));
                p.push_back(L(WAITP()));
                p.push_back(L(MFP(D("x"), out++)));
            }
        c.push_back(prog("P sums of NaN lanes", p));
    }
    c.push_back(prog("WAITQ, and WAITQ with nothing on its way",
                     {L(WAITQ()), L(DIV(1, 1, 2, 2)), P(U("MADDq", 15, 3, 1), WAITQ()), P(U("MSUBq", 15, 4, 1), LNOP)}));
    c.push_back(prog("an upper reader of Q alone", {P(U("MULq", 15, 3, 1), LNOP), P(U("ADDAq", 15, 0, 3), LNOP),
                                                   P(U("MADDAq", 15, 0, 1), LNOP), P(U("MSUBAq", 15, 0, 2), LNOP),
                                                   P(U("SUBAq", 15, 0, 2), LNOP), P(U("MULAq", 15, 0, 2), LNOP),
                                                   P(U("MADD", 15, 5, 1, 2), LNOP)}));
    // The subroutine starts at pair 10, the number loaded into VI14, and the LNOPs after the early
    // end pad up to it. VI15 receives pair 3, the one after the delay slot, so JR returns there
    // and the program stops at pair 5.
    c.push_back(prog("JALR into a subroutine and JR back",
                     {L(IADDIU(14, 0, 10)), L(JALR(15, 14)), L(IADDIU(2, 2, 1)), L(IADDIU(3, 0, 3)), L(LNOP),
                      P(UNOP | EBIT, LNOP), L(LNOP), L(LNOP), L(LNOP), L(LNOP),
                      L(IADDIU(4, 0, 4)), L(JR(15)), L(IADDIU(5, 0, 5))}));
    // In running order the delay slot and pairs 10 to 14 follow the DIV and JALR, so the quotient
    // falls due while the subroutine runs. The w lane, read in the JR's delay slot seven steps
    // after the DIV, is the first to get it; x, y and z still see the old Q.
    c.push_back(prog("a division on its way through a jump and back",
                     {L(IADDIU(14, 0, 10)), L(DIV(1, 0, 2, 0)), L(JALR(15, 14)), L(LNOP),
                      P(U("ADDq", D("x"), 5, 0), LNOP), P(U("ADDq", D("y"), 5, 0), LNOP), P(UNOP | EBIT, LNOP),
                      L(LNOP), L(LNOP), L(LNOP), P(U("ADDq", D("x"), 3, 0), LNOP), P(U("ADDq", D("y"), 3, 0), LNOP),
                      P(U("ADDq", D("z"), 3, 0), LNOP), L(JR(15)), P(U("ADDq", D("w"), 3, 0), LNOP)}));
    // BAL is relative, unlike JALR: from pair 0, offset 5 leads to pair 6. The link is pair 2,
    // after the delay slot.
    c.push_back(prog("BAL into a subroutine and JR back",
                     {L(BAL(15, 5)), L(IADDIU(2, 0, 2)), L(IADDIU(3, 0, 3)), P(UNOP | EBIT, LNOP), L(LNOP), L(LNOP),
                      L(LNOP), P(U("ADD", 15, 4, 1, 1), IADDIU(4, 0, 4)), L(JR(15)), L(IADDIU(5, 0, 5))}));
    // The first B aims at pair 1 + 1 + 4 = 6 and the second, in its delay slot, at 2 + 1 + 6 = 9.
    // Every IADDIU loads a different register, so the final registers show exactly which pairs
    // ran.
    c.push_back(prog("a branch in a delay slot",
                     {L(IADDIU(1, 0, 1)), L(B(4)), L(B(6)), L(IADDIU(2, 0, 2)), L(IADDIU(3, 0, 3)), L(LNOP),
                      L(IADDIU(4, 0, 4)), L(IADDIU(5, 0, 5)), L(IADDIU(6, 0, 6)), L(IADDIU(7, 0, 7)),
                      L(IADDIU(8, 0, 8))}));
    c.push_back(prog("an end whose pair branches",
                     {L(IADDIU(1, 0, 1)), P(UNOP | EBIT, B(3)), L(IADDIU(2, 0, 2)), L(IADDIU(3, 0, 3)), L(LNOP),
                      L(IADDIU(4, 0, 4))}));
    // IBEQ compares VI00 with itself and is therefore taken, towards pair 5. The E bit in its
    // delay slot leaves just one more pair to run, and VI03 or VI04 tells which one it was.
    c.push_back(prog("an end in a delay slot",
                     {L(IADDIU(1, 0, 1)), L(IBEQ(0, 0, 3)), P(UNOP | EBIT, IADDIU(2, 0, 2)), L(IADDIU(3, 0, 3)),
                      L(LNOP), L(IADDIU(4, 0, 4)), L(IADDIU(5, 0, 5))}));
    // Placed at 2044, pairs 0 to 3 fill 2044 to 2047 and pair 4 wraps to address 0. The FMAND
    // there reads the flags of the ADD four pairs earlier, so flag tracking has to survive the
    // wrap as well.
    c.push_back(prog("across pair 2047",
                     {P(U("ADD", 15, 3, 1, 2), IADDIU(1, 0, 1)), L(IADDIU(2, 0, 2)), L(LNOP), L(IADDIU(3, 0, 3)),
                      P(U("SUB", 15, 4, 1, 2), FMAND(4, 1)), L(LNOP), L(IADDIU(5, 0, 5)), L(IADDIU(6, 0, 6))},
                     2044));
    {
        // Leaves through JR to a pair outside its reach; the interpreter runs
        // the rest (no flag readers on either side).
        std::vector<u64> p = {L(IADDIU(2, 0, 200)), L(IADDIU(14, 2, 0)), L(JR(14)), L(IADDIU(3, 0, 3))};
        // VI14 is copied from VI02 instead of being loaded from VI00, so the JR target is not a
        // constant in the IADDIU that sets it, unlike in the program with the named entry. The
        // filler puts the ADD at exactly pair 200.
        end(p);
        while (p.size() < 200) p.push_back(P(UNOP | EBIT, LNOP));
        p.push_back(P(U("ADD", 15, 5, 1, 1), IADDIU(6, 0, 6)));
        end(p);
        // Built directly because both endings are already in place; prog() would append a third.
        c.push_back(VuCorpusProg{"leaves to an interpreted pair", 0, 0, p, true});
    }
    c.push_back(prog("counting loop with a division inside",
                     {L(IADDIU(1, 0, 5)), P(U("ADDw", D("x"), 3, 3, 0), DIV(0, 3, 3, 0)), L(ISUBIU(1, 1, 1)),
                      P(U("MULq", D("y"), 3, 3), IBNE(1, 0, -3)), P(U("ADDq", D("z"), 3, 3), LNOP)}));
    c.push_back(prog("all conditional branches on state",
                     {L(IBEQ(1, 2, 1)), L(IADDIU(3, 3, 1)), L(IBNE(1, 2, 1)), L(IADDIU(3, 3, 2)), L(IBLTZ(4, 1)),
                      L(IADDIU(3, 3, 4)), L(IBGTZ(4, 1)), L(IADDIU(3, 3, 8)), L(IBLEZ(5, 1)), L(IADDIU(3, 3, 16)),
                      L(IBGEZ(5, 1)), L(IADDIU(3, 3, 32)), L(IADDIU(6, 6, 1))}));
    c.push_back(prog("loads and stores",
                     {L(LQ(D("xz"), 3, 1, 5)), L(SQ(D("yw"), 2, 2, -3)), L(ILW(D("z"), 4, 1, 7)), L(ISW(D("xw"), 3, 2, 9)),
                      L(ILWR(D("w"), 5, 2)), L(ISWR(D("y"), 6, 1)), L(LQD(15, 6, 1)), L(SQD(D("x"), 6, 2)),
                      L(LQI(D("yz"), 7, 1)), L(SQI(15, 7, 2)), P(U("ADD", 15, 3, 3, 3), LQ(15, 3, 0, 0x40))}));
    // In the pair with ADD and MOVE both halves write vf6, so the MR32 after it shows which write
    // stands.
    c.push_back(prog("register moves",
                     {L(MFIR(D("xw"), 3, 1)), L(MTIR(2, 1, 3)), L(MR32(15, 4, 1)), L(MOVE(D("yz"), 5, 1)),
                      P(U("ADD", 15, 6, 4, 5), MOVE(15, 6, 5)), L(MR32(D("x"), 7, 6))}));
    c.push_back(prog("integer arithmetic",
                     {L(IADD(3, 1, 2)), L(ISUB(4, 1, 2)), L(IAND(5, 1, 2)), L(IOR(6, 1, 2)), L(IADDI(7, 1, -7)),
                      L(IADDI(8, 1, 15)), L(ISUBIU(9, 1, 0x7FFF)), L(IADDIU(10, 1, 0x7FFF)), L(IADD(0, 1, 2))}));
    c.push_back(prog("top registers", {L(XTOP(1)), L(XITOP(2)), L(IADD(3, 1, 2))}));
    c.push_back(prog("an undefined lower code", {L(LEXT(70, 15, 3, 1)), P(U("ADD", 15, 3, 1, 1), LEXT(127))}));
    c.push_back(prog("clamping in chains",
                     {P(U("MUL", 15, 3, 1, 1), LNOP), P(U("MUL", 15, 3, 3, 3), LNOP), P(U("MADDA", 15, 0, 3, 3), LNOP),
                      P(U("MSUBA", 15, 0, 3, 3), LNOP), P(U("MSUB", 15, 4, 3, 3), LNOP), P(U("ADDA", 15, 0, 4, 4), LNOP),
                      P(U("SUBA", 15, 0, 4, 3), LNOP), P(U("MULA", 15, 0, 4, 3), LNOP), P(U("MADD", 15, 5, 4, 4), LNOP)}));
    c.push_back(prog("a JR to a named entry inside the program",
                     {L(IADDIU(14, 0, 6)), L(JR(14)), L(IADDIU(2, 0, 2)), L(IADDIU(3, 0, 3)), P(UNOP | EBIT, LNOP), L(LNOP),
                      P(U("SUB", 15, 4, 1, 2), IADDIU(4, 0, 4)), L(FMAND(5, 0)), L(IADDIU(5, 5, 5))}));
    {
        std::vector<u64> p = {L(IADDIU(1, 0, 1000)), P(U("ADD", 15, 3, 3, 1), ISUBIU(1, 1, 1)), L(LNOP),
                              L(IBNE(1, 0, -3)), P(U("MUL", 15, 4, 3, 2), LNOP)};
        c.push_back(prog("a long backward loop", p));
    }
    {
        // Never ends: stopped by the guard.
        VuCorpusProg inf = prog("endless backward IBNE", {L(IADDIU(1, 0, 1)), L(IBNE(1, 0, -1)), L(LNOP)});
        // The IBNE branches to itself, 1 + 1 - 1 = 1, and VI01 never changes. This is the one
        // program that clears diff.
        inf.diff = false;
        c.push_back(inf);
    }
    return c;
}

// ---- Random terminating programs -------------------------------------------

struct Rand {
    // The draws depend only on the seed and on the order in which they are made, so adding,
    // removing or moving one changes everything generated after it. n must not be 0, as it is the
    // divisor.
    std::mt19937 g;
    explicit Rand(u32 seed) : g(seed) {}
    u32 operator()(u32 n) { return (u32)(g() % n); }
};

u32 random_upper(Rand& r) {
    // NOP, ADD and MUL are listed twice and so come up twice as often as the rest.
    static const char* ms[] = {
        "ADDx", "SUBy", "MADDz", "MSUBw", "MAXx", "MINIy", "MULz", "MULq", "MAXi", "MULi", "MINIi", "ADDq", "MADDq",
        "ADDi", "MADDi", "SUBq", "MSUBq", "SUBi", "MSUBi", "ADD", "MADD", "MUL", "MAX", "SUB", "MSUB", "OPMSUB",
        "MINI", "ADDAx", "SUBAw", "MADDAy", "MSUBAz", "ITOF0", "ITOF4", "ITOF12", "ITOF15", "FTOI0", "FTOI4",
        "FTOI12", "FTOI15", "MULAw", "MULAq", "ABS", "MULAi", "CLIP", "ADDAq", "MADDAq", "ADDAi", "MADDAi", "SUBAq",
        "MSUBAq", "SUBAi", "MSUBAi", "ADDA", "MADDA", "MULA", "SUBA", "MSUBA", "OPMULA", "NOP", "NOP", "ADD", "MUL"};
    const char* m = ms[r(sizeof ms / sizeof ms[0])];
    return U(m, r(16), r(32), r(32), r(32));
}

u32 vi_w(Rand& r) { return 1 + r(14); }  // never VI15, kept for jumps
u32 vi_r(Rand& r) { return r(16); }

// Makes the lower word for pair i of a body of n pairs. The common operands are drawn before the
// choice, so every case uses up at least those draws. Cases 23 to 39 fall to the default, which
// makes 17 of 40 words LNOP and leaves room for results to arrive.
u32 random_lower(Rand& r, u32 i, u32 n) {
    u32 dest = r(16), ft = r(32), fs = r(32);
    s32 imm = (s32)r(2048) - 1024;
    // i stays below n, so the range is never empty. Offsets are never negative, which keeps these
    // branches from forming a loop, and the farthest target, n, is the first end pair.
    auto fwd = [&]() { return (s32)r(n - i); };  // target i + 1 .. n
    switch (r(40)) {
    case 0: return LQ(dest, ft, vi_r(r), imm);
    case 1: return SQ(dest, fs, vi_r(r), imm);
    case 2: return ILW(dest, vi_w(r), vi_r(r), imm);
    case 3: return ISW(dest, vi_r(r), vi_r(r), imm);
    case 4: return r(2) ? IADDIU(vi_w(r), vi_r(r), r(0x8000)) : ISUBIU(vi_w(r), vi_r(r), r(0x8000));
    case 5: { u32 k = r(4); u32 v = r(1 << 24); return k == 0 ? FCEQ(v) : k == 1 ? FCSET(v) : k == 2 ? FCAND(v) : FCOR(v); }
    case 6: { u32 k = r(8); u32 v = r(4096);
        return k == 0 ? FSEQ(vi_w(r), v) : k == 1 ? FSSET(v) : k < 5 ? FSAND(vi_w(r), v) : FSOR(vi_w(r), v); }
    case 7: { u32 k = r(4); return k == 0 ? FMEQ(vi_w(r), vi_r(r)) : k == 1 ? FMAND(vi_w(r), vi_r(r)) : k == 2 ? FMOR(vi_w(r), vi_r(r)) : FCGET(vi_w(r)); }
    case 8: case 9: {
        // In the last body pair a branch would have the end pair as its delay slot, so none is
        // placed there.
        if (i + 1 >= n) return LNOP;
        switch (r(7)) {
        case 0: return B(fwd());
        case 1: return BAL(vi_w(r), fwd());
        case 2: return IBEQ(vi_r(r), vi_r(r), fwd());
        case 3: return IBNE(vi_r(r), vi_r(r), fwd());
        case 4: return IBLTZ(vi_r(r), fwd());
        case 5: return IBGTZ(vi_r(r), fwd());
        default: return r(2) ? IBLEZ(vi_r(r), fwd()) : IBGEZ(vi_r(r), fwd());
        }
    }
    case 10: { u32 k = r(5); u32 d = vi_w(r), s = vi_r(r), t = vi_r(r);
        return k == 0 ? IADD(d, s, t) : k == 1 ? ISUB(d, s, t) : k == 2 ? IADDI(vi_w(r), s, (s32)r(32) - 16) : k == 3 ? IAND(d, s, t) : IOR(d, s, t); }
    case 11: return r(2) ? MOVE(dest, ft, fs) : MR32(dest, ft, fs);
    case 12: { u32 k = r(4);
        // These four also step their base register, so the base comes from vi_w: a write to VI15
        // would spoil a jump target.
        return k == 0 ? LQI(dest, ft, vi_w(r)) : k == 1 ? SQI(dest, fs, vi_w(r)) : k == 2 ? LQD(dest, ft, vi_w(r)) : SQD(dest, fs, vi_w(r)); }
    case 13: case 14: { u32 k = r(4);
        return k == 0 ? DIV(fs, r(4), ft, r(4)) : k == 1 ? SQRT(ft, r(4)) : k == 2 ? RSQRT(fs, r(4), ft, r(4)) : WAITQ(); }
    case 15: return r(2) ? MTIR(vi_w(r), fs, r(4)) : MFIR(dest, ft, vi_r(r));
    case 16: return r(2) ? ILWR(dest, vi_w(r), vi_r(r)) : ISWR(dest, vi_r(r), vi_r(r));
    case 17: { u32 k = r(4); return k == 0 ? RNEXT(dest, ft) : k == 1 ? RGET(dest, ft) : k == 2 ? RINIT(fs, r(4)) : RXOR(fs, r(4)); }
    case 18: return MFP(dest, ft);
    case 19: return r(2) ? XTOP(vi_w(r)) : XITOP(vi_w(r));
    case 20: return XGKICK(vi_r(r));
    case 21: case 22: {
        static const u32 codes[] = {112, 113, 114, 115, 116, 117, 118, 120, 121, 122, 124, 125, 126, 123, 123};
        u32 c = codes[r(15)];
        return c == 123 ? WAITP() : PFN(c, fs, r(4));
    }
    default: return LNOP;
    }
}

// Body pairs are 0 to n - 1, with n from 8 to 39, and end() then puts the E bit in pair n. Jump
// targets contain at, so the result is only valid at that position.
VuCorpusProg random_prog(u32 seed, u32 at) {
    Rand r(seed);
    u32 n = 8 + r(32);
    std::vector<u64> p;
    for (u32 i = 0; i < n; i++) {
        u32 up = random_upper(r);
        u32 lo;
        // One pair in twelve carries a float for I: half of them special values, including both
        // zeros, a denormal and one near the largest float, and half raw random bits.
        if (r(12) == 0) {
            up |= IBIT;
            static const float specials[] = {1.0f, -2.5f, 0.0f, -0.0f, 1e-40f, 3e38f};
            lo = r(2) ? fbits(specials[r(6)]) : (u32)r.g();
        } else if (r(16) == 0 && i + 3 < n) {
            // A jump through VI15, named by an IADDIU from VI00.
            u32 t = i + 3 + r(n - i - 2);
            // i + 2 is the delay slot, so t starts at i + 3 and reaches n at most. With n = 20 and
            // i = 5, r(13) gives 0 to 12 and t lies in 8 to 20. Load and jump must stay
            // neighbours, since the repairs below expect the load directly before its jump.
            p.push_back(pair(up, IADDIU(15, 0, at + t)));
            p.push_back(pair(UNOP, r(3) ? JR(15) : JALR(vi_w(r), 15)));
            // Two pairs were added, so i advances twice and stays equal to p.size(). The continue
            // also skips the E bit draw, so a program never stops between the load and its jump.
            i++;
            continue;
        } else {
            lo = random_lower(r, i, n);
        }
        // A random E bit may end the program early; the pair after it still runs.
        if (r(48) == 0) up |= EBIT;
        p.push_back(pair(up, lo));
    }
    end(p);
    // A jump landing on another jump through VI15 would jump to itself for
    // ever: such targets go to the end pair instead.
    for (size_t i = 0; i + 1 < p.size(); i++) {
        // Recognises the load by its code and its target VI15, then turns the absolute pair number
        // back into an index: with at = 37, a stored 49 means pair 12. If the word holds a number
        // below at, the subtraction wraps to a huge value, which the size checks reject.
        u32 lw = (u32)p[i];
        if ((lw >> 25) != 0x08 || ((lw >> 16) & 15) != 15) continue;
        u32 t = (lw & 0x7FF) - at;
        u32 tl = t < p.size() ? (u32)p[t] : 0;
        if (t < p.size() && (p[t] >> 63) == 0 && ((tl >> 25) == 0x24 || (tl >> 25) == 0x25))
            p[i] = (p[i] & ~0xFFFFFFFFull) | IADDIU(15, 0, at + n);
    }
    // A branch onto the jump of such a pair would skip its load: it lands
    // on the load instead.
    auto is_jump = [&](size_t t) {
        // A pair with bit 63 set holds a float in its lower word, which may look like a jump by
        // chance, so that bit is tested first.
        u32 tl = (u32)p[t];
        return (p[t] >> 63) == 0 && ((tl >> 25) == 0x24 || (tl >> 25) == 0x25);
    };
    for (size_t i = 0; i < p.size(); i++) {
        u32 lw = (u32)p[i], op = lw >> 25;
        bool br = op == 0x20 || op == 0x21 || op == 0x28 || op == 0x29 || (op >= 0x2C && op <= 0x2F);
        if ((p[i] >> 63) || !br) continue;
        // The shifts sign-extend the 11-bit offset. If the branch in pair 4 has offset 4 it
        // reaches pair 9; when that is a jump, the offset becomes 9 - 2 - 4 = 3 and the branch
        // reaches the load in pair 8.
        size_t t = i + 1 + (size_t)((s32)(lw << 21) >> 21);
        if (t < p.size() && is_jump(t) && t - 1 > i)
            p[i] = (p[i] & ~0x7FFull) | ((t - 2 - i) & 0x7FF);
    }
    return VuCorpusProg{"random " + std::to_string(seed), at, at, p, true};
}

}  // namespace

const std::vector<VuCorpusProg>& vu_corpus() {
    // Built on the first call and kept until the process ends, so references into the list stay
    // valid and no caller pays for it twice.
    static const std::vector<VuCorpusProg> all = [] {
        std::vector<VuCorpusProg> c = hand();
        for (u32 s = 1; s <= 300; s++) {
            // Start positions differ by seed but stay below 1800. A random program has at most 41
            // pairs, so it ends before pair 2048 and its jump targets fit the 11 bits that
            // random_prog reads back.
            c.push_back(random_prog(s, (s * 37) % 1800));
        }
        return c;
    }();
    return all;
}

// Pairs outside the program are zero. The index wraps, as the program placed at 2044 needs: its
// fifth pair goes to 0. A program of more than 2048 pairs would overwrite its own start.
std::vector<u64> vu_corpus_image(const VuCorpusProg& p) {
    std::vector<u64> img(2048, 0);
    for (size_t k = 0; k < p.pairs.size(); k++) img[(p.at + k) % 2048] = p.pairs[k];
    return img;
}
