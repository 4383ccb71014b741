// SPDX-License-Identifier: MIT
// Fitting: the part of a laid-out forest the stage shows and at what
// scale. The drawing's own extent, its circles and the sizes over its
// roots, fills the stage; a small forest is drawn large, but no more than
// five times its size. It is scaled to fit, but never below the drawings'
// own size, where a circle is 18 px across and its number 11 px: past
// that, the stage scrolls.
function fitForest(parents, layout, boxWidth, boxHeight) {
  var radius = Layout.radius(), label = Layout.size("layout-size-label");
  var left = Infinity, top = Infinity, right = -Infinity, bottom = -Infinity;
  parents.forEach(function (p, node) {
    // A root's size, "size 16", is wider than its circle.
    var half = p === node ? Math.max(0, 2.4 * radius - (radius + 3)) : 0;
    left = Math.min(left, layout.x[node] - half);
    right = Math.max(right, layout.x[node] + half);
    top = Math.min(top, layout.y[node] - (p === node ? label + radius : 0));
    bottom = Math.max(bottom, layout.y[node]);
  });
  var pad = radius + 3, extentWidth = right - left + 2 * pad, extentHeight = bottom - top + 2 * pad;
  var width = Math.max(extentWidth, boxWidth / 5), height = Math.max(extentHeight, boxHeight / 5);
  var view = [left - pad - (width - extentWidth) / 2, top - pad - (height - extentHeight) / 2,
              width, height];
  var scale = Math.min(boxWidth / width, boxHeight / height), scrolls = scale < 1;
  return { view: view, scale: scrolls ? 1 : scale, scrolls: scrolls };
}
