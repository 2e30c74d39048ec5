'use strict';
// The page's reading and building tables (tests/page/tables) in Firefox.
require('./engines/run-tables').runTables('firefox');
