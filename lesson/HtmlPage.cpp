// SPDX-License-Identifier: MIT
#include "HtmlPage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "CodePanel.h"
#include "CostChart.h"
#include "ForestLayout.h"
#include "ForestSvg.h"
#include "HtmlText.h"
#include "SessionParser.h"
#include "Variants.h"

namespace {

// Writes the lesson's page: a head with the stage, a list of contents, a section for each turn or
// final forest, and a foot. PageWriter::add takes a section, estimates its size, builds its
// markup, counts the bytes and refuses what would pass maxBytes_. Sections must be added in
// reading order, since the writer remembers the last stop for the previous links and the last
// session for the headings. The title depends on the sessions added so far, so the final head has
// to be made after the last add. It leaves the contents list open for the entries; contentsEnd and
// foot close what it opened.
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

// Without the prefix, turns of the same number in two sessions would share an id, and links to the
// later one would lead to the earlier.
std::string idPrefix(std::int64_t session) {
  return session == 1 ? "" : "session-" + std::to_string(session) + "-";
}

// A step that holds no find is taken to hold a merge, so merge() is used without a check. A merge
// that joined nothing, its pair being in one group already, is "same".
const char* kindName(const Step& step) {
  if (step.find() != nullptr) return "find";
  return step.merge()->merged() ? "union" : "same";
}

// An empty id stands for no neighbour at that end of the lesson. The id and the text go in
// unescaped, so both must be free of markup.
std::string link(const std::string& id, const char* text) {
  return id.empty() ? "" : "<a href=\"#" + id + "\">" + text + "</a>";
}

// The previous and next links of a stop.
std::string navigation(const std::string& previous, const std::string& next) {
  if (previous.empty() && next.empty()) return "";
  std::string links = link(previous, "\u2190 previous");
  if (!previous.empty() && !next.empty()) links += " \u00b7 ";
  return "<p class=\"nav\">" + links + link(next, "next \u2192") + "</p>\n";
}

// One step: its drawing, its parent array, the caption that tells it, and
// its links. A step that changes no link is drawn small: only the nodes it
// walks, or, for a pair already in one group, the pair and their root.
std::string stepFigure(const PageSection& section, std::size_t index,
                       const std::string& id, const std::string& previous,
                       const std::string& next) {
  const Step& step = section.steps[index];
  const std::string number = std::to_string(index + 1);
  std::string attributes = "data-turn=\"" + std::to_string(section.turn) +
                           "\" data-step=\"" + number + "\" data-kind=\"" +
                           kindName(step) + "\"";
  Marks marks;
  // Read without a check, so a section with steps must have its pair set.
  marks.pair = {section.pair->first, section.pair->second};
  // One entry a node, because drawForest looks the changes up by node number.
  marks.changes.assign(step.after.parent.size(), Change::kNone);
  std::vector<int> roots;
  std::vector<char> only(step.after.parent.size(), 0);
  bool small = false;
  if (const Find* find = step.find()) {
    attributes += " data-path=\"" + joinNodes(find->path, " ") + "\"";
    marks.path = find->path;
    // Stops short of the path's last node, the root, which has no link to follow. For the path 7 4
    // 2 0 with 7 and 4 re-pointed, ghosts run from 7 to 4 and from 4 to 2, while 2 keeps its link
    // to 0 and is drawn as walked.
    for (std::size_t i = 0; i + 1 < find->path.size(); ++i) {
      const int node = find->path[i];
      if (std::find(find->repointed.begin(), find->repointed.end(), node) ==
          find->repointed.end())
        continue;
      marks.changes[node] = Change::kCompressed;
      // The next node on the path is the former parent; step.after already holds the new one.
      marks.was.emplace_back(node, find->path[i + 1]);
    }
    // One root, so the figure shows the tree the find walked and not the whole forest.
    roots = {find->root()};
    small = find->repointed.empty();
    for (int node : find->path) only[node] = 1;
  } else {
    const Merge& merge = *step.merge();
    // The loser's link to the winner is the new one. Where nothing merged, no link is marked and
    // the drawing is small.
    if (merge.merged()) marks.changes[merge.loser] = Change::kMerged;
    roots = {merge.winner};
    small = !merge.merged();
    // Both finds just pointed the pair at the root.
    for (int node : {merge.a, merge.b, merge.winner}) only[node] = 1;
  }
  const std::string caption = describe(step);
  // Steps 4 and 5 are the check that isConnected makes after the union.
  const std::string check =
      index >= 3
          ? ", the check isConnected(" + std::to_string(section.pair->first) +
                ", " + std::to_string(section.pair->second) + ") makes"
          : "";
  // The caption is escaped here because describe returns plain text for HTML. A null in place of
  // only makes drawForest draw the whole tree.
  return std::string("<figure class=\"step") + (small ? " small" : "") +
         "\" id=\"" + id + "\">\n" +
         drawForest(attributes, step.after, roots, marks, "",
                    small ? &only : nullptr) +
         "<figcaption>Step " + number + " of " +
         std::to_string(section.steps.size()) + check + ": " + escape(caption) +
         "</figcaption>\n" + navigation(previous, next) + "</figure>\n";
}

}  // namespace

