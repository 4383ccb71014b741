// SPDX-License-Identifier: MIT
// The stage: the whole forest at one stop, with that stop's marks, its
// caption, the parent array and the code panel, moved from stop to stop by
// its timeline, the keys, the contents and the address; presenting; and
// what the web edition calls, window.lessonStage: refresh() when its
// drawings change, replay(id, done) for a turn's steps, showMove(state,
// code, before) for a move the learner made, compareFrom(f) to give the
// comparison beside the stage, f(turns) its HTML.
(function () {
  var region = $("stage-region");
  if (!region) return;
  var stageBox = $("stage"), slider = $("timeline-slider"), timeline = $("timeline");
  var keys = document.querySelector("p.keys");
  if (keys) keys.hidden = false;
  var forest = Forest(stageBox);
  var stops = [], index = -1, shownStop = null, shown = null;
  // A move done by the learner, drawn between the stops: its state and code.
  var moveShown = null;
  // A stop the address asked for that the web edition has not drawn yet.
  var wanted = Address.read().at || null;
  var player = Player(go, function () { return { at: index, count: stops.length }; });

  function clearStage() {
    // A move under way would place nodes that are no longer there.
    Motion.cancel();
    forest.clear();
    shown = null;
  }
  function moveSeconds() {
    // The style sheet sets the token to 0s where reduced motion is asked for.
    var s = parseFloat(getComputedStyle(document.documentElement).getPropertyValue("--stage-move"));
    return Math.min(isNaN(s) ? 0.6 : s, player.pace());
  }
  // Draws state, moving each node from where it stood if animate.
  function draw(state, animate) {
    var parents = state.parents;
    if (shown && shown.parents.length !== parents.length) clearStage();
    var box = stageBox.getBoundingClientRect();
    var boxWidth = Math.max(100, box.width), boxHeight = Math.max(100, box.height);
    var layout = Layout.best(parents, boxWidth, boxHeight);
    var fitted = fitForest(parents, layout, boxWidth, boxHeight);
    forest.frame(fitted);
    var marks = forest.mark(state);
    var to = { parents: parents.slice(), x: layout.x, y: layout.y, view: fitted.view };
    Motion.run(forest, shown && animate ? shown : null, to, moveSeconds());
    shown = to;
    drawParentArray($("stage-array"), parents, marks);
  }

  // The stage takes what the screen leaves its title, caption, array and
  // timeline, so that all of them are in view together; the code beside it
  // is as tall. Presenting, embedded, or in a workspace that the style sheet
  // sizes (--stage-sized: flex), the stage region's own flex sizes it, and
  // on a narrower screen the style sheet does.
  function fitStage() {
    var beside = [$("code"), $("compare")].filter(Boolean);
    var flexed = getComputedStyle(region).getPropertyValue("--stage-sized").trim() === "flex";
    var wide = getComputedStyle(region).getPropertyValue("--code-beside").trim() === "1";
    if (flexed || document.body.matches(".presenting, .embed") || !wide) {
      stageBox.style.height = "";
      beside.forEach(function (panel) { panel.style.maxHeight = ""; });
      return;
    }
    var rem = parseFloat(getComputedStyle(document.documentElement).fontSize);
    var others = region.offsetHeight - stageBox.parentNode.offsetHeight;
    var height = Math.round(Math.max(14 * rem, Math.min(46 * rem, innerHeight - others - rem)));
    if (Math.abs(height - stageBox.offsetHeight) > 2) stageBox.style.height = height + "px";
    beside.forEach(function (panel) { panel.style.maxHeight = height + "px"; });
  }

  function go(i, how) {
    how = how || {};
    if (!stops.length) return;
    i = Math.max(0, Math.min(stops.length - 1, i));
    var stop = stops[i], state = Stops.stateOf(stop);
    moveShown = null;
    if (shownStop && shownStop !== stop) shownStop.classList.remove("current");
    index = i;
    shownStop = stop;
    stop.classList.add("current");
    stageBox.dataset.turn = state.turn;
    stageBox.dataset.step = state.step;
    stageBox.dataset.stop = stop.id;
    stageBox.setAttribute("aria-label", state.title + ". " + state.caption);
    $("stage-title").textContent = state.title;
    $("stage-caption").textContent = state.caption;
    draw(state, how.animate !== false);
    // A union's values are read from the stop ahead of it.
    var union = state.kind === "union" || state.kind === "same";
    var before = union && i > 0 ? Stops.stateOf(stops[i - 1]).parents : state.parents;
    var line = CodePanel.show(state, before);
    Comparison.showAt(stop, state);
    slider.max = stops.length - 1;
    slider.value = i;
    slider.setAttribute("aria-valuetext", state.title + (state.step ? ", step " + state.step : ", as listed"));
    $("stop-label").textContent = "stop " + (i + 1) + " of " + stops.length;
    timeline.dataset.stops = stops.length;
    timeline.dataset.index = i;
    // A page opened without a stop keeps its address until the stage moves:
    // the browser would scroll to the stop it names.
    if (!how.quiet) Address.name(stop.id);
    if (how.narrate) $("narration").textContent = state.title + ". " + line + state.caption;
    fitStage();
    document.dispatchEvent(new CustomEvent("stagemove", { detail: {
      turn: state.turn, step: state.step, final: state.final } }));
  }
  function redraw() {
    if (moveShown) showMove(moveShown.state, moveShown.code, moveShown.before, false);
    else if (index >= 0) go(index, { animate: false });
  }
  // Draws a state the stops do not have, as a move done by the learner
  // leaves it, with code's lines lit (CodePanel.light), or with no code
  // those of a stop of state, on parents before (CodePanel.show).
  function showMove(state, code, before, animate) {
    // The move is the learner's: a replay still playing would move on.
    player.halt();
    moveShown = { state: state, code: code, before: before };
    draw(state, animate !== false);
    if (code) CodePanel.light(code);
    else CodePanel.show(state, before);
  }
  function step(by) { player.stop(); go(index + by, { narrate: true }); }
  function toEnd(last) { player.stop(); go(last ? stops.length - 1 : 0, { narrate: true }); }
  // The stop the address names, or -1.
  function stopOfAddress() {
    var id = Address.read().at, here = id && document.getElementById(id);
    return here ? Stops.atOrAfter(stops, here) : -1;
  }
  function collect() {
    stops = Stops.collect();
    region.hidden = !stops.length;
    Comparison.draw(document);
  }

  // The web edition's drawings changed: a stop the address asked for goes
  // first, once it is drawn; then the stop shown stays, unless it was the
  // newest: then the stage follows.
  function refresh() {
    var atEnd = index < 0 || index >= stops.length - 1;
    var id = shownStop && shownStop.id;
    collect();
    if (!stops.length) {
      index = -1;
      shownStop = null;
      clearStage();
      return;
    }
    var asked = wanted ? stops.indexOf(document.getElementById(wanted)) : -1;
    if (asked >= 0) {
      wanted = null;
      return go(asked, { animate: false });
    }
    var kept = id ? stops.indexOf(document.getElementById(id)) : -1;
    if (atEnd || kept < 0) go(stops.length - 1);
    else go(kept, { animate: false });
  }
  // Plays the steps of the turn of the section with id, from its first, on
  // to the next listed forest; then done().
  function replay(id, done) {
    collect();
    var section = document.getElementById(id), first = -1, last = -1;
    stops.forEach(function (stop, i) {
      if (stop !== section && section && section.contains(stop)) {
        if (first < 0) first = i;
        last = i;
      }
    });
    if (first < 0) return done();
    player.replay(first, Math.min(last + 1, stops.length - 1), done);
  }

  // Presenting: the stage on the whole screen.
  function present(on) {
    document.body.classList.toggle("presenting", on);
    $("present").setAttribute("aria-pressed", on ? "true" : "false");
    $("present").textContent = on ? "Leave (Esc)" : "Present (p)";
    redraw();
    if (!on) region.scrollIntoView({ block: "nearest" });
  }
  function presenting() { return document.body.classList.contains("presenting"); }

  $("code-toggle").addEventListener("click", function () {
    CodePanel.setShown(!CodePanel.shown());
    redraw();
  });
  if (Address.read().keys.get("code=") === "0") CodePanel.setShown(false);
  // A page made without the other rules has no place for them.
  if ($("compare-toggle")) {
    $("compare-toggle").addEventListener("click", function () {
      Comparison.setShown(!Comparison.shown());
      redraw();
    });
    if (Address.read().keys.get("compare=") === "1") Comparison.setShown(true);
  }
  $("save-picture").addEventListener("click", function () {
    if (shownStop) Picture.save(forest.svg, stageBox, "unionfind-" + shownStop.id,
                                $("picture-kind").value === "png");
  });
  $("first").addEventListener("click", function () { toEnd(false); });
  $("previous").addEventListener("click", function () { step(-1); });
  $("next").addEventListener("click", function () { step(1); });
  $("last").addEventListener("click", function () { toEnd(true); });
  $("present").addEventListener("click", function () { present(!presenting()); });
  slider.addEventListener("input", function () { player.stop(); go(+slider.value, { narrate: true }); });
  window.addEventListener("hashchange", function () {
    var i = stopOfAddress();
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
    player.stop();
    go(i, { narrate: true });
    region.scrollIntoView({ block: "start" });
    region.tabIndex = -1;
    region.focus({ preventScroll: true });
  });
  if (window.ResizeObserver) new ResizeObserver(redraw).observe(stageBox);
  document.addEventListener("keydown", function (event) {
    // Keys typed into a text field are the field's; elsewhere they move
    // the stage. The slider moves it itself.
    var field = event.target.closest && event.target.closest("textarea, select, [contenteditable], input");
    if (event.altKey || event.ctrlKey || event.metaKey) return;
    // The slider moves the stage by its own arrows and Home and End.
    if (field && field.type === "range" && !/^( |p|Escape)$/.test(event.key)) return;
    if (field && !/^(checkbox|radio|button|submit|reset|range)$/.test(field.type)) return;
    // A box or a choice keeps the keys it is worked by: Space, and a
    // choice's arrows.
    if (field && /^(checkbox|radio)$/.test(field.type) && /^( |Arrow)/.test(event.key)) return;
    if (!stops.length) return;
    if (event.key === "ArrowRight" || event.key === "j") step(1);
    else if (event.key === "ArrowLeft" || event.key === "k") step(-1);
    else if (event.key === "Home") toEnd(false);
    else if (event.key === "End") toEnd(true);
    else if (event.key === " " && !(event.target.closest && event.target.closest("button"))) player.toggle();
    else if (event.key === "p") present(!presenting());
    else if (event.key === "Escape" && presenting()) present(false);
    else return;
    event.preventDefault();
  });
  offerWebLink(timeline, function () { return shownStop ? shownStop.id : ""; });

  // layOut, a forest laid out in rows no wider than a width, is the stage's
  // layout as the report's C++ draws it, for the tests that hold the two
  // equal.
  window.lessonStage = { refresh: refresh, address: Address.read, drawVariants: Comparison.draw,
                         replay: replay, showMove: showMove, saveFile: Picture.saveFile,
                         compareFrom: Comparison.from, layOut: Layout.wrapped };
  if (Address.read().keys.get("embed") === true) document.body.classList.add("embed");
  collect();
  if (!stops.length) return;
  // A link to a stop opens the stage there, not the report; a link to a
  // session's comparison or chart opens on it, with the stage at the
  // session's end, which the comparison is of.
  var target = Address.read().at && document.getElementById(Address.read().at);
  var report = target && target.closest("section.variants, figure.cost-figure");
  var named = report ? Stops.lastOfSession(stops, target) : stopOfAddress();
  go(Math.max(0, named), { animate: false, quiet: named < 0 || !!report });
  if (named >= 0) wanted = null;
  // A page opened without a stop opens on the stage too, where the stage
  // and its caption, array and timeline would not all be in view.
  var opensOnStage = named >= 0 ||
      (!report && !Address.read().at && region.getBoundingClientRect().bottom > innerHeight);
  if (opensOnStage && !report && !document.body.classList.contains("embed")) {
    var toStage = function () { region.scrollIntoView({ block: "start" }); };
    if (document.readyState === "complete") toStage();
    else window.addEventListener("load", function () { requestAnimationFrame(toStage); });
  }
})();
