#!/usr/bin/env python3
"""Writes the sample book's movies: sample/sample_opf_files/reader-data.swf, the book's own,
sample/sample_opf_files/page-1.swf to page-4.swf, one for each page of sample.html, and
sample/PagewickVantroSystem/WhiteBoard.swf, the whiteboard that the launcher shows.

A real book's pages are movies: each page movie here draws its page number, its title and a
filled polygon with two more corners than the page number, on a background of its own, so that
a page turn shows.

The movie keeps a counter in a Flash Player local shared object named after the book identity
("pwvsample01_reader", stored at the root of the player's "localhost" folder through the local
path "/"), and shows it. That is how a book's movie keeps the reader's data: the launcher saves
the player's files whose names hold the identity when the book closes and restores them when it
opens. Loading the movie also makes the player create its local storage, which the launcher
waits for on a first start.

ActionScript 1 of the book's movie:
    var so = SharedObject.getLocal("pwvsample01_reader", "/");
    so.data.opened = (so.data.opened | 0) + 1;
    so.flush();
    _root.createTextField("t", 1, 4, 2, 600, 24);
    _root.t.text = "Opened " + so.data.opened + " times (kept by the player as the reader's data)";
"""
import math
import os
import struct

BOOK_ID = "pwvsample01"


def push(*items):
    body = b""
    for item in items:
        if isinstance(item, str):
            body += b"\x00" + item.encode("ascii") + b"\x00"
        else:
            body += b"\x07" + struct.pack("<I", item)
    return b"\x96" + struct.pack("<H", len(body)) + body


GET_VARIABLE, SET_VARIABLE = b"\x1c", b"\x1d"
GET_MEMBER, SET_MEMBER = b"\x4e", b"\x4f"
NOT = b"\x12"
CALL_METHOD, POP = b"\x52", b"\x17"
ADD2, INCREMENT, BIT_OR = b"\x47", b"\x50", b"\x61"


def so_data():
    return push("so") + GET_VARIABLE + push("data") + GET_MEMBER


actions = b"".join([
    # so = SharedObject.getLocal(name, "/"): arguments are pushed last first.
    push("so", "/", BOOK_ID + "_reader", 2, "SharedObject"), GET_VARIABLE,
    push("getLocal"), CALL_METHOD, SET_VARIABLE,
    # so.data.opened = (so.data.opened | 0) + 1
    so_data(), push("opened"),
    so_data(), push("opened"), GET_MEMBER, push(0), BIT_OR, INCREMENT, SET_MEMBER,
    # so.flush()
    push(0, "so"), GET_VARIABLE, push("flush"), CALL_METHOD, POP,
    # _root.createTextField("t", 1, 4, 2, 600, 24)
    push(24, 600, 2, 4, 1, "t", 6, "_root"), GET_VARIABLE, push("createTextField"), CALL_METHOD, POP,
    # _root.t.text = "Opened " + so.data.opened + " times ..."
    push("_root"), GET_VARIABLE, push("t"), GET_MEMBER, push("text", "Opened "),
    so_data(), push("opened"), GET_MEMBER, ADD2,
    push(" times (kept by the player as the reader's data)"), ADD2, SET_MEMBER,
    b"\x00",
])


def tag(code, body):
    if len(body) < 63:
        return struct.pack("<H", (code << 6) | len(body)) + body
    return struct.pack("<HI", (code << 6) | 0x3F, len(body)) + body


def rect(xmin, xmax, ymin, ymax):
    # Signed fields: one bit more than the largest value needs (a 1344-pixel stage needs 16).
    nbits = max(abs(v).bit_length() for v in (xmin, xmax, ymin, ymax)) + 1
    bits = format(nbits, "05b") + "".join(format(v & ((1 << nbits) - 1), "0%db" % nbits) for v in (xmin, xmax, ymin, ymax))
    bits += "0" * (-len(bits) % 8)
    return bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))


def movie(width, height, background, action_bytes):
    body = rect(0, width * 20, 0, height * 20) + struct.pack("<HH", 12 << 8, 1)
    body += tag(9, background)        # SetBackgroundColor
    body += tag(12, action_bytes)     # DoAction
    body += tag(1, b"")               # ShowFrame
    body += tag(0, b"")               # End
    return b"FWS" + bytes([6]) + struct.pack("<I", 8 + len(body)) + body


def function(code):
    """An anonymous DefineFunction without parameters; it leaves the function on the stack."""
    header = b"\x00" + struct.pack("<HH", 0, len(code))
    return b"\x9b" + struct.pack("<H", len(header)) + header + code


def root_member(name):
    return push("_root") + GET_VARIABLE + push(name) + GET_MEMBER


def root_call(method, *args_last_first):
    return push(*args_last_first) + push(len(args_last_first), "_root") + GET_VARIABLE + push(method) + CALL_METHOD + POP


