// SPDX-License-Identifier: MIT
// Links: unionfind.html#input=…&at=…&predict types the input given when the
// page opens, goes to the stop and turns predicting on (&do=1, doing); #assign=… opens an
// assignment, #tour=N a chapter of the tour; #embed shows the stage alone.
// "Copy link" makes the link of the session and stop shown.
(function () {
  var kMaxLinkBytes = 64 * 1024;
  var toFollow = true;
  // Follows the link the page's address holds, once its session is ready:
  // the address it opened with, or one put in later, as a fresh load would.
  document.addEventListener("sessionready", function () {
    if (!toFollow) return;
    toFollow = false;
    if (!CourseSite.packaged) follow();  // the package's assignment runs alone
  });
  // Types the input the address holds; what follows the last line break
  // stays in the field, as pasted. Or opens the tour or an assignment.
  function follow() {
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
    var tour = wanted.keys.has("tour=") ? wanted.keys.get("tour=") : wanted.keys.get("tour");
    if (tour !== undefined) return Tour.follow(tour);
    if (wanted.keys.has("assign=")) {
      // An assignment asks, and saves what is answered: embedded, the page
      // shows itself whole for it, not the stage alone, and its address
      // says so to the stage it draws.
      document.body.classList.remove("embed");
      history.replaceState(null, "", "#" + wanted.items.filter(function (item) {
        return item !== "embed";
      }).join("&"));
      return Assignment.open(wanted.keys);
    }
    if (wanted.keys.get("do=") === "1") Mode.set("do");
    else if (wanted.keys.get("predict") === true) Mode.set("predict");
    var input = wanted.keys.get("input=");
    if (typeof input !== "string") return;
    // Lines end at a newline alone: a carriage return is white space to the
    // dialogue, as in  printf '3\r0 1\n' | unionfind.
    var given = input.split("\n");
    $("line").value = given.pop();
    Dialogue.typeAhead(given);
  }
  // A link put into the address of the open page (pasted, or followed) is
  // followed in a new session, as it would be in a new tab. The page's own
  // changes of the address, the stage's stop among them, are no link.
  // The stop it names is shown once the new session has drawn it, as the
  // stage does for the address the page opened with; a chapter of the tour
  // names its own.
  var stopWanted = null, kLink = /^#(.*&)?(input=|assign=|tour(=|&|$))/;
  window.addEventListener("hashchange", function (event) {
    var link = location.hash;
    if (!event.isTrusted || !window.lessonStage || !kLink.test(link) || CourseSite.packaged) return;
    // An assignment's answers not saved are not lost to a link unasked.
    Assignment.leave(function () {
      Mode.set("watch");
      var keys = window.lessonStage.address().keys;
      stopWanted = keys.has("tour=") || keys.has("tour") ? null : keys.get("at=") || null;
      toFollow = true;
      Dialogue.start();
      // The tour the new session closes takes its items from the address:
      // the link is followed as it came.
      if (location.hash !== link) history.replaceState(null, "", link);
    });
  });
  document.addEventListener("stagemove", function () {
    if (!stopWanted || !drawnElement(stopWanted)) return;
    var id = stopWanted;
    stopWanted = null;
    history.replaceState(null, "", "#" + window.lessonStage.address().items.concat("at=" + id).join("&"));
    window.dispatchEvent(new HashChangeEvent("hashchange"));
  });

  function shareLink() {
    var stop = $("stage") && $("stage").dataset.stop;
    return location.href.split("#")[0] + "#input=" + encodeURIComponent(Dialogue.typedInput()) +
           (stop ? "&at=" + stop : "") + (Mode.is("predict") ? "&predict" : "") +
           (Mode.is("do") ? "&do=1" : "");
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
