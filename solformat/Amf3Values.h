// AMF3 stored files compared by the values they hold, and the emulator's known changes of form.
//
// The emulator (Ruffle 0.6.0) writes an AS3 movie's shared object again when its page is left.
// Run on files written as the player writes them, it was seen to change, and nothing else:
//  - the order of the entries, of an object's members (sealed ones included) and of an array's
//    named part;
//  - references: it writes no object references (a value held twice becomes two copies) and
//    numbers strings and class layouts by its own writing;
//  - a reference to an object (marker 0x0A) in an earlier entry, which it reads as undefined and
//    writes so (a reference to an array, date, XML or byte array in an earlier entry it reads);
//  - XML, and an XMLDocument (0x07), which it writes as XML (0x0B): pretty-printed as E4X prints
//    it, without the declaration, comments and processing instructions, two spaces a level, text
//    trimmed, attributes in double quotes, character references written out, empty elements
//    closed short;
//  - a double that holds a whole number an integer can hold (not -0), written as an integer.
// What the movie reads back of these is the same but for the XML's comments and instructions and
// the reference into another entry; the launcher must not carry any of them into the stores.
#pragma once
#include "solformat/Amf3.h"

namespace solformat {

// True when engine holds the same entries with the same values as original, references followed.
// With changes, engine may also differ by the emulator's changes above; without, entries and
// members compare in order and types exactly. Forms never count: strings, layouts and objects
// inline or by reference, the bytes of an integer, any NaN for any NaN.
bool SameValues(const Amf3File& original, const Amf3File& engine, bool changes);

// What to store for an object the movie changed: the engine's values, in which every value the
// movie did not change, at any depth, keeps the stored file's form (the value itself, its
// references, its XML text, its layout and member order), as long as every reference of the
// result names the value it named in the stored file. Entries keep the stored file's order. The
// engine's file as it is when that can't be had.
Amf3File KeepStoredForms(const Amf3File& stored, const Amf3File& engine);

}  // namespace solformat
