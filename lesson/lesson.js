// SPDX-License-Identifier: MIT
// The lesson page's script, shared with the web edition: the stage, which
// draws the whole forest at one stop (a turn's forest as listed, or one of
// its steps) with that stop's marks lit, and moves from stop to stop; its
// timeline; presenting; and the keys. Everything it draws it reads from the
// report below it, whose drawings say each step's parents and marks, so the
// page carries nothing twice. The web edition calls lessonStage.refresh()
// when its drawings change.
(function () {
  "use strict";
  var $ = function (id) { return document.getElementById(id); };
  var region = $("stage-region");
  if (!region) return;
  var stageBox = $("stage"), svgNS = "http://www.w3.org/2000/svg";
  var slider = $("timeline-slider"), timeline = $("timeline");
  var keys = document.querySelector("p.keys");
  if (keys) keys.hidden = false;

  // ---- Stops: every turn's listed forest, its steps, the final forests.
  var stops = [], index = -1, shownStop = null;
  function collectStops() {
    return [].slice.call(document.querySelectorAll("section.turn, figure.step, section.final"));
  }
  function numbers(text) {
    return text ? text.trim().split(/\s+/).map(Number) : [];
  }
  function links(root, selector) {
    return [].map.call(root.querySelectorAll(selector), function (line) {
      return [+line.dataset.from, +line.dataset.to];
    });
  }
  // The parents of every node at a stop: the forest as listed, then the
  // parents each step's drawing gives the nodes it draws, up to the stop.
  function stateOf(stop) {
    var section = stop.closest("section.turn, section.final");
    var listed = section.querySelector(":scope > svg[data-turn]");
    var parents = [];
    if (listed) {
      [].forEach.call(listed.querySelectorAll("g.node"), function (g) {
        parents[+g.dataset.node] = +g.dataset.parent;
      });
    }
    var steps = [].slice.call(section.querySelectorAll("figure.step"));
    var at = stop.matches("figure.step") ? steps.indexOf(stop) + 1 : 0;
    var drawing = listed;
    for (var s = 0; s < at; ++s) {
      drawing = steps[s].querySelector("svg");
      [].forEach.call(drawing.querySelectorAll("g.node"), function (g) {
        parents[+g.dataset.node] = +g.dataset.parent;
      });
    }
    var heading = section.querySelector("h2");
    var caption = at ? stop.querySelector("figcaption").textContent
        : listed ? (section.matches(".final") ? "The final forest: " : "The forest as listed: ") +
                   listed.getAttribute("aria-label")
        : "The session had no nodes.";
    return {
      id: stop.id, turn: listed ? +listed.dataset.turn : 0, step: at, parents: parents,
      title: heading ? heading.textContent : "",
      caption: caption,
      pair: numbers(section.dataset.pair),
      path: drawing ? numbers(drawing.dataset.path) : [],
      compressed: drawing ? links(drawing, "line.compressed") : [],
      was: drawing ? links(drawing, "line.was") : [],
      merged: drawing ? links(drawing, "line.merged") : []
    };
  }

  // ---- Layout: every depth on its own level, roots on the top one; in a
  // tree, leaves side by side and a parent centred over its children. The
  // gap below a level grows with its widest fan of links, so that no link
  // passes through a circle other than its ends. Trees go left to right in
  // rows whose width is chosen to fill the stage, nodes alone last; a tree
  // is never wrapped.
  // The layout's sizes in CSS pixels, which the page's C++ gives the style
  // sheet, so that the stage is laid out by the same numbers as the report.
  var kSize = {};
  ["node-radius", "layout-slot", "layout-level", "layout-top", "layout-size-label",
   "layout-margin", "layout-row-gap", "layout-clearance"].forEach(function (name) {
    kSize[name] = parseFloat(getComputedStyle(document.documentElement).getPropertyValue("--" + name));
  });
  function unit() { return kSize["node-radius"]; }
  function treesOf(parents, r) {
    var slot = kSize["layout-slot"], level = kSize["layout-level"], clear = kSize["layout-clearance"];
    var steep = clear / Math.sqrt(slot * slot - clear * clear);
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
      return { order: order, depth: depth, x: x, gaps: gaps, width: next + 2 * r };
    });
    var alone = function (t) { return t.order.length === 1; };
    return trees.filter(function (t) { return !alone(t); }).concat(trees.filter(alone));
  }
  function layOut(trees, count, rowWidth, r) {
    var slot = kSize["layout-slot"], top = kSize["layout-top"], margin = kSize["layout-margin"];
    var gap = kSize["layout-row-gap"];
    var rows = [[]], rowX = 0, x = [], y = [], width = 0, rowY = 0;
    trees.forEach(function (tree) {
      if (rows[rows.length - 1].length && rowX + tree.width > rowWidth) { rows.push([]); rowX = 0; }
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
        var ox = margin + left + r + slot / 2, oy = margin + rowY + top + r;
        tree.order.forEach(function (n, i) { x[n] = tree.x[n] + ox; y[n] = levelY[tree.depth[i]] + oy; });
        left += tree.width;
      });
      width = Math.max(width, left);
      rowY += top + levelY[levelY.length - 1] + 2 * r + gap;
    });
    return { x: x, y: y, count: count, width: width + 2 * margin, height: rowY - gap + 2 * margin };
  }
  var rowWidth = 0;  // the last one chosen, kept while it fills nearly as well
  function bestLayout(parents, boxWidth, boxHeight) {
    var r = unit(), trees = treesOf(parents, r), slot = kSize["layout-slot"];
    var total = 0, widest = 0;
    trees.forEach(function (t) {
      total += t.width;
      widest = Math.max(widest, t.width);
    });
    function fit(l) { return Math.min(boxWidth / l.width, boxHeight / l.height); }
    var best = null;
    for (var rows = 1; rows <= 12; ++rows) {
      var l = layOut(trees, parents.length, Math.max(4 * slot, total / rows + 1), r);
      if (!best || fit(l) > fit(best)) best = l;
    }
    [widest, rowWidth].forEach(function (w) {
      if (!w) return;
      var l = layOut(trees, parents.length, w, r);
      l.rowWidth = w;
      if (fit(l) > fit(best) || (w === rowWidth && fit(l) >= 0.85 * fit(best))) best = l;
    });
    return best;
  }

  // ---- Drawing the stage, and moving it from one stop to the next.
  var svg = document.createElementNS(svgNS, "svg");
  svg.setAttribute("aria-hidden", "true");
  stageBox.appendChild(svg);
  // The stage's own arrowhead, sized to stay about 10 px on screen however
  // the drawing is scaled.
  var marker = make("marker", make("defs", svg), {
    id: "stage-arrow", viewBox: "0 0 10 10", refX: 10, refY: 5, markerUnits: "userSpaceOnUse",
    orient: "auto-start-reverse" });
  make("path", marker, { d: "M0,0 L10,5 L0,10 z" });
  var linkLayer = make("g", svg), nodeLayer = make("g", svg);
  var nodeEls = [], lineEls = [], shown = null, motion = 0;
  function make(name, parent, attributes) {
    var e = document.createElementNS(svgNS, name);
    for (var a in attributes || {}) e.setAttribute(a, attributes[a]);
    if (parent) parent.appendChild(e);
    return e;
  }
  function nodeEl(n) {
    if (nodeEls[n]) return nodeEls[n];
    var g = make("g", nodeLayer, { "class": "node", "data-node": n });
    make("circle", g);
    make("text", g).textContent = n;
    make("text", g, { "class": "size" });
    return (nodeEls[n] = g);
  }
  function clearStage() {
    // A move under way would place nodes that are no longer there.
    cancelAnimationFrame(motion);
    motion = 0;
    [linkLayer, nodeLayer].forEach(function (layer) { layer.textContent = ""; });
    nodeEls = [];
    lineEls = [];
    shown = null;
  }
  function setLine(line, from, to, r) {
    var dx = to[0] - from[0], dy = to[1] - from[1], length = Math.max(1, Math.hypot(dx, dy));
    var ux = dx / length, uy = dy / length;
    line.setAttribute("x1", (from[0] + ux * r).toFixed(1));
    line.setAttribute("y1", (from[1] + uy * r).toFixed(1));
    line.setAttribute("x2", (to[0] - ux * r).toFixed(1));
    line.setAttribute("y2", (to[1] - uy * r).toFixed(1));
  }
  function moveSeconds() {
    // The style sheet sets the token to 0s where reduced motion is asked for.
    var s = parseFloat(getComputedStyle(document.documentElement).getPropertyValue("--stage-move"));
    return Math.min(isNaN(s) ? 0.6 : s, playing ? 0.8 * speed() : Infinity);
  }
  // Draws state, moving each node from where it stood to its new place: a
  // re-pointed link swings from its old parent to its new one, a merged
  // root moves under its winner.
  function draw(state, animate) {
    var parents = state.parents, n = parents.length, r = unit();
    if (shown && shown.parents.length !== n) clearStage();
    var box = stageBox.getBoundingClientRect();
    var layout = bestLayout(parents, Math.max(100, box.width), Math.max(100, box.height));
    rowWidth = layout.rowWidth || 0;
    // The drawing's own extent, its circles and the sizes over its roots,
    // fills the stage; a small forest is drawn large, but no more than
    // five times its size.
    var left = Infinity, top = Infinity, right = -Infinity, bottom = -Infinity;
    parents.forEach(function (p, node) {
      // A root's size, "size 16", is wider than its circle.
      var half = p === node ? 2.4 * r - (r + 3) : 0;
      left = Math.min(left, layout.x[node] - Math.max(0, half));
      right = Math.max(right, layout.x[node] + Math.max(0, half));
      top = Math.min(top, layout.y[node] - (p === node ? kSize["layout-size-label"] + r : 0));
      bottom = Math.max(bottom, layout.y[node]);
    });
    var pad = r + 3, extentWidth = right - left + 2 * pad, extentHeight = bottom - top + 2 * pad;
    var width = Math.max(extentWidth, box.width / 5), height = Math.max(extentHeight, box.height / 5);
    var view = [left - pad - (width - extentWidth) / 2, top - pad - (height - extentHeight) / 2,
                width, height];
    // Scaled to fit, but never below the drawings' own size, where a
    // circle is 18 px across and its number 11 px: past that, the stage
    // scrolls.
    var scale = Math.min(Math.max(100, box.width) / width, Math.max(100, box.height) / height);
    var scrolls = scale < 1;
    if (scrolls) scale = 1;
    svg.style.width = scrolls ? (width * scale).toFixed(0) + "px" : "";
    svg.style.height = scrolls ? (height * scale).toFixed(0) + "px" : "";
    stageBox.classList.toggle("scrolls", scrolls);
    // A frame that scrolls can be scrolled from the keyboard.
    if (scrolls) stageBox.tabIndex = 0; else stageBox.removeAttribute("tabindex");
    var arrow = 11 / scale;
    marker.setAttribute("markerWidth", arrow.toFixed(2));
    marker.setAttribute("markerHeight", arrow.toFixed(2));
    var size = parents.map(function () { return 0; });
    parents.forEach(function (p, node) {
      var root = node;
      while (parents[root] !== root) root = parents[root];
      size[root]++;
    });
    var walked = {}, pair = {}, changed = {}, formerOf = {};
    state.path.forEach(function (node) { walked[node] = true; });
    state.pair.forEach(function (node) { pair[node] = true; });
    state.compressed.forEach(function (l) { changed[l[0]] = "compressed"; });
    state.merged.forEach(function (l) { changed[l[0]] = "merged"; });
    state.was.forEach(function (l) { formerOf[l[0]] = l[1]; });
    var walkedLink = {};
    for (var i = 0; i + 1 < state.path.length; ++i) walkedLink[state.path[i]] = state.path[i + 1];

    var from = shown && animate ? shown : null;
    parents.forEach(function (p, node) {
      var g = nodeEl(node), circle = g.firstChild, root = p === node;
      g.setAttribute("data-parent", p);
      var classes = [root ? "root" : "", walked[node] ? "walked" : "", pair[node] ? "pair" : ""]
          .filter(Boolean).join(" ");
      if (classes) circle.setAttribute("class", classes); else circle.removeAttribute("class");
      var label = g.lastChild;
      label.textContent = root && size[node] > 1 ? "size " + size[node] : "";
      label.setAttribute("y", -kSize["layout-size-label"]);
      var line = lineEls[node];
      if (root) {
        if (line) { line.remove(); lineEls[node] = null; }
        return;
      }
      if (!line) line = lineEls[node] = make("line", linkLayer, { "data-from": node });
      var kind = changed[node] || (walkedLink[node] === p ? "walked" : "");
      if (kind) line.setAttribute("class", kind); else line.removeAttribute("class");
      if (changed[node]) line.setAttribute("data-to", p); else line.removeAttribute("data-to");
    });
    [].slice.call(linkLayer.querySelectorAll("line.was")).forEach(function (l) { l.remove(); });
    var ghosts = state.was.map(function (l) {
      return make("line", null, { "class": "was", "data-from": l[0], "data-to": l[1] });
    });
    // The ghosts of re-pointed links lie under the links.
    ghosts.forEach(function (g) { linkLayer.insertBefore(g, linkLayer.firstChild); });

    cancelAnimationFrame(motion);
    var seconds = from ? moveSeconds() : 0, start = performance.now();
    function place(t) {
      var at = function (node) {
        var x1 = layout.x[node], y1 = layout.y[node];
        if (!from || from.x[node] === undefined) return [x1, y1];
        return [from.x[node] + (x1 - from.x[node]) * t, from.y[node] + (y1 - from.y[node]) * t];
      };
      var v = !from ? view : from.view.map(function (a, k) { return a + (view[k] - a) * t; });
      svg.setAttribute("viewBox", v.map(function (a) { return a.toFixed(1); }).join(" "));
      parents.forEach(function (p, node) {
        var here = at(node);
        nodeEls[node].setAttribute("transform", "translate(" + Math.round(here[0]) + " " + Math.round(here[1]) + ")");
        if (p === node) return;
        var to = at(p), before = from ? from.parents[node] : undefined;
        // A link that changed its target swings from the old one.
        if (before !== undefined && before !== p && before !== node) {
          var old = at(before);
          to = [old[0] + (to[0] - old[0]) * t, old[1] + (to[1] - old[1]) * t];
        }
        setLine(lineEls[node], here, to, r);
      });
      ghosts.forEach(function (g) {
        setLine(g, at(+g.dataset.from), at(+g.dataset.to), r);
      });
    }
    if (!seconds) {
      place(1);
    } else {
      place(0);
      motion = requestAnimationFrame(function frame(now) {
        var t = Math.min(1, (now - start) / (seconds * 1000));
        place(t < 1 ? 0.5 - Math.cos(Math.PI * t) / 2 : 1);
        if (t < 1) motion = requestAnimationFrame(frame);
      });
    }
    shown = { parents: parents.slice(), x: layout.x, y: layout.y, view: view };
    drawArray(state, walked, changed);
  }
  // The parent array under the stage, sixteen cells a row.
  function drawArray(state, walked, changed) {
    var table = document.createElement("table");
    table.className = "parents";
    var row = null;
    state.parents.forEach(function (p, node) {
      if (node % 16 === 0) row = table.insertRow();
      var cell = row.insertCell();
      cell.dataset.node = node;
      cell.dataset.parent = p;
      var classes = [changed[node] ? "changed" : "", walked[node] ? "walked" : ""].filter(Boolean);
      if (classes.length) cell.className = classes.join(" ");
    });
    var home = $("stage-array");
    home.textContent = "";
    home.appendChild(table);
  }

  // ---- The code panel: at each stop, the lines that ran in its step lit
  // (.ran), the line that decided it marked (aria-current), and the step's
  // values in #code-locals, as a debugger's watch shows them.
  var codeLines = [].slice.call(document.querySelectorAll("#code-listing .line"));
  function rootIn(parents, node) {
    while (parents[node] !== node) node = parents[node];
    return node;
  }
  // What ran at stop: the roles of its lines, the one that decides, and the
  // values, a union's from the stop ahead of it.
  function codeOf(state, stop) {
    var kind = stop.matches("figure.step") ? stop.querySelector("svg").dataset.kind : "";
    if (kind === "find") {
      var roles = ["find-walk", "return-root"], path = state.path;
      if (path.length > 1) roles.push("find-count");
      if (state.compressed.length) roles.push("compress");
      if (state.step >= 4) roles.push("connected");
      return { roles: roles, decides: state.compressed.length ? "compress" : "return-root",
               locals: "a = " + path[0] + "   root = " + path[path.length - 1] +
                       "   links walked = " + (path.length - 1) };
    }
    if (kind !== "union" && kind !== "same") return { roles: [], decides: "", locals: "" };
    var parents = stateOf(stops[index - 1]).parents, size = function (root) {
      return parents.filter(function (p, node) { return rootIn(parents, node) === root; }).length;
    };
    var rootA = rootIn(parents, state.pair[0]), rootB = rootIn(parents, state.pair[1]);
    var locals = "rootA = " + rootA + " (size " + size(rootA) + ")   rootB = " + rootB +
                 " (size " + size(rootB) + ")";
    if (kind === "same") return { roles: ["same-group"], decides: "same-group", locals: locals };
    var link = state.merged[0][0] === rootA ? "link-a-under-b" : "link-b-under-a";
    return { roles: ["same-group", "compare-sizes", link, "add-size", "group-count"],
             decides: link, locals: locals };
  }
  // Lights the code of stop; returns "line n: " for the line that decides
  // it, or "".
  function showCode(state, stop) {
    if (!codeLines.length) return "";
    var code = codeOf(state, stop), decided = null;
    codeLines.forEach(function (line, k) {
      var role = line.dataset.role, ran = code.roles.indexOf(role) >= 0;
      // A size is added on the branch whose link was made.
      if (role === "add-size") ran = ran && codeLines[k - 1].dataset.role === code.decides;
      line.classList.toggle("ran", ran);
      line.removeAttribute("aria-current");
      if (ran && role === code.decides && line.hasAttribute("data-decides")) decided = line;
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
  function showCodePanel(on) {
    var panel = $("code");
    if (!panel) return;
    panel.hidden = !on;
    $("code-toggle").setAttribute("aria-pressed", on ? "true" : "false");
    if (index >= 0) go(index, { animate: false });
  }

  // The stage takes what the screen leaves its title, caption, array and
  // timeline, so that all of them are in view together; the code beside it
  // is as tall. Presenting and embedded, the stage region's own flex sizes
  // it, and on a narrower screen the style sheet does.
  function fitStage() {
    var code = $("code");
    if (document.body.matches(".presenting, .embed") || innerWidth < 1200) {
      stageBox.style.height = code.style.maxHeight = "";
      return;
    }
    var rem = parseFloat(getComputedStyle(document.documentElement).fontSize);
    var others = region.offsetHeight - stageBox.parentNode.offsetHeight;
    var height = Math.round(Math.max(14 * rem, Math.min(46 * rem, innerHeight - others - rem)));
    if (Math.abs(height - stageBox.offsetHeight) > 2) stageBox.style.height = height + "px";
    code.style.maxHeight = innerWidth >= 1200 ? height + "px" : "";
  }

  // ---- Moving between stops.
  function go(i, how) {
    how = how || {};
    if (!stops.length) return;
    i = Math.max(0, Math.min(stops.length - 1, i));
    var stop = stops[i], state = stateOf(stop);
    if (shownStop && shownStop !== stop) shownStop.classList.remove("current");
    index = i;
    shownStop = stop;
    stop.classList.add("current");
    stageBox.dataset.turn = state.turn;
    stageBox.dataset.step = state.step;
    stageBox.setAttribute("aria-label", state.title + ". " + state.caption);
    $("stage-title").textContent = state.title;
    $("stage-caption").textContent = state.caption;
    draw(state, how.animate !== false);
    var line = showCode(state, stop);
    slider.max = stops.length - 1;
    slider.value = i;
    slider.setAttribute("aria-valuetext", state.title + (state.step ? ", step " + state.step : ", as listed"));
    $("stop-label").textContent = "stop " + (i + 1) + " of " + stops.length;
    timeline.dataset.stops = stops.length;
    timeline.dataset.index = i;
    stageBox.dataset.stop = stop.id;
    // A page opened without a stop keeps its address until the stage moves:
    // the browser would scroll to the stop it names.
    if (!how.quiet) nameInAddress(stop.id);
    if (how.narrate) $("narration").textContent = state.title + ". " + line + state.caption;
    fitStage();
    document.dispatchEvent(new CustomEvent("stagemove", { detail: {
      turn: state.turn, step: state.step, final: stop.matches("section.final") } }));
  }
  // The address: items joined by &, each a word or a key=value with the
  // value percent-encoded. The stop is at=ID, or an item that is an
  // element's id; embed and the web page's input= and predict are others.
  // Its keys are in a Map, so that no key, "items" or "__proto__" among
  // them, can stand for anything else.
  function address() {
    var items = location.hash.slice(1).split("&").filter(Boolean);
    var found = { at: null, invalid: null, items: [], keys: new Map() };
    items.forEach(function (item) {
      var equals = item.indexOf("="), key = equals < 0 ? item : item.slice(0, equals);
      var value = equals < 0 ? null : item.slice(equals + 1);
      if (value !== null) {
        try { value = decodeURIComponent(value); } catch (e) { found.invalid = key; value = null; }
      }
      if (key === "at" && value) found.at = value;
      else if (value === null && equals < 0 && document.getElementById(key) && !found.at) found.at = key;
      else found.items.push(item);
      found.keys.set(equals < 0 ? key : key + "=", equals < 0 ? true : value);
    });
    return found;
  }
  // The address names the stop shown, a moment after it is reached: the
  // browser ignores an address changed many times a second, as a key held
  // down would. What else it holds stays, and an address changed in that
  // moment (a link followed, which moves the stage once its hashchange
  // comes) is not written over.
  var naming = 0;
  function nameInAddress(id) {
    clearTimeout(naming);
    var was = location.hash;
    naming = setTimeout(function () {
      if (location.hash !== was) return;
      var rest = address().items;
      var hash = "#" + (rest.length ? rest.concat("at=" + id).join("&") : id);
      if (location.hash !== hash) history.replaceState(null, "", hash);
    }, 120);
  }
  // The stop the address names: the stop itself, or the first one after
  // any other element it names, such as a session's heading.
  function stopOfHash() {
    var id = address().at;
    var here = id && document.getElementById(id);
    if (!here) return -1;
    var i = stops.indexOf(here);
    if (i >= 0) return i;
    for (var j = 0; j < stops.length; ++j) {
      if (here.contains(stops[j]) ||
          here.compareDocumentPosition(stops[j]) & Node.DOCUMENT_POSITION_FOLLOWING) return j;
    }
    return -1;
  }
  function step(by) { stopPlaying(); go(index + by, { narrate: true }); }
  // The last stop of the session that element is in.
  function lastStopOf(element) {
    var session = element.closest("section.variants, figure.cost-figure");
    var last = -1;
    stops.forEach(function (stop, i) {
      if (stop.compareDocumentPosition(session) & Node.DOCUMENT_POSITION_FOLLOWING) last = i;
    });
    return last;
  }

  // ---- Playing.
  var playing = 0, playButton = $("play"), speedBox = $("speed");
  function speed() { return parseFloat(speedBox.value) || 1.5; }
  function stopPlaying() {
    clearTimeout(playing);
    playing = 0;
    playButton.textContent = "\u25b6\u2009Play";
    playButton.setAttribute("aria-pressed", "false");
  }
  function advance() {
    if (index >= stops.length - 1) return stopPlaying();
    go(index + 1, { narrate: true });
    playing = setTimeout(advance, speed() * 1000);
  }
  function togglePlay() {
    if (playing) return stopPlaying();
    playButton.textContent = "\u2759\u2759\u2009Pause";
    playButton.setAttribute("aria-pressed", "true");
    if (index >= stops.length - 1) go(0);
    playing = setTimeout(advance, 10);
  }

  // Plays the steps of the turn of the section with id, from its first, at
  // the chosen speed, on to the next listed forest; then done(). Keys and
  // buttons still move the stage meanwhile.
  var replaying = 0;
  function replay(id, done) {
    stopPlaying();
    clearTimeout(replaying);
    stops = collectStops();
    region.hidden = !stops.length;
    drawVariants(document);
    var section = document.getElementById(id), first = -1, last = -1;
    stops.forEach(function (stop, i) {
      if (stop !== section && section && section.contains(stop)) {
        if (first < 0) first = i;
        last = i;
      }
    });
    if (first < 0) return done();
    var at = first, end = Math.min(last + 1, stops.length - 1);
    go(at, { narrate: true });
    (function next() {
      replaying = setTimeout(function () {
        if (at >= end) return done();
        go(++at, { narrate: true });
        next();
      }, speed() * 1000);
    })();
  }

  // ---- A picture for slides: the stage at its stop, standing alone, in
  // the scheme shown, its styles inlined and its title and caption as
  // text; as SVG, or as PNG at twice the stage's size. It is named after
  // the stop: unionfind-turn-12-step-3.svg.
  var kPictureStyles = ["fill", "stroke", "stroke-width", "stroke-dasharray", "opacity",
                        "font-size", "font-family", "font-weight", "text-anchor",
                        "dominant-baseline", "vector-effect", "marker-end"];
  function lines(text, most) {
    var out = [], line = "";
    text.split(" ").forEach(function (word) {
      if (line && (line + " " + word).length > most) { out.push(line); line = word; }
      else line = line ? line + " " + word : word;
    });
    return line ? out.concat(line) : out;
  }
  function pictureOfStage() {
    var box = stageBox.getBoundingClientRect(), width = Math.round(box.width);
    var height = Math.round(box.height), font = getComputedStyle(document.body);
    var title = $("stage-title").textContent, caption = lines($("stage-caption").textContent,
                                                              Math.max(20, Math.floor(width / 10)));
    var top = 40, bottom = 12 + 24 * caption.length;
    var picture = make("svg", null, { width: width, height: top + height + bottom,
                                      viewBox: "0 0 " + width + " " + (top + height + bottom) });
    make("rect", picture, { width: "100%", height: "100%", fill: font.backgroundColor });
    var heading = make("text", picture, { x: 12, y: 28, fill: font.color, "font-size": 22,
                                          "font-weight": "bold", "font-family": font.fontFamily });
    heading.textContent = title;
    var drawing = svg.cloneNode(true), live = svg.querySelectorAll("*");
    var copied = drawing.querySelectorAll("*");
    for (var i = 0; i < live.length; ++i) {
      var style = getComputedStyle(live[i]), inline = "";
      kPictureStyles.forEach(function (name) {
        var value = style.getPropertyValue(name);
        if (value) inline += name + ":" + value.replace(/"/g, "'") + ";";
      });
      copied[i].setAttribute("style", inline);
      copied[i].removeAttribute("class");
      if (live[i].tagName === "circle") copied[i].setAttribute("r", parseFloat(style.r) || unit());
    }
    drawing.removeAttribute("aria-hidden");
    drawing.setAttribute("x", 0);
    drawing.setAttribute("y", top);
    drawing.setAttribute("width", width);
    drawing.setAttribute("height", height);
    drawing.removeAttribute("style");
    picture.appendChild(drawing);
    caption.forEach(function (line, k) {
      var text = make("text", picture, { x: 12, y: top + height + 22 + 24 * k, fill: font.color,
                                         "font-size": 18, "font-family": font.fontFamily });
      text.textContent = line;
    });
    return { text: new XMLSerializer().serializeToString(picture), width: width,
             height: top + height + bottom };
  }
  // Saves blob as a file named name, as a download.
  function saveFile(blob, name) {
    var link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 60000);
  }
  function savePicture() {
    if (!shownStop) return;
    var picture = pictureOfStage(), name = "unionfind-" + shownStop.id;
    var blob = new Blob([picture.text], { type: "image/svg+xml" });
    if ($("picture-kind").value !== "png") return saveFile(blob, name + ".svg");
    var image = new Image(), canvas = document.createElement("canvas");
    canvas.width = picture.width * 2;
    canvas.height = picture.height * 2;
    image.onload = function () {
      var context = canvas.getContext("2d");
      context.scale(2, 2);
      context.drawImage(image, 0, 0);
      canvas.toBlob(function (png) { saveFile(png, name + ".png"); }, "image/png");
    };
    image.src = "data:image/svg+xml;charset=utf-8," + encodeURIComponent(picture.text);
  }

  // ---- Presenting: the stage on the whole screen.
  function present(on) {
    document.body.classList.toggle("presenting", on);
    $("present").setAttribute("aria-pressed", on ? "true" : "false");
    $("present").textContent = on ? "Leave (Esc)" : "Present (p)";
    if (index >= 0) go(index, { animate: false });
    if (!on) region.scrollIntoView({ block: "nearest" });
  }

  function refresh() {
    var atEnd = index < 0 || index >= stops.length - 1;
    var id = shownStop && shownStop.id;
    stops = collectStops();
    region.hidden = !stops.length;
    if (!stops.length) {
      index = -1;
      shownStop = null;
      clearStage();
      return;
    }
    drawVariants(document);
    // A stop the address asked for goes first, once it is drawn; then the
    // stop shown stays, unless it was the newest: then the stage follows.
    var asked = wanted ? stops.indexOf(document.getElementById(wanted)) : -1;
    if (asked >= 0) {
      wanted = null;
      return go(asked, { animate: false });
    }
    var kept = id ? stops.indexOf(document.getElementById(id)) : -1;
    if (atEnd || kept < 0) go(stops.length - 1);
    else go(kept, { animate: false });
  }

  // ---- The other rules: each pairing's forest, small, from its parents.
  function drawVariants(root) {
    [].forEach.call(root.querySelectorAll("figure.variant:not([data-drawn])"), function (figure) {
      figure.dataset.drawn = "1";
      // Its trees wrap to the figure's width; a tree wider than that
      // scrolls in the figure, which the keyboard can then scroll too.
      var parents = numbers(figure.dataset.parents), r = unit();
      var room = Math.max(8 * r, (figure.clientWidth || 240) - 4 * r);
      var layout = layOut(treesOf(parents, r), parents.length, room, r);
      // (A card is 15rem wide at least, as the style sheet's grid says.)
      var narrowest = 15 * parseFloat(getComputedStyle(document.documentElement).fontSize) - 4 * r;
      if (layout.width > Math.min(room, narrowest)) figure.tabIndex = 0;
      // At its own size, so that its numbers stay legible; a wide one scrolls.
      var drawing = make("svg", null, { viewBox: "0 0 " + layout.width.toFixed(0) + " " +
                                        layout.height.toFixed(0), width: layout.width.toFixed(0),
                                        height: layout.height.toFixed(0), "aria-hidden": "true" });
      parents.forEach(function (p, node) {
        if (p === node) return;
        var line = make("line", drawing, { "data-from": node });
        setLine(line, [layout.x[node], layout.y[node]], [layout.x[p], layout.y[p]], r);
      });
      parents.forEach(function (p, node) {
        var g = make("g", drawing, { "class": "node", "data-node": node, "data-parent": p,
                                     transform: "translate(" + Math.round(layout.x[node]) + " " +
                                                Math.round(layout.y[node]) + ")" });
        make("circle", g, p === node ? { "class": "root" } : {});
        make("text", g).textContent = node;
      });
      figure.insertBefore(drawing, figure.firstChild);
    });
  }

  $("code-toggle").addEventListener("click", function () { showCodePanel($("code").hidden); });
  $("save-picture").addEventListener("click", savePicture);
  if (address().keys.get("code=") === "0") showCodePanel(false);
  $("first").addEventListener("click", function () { stopPlaying(); go(0, { narrate: true }); });
  $("previous").addEventListener("click", function () { step(-1); });
  $("next").addEventListener("click", function () { step(1); });
  $("last").addEventListener("click", function () { stopPlaying(); go(stops.length - 1, { narrate: true }); });
  playButton.addEventListener("click", togglePlay);
  $("present").addEventListener("click", function () {
    present(!document.body.classList.contains("presenting"));
  });
  slider.addEventListener("input", function () { stopPlaying(); go(+slider.value, { narrate: true }); });
  speedBox.addEventListener("change", function () { if (playing) { stopPlaying(); togglePlay(); } });
  window.addEventListener("hashchange", function () {
    var i = stopOfHash();
    if (i >= 0 && i !== index) go(i, { narrate: true });
  });
  // The contents bring the stage into view at their stop: the report below
  // is for reading and print, not where a click lands.
  document.addEventListener("click", function (event) {
    var link = event.target.closest && event.target.closest("nav.contents a[href^='#']");
    var here = link && document.getElementById(decodeURIComponent(link.hash.slice(1)));
    var i = here ? stops.indexOf(here) : -1;
    if (i < 0 && here) i = stops.findIndex(function (stop) { return here.contains(stop); });
    if (i < 0 || region.hidden) return;
    event.preventDefault();
    stopPlaying();
    go(i, { narrate: true });
    region.scrollIntoView({ block: "start" });
    region.tabIndex = -1;
    region.focus({ preventScroll: true });
  });
  if (window.ResizeObserver) {
    new ResizeObserver(function () { if (index >= 0) go(index, { animate: false }); }).observe(stageBox);
  }
  document.addEventListener("keydown", function (event) {
    // Keys typed into a text field are the field's; elsewhere they move
    // the stage. The slider moves it itself.
    var field = event.target.closest && event.target.closest("textarea, select, [contenteditable], input");
    if (event.altKey || event.ctrlKey || event.metaKey) return;
    // The slider moves the stage by its own arrows and Home and End.
    if (field && field.type === "range" && !/^( |p|Escape)$/.test(event.key)) return;
    if (field && !/^(checkbox|radio|button|submit|reset|range)$/.test(field.type)) return;
    if (!stops.length) return;
    if (event.key === "ArrowRight" || event.key === "j") step(1);
    else if (event.key === "ArrowLeft" || event.key === "k") step(-1);
    else if (event.key === "Home") { stopPlaying(); go(0, { narrate: true }); }
    else if (event.key === "End") { stopPlaying(); go(stops.length - 1, { narrate: true }); }
    else if (event.key === " " && !(event.target.closest && event.target.closest("button"))) togglePlay();
    else if (event.key === "p") present(!document.body.classList.contains("presenting"));
    else if (event.key === "Escape" && document.body.classList.contains("presenting")) present(false);
    else return;
    event.preventDefault();
  });

  // ---- A link for the web edition: the input of the stop's session, for a
  // teacher to hand out beside unionfind.html.
  function webLink() {
    var id = shownStop ? shownStop.id : "", session = /^session-(\d+)-/.exec(id);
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
  if (document.querySelector("pre.session-input")) {
    var linkButton = document.createElement("button");
    linkButton.type = "button";
    linkButton.id = "web-link-button";
    linkButton.textContent = "Link for the web edition";
    var linkField = document.createElement("input");
    linkField.id = "web-link";
    linkField.readOnly = true;
    linkField.hidden = true;
    linkField.setAttribute("aria-label", "The link that opens this session in unionfind.html");
    linkButton.addEventListener("click", function () {
      linkField.value = webLink();
      linkField.hidden = false;
      linkField.focus();
      linkField.select();
    });
    timeline.append(linkButton, linkField);
  }

  window.lessonStage = { refresh: refresh, address: address, drawVariants: drawVariants,
                         replay: replay, saveFile: saveFile };
  var wanted = address().at || null;
  if (address().keys.get("embed") === true) document.body.classList.add("embed");
  drawVariants(document);
  stops = collectStops();
  region.hidden = !stops.length;
  if (stops.length) {
    // A link to a stop opens the stage there, not the report; a link to a
    // session's comparison or chart opens on it, with the stage at the
    // session's end, which the comparison is of.
    var target = address().at && document.getElementById(address().at);
    var report = target && target.closest("section.variants, figure.cost-figure");
    var named = report ? lastStopOf(target) : stopOfHash();
    go(Math.max(0, named), { animate: false, quiet: named < 0 || !!report });
    if (named >= 0) wanted = null;
    // A page opened without a stop opens on the stage too, where the stage
    // and its caption, array and timeline would not all be in view.
    var opensOnStage = named >= 0 ||
        (!report && !address().at && region.getBoundingClientRect().bottom > innerHeight);
    if (opensOnStage && !report && !document.body.classList.contains("embed")) {
      var toStage = function () { region.scrollIntoView({ block: "start" }); };
      if (document.readyState === "complete") toStage();
      else window.addEventListener("load", function () { requestAnimationFrame(toStage); });
    }
  }
})();
