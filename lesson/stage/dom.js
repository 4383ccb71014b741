// SPDX-License-Identifier: MIT
// What every part of the stage's script uses: elements by id, SVG elements
// made with their attributes, a list of numbers read from an attribute,
// and a link drawn between two circles.
var $ = function (id) { return document.getElementById(id); };
var svgNS = "http://www.w3.org/2000/svg";
function make(name, parent, attributes) {
  var element = document.createElementNS(svgNS, name);
  for (var a in attributes || {}) element.setAttribute(a, attributes[a]);
  if (parent) parent.appendChild(element);
  return element;
}
function numbers(text) {
  return text ? text.trim().split(/\s+/).map(Number) : [];
}
// Sets line to run from the edge of the circle of radius at from to the
// edge of the one at to.
function placeLine(line, from, to, radius) {
  var dx = to[0] - from[0], dy = to[1] - from[1], length = Math.max(1, Math.hypot(dx, dy));
  var ux = dx / length, uy = dy / length;
  line.setAttribute("x1", (from[0] + ux * radius).toFixed(1));
  line.setAttribute("y1", (from[1] + uy * radius).toFixed(1));
  line.setAttribute("x2", (to[0] - ux * radius).toFixed(1));
  line.setAttribute("y2", (to[1] - uy * radius).toFixed(1));
}
function rootIn(parents, node) {
  while (parents[node] !== node) node = parents[node];
  return node;
}
