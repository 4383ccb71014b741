// SPDX-License-Identifier: MIT
// A session of the engine: the C++ dialogue compiled to WebAssembly, its
// reads answered from what is sent, its writes kept in its streams and
// handed on. on says what to do with them: write(fd, bytes, pointer,
// length), echo(text) as the dialogue reads it, note(text), ready(session)
// once the engine is loaded, running(session) once what was sent before
// is in, and ended(status); while holds() is true, the dialogue's reads
// wait. A stopped session hands on nothing more.
function Session(on) {
  var live = true, lastError = "";
  var streams = { 1: new Console.Stream("standard output"), 2: new Console.Stream("standard error") };

  // What the dialogue is given to read: the bytes sent, then the end. Each
  // piece is echoed as the dialogue reads it, after the prompt it answers,
  // however far ahead it was sent (a link, a paste, an example).
  var pending = [], ended = false, waiting = null;
  function deliver() {
    if (!waiting || (!pending.length && !ended) || (on.holds && on.holds())) return;
    var give = waiting;
    waiting = null;
    if (!pending.length) return give(new Uint8Array(0));
    var piece = pending.shift();
    if (piece.echo && live) on.echo(piece.echo);
    give(piece.bytes);
  }
  var module = {
    readInput: function (give) { waiting = give; deliver(); },
    unread: function (rest) { if (rest.length) pending.unshift({ bytes: rest.slice(), echo: "" }); },
    wrote: function (fd, pointer, length) {
      if (!live) return;
      var bytes = module.HEAPU8.subarray(pointer, pointer + length);
      streams[fd === 2 ? 2 : 1].add(bytes.slice());
      if (fd === 2) lastError = decoder.decode(bytes.slice(Math.max(0, length - 300))).trim();
      on.write(fd === 2 ? 2 : 1, bytes, pointer, length);
    },
    print: function () {},
    printErr: function () {}
  };

  // The count is the first token of the input: one the page cannot run is
  // refused before the dialogue reads it, and the session ends unread.
  var countRead = false, typed = "";
  function refusal(token) {
    var number = Tokens.number(token);
    if (!(number <= 2147483647) || !module._countRefused(number)) return "";
    return "\nThis page runs sessions whose turns print at most " +
           module._turnMiBLimit() + " MiB, which is up to " +
           module._largestRunnableCount().toLocaleString("en") + " nodes; a turn of " +
           token + " nodes would print more. The console program, unionfind, " +
           "runs it: echo " + token + " | unionfind\n";
  }
  function refused(token, text) {
    if (token === null) return false;
    countRead = true;
    var why = refusal(token);
    if (!why) return false;
    if (text) on.echo(text);
    on.note(why);
    live = false;
    on.ended("refused");
    return true;
  }
  // What is sent before the engine is ready waits for it: the count is
  // checked by the C++.
  var started = false, early = [];
  var self = {
    module: module, streams: streams,
    send: function (text) {
      if (!started) return early.push(function () { self.send(text); });
      if (!countRead) {
        typed += text;
        if (refused(Tokens.first(typed, false), text)) return;
      }
      pending.push({ bytes: encoder.encode(text), echo: text });
      deliver();
    },
    endInput: function () {
      if (!started) return early.push(self.endInput);
      // The count ended by the end of input, not by a space, is checked too.
      if (!countRead && refused(Tokens.first(typed, true), "")) return;
      ended = true;
      deliver();
    },
    stop: function () { live = false; },
    // What on.holds() held back goes on.
    resume: function () { deliver(); },
    running: function () { return live; },
    // Whether the dialogue reads what is sent: it has not ended. Between
    // reads it runs only while a piece is given, so outside that it waits.
    reading: function () { return live && !ended && (!started || waiting !== null); }
  };
  self.ready = createUnionFind(module);
  self.ready.then(function () {
    if (!live) return;
    on.ready(self);
    started = true;
    early.splice(0).forEach(function (call) { call(); });
    on.running(self);
    return module.ccall("runSession", "number", ["number"], [on.trace ? 1 : 0], { async: true });
  }).then(function (code) {
    if (!live || code === undefined) return;
    on.ended("exit " + code + (code !== 0 && lastError ? ": " + lastError : ""));
  }, function (error) {
    if (live) on.ended("stopped: " + error);
  });
  return self;
}
