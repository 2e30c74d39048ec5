'use strict';
// The page's reading and building tables (tests/page/tables) in Chromium, on the
// single page file opened from disk.
const { singlePageUrl } = require('./support/built');

require('./engines/run-tables').runTables('chromium', { address: singlePageUrl, label: 'one file' });
