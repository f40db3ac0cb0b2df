// Cheat codes: the text parser, loading with cheats.txt and cheats_on, and
// the applier on guest RAM.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/host/cheats.h"
#include "support/runtime/ee/guest_fixture.h"
#include "support/tools/tools.h"

namespace {

std::vector<Cheat> parse(const std::string& text) {
    std::vector<Cheat> out;
    cheats_parse(text.data(), text.size(), &out);
    return out;
}

TEST(CheatParse, NamesGroupsAndCodes) {
    // Two name lines, then codes: the first names the group, the second the cheat.
    auto a = parse("Items Codes\nAll items\n20100000 0000FFFF\r\n2010000c 00000001  \n");
    ASSERT_EQ(a.size(), 1u);
    EXPECT_STREQ(a[0].group, "Items");
    EXPECT_STREQ(a[0].name, "All items");
    ASSERT_EQ(a[0].codes.size(), 2u);
    EXPECT_EQ(a[0].codes[1].addr, 0x2010000Cu);
    EXPECT_EQ(a[0].codes[1].value, 1u);

    // The group carries on; comments, titles and empty lines are skipped;
    // " Codes" is kept on a name of six characters or fewer.
    auto b = parse("// note\n\"Title\"\n\nFirst\n00000001 00000002\nSecond\n00000003 00000004\n"
                   " Codes\nThird\n00000005 00000006\n");
    ASSERT_EQ(b.size(), 3u);
    EXPECT_STREQ(b[0].group, "General");
    EXPECT_STREQ(b[1].group, "General");
    EXPECT_STREQ(b[1].name, "Second");
    EXPECT_STREQ(b[2].group, " Codes");

    // Of three name lines in a row the last names the cheat and the one
    // before it the group; a code before any name is dropped; a cheat
    // without codes at the end is removed.
    auto c = parse("20000000 00000001\nA\nB\nC\n20000000 00000002\nLeft over\n");
    ASSERT_EQ(c.size(), 1u);
    EXPECT_STREQ(c[0].group, "B");
    EXPECT_STREQ(c[0].name, "C");
    ASSERT_EQ(c[0].codes.size(), 1u);
    EXPECT_EQ(c[0].codes[0].value, 2u);
}

TEST(CheatParse, MalformedCodeLinesAreNames) {
    const char* lines[] = {
        "0x100000 00000001",   // a prefix
        "+0100000 00000001",   // a sign
        "2010000 000000001",   // digits on the wrong side
        "20100000  0000001",   // two spaces
        "20100000 0000000G",   // not hex
        "20100000 00000001 x", // something after
        "2010000 00000001",    // too short
    };
    for (const char* line : lines) {
        auto v = parse(std::string("Cheat\n20000000 00000001\n") + line + "\n20000004 00000002\n");
        ASSERT_EQ(v.size(), 2u) << line;
        EXPECT_STREQ(v[1].name, line) << line;
        EXPECT_EQ(v[1].codes.size(), 1u) << line;
    }
}

TEST(CheatParse, LongLinesAreCut) {
    std::string name(200, 'n');
    auto v = parse(name + "\n00000000 00000001\n");
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(std::strlen(v[0].name), 95u);
    // A code line padded past the cut is still a code after trimming.
    auto w = parse("X\n00000000 00000001" + std::string(150, ' ') + "\n");
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].codes.size(), 1u);
    // Text without a final line end, and a NUL inside a line.
    auto z = parse(std::string("Y\n00000000 00000001\0junk\n", 25) + "Z\n00000000 00000002");
    ASSERT_EQ(z.size(), 2u);
    EXPECT_EQ(z[0].codes.size(), 1u);
    EXPECT_EQ(z[1].codes.size(), 1u);
}

class CheatApply : public GuestTest {
protected:
    void SetUp() override { GuestTest::SetUp(); }
    u32 word(u32 off) { return rt_load_<u32>(rt_ram + off); }
    u16 half(u32 off) { return rt_load_<u16>(rt_ram + off); }
    void apply(std::vector<CheatCode> codes) { cheats_apply_codes(codes.data(), codes.size()); }
};

