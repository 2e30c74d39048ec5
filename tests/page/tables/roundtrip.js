'use strict';
// Every document the wizard makes reads into answers that make the same
// document again: the same bytes, for iOS but for the time stamp. Random
// answers from a fixed seed (TLX_SEED overrides it); roundtrip.test.js opens
// such documents through the wizard.
const assert = require('node:assert/strict');
const { documentValues, randomAnswers, seededRandom } = require('../support/answers');

const SEED = Number(process.env.TLX_SEED || 20261218);
const COUNT = 90;
const OLD_STAMP = '2001-02-03T04:05:06.789Z';
const STAMP = /(<key>modifiedWhen<\/key>\n {2}<string>)[^<]*(<\/string>)/;

// iOS documents are written by the page's own property-list writer.
function page({ texts, os }) {
  return texts.map((text) => {
    const content = os === 'ios' ? TLXPlist.toPlist(JSON.parse(text)) : text;
    const { answers, notKept } = TLXDocuments.read(content, os);
    return { content, built: TLXDocuments.build(answers), notKept };
  });
}

const cases = ['windows', 'macos', 'ios'].map((os) => {
  const random = seededRandom(SEED + os.length * 7);
  const texts = Array.from({ length: COUNT }, () =>
    JSON.stringify(documentValues(randomAnswers(random, os), os, OLD_STAMP), null, 2));
  return {
    name: `${os}: ${COUNT} random documents read and built again are the same`,
    arg: { texts, os },
    check: (answers) => {
      assert.equal(answers.length, COUNT);
      answers.forEach(({ content, built, notKept }, i) => {
        const where = `seed ${SEED}, ${os} document ${i}`;
        assert.deepEqual(notKept, [], where);
        assert.equal(os === 'ios' ? built.replace(STAMP, `$1${OLD_STAMP}$2`) : built, content, where);
      });
    },
  };
});

module.exports = { name: 'reading what was built', page, cases };
