// SPDX-License-Identifier: MIT
// A link for the web edition: the input of the session of the stop shown,
// for a teacher to hand out beside unionfind.html, from a button on the
// timeline. stopId() is the id of the stop shown.
function offerWebLink(timeline, stopId) {
  if (!document.querySelector("pre.session-input")) return;
  function link() {
    var id = stopId(), session = /^session-(\d+)-/.exec(id);
    var number = session ? session[1] : "1";
    var input = document.querySelector("pre.session-input[data-session='" + number + "']");
    if (!input) return "";
    // The count, then each turn's pair, from the session's turns.
    var prefix = session ? "session-" + number + "-turn-" : "turn-", text = input.textContent;
    [].forEach.call(document.querySelectorAll("section.turn[data-pair]"), function (turn) {
      if (turn.id.startsWith(prefix)) text += turn.dataset.pair + "\n";
    });
    return "unionfind.html#input=" + encodeURIComponent(text) +
           (id ? "&at=" + id.replace(/^session-\d+-/, "") : "");
  }
  var button = document.createElement("button");
  button.type = "button";
  button.id = "web-link-button";
  button.textContent = "Link for the web edition";
  var field = document.createElement("input");
  field.id = "web-link";
  field.readOnly = true;
  field.hidden = true;
  field.setAttribute("aria-label", "The link that opens this session in unionfind.html");
  button.addEventListener("click", function () {
    field.value = link();
    field.hidden = false;
    field.focus();
    field.select();
  });
  timeline.append(button, field);
}