// Fills in what the parser knows at this point; pair, steps, rules and costs start empty and are
// the caller's to set. The final forest takes the number after the parser's turn, so after turn 5
// it is 6, and it has no listing lines, since finalSection prints none.
PageSection PageSection::of(const SessionParser& parser, bool isFinal) {
  return {.session = parser.session(),
          .nodes = parser.nodes(),
          .turn = parser.turn() + (isFinal ? 1 : 0),
          .forest = parser.forest(),
          .changes = parser.changes(),
          .isFinal = isFinal,
          .pair = std::nullopt,
          .steps = {},
          .groupsLine = isFinal ? "" : parser.groupsLine(),
          .parentsLine = isFinal ? "" : parser.parentsLine(),
          .rules = "",
          .costs = std::nullopt};
}

// The anchor that the contents link to and the step ids extend: turn 3 of session 2 is
// session-2-turn-3, and that session's last section is session-2-final.
std::string PageWriter::sectionId(const PageSection& section) {
  return idPrefix(section.session) +
         (section.isFinal ? "final" : "turn-" + std::to_string(section.turn));
}

// Returns the section without its closing tag, because the step figures and the session's end go
// inside it; add closes it. It leaves previousStop_ alone, so the forest drawn here is no stop in
// the chain of links, which runs from step to step.
std::string PageWriter::turnSection(const PageSection& section) {
  std::string text = sessionHeading(section);
  const std::string id = sectionId(section);
  std::string heading = "Turn " + std::to_string(section.turn);
  Marks marks;
  marks.changes = section.changes;
  if (section.pair) {
    heading += ": unify " + std::to_string(section.pair->first) + " with " +
               std::to_string(section.pair->second);
    marks.pair = {section.pair->first, section.pair->second};
  }
  addToContents(id, heading);
  std::string pair;
  if (section.pair)
    pair = " data-pair=\"" + std::to_string(section.pair->first) + " " +
           std::to_string(section.pair->second) + "\"";
  if (!section.rules.empty()) pair += " data-rules=\"" + section.rules + "\"";
  return text + "<section class=\"turn\" id=\"" + id + "\"" + pair + ">\n<h2>" +
         heading + "</h2>\n" +
         drawForest("data-turn=\"" + std::to_string(section.turn) + "\"",
                    section.forest, allRoots(section.forest), marks,
                    forestLabel(section.forest)) +
         "<pre>" + escape(section.groupsLine) + "\n" +
         escape(section.parentsLine) + "</pre>\n";
}

// Chains the figures: each links back to previousStop_ and on to the following step, then becomes
// previousStop_ itself. With five steps in turn 2, the fifth links on to next, and turn-2-step-5
// is left as the previous stop for the section after it. Without steps nothing changes, and the
// chain passes over the turn.
std::string PageWriter::stepFigures(const PageSection& section,
                                    const std::string& next) {
  const std::string id = sectionId(section);
  std::string text;
  for (std::size_t i = 0; i < section.steps.size(); ++i) {
    const std::string stepId = id + "-step-" + std::to_string(i + 1);
    const std::string following = i + 1 < section.steps.size()
                                      ? id + "-step-" + std::to_string(i + 2)
                                      : next;
    text += stepFigure(section, i, stepId, previousStop_, following);
    previousStop_ = stepId;
  }
  return text;
}

// Unlike turnSection, this closes its own section and is itself a stop, with links both ways.
std::string PageWriter::finalSection(const PageSection& section,
                                     const std::string& next) {
  std::string text = sessionHeading(section);
  const std::string id = sectionId(section);
  Marks marks;
  marks.changes = section.changes;
  text +=
      "<section class=\"final\" id=\"" + id + "\">\n<h2>Final forest</h2>\n" +
      (section.forest.nodes() == 0
           ? std::string("<p>The session had no nodes.</p>\n")
           : drawForest("data-turn=\"" + std::to_string(section.turn) + "\"",
                        section.forest, allRoots(section.forest), marks,
                        forestLabel(section.forest))) +
      sessionEnd(section) + navigation(previousStop_, next) + "</section>\n";
  addToContents(id, "Final forest");
  // Set only after navigation has used the old value, or the section would link back to itself.
  previousStop_ = id;
  return text;
}

