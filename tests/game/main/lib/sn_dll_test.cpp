// The SN loader's stand-in on images the runtime recognises: the link steps
// on a loaded image and on the main executable's call word, constructors
// and destructors, the range recorded and dropped, an image with one byte
// changed, link data that do not fit their image, and imports bound by
// name as modules come and go.
#include "game/main/lib/sn_dll.h"

#include "game/main/b3d/b3d.h"
#include "game/own_addresses.h"
#include "support/game/game_fixture.h"
#include "support/tools/stderr_capture.h"

namespace {

constexpr u32 SIZE = 0x100, BASE = 0x00600000, MAIN_WORD = 0x1006E0;
std::vector<std::string> ran;

// The image: SNR1, its size, a pointer word, a lui+addiu pair of offset
// 0x9000 (its low half has the sign bit) with a second low half of the
// same lui (offset 0x9010), a lui+ori pair, a jal to the module's own
// function.
std::string image(u32 size) {
    std::string b(size, '\0');
    auto w = [&](u32 at, u32 v) {
        for (int i = 0; i < 4; i++) b[at + i] = (char)(v >> (8 * i));
    };
    w(0, 0x31524E53), w(32, size);
    w(0x40, 0x80);                                   // pointer to offset 0x80
    w(0x44, 0x3C020000), w(0x48, 0x24429000);        // lui v0, 0 / addiu v0, v0, 0x9000 (pre-sign)
    w(0x4C, 0x3C030000), w(0x50, 0x3463A000);        // lui v1, 0 / ori v1, v1, 0xA000
    w(0x54, 0x0C000000);                             // jal (the module's function)
    w(0x58, 0x24439010);                             // addiu v1, v0, 0x9010 (the same lui)
    return b;
}

}  // namespace

FuncRegistry sntest_registry = {"sntest", nullptr, 0}, snbad_registry = {"snbad", nullptr, 0},
             snbare_registry = {"snbare", nullptr, 0}, snimp_registry = {"snimp", nullptr, 0},
             sntwo_registry = {"sntwo", nullptr, 0}, snbadimp_registry = {"snbadimp", nullptr, 0};

namespace {

u32 dll_sntest_base, dll_snbad_base, dll_snbare_base, dll_snimp_base, dll_sntwo_base, dll_snbadimp_base;
DllModule sntest = {"sntest", SIZE, 0, &sntest_registry, nullptr, 0, &dll_sntest_base};
DllModule snbad = {"snbad", SIZE + 0x80, 0, &snbad_registry, nullptr, 0, &dll_snbad_base};
// A module the runtime recognises but whose link data are not known.
DllModule snbare = {"snbare", SIZE + 0x100, 0, &snbare_registry, nullptr, 0, &dll_snbare_base};
// A module that imports from sntwo and from the main executable, the
// module it imports from, and one whose imports name what nobody exports.
DllModule snimp = {"snimp", SIZE + 0x180, 0, &snimp_registry, nullptr, 0, &dll_snimp_base};
DllModule sntwo = {"sntwo", SIZE + 0x200, 0, &sntwo_registry, nullptr, 0, &dll_sntwo_base};
DllModule snbadimp = {"snbadimp", SIZE + 0x280, 0, &snbadimp_registry, nullptr, 0, &dll_snbadimp_base};
struct Crcs {
    Crcs() {
        for (DllModule* m : {&sntest, &snbad, &snbare, &snimp, &sntwo, &snbadimp}) {
            const std::string b = image(m->image_size);
            m->crc = rt_crc32((const u8*)b.data(), b.size());
        }
    }
} crcs;
DllModuleLink sntest_extra(&sntest), snbad_extra(&snbad), snbare_extra(&snbare), snimp_extra(&snimp),
    sntwo_extra(&sntwo), snbadimp_extra(&snbadimp);

}  // namespace

