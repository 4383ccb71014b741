// SPDX-License-Identifier: MIT
// The learning mode: "watch" the class work, "predict" each turn before
// its steps (#predict), or "do" its moves yourself (#do-toggle). This part
// alone sets the mode, ticks #predict and presses #do-toggle, and locks
// them while an assignment runs; the other parts ask it, and listen for
// "modechange" on the document, whose detail names the mode left and the
// mode taken. Predicting and doing are two modes: one turns the other off.
// An embedded page, the stage alone, only watches.
var Mode = (function () {
  var mode = "watch";
  var predicting = $("predict"), doing = $("do-toggle");
  function set(wanted) {
    // Embedded, the stage alone asks nothing: its sessions are watched.
    if (document.body.classList.contains("embed")) wanted = "watch";
    if (wanted === mode) return;
    var left = mode;
    mode = wanted;
    predicting.checked = mode === "predict";
    doing.setAttribute("aria-pressed", String(mode === "do"));
    document.dispatchEvent(new CustomEvent("modechange", { detail: { left: left, taken: mode } }));
  }
  // Sets the mode locked, its controls disabled, as an assignment keeps
  // it; with null lets them go.
  function lock(locked) {
    if (locked) set(locked);
    predicting.disabled = doing.disabled = locked !== null;
  }
  predicting.addEventListener("change", function () { set(predicting.checked ? "predict" : "watch"); });
  doing.addEventListener("click", function () { set(mode === "do" ? "watch" : "do"); });
  return { is: function (name) { return mode === name; }, set: set, lock: lock };
})();