// Gives a session's heading on its first section and updates what the page's title is made from.
// Session 1 gets no heading here, as the title already tells its size. A session's sections must
// follow one another: coming back to an earlier session would count it again and repeat its
// heading's id.
std::string PageWriter::sessionHeading(const PageSection& section) {
  // sessions_ is tested first, so that lastSession_ matters only once a section has set it.
  if (sessions_ > 0 && section.session == lastSession_) return "";
  if (sessions_++ == 0) firstNodes_ = section.nodes;
  lastSession_ = section.session;
  // Measured after sessions_ and firstNodes_ are set, because the title holds both and stands in
  // the head twice, so its length changes the size of the frame.
  frameBytes_ = frameBytes();
  if (section.session == 1) return "";
  return "<h1 id=\"session-" + std::to_string(section.session) + "\">Session " +
         std::to_string(section.session) + ": " + sessionText(section.nodes) +
         "</h1>\n";
}

// The entries lie outside the html that add measures, so their bytes have a count of their own,
// which pageBytes includes.
void PageWriter::addToContents(const std::string& id,
                               const std::string& heading) {
  const std::string entry =
      "<li><a href=\"#" + id + "\">" + escape(heading) + "</a></li>\n";
  contentsBytes_ += entry.size();
  contents_ += entry;
}

namespace {

// The fewest bytes a node drawn in a figure takes: its group, circle and
// number (100 bytes for node 1 at its least), and its cell of the array (38
// bytes). Close to what a node takes, so that a section too large for the
// page is refused before it is made, and the memory it would take with it.
constexpr std::size_t kLeastNodeBytes = 138;

// The fewest bytes a section takes.
std::size_t leastBytes(const PageSection& section) {
  // Adds the forest's nodes to the group size at each step's root: a forest of 10 nodes with two
  // steps, on groups of 2 and 4, counts 16 nodes, or 16 * 138 = 2208 bytes.
  std::size_t nodes = static_cast<std::size_t>(section.forest.nodes());
  for (const Step& step : section.steps) {
    const int root =
        step.find() != nullptr ? step.find()->root() : step.merge()->winner;
    nodes += static_cast<std::size_t>(step.after.size[root]);
  }
  return nodes * kLeastNodeBytes;
}

}  // namespace

// frameBytes() reads the other members, the furnishings and variants_ among them. Members are
// initialised in the order the class declares them, whatever the order here, so frameBytes_ must
// be declared after all that it reads.
PageWriter::PageWriter(std::size_t maxBytes, bool variants,
                       const PageFurnishings& furnishings)
    : maxBytes_(maxBytes),
      variants_(variants),
      furnishings_(furnishings),
      frameBytes_(frameBytes()) {}

// Ends the section that carries the session's costs and adds nothing to the others. Empty costs
// leave just the hidden input line; otherwise the chart follows, and then the variants panel, if
// the writer was made with variants and the costs hold them.
std::string PageWriter::sessionEnd(const PageSection& section) const {
  if (!section.costs) return "";
  // The first line of the session's input; its turns' data-pair hold the
  // rest, and a link types it all again.
  std::string text = "<pre class=\"session-input\" data-session=\"" +
                     std::to_string(section.session) + "\" hidden>" +
                     std::to_string(section.nodes) + "\n</pre>\n";
  if (section.costs->empty()) return text;
  text += costChart(section.costs->cost());
  if (variants_ && section.costs->variants())
    text += variantsPanel(idPrefix(section.session) + "variants",
                          *section.costs->variants());
  return text;
}

// Builds the three parts just to measure them, style sheet and script included. That is why the
// result is kept in frameBytes_ and taken again only when a session begins.
std::size_t PageWriter::frameBytes() const {
  return head().size() + contentsEnd().size() + foot().size();
}

std::size_t PageWriter::pageBytes() const {
  return frameBytes_ + contentsBytes_ + written_;
}

// Asks whether one drawing of that many nodes would still fit, without changing anything: 1000
// nodes need 138000 free bytes. Filling the page exactly is allowed.
bool PageWriter::canHold(int nodes) const {
  return pageBytes() + static_cast<std::size_t>(nodes) * kLeastNodeBytes <=
         maxBytes_;
}

