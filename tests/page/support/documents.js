'use strict';
// Reads our documents with parsers we did not write: python3's plistlib,
// libplist's plistutil and libxml2's xmllint.
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const PYTHON = '/usr/bin/python3';
const PLIST_TO_JSON =
  'import json, plistlib, sys; json.dump(plistlib.loads(sys.stdin.buffer.read()), sys.stdout)';

// A property-list text as plain values; the entries keep the document's order.
function readPlist(text) {
  const json = execFileSync(PYTHON, ['-c', PLIST_TO_JSON], { input: Buffer.from(text, 'utf8') });
  return JSON.parse(json.toString('utf8'));
}

// plistutil converts the text to the binary form and back to XML; the result
// must read back as the same values.
function plistutilRoundTrip(text) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'plist-'));
  try {
    const xml = path.join(dir, 'in.plist');
    const binary = path.join(dir, 'out.bin');
    const back = path.join(dir, 'back.plist');
    fs.writeFileSync(xml, text);
    execFileSync('plistutil', ['-i', xml, '-o', binary, '-f', 'bin']);
    if (!fs.readFileSync(binary).subarray(0, 8).equals(Buffer.from('bplist00'))) {
      throw new Error('plistutil did not write a binary property list');
    }
    execFileSync('plistutil', ['-i', binary, '-o', back, '-f', 'xml']);
    return readPlist(fs.readFileSync(back, 'utf8'));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// Throws with xmllint's message unless the text is well-formed XML.
function checkWellFormedXml(text) {
  execFileSync('xmllint', ['--noout', '--nonet', '-'], { input: text, stdio: ['pipe', 'pipe', 'pipe'] });
}

// The document of either kind as plain values, by the platform it was made for.
function parseDocument(text, os) {
  return os === 'ios' ? readPlist(text) : JSON.parse(text);
}

module.exports = { readPlist, plistutilRoundTrip, checkWellFormedXml, parseDocument };
