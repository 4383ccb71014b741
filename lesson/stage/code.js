// SPDX-License-Identifier: MIT
// The code panel: at each stop, the lines that ran in its step lit (.ran),
// the line that decided it marked (aria-current), and the step's values in
// #code-locals, as a debugger's watch shows them.
var CodePanel = (function () {
  var lines = [].slice.call(document.querySelectorAll("#code-listing .line"));
  // What ran at the stop of state, as the words after the listing's "//:"
  // say when a line runs: the roles lit, the one that decides, and the
  // values; a union's are read from before, the parents at the stop ahead
  // of it.
  function ran(state, before) {
    if (state.kind === "find") {
      var roles = ["find", "return-root"], path = state.path;
      // Both loops' bodies run once a link is walked.
      if (path.length > 1) roles.push("walk", "compress");
      if (state.step >= 4) roles.push("connected");
      return { roles: roles, decides: state.compressed.length ? "compress" : "return-root",
               locals: "a = " + path[0] + "   root = " + path[path.length - 1] +
                       "   links walked = " + (path.length - 1) };
    }
    if (state.kind !== "union" && state.kind !== "same") return { roles: [], decides: "", locals: "" };
    var size = function (root) {
      return before.filter(function (p, n) { return rootIn(before, n) === root; }).length;
    };
    var rootA = rootIn(before, state.pair[0]), rootB = rootIn(before, state.pair[1]);
    var locals = "rootA = " + rootA + " (size " + size(rootA) + ")   rootB = " + rootB +
                 " (size " + size(rootB) + ")";
    if (state.kind === "same") return { roles: ["unify", "same-group"], decides: "same-group", locals: locals };
    var link = state.merged[0][0] === rootA ? "link-a-under-b" : "link-b-under-a";
    return { roles: ["unify", "same-group", "merge", link], decides: link, locals: locals };
  }
  // Lights the code of the stop of state; returns "line n: " for the line
  // that decides it, or "".
  function show(state, before) { return light(ran(state, before)); }
  // Lights code's roles, its line that decides marked, its locals shown.
  function light(code) {
    if (!lines.length) return "";
    var decided = null;
    lines.forEach(function (line) {
      var role = line.dataset.role, lit = code.roles.indexOf(role) >= 0;
      line.classList.toggle("ran", lit);
      line.removeAttribute("aria-current");
      if (lit && role === code.decides && line.hasAttribute("data-decides")) decided = line;
    });
    if (decided) {
      decided.setAttribute("aria-current", "step");
      // The panel, not the page, scrolls to the line.
      var panel = $("code"), top = decided.offsetTop - panel.offsetTop;
      if (top < panel.scrollTop || top + decided.offsetHeight > panel.scrollTop + panel.clientHeight)
        panel.scrollTop = top - panel.clientHeight / 3;
    }
    $("code-locals").textContent = code.locals;
    return decided ? "line " + decided.dataset.line + ": " : "";
  }
  function shown() { return !$("code").hidden; }
  function setShown(on) {
    $("code").hidden = !on;
    $("code-toggle").setAttribute("aria-pressed", on ? "true" : "false");
  }
  return { show: show, light: light, shown: shown, setShown: setShown };
})();
