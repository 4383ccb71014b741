// SPDX-License-Identifier: MIT
// What every part of the web page's script uses: elements by id, text to
// bytes and back, and the C++ called with a string. The parts are modules
// that keep their state to themselves, each defined before those that use
// it; this one comes after the ids.
var $ = (function () {
  var declared = new Set(PageIds.shell.concat(PageIds.stage));
  return function (id) {
    if (!declared.has(id)) throw new Error("#" + id + " is no id of the page's (web/page/ids.js)");
    return document.getElementById(id);
  };
})();
// An element the C++ drew, by the id it gave it: a turn's section or a
// stop of the stage.
function drawnElement(id) { return document.getElementById(id); }
var encoder = new TextEncoder(), decoder = new TextDecoder();

// What the C++ function named answers to text, given as a C string and
// its length in bytes, then any arguments after text: a function that
// reads the length takes a NUL in text as one more character.
function withText(module, name, text) {
  var bytes = encoder.encode(text), at = module._malloc(bytes.length + 1);
  module.HEAPU8.set(bytes, at);
  module.HEAPU8[at + bytes.length] = 0;
  try {
    var more = [].slice.call(arguments, 3);  // what the function takes after the text
    return module.UTF8ToString(module[name].apply(module, [at, bytes.length].concat(more)));
  } finally {
    module._free(at);
  }
}
