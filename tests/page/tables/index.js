'use strict';
// The page's reading tables. Each is plain data and a function run in the
// page, so that any engine can run it: { title, run, cases }, where `run`
// takes a case's `input` and answers { answer, ms }, and a case passes when
// its answer deep-equals `expected`. `ms` is reported, never judged.
module.exports = [
  require('./plist-reader'),
  require('./hostile-files'),
  require('./json-faults'),
  require('./not-kept'),
];
