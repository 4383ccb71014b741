// SPDX-License-Identifier: MIT
// The code panel: at each stop, the lines that ran in its step lit (.ran),
// the line that decided it marked (aria-current), and the step's values in
// #code-locals, as a debugger's watch shows them.
var CodePanel = (function () {
  var lines = [].slice.call(document.querySelectorAll("#code-listing .line"));
  // What ran at the stop of state: the roles of its lines, the one that
  // decides, and the values; a union's are read from before, the parents
  // at the stop ahead of it.
  function ran(state, before) {
    if (state.kind === "find") {
      var roles = ["find-walk", "return-root"], path = state.path;
      if (path.length > 1) roles.push("find-count");
      if (state.compressed.length) roles.push("compress");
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
    if (state.kind === "same") return { roles: ["same-group"], decides: "same-group", locals: locals };
    var link = state.merged[0][0] === rootA ? "link-a-under-b" : "link-b-under-a";
    return { roles: ["same-group", "compare-sizes", link, "add-size", "group-count"],
             decides: link, locals: locals };
  }
  // Lights the code of the stop of state; returns "line n: " for the line
  // that decides it, or "".
  function show(state, before) {
    if (!lines.length) return "";
    var code = ran(state, before), decided = null;
    lines.forEach(function (line, k) {
      var role = line.dataset.role, lit = code.roles.indexOf(role) >= 0;
      // A size is added on the branch whose link was made.
      if (role === "add-size") lit = lit && lines[k - 1].dataset.role === code.decides;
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
  return { show: show, shown: shown, setShown: setShown };
})();