// Can refuse at two points. The estimate refuses before anything is built or changed. The second
// test comes after the building, when html, the contents and the byte counts have already taken
// the section in, so a false does not mean that the writer is as it was. sections_ counts just
// those that pass both.
bool PageWriter::add(const PageSection& section, const std::string& next,
                     std::string& html) {
  if (pageBytes() + leastBytes(section) > maxBytes_) return false;
  // C++ does not fix which operand of + runs first. That does no harm here because turnSection
  // changes the session and contents members, stepFigures changes previousStop_, and neither reads
  // what the other changes; keep it so.
  html = section.isFinal ? finalSection(section, next)
                         : turnSection(section) + stepFigures(section, next) +
                               sessionEnd(section) + "</section>\n";
  // Counted before the second test, which then sees the real size along with the new contents
  // entry.
  written_ += html.size();
  if (pageBytes() > maxBytes_) return false;
  ++sections_;
  return true;
}

// Three sessions, the first of 10 nodes, are titled "Union-find sessions: 10 nodes and 2 more
// sessions". The result changes as sessions are added, so a head made earlier may have an outdated
// title.
std::string PageWriter::head() const {
  // The first session by its size, and how many follow it: a title that
  // stays short however many sessions the page holds.
  std::string title = "Union-find session";
  if (sessions_ > 1) title += "s";
  title += ": " + sessionText(firstNodes_);
  if (sessions_ > 1) {
    const std::int64_t rest = sessions_ - 1;
    title += " and " + std::to_string(rest) + " more session" +
             (rest == 1 ? "" : "s");
  }
  // The style sheet goes in unescaped, so it must not contain a closing style tag. The layout
  // sizes stand before it as custom properties on the root, and the arrowhead's definition comes
  // before the drawings.
  std::string head =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, "
      "initial-scale=1\">\n<title>" +
      title + "</title>\n<style>" + layoutSizes() +
      std::string(furnishings_.style) +
      "</style>\n</head>\n<body>\n<header>\n<h1>" + title + "</h1>\n" +
      legend() +
      "<p>Each arrow runs from a node to its parent; roots are on top, with "
      "their group size. The stage shows the whole forest at one stop of the "
      "lesson: a turn's forest as the program listed it, or one of the steps "
      "inside the turn (the two finds of the union, the union, and the two "
      "finds of the check that follows it). Below it, every turn is drawn "
      "with all its steps; the links \u2190 previous and next \u2192 under "
      "each step go from one to the next.</p>\n"
      // Shown by the script, which alone makes the keys work.
      "<p class=\"keys\" hidden>Step through with \u2192 and \u2190 (or j "
      "and k), Home and End; space plays and pauses, p presents.</p>\n"
      "</header>\n" +
      definitions() + "<main>\n" + stage(variants_);
  // Ends inside the open list, where the entries from addToContents belong.
  return head + "<nav class=\"contents\" aria-label=\"Contents\">\n<ol>\n";
}

// The samples use the drawings' own classes, so they follow the style sheet as the figures do. The
// circles have no r attribute, here or in the drawings, so the style sheet must give the radius;
// SVG draws no circle of radius 0.
std::string PageWriter::legend() {
  const auto node = [](const char* kind) {
    return std::string(
               "<svg width=\"22\" height=\"22\" aria-hidden=\"true\">"
               "<circle class=\"") +
           kind + "\" cx=\"11\" cy=\"11\"/></svg>";
  };
  return "<p class=\"legend\"><span>" + node("pair") +
         " the two nodes of the turn</span><span>" + node("walked") +
         " the path a find walks</span><span><i class=\"swatch merged\"></i>a "
         "root hung under another by a merge</span><span><i class=\"swatch "
         "compressed\"></i>a link re-pointed at the root by path "
         "compression</span></p>\n";
}

