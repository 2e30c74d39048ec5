'use strict';
// The page's reading and building tables (tests/page/tables) in the
// program's own web view, WebKitGTK.
require('./engines/run-tables').runTables('webkit');
