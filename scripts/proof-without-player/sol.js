'use strict';
// The player's stored-file format for a local shared object (a ".sol" file), AMF0 flavour, as
// written by SWF 6 to 8 movies: read into fields with an annotated listing, and written afresh.
//
//   00 BF                  signature
//   u32 big-endian         length of everything that follows
//   "TCSO"                 type
//   00 04 00 00 00 00      fixed
//   u16 + bytes            the shared object's name (UTF-8)
//   u32                    AMF version of the entries: 0 (AMF0) or 3 (AMF3)
//   entries until the end: u16 + name, one AMF0 value, one 00 byte

const MARKER = {
  NUMBER: 0x00, BOOLEAN: 0x01, STRING: 0x02, OBJECT: 0x03, NULL: 0x05, UNDEFINED: 0x06,
  REFERENCE: 0x07, ECMA_ARRAY: 0x08, OBJECT_END: 0x09, STRICT_ARRAY: 0x0a, DATE: 0x0b,
  LONG_STRING: 0x0c, XML: 0x0f,
};
const HEADER_FIXED = Buffer.from([0x00, 0x04, 0x00, 0x00, 0x00, 0x00]);

class Reader {
  constructor(bytes) {
    this.bytes = bytes;
    this.pos = 0;
    this.notes = [];
  }
  take(n, what) {
    if (this.pos + n > this.bytes.length) throw new Error(`the file ends inside ${what} at offset ${this.pos}`);
    const part = this.bytes.subarray(this.pos, this.pos + n);
    this.pos += n;
    return part;
  }
  note(from, meaning) {
    this.notes.push({ offset: from, bytes: this.bytes.subarray(from, this.pos), meaning });
  }
  u8(what) { return this.take(1, what)[0]; }
  u16(what) { return this.take(2, what).readUInt16BE(0); }
  u32(what) { return this.take(4, what).readUInt32BE(0); }
  utf8(n, what) { return this.take(n, what).toString('utf8'); }
}

function readName(r, what) {
  const at = r.pos;
  const n = r.u16(what);
  const text = r.utf8(n, what);
  r.note(at, `${what} "${text}" (${n} bytes)`);
  return text;
}

// Properties of an object or an ECMA array, up to the empty name and the end marker.
function readProperties(r, depth) {
  const properties = [];
  for (;;) {
    const at = r.pos;
    const n = r.u16('a property name');
    if (n === 0) {
      const end = r.u8('the object end marker');
      if (end !== MARKER.OBJECT_END) throw new Error(`expected the object end marker 09 at offset ${r.pos - 1}`);
      r.note(at, 'end of the properties');
      return properties;
    }
    const name = r.utf8(n, 'a property name');
    r.note(at, `property "${name}"`);
    properties.push({ name, value: readValue(r, depth + 1) });
  }
}

function readValue(r, depth = 0) {
  const at = r.pos;
  const marker = r.u8('a value marker');
  switch (marker) {
    case MARKER.NUMBER: {
      const value = r.take(8, 'a number').readDoubleBE(0);
      r.note(at, `AMF0 number ${value}`);
      return { type: 'number', value };
    }
    case MARKER.BOOLEAN: {
      const value = r.u8('a boolean') !== 0;
      r.note(at, `AMF0 boolean ${value}`);
      return { type: 'boolean', value };
    }
    case MARKER.STRING: case MARKER.LONG_STRING: case MARKER.XML: {
      const long = marker !== MARKER.STRING;
      const n = long ? r.u32('a text length') : r.u16('a text length');
      const value = r.utf8(n, 'a text');
      const type = marker === MARKER.XML ? 'xml' : long ? 'long string' : 'string';
      r.note(at, `AMF0 ${type} ${JSON.stringify(value)}`);
      return { type, value };
    }
    case MARKER.NULL: r.note(at, 'AMF0 null'); return { type: 'null' };
    case MARKER.UNDEFINED: r.note(at, 'AMF0 undefined'); return { type: 'undefined' };
    case MARKER.REFERENCE: {
      const value = r.u16('a reference');
      r.note(at, `AMF0 reference to object ${value}`);
      return { type: 'reference', value };
    }
    case MARKER.OBJECT:
      r.note(at, 'AMF0 object');
      return { type: 'object', properties: readProperties(r, depth) };
    case MARKER.ECMA_ARRAY: {
      const count = r.u32('an array count');
      r.note(at, `AMF0 ECMA array, count ${count}`);
      return { type: 'ecma array', count, properties: readProperties(r, depth) };
    }
    case MARKER.STRICT_ARRAY: {
      const count = r.u32('an array count');
      r.note(at, `AMF0 strict array of ${count}`);
      const items = [];
      for (let i = 0; i < count; i++) items.push(readValue(r, depth + 1));
      return { type: 'strict array', items };
    }
    case MARKER.DATE: {
      const time = r.take(8, 'a date').readDoubleBE(0);
      const zone = r.take(2, 'a date').readInt16BE(0);
      r.note(at, `AMF0 date ${new Date(time).toISOString()}, zone field ${zone}`);
      return { type: 'date', time, zone };
    }
    default:
      throw new Error(`value marker ${marker.toString(16).padStart(2, '0')} at offset ${at} is not an AMF0 type this reader knows`);
  }
}

