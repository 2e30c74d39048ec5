'use strict';
// The backdrop image: its form, its light edges, and that its script still
// makes exactly the committed file.
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { test } = require('node:test');
const { ROOT } = require('./support/browser');

const IMAGE = path.join(ROOT, 'ui', 'assets', 'bg.png');
const SCRIPT = path.join(ROOT, 'art', 'make-backdrop.py');

// Measured with Pillow over the page's base colour, as the page shows it.
const MEASURE = `
import json, sys
from PIL import Image, ImageStat
image = Image.open(sys.argv[1])
shown = Image.new('RGBA', image.size, (240, 241, 242, 255))
shown.alpha_composite(image.convert('RGBA'))
shown = shown.convert('RGB')
w, h = shown.size
border = [shown.getpixel((x, y)) for x in range(w) for y in (0, h - 1)] + \\
         [shown.getpixel((x, y)) for y in range(h) for x in (0, w - 1)]
print(json.dumps({
  'format': image.format, 'mode': image.mode, 'size': image.size,
  'alpha': image.getextrema()[3],
  'border_off_base': max(abs(c - b) for p in border for c, b in zip(p, (240, 241, 242))),
  'darkest': min(min(band) for band in shown.getextrema()),
  'mean': ImageStat.Stat(shown.convert('L')).mean[0],
}))
`;

test('the backdrop is a light 940 x 720 PNG with alpha that meets the base colour', () => {
  const facts = JSON.parse(execFileSync('/usr/bin/python3', ['-c', MEASURE, IMAGE]).toString());
  assert.equal(facts.format, 'PNG');
  assert.equal(facts.mode, 'RGBA');
  assert.deepEqual(facts.size, [940, 720]);
  assert.ok(facts.alpha[0] < 255, 'some of it is translucent');
  assert.ok(facts.border_off_base <= 2, `edges ${facts.border_off_base} levels off #f0f1f2`);
  assert.ok(facts.mean > 235, `mean brightness ${facts.mean}`);
  assert.ok(facts.darkest > 150, `darkest level ${facts.darkest}`);
  const size = fs.statSync(IMAGE).size;
  assert.ok(size > 100_000 && size < 200_000, `${size} bytes`);
});

test('the committed backdrop is what its script makes', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'backdrop-'));
  try {
    const made = path.join(dir, 'bg.png');
    execFileSync('/usr/bin/python3', [SCRIPT, made]);
    assert.ok(fs.readFileSync(made).equals(fs.readFileSync(IMAGE)), 'run art/make-backdrop.py');
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
