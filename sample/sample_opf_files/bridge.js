// The page's side of the launcher protocol.
//
// The launcher never calls into the page on its own initiative except through the four
// functions below (flipToPage, handleKeyboard, requireTakeAction, onResponseActionConfirmed).
// To ask the launcher for something, the page leaves a request in five global variables and
// waits: the launcher looks at ActionId twice a second. When ActionId is 1 or more it reads the
// four parameters, calls requireTakeAction(0, "0", 0, "0", "0") to clear the request, and then
// carries it out. So the parameters must be in place before ActionId is set, and
// requireTakeAction must bring ActionId below 1, or the request is carried out again.
//
// Requests (ActionId, ActionParam1, ActionParam2, ActionParam3):
//   1, "1", "1"              close the book window
//   1, "1", "2"              start the calculator, or raise it when it runs
//   1, "1", "3"              start Notepad, or raise it when it runs
//   1, "1", "4"              show the whiteboard
//   1, "2", file URL or path open that file with its program; "Resource does not exist." when
//                            there is no such file (the prefix file:/// is removed, %20 and
//                            other escapes are NOT decoded: pass the path as it stands)
//   1, "3", any text         hand the text to the shell as it is ("/" become "\")
//   2, kind, folder URL, tag let the reader pick a file and copy it into the data folder that
//                            lies at folder/../resources/_mydata_; the answer comes back
//                            through onResponseActionConfirmed(tag, "true"|"false", name, 0, 0)
//                            kind: "1" images, "2" videos (mp4), "3" audio (mp3),
//                            "4" documents, anything else any file
// ActionParam4 is read but not used by any request. Every parameter must be defined, as text:
// a page without one of them stops the launcher's polling with an error box.
//
// The launcher also reads ExternalAppId (a number) and uiLanguage (text) when another program
// asks it for a diagnostic read-out, and it calls flipToPage when another program asks it to
// show a page. Key releases arrive as handleKeyboard("<virtual-key code>|<1 when Ctrl was down,
// else 0>").
//
// The same file also runs in a script host that has no document, window or location (the test
// stand-in of the browser control under Wine): there the page's texts go to host.log, and the
// page's folder comes from host.pageFolder.

var ActionId = 0;
var ActionParam1 = "0";
var ActionParam2 = "0";
var ActionParam3 = "0";
var ActionParam4 = "0";
var ExternalAppId = 0;
var uiLanguage = "en";

var pageCount = 4;
var currentPage = 1;
var importCount = 0;

// ---- Called by the launcher -------------------------------------------------------------------

// Clears the request the launcher has just taken. Always called with (0, "0", 0, "0", "0").
function requireTakeAction(id, param1, param2, param3, param4) {
  ActionId = id;
  ActionParam1 = param1;
  ActionParam2 = String(param2);
  ActionParam3 = param3;
  ActionParam4 = param4;
}

// The answer to a file import: the tag given as ActionParam3, "true" or "false", the name under
// which the file was stored in the data folder (empty on failure), and two zeros.
function onResponseActionConfirmed(tag, confirmed, storedName, unused1, unused2) {
  if (confirmed == "true") {
    setStatus("Imported as " + storedName + " (request " + tag + ").");
    addImport(storedName);
  } else {
    setStatus("Import " + tag + " was cancelled or failed.");
  }
}

// Shows the given page; numbers outside the book are brought into range.
function flipToPage(pageNumber) {
  var n = parseInt(pageNumber, 10);
  if (isNaN(n) || n < 1) n = 1;
  if (n > pageCount) n = pageCount;
  currentPage = n;
  if (!hasDocument()) {
    setStatus("Page " + n + " of " + pageCount + ".");
    return;
  }
  document.getElementById("pageLabel").innerHTML = "Page " + n;
  var frame = window.frames["book"];
  if (frame && frame.showPage) frame.showPage(n);
  // The ActionScript 3 movie's callback; it is there once the movie has started.
  var movie = document.getElementById("notes3");
  if (movie && typeof movie.showPage != "undefined") {
    try { movie.showPage(n); } catch (e) { }
  }
}

