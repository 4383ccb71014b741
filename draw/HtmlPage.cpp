#include "HtmlPage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr double kSlot = 44;   // horizontal room per leaf
constexpr double kLevel = 64;  // vertical room per depth
constexpr double kRadius = 15;
constexpr double kTop = 40;  // room above the roots for their sizes

const char* const kStyle = R"(
body { font-family: system-ui, sans-serif; margin: 2em auto; max-width: 72em;
       padding: 0 1em; color: #222; background: #fff; }
h1 { font-size: 1.5em; }
h2 { font-size: 1.15em; margin: 1.6em 0 0.4em; }
section { border-top: 1px solid #ddd; }
svg { display: block; max-width: 100%; height: auto; }
pre { white-space: pre-wrap; word-break: break-all; background: #f6f6f6;
      padding: 0.5em; font-size: 0.85em; }
.legend span { display: inline-block; margin-right: 1.5em; }
.swatch { display: inline-block; width: 1.4em; height: 0.3em;
          vertical-align: middle; margin-right: 0.4em; }
line.link { stroke: #888; stroke-width: 1.5; }
line.merged { stroke: #d9480f; stroke-width: 3; }
line.compressed { stroke: #1971c2; stroke-width: 3; stroke-dasharray: 6 3; }
circle { fill: #fff; stroke: #333; stroke-width: 1.5; }
circle.root { stroke-width: 3; }
circle.pair { fill: #ffe066; }
text { font-size: 13px; text-anchor: middle; dominant-baseline: central; }
text.size { font-size: 11px; fill: #555; }
)";

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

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

// Places every node: leaves of each tree side by side, a parent centred over
// its children, roots on top, trees left to right by root.
struct Layout {
  std::vector<double> x, y;
  double width = 0, height = 0;
};

Layout layOut(const Forest& forest) {
  const int n = forest.nodes();
  const Children children = forest.children();
  Layout layout;
  layout.x.assign(static_cast<std::size_t>(n), 0);
  layout.y.assign(static_cast<std::size_t>(n), 0);
  std::vector<int> depth(static_cast<std::size_t>(n), 0);
  double nextSlot = 0;
  int deepest = 0;
  std::vector<std::pair<int, int>> stack;  // node, depth
  std::vector<int> order;
  for (int root = 0; root < n; ++root) {
    if (!forest.isRoot(root)) continue;
    // Post-order without recursion: a node is placed after its children.
    stack.assign(1, {root, 0});
    order.clear();
    while (!stack.empty()) {
      const auto [node, level] = stack.back();
      stack.pop_back();
      order.push_back(node);
      depth[node] = level;
      deepest = std::max(deepest, level);
      const auto kids = children.of(node);
      for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        stack.push_back({*it, level + 1});
    }
    // order is pre-order with children ascending; leaves take slots in it.
    for (int node : order) {
      if (children.of(node).empty()) layout.x[node] = nextSlot++;
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
      const auto kids = children.of(*it);
      if (!kids.empty())
        layout.x[*it] = (layout.x[kids.front()] + layout.x[kids.back()]) / 2;
    }
    nextSlot += 0.5;  // a gap between trees
  }
  for (int node = 0; node < n; ++node) {
    layout.x[node] = kSlot / 2 + 8 + layout.x[node] * kSlot;
    layout.y[node] = kTop + kRadius + depth[node] * kLevel;
  }
  layout.width = std::max(kSlot, (nextSlot - 0.5) * kSlot + 16);
  layout.height = kTop + 2 * kRadius + deepest * kLevel + 12;
  return layout;
}

std::string drawForest(const Picture& picture, const std::string& sectionId) {
  const Forest& forest = picture.forest;
  const Layout layout = layOut(forest);
  const std::string marker = "arrow-" + sectionId;
  const int groups = forest.groups();
  std::string svg =
      "<svg data-turn=\"" + std::to_string(picture.turn) +
      "\" xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" "
      "width=\"" +
      number(layout.width) + "\" height=\"" + number(layout.height) +
      "\" viewBox=\"0 0 " + number(layout.width) + " " + number(layout.height) +
      "\" aria-label=\"" + std::to_string(forest.nodes()) + " nodes in " +
      std::to_string(groups) + (groups == 1 ? " group" : " groups") + "\">\n";
  svg += "<defs><marker id=\"" + marker +
         "\" viewBox=\"0 0 10 10\" refX=\"10\" refY=\"5\" "
         "markerUnits=\"userSpaceOnUse\" markerWidth=\"9\" markerHeight=\"9\" "
         "orient=\"auto-start-reverse\"><path d=\"M0,0 L10,5 L0,10 z\" "
         "fill=\"#555\"/></marker></defs>\n";
  // Links first, so that the nodes are drawn over their ends.
  for (int node = 0; node < forest.nodes(); ++node) {
    if (forest.isRoot(node)) continue;
    const int parent = forest.parent[node];
    const double dx = layout.x[parent] - layout.x[node];
    const double dy = layout.y[parent] - layout.y[node];
    const double length = std::max(1.0, std::hypot(dx, dy));
    const double ux = dx / length, uy = dy / length;
    const Change change = picture.changes[node];
    const char* kind = change == Change::kMerged       ? "link merged"
                       : change == Change::kCompressed ? "link compressed"
                                                       : "link";
    svg += "<line class=\"" + std::string(kind) + "\" data-from=\"" +
           std::to_string(node) + "\" data-to=\"" + std::to_string(parent) +
           "\" x1=\"" + number(layout.x[node] + ux * kRadius) + "\" y1=\"" +
           number(layout.y[node] + uy * kRadius) + "\" x2=\"" +
           number(layout.x[parent] - ux * kRadius) + "\" y2=\"" +
           number(layout.y[parent] - uy * kRadius) +
           "\" marker-end=\"url(#" + marker + ")\"/>\n";
  }
  for (int node = 0; node < forest.nodes(); ++node) {
    const bool root = forest.isRoot(node);
    const bool inPair = picture.hasPair && !picture.isFinal &&
                        (node == picture.first || node == picture.second);
    std::string circleClass = root ? "root" : "";
    if (inPair) circleClass += circleClass.empty() ? "pair" : " pair";
    const std::string x = number(layout.x[node]), y = number(layout.y[node]);
    svg += "<g class=\"node\" data-node=\"" + std::to_string(node) +
           "\" data-parent=\"" + std::to_string(forest.parent[node]) +
           "\"><title>node " + std::to_string(node) +
           (root ? ", root of a group of " + std::to_string(forest.size[node])
                 : ", parent " + std::to_string(forest.parent[node])) +
           "</title><circle" +
           (circleClass.empty() ? "" : " class=\"" + circleClass + "\"") +
           " cx=\"" + x + "\" cy=\"" + y + "\" r=\"" + number(kRadius) +
           "\"/><text x=\"" + x + "\" y=\"" + y + "\">" + std::to_string(node) +
           "</text>";
    if (root) {
      svg += "<text class=\"size\" x=\"" + x + "\" y=\"" +
             number(layout.y[node] - kRadius - 11) + "\">size " +
             std::to_string(forest.size[node]) + "</text>";
    }
    svg += "</g>\n";
  }
  return svg + "</svg>\n";
}

std::string sectionId(const Picture& picture) {
  const std::string place =
      picture.isFinal ? "final" : "turn-" + std::to_string(picture.turn);
  return picture.session == 1
             ? place
             : "session-" + std::to_string(picture.session) + "-" + place;
}

std::string sessionText(int nodes) {
  return std::to_string(nodes) + (nodes == 1 ? " node" : " nodes");
}

}  // namespace

bool PageWriter::add(const Picture& picture, Output& body) {
  std::string text;
  if (sessions_.empty() || picture.session != sessions_.back().first) {
    sessions_.emplace_back(picture.session, picture.nodes);
    if (picture.session != 1) {
      text += "<h1 id=\"session-" + std::to_string(picture.session) +
              "\">Session " + std::to_string(picture.session) + ": " +
              sessionText(picture.nodes) + "</h1>\n";
    }
  }
  const std::string id = sectionId(picture);
  std::string heading;
  if (picture.isFinal) {
    heading = "Final forest";
  } else {
    heading = "Turn " + std::to_string(picture.turn);
    if (picture.hasPair)
      heading += ": unify " + std::to_string(picture.first) + " with " +
                 std::to_string(picture.second);
  }
  text += "<section id=\"" + id + "\">\n<h2>" + heading + "</h2>\n" +
          drawForest(picture, id);
  if (!picture.isFinal) {
    text += "<pre>" + escape(picture.groupsLine) + "\n" +
            escape(picture.parentsLine) + "</pre>\n";
  }
  text += "</section>\n";
  written_ += text.size();
  if (written_ > maxBytes_) return false;
  body.write(text);
  ++pictures_;
  return true;
}

std::string PageWriter::head() const {
  std::string sessions;
  for (std::size_t i = 0; i < sessions_.size(); ++i) {
    if (i > 0) sessions += ", ";
    sessions += sessionText(sessions_[i].second);
  }
  const bool several = sessions_.size() > 1;
  const std::string title =
      std::string(several ? "Union-find sessions: " : "Union-find session: ") +
      sessions;
  std::string head =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, "
      "initial-scale=1\">\n<title>" +
      title + "</title>\n<style>" + kStyle +
      "</style>\n</head>\n<body>\n<h1>" + title + "</h1>\n";
  if (several) {
    head += "<ol class=\"sessions\">\n";
    for (std::size_t i = 0; i < sessions_.size(); ++i) {
      const std::int64_t session = sessions_[i].first;
      head += "<li><a href=\"#" +
              (session == 1 ? std::string("turn-1")
                            : "session-" + std::to_string(session)) +
              "\">Session " + std::to_string(session) + ": " +
              sessionText(sessions_[i].second) + "</a></li>\n";
    }
    head += "</ol>\n";
  }
  return head +
         "<p class=\"legend\"><span><svg width=\"22\" height=\"22\" "
         "style=\"display:inline;vertical-align:middle\"><circle "
         "class=\"pair\" cx=\"11\" cy=\"11\" r=\"9\"/></svg> the two nodes "
         "this turn unifies</span><span><i class=\"swatch\" "
         "style=\"background:#d9480f\"></i>a root hung under another by the "
         "previous turn's merge</span><span><i class=\"swatch\" "
         "style=\"background:#1971c2\"></i>a link re-pointed at the root by "
         "path compression</span></p>\n"
         "<p>Each arrow runs from a node to its parent; roots are on top, with "
         "their group size.</p>\n";
}

std::string PageWriter::foot() { return "</body>\n</html>\n"; }
