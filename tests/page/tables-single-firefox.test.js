'use strict';
// The page's reading and building tables (tests/page/tables) in Firefox, on the
// single page file opened from disk.
const { singlePageUrl } = require('./support/built');

require('./engines/run-tables').runTables('firefox', { address: singlePageUrl, label: 'one file' });
