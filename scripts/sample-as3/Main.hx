import flash.external.ExternalInterface;
import flash.net.SharedObject;
import flash.text.TextField;
import flash.text.TextFormat;
import pwv.Note;

// The sample book's reader-data movie for ActionScript 3 (Flash Player 9 and later): it keeps
// typed notes, an array of bookmarks, the date of the first opening and a counter of openings in
// a local shared object named after the book identity, written in AMF3, and shows what it read.
// The page's flipToPage reaches it through the callback "showPage"; "shownText" gives its text.
class Main {
	static var field:TextField;
	static var readerData = "";
	static var page = 1;

	static function main() {
		untyped __global__["flash.net.registerClassAlias"]("pwv.Note", Note);
		var so = SharedObject.getLocal("pwvsample01_notes3", "/");
		var data:Dynamic = so.data;
		data.opened = (Std.isOfType(data.opened, Float) ? Std.int(data.opened) : 0) + 1;
		if (!Std.isOfType(data.notes, Array))
			data.notes = [new Note(1, "Welcome to the sample book"), new Note(3, "Requests")];
		if (!Std.isOfType(data.bookmarks, Array))
			data.bookmarks = [1, 4];
		if (data.firstOpened == null)
			data.firstOpened = Date.now();
		so.flush();
		readerData = describe(data);

		field = new TextField();
		field.defaultTextFormat = new TextFormat("_sans", 12, 0x203060);
		field.x = 4;
		field.y = 2;
		field.width = 632;
		field.height = 40;
		field.wordWrap = true;
		flash.Lib.current.addChild(field);
		show();

		if (ExternalInterface.available) {
			ExternalInterface.addCallback("showPage", function(n:Dynamic) {
				page = Std.int(n);
				show();
			});
			ExternalInterface.addCallback("shownText", function() return field.text);
		}
	}

	static function show() {
		field.text = readerData + "; page " + page;
	}

	// What the movie read; a value it could not read (undefined, or of another kind) shows as such
	// rather than stopping the movie.
	static function describe(data:Dynamic):String {
		var notes:Array<Dynamic> = Std.isOfType(data.notes, Array) ? data.notes : [];
		var typed = true;
		var texts = [];
		for (n in notes) {
			typed = typed && Std.isOfType(n, Note);
			texts.push(n == null ? "undefined" : "p." + n.page + " \"" + n.text + "\"");
		}
		var bookmarks:Array<Dynamic> = Std.isOfType(data.bookmarks, Array) ? data.bookmarks : [];
		var first:Dynamic = data.firstOpened;
		return "AS3: opened " + data.opened + " times; " + notes.length + (typed ? " typed notes: " : " untyped notes: ")
			+ texts.join(", ") + "; bookmarks " + bookmarks.join(",") + "; first opened " + utcDay(first);
	}

	// The day in UTC, so that it reads the same in every time zone.
	static function utcDay(d:Dynamic):String {
		if (!Std.isOfType(d, Date))
			return "?";
		function two(n:Int)
			return (n < 10 ? "0" : "") + n;
		return untyped d.getUTCFullYear() + "-" + two(d.getUTCMonth() + 1) + "-" + two(d.getUTCDate());
	}
}
