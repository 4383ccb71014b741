// SPDX-License-Identifier: MIT
// The parent array under the stage, as many cells a row as the report's
// (the C++'s --array-row), with the nodes a find walked and the links that
// changed marked.
function drawParentArray(home, parents, marks) {
  var table = document.createElement("table"), row = null, perRow = Layout.size("array-row");
  table.className = "parents";
  parents.forEach(function (p, n) {
    if (n % perRow === 0) row = table.insertRow();
    var cell = row.insertCell();
    cell.dataset.node = n;
    cell.dataset.parent = p;
    var classes = [marks.changed[n] ? "changed" : "", marks.walked[n] ? "walked" : ""].filter(Boolean);
    if (classes.length) cell.className = classes.join(" ");
  });
  home.textContent = "";
  home.appendChild(table);
}
