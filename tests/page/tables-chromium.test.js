'use strict';
// The page's reading and building tables (tests/page/tables) in Chromium.
require('./engines/run-tables').runTables('chromium');
