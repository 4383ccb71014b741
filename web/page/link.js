// SPDX-License-Identifier: MIT
// Links: unionfind.html#input=…&at=…&predict types the input given when the
// page opens, goes to the stop and turns predicting on (&do=1, doing); #assign=… opens an
// assignment, #tour=N a chapter of the tour; #embed shows the stage alone.
// "Copy link" makes the link of the session and stop shown.
(function () {
  var kMaxLinkBytes = 64 * 1024;
  var opened = false;
  // Types the input the page's address holds, once, when its first session
  // is ready; what follows the last line break stays in the field, as
  // pasted.
  document.addEventListener("sessionready", function () {
    if (opened) return;
    opened = true;
    if (CourseSite.packaged) return;  // the package's assignment runs alone
    if (location.hash.length > kMaxLinkBytes) {
      Console.show("\nThis link is " + Math.ceil(location.hash.length / 1024) + " KiB long; a " +
                   "link may hold at most " + kMaxLinkBytes / 1024 + " KiB, so nothing of it " +
                   "was typed.\n", "note");
      return;
    }
    var wanted = window.lessonStage.address();
    if (wanted.invalid) {
      Console.show("\nThe link's " + wanted.invalid + "= is not valid percent-encoding, so " +
                   "nothing of it was typed.\n", "note");
      return;
    }
    if (wanted.keys.has("tour=")) return Tour.open((parseInt(wanted.keys.get("tour="), 10) || 1) - 1);
    if (wanted.keys.has("assign=")) return Assignment.open(wanted.keys);
    if (wanted.keys.get("predict") === true) $("predict").checked = true;
    if (wanted.keys.get("do=") === "1") Doing.setOn(true);
    var input = wanted.keys.get("input=");
    if (typeof input !== "string") return;
    // Lines end at a newline alone: a carriage return is white space to the
    // dialogue, as in  printf '3\r0 1\n' | unionfind.
    var given = input.split("\n");
    $("line").value = given.pop();
    Dialogue.typeAhead(given);
  });

  function shareLink() {
    var stop = $("stage") && $("stage").dataset.stop;
    return location.href.split("#")[0] + "#input=" + encodeURIComponent(Dialogue.typedInput()) +
           (stop ? "&at=" + stop : "") + ($("predict").checked ? "&predict" : "") +
           (Doing.on() ? "&do=1" : "");
  }
  $("share").addEventListener("click", function () {
    var field = $("share-link"), link = shareLink();
    field.value = link;
    field.hidden = false;
    field.focus();
    field.select();
    var said = $("share-note");
    // A page opened from a file may not be let near the clipboard: the link
    // is in the field, selected, either way.
    var copied = navigator.clipboard && navigator.clipboard.writeText(link);
    if (!copied) {
      said.textContent = "Copy the link from the field.";
      return;
    }
    copied.then(function () { said.textContent = "Copied."; },
                function () { said.textContent = "Copy the link from the field."; });
  });
})();