def set_root(name, value_code):
    return push("_root") + GET_VARIABLE + push(name) + value_code + SET_MEMBER


def mouse_call(method):
    # _root.method(_root._xmouse, _root._ymouse): arguments are pushed last first.
    return (root_member("_ymouse") + root_member("_xmouse") + push(2, "_root") + GET_VARIABLE +
            push(method) + CALL_METHOD + POP)


line_to = mouse_call("lineTo")
skip_unless_drawing = root_member("drawing") + NOT + b"\x9d" + struct.pack("<Hh", 2, len(line_to))
whiteboard_actions = b"".join([
    set_root("onMouseDown", function(set_root("drawing", push(1)) + root_call("lineStyle", 100, 0x203060, 3) +
                                     mouse_call("moveTo"))),
    # The release point ends the stroke too: the emulator gives a handler the mouse position of the
    # event before, so without it a stroke would stop one move short.
    set_root("onMouseUp", function(skip_unless_drawing + line_to + set_root("drawing", push(0)))),
    set_root("onMouseMove", function(skip_unless_drawing + line_to)),
    root_call("createTextField", 24, 600, 4, 8, 1, "t"),
    push("_root"), GET_VARIABLE, push("t"), GET_MEMBER,
    push("text", "White Board: hold the mouse button down to draw"), SET_MEMBER,
    b"\x00",
])

NEW_OBJECT = b"\x40"
PAGE_WIDTH, PAGE_HEIGHT = 480, 200
PAGE_TITLES = ("Pagewick Vantro sample book", "How a book is laid out", "Requests", "The reader's data")
PAGE_BACKGROUNDS = ((0xfd, 0xf6, 0xe3), (0xe3, 0xf2, 0xfd), (0xe8, 0xf5, 0xe0), (0xf6, 0xe6, 0xf4))
PAGE_FILL, PAGE_INK = 0xd07828, 0x203060
# The polygon's centre and radius; scripts/proof-without-player/pages.js looks there.
POLYGON_X, POLYGON_Y, POLYGON_R = 380, 100, 70


def page_actions(number, title):
    """_root.createTextField("n", 1, 16, 20, 240, 80); var f = new TextFormat(); f.size = 56;
    f.color = ink; _root.n.setNewTextFormat(f); _root.n.text = "Page N"; the same at size 16 for
    the title; then the polygon through beginFill, moveTo, lineTo and endFill."""
    def text_field(name, depth, y, height, size, text):
        return b"".join([
            root_call("createTextField", height, 300, y, 16, depth, name),
            push("f", 0, "TextFormat"), NEW_OBJECT, SET_VARIABLE,
            push("f"), GET_VARIABLE, push("size", size), SET_MEMBER,
            push("f"), GET_VARIABLE, push("color", PAGE_INK), SET_MEMBER,
            push("f"), GET_VARIABLE, push("font", "_sans"), SET_MEMBER,
            push("f"), GET_VARIABLE, push(1, "_root"), GET_VARIABLE, push(name), GET_MEMBER,
            push("setNewTextFormat"), CALL_METHOD, POP,
            push("_root"), GET_VARIABLE, push(name), GET_MEMBER, push("text", text), SET_MEMBER,
        ])
    corners = number + 2
    points = [(round(POLYGON_X + POLYGON_R * math.sin(2 * math.pi * i / corners)),
               round(POLYGON_Y - POLYGON_R * math.cos(2 * math.pi * i / corners))) for i in range(corners)]
    drawing = root_call("lineStyle", 100, PAGE_INK, 2) + root_call("beginFill", 100, PAGE_FILL)
    drawing += root_call("moveTo", points[0][1], points[0][0])
    for x, y in points[1:] + points[:1]:
        drawing += root_call("lineTo", y, x)
    drawing += root_call("endFill")
    return b"".join([
        text_field("n", 1, 24, 80, 56, "Page %d" % number),
        text_field("t", 2, 110, 60, 16, title),
        drawing,
        b"\x00",
    ])


here = os.path.dirname(os.path.abspath(__file__))
movies = [(("sample_opf_files", "reader-data.swf"), movie(640, 28, b"\xee\xf0\xf3", actions)),
          (("PagewickVantroSystem", "WhiteBoard.swf"), movie(1344, 768, b"\xff\xff\xff", whiteboard_actions))]
for number, (title, background) in enumerate(zip(PAGE_TITLES, PAGE_BACKGROUNDS), start=1):
    movies.append((("sample_opf_files", "page-%d.swf" % number),
                   movie(PAGE_WIDTH, PAGE_HEIGHT, bytes(background), page_actions(number, title))))
for relative, data in movies:
    out = os.path.join(here, "..", "sample", *relative)
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "wb") as f:
        f.write(data)
    print("wrote %s (%d bytes)" % (os.path.normpath(out), len(data)))
