// The synthetic image of the title module: its real size, the code rows the
// image's offsets table knows at their offsets and the others numbered past
// them, its data with contents in the forms the title code reads (the save
// code's among them: support/game/common/save/save_image_data.h), and its
// link records: the main executable's title call words enter its start and
// end check, its jump-table words are relocated. A program that carries it:
//
//     static title_image::Rows title_rows MODULE_IMAGE_FIRST;
//     static module_image::KnownImage title_known{"title", &title_registry, &dll_title_base, title_image::build};
#pragma once
#include "support/game/tmap/town/input_name_data.h"
#include "support/tools/module_image.h"

namespace title_image {

constexpr u32 SIZE = 0x3CB9C;
// Where the rows the offsets table does not know begin: past its last
// known function.
constexpr u32 ROWS_FROM = 0x18000;

// Numbers the unknown rows of the title image's layouts (the title code's,
// the window toolkit's, the information and choice windows', the save
// code's and the name keyboard's) once; stops the program with the reason when they do not fit.
struct Rows {
    Rows();
};
const module_image::ImageRows& rows();

// The image (after Rows).
module_image::ModuleImage build();
// Where the image's data end (after build): the numbered rows' and the name
// keyboard's.
u32 data_end();

// The texts the image's data hold.
// The hero's name entry strips the keyboard's blank character.
inline constexpr const char* NAME_PAD = input_name_data::BLANK;
inline constexpr char NAME_ERROR[] = "no record for the name entry";
inline constexpr char STOCK_FULL[] = "no free stock unit";
inline constexpr char STOCK_NAME_END[] = "(S)";

}  // namespace title_image
