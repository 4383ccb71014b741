// SPDX-License-Identifier: MIT
// The dialogue's tokens, as it reads them: runs of bytes between white
// space (space, tab, newline, carriage return, vertical tab, form feed),
// and a number is an optional sign, then digits.
var Tokens = (function () {
  var kSpace = " \\t\\n\\r\\v\\f";
  var kNumber = /^[+-]?[0-9]+$/;
  // The tokens of text, each {text, start, end}.
  function of(text) {
    var found = [], word = new RegExp("[^" + kSpace + "]+", "g");
    for (var match; (match = word.exec(text));)
      found.push({ text: match[0], start: match.index, end: word.lastIndex });
    return found;
  }
  // The value of token as a number, or NaN where it is a word.
  function number(token) { return kNumber.test(token) ? Number(token) : NaN; }
  // The first token of text once it is whole: ended by white space, or by
  // the end of the input where ended; otherwise null.
  var kLeading = new RegExp("^[" + kSpace + "]*([^" + kSpace + "]+)[" + kSpace + "]");
  var kAlone = new RegExp("^[" + kSpace + "]*([^" + kSpace + "]+)$");
  function first(text, ended) {
    var match = text.match(ended ? kAlone : kLeading);
    return match ? match[1] : null;
  }
  return { of: of, number: number, first: first };
})();
