package pwv;

// A reader's note, stored as a typed object (class alias "pwv.Note"). The constructor's arguments
// are optional: reading a stored object constructs the class without any, and a required one
// stops SharedObject.getLocal with Error #1063.
class Note {
	public var page:Int;
	public var text:String;

	public function new(page:Int = 0, text:String = "") {
		this.page = page;
		this.text = text;
	}
}
