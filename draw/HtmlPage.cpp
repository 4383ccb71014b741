// SPDX-License-Identifier: MIT
#include "HtmlPage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "SessionParser.h"

namespace {

// Sizes in CSS pixels, which the page shows unscaled up to kMaxRow wide.
constexpr double kRadius = 9;      // a circle 18 px across
// Centre to centre: two circles 18 wide set 24 apart leave 6 pixels between them.
constexpr double kSlot = 24;       // between neighbouring leaves
// Less than a circle's width, so two leaves at one height would overlap by 6 pixels. This spacing
// works only together with kDrop: neighbours then lie about 23 apart on the slant, and the next
// leaf at the same height is 24 away.
constexpr double kTightSlot = 12;  // between sibling leaves, staggered
constexpr double kDrop = 20;       // how far every other sibling leaf drops
// Has to exceed kDrop by more than a circle's height. A dropped leaf sits 20 below its own level,
// which leaves 26 to the next level, or 8 pixels clear between circles.
constexpr double kLevel = 46;      // from a parent down to its children
// The size label is centred 17 above the root's centre, and that centre lies kTop + kRadius = 33
// below the top of the row, so the label stays 16 inside it.
constexpr double kTop = 24;        // room above a root for its size
constexpr double kMargin = 12;
constexpr double kRowGap = 14;
constexpr double kMaxRow = 1060;  // fits a 1200 px window beside the margins

// The selectors match the class names that drawForest and the section builders write, so the two
// change together. Order counts as well: circle.pair follows circle.walked with equal weight, so a
// node that is both takes the yellow fill of the pair and keeps the blue outline of the walk.
const char* const kStyle = R"(
body { font-family: system-ui, sans-serif; margin: 1.5em auto; max-width: 72em;
       padding: 0 1em; color: #222; background: #fff; }
h1 { font-size: 1.5em; }
h2 { font-size: 1.15em; margin: 1.2em 0 0.4em; }
section { border-top: 1px solid #ddd; }
svg { display: block; max-width: 100%; height: auto; }
pre { white-space: pre-wrap; overflow-wrap: normal; word-break: normal;
      background: #f6f6f6; padding: 0.5em; font-size: 0.85em; }
nav.contents ol { columns: 13em; font-size: 0.9em; }
.legend span { display: inline-block; margin-right: 1.5em; }
.swatch { display: inline-block; width: 1.4em; height: 0.3em;
          vertical-align: middle; margin-right: 0.4em; }
figure.step { margin: 0.6em 0; padding: 0.4em 0.6em; border-left: 3px solid #ddd; }
figure.step:target, section.final:target { border-left-color: #1971c2;
                                           background: #f3f8fd; }
figcaption { font-size: 0.95em; margin-top: 0.3em; }
p.nav { margin: 0.2em 0; font-size: 0.9em; }
line { stroke: #888; stroke-width: 1.5; marker-end: url(#arrow); }
line.merged { stroke: #d9480f; stroke-width: 3; }
line.compressed { stroke: #1971c2; stroke-width: 3; stroke-dasharray: 6 3; }
circle { fill: #fff; stroke: #333; stroke-width: 1.5; }
circle.root { stroke-width: 3; }
circle.walked { fill: #a5d8ff; stroke: #1971c2; stroke-width: 2.5; }
circle.pair { fill: #ffe066; }
text { font-size: 10px; text-anchor: middle; dominant-baseline: central; }
text.size { font-size: 10px; fill: #555; }
@media print {
  nav, p.nav, p.keys { display: none; }
  section { break-before: page; border: none; }
  figure.step { break-inside: avoid; }
}
)";

// Moves through the steps and the final forests with the keyboard: → and j
// forward, ← and k back, Home and End to the ends.
const char* const kScript = R"(
(function () {
  var keys = document.querySelector("p.keys");
  if (keys) keys.hidden = false;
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
  function go(stops, i) {
    var stop = stops[Math.max(0, Math.min(stops.length - 1, i))];
    location.hash = stop.id;
    stop.scrollIntoView({block: "start"});
  }
  document.addEventListener("keydown", function (event) {
    // Keys typed into a text field are the field's; on a button, a check
    // box or anything else they step. Stops may come and go.
    var field = event.target.closest("textarea, select, [contenteditable], input");
    if (event.altKey || event.ctrlKey || event.metaKey ||
        (field && !/^(checkbox|radio|button|submit|reset)$/.test(field.type))) return;
    var stops = [].slice.call(document.querySelectorAll(".stop"));
    if (!stops.length) return;
    if (event.key === "ArrowRight" || event.key === "j") go(stops, target(stops, true));
    else if (event.key === "ArrowLeft" || event.key === "k") go(stops, target(stops, false));
    else if (event.key === "Home") go(stops, 0);
    else if (event.key === "End") go(stops, stops.length - 1);
    else return;
    event.preventDefault();
  });
})();
)";

// Whole values are written without a decimal and others with one, which keeps the page small: 12
// gives "12" and 10.5 gives "10.5".
std::string number(double value) {
  char text[32];
  if (value == std::floor(value)) {
    std::snprintf(text, sizeof text, "%.0f", value);
  } else {
    std::snprintf(text, sizeof text, "%.1f", value);
  }
  return text;
}

// Serves both element text and attribute values in double quotes. An apostrophe passes through, so
// an attribute that takes this result must not be put in single quotes. Text that is already
// escaped would have its ampersands escaped again, so it is called once, where the text enters the
// markup.
std::string escape(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// Where every drawn node goes. Within a tree, leaves stand side by side and
// a parent is centred over its children; runs of sibling leaves stand closer
// and drop alternately, so a wide fan fits. Trees go left to right in rows
// no wider than kMaxRow, never split; one-node groups share rows of their
// own after them.
struct Layout {
  // Centres of the circles, indexed by node number over the whole forest, even when just some of
  // its trees are laid out.
  std::vector<double> x, y;
  // Stays 0 for nodes of trees that were not asked for. Their coordinates are meaningless zeros,
  // so a drawing has to test this first.
  std::vector<char> drawn;
  double width = 0, height = 0;
};

// Each tree is first laid out at its own origin: leaves get x from left to right, then parents are
// centred from the bottom up. Only when its width and height are known does place() find room for
// it, and the whole tree is shifted there.
Layout layOut(const Forest& forest, const std::vector<int>& roots) {
  const int n = forest.nodes();
  const Children children = forest.children();
  Layout layout;
  layout.x.assign(static_cast<std::size_t>(n), 0);
  layout.y.assign(static_cast<std::size_t>(n), 0);
  layout.drawn.assign(static_cast<std::size_t>(n), 0);
  // The current row: the next free x, its top, and the tallest item so far, which decides where
  // the following row starts. None of them includes the margin, which is added to the coordinates
  // and the final size.
  double rowX = 0, rowY = 0, rowHeight = 0;
  auto place = [&](double width, double height) {
    // The test for rowX > 0 lets an item wider than kMaxRow have a row to itself without first
    // leaving an empty one. Otherwise, a tree 500 wide after one of 600 would reach 1100, past
    // 1060, and so starts a new row.
    if (rowX > 0 && rowX + width > kMaxRow) {
      rowY += rowHeight + kRowGap;
      rowX = 0;
      rowHeight = 0;
    }
    const double left = rowX;
    rowX += width;
    rowHeight = std::max(rowHeight, height);
    layout.width = std::max(layout.width, rowX);
    return left;
  };
  std::vector<int> singles;
  std::vector<std::pair<int, int>> stack;  // node, depth
  std::vector<int> order, depthOf(static_cast<std::size_t>(n), 0);
  for (int root : roots) {
    if (children.of(root).empty()) {
      // Held back until the trees are placed, since these need neither a level below nor room for
      // a size label.
      singles.push_back(root);
      continue;
    }
    // Pre-order, children ascending, without recursion.
    order.clear();
    stack.assign(1, {root, 0});
    while (!stack.empty()) {
      const auto [node, depth] = stack.back();
      stack.pop_back();
      order.push_back(node);
      depthOf[node] = depth;
      const auto kids = children.of(node);
      // Pushed in reverse because the stack hands back the last one first: children 2, 5, 7 go on
      // as 7, 5, 2 and are visited as 2, 5, 7.
      for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        stack.push_back({*it, depth + 1});
    }
    // next is the x of the latest leaf and deepest the lowest leaf centre. Looking at leaves alone
    // is enough, because every inner node has a leaf somewhere below it.
    double next = 0, deepest = 0;
    int previousLeaf = -1;
    bool dropped = false;
    for (std::size_t i = 0; i < order.size(); ++i) {
      const int node = order[i];
      layout.y[node] = depthOf[node] * kLevel;
      if (!children.of(node).empty()) continue;
      // Leaves are siblings here when they follow each other directly in the pre-order under one
      // parent. The test of previousLeaf comes first, which also keeps i - 1 from being computed
      // at index 0.
      const bool siblingLeaf =
          previousLeaf >= 0 && order[i - 1] == previousLeaf &&
          forest.parent[previousLeaf] == forest.parent[node];
      // Alternates along a run and starts again at the upper height when the run ends. Four
      // sibling leaves under a root get x 0, 12, 24, 36 and y 46, 66, 46, 66.
      dropped = siblingLeaf && !dropped;
      if (previousLeaf >= 0) next += siblingLeaf ? kTightSlot : kSlot;
      layout.x[node] = next;
      if (dropped) layout.y[node] += kDrop;
      deepest = std::max(deepest, layout.y[node]);
      previousLeaf = node;
    }
    // Backwards through the pre-order, every child comes before its parent, so the children's x
    // are final when the parent needs them. The parent goes midway between its first and last
    // child, not at the mean of all: children at 0, 12, 24, 36 put it at 18.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
      const auto kids = children.of(*it);
      if (!kids.empty())
        layout.x[*it] = (layout.x[kids.front()] + layout.x[kids.back()]) / 2;
    }
    // The leaf centres span 0 to next. A radius on each side covers the outer circles, and kSlot
    // is shared as half a slot of space on each side. The fan of four takes 36 + 18 + 24 = 78.
    const double width = next + 2 * kRadius + kSlot;
    // Must come before rowY is read below, as place() may move on to a new row.
    const double left = place(width, kTop + deepest + 2 * kRadius);
    for (int node : order) {
      // Turns the tree's own coordinates into those of the page. In the first tree of the first
      // row the leftmost leaf lands at x 12 + 0 + 9 + 12 = 33 and the root at y 12 + 0 + 24 + 9 =
      // 45.
      layout.x[node] += kMargin + left + kRadius + kSlot / 2;
      layout.y[node] += kMargin + rowY + kTop + kRadius;
      layout.drawn[node] = 1;
    }
  }
  // Closes the last row of trees. Without any trees rowX is still 0, and the single nodes start at
  // the very top.
  if (!singles.empty() && rowX > 0) {
    rowY += rowHeight + kRowGap;
    rowX = 0;
    rowHeight = 0;
  }
  for (int node : singles) {
    // With 24 for each node, 44 fit in a row: the 45th would reach 1080.
    const double left = place(kSlot, 2 * kRadius);
    layout.x[node] = kMargin + left + kSlot / 2;
    layout.y[node] = kMargin + rowY + kRadius;
    layout.drawn[node] = 1;
  }
  // The margin is added here for both sides, once, after place() has compared bare widths with
  // kMaxRow. A forest with nothing to draw still gets a 24 by 24 image.
  layout.width += 2 * kMargin;
  layout.height = rowY + rowHeight + 2 * kMargin;
  return layout;
}

// What a drawing highlights.
struct Marks {
  std::vector<int> pair;      // the two nodes of the turn
  std::vector<int> walked;    // the nodes a find walked
  // Either empty, which draws every link plain, or with an entry for each node of the forest,
  // since it is indexed by node number.
  std::vector<Change> links;  // per node, how its link is drawn
};

bool contains(const std::vector<int>& list, int node) {
  return std::find(list.begin(), list.end(), node) != list.end();
}

// An SVG of the trees of forest whose roots are given, opened with the
// attributes given.
std::string drawForest(const std::string& attributes, const Forest& forest,
                       const std::vector<int>& roots, const Marks& marks,
                       const std::string& label) {
  const Layout layout = layOut(forest, roots);
  // The attributes go in as they are and must already be valid markup, while the label is plain
  // text and is escaped here.
  std::string svg =
      "<svg " + attributes +
      " xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" width=\"" +
      number(layout.width) + "\" height=\"" + number(layout.height) +
      "\" viewBox=\"0 0 " + number(layout.width) + " " + number(layout.height) +
      "\" aria-label=\"" + escape(label) + "\">\n";
  // Links first, so that the nodes are drawn over their ends.
  for (int node = 0; node < forest.nodes(); ++node) {
    // A root is its own parent, so its link would be an arrow from the node to itself.
    if (!layout.drawn[node] || forest.isRoot(node)) continue;
    const int parent = forest.parent[node];
    const double dx = layout.x[parent] - layout.x[node];
    const double dy = layout.y[parent] - layout.y[node];
    // The floor of 1 avoids dividing by zero should two centres coincide.
    const double length = std::max(1.0, std::hypot(dx, dy));
    // The unit vector towards the parent trims a radius off both ends, so the arrowhead meets the
    // parent's edge and is not hidden under its circle. For a parent straight above by 46, the
    // line starts 9 above the child's centre and ends 9 below the parent's, 28 long.
    const double ux = dx / length, uy = dy / length;
    const Change change =
        marks.links.empty() ? Change::kNone : marks.links[node];
    // Coordinates are rounded to tenths before number() sees them, so that 29.96 becomes the whole
    // value 30 and is written "30", not "30.0".
    svg += std::string("<line") +
           (change == Change::kMerged       ? " class=\"merged\""
            : change == Change::kCompressed ? " class=\"compressed\""
                                            : "") +
           " data-from=\"" + std::to_string(node) + "\" data-to=\"" +
           std::to_string(parent) + "\" x1=\"" +
           number(std::round((layout.x[node] + ux * kRadius) * 10) / 10) +
           "\" y1=\"" +
           number(std::round((layout.y[node] + uy * kRadius) * 10) / 10) +
           "\" x2=\"" +
           number(std::round((layout.x[parent] - ux * kRadius) * 10) / 10) +
           "\" y2=\"" +
           number(std::round((layout.y[parent] - uy * kRadius) * 10) / 10) +
           "\"/>\n";
  }
  for (int node = 0; node < forest.nodes(); ++node) {
    if (!layout.drawn[node]) continue;
    const bool root = forest.isRoot(node);
    std::string classes = root ? "root" : "";
    // The classes add up: a root that was walked and belongs to the pair gets "root walked pair",
    // and the style sheet settles which rule wins.
    for (const auto& [list, name] :
         {std::pair{&marks.walked, "walked"}, std::pair{&marks.pair, "pair"}}) {
      if (contains(*list, node))
        classes += classes.empty() ? name : std::string(" ") + name;
    }
    // The group is moved to the node's centre, so the circle and the texts inside it are placed
    // relative to 0, 0.
    svg += "<g class=\"node\" data-node=\"" + std::to_string(node) +
           "\" data-parent=\"" + std::to_string(forest.parent[node]) +
           "\" transform=\"translate(" + number(layout.x[node]) + " " +
           number(layout.y[node]) + ")\"><circle" +
           (classes.empty() ? "" : " class=\"" + classes + "\"") + " r=\"" +
           number(kRadius) + "\"/><text>" + std::to_string(node) + "</text>";
    // Only a root's entry in size holds a group size. Groups of one go without a label, which is
    // why layOut reserves no room above them.
    if (root && forest.size[node] > 1) {
      svg += "<text class=\"size\" y=\"" + number(-kRadius - 8) + "\">size " +
             std::to_string(forest.size[node]) + "</text>";
    }
    svg += "</g>\n";
  }
  return svg + "</svg>\n";
}

// Ascending by node number, which fixes the order of the trees from left to right.
std::vector<int> allRoots(const Forest& forest) {
  std::vector<int> roots;
  for (int node = 0; node < forest.nodes(); ++node) {
    if (forest.isRoot(node)) roots.push_back(node);
  }
  return roots;
}

std::string forestLabel(const Forest& forest) {
  return std::to_string(forest.nodes()) + " nodes in " +
         groupsText(forest.groups());
}

std::string sessionText(int nodes) {
  return std::to_string(nodes) + (nodes == 1 ? " node" : " nodes");
}

// The first session's ids carry no prefix: its third turn is "turn-3", while that of session 2 is
// "session-2-turn-3". Links and anchors agree because sectionId builds both from this.
std::string idPrefix(std::int64_t session) {
  return session == 1 ? "" : "session-" + std::to_string(session) + "-";
}

const char* kindName(Step::Kind kind) {
  switch (kind) {
    case Step::Kind::kFind:
      return "find";
    case Step::Kind::kUnion:
      return "union";
    case Step::Kind::kSame:
      return "same";
  }
  // Reached only by a value outside the enumeration. The switch has no default, so that a compiler
  // can warn when a new kind is not handled.
  return "";
}

// An empty id stands for a stop that does not exist and gives no link. The text goes in unescaped,
// so it has to be ready markup.
std::string link(const std::string& id, const char* text) {
  return id.empty() ? "" : "<a href=\"#" + id + "\">" + text + "</a>";
}

// The previous and next links of a stop.
std::string navigation(const std::string& previous, const std::string& next) {
  if (previous.empty() && next.empty()) return "";
  std::string links = link(previous, "\u2190 previous");
  // The dot separates two links, so the first and the last stop, which have one each, go without
  // it.
  if (!previous.empty() && !next.empty()) links += " \u00b7 ";
  return "<p class=\"nav\">" + links + link(next, "next \u2192") + "</p>\n";
}

// One step: its drawing, the caption that tells it, and its links.
std::string stepFigure(const Picture& picture, std::size_t index,
                       const std::string& id, const std::string& previous,
                       const std::string& next) {
  const Step& step = picture.steps[index];
  // Counted from 1 for readers, while index counts from 0. Inside this function the name hides the
  // function number().
  const std::string number = std::to_string(index + 1);
  std::string attributes = "data-turn=\"" + std::to_string(picture.turn) +
                           "\" data-step=\"" + number + "\" data-kind=\"" +
                           kindName(step.kind) + "\"";
  Marks marks;
  marks.pair = {picture.first, picture.second};
  // Filled for every node before any link is marked, because the branches below assign by node
  // number and would otherwise write past the end.
  marks.links.assign(step.after.parent.size(), Change::kNone);
  std::vector<int> roots;
  if (step.kind == Step::Kind::kFind) {
    std::string path;
    for (int node : step.path)
      path += (path.empty() ? "" : " ") + std::to_string(node);
    attributes += " data-path=\"" + path + "\"";
    marks.walked = step.path;
    for (int node : step.repointed) marks.links[node] = Change::kCompressed;
    // The path ends at the root, so its last node picks the one tree the find ran in. The path
    // must therefore hold at least one node.
    roots = {step.path.back()};
  } else {
    // Only a union hangs a root under another. A check leaves all links plain and shows the tree
    // of winner just the same.
    if (step.kind == Step::Kind::kUnion)
      marks.links[step.loser] = Change::kMerged;
    roots = {step.winner};
  }
  const std::string caption = describe(step);
  return "<figure class=\"step stop\" id=\"" + id + "\">\n" +
         drawForest(attributes, step.after, roots, marks, caption) +
         "<figcaption>Step " + number + " of " +
         std::to_string(picture.steps.size()) + ": " + escape(caption) +
         "</figcaption>\n" + navigation(previous, next) + "</figure>\n";
}

}  // namespace

// Leaves the pair unset and the steps empty for the caller to fill in. The final forest is
// numbered one past the last turn, so after turn 5 it is 6, and it has no listing lines of its
// own.
Picture Picture::of(const SessionParser& parser, bool isFinal) {
  return {.session = parser.session(),
          .nodes = parser.nodes(),
          .turn = parser.turn() + (isFinal ? 1 : 0),
          .forest = parser.forest(),
          .changes = parser.changes(),
          .isFinal = isFinal,
          .steps = {},
          .groupsLine = isFinal ? "" : parser.groupsLine(),
          .parentsLine = isFinal ? "" : parser.parentsLine()};
}

std::string PageWriter::sectionId(const Picture& picture) {
  return idPrefix(picture.session) +
         (picture.isFinal ? "final" : "turn-" + std::to_string(picture.turn));
}

// Leaves its section element open, so that the figures of the steps land inside it; add() writes
// the closing tag.
std::string PageWriter::turnSection(const Picture& picture) {
  // Goes first in the text, as the heading of a later session has to stand before the section of
  // its first turn.
  std::string text = sessionHeading(picture);
  const std::string id = sectionId(picture);
  std::string heading = "Turn " + std::to_string(picture.turn);
  Marks marks;
  marks.links = picture.changes;
  if (picture.hasPair) {
    heading += ": unify " + std::to_string(picture.first) + " with " +
               std::to_string(picture.second);
    marks.pair = {picture.first, picture.second};
  }
  addToContents(id, heading);
  return text + "<section class=\"turn\" id=\"" + id + "\">\n<h2>" + heading +
         "</h2>\n" +
         drawForest("data-turn=\"" + std::to_string(picture.turn) + "\"",
                    picture.forest, allRoots(picture.forest), marks,
                    forestLabel(picture.forest)) +
         "<pre>" + escape(picture.groupsLine) + "\n" +
         escape(picture.parentsLine) + "</pre>\n";
}

// The chain of links runs across turns and sessions through previousStop_, which keeps the last
// stop written. What comes after the last step cannot be known here, so the caller passes its id
// as next.
std::string PageWriter::stepFigures(const Picture& picture,
                                    const std::string& next) {
  const std::string id = sectionId(picture);
  std::string text;
  for (std::size_t i = 0; i < picture.steps.size(); ++i) {
    const std::string stepId = id + "-step-" + std::to_string(i + 1);
    // The figure at index i has the id ending in i + 1, so the one after it ends in i + 2.
    const std::string following = i + 1 < picture.steps.size()
                                      ? id + "-step-" + std::to_string(i + 2)
                                      : next;
    text += stepFigure(picture, i, stepId, previousStop_, following);
    // Set after the figure is made; set before, the figure's previous link would point at itself.
    previousStop_ = stepId;
  }
  return text;
}

std::string PageWriter::finalSection(const Picture& picture,
                                     const std::string& next) {
  std::string text = sessionHeading(picture);
  const std::string id = sectionId(picture);
  Marks marks;
  marks.links = picture.changes;
  // The final forest is a stop for the keyboard and the links, as each step is. A turn's section
  // is not.
  text += "<section class=\"final stop\" id=\"" + id +
          "\">\n<h2>Final forest</h2>\n" +
          (picture.forest.nodes() == 0
               ? std::string("<p>The session had no nodes.</p>\n")
               : drawForest("data-turn=\"" + std::to_string(picture.turn) + "\"",
                            picture.forest, allRoots(picture.forest), marks,
                            forestLabel(picture.forest))) +
          navigation(previousStop_, next) + "</section>\n";
  addToContents(id, "Final forest");
  // Lets the first step of a following session link back to this forest.
  previousStop_ = id;
  return text;
}

std::string PageWriter::sessionHeading(const Picture& picture) {
  // The count is tested first because lastSession_ means nothing until a session has been seen.
  if (sessions_ > 0 && picture.session == lastSession_) return "";
  // The page's title gives the node count of the first session on the page, whichever number it
  // has.
  if (sessions_++ == 0) firstNodes_ = picture.nodes;
  lastSession_ = picture.session;
  // Session 1 stands directly under the page's own title and needs no second heading.
  if (picture.session == 1) return "";
  return "<h1 id=\"session-" + std::to_string(picture.session) + "\">Session " +
         std::to_string(picture.session) + ": " + sessionText(picture.nodes) +
         "</h1>\n";
}

void PageWriter::addToContents(const std::string& id,
                               const std::string& heading) {
  const std::string entry =
      "<li><a href=\"#" + id + "\">" + escape(heading) + "</a></li>\n";
  // Kept in step with contents_, because pageBytes() reads this count.
  contentsBytes_ += entry.size();
  contents_ += entry;
}

namespace {

// The fewest bytes a node drawn in a figure takes: its group, circle and
// number, and its entries in the listing lines.
constexpr std::size_t kLeastNodeBytes = 80;

// The fewest bytes the section of picture takes.
std::size_t leastBytes(const Picture& picture) {
  std::size_t nodes = static_cast<std::size_t>(picture.forest.nodes());
  for (const Step& step : picture.steps) {
    // Each step draws a single tree, so it counts the group of that tree's root and not the whole
    // forest. A forest of 100 nodes with five steps in groups of 20 counts as 200 nodes, at least
    // 16000 bytes.
    const int root = step.kind == Step::Kind::kFind ? step.path.back() : step.winner;
    nodes += static_cast<std::size_t>(step.after.size[root]);
  }
  return nodes * kLeastNodeBytes;
}

}  // namespace

// The head is built anew at each call because its title grows with the number of sessions. Its
// length does not depend on the number of turns, so the cost stays small.
std::size_t PageWriter::pageBytes() const {
  return head().size() + contentsBytes_ + contentsEnd().size() + written_ +
         foot().size();
}

// A lower bound: false means that a drawing of so many nodes cannot fit, but true does not promise
// that add() will accept it.
bool PageWriter::canHold(int nodes) const {
  return pageBytes() + static_cast<std::size_t>(nodes) * kLeastNodeBytes <=
         maxBytes_;
}

bool PageWriter::add(const Picture& picture, const std::string& next,
                     std::string& section) {
  // Turns away a picture that cannot fit before any of its text is built, which spares the memory
  // and leaves the writer as it was.
  if (pageBytes() + leastBytes(picture) > maxBytes_) return false;
  // The operands of + may be evaluated in either order. That does no harm here: turnSection
  // changes the session and contents state, stepFigures only previousStop_, and neither reads what
  // the other changes.
  section = picture.isFinal ? finalSection(picture, next)
                            : turnSection(picture) +
                                  stepFigures(picture, next) + "</section>\n";
  written_ += section.size();
  // The exact check, made after the fact: building the section may also have added a contents
  // entry and lengthened the title, and pageBytes() now counts them all.
  if (pageBytes() > maxBytes_) return false;
  ++pictures_;
  return true;
}

std::string PageWriter::head() const {
  // The first session by its size, and how many follow it: a title that
  // stays short however many sessions the page holds.
  std::string title = "Union-find session";
  // Three sessions, the first of 10 nodes, give "Union-find sessions: 10 nodes and 2 more
  // sessions".
  if (sessions_ > 1) title += "s";
  title += ": " + sessionText(firstNodes_);
  if (sessions_ > 1) {
    const std::int64_t rest = sessions_ - 1;
    title += " and " + std::to_string(rest) + " more session" +
             (rest == 1 ? "" : "s");
  }
  // The legend's circles use the classes pair and walked and so follow the style sheet, but its
  // two swatches repeat the colours of line.merged and line.compressed, which have to be changed
  // in both places.
  std::string head =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, "
      "initial-scale=1\">\n<title>" +
      title + "</title>\n<style>" + style() +
      "</style>\n</head>\n<body>\n<h1>" + title + "</h1>\n" + definitions() +
      "<p class=\"legend\"><span><svg width=\"22\" height=\"22\" "
      "style=\"display:inline;vertical-align:middle\"><circle class=\"pair\" "
      "cx=\"11\" cy=\"11\" r=\"9\"/></svg> the two nodes of the turn</span>"
      "<span><svg width=\"22\" height=\"22\" "
      "style=\"display:inline;vertical-align:middle\"><circle class=\"walked\" "
      "cx=\"11\" cy=\"11\" r=\"9\"/></svg> the path a find walks</span>"
      "<span><i class=\"swatch\" style=\"background:#d9480f\"></i>a root hung "
      "under another by a merge</span><span><i class=\"swatch\" "
      "style=\"background:#1971c2\"></i>a link re-pointed at the root by path "
      "compression</span></p>\n"
      "<p>Each arrow runs from a node to its parent; roots are on top, with "
      "their group size. Each turn shows the forest as the program listed it, "
      "then every step inside the turn: the two finds of the union, the "
      "union, and the two finds of the check that follows it. The links "
      "\u2190 previous and next \u2192 under each step go from one to the "
      "next.</p>\n"
      // Shown by the script, which alone makes the keys work.
      "<p class=\"keys\" hidden>Step through with \u2192 and \u2190 (or j and "
      "k), Home and End.</p>\n";
  // Ends inside the open list, where the contents entries go; contentsEnd() closes it.
  return head + "<nav class=\"contents\" aria-label=\"Contents\">\n<ol>\n";
}

std::string PageWriter::contentsEnd() { return "</ol>\n</nav>\n"; }

std::string PageWriter::foot() {
  // The script stands at the end of the body because it looks up the hint about the keys as soon
  // as it runs, and that paragraph must exist by then.
  return std::string("<script>") + script() + "</script>\n</body>\n</html>\n";
}

const char* PageWriter::style() { return kStyle; }

const char* PageWriter::script() { return kScript; }

const char* PageWriter::definitions() {
  // The one arrowhead every link uses.
  return "<svg width=\"0\" height=\"0\" style=\"position:absolute\" "
         "aria-hidden=\"true\"><defs><marker id=\"arrow\" viewBox=\"0 0 10 "
         "10\" refX=\"10\" refY=\"5\" markerUnits=\"userSpaceOnUse\" "
         "markerWidth=\"8\" markerHeight=\"8\" orient=\"auto-start-reverse\">"
         "<path d=\"M0,0 L10,5 L0,10 z\" "
         "fill=\"#555\"/></marker></defs></svg>\n";
}
