#include "support/game/fmap/field_image_fixture.h"

#include "game/main/lib/sn_dll.h"
#include "support/game/fmap/field_image.h"

// The field image of every program that carries the fixture: its rows
// numbered before the module bodies register, the image entered in the
// table of known modules.
static field_image::Rows field_rows MODULE_IMAGE_FIRST;
static module_image::KnownImage field_known{"fmap", &fmap_registry, &dll_fmap_base, field_image::build};

module_image::KnownImage& FieldImageFixture::field_image_known() { return field_known; }

void FieldImageFixture::SetUp() {
    GameFixture::SetUp();
    rt_dll_reset();
}

void FieldImageFixture::TearDown() {
    rt_dll_reset();
    GameFixture::TearDown();
}

void FieldImageFixture::load_field_image() { ASSERT_EQ(field_known.load(c, BASE), SN_OK); }

u32 FieldImageFixture::global(const Off& pair_row) const { return BASE + field_image::global(pair_row.name); }
