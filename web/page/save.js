// SPDX-License-Identifier: MIT
// Saving: the transcript and the input byte for byte, and the lesson page
// that unionfind-draw --html makes of the transcript, by the same C++.
function download(blob, name) {
  var link = document.createElement("a");
  link.href = URL.createObjectURL(blob);
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
}
$("save-transcript").addEventListener("click", function () {
  download(current.streams[1].blob(), "unionfind-session.txt");
});
$("save-input").addEventListener("click", function () {
  download(new Blob([typedInput()], { type: "text/plain" }), "input.txt");
});
$("save-lesson").addEventListener("click", function () {
  var module = current.module;
  current.streams[1].blob().arrayBuffer().then(function (buffer) {
    var bytes = new Uint8Array(buffer);
    var at = module._malloc(Math.max(1, bytes.length));
    module.HEAPU8.set(bytes, at);
    var page = module.UTF8ToString(module._lessonPage(at, bytes.length));
    module._free(at);
    $("save-note").textContent = page ? "" : "This session has no lesson " +
        "page: it has no listing, or more than " + module._drawnNodesLimit() + " nodes.";
    if (page) download(new Blob([page], { type: "text/html" }), "unionfind-lesson.html");
  });
});