TEST_F(CheatApply, PlainWrites) {
    apply({{0x00000101, 0x1234ABCD},    // byte
           {0x10000203, 0x5678BEEF},    // halfword, bit 0 cleared
           {0x20000307, 0xCAFEF00D},    // word, bits 0-1 cleared
           {0x2E000400, 0x11223344},    // bits 25-27 ignored: offset 0x400
           {0x90000500, 0xFFFFFFFF},    // other types ignored
           {0xE0000600, 0xFFFFFFFF},    // E and F ignored
           {0xF0000700, 0xFFFFFFFF}});
    EXPECT_EQ(rt_ram[0x101], 0xCD);
    EXPECT_EQ(rt_ram[0x100], 0);
    EXPECT_EQ(half(0x202), 0xBEEF);
    EXPECT_EQ(word(0x304), 0xCAFEF00Du);
    EXPECT_EQ(word(0x400), 0x11223344u);
    EXPECT_EQ(word(0x500), 0u);
    EXPECT_EQ(word(0x600), 0u);
    EXPECT_EQ(word(0x700), 0u);
}

TEST_F(CheatApply, SerialWrites) {
    // Three words, every two words, counting up by 0x10.
    apply({{0x40000102, 0x00030002}, {0x11111111, 0x00000010}, {0x20000200, 7}});
    EXPECT_EQ(word(0x100), 0x11111111u);
    EXPECT_EQ(word(0x104), 0u);
    EXPECT_EQ(word(0x108), 0x11111121u);
    EXPECT_EQ(word(0x110), 0x11111131u);
    EXPECT_EQ(word(0x118), 0u);
    EXPECT_EQ(word(0x200), 7u);  // the code after the pair runs

    // Count 0 writes nothing; a serial code without its pair ends the cheat.
    apply({{0x40000300, 0x00000001}, {0x55555555, 0}});
    EXPECT_EQ(word(0x300), 0u);
    apply({{0x20000400, 9}, {0x40000404, 0x00010001}});
    EXPECT_EQ(word(0x400), 9u);
    EXPECT_EQ(word(0x404), 0u);

    // At the end of RAM the words stop where the next would not fit, and
    // the slack beyond RAM is never written.
    apply({{0x41FFFFF8, 0x00080001}, {0xAAAAAAAA, 1}});
    EXPECT_EQ(word(0x1FFFFF8), 0xAAAAAAAAu);
    EXPECT_EQ(word(0x1FFFFFC), 0xAAAAAAABu);
    for (u32 i = 0; i < RT_MEM_SLACK; i++) EXPECT_EQ(rt_ram[RT_RAM_SIZE + i], 0) << i;
    // A huge step leaves RAM at once.
    apply({{0x40000000, 0x0002FFFF}, {0xBBBBBBBB, 0}});
    EXPECT_EQ(word(0), 0xBBBBBBBBu);
    EXPECT_EQ(word(0x3FFFC), 0xBBBBBBBBu);
}

TEST_F(CheatApply, Conditions) {
    struct Case {
        u16 mem;
        u32 value;
        bool runs;  // the next code runs
    } cases[] = {
        {5, 0x00000005, true},  {6, 0x00000005, false},  // equal
        {5, 0x00010005, false}, {6, 0x00010005, true},   // not equal
        {4, 0x00020005, true},  {5, 0x00020005, false},  // memory below
        {6, 0x00030005, true},  {5, 0x00030005, false},  // memory above
        {6, 0x000F0005, true},  {0xFFFF, 0x00021000, false},  // unsigned
    };
    for (const Case& k : cases) {
        std::memset(rt_ram, 0, 0x1000);
        rt_store_<u16>(rt_ram + 0x200, k.mem);
        apply({{0xD0000201, k.value}, {0x20000300, 1}, {0x20000304, 2}});
        EXPECT_EQ(word(0x300), k.runs ? 1u : 0u) << std::hex << k.mem << " " << k.value;
        EXPECT_EQ(word(0x304), 2u);
    }
    // A failed test skips V >> 24 codes, and stops at the end of the list.
    apply({{0xD0000200, 0x02000001}, {0x20000400, 1}, {0x20000404, 1}, {0x20000408, 1}});
    EXPECT_EQ(word(0x400), 0u);
    EXPECT_EQ(word(0x404), 0u);
    EXPECT_EQ(word(0x408), 1u);
    apply({{0x20000500, 3}, {0xD0000200, 0xFF000001}, {0x20000504, 1}});
    EXPECT_EQ(word(0x500), 3u);
    EXPECT_EQ(word(0x504), 0u);
}

