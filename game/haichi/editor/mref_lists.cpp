// The map-data references and lists of the placement editor. The editor
// resolves references, walks lists and links and unlinks its marker and
// placement tables with the field code's own routines, which the editor
// image carries once (game/fmap/npc/effect_refs.cpp, registered in every map
// image): maddr2ptr, isnullref, nextmref, insertmref (the editor's list
// insertion) and removemref (its unlinking). Their rows are the image's
// NpcRows, so this file adds no body of its own.
