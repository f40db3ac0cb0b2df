/*
 * Builds the event message window's data and writes it into a module image in two steps that must
 * agree. row_sizes tells the image's builder how much room the larger rows need, and put fills the
 * rows once they have offsets. Both build the graphics and the common messages with the same
 * helpers, so the room asked for matches the bytes written.
 */
#include "support/game/fmap/messages/event_window_image.h"

#include "game/common/window_kit/window_records.h"
#include "game/fmap/messages/msf_form.h"
#include "game/fmap/messages/msf_text.h"
#include "support/game/fmap/events/evmf_data.h"
#include "support/game/fmap/messages/msf_data.h"
#include "support/game/main/core/packed_ref.h"

namespace event_window_image {

namespace {

Bytes window_graphics() {
    // At 4 bits a pixel, 16 x 16 takes 128 bytes, and 0x11 gives every pixel the value 1.
    const Bytes image(16 * 16 / 2, 0x11);
    return packed_ref::sliding_window(mrg_archive({image, image, image}), "PKSW");
}
Bytes common_messages() {
    return mrg_archive({text_block({{COMMON_MESSAGE, std::string("...") + (char)msf_code::END}})});
}
constexpr u32 MESSAGE_BUFFER_BYTES = 0x800;

}  // namespace

// Rows that fit the default stretch are left out, such as the nine trigger words, which take 36
// bytes.
std::map<std::string, u32> row_sizes(const EventLayout& E, const MsfLayout& F) {
    return {
        {E.EVMF_WndPacked.name, (u32)window_graphics().size()},
        {E.EVMF_CommonMsg.name, (u32)common_messages().size()},
        {E.EVMF_MapMsgBuf.name, MESSAGE_BUFFER_BYTES},
        {E.EVMF_NpcMsgBuf.name, MESSAGE_BUFFER_BYTES},
        // The message windows: the two window records, the text engine's
        // tables and its page buffer.
        {F.windows.name, 2 * MSF_MsgWnd::SIZE},
        {F.wo_table.name, 4 * 21},
        {F.ly_table.name, 4 * 21},
        {F.gl_table.name, 4 * 19},
        {F.in_table.name, 4 * 23},
        {F.as_to_sj.name, 2 * 160},
        {F.page_buffer.name, 0x400},
    };
}

// Needs the rows' offsets to be set already. Places inside the image go through m.pointer to be
// relocated, while the sound start is a fixed address in the main executable and is stored as a
// plain word.
void put(module_image::ModuleImage& m, const EventLayout& E, const MsfLayout& F) {
    const Bytes g = window_graphics(), common = common_messages();
    for (size_t i = 0; i < g.size(); i++) m.bytes.at(E.EVMF_WndPacked.off + i) = (char)g[i];
    for (size_t i = 0; i < common.size(); i++) m.bytes.at(E.EVMF_CommonMsg.off + i) = (char)common[i];
    const u32 p = E.EVMF_WndParam.off;
    m.put16(p + MSF_MsgCreateParam::lineLen.off, 20);
    m.bytes.at(p + MSF_MsgCreateParam::lines.off) = 3;
    m.bytes.at(p + MSF_MsgCreateParam::lineSpace.off) = 4;
    m.put32(E.EVMF_FormTemplate.off + MSF_FormItem::prim.off, 0xFFFFFFFFu);
    for (u32 k = 0; k < 3; k++) m.put32(E.EVMF_SpeedTbl.off + 4 * k, 0x40800000u);  // 4 letters a frame
    const Off* archives[3] = {&E.EVMF_CommonMsg, &E.EVMF_MapMsgBuf, &E.EVMF_NpcMsgBuf};
    // The order is the archive's index: 0 common, 1 map, 2 NPC.
    for (u32 k = 0; k < 3; k++) m.pointer(E.EVMF_MsgFileTbl.off + 4 * k, archives[k]->off);
    ImageSink d(m);
    msf_engine_data(d, F);
    // The position selects the action, so the 0 at index 3 must stay to keep the later masks in
    // place.
    const u32 trig[9] = {bwin::PAD_CROSS, bwin::PAD_CROSS, bwin::PAD_CROSS, 0,
                         bwin::PAD_UP,    bwin::PAD_DOWN,  bwin::PAD_UP,    bwin::PAD_DOWN, bwin::PAD_CROSS};
    for (u32 k = 0; k < 9; k++) m.put32(F.def_trig.off + 4 * k, trig[k]);
    // The windows' sounds start through the main executable's sound start.
    m.put32(F.sound_var.off, addr_of::SNDDRV_StartSound);
}

}  // namespace event_window_image
