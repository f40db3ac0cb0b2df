// The synthetic field-map image (support/game/fmap/field_image.h) loaded and linked
// by the program's own overlay loader at BASE: its rows are the image's, its
// functions the module's registered bodies, its call words into the main
// executable linked. A program that carries the fixture carries the field
// image (it declares no image rows of its own).
//
//     class SaveTest : public FieldImageFixture {};
//     TEST_F(SaveTest, Runs) {
//         load_field_image();
//         call(c, 0, at(fmap_save.SL_StartSaveKakunin));
//     }
#pragma once
#include "support/game/game_fixture.h"
#include "support/tools/module_image.h"

class FieldImageFixture : public GameFixture {
public:
    // The image as the program knows it (its module record, its bytes).
    static module_image::KnownImage& field_image_known();

protected:
    // Where the image is loaded.
    static constexpr u32 BASE = 0x00800000;

    void SetUp() override;
    void TearDown() override;

    // The image written at BASE and linked by the loader, as the mode
    // switch reads and links it.
    void load_field_image();

    // The guest address of an image row.
    u32 at(const Off& row) const { return BASE + row.off; }
    // The guest address of the global a pair row carries.
    u32 global(const Off& pair_row) const;
};
