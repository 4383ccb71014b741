// SPDX-License-Identifier: MIT
// The lesson page's script, shared with the web edition: stepping by key
// through the steps and final forests, and presenting them one at a time.
(function () {
  var keys = document.querySelector("p.keys");
  if (keys) keys.hidden = false;
  function allStops() { return [].slice.call(document.querySelectorAll(".stop")); }
  // The stop to go to from where the location hash points, in document
  // order: a stop itself, or the first stop after (or the last before) any
  // other element, such as a turn's heading; the first without a hash.
  function target(stops, forward) {
    var here = location.hash.length > 1 &&
               document.getElementById(decodeURIComponent(location.hash.slice(1)));
    if (!here) return 0;
    var i = stops.indexOf(here);
    if (i >= 0) return forward ? i + 1 : i - 1;
    var after = stops.length;
    for (var j = 0; j < stops.length; ++j) {
      if (here.compareDocumentPosition(stops[j]) & Node.DOCUMENT_POSITION_FOLLOWING) {
        after = j;
        break;
      }
    }
    return forward ? after : after - 1;
  }
  function clamp(stops, i) { return Math.max(0, Math.min(stops.length - 1, i)); }
  function go(stops, i) {
    var stop = stops[clamp(stops, i)];
    if (presenter) {
      history.replaceState(null, "", "#" + stop.id);
      present(stop);
    } else {
      location.hash = stop.id;
      stop.scrollIntoView({block: "start"});
    }
  }

  // Presenting: one step (or forest) at a time, scaled to the window, with
  // the nodes moving to their new places as the step changes.
  var presenter = null, stage = null, playing = 0, speed = null, playButton = null;
  function position(node) {
    var match = /translate\(([-\d.]+)[ ,]+([-\d.]+)\)/.exec(node.getAttribute("transform"));
    return match ? [+match[1], +match[2]] : [0, 0];
  }
  function present(stop) {
    var before = {}, lines = {};
    [].forEach.call(stage.querySelectorAll("g.node"), function (g) {
      before[g.dataset.node] = position(g);
    });
    [].forEach.call(stage.querySelectorAll("line[data-from]:not(.was)"), function (l) {
      lines[l.dataset.from] = ["x1", "y1", "x2", "y2"].map(function (a) { return +l.getAttribute(a); });
    });
    var shown = stop.cloneNode(true);
    shown.removeAttribute("id");
    [].forEach.call(shown.querySelectorAll("[id]"), function (e) { e.removeAttribute("id"); });
    [].forEach.call(shown.querySelectorAll("figure.step, svg"), function (e) {
      e.style.contentVisibility = "visible";
    });
    stage.textContent = "";
    // A forest as listed is its section's first drawing.
    if (shown.matches("section")) {
      [].forEach.call(shown.querySelectorAll("figure.step"), function (f) { f.remove(); });
    }
    stage.appendChild(shown);
    // Large, but no more than four times its size: a one-node step stays a node.
    var svg = shown.querySelector("svg");
    if (svg) svg.style.maxHeight = 4 * svg.viewBox.baseVal.height + "px";
    var nodes = shown.querySelectorAll("g.node");
    var moving = [];
    [].forEach.call(nodes, function (g) {
      var from = before[g.dataset.node];
      if (!from) return;
      var to = position(g);
      g.style.transition = "none";
      g.style.transform = "translate(" + from[0] + "px," + from[1] + "px)";
      moving.push([g, to]);
    });
    var duration = nodes.length ? parseFloat(getComputedStyle(nodes[0]).transitionDuration) * 1000 : 0;
    stage.getBoundingClientRect();  // the old places take effect first
    moving.forEach(function (m) {
      m[0].style.transition = "";
      m[0].style.transform = "translate(" + m[1][0] + "px," + m[1][1] + "px)";
    });
    // A link swings with the nodes at its ends.
    var swings = [];
    [].forEach.call(shown.querySelectorAll("line[data-from]:not(.was)"), function (l) {
      var from = lines[l.dataset.from];
      if (!from) return;
      var to = ["x1", "y1", "x2", "y2"].map(function (a) { return +l.getAttribute(a); });
      swings.push([l, from, to]);
    });
    if (!duration || !swings.length) return;
    var start = performance.now();
    (function frame(now) {
      var t = Math.min(1, (now - start) / duration);
      swings.forEach(function (s) {
        ["x1", "y1", "x2", "y2"].forEach(function (a, k) {
          s[0].setAttribute(a, s[1][k] + (s[2][k] - s[1][k]) * t);
        });
      });
      if (t < 1) requestAnimationFrame(frame);
    })(start);
  }
  function button(text, label, action, id) {
    var b = document.createElement("button");
    b.type = "button";
    b.textContent = text;
    b.setAttribute("aria-label", label);
    if (id) b.id = id;
    b.addEventListener("click", action);
    return b;
  }
  function step(forward) { var s = allStops(); go(s, target(s, forward)); }
  function stopPlaying() {
    if (playing) clearInterval(playing);
    playing = 0;
    if (playButton) playButton.textContent = "\u25b6\u2009Play";
  }
  function togglePlay() {
    if (playing) return stopPlaying();
    playButton.textContent = "||\u2009Pause";
    playing = setInterval(function () {
      var s = allStops(), i = target(s, true);
      if (i >= s.length) return stopPlaying();
      go(s, i);
    }, parseFloat(speed.value) * 1000);
  }
  function enterPresenting() {
    if (presenter || !allStops().length) return;
    presenter = document.createElement("div");
    presenter.className = "presenter";
    presenter.setAttribute("role", "dialog");
    presenter.setAttribute("aria-label", "Presenting, one step at a time");
    var bar = document.createElement("div");
    bar.className = "bar";
    speed = document.createElement("input");
    speed.type = "range";
    speed.id = "speed";
    speed.min = "0.25";
    speed.max = "4";
    speed.step = "0.25";
    speed.value = "1.5";
    speed.setAttribute("aria-label", "Seconds a step");
    speed.addEventListener("input", function () { if (playing) { stopPlaying(); togglePlay(); } });
    playButton = button("", "Play or pause", togglePlay, "play");
    bar.append(button("|\u25c0", "First step", function () { go(allStops(), 0); }),
               button("\u25c0", "Previous step", function () { step(false); }),
               button("\u25b6", "Next step", function () { step(true); }),
               button("\u25b6|", "Last step", function () { var s = allStops(); go(s, s.length - 1); }),
               playButton, speed, document.createTextNode(" seconds a step "),
               button("\u2715", "Stop presenting (Escape)", leavePresenting));
    stage = document.createElement("div");
    stage.className = "stage";
    presenter.append(bar, stage);
    document.body.appendChild(presenter);
    stopPlaying();
    var s = allStops(), i = target(s, true) - 1;
    go(s, Math.max(0, i));
  }
  function leavePresenting() {
    if (!presenter) return;
    stopPlaying();
    presenter.remove();
    presenter = null;
    var here = location.hash && document.getElementById(location.hash.slice(1));
    if (here) here.scrollIntoView({block: "start"});
  }
  var opener = document.getElementById("present");
  if (!opener) {
    opener = button("Present (p)", "Present one step at a time", enterPresenting, "present");
    var place = document.querySelector(".controls") || document.querySelector("h1");
    if (place) place.insertAdjacentElement(place.matches(".controls") ? "beforeend" : "afterend", opener);
  } else {
    opener.addEventListener("click", enterPresenting);
  }

  document.addEventListener("keydown", function (event) {
    // Keys typed into a text field are the field's; on a button, a check
    // box or anything else they step. Stops may come and go.
    var field = event.target.closest("textarea, select, [contenteditable], input");
    if (event.altKey || event.ctrlKey || event.metaKey ||
        (field && !/^(checkbox|radio|button|submit|reset)$/.test(field.type))) return;
    var stops = allStops();
    if (!stops.length) return;
    if (event.key === "ArrowRight" || event.key === "j") go(stops, target(stops, true));
    else if (event.key === "ArrowLeft" || event.key === "k") go(stops, target(stops, false));
    else if (event.key === "Home") go(stops, 0);
    else if (event.key === "End") go(stops, stops.length - 1);
    else if (event.key === "p" && !presenter) enterPresenting();
    else if (event.key === "Escape" && presenter) leavePresenting();
    else if (event.key === " " && presenter) togglePlay();
    else return;
    event.preventDefault();
  });
})();