DLL_FUNC(sntest, SNTEST_Enter, 0xC0, 0x10) { ran.push_back("enter"); ret(c, 7); }
DLL_FUNC(sntest, SNTEST_Ctor, 0xD0, 0x10) { ran.push_back("ctor"); }
DLL_FUNC(sntest, SNTEST_Dtor, 0xE0, 0x10) { ran.push_back("dtor"); }
DLL_FUNC(sntwo, SNTWO_Answer, 0xC0, 0x10) { ret(c, 42); }

namespace {

constexpr SnLink links[] = {{SN_WORD, 0x40, 0},        {SN_PAIR, 0x44, 0x48}, {SN_PAIR_ORI, 0x4C, 0x50},
                            {SN_JAL, 0x54, 0xC0},       {SN_MAIN_CALL, MAIN_WORD, 0xC0}, {SN_LOW, 0x44, 0x58}};
constexpr u32 ctors[] = {0xD0}, dtors[] = {0xE0};
const SnModuleLink sntest_link = {&sntest, links, 6, ctors, 1, dtors, 1};
SnLinkRegistration sntest_reg(&sntest_link);
// An offset past the image's end.
constexpr SnLink bad_links[] = {{SN_WORD, 0x40, 0}, {SN_WORD, SIZE + 0x80, 0}};
const SnModuleLink snbad_link = {&snbad, bad_links, 2, nullptr, 0, nullptr, 0};
SnLinkRegistration snbad_reg(&snbad_link);

// The importer's call word (0x60) and data word (0x64), and the import of
// a module that is not the main executable's at 0x68.
constexpr u32 IMPORT_JAL = 0x60, IMPORT_WORD = 0x64;
constexpr SnLink imp_links[] = {{SN_IMPORT_JAL, IMPORT_JAL, 0, "sntwo", "SNTWO_Answer"},
                                {SN_IMPORT_WORD, IMPORT_WORD, 0, nullptr, "B3D_MakeSubRaster"}};
const SnModuleLink snimp_link = {&snimp, imp_links, 2, nullptr, 0, nullptr, 0};
SnLinkRegistration snimp_reg(&snimp_link);
const SnModuleLink sntwo_link = {&sntwo, nullptr, 0, nullptr, 0, nullptr, 0};
SnLinkRegistration sntwo_reg(&sntwo_link);
// A pointer word, then the import a case puts in its second record.
SnLink badimp_links[] = {{SN_WORD, 0x40, 0}, {SN_IMPORT_JAL, IMPORT_JAL, 0, nullptr, "SNTWO_Answer"}};
const SnModuleLink snbadimp_link = {&snbadimp, badimp_links, 2, nullptr, 0, nullptr, 0};
SnLinkRegistration snbadimp_reg(&snbadimp_link);

class SnDllTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        rt_dll_reset();
        ran.clear();
    }
    void put_image(const std::string& b, u32 base = BASE) {
        for (size_t i = 0; i < b.size(); i++) wr8(c, base + (u32)i, (u8)b[i]);
    }
    // Loads the image of module m at base through the loader.
    s32 load(const DllModule& m, u32 base) {
        put_image(image(m.image_size), base);
        return call<s32>(c, 0, snDllLoaded, base, 0u);
    }
    // The log of a step that stops the game (the stop's values in
    // *values), empty when it does not stop.
    template <class F>
    std::string stop_in(F step, std::vector<u32>* values = nullptr) {
        StderrCapture cap;
        try {
            step();
        } catch (const GameStop& s) {
            if (values) *values = s.values;
            return cap.text();
        }
        return "";
    }
    std::string read_image(u32 n) {
        std::string s(n, '\0');
        for (u32 i = 0; i < n; i++) s[i] = (char)rd8(c, BASE + i);
        return s;
    }
};

