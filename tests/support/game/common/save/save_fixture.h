// MapStateFixture with the save data's packing registered in the field-map
// image (which reaches it in another module on the console) and its call
// words pointed at it, the converters' table filled, chosen scramble key
// constants, a fake console clock and the three blocks of the save image
// as fakes of the block memory at fixed test addresses.
//
// The registration is the program's: one, however many of its files
// include this.
//
//     class ImageTest : public SaveFixture {};
//     TEST_F(ImageTest, RoundTrip) {
//         put_table({plain(0, 8), END});
//         run(SV.SL_MakeSaveImage);
//         EXPECT_EQ(run(SV.SL_CheckSaveImage), 1);
//     }
#pragma once
#include <vector>

#include "game/common/save/save_pack.h"
#include "game/dll_main_calls.h"
#include "support/game/fmap/map_states/map_state_fixture.h"

inline DllLayoutRegistration save_pack_in_fmap{&fmap_registry,        "the save data's packing (test)",
                                               "fmap",                dll_layout_rows(fmap_save),
                                               save_pack_fmap_funcs,  save_pack_fmap_count,
                                               &fmap_save};

// Descriptor table words.
constexpr u32 TABLE_END = 0xFFFFFFFFu;
// A plain field's type word: kept bits, element count, widening mode, element size.
constexpr u32 ce_plain(u32 bits, u32 count = 1, u32 mode = 0, u32 size = 4) {
    return (bits - 1) << 26 | (count - 1) << 16 | mode << 12 | (size - 1) << 10;
}
// A group's type word: repetitions and stride.
constexpr u32 ce_group(u32 reps, u32 stride) { return 0x80000000u | (reps - 1) << 16 | stride; }

class SaveFixture : public MapStateFixture {
public:
    // The blocks of the packed data, the image and the work stream.
    static constexpr u32 PACKED = 0x1A10000, IMAGE = 0x1A20000, WORK = 0x1A30000;
    static constexpr u32 PACKED_ID = 0x36, IMAGE_ID = 0x37, WORK_ID = 0x38;
    // The scramble key constants the fixture gives the image.
    static constexpr u16 KEY_START = 0x3A5C, KEY_STEP = 0x0F31;

protected:

    void SetUp() override {
        MapStateFixture::SetUp();
        if (HasFatalFailure()) return;
        put_jal(at(SV.SL_CE_CmpData_jal), at(SV.CE_CmpData));
        put_jal(at(SV.SL_CE_ExtData_jal), at(SV.CE_ExtData));
        put_words(at(SV.CE_ConvTable),
                  {at(SV.CE_ConvUnsigned), at(SV.CE_ConvSigned), at(SV.CE_ConvMinus1), at(SV.CE_ConvMinus2)});
        keys(KEY_START, KEY_STEP);
        // Blocks by key: id = key - 0xD800.
        auto by_key = [](EeCtx* c) { ret(c, arg(c, 0) - 0xD800u); };
        fake(dll_main_calls.FIFO_GetMemory.addr, by_key);
        fake(addr_of::FIFO_GetHandle, by_key);
        fake(addr_of::FIFO_GetAddress, [](EeCtx* c) {
            u32 id = arg(c, 0);
            ret(c, id == PACKED_ID ? PACKED : id == IMAGE_ID ? IMAGE : id == WORK_ID ? WORK : 0u);
        });
        fake(dll_main_calls.sceCdReadClock.addr, [this](EeCtx* c) {
            for (u32 i = 0; i < 8; i++) wr8(c, arg(c, 0) + i, clock[i]);
            ret(c, 1);
        });
    }

    // The scramble key's counter start and step.
    void keys(u16 start, u16 step) {
        wr16(c, at(SV.BIT_KeyStart), start);
        wr16(c, at(SV.BIT_KeyStep), step);
    }
    // The save's descriptor table.
    void put_table(const std::vector<u32>& words) {
        for (size_t i = 0; i < words.size(); i++) wr32(c, at(SV.SL_SaveDescTable) + 4 * (u32)i, words[i]);
    }

    // Status, second, minute, hour, pad, day, month, year (BCD).
    u8 clock[8] = {0, 0x12, 0x34, 0x21, 0, 0x17, 0x05, 0x26};
};
