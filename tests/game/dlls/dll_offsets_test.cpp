// The offsets tables of the overlay images and the layouts built from them:
// every registered body passes the check, and while no offset is known no
// body enters a module's table.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/dlls/dll_offsets.h"
#include "game/fmap/field/field_rows.h"

// A table that names some rows leaves every other row unknown, never at 0.
constexpr MsfTextRows probe{.get_context = {"MSF_MsgGetContext", 0x100}};
static_assert(probe.get_context.off == 0x100 && !probe.find_text.known() && !probe.windows.known());
static_assert(std::string_view(probe.find_text.name) == "MSF_MsgFindText");
constexpr FmapOffsets fmap_probe = [] {
    FmapOffsets t;
    static_cast<MeffectRows&>(t).start.off = 0x2000;
    return t;
}();
static_assert(!static_cast<const MsfTaskRows&>(fmap_probe).start.known() && !fmap_probe.kind_table.known());

TEST(DllOffsets, EveryImagesLayoutsPassTheCheck) {
    for (const std::string& m : dll_layout_refusals()) ADD_FAILURE() << m;
}

TEST(DllOffsets, NoBodyEntersATableWhileItsOffsetsAreUnknown) {
    // The field engine of the field-map image is known; nothing else is.
    for (const DllModule& m : dll_modules)
        if (std::string(m.name) != "fmap") EXPECT_EQ(m.registry->count, 0) << m.name;
    std::set<u32> field;
    for (const Off& o : dll_layout_rows(fmap_field)) field.insert(o.off);
    for (const FuncRecord* r = fmap_registry.head; r; r = r->next)
        EXPECT_TRUE(field.count(r->e.addr)) << r->e.name << " is not a field engine row";
}
