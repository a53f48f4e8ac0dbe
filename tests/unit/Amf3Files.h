// AMF3 stored files for the tests, in base64. "Player" files are encoded by hand, value by value
// (a throw-away script, not this program's writer), as the AMF3 definition and the player write
// them (one string, object and class-layout table across the whole file). "Emulator" files are
// what Ruffle 0.6.0 (npm @ruffle-rs/ruffle) really wrote, in Debian's Chromium driven by
// playwright-core, after an AS3 movie built by haxe 4.2.5 (-swf-version 10; pwv.Note registered
// with registerClassAlias, fields text and page, optional constructor arguments) read the player
// file from local storage (key "127.0.0.1//notes") and its page was left.
// kEmulatorCountedNotes: the same, with a movie that adds 1 to data.count first.
#pragma once

namespace amf3files {

// notes = [note A (pwv.Note, layout written in full), note B (layout by reference), A again (by
// reference)], count = 3, when = date 1.6e12, bytes = 01 02 03, doc = XML "<a><b>x</b><c/></a>",
// first = a reference to note A in the first entry, tags = associative array {k: "margin" (a
// string by reference)}, xdoc = XMLDocument with a declaration, big = 268435455 and neg =
// -268435456 (the integer's limits), pi = 3.14, plain = dynamic object {z: 1, a: 2}, doc2 = XML
// already indented, when2 = a reference to the date of "when".
inline constexpr char kPlayerNotes[] =
    "AL8AAAE+VENTTwAEAAAAAAAFbm90ZXMAAAADC25vdGVzCQcBCiMRcHd2Lk5vdGUJdGV4dAlwYWdlBg1tYXJnaW4EDAoBBg1z"
    "ZWNvbmQEDQoCAAtjb3VudAQDAAl3aGVuCAFCd0h26AAAAAALYnl0ZXMMBwECAwAHZG9jCyc8YT48Yj54PC9iPjxjLz48L2E+"
    "AAtmaXJzdAoCAAl0YWdzCQEDawYIAQAJeGRvYwdVPD94bWwgdmVyc2lvbj0iMS4wIj8+PHIgYT0iMSI+PHM+dDwvcz48L3I+"
    "AAdiaWcEv////wAHbmVnBMCAgAAABXBpBUAJHrhR64UfAAtwbGFpbgoLAQN6BAEDYQQCAQAJZG9jMgtNPG5vdGVzPgogIDxu"
    "IHA9IjEiPm1hcmdpbjwvbj4KPC9ub3Rlcz4AC3doZW4yCAYA";
inline constexpr char kEmulatorNotes[] =
    "AL8AAAE/VENTTwAEAAAAAAAFbm90ZXMAAAADC2NvdW50BAMACXhkb2MLMzxyIGE9IjEiPgogIDxzPnQ8L3M+Cjwvcj4AB25l"
    "ZwTAgIAAAAlkb2MyC008bm90ZXM+CiAgPG4gcD0iMSI+bWFyZ2luPC9uPgo8L25vdGVzPgAFcGkFQAkeuFHrhR8AC3BsYWlu"
    "CgsBA3oEAQNhBAIBAAt3aGVuMggBQndIdugAAAAAB2RvYws1PGE+CiAgPGI+eDwvYj4KICA8Yy8+CjwvYT4AB2JpZwS/////"
    "AAtieXRlcwwHAQIDAAl0YWdzCQEDawYNbWFyZ2luAQALbm90ZXMJBwEKIxFwd3YuTm90ZQlwYWdlCXRleHQEDAYcCgUEDQYN"
    "c2Vjb25kCgUEDAYcAAtmaXJzdAAACXdoZW4IAUJ3SHboAAAAAA==";
inline constexpr char kEmulatorCountedNotes[] =
    "AL8AAAE/VENTTwAEAAAAAAAFbm90ZXMAAAADCXhkb2MLMzxyIGE9IjEiPgogIDxzPnQ8L3M+Cjwvcj4ACWRvYzILTTxub3Rl"
    "cz4KICA8biBwPSIxIj5tYXJnaW48L24+Cjwvbm90ZXM+AAtwbGFpbgoLAQN6BAEDYQQCAQAHZG9jCzU8YT4KICA8Yj54PC9i"
    "PgogIDxjLz4KPC9hPgAJdGFncwkBA2sGDW1hcmdpbgEAC25vdGVzCQcBCiMRcHd2Lk5vdGUJcGFnZQl0ZXh0BAwGEAoFBA0G"
    "DXNlY29uZAoFBAwGEAALd2hlbjIIAUJ3SHboAAAAAAduZWcEwICAAAAFcGkFQAkeuFHrhR8AB2JpZwS/////AAtieXRlcwwH"
    "AQIDAAl3aGVuCAFCd0h26AAAAAALZmlyc3QAAAtjb3VudAQEAA==";

// x1..x5: XML with spaces, a comment, an instruction, single quotes, references, an empty element,
// CDATA; with a declaration and tabs; an XMLDocument; plain text; a namespace. twice = [byte
// array, the same bytes, date 5, date 5]; whole = double 5; huge = double 2^40; negz = -0;
// dd = [date 7, a reference to it]; mixed = {name: "v", zz: 1} and [7, ""]; empty = "", nul,
// und, t, f.
inline constexpr char kPlayerKinds[] =
    "AL8AAAG2VENTTwAEAAAAAAAFbm90ZXMAAAADBXgxC4E/PGE+ICBzcGFjZWQgdGV4dCAgPCEtLSBub3RlIC0tPjw/cGkgeD8+"
    "PGIgYXQ9J3EnPiZhbXA7Jmx0OyYjNjU7PC9iPjxjPjwvYz48IVtDREFUQVs8cmF3Pl1dPjwvYT4ABXgyC4ERPD94bWwgdmVy"
    "c2lvbj0iMS4wIiBlbmNvZGluZz0iVVRGLTgiPz4KPG5vdGVzPgoJPG4+b25lIHR3bzwvbj4KPC9ub3Rlcz4KAAV4MwcnPHI+"
    "PHM+dDwvcz50YWlsPC9yPgAFeDQLH3BsYWluIHRleHQgb25seQAFeDULMzxhIHhtbG5zPSJ1cm46eCI+PGIvPjwvYT4AC3R3"
    "aWNlCQkBDAUJCQwFCQkIAUAUAAAAAAAACAFAFAAAAAAAAAALd2hvbGUFQBQAAAAAAAAACWh1Z2UFQnAAAAAAAAAACW5lZ3oF"
    "gAAAAAAAAAAABWRkCQUBCAFAHAAAAAAAAAgWAAttaXhlZAkFCW5hbWUGA3YFenoEAQEEBwYBAAtlbXB0eQYBAAdudWwBAAd1"
    "bmQAAAN0AwADZgIA";
inline constexpr char kEmulatorKinds[] =
    "AL8AAAGHVENTTwAEAAAAAAAFbm90ZXMAAAADA3QDAAtlbXB0eQYBAAd1bmQAAAluZWd6BYAAAAAAAAAAAAlodWdlBUJwAAAA"
    "AAAAAAVkZAkFAQgBQBwAAAAAAAAIAUAcAAAAAAAAAAV4NQs7PGEgeG1sbnM9InVybjp4Ij4KICA8Yi8+CjwvYT4AC3dob2xl"
    "BAUAC3R3aWNlCQkBDAUJCQwFCQkIAUAUAAAAAAAACAFAFAAAAAAAAAAFeDILQzxub3Rlcz4KICA8bj5vbmUgdHdvPC9uPgo8"
    "L25vdGVzPgAHbnVsAQAFeDELgRk8YT4KICBzcGFjZWQgdGV4dAogIDxiIGF0PSJxIj4mYW1wOyZsdDtBPC9iPgogIDxjLz4K"
    "ICA8IVtDREFUQVs8cmF3Pl1dPgo8L2E+AANmAgALbWl4ZWQJBQluYW1lBgN2BXp6BAEBBAcGAQAFeDMLNTxyPgogIDxzPnQ8"
    "L3M+CiAgdGFpbAo8L3I+AAV4NAsfcGxhaW4gdGV4dCBvbmx5AA==";

// arr, ba, xm, ob, dt, then rarr, rba, rxm, rob, rdt: references to each of them from later
// entries; in = {o: object, p: a reference to o}.
inline constexpr char kPlayerCrossReferences[] =
    "AL8AAACEVENTTwAEAAAAAAAFbm90ZXMAAAADB2FycgkDAQQBAAViYQwFQUIABXhtCwk8YS8+AAVvYgoLAQNrBAEBAAVkdAgB"
    "QCIAAAAAAAAACXJhcnIJAAAHcmJhDAIAB3J4bQsEAAdyb2IKBgAHcmR0CAgABWluCgsBA28KCwEIBAIBA3AKDAEA";
inline constexpr char kEmulatorCrossReferences[] =
    "AL8AAACWVENTTwAEAAAAAAAFbm90ZXMAAAADBXhtCwk8YS8+AAdyYmEMBUFCAAdyb2IAAAdyeG0LCTxhLz4ACXJhcnIJAwEE"
    "AQAHYXJyCQMBBAEAB3JkdAgBQCIAAAAAAAAABWR0CAFAIgAAAAAAAAAFYmEMBUFCAAVpbgoLAQNwCgEDawQCAQNvCgEWBAIB"
    "AQAFb2IKARYEAQEA";

}  // namespace amf3files
