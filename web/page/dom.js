// SPDX-License-Identifier: MIT
// What every part of the web page's script uses: elements by id, text to
// bytes and back, and the C++ called with a string. The parts are modules
// that keep their state to themselves, each defined before those that use
// it; this one comes first.
var $ = function (id) { return document.getElementById(id); };
var encoder = new TextEncoder(), decoder = new TextDecoder();

// What the C++ function named answers to text, given as a C string and
// its length in bytes: a function that reads the length takes a NUL in
// text as one more character.
function withText(module, name, text) {
  var bytes = encoder.encode(text), at = module._malloc(bytes.length + 1);
  module.HEAPU8.set(bytes, at);
  module.HEAPU8[at + bytes.length] = 0;
  try {
    return module.UTF8ToString(module[name](at, bytes.length));
  } finally {
    module._free(at);
  }
}
