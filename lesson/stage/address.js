// SPDX-License-Identifier: MIT
// The address: items joined by &, each a word or a key=value with the
// value percent-encoded. The stop is at=ID, or an item that is an
// element's id; embed, code=0 and the web page's input= and predict are
// others. Its keys are in a Map, so that no key, "items" or "__proto__"
// among them, can stand for anything else.
var Address = (function () {
  function read() {
    var items = location.hash.slice(1).split("&").filter(Boolean);
    var found = { at: null, invalid: null, items: [], keys: new Map() };
    items.forEach(function (item) {
      var equals = item.indexOf("="), key = equals < 0 ? item : item.slice(0, equals);
      var value = equals < 0 ? null : item.slice(equals + 1);
      if (value !== null) {
        try { value = decodeURIComponent(value); } catch (e) { found.invalid = key; value = null; }
      }
      if (key === "at" && value) found.at = value;
      else if (value === null && equals < 0 && document.getElementById(key) && !found.at) found.at = key;
      else found.items.push(item);
      found.keys.set(equals < 0 ? key : key + "=", equals < 0 ? true : value);
    });
    return found;
  }
  // The address names the stop shown, a moment after it is reached: the
  // browser ignores an address changed many times a second, as a key held
  // down would. What else it holds stays, and an address changed in that
  // moment (a link followed, which moves the stage once its hashchange
  // comes) is not written over.
  var naming = 0;
  function name(id) {
    clearTimeout(naming);
    var was = location.hash;
    naming = setTimeout(function () {
      if (location.hash !== was) return;
      var rest = read().items;
      var hash = "#" + (rest.length ? rest.concat("at=" + id).join("&") : id);
      if (location.hash !== hash) history.replaceState(null, "", hash);
    }, 120);
  }
  return { read: read, name: name };
})();
