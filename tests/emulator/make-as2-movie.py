#!/usr/bin/env python3
"""Writes the two ActionScript 2 movies (SWF 8, the player's AMF0 stored files) of the emulator
forms check: read.swf and change.swf.

Both open the shared object "pwvforms" at the local path "/" and report what they read to the
page through ExternalInterface: pwvRead(members, count), members being "name:typeof;" for each
member of data. change.swf first raises data.count by one, and data.book.count where data has a
member "book" (a change inside an entry), and flushes; read.swf
touches nothing (the emulator still writes the object again when the page is left).

    so = SharedObject.getLocal("pwvforms", "/");
    so.data.count = (so.data.count | 0) + 1;                      // change.swf only
    so.data.book.count = (so.data.book.count | 0) + 1;            // change.swf only
    so.flush();                                                   // change.swf only
    s = ""; for (k in so.data) s = s + k + ":" + typeof so.data[k] + ";";
    flash.external.ExternalInterface.call("pwvRead", s, so.data.count);

Usage: make-as2-movie.py OUT_FOLDER
"""
import os
import struct
import sys

OBJECT_NAME = "pwvforms"

GET_VARIABLE, SET_VARIABLE, GET_MEMBER, SET_MEMBER = b"\x1c", b"\x1d", b"\x4e", b"\x4f"
CALL_METHOD, POP, ADD2, INCREMENT, BIT_OR = b"\x52", b"\x17", b"\x47", b"\x50", b"\x61"
TYPE_OF, ENUMERATE2, EQUALS2 = b"\x44", b"\x55", b"\x49"


class Register:
    def __init__(self, number):
        self.number = number


NULL = object()


def push(*items):
    body = b""
    for item in items:
        if item is NULL:
            body += b"\x02"
        elif isinstance(item, Register):
            body += b"\x04" + bytes([item.number])
        elif isinstance(item, str):
            body += b"\x00" + item.encode("ascii") + b"\x00"
        else:
            body += b"\x07" + struct.pack("<i", item)
    return b"\x96" + struct.pack("<H", len(body)) + body


def store_register(number):
    return b"\x87" + struct.pack("<HB", 1, number)


def branch(code, offset):
    """If (0x9d) or Jump (0x99): offset counts from the end of this action."""
    return code + struct.pack("<Hh", 2, offset)


def so_data():
    return push("so") + GET_VARIABLE + push("data") + GET_MEMBER


def actions(change):
    k = Register(0)
    code = [
        # so = SharedObject.getLocal(name, "/"): arguments are pushed last first.
        push("so", "/", OBJECT_NAME, 2, "SharedObject"), GET_VARIABLE, push("getLocal"), CALL_METHOD, SET_VARIABLE,
    ]
    if change:
        book = so_data() + push("book") + GET_MEMBER
        code += [
            so_data(), push("count"), so_data(), push("count"), GET_MEMBER, push(0), BIT_OR, INCREMENT, SET_MEMBER,
            # Setting a member of undefined does nothing: files without "book" keep one change.
            book, push("count"), book, push("count"), GET_MEMBER, push(0), BIT_OR, INCREMENT, SET_MEMBER,
            push(0, "so"), GET_VARIABLE, push("flush"), CALL_METHOD, POP,
        ]
    # s = s + k + ":" + typeof so.data[k] + ";"
    body = b"".join([
        push("s", "s"), GET_VARIABLE, push(k), ADD2, push(":"), ADD2,
        so_data(), push(k), GET_MEMBER, TYPE_OF, ADD2, push(";"), ADD2, SET_VARIABLE,
    ])
    # Enumerate2 pushes null, then every name; the loop ends at the null.
    head = store_register(0) + push(NULL) + EQUALS2
    loop_tail_length = len(body) + 5  # the body and the jump back
    head += branch(b"\x9d", loop_tail_length)
    jump_back = branch(b"\x99", -(len(head) + len(body) + 5))
    code += [push("s", ""), SET_VARIABLE, so_data(), ENUMERATE2, head, body, jump_back]
    code += [
        so_data(), push("count"), GET_MEMBER, push("s"), GET_VARIABLE, push("pwvRead", 3, "flash"), GET_VARIABLE,
        push("external"), GET_MEMBER, push("ExternalInterface"), GET_MEMBER, push("call"), CALL_METHOD, POP,
        b"\x00",
    ]
    return b"".join(code)


def tag(code, body):
    if len(body) < 63:
        return struct.pack("<H", (code << 6) | len(body)) + body
    return struct.pack("<HI", (code << 6) | 0x3F, len(body)) + body


def movie(action_bytes):
    # A 200 x 100 stage (in twips: 4000 x 2000, 14-bit fields), 12 frames a second, one frame.
    nbits = 14
    bits = format(nbits, "05b") + "".join(format(v, "0%db" % nbits) for v in (0, 4000, 0, 2000))
    bits += "0" * (-len(bits) % 8)
    rect = bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))
    body = rect + struct.pack("<HH", 12 << 8, 1)
    body += tag(69, struct.pack("<I", 0x01))  # FileAttributes: network access, ActionScript 1/2
    body += tag(9, b"\xff\xff\xff")           # SetBackgroundColor
    body += tag(12, action_bytes)             # DoAction
    body += tag(1, b"")                       # ShowFrame
    body += tag(0, b"")                       # End
    return b"FWS" + bytes([8]) + struct.pack("<I", 8 + len(body)) + body


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, change in (("read.swf", False), ("change.swf", True)):
        with open(os.path.join(out, name), "wb") as f:
            f.write(movie(actions(change)))


if __name__ == "__main__":
    main()
