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

const READ_EACH_TWICE = `
import json, plistlib, subprocess, sys
read = []
for name in sys.argv[1:]:
    try:
        with open(name, "rb") as file:
            direct = plistlib.load(file)
        subprocess.run(["plistutil", "-i", name, "-o", name + ".bin", "-f", "bin"], check=True,
                       capture_output=True)
        with open(name + ".bin", "rb") as file:
            binary = file.read()
        if not binary.startswith(b"bplist00"):
            raise ValueError("plistutil did not write a binary property list")
        read.append({"plistlib": direct, "plistutil": plistlib.loads(binary)})
    except Exception as error:
        read.append({"error": f"{type(error).__name__}: {error}"})
json.dump(read, sys.stdout)
`;

// Many property-list texts at once, for speed: xmllint checks them all in one
// run (and throws with its complaint), and one Python process reads each with
// plistlib and, converted to the binary form by plistutil, once more. Answers
// per text { plistlib, plistutil } as plain values, or { error }.
function readPlistsEverywhere(texts) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'plists-'));
  try {
    const files = texts.map((text, index) => {
      const file = path.join(dir, `${index}.plist`);
      fs.writeFileSync(file, text);
      return file;
    });
    execFileSync('xmllint', ['--noout', '--nonet', ...files], { stdio: ['ignore', 'pipe', 'pipe'] });
    const json = execFileSync(PYTHON, ['-c', READ_EACH_TWICE, ...files], { maxBuffer: 64 << 20 });
    return JSON.parse(json.toString('utf8'));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The document of either kind as plain values, by the platform it was made for.
function parseDocument(text, os) {
  return os === 'ios' ? readPlist(text) : JSON.parse(text);
}

module.exports = {
  readPlist, readPlistsEverywhere, plistutilRoundTrip, checkWellFormedXml, parseDocument,
};