// The comparison panel and its toggle depend on the same flag, because the button's aria-controls
// names the panel's id. The markup holds just the empty frame: title, caption and slider range are
// placeholders until the script fills them. The ids must be unique on the page and keep their
// names wherever script or style sheet refers to them.
std::string PageWriter::stage(bool comparison) {
  // Hidden until the script, which draws it, shows it.
  return "<section class=\"stage-region\" id=\"stage-region\" "
         "aria-labelledby=\"stage-title\" hidden>\n"
         "<h2 id=\"stage-title\"></h2>\n"
         "<div class=\"stage-row\"><div id=\"stage\" role=\"img\" "
         "aria-label=\"The forest\"></div>\n" +
         codePanel() +
         (comparison
              ? "<section id=\"compare\" aria-labelledby=\"compare-title\" "
                "tabindex=\"0\" hidden><h3 id=\"compare-title\">The other "
                "rules</h3><div id=\"compare-body\"></div></section>"
              : "") +
         "</div>\n"
         "<p id=\"stage-caption\"></p>\n<div id=\"stage-array\" tabindex=\"0\" "
         "role=\"region\" "
         "aria-label=\"The parent array\"></div>\n"
         "<div id=\"timeline\" role=\"group\" aria-label=\"Timeline\">"
         "<button type=\"button\" id=\"first\" aria-label=\"First stop "
         "(Home)\">|\u25c0</button><button type=\"button\" id=\"previous\" "
         "aria-label=\"Previous stop (\u2190)\">\u25c0</button><button "
         "type=\"button\" id=\"play\" aria-pressed=\"false\">\u25b6\u2009Play"
         "</button><button type=\"button\" id=\"next\" aria-label=\"Next stop "
         "(\u2192)\">\u25b6</button><button type=\"button\" id=\"last\" "
         "aria-label=\"Last stop (End)\">\u25b6|</button>"
         "<input type=\"range\" id=\"timeline-slider\" min=\"0\" max=\"0\" "
         "value=\"0\" aria-label=\"Stop of the lesson\">"
         "<span id=\"stop-label\"></span>"
         "<label>Speed&nbsp;<select id=\"speed\"><option value=\"3\">slow"
         "</option><option value=\"1.5\" selected>normal</option><option "
         "value=\"0.75\">fast</option><option value=\"0.3\">fastest</option>"
         "</select></label>"
         "<button type=\"button\" id=\"code-toggle\" aria-pressed=\"true\" "
         "aria-controls=\"code\">Code</button>" +
         (comparison
              ? "<button type=\"button\" id=\"compare-toggle\" "
                "aria-pressed=\"false\" aria-controls=\"compare\">Compare "
                "rules</button>"
              : "") +
         "<button type=\"button\" id=\"save-picture\">Save picture</button>"
         "<select id=\"picture-kind\" aria-label=\"The picture's format\">"
         "<option value=\"svg\">SVG</option><option value=\"png\">PNG, twice "
         "the size</option></select>"
         "<button type=\"button\" id=\"present\" aria-pressed=\"false\">"
         "Present (p)</button></div>\n"
         "<p id=\"narration\" class=\"visually-hidden\" aria-live=\"polite\">"
         "</p>\n</section>\n";
}

std::string PageWriter::contentsEnd() { return "</ol>\n</nav>\n"; }

// The script stands after the main content because an inline script runs as soon as it is parsed,
// when the elements before it already exist. It goes in unescaped, so it must not contain a
// closing script tag.
std::string PageWriter::foot() const {
  return "</main>\n<script>" + std::string(furnishings_.script) +
         "</script>\n</body>\n</html>\n";
}

// Passes the layout's constants to the style sheet as custom properties, such as
// --node-radius:9px, so that a changed constant reaches the page without a second edit.
const char* PageWriter::layoutSizes() {
  static const std::string sizes = [] {
    std::string sizes = ":root{";
    // The first pair spells out its type, and the braces after it take theirs from that.
    for (const auto& [name, value] : {std::pair{"node-radius", kRadius},
                                      {"layout-slot", kSlot},
                                      {"layout-level", kLevel},
                                      {"layout-top", kTop},
                                      {"layout-size-label", kSizeLabel},
                                      {"layout-margin", kMargin},
                                      {"layout-row-gap", kRowGap},
                                      {"layout-clearance", kClearance},
                                      {"array-row", kArrayRow}}) {
      // %g writes at most six significant digits, so 32 characters are ample; a size with more
      // digits would be rounded.
      char number[32];
      std::snprintf(number, sizeof number, "%g", value);  // exactly: 11.25
      sizes += std::string("--") + name + ":" + number + "px;";
    }
    return sizes + "}";
  }();
  // The pointer stays good because the string is static: it is built on the first call and lasts
  // until the program ends.
  return sizes.c_str();
}

// With refX at 10, the arrow's tip lies on the end of the line, which appendLine has put at the
// circle's edge. The ten units of the viewBox are drawn 8 wide, whatever the line's thickness,
// because the marker is measured in user space. Zero size and absolute position keep the holder
// from taking room on the page.
const char* PageWriter::definitions() {
  // The one arrowhead every link uses, coloured by the style sheet's link
  // token in either scheme.
  return "<svg width=\"0\" height=\"0\" style=\"position:absolute\" "
         "aria-hidden=\"true\"><defs><marker id=\"arrow\" viewBox=\"0 0 10 "
         "10\" refX=\"10\" refY=\"5\" markerUnits=\"userSpaceOnUse\" "
         "markerWidth=\"8\" markerHeight=\"8\" orient=\"auto-start-reverse\">"
         "<path d=\"M0,0 L10,5 L0,10 z\"/></marker></defs></svg>\n";
}