TEST_F(SnDllTest, LinksInPlaceRunsConstructorsAndUnloads) {
    put_image(image(SIZE));
    EXPECT_EQ(call<s32>(c, 0, snDllLoaded, BASE, 0u), SN_OK);
    ASSERT_NE(rt_dll_at(BASE), nullptr);
    EXPECT_EQ(dll_sntest_base, BASE);
    EXPECT_EQ(ran, (std::vector<std::string>{"ctor"}));
    EXPECT_EQ(ld<u32>(c, BASE + 0x40), BASE + 0x80);
    EXPECT_EQ(hi_lo(c, BASE + 0x44, BASE + 0x48), BASE - 0x7000);  // 0x9000 read signed, then the base
    EXPECT_EQ(ld<u16>(c, BASE + 0x44), 0x0060);                     // the low half's sign carried
    EXPECT_EQ(hi_ori(c, BASE + 0x4C, BASE + 0x50), BASE + 0xA000);
    EXPECT_EQ(jal_target(c, BASE + 0x54), BASE + 0xC0);
    // The main executable's call word enters the overlay.
    EXPECT_EQ(call<u32>(c, 0, jal_target(c, MAIN_WORD)), 7u);

    EXPECT_EQ(call<s32>(c, 0, snDllUnload, BASE), SN_OK);
    EXPECT_EQ(ran, (std::vector<std::string>{"ctor", "enter", "dtor"}));
    EXPECT_EQ(rt_dll_at(BASE), nullptr);
    EXPECT_EQ(rt_find(BASE + 0xC0), nullptr);
    EXPECT_EQ(call<s32>(c, 0, snDllUnload, BASE), SN_NOT_LOADED);
}

// A lui two low halves share is relocated once, and each low half takes
// the base: at a base whose low half is not 0 the carry moves too.
TEST_F(SnDllTest, ALuiSharedByTwoLowHalvesIsRelocatedOnce) {
    for (u32 base : {BASE, BASE + 0xC000}) {
        rt_dll_reset();
        const std::string b = image(SIZE);
        for (size_t i = 0; i < b.size(); i++) wr8(c, base + (u32)i, (u8)b[i]);
        ASSERT_EQ(call<s32>(c, 0, snDllLoaded, base, 0u), SN_OK) << std::hex << base;
        EXPECT_EQ(hi_lo(c, base + 0x44, base + 0x48), base - 0x7000) << std::hex << base;
        EXPECT_EQ(hi_lo(c, base + 0x44, base + 0x58), base - 0x6FF0) << std::hex << base;
        EXPECT_EQ(ld<u16>(c, base + 0x5A), 0x2443u) << "the instruction's other half stays";
    }
}

TEST_F(SnDllTest, RefusesWhatItCannotLink) {
    std::string changed = image(SIZE);
    changed[0x90] ^= 1;
    put_image(changed);
    EXPECT_EQ(call<s32>(c, 0, snDllLoaded, BASE, 0u), SN_NOT_RECOGNISED);
    EXPECT_EQ(read_image(SIZE), changed);
    wr32(c, BASE, 0);
    EXPECT_EQ(call<s32>(c, 0, snDllLoaded, BASE, 0u), SN_NOT_RECOGNISED);  // no SNR1 at all
    // Link data reaching past the image: refused before any word changes.
    put_image(image(SIZE + 0x80));
    EXPECT_EQ(call<s32>(c, 0, snDllLoaded, BASE, 0u), SN_BAD_LINK);
    EXPECT_EQ(read_image(SIZE + 0x80), image(SIZE + 0x80));
    EXPECT_EQ(rt_dll_at(BASE), nullptr);
    EXPECT_TRUE(ran.empty());
}

// A recognised module without link data is never reported as linked: the
// game stops at once, naming the module, with the image as read and no
// range left that a later call could enter unrelocated.
TEST_F(SnDllTest, AModuleWithoutLinkDataStopsNamingIt) {
    put_image(image(SIZE + 0x100));
    StderrCapture cap;
    bool stopped = false;
    try {
        call(c, 0, snDllLoaded, BASE, 0u);
    } catch (const GameStop& s) {
        stopped = true;
        EXPECT_EQ(s.values, (std::vector<u32>{BASE}));
    }
    std::string log = cap.text();
    EXPECT_TRUE(stopped);
    EXPECT_NE(log.find("snbare cannot be linked: its link records are not known"), std::string::npos) << log;
    EXPECT_EQ(rt_dll_at(BASE), nullptr);
    EXPECT_EQ(read_image(SIZE + 0x100), image(SIZE + 0x100));
    EXPECT_TRUE(ran.empty());
}

