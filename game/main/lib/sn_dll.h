// The SN overlay loader's stand-in: it links an overlay image that the
// runtime recognises (SNR1, size, CRC-32, a module record) in place, by the
// link data the module's record in this file's table gives, runs its
// constructors, and undoes it on unload. A recognised module without link
// data stops the game (it cannot run unlinked).
//
// The link data of a module are a list of steps on the image loaded at
// `base`:
// - SN_WORD: the image's word at offset `at` is an address inside the image
//   (a pointer or jump-table word): base is added;
// - SN_PAIR: the instruction pair lui at `at`, addiu (or load/store) at
//   `at2` names an address inside the image: base is added and the halves
//   are written back with the low half's sign carried into the high half;
// - SN_PAIR_ORI: the same for a lui + ori pair (no carry);
// - SN_LOW: another low half (addiu, load or store at `at2`) of the lui at
//   `at` that an SN_PAIR step relocates: base is added to the low half
//   alone. A compiled image shares one lui among every access to a global
//   (and among globals of one high half); relocating the lui once per
//   access would add the base to it as many times;
// - SN_JAL: the image's jal at `at` calls offset `at2` of the image;
// - SN_MAIN_CALL: the main executable's call word at guest address `at`
//   becomes a jal to offset `at2` of the image (the words through which the
//   main executable enters an overlay).
#pragma once
#include "game/guest.h"

enum : u8 { SN_WORD, SN_PAIR, SN_PAIR_ORI, SN_JAL, SN_MAIN_CALL, SN_LOW };
struct SnLink {
    u8 kind;
    u32 at, at2;
};
struct SnModuleLink {
    const DllModule* module;
    const SnLink* links;
    u32 link_count;
    const u32* ctors;  // image offsets of the constructors, run in order
    u32 ctor_count;
    const u32* dtors;  // and of the destructors
    u32 dtor_count;
};
// Adds a module's link data to the loader's table (static initialisation).
struct SnLinkRegistration {
    explicit SnLinkRegistration(const SnModuleLink* link);
    const SnModuleLink* link;
    SnLinkRegistration* next;
};

// The loader's results.
constexpr s32 SN_OK = 0, SN_NOT_RECOGNISED = -1, SN_BAD_LINK = -2, SN_NOT_LOADED = -3;

void snInitDllSystem(EeCtx* c);  // (0) -> 0
void snDllLoaded(EeCtx* c);      // (image, 0) -> SN_OK, or a failure result; stops without link data
void snDllUnload(EeCtx* c);      // (image) -> SN_OK, or SN_NOT_LOADED
