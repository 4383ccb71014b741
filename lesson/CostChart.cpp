// SPDX-License-Identifier: MIT
#include "CostChart.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numeric>
#include <string_view>
#include <utility>

#include "HtmlText.h"
#include "LessonAssets.h"

namespace {

// Turns the link counts of a session's finds into an HTML figure: an SVG chart and a paragraph
// with the totals filled in. costChart sums both counts and calls chartSvg, which reduces the
// counts to column means, picks the largest value to draw and shares one Scale among the axes,
// bars and lines, so that they agree on coordinates. The append functions add markup to the end of
// the string they are given, so the order of the calls is the order of painting.
constexpr double kWidth = 640, kHeight = 200;
constexpr double kLeft = 36, kRight = 8, kTop = 12, kBottom = 26;

std::string numbers(const std::vector<std::int64_t>& values) {
  std::string text;
  for (std::int64_t value : values) {
    if (!text.empty()) text += ' ';
    text += std::to_string(value);
  }
  return text;
}

// Maps columns and link counts to the chart's coordinates.
struct Scale {
  // Must not be 0, since slot divides by it.
  std::size_t columns;
  // Must be above 0, since y divides by it; chartSvg starts it at 1 or more.
  double most;  // the largest value drawn

  double slot() const { return (kWidth - kLeft - kRight) / columns; }
  // The half centres a column in its slot: four columns have slots of 596 / 4 = 149, so column 0
  // stands at 36 + 74.5 = 110.5.
  double x(std::size_t column) const { return kLeft + (column + 0.5) * slot(); }
  // SVG's y grows downwards, hence 1 - value / most: 0 lands on the axis at 12 + 162 = 174, and
  // most at the top, 12.
  double y(double value) const {
    return kTop + (kHeight - kTop - kBottom) * (1 - value / most);
  }
};

void appendPolyline(std::string& svg, const char* className,
                    const std::vector<double>& values, const Scale& scale) {
  svg += "<polyline class=\"";
  svg += className;
  svg += "\" points=\"";
  for (std::size_t turn = 0; turn < values.size(); ++turn) {
    if (turn > 0) svg += ' ';
    appendNumber(svg, scale.x(turn));
    svg += ',';
    appendNumber(svg, scale.y(values[turn]));
  }
  svg += "\"/>";
}

// The text is escaped but className goes in as it stands, so it must be a plain class list.
void appendText(std::string& svg, const char* className, double x, double y,
                const std::string& text) {
  svg += "<text class=\"";
  svg += className;
  svg += '"';
  appendAttribute(svg, "x", x);
  appendAttribute(svg, "y", y);
  svg += '>' + escape(text) + "</text>";
}

// What the chart draws: a column a turn or, for a long session, one for
// each run of turns (SessionCost), with their mean, so that the chart stays
// the same size however many turns there are.
struct Columns {
  // Means per turn of the column, where average is per find.
  std::vector<double> links, naive;
  std::vector<double> average;  // per find, up to the column's last turn
};

Columns columnsOf(const SessionCost& cost) {
  Columns columns;
  std::int64_t linksSoFar = 0;
  for (std::size_t column = 0; column < cost.links.size(); ++column) {
    linksSoFar += cost.links[column];
    const auto count = static_cast<double>(cost.turnsIn(column));
    // The turns up to the end of this column: with two turns a column and one in the third, 2 * 2
    // + 1 = 5, which makes 20 finds below.
    const auto turns = static_cast<double>(column * cost.turnsEach) + count;
    columns.links.push_back(static_cast<double>(cost.links[column]) / count);
    columns.naive.push_back(static_cast<double>(cost.naiveLinks[column]) /
                            count);
    // A turn makes four finds, two for the union and two for the check after it. Dividing the
    // running total, rather than averaging the column means, gives turns equal weight even if the
    // last column holds fewer.
    columns.average.push_back(static_cast<double>(linksSoFar) / (4.0 * turns));
  }
  return columns;
}

// The <svg> tag: its data, its size and what a screen reader hears of it.
std::string openingTag(const SessionCost& cost) {
  const std::size_t turns = cost.turns;
  // The data attributes hold the columns' totals, not the means that the bars show.
  std::string svg = "<svg class=\"cost\" data-links=\"" + numbers(cost.links) +
                    "\" data-naive-links=\"" + numbers(cost.naiveLinks) + "\"";
  if (cost.turnsEach > 1)
    svg += " data-turns-each=\"" + std::to_string(cost.turnsEach) + "\"";
  appendAttribute(svg, "width", kWidth);
  appendAttribute(svg, "height", kHeight);
  svg += " viewBox=\"0 0 ";
  appendNumber(svg, kWidth);
  svg += ' ';
  appendNumber(svg, kHeight);
  svg += "\" role=\"img\" aria-label=\"Links the finds followed in each of " +
         std::to_string(turns) + " turns";
  // The numbers are read out only where each stands for one turn and there are at most 64; 65
  // turns with a column each get just the count of turns.
  if (cost.turnsEach == 1 && turns <= 64) {
    svg += ": " + numbers(cost.links) +
           "; without the techniques: " + numbers(cost.naiveLinks);
  } else if (cost.turnsEach > 1) {
    svg += ", a column for every " + std::to_string(cost.turnsEach);
  }
  return svg + "\">";
}

// The axes, with the largest value and the turns at either end.
void appendAxes(std::string& svg, const Scale& scale, std::size_t turns) {
  const double bottom = scale.y(0);
  // With the constants above, the path is M36,12 V174 H632: down the left side, then along the
  // bottom.
  svg += "<path class=\"axis\" d=\"M";
  appendNumber(svg, kLeft);
  svg += ',';
  appendNumber(svg, kTop);
  svg += " V";
  appendNumber(svg, bottom);
  svg += " H";
  appendNumber(svg, kWidth - kRight);
  svg += "\"/>";
  appendText(svg, "tick", kLeft - 4, kTop + 4,
             std::to_string(static_cast<std::int64_t>(scale.most)));
  appendText(svg, "tick", kLeft - 4, bottom + 4, "0");
  appendText(svg, "tick turn", scale.x(0), bottom + 16, "turn 1");
  // With a single column both labels would stand at the same x, one over the other.
  if (scale.columns > 1)
    appendText(svg, "tick turn", scale.x(scale.columns - 1), bottom + 16,
               std::to_string(turns));
}

void appendBars(std::string& svg, const Columns& columns, const Scale& scale) {
  const double bottom = scale.y(0);
  for (std::size_t column = 0; column < scale.columns; ++column) {
    // From 358 columns on, six tenths of a slot is under a pixel (596 / 358 * 0.6 = 0.999), so the
    // width stays at 1.
    const double width = std::max(1.0, scale.slot() * 0.6);
    const double top = scale.y(columns.links[column]);
    svg += "<rect class=\"links\"";
    appendAttribute(svg, "x", scale.x(column) - width / 2);
    appendAttribute(svg, "y", top);
    appendAttribute(svg, "width", width);
    appendAttribute(svg, "height", bottom - top);
    svg += "/>";
  }
}

// The line of log2 n, with its label.
void appendLogLine(std::string& svg, const Scale& scale, double logN) {
  svg += "<line class=\"log\"";
  appendAttribute(svg, "x1", kLeft);
  appendAttribute(svg, "y1", scale.y(logN));
  appendAttribute(svg, "x2", kWidth - kRight);
  appendAttribute(svg, "y2", scale.y(logN));
  svg += "/>";
  std::string label = "log\u2082 n = ";
  appendNumber(label, logN);
  appendText(svg, "log-label", kLeft + 4, scale.y(logN) - 4, label);
}

std::string chartSvg(const SessionCost& cost) {
  // log2 of 0 is minus infinity, which would spoil every coordinate made from it.
  const double logN = cost.nodes > 1 ? std::log2(cost.nodes) : 0;
  const Columns columns = columnsOf(cost);
  // At least 1, so that Scale can divide by it when no find followed a link, and at least log n
  // rounded up, so that its line fits: 10 nodes give 3.32, hence 4. The average needs no look,
  // being a quarter of a mean of the bars' values.
  double most = std::max(1.0, std::ceil(logN));
  for (std::size_t column = 0; column < columns.links.size(); ++column)
    most = std::max({most, columns.links[column], columns.naive[column]});
  const Scale scale{columns.links.size(), most};
  std::string svg = openingTag(cost);
  appendAxes(svg, scale, cost.turns);
  // SVG paints in document order, so the bars come before the lines, which would otherwise be
  // hidden behind them.
  appendBars(svg, columns, scale);
  appendLogLine(svg, scale, logN);
  appendPolyline(svg, "naive", columns.naive, scale);
  appendPolyline(svg, "average", columns.average, scale);
  return svg + "</svg>\n";
}

}  // namespace

