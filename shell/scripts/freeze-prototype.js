// Freezes the prototype of script objects, when the settings ask for it.
(function () {
  'use strict';
  Object.freeze(Object.prototype);
})
