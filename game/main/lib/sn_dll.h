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
//   main executable enters an overlay);
// - SN_IMPORT_JAL: an import: the image's call word at `at` becomes a jal
//   to the function `name` of the module `from` (null: of the main
//   executable), looked up by name when the image is linked;
// - SN_IMPORT_WORD: the same for a data word at `at`, which takes the
//   function's address.
//
// Imports are resolved against what is loaded when the image is linked: a
// main-executable function by its registered name (a function the game
// gives no address is registered at one of game/own_addresses.h), a
// module's by the name of its table's entry at the module's load base. A
// name that the main executable or the named module does not export, or a
// module nobody knows, stops the game naming the image, the record's row
// and the name, before any word of the image changes. An import of a known
// module that is not loaded is bound to the loader's stop for unbound
// imports, which names the import when called. Whenever a module is
// linked, every import of the other loaded images into it is bound to it
// there; when it is unloaded, every import into it goes back to the stop:
// a call never goes through an old base.
#pragma once
#include "game/guest.h"

enum : u8 { SN_WORD, SN_PAIR, SN_PAIR_ORI, SN_JAL, SN_MAIN_CALL, SN_LOW, SN_IMPORT_JAL, SN_IMPORT_WORD };
struct SnLink {
    u8 kind;
    u32 at, at2;
    const char* from = nullptr;  // an import's module, null for the main executable
    const char* name = nullptr;  // an import's function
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

void snInitDllSystem(EeCtx* c);  // (0) -> 0; forgets the linked images
void snDllLoaded(EeCtx* c);      // (image, 0) -> SN_OK, or a failure result; stops without link data
void snDllUnload(EeCtx* c);      // (image) -> SN_OK, or SN_NOT_LOADED

// Where an import of `name` from the module `from` (null: the main
// executable) is bound now: the function's guest address, the stop for
// unbound imports (SN_UNBOUND_IMPORT) while its module is known but not
// loaded, or 0 when nobody exports the name.
u32 sn_import_target(const char* from, const char* name);
// The loader's stop for a call through an import whose module is not
// loaded (game/own_addresses.h).
void snUnboundImport(EeCtx* c);
