// SPDX-License-Identifier: MIT
// The web page's console: the dialogue's streams kept byte for byte, and
// the newest of them shown, drawn once an animation frame, when what else
// waits for a frame is done too (onFrame).
var Console = (function () {
  var box = $("console");
  // The console shows the newest bytes only, so that its DOM stays small
  // however much the session prints; every byte is kept in the streams.
  var kShownBytes = 64 * 1024;
  var kBlobBytes = 8 << 20;
  // A line longer than this is not read out: a listing of many nodes.
  var kSaidCharacters = 200;
  // The most of a stream the page keeps: the browser refuses to read back
  // Blobs of much more (at 765 MB, stdout() rejected with NotReadableError).
  var kKeptBytes = 400 * 1024 * 1024;

  // A stream's exact bytes, as Blobs, which the browser may keep outside
  // the page's memory, up to kKeptBytes; what comes after is counted, and
  // said once, but not kept.
  function Stream(name) {
    this.name = name;
    this.blobs = []; this.parts = []; this.partBytes = 0; this.kept = 0; this.lost = 0;
  }
  Stream.prototype.add = function (bytes) {
    var room = kKeptBytes - this.kept;
    if (bytes.length > room) {
      if (!this.lost) {
        // Said in the console, and where the saving is, which keeps it.
        var said = "This page keeps the first " + kKeptBytes / 1048576 + " MiB of " + this.name +
                   " and no more: what follows is shown but not kept, nor saved. The console " +
                   "program, unionfind, keeps it all.";
        show("\n(" + said + ")\n", "note");
        $("save-note").textContent = said;
      }
      this.lost += bytes.length - room;
      bytes = bytes.subarray(0, room);
      if (!bytes.length) return;
    }
    this.kept += bytes.length;
    this.parts.push(bytes);
    this.partBytes += bytes.length;
    if (this.partBytes >= kBlobBytes) {
      this.blobs.push(new Blob(this.parts));
      this.parts = [];
      this.partBytes = 0;
    }
  };
  Stream.prototype.blob = function () {
    return new Blob(this.blobs.concat(this.parts), { type: "text/plain" });
  };

  // What the console is yet to show, newest last, at most kShownBytes;
  // nothing in the write path reads the layout.
  var queued = [], queuedBytes = 0, shownBytes = 0, hiddenBytes = 0;
  var frame = 0, hiddenNote = null, frameHooks = [];
  function clear() {
    box.textContent = "";
    hiddenNote = document.createElement("span");
    hiddenNote.className = "hidden-note";
    box.appendChild(hiddenNote);
    queued = [];
    queuedBytes = shownBytes = hiddenBytes = 0;
  }
  // Shows bytes, of kind "in", "err", "note" or "" (output), in the next
  // frame.
  function queue(bytes, kind) {
    queued.push({ bytes: bytes, kind: kind });
    queuedBytes += bytes.length;
    while (queuedBytes - queued[0].bytes.length >= kShownBytes) {
      hiddenBytes += queued[0].bytes.length;
      queuedBytes -= queued.shift().bytes.length;
    }
    if (queuedBytes > kShownBytes) {
      var cut = queuedBytes - kShownBytes;
      queued[0].bytes = queued[0].bytes.subarray(cut);
      hiddenBytes += cut;
      queuedBytes -= cut;
    }
    schedule();
  }
  function show(text, kind) { queue(encoder.encode(text), kind); }
  function schedule() { if (!frame) frame = requestAnimationFrame(render); }
  // A screen reader hears the last short line of what was shown: a prompt,
  // an echo, a message; a long listing is named, not read.
  function say(text) {
    var last = text.replace(/\n$/, "").split("\n").pop();
    if (!last) return;
    $("console-said").textContent = last.length <= kSaidCharacters ? last
        : "a line of " + last.length.toLocaleString("en") + " characters";
  }
  function render() {
    frame = 0;
    var fragment = document.createDocumentFragment(), text = "";
    queued.forEach(function (part) {
      var span = document.createElement("span");
      if (part.kind) span.className = part.kind;
      span.textContent = decoder.decode(part.bytes);
      if (part.kind !== "in") text += span.textContent;
      shownBytes += part.bytes.length;
      fragment.appendChild(span);
    });
    queued = [];
    queuedBytes = 0;
    box.appendChild(fragment);
    while (shownBytes > kShownBytes && hiddenNote.nextSibling) {
      var first = hiddenNote.nextSibling, length = first.textContent.length;
      var excess = Math.min(length, shownBytes - kShownBytes);
      if (excess === length) first.remove();
      else first.textContent = first.textContent.slice(excess);
      shownBytes -= excess;
      hiddenBytes += excess;
    }
    hiddenNote.textContent = hiddenBytes
        ? "\u2026 " + hiddenBytes.toLocaleString("en") +
          " bytes of earlier output are not shown\n" : "";
    box.scrollTop = box.scrollHeight;
    say(text);
    frameHooks.forEach(function (hook) { hook(); });
  }
  return {
    Stream: Stream, clear: clear, queue: queue, show: show, schedule: schedule,
    // The most of one write worth showing: the console shows no more.
    shownBytes: kShownBytes,
    // The most of a stream kept.
    keptBytes: kKeptBytes,
    // Calls hook in every frame the console draws, after it.
    onFrame: function (hook) { frameHooks.push(hook); }
  };
})();
