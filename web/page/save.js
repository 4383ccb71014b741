// SPDX-License-Identifier: MIT
// Saving: the transcript and the input byte for byte, and the lesson page
// that unionfind-draw --html makes of the transcript, by the same C++.
// The lesson's script, which the first session puts in, saves files for
// the stage's pictures and for the page alike.
(function () {
  function download(blob, name) { window.lessonStage.saveFile(blob, name); }
  $("save-transcript").addEventListener("click", function () {
    var kept = Dialogue.session().streams[1];
    $("save-note").textContent = kept.lost ? "The transcript saved holds the first " +
        Console.keptBytes / 1048576 + " MiB of the session's output; the page kept no more of it." : "";
    download(kept.blob(), "unionfind-session.txt");
  });
  $("save-input").addEventListener("click", function () {
    download(new Blob([Dialogue.typedInput()], { type: "text/plain" }), "input.txt");
  });
  // The lesson page the C++ makes leaves out its style sheet and script,
  // which this page holds: the saved one gets them, and stands alone. (A
  // script in a page ends at its first closing tag, hence "<\/".)
  function furnished(page) {
    var styleEnd = page.indexOf("</style>"), script = "<script><\/script>";
    var scriptAt = page.lastIndexOf(script);
    return page.slice(0, styleEnd) + $("lesson-style").textContent + page.slice(styleEnd, scriptAt) +
           "<script>" + $("lesson-script").textContent + "<\/script>" +
           page.slice(scriptAt + script.length);
  }
  // The lesson page is made in the page's memory, from a copy of the
  // transcript: one longer than the C++ takes, or than the memory has room
  // for, is refused, saying so, before it is copied.
  $("save-lesson").addEventListener("click", function () {
    var session = Dialogue.session(), module = session.module, note = $("save-note");
    session.streams[1].blob().arrayBuffer().then(function (buffer) {
      var bytes = new Uint8Array(buffer), mebibytes = Math.ceil(bytes.length / 1048576);
      var limit = module._savedTranscriptMiBLimit(), tooLong = bytes.length > limit * 1048576;
      var at = tooLong ? 0 : module._malloc(Math.max(1, bytes.length));
      if (!at) {
        note.textContent = "The lesson page cannot be made here: its transcript, " + mebibytes +
            " MiB, is more than " + (tooLong ? "the " + limit + " MiB this page takes" :
                                     "this page's memory has room for") +
            ". Save the transcript and run unionfind-draw --html on it.";
        return;
      }
      var page = "", problem = "";
      try {
        module.HEAPU8.set(bytes, at);
        page = module.UTF8ToString(module._lessonPage(at, bytes.length));
        problem = page ? "" : module.UTF8ToString(module._lessonProblem());
      } catch (error) {
        problem = "making it failed here (" + error + "); save the transcript and run " +
                  "unionfind-draw --html on it";
      } finally {
        module._free(at);
      }
      note.textContent = page ? "" : "This session has no lesson page: " + problem + ".";
      if (page) download(new Blob([furnished(page)], { type: "text/html" }), "unionfind-lesson.html");
    });
  });
})();
