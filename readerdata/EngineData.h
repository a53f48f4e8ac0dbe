// The reader's data on the engine's road: the emulator keeps each shared object as an item of
// the page's local storage (key "localhost//<name>", value the base64 text of the whole stored
// file in the player's format). The launcher converts at the two moments where the player's road
// copies files: into the engine at open, out of it at close.
//
// A record per book identity holds what the launcher last restored or saved, and the number of its
// last save, which the engine keeps too (its mark, written after the save). An engine item that
// differs from the record is newer than every stored copy (the movie changed it and the launcher
// was killed, or an engine process died before the save) when it is a stored object and the
// engine holds the mark of the last save; an engine that lost its last writes lost the mark too,
// and its items are then older than the stored copies.
#pragma once
#include <string>
#include <vector>

// One item of the engine's local storage.
struct TEngineItem {
  std::string key;    // "localhost//<name>"
  std::string value;  // base64 of the stored file's bytes
};

// The folder of the engine's profile (the WebView2 user data folder), per user, never beside the
// program: the application-data base of the Customized folder, then "\QuiroSys\PWVantroViewer\Engine".
std::string GetEngineDataFolder();

// The record of one book identity: the application-data base of the Customized folder, then
// "\QuiroSys\PWVantroViewer\EngineRecords\<bookid>"; it holds "<name>.sol" for each object, the
// bytes last restored or saved (the player's format, as the stores hold them), and
// "<name>.sol.seen", the engine's own bytes for the same values where they were not predicted.
std::string GetEngineRecordFolder(const std::string& bookId);

// What the opening restores: the stored copies chosen by the usual rules of the two stores, each
// as an item, and the page script that writes them into local storage once per opening, before
// the page's own scripts run (a session flag keeps a reload from restoring again). The script
// leaves an engine item alone when it differs from the record (it is newer); otherwise the stored
// copy wins. Nothing for an identity that cannot name a folder, or an empty one.
//
// The script uses the session storage item "pwv-restored" (set once it has restored) and writes
// the keys "<host>//<name>", the host being that of the page (as the emulator keys the objects of
// a movie from the page's own host; "localhost" for a file address). It does nothing in a frame
// or in a document without a host. It writes an item when the engine has none of that key, or
// when the engine's item is one of the recorded forms (the recorded bytes, those bytes as the
// emulator writes them back (see Amf0Values.h), or the seen form); any other engine item is
// newer and stays. The
// items' keys use "localhost". The script is empty when there is nothing to restore.
struct TEngineRestore {
  std::vector<TEngineItem> items;
  std::string script;  // plain ASCII page script
};
TEngineRestore PrepareEngineRestore(const std::string& dataFolder, const std::string& bookId);

// A page expression answering the names the restore script wrote (a JSON array), or null.
std::string EngineRestoredScript();
// Records those of the restored items whose names the answer to EngineRestoredScript (its JSON
// text, UTF-8) holds; nothing when it is no array. An item the engine refused keeps the old record.
void RecordRestoredItems(const std::string& bookId, const std::vector<TEngineItem>& items,
                         const std::string& written);

// Records items as restored or saved (called once the first navigation completed, for the items
// the opening restored, and by the save). Keys of another local path, names without the book
// identity and values that are not strict base64 are passed over.
void RecordEngineItems(const std::string& bookId, const std::vector<TEngineItem>& items);

// A page expression whose value is an object of the book's items ({key: value}, keys holding the
// book identity); ExecuteScript answers it as JSON.
std::string EngineSaveScript(const std::string& bookId);

// The save at close: the engine's answer to EngineSaveScript (its JSON text) written as
// "<name>.sol" to the per-book Customized folder and the book data folder under the rules of the
// player's road (the writability probe of the book data folder, made here, and nothing deleted);
// a target that already holds the same
// bytes is left alone with its age, and so are the stored files when the engine's object differs
// from the restored file only by the emulator's own losses of form. Records what was saved.
// Returns false (and writes nothing) when the answer can't be read (json is the engine's answer
// in UTF-8: an object of strings) or the identity can't name a folder.
//
// Which bytes are stored, per object: when its values equal those of the recorded file (or, with
// no record, of the stored copy a restore would choose) apart from the emulator's losses, the
// recorded bytes, written only where a store lacks the file; otherwise the engine's file with the
// unchanged entries in their stored form (KeepStoredForms). The record is updated only when both
// stores took the bytes, so that a failed save leaves the engine's item newer than the record.
// An item that is no stored object of its name is never saved. Each file is replaced whole (see
// WholeFile.h): the stores first, then the record, then the save's number (the mark).
bool SaveEngineItems(const std::string& dataFolder, const std::string& bookId,
                     const std::string& json);

// A page expression that writes the mark of the last save into the engine's storage; the launcher
// runs it once the save is done. "null" for an identity that can't name a folder.
std::string EngineMarkScript(const std::string& bookId);

