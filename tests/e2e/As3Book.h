// The sample's ActionScript 3 movie (sample_opf_files/notes3.swf) and its stored file: an AMF3
// shared object "pwvsample01_notes3" holding typed notes (class alias "pwv.Note"), an array of
// bookmarks, the date of the first opening and the counter "opened".
#pragma once
#include <optional>
#include <string>

namespace e2e {

constexpr char kAs3ObjectName[] = "pwvsample01_notes3";

// The file as Flash Player writes it (AMF3, one reference table of each kind across the file),
// made by hand: "opened" = count; "notes" = a dense array of three: pwv.Note(2, "Read again"),
// pwv.Note(6, "Read again") through the first note's traits and text by reference, and the first
// note again by reference; "bookmarks" = [2, 6]; "firstOpened" = 2020-02-29 12:00 UTC.
std::string PlayersNotesSol(int count);
// What the movie shows after reading that file at an opening that counts count.
std::string PlayersNotesShown(int count);
// The start of what the movie shows at an opening that counts count with its own first notes.
std::string OwnNotesShownStart(int count);

// The counter of a stored file that is the movie's AMF3 shared object; nothing otherwise (not
// the object's name, not AMF3, no counter).
std::optional<double> As3Count(const std::string& sol);

// The movie's stored file in the per-user folder.
std::string As3PerUserFile();

// A page expression: the text the movie shows, through its callback; "" until it has one.
std::string As3ShownTextExpression();

}  // namespace e2e
