// The ActionScript 3 movie of the emulator forms check (AMF3 stored files): opens the shared
// object "pwvforms" at the local path "/" and reports what it read to the page through
// ExternalInterface: pwvRead(members, count), members being "name:class;" for each member of
// data. Built with -D change, it first raises data.count by one, and data.book.count where data
// has a member "book", and flushes.
import flash.external.ExternalInterface;
import flash.net.SharedObject;

class Main {
  static function main() {
    untyped __global__["flash.net.registerClassAlias"]("pwv.Note", Note);
    var so = SharedObject.getLocal("pwvforms", "/");
    var data:Dynamic = so.data;
#if change
    var count:Null<Int> = data.count;
    data.count = (count == null ? 0 : count) + 1;
    // A change inside an entry, where the file has one to change.
    if (data.book != null) data.book.count = data.book.count + 1;
    so.flush();
#end
    var className:Dynamic -> String = untyped __global__["flash.utils.getQualifiedClassName"];
    var members = "";
    for (name in Reflect.fields(data))
      members += name + ":" + className(Reflect.field(data, name)) + ";";
    ExternalInterface.call("pwvRead", members, data.count);
  }
}