// Imports bound by name: the main executable's function at the address
// its table registers it at (a data word takes it whole); another module's
// while that module is loaded, wherever it is loaded, and the stop for
// unbound imports while it is not, which names the import: a call never
// goes through an old base.
TEST_F(SnDllTest, ImportsFollowTheModuleTheyNameThroughLoadsAndUnloads) {
    constexpr u32 IMP = 0x700000, TWO = 0x710000, TWO_AGAIN = 0x720000;
    ASSERT_EQ(load(snimp, IMP), SN_OK);
    EXPECT_EQ(ld<u32>(c, IMP + IMPORT_WORD), addr_of::B3D_MakeSubRaster);
    EXPECT_TRUE(rt_holds(ld<u32>(c, IMP + IMPORT_WORD), B3D_MakeSubRaster));
    EXPECT_EQ(jal_target(c, IMP + IMPORT_JAL), addr_of::snUnboundImport);
    std::string log = stop_in([&] { call(c, 0, jal_target(c, IMP + IMPORT_JAL)); });
    EXPECT_NE(log.find("a call through an import whose module is not loaded: snimp's link record 0 "
                       "(SNTWO_Answer of sntwo)"),
              std::string::npos)
        << log;

    ASSERT_EQ(load(sntwo, TWO), SN_OK);
    EXPECT_EQ(jal_target(c, IMP + IMPORT_JAL), TWO + 0xC0);
    EXPECT_EQ(call<s32>(c, 0, jal_target(c, IMP + IMPORT_JAL)), 42);
    ASSERT_EQ(call<s32>(c, 0, snDllUnload, TWO), SN_OK);
    EXPECT_EQ(jal_target(c, IMP + IMPORT_JAL), addr_of::snUnboundImport);
    ASSERT_EQ(load(sntwo, TWO_AGAIN), SN_OK);
    EXPECT_EQ(jal_target(c, IMP + IMPORT_JAL), TWO_AGAIN + 0xC0);
    EXPECT_EQ(call<s32>(c, 0, jal_target(c, IMP + IMPORT_JAL)), 42);
    // An importer loaded after the module binds to it at once.
    ASSERT_EQ(call<s32>(c, 0, snDllUnload, IMP), SN_OK);
    ASSERT_EQ(load(snimp, IMP + 0x1000), SN_OK);
    EXPECT_EQ(jal_target(c, IMP + 0x1000 + IMPORT_JAL), TWO_AGAIN + 0xC0);
}

// An import that nobody exports stops the game naming the image, the
// record's row and the name, before any word of the image changes; the
// range is dropped.
TEST_F(SnDllTest, AnImportNobodyExportsStopsBeforeAnyWordChanges) {
    const struct {
        const char* from;
        const char* name;
        const char* why;
    } cases[] = {
        {nullptr, "SNTWO_Answer", "snbadimp's link record 1 (SNTWO_Answer of the main executable) cannot be "
                                  "bound: the main executable has no function of that name"},
        {"sntwo", "SNTWO_Missing", "snbadimp's link record 1 (SNTWO_Missing of sntwo) cannot be bound: sntwo "
                                   "exports no function of that name"},
        {"nomodule", "SNTWO_Answer", "cannot be bound: no module is named nomodule"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.why);
        badimp_links[1].from = k.from;
        badimp_links[1].name = k.name;
        const std::string b = image(snbadimp.image_size);
        put_image(b);
        std::vector<u32> values;
        const std::string log = stop_in([&] { call(c, 0, snDllLoaded, BASE, 0u); }, &values);
        EXPECT_EQ(values, (std::vector<u32>{BASE, 1}));
        EXPECT_NE(log.find(k.why), std::string::npos) << log;
        EXPECT_EQ(read_image(snbadimp.image_size), b);
        EXPECT_EQ(rt_dll_at(BASE), nullptr);
    }
}

}  // namespace
