// SPDX-License-Identifier: MIT
#include "ForestSvg.h"

#include <algorithm>
#include <cmath>

#include "ForestLayout.h"
#include "HtmlText.h"

namespace {

// The parent array's cells a row.

bool contains(const std::vector<int>& list, int node) {
  return std::find(list.begin(), list.end(), node) != list.end();
}

// A link from node to target, each end at its circle's edge.
void appendLine(std::string& svg, const char* classes, int node, int target,
                const Layout& layout) {
  const double dx = layout.x[target] - layout.x[node];
  const double dy = layout.y[target] - layout.y[node];
  const double length = std::max(1.0, std::hypot(dx, dy));
  const double ux = dx / length, uy = dy / length;
  svg += "<line";
  if (*classes != '\0') {
    svg += " class=\"";
    svg += classes;
    svg += '"';
  }
  svg += " data-from=\"" + std::to_string(node) + '"';
  // A plain link runs to its node's data-parent; a marked one says where.
  if (*classes != '\0' && std::string_view(classes) != "walked")
    svg += " data-to=\"" + std::to_string(target) + '"';
  // Whole pixels: a link's ends need no finer place, and a page holds many.
  appendAttribute(svg, "x1", std::round(layout.x[node] + ux * kRadius));
  appendAttribute(svg, "y1", std::round(layout.y[node] + uy * kRadius));
  appendAttribute(svg, "x2", std::round(layout.x[target] - ux * kRadius));
  appendAttribute(svg, "y2", std::round(layout.y[target] - uy * kRadius));
  svg += "/>";
}

// Whether the find walked node's present link: node is on the path and its
// parent follows it there.
bool walkedLink(const Marks& marks, const Forest& forest, int node) {
  for (std::size_t i = 0; i + 1 < marks.path.size(); ++i) {
    if (marks.path[i] == node) return marks.path[i + 1] == forest.parent[node];
  }
  return false;
}

// The parent array of the nodes drawn, kArrayRow cells a row.
std::string parentArray(const Forest& forest, const std::vector<char>& drawn,
                        const Marks& marks) {
  std::string table = "<table class=\"parents\"><tr>";
  int inRow = 0;
  for (int node = 0; node < forest.nodes(); ++node) {
    if (!drawn[node]) continue;
    if (inRow == kArrayRow) {
      table += "</tr><tr>";
      inRow = 0;
    }
    ++inRow;
    const bool changed =
        !marks.changes.empty() && marks.changes[node] != Change::kNone;
    const bool walked = contains(marks.path, node);
    table += "<td data-node=\"" + std::to_string(node) + "\" data-parent=\"" +
             std::to_string(forest.parent[node]) + "\"";
    if (changed || walked)
      table += std::string(" class=\"") +
               (changed && walked ? "changed walked"
                : changed         ? "changed"
                                  : "walked") +
               "\"";
    table +=
        "></td>";  // its numbers are the style sheet's, from the attributes
  }
  return table + "</tr></table>\n";
}

// Every drawn link: the ghosts of re-pointed links first, then each node's
// link to its parent, classed by what happened to it.
void appendLinks(std::string& svg, const Forest& forest, const Marks& marks,
                 const Layout& layout) {
  for (const auto& [node, former] : marks.was) {
    if (layout.drawn[node] && layout.drawn[former])
      appendLine(svg, "was", node, former, layout);
  }
  for (int node = 0; node < forest.nodes(); ++node) {
    if (!layout.drawn[node] || forest.isRoot(node)) continue;
    const Change change =
        marks.changes.empty() ? Change::kNone : marks.changes[node];
    appendLine(svg,
               change == Change::kMerged         ? "merged"
               : change == Change::kCompressed   ? "compressed"
               : walkedLink(marks, forest, node) ? "walked"
                                                 : "",
               node, forest.parent[node], layout);
  }
}

// Every drawn node: its circle, classed as a root, walked or of the pair,
// its number, and a root's group size.
void appendNodes(std::string& svg, const Forest& forest, const Marks& marks,
                 const Layout& layout) {
  for (int node = 0; node < forest.nodes(); ++node) {
    if (!layout.drawn[node]) continue;
    const bool root = forest.isRoot(node);
    std::string classes = root ? "root" : "";
    for (const auto& [list, name] :
         {std::pair{&marks.path, "walked"}, std::pair{&marks.pair, "pair"}}) {
      if (contains(*list, node))
        classes += classes.empty() ? name : std::string(" ") + name;
    }
    svg += "<g data-node=\"" + std::to_string(node) + "\" data-parent=\"" +
           std::to_string(forest.parent[node]) + "\" transform=\"translate(";
    appendNumber(svg, std::round(layout.x[node]));
    svg += ' ';
    appendNumber(svg, std::round(layout.y[node]));
    svg += ")\"><circle";
    if (!classes.empty()) svg += " class=\"" + classes + "\"";
    svg += "/><text>" + std::to_string(node) + "</text>";
    if (root && forest.size[node] > 1) {
      svg += "<text class=\"size\" y=\"" +
             std::to_string(static_cast<int>(-kSizeLabel)) + "\">size " +
             std::to_string(forest.size[node]) + "</text>";
    }
    svg += "</g>";
  }
}

}  // namespace

std::string drawForest(const std::string& attributes, const Forest& forest,
                       const std::vector<int>& roots, const Marks& marks,
                       const std::string& label,
                       const std::vector<char>* only) {
  // A drawing of some nodes alone lays them out as a forest of their own.
  Forest shown;
  if (only != nullptr) {
    shown.parent = forest.parent;
    shown.size = forest.size;
    for (int node = 0; node < forest.nodes(); ++node) {
      if (!(*only)[node]) shown.parent[node] = node;
    }
  }
  const Layout layout = layOut(only != nullptr ? shown : forest, roots);
  // A step's caption tells what its drawing shows; a forest is labelled.
  std::string svg =
      "<svg " + attributes + (label.empty() ? " aria-hidden=\"true\"" : "");
  appendAttribute(svg, "width", layout.width);
  appendAttribute(svg, "height", layout.height);
  svg += " viewBox=\"0 0 ";
  appendNumber(svg, layout.width);
  svg += ' ';
  appendNumber(svg, layout.height);
  svg += '"';
  if (!label.empty()) svg += " aria-label=\"" + escape(label) + "\"";
  svg += ">\n";
  // Links first, so that the nodes are drawn over their ends.
  appendLinks(svg, forest, marks, layout);
  appendNodes(svg, forest, marks, layout);
  return svg + "\n</svg>\n" + parentArray(forest, layout.drawn, marks);
}