// Loading: the built-in list, cheats.txt after it, cheats_on, and saving.
class CheatList : public GuestTest {
protected:
    void SetUp() override {
        GuestTest::SetUp();
        setenv("QORVEL_DATA", dir.path.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("QORVEL_DATA");
        cheats_reload("");
    }
    TempDir dir;
};

const char* kBuiltin =
    "Party Codes\nMax EXP\n20100000 99999999\n"
    "Gold\n20100010 99999999\n"
    "Twice\n20100020 00000001\n"
    "Twice\n20100024 00000002\n";

TEST_F(CheatList, LoadsBothTextsAndTheOnFile) {
    write_file(dir / "cheats.txt", "20100030 00000001\nMine\n20100034 00000005\n");
    write_file(dir / "cheats_on", "Party/Twice\nParty/Nothing\nGeneral/Mine\r\n");
    cheats_reload(kBuiltin);
    ASSERT_EQ(cheats_count(), 5);
    EXPECT_STREQ(cheats_group(0), "Party");
    EXPECT_STREQ(cheats_name(0), "Max EXP");
    EXPECT_STREQ(cheats_group(4), "General");  // the user's text starts afresh
    EXPECT_STREQ(cheats_name(4), "Mine");
    EXPECT_STREQ(cheats_name(5), "");
    EXPECT_STREQ(cheats_group(-1), "");
    EXPECT_EQ(cheats_on(0), 0);
    EXPECT_EQ(cheats_on(1), 0);
    EXPECT_EQ(cheats_on(2), 1);  // one line switches on both of the same name
    EXPECT_EQ(cheats_on(3), 1);
    EXPECT_EQ(cheats_on(4), 1);
    EXPECT_EQ(cheats_on(99), 0);

    cheats_apply();
    EXPECT_EQ(rt_load_<u32>(rt_ram + 0x100020), 1u);
    EXPECT_EQ(rt_load_<u32>(rt_ram + 0x100024), 2u);
    EXPECT_EQ(rt_load_<u32>(rt_ram + 0x100034), 5u);
    EXPECT_EQ(rt_load_<u32>(rt_ram + 0x100030), 0u);  // dropped: before any name

    // Max EXP's large value is lowered; other cheats keep theirs.
    cheats_set(0, 1);
    cheats_set(1, 7);
    cheats_set(4, 0);
    cheats_set(5, 1);  // ignored
    cheats_apply();
    EXPECT_EQ(rt_load_<u32>(rt_ram + 0x100000), 0x05000000u);
    EXPECT_EQ(rt_load_<u32>(rt_ram + 0x100010), 0x99999999u);
    EXPECT_EQ(cheats_on(1), 1);
    EXPECT_EQ(read_file(dir / "cheats_on"), "Party/Max EXP\nParty/Gold\nParty/Twice\nParty/Twice\n");
}

TEST_F(CheatList, AllOffWritesNothing) {
    cheats_reload(kBuiltin);
    ASSERT_EQ(cheats_count(), 4);
    cheats_set(2, 1);
    cheats_set(2, 0);
    std::memset(rt_ram, 0x5A, RT_RAM_SIZE);
    cheats_apply();
    for (u32 off : {0x100000u, 0x100010u, 0x100020u, 0x100024u}) EXPECT_EQ(rt_load_<u32>(rt_ram + off), 0x5A5A5A5Au);
    EXPECT_EQ(read_file(dir / "cheats_on"), "");
}

TEST_F(CheatList, OversizedUserFileKeepsWholeLines) {
    std::string text = "Big\n";
    while (text.size() < (1u << 20) - 10) text += "20100040 00000001\n";
    text += "Tail\n20100044 00000001\n";
    write_file(dir / "cheats.txt", text);
    cheats_reload("");
    ASSERT_EQ(cheats_count(), 1);
    EXPECT_STREQ(cheats_name(0), "Big");
}

}  // namespace
