'use strict';
// The shell's own page scripts (shell/scripts/) as the shell installs them:
// the file called with its values as JSON.
const fs = require('node:fs');
const path = require('node:path');
const { ROOT } = require('./browser');

function shellScript(file, values = {}) {
  return fs.readFileSync(path.join(ROOT, 'shell', 'scripts', file), 'utf8') +
    '(' + JSON.stringify(values) + ');\n';
}

module.exports = { shellScript };
