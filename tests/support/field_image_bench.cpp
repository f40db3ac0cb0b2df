#include "support/field_image_bench.h"

#include "game/main/lib/sn_dll.h"
#include "support/field_image.h"

// The field image of every program that carries the bench: its rows
// numbered before the module bodies register, the image entered in the
// table of known modules.
static field_image::Rows field_rows MODULE_IMAGE_FIRST;
static module_image::KnownImage field_known{"fmap", &fmap_registry, &dll_fmap_base, field_image::build};

module_image::KnownImage& FieldImageBench::field_image_known() { return field_known; }

void FieldImageBench::SetUp() {
    GameBench::SetUp();
    rt_dll_reset();
}

void FieldImageBench::TearDown() {
    rt_dll_reset();
    GameBench::TearDown();
}

void FieldImageBench::load_field_image() { ASSERT_EQ(field_known.load(c, BASE), SN_OK); }

u32 FieldImageBench::global(const Off& pair_row) const { return BASE + field_image::global(pair_row.name); }