// A key was released: "37|0" is the left arrow, "67|1" is Ctrl+C.
function handleKeyboard(keyAndCtrl) {
  var parts = String(keyAndCtrl).split("|");
  var key = parseInt(parts[0], 10);
  var ctrl = parts[1] == "1";
  if (key == 37 || key == 33) flipBy(-1);
  else if (key == 39 || key == 34) flipBy(1);
  setStatus("Key " + key + " released" + (ctrl ? " with Ctrl held." : "."));
}

// ---- Requests to the launcher ------------------------------------------------------------------

// Leaves a request for the launcher: the parameters first, ActionId last.
function requestAction(id, param1, param2, param3, param4) {
  if (ActionId >= 1) {
    setStatus("The launcher has not taken the previous request yet.");
    return;
  }
  ActionParam1 = param1;
  ActionParam2 = param2;
  ActionParam3 = param3;
  ActionParam4 = param4;
  ActionId = id;
}

function askCommand(kind, command) {
  requestAction(1, kind, command, "0", "0");
}

// Opens a file of the book (a path relative to this page) with its own program.
function openBookFile(relativePath) {
  requestAction(1, "2", "file:///" + bookFolder() + relativePath, "0", "0");
}

function openMissingFile() {
  openBookFile("resources/no-such-file.txt");
}

// Hands a path relative to this page to the shell; a folder opens in Explorer.
function openWithShell(relativePath) {
  requestAction(1, "3", bookFolder() + relativePath, "0", "0");
}

// Asks the reader for a file of the given kind and copies it into resources/_mydata_.
function importFile(kind) {
  importCount = importCount + 1;
  // ActionParam2 names the book's files folder: its parent holds resources/_mydata_.
  requestAction(2, kind, "file:///" + bookFolder() + "sample_opf_files/", "import-" + importCount, "0");
}

// ---- The page itself ---------------------------------------------------------------------------

// True in a browser; false in a script host without a document.
function hasDocument() {
  return typeof document != "undefined" && document != null;
}

// The folder of this page as a plain path with "/" separators, ending with "/":
// file:///C:/Books/My%20Book/pagewickvantro.html?pn=2 gives C:/Books/My Book/
// Without a location, the host gives the folder as a Windows path.
function bookFolder() {
  if (typeof window == "undefined" || !window.location) {
    if (typeof host == "undefined") return "";
    return String(host.pageFolder).replace(/\\/g, "/");
  }
  var href = String(window.location.href);
  var end = href.indexOf("?");
  if (end < 0) end = href.indexOf("#");
  if (end >= 0) href = href.substring(0, end);
  href = href.substring(0, href.lastIndexOf("/") + 1);
  href = href.replace(/^file:\/+/i, "");
  return decodeURIComponent(href);
}

// Value of a query parameter of this page's address, or null.
function queryValue(name) {
  if (typeof window == "undefined" || !window.location) return null;
  var query = String(window.location.search).replace(/^\?/, "").split("&");
  for (var i = 0; i < query.length; i++) {
    var pair = query[i].split("=");
    if (pair[0] == name) return pair.length > 1 ? decodeURIComponent(pair[1]) : "";
  }
  return null;
}

function flipBy(delta) {
  flipToPage(currentPage + delta);
}

function setStatus(text) {
  if (!hasDocument()) {
    if (typeof host != "undefined") host.log(text);
    return;
  }
  var status = document.getElementById("status");
  status.innerHTML = "";
  status.appendChild(document.createTextNode(text));
}

function addImport(name) {
  if (!hasDocument()) return;
  var item = document.createElement("li");
  item.appendChild(document.createTextNode(name));
  document.getElementById("imports").appendChild(item);
}

// The launcher opens this page as pagewickvantro.html?pn=<page>, followed by &nopdf=1 when the
// book has no resources/_pdfs_ folder.
function bookStart() {
  if (queryValue("nopdf") == "1" && hasDocument()) document.getElementById("pdfButton").style.display = "none";
  var pn = queryValue("pn");
  flipToPage(pn ? pn : 1);
}

// The book frame calls this once it has loaded, so that a page asked for earlier is shown.
function bookFrameReady() {
  flipToPage(currentPage);
}
