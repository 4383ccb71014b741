// SPDX-License-Identifier: MIT
// Layout: where each node of a forest stands. Every depth is on its own
// level, roots on the top one; in a tree, leaves side by side and a parent
// centred over its children. The gap below a level grows with its widest
// fan of links, so that no link passes through a circle other than its
// ends. Trees go left to right in rows, nodes alone last; a tree is never
// wrapped. Its sizes, in CSS pixels, are the ones the page's C++ gives the
// style sheet, so that the stage is laid out by the same numbers as the
// report.
var Layout = (function () {
  var sizes = {};
  ["node-radius", "layout-slot", "layout-level", "layout-top", "layout-size-label",
   "layout-margin", "layout-row-gap", "layout-clearance", "array-row"].forEach(function (name) {
    sizes[name] = parseFloat(getComputedStyle(document.documentElement).getPropertyValue("--" + name));
  });
  function size(name) { return sizes[name]; }
  function radius() { return sizes["node-radius"]; }
  function treesOf(parents) {
    var slot = sizes["layout-slot"], level = sizes["layout-level"], clear = sizes["layout-clearance"];
    var steep = clear / Math.sqrt(slot * slot - clear * clear), circle = radius();
    var children = parents.map(function () { return []; }), roots = [];
    parents.forEach(function (p, node) {
      if (p === node) roots.push(node); else if (children[p]) children[p].push(node);
    });
    var trees = roots.map(function (root) {
      var order = [], depth = [], stack = [[root, 0]], x = {}, gaps = [], next = 0;
      while (stack.length) {
        var top = stack.pop();
        order.push(top[0]);
        depth.push(top[1]);
        for (var k = children[top[0]].length - 1; k >= 0; --k)
          stack.push([children[top[0]][k], top[1] + 1]);
      }
      order.forEach(function (n) { if (!children[n].length) { x[n] = next; next += slot; } });
      for (var i = order.length - 1; i >= 0; --i) {
        var n = order[i], kids = children[n], d = depth[i];
        if (!kids.length) continue;
        x[n] = (x[kids[0]] + x[kids[kids.length - 1]]) / 2;
        kids.forEach(function (kid) {
          gaps[d] = Math.max(gaps[d] || level, Math.abs(x[kid] - x[n]) * steep);
        });
      }
      return { order: order, depth: depth, x: x, gaps: gaps, width: next + 2 * circle };
    });
    var alone = function (tree) { return tree.order.length === 1; };
    return trees.filter(function (tree) { return !alone(tree); }).concat(trees.filter(alone));
  }
  // The trees in rows no wider than rowWidth where they can be, or, given
  // starts, in rows that start at the trees of those roots.
  function inRows(trees, count, rowWidth, starts) {
    var slot = sizes["layout-slot"], top = sizes["layout-top"], margin = sizes["layout-margin"];
    var gap = sizes["layout-row-gap"], circle = radius();
    var rows = [[]], rowX = 0, x = [], y = [], width = 0, rowY = 0, started = {};
    trees.forEach(function (tree) {
      var root = tree.order[0], full = starts ? starts[root] : rowX + tree.width > rowWidth;
      if (rows[rows.length - 1].length && full) { rows.push([]); rowX = 0; }
      if (!rows[rows.length - 1].length) started[root] = true;
      rows[rows.length - 1].push(tree);
      rowX += tree.width;
    });
    rows.forEach(function (row) {
      var levelY = [0];
      row.forEach(function (tree) {
        tree.gaps.forEach(function (g, d) {
          levelY[d + 1] = Math.max(levelY[d + 1] || 0, g);
        });
      });
      for (var d = 1; d < levelY.length; ++d) levelY[d] += levelY[d - 1];
      var left = 0;
      row.forEach(function (tree) {
        var ox = margin + left + circle + slot / 2, oy = margin + rowY + top + circle;
        tree.order.forEach(function (n, i) { x[n] = tree.x[n] + ox; y[n] = levelY[tree.depth[i]] + oy; });
        left += tree.width;
      });
      width = Math.max(width, left);
      rowY += top + levelY[levelY.length - 1] + 2 * circle + gap;
    });
    return { x: x, y: y, count: count, width: width + 2 * margin, height: rowY - gap + 2 * margin,
             starts: started, roots: trees.map(function (tree) { return tree.order[0]; }).join(" ") };
  }
  // The forest of parents in rows no wider than rowWidth.
  function wrapped(parents, rowWidth) {
    return inRows(treesOf(parents), parents.length, rowWidth);
  }
  // The rows that let the forest of parents be drawn largest in a box of
  // boxWidth by boxHeight. The last rows chosen are kept while they fill
  // nearly as well, so that the trees do not jump between rows as the
  // stage moves: the same trees in the same rows, or after a union, the
  // same row width. They are kept while they draw it at least keepWhile as
  // large as the best rows would.
  var keptRowWidth = 0, kept = null, keepWhile = 0.75;
  function best(parents, boxWidth, boxHeight) {
    var trees = treesOf(parents), slot = sizes["layout-slot"];
    var total = 0, widest = 0;
    trees.forEach(function (tree) {
      total += tree.width;
      widest = Math.max(widest, tree.width);
    });
    function fit(layout) { return Math.min(boxWidth / layout.width, boxHeight / layout.height); }
    var chosen = null;
    for (var rows = 1; rows <= 12; ++rows) {
      var layout = inRows(trees, parents.length, Math.max(4 * slot, total / rows + 1));
      if (!chosen || fit(layout) > fit(chosen)) chosen = layout;
    }
    [widest, keptRowWidth].forEach(function (rowWidth) {
      if (!rowWidth) return;
      var layout = inRows(trees, parents.length, rowWidth);
      layout.rowWidth = rowWidth;
      if (fit(layout) > fit(chosen) || (rowWidth === keptRowWidth && fit(layout) >= keepWhile * fit(chosen)))
        chosen = layout;
    });
    if (kept && kept.roots === chosen.roots) {
      var same = inRows(trees, parents.length, Infinity, kept.starts);
      same.rowWidth = kept.rowWidth;
      if (fit(same) >= keepWhile * fit(chosen)) chosen = same;
    }
    keptRowWidth = chosen.rowWidth || 0;
    kept = chosen;
    return chosen;
  }
  return { size: size, radius: radius, wrapped: wrapped, best: best };
})();