namespace {

// text with each of its names replaced by its value.
std::string fillIn(
    std::string text,
    std::initializer_list<std::pair<std::string_view, std::string>> values) {
  for (const auto& [name, value] : values) {
    // The search starts again at the front each time, so a value must not contain its own name,
    // nor may a name be empty, or the loop would not end.
    for (std::size_t at; (at = text.find(name)) != std::string::npos;)
      text.replace(at, name.size(), value);
  }
  return text;
}

// Where the pairs so far cost the class more than quick-union: why.
constexpr const char* kCostlier =
    " So far the techniques cost more: they save links only once trees grow "
    "deep, and until then which root a union hangs under which only decides "
    "which of the later finds walk a link.";

}  // namespace

std::string costChart(const SessionCost& cost) {
  // This also keeps the average below from dividing by zero finds.
  if (cost.turns == 0) return "";
  // The type of the starting value is the type accumulate adds in; a plain 0 would sum in int.
  const std::int64_t total =
      std::accumulate(cost.links.begin(), cost.links.end(), std::int64_t{0});
  const std::int64_t naiveTotal = std::accumulate(
      cost.naiveLinks.begin(), cost.naiveLinks.end(), std::int64_t{0});
  const std::size_t finds = 4 * cost.turns;
  std::string average;
  appendNumber(average,
               static_cast<double>(total) / static_cast<double>(finds));
  // It scrolls on a narrow screen, and so takes the focus, for the keys.
  return "<figure class=\"cost-figure\" tabindex=\"0\">\n<h3>What the finds "
         "cost</h3>\n" +
         chartSvg(cost) +
         fillIn(kCostChartProse,
                {{"{finds}", std::to_string(finds)},
                 {"{turns}", std::to_string(cost.turns)},
                 {"{total}", std::to_string(total)},
                 {"{average}", average},
                 {"{naive}", std::to_string(naiveTotal)},
                 {"{sofar}", total > naiveTotal ? kCostlier : ""}}) +
         "</figure>\n";
}
