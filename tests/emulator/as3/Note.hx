// A reader's note, registered as "pwv.Note" so that a stored note reads back typed. The player
// makes a registered class without arguments when it reads one: they must be optional.
class Note {
  public var text:String;
  public var page:Int;

  public function new(?text:String, ?page:Int) {
    this.text = text;
    this.page = page;
  }
}