// Returns { name, amfVersion, entries: [{ name, value }], notes } or throws with the reason.
function parse(bytes) {
  const r = new Reader(bytes);
  let at = r.pos;
  const signature = r.take(2, 'the signature');
  if (signature[0] !== 0x00 || signature[1] !== 0xbf) throw new Error('no 00 BF signature');
  r.note(at, 'signature');
  at = r.pos;
  const length = r.u32('the length');
  r.note(at, `length of the rest: ${length} (the file holds ${bytes.length - 6})`);
  if (length !== bytes.length - 6) throw new Error(`the length field says ${length}, the file holds ${bytes.length - 6}`);
  at = r.pos;
  if (r.utf8(4, 'the type') !== 'TCSO') throw new Error('no "TCSO" type');
  r.note(at, 'type "TCSO"');
  at = r.pos;
  if (!r.take(6, 'the fixed bytes').equals(HEADER_FIXED)) throw new Error('the six fixed bytes after "TCSO" differ');
  r.note(at, 'fixed');
  const name = readName(r, 'shared object name');
  at = r.pos;
  const amfVersion = r.u32('the AMF version');
  r.note(at, `AMF version ${amfVersion}`);
  if (amfVersion !== 0) throw new Error(`AMF version ${amfVersion}: only AMF0 files are read here`);
  const entries = [];
  while (r.pos < bytes.length) {
    const entryName = readName(r, 'entry');
    const value = readValue(r);
    at = r.pos;
    if (r.u8('the entry end') !== 0) throw new Error(`expected the 00 byte after entry "${entryName}"`);
    r.note(at, 'end of the entry');
    entries.push({ name: entryName, value });
  }
  return { name, amfVersion, entries, notes: r.notes };
}

function u16(n) { const b = Buffer.alloc(2); b.writeUInt16BE(n); return b; }
function u32(n) { const b = Buffer.alloc(4); b.writeUInt32BE(n); return b; }
function double(x) { const b = Buffer.alloc(8); b.writeDoubleBE(x); return b; }
function name(text) { const b = Buffer.from(text, 'utf8'); return Buffer.concat([u16(b.length), b]); }

function writeProperties(properties) {
  return Buffer.concat([...properties.map((p) => Buffer.concat([name(p.name), writeValue(p.value)])),
    Buffer.from([0x00, 0x00, MARKER.OBJECT_END])]);
}

function writeValue(v) {
  switch (v.type) {
    case 'number': return Buffer.concat([Buffer.from([MARKER.NUMBER]), double(v.value)]);
    case 'boolean': return Buffer.from([MARKER.BOOLEAN, v.value ? 1 : 0]);
    case 'string': return Buffer.concat([Buffer.from([MARKER.STRING]), name(v.value)]);
    case 'long string': case 'xml': {
      const b = Buffer.from(v.value, 'utf8');
      return Buffer.concat([Buffer.from([v.type === 'xml' ? MARKER.XML : MARKER.LONG_STRING]), u32(b.length), b]);
    }
    case 'null': return Buffer.from([MARKER.NULL]);
    case 'undefined': return Buffer.from([MARKER.UNDEFINED]);
    case 'reference': return Buffer.concat([Buffer.from([MARKER.REFERENCE]), u16(v.value)]);
    case 'object': return Buffer.concat([Buffer.from([MARKER.OBJECT]), writeProperties(v.properties)]);
    case 'ecma array':
      return Buffer.concat([Buffer.from([MARKER.ECMA_ARRAY]), u32(v.count), writeProperties(v.properties)]);
    case 'strict array':
      return Buffer.concat([Buffer.from([MARKER.STRICT_ARRAY]), u32(v.items.length), ...v.items.map(writeValue)]);
    case 'date': {
      const zone = Buffer.alloc(2);
      zone.writeInt16BE(v.zone);
      return Buffer.concat([Buffer.from([MARKER.DATE]), double(v.time), zone]);
    }
    default: throw new Error(`no AMF0 form for ${v.type}`);
  }
}

// A complete stored file: { name, entries: [{ name, value }] } with AMF0 entries.
function encode(so) {
  const body = Buffer.concat([
    Buffer.from('TCSO', 'ascii'), HEADER_FIXED, name(so.name), u32(0),
    ...so.entries.map((e) => Buffer.concat([name(e.name), writeValue(e.value), Buffer.from([0x00])])),
  ]);
  return Buffer.concat([Buffer.from([0x00, 0xbf]), u32(body.length), body]);
}

function listing(notes) {
  return notes.map((n) => {
    const hex = n.bytes.toString('hex').replace(/(..)/g, '$1 ').trim();
    const shown = hex.length > 47 ? `${hex.slice(0, 44)}...` : hex;
    return `  ${String(n.offset).padStart(4)}  ${shown.padEnd(47)}  ${n.meaning}`;
  }).join('\n');
}

// First offset where two byte strings differ, or -1 when they are equal.
function firstDifference(a, b) {
  const n = Math.min(a.length, b.length);
  for (let i = 0; i < n; i++) if (a[i] !== b[i]) return i;
  return a.length === b.length ? -1 : n;
}

module.exports = { parse, encode, listing, firstDifference };
