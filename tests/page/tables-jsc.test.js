'use strict';
// The page's reading and building tables (tests/page/tables) in
// JavaScriptCore over the packed core files, as the command line runs them.
require('./engines/run-tables').runTables('jsc');
