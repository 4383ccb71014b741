// HtmlPage: sessions as one self-contained HTML page: for every turn a
// heading, an inline SVG forest and the listing lines, then the final
// forest. The page loads nothing from anywhere else. Sections are written
// as they are made, so that memory does not grow with the number of turns;
// the head, which names every session, is made last.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Forest.h"
#include "Output.h"

struct Picture {
  std::int64_t session = 1;  // from 1, one per construction line
  int nodes = 0;             // the session's node count
  std::int64_t turn = 1;     // from 1 within the session
  Forest forest;
  std::vector<Change> changes;  // links changed since the picture before
  bool isFinal = false;
  bool hasPair = false;  // the pair this turn unifies, when it was read
  int first = 0;
  int second = 0;
  std::string groupsLine;  // the turn's listing lines; empty for the final
  std::string parentsLine;
};

// Each forest is <svg data-turn="k">, k counting from 1 for the first
// listing of its session, and each node <g class="node" data-node="i"
// data-parent="p">. Every id is unique: the first session's sections are
// turn-k and final, a later session s's session-s-turn-k and session-s-final.
class PageWriter {
 public:
  // The sections together may take maxBytes.
  explicit PageWriter(std::size_t maxBytes) : maxBytes_(maxBytes) {}

  // Writes the section of picture to body, after its session's heading when
  // it is the first of a later session. Returns false, having written
  // nothing, when the section would take the page past its limit.
  bool add(const Picture& picture, Output& body);
  std::int64_t pictures() const { return pictures_; }

  // What goes before the sections, and after them.
  std::string head() const;
  static std::string foot();

 private:
  std::size_t maxBytes_;
  std::size_t written_ = 0;
  std::int64_t pictures_ = 0;
  std::vector<std::pair<std::int64_t, int>> sessions_;  // session, nodes
};
