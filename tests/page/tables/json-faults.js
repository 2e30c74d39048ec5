'use strict';
// Where a JSON document stops being JSON, worked out by the page itself:
// the engines' own messages differ, and one gives no place at all.

function page({ text }) {
  try {
    TLXDocuments.read(text);
  } catch (error) {
    return { refused: error.message };
  }
  return { refused: null };
}

// [case, text, the place and what was expected]
const FAULTS = [
  ['a closing bracket for a brace', '{\n  "settings": {},\n  "proxies": [],\n  "profiles": []]\n}\n',
    'line 4, column 17: a comma or "}" was expected'],
  ['a missing comma in a list', '{"profiles": [{"profile_name": "a"} {"profile_name": "b"}]}',
    'line 1, column 37: a comma or "]" was expected'],
  ['a trailing comma in an object', '{\n  "import-url": "x",\n}', 'line 3, column 1: a name in double quotes was expected'],
  ['a trailing comma in a list', '{"profiles": [{},]}', 'line 1, column 18: a value was expected'],
  ['a name without quotes', '{\n  settings: {}\n}', 'line 2, column 3: a name in double quotes was expected'],
  ['single quotes', "{'import-url': 'x'}", 'line 1, column 2: a name in double quotes was expected'],
  ['a missing colon', '{"import-url" "x"}', 'line 1, column 15: a colon was expected'],
  ['no JSON at all', 'name = value', 'line 1, column 1: a value was expected'],
  ['a comment', '{\n  // the site\n  "import-url": "x"\n}', 'line 2, column 3: a name in double quotes was expected'],
  ['a word that is no value', '{"settings": {"block-ipv6": yes}}', 'line 1, column 29: a value was expected'],
  ['a cut-off document', '{"import-url": "https://vpn.exam', 'line 1, column 33: the text ends inside a string'],
  ['a document that stops after a member', '{"import-url": "x"', 'line 1, column 19: a comma or "}" was expected'],
  ['a line break inside a string', '{"import-url": "a\nb"}',
    'line 1, column 18: a control character in a string must be written as an escape'],
  ['an unknown escape', '{"profiles": [{"profile_path": "C:\\profiles\\corp.tlx"}]}',
    'line 1, column 35: a backslash in a string must begin an escape'],
  ['a second document after the first', '{"import-url": "a"}\n{"import-url": "b"}\n',
    'line 2, column 1: nothing may follow the value'],
  ['a number with a leading zero', '{"proxies": [{"proxy_port": 080}]}', 'line 1, column 30: a comma or "}" was expected'],
  ['lines ended by CR LF', '{\r\n  "import-url": "x"\r\n  "settings": {}\r\n}\r\n',
    'line 3, column 3: a comma or "}" was expected'],
  ['columns counted in characters', '{"profiles": [{"profile_name": "\u{1F600}\u{1F600}" "x"}]}',
    'line 1, column 37: a comma or "}" was expected'],
];

const cases = FAULTS.map(([name, text, fault]) => ({
  name, arg: { text }, expected: { refused: `it is not valid JSON (${fault})` },
}));

module.exports = { name: 'JSON faults', page, cases };
