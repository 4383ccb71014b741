// SPDX-License-Identifier: MIT
// HtmlPage: sessions as one self-contained HTML lesson. Every turn shows
// its forest as listed, its listing lines, and then each step inside it
// (find a, find b, the union, and the check's two finds), each an SVG with a
// caption; the final forest comes last. A contents list links every turn,
// previous and next links join the steps, and a small inline script steps
// through them from the keyboard. The page loads nothing from anywhere else
// and reads the same without its script. Sections are written as they are
// made, and so are the contents list's entries, to a file of their own, so
// that memory does not grow with the number of turns; the head, which names
// the sessions, is made last.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Forest.h"
#include "SessionCosts.h"
#include "TurnSteps.h"

class SessionParser;

// The two nodes a turn unifies.
struct Pair {
  int first = 0;
  int second = 0;
};

// What a section of the page draws: a turn, or a session's final forest.
struct PageSection {
  // The section of the parser's current listing, or of its final forest.
  static PageSection of(const SessionParser& parser, bool isFinal);

  std::int64_t session = 1;  // from 1, one per construction line
  int nodes = 0;             // the session's node count
  std::int64_t turn = 1;     // from 1 within the session
  Forest forest;
  std::vector<Change> changes;  // links changed since the section before
  bool isFinal = false;
  std::optional<Pair> pair;  // the pair this turn unifies, once it is read
  std::vector<Step> steps;   // the turn's steps, once its pair is read
  std::string groupsLine;    // the turn's listing lines; empty for the final
  std::string parentsLine;
  // What the turn did under the other rules (VariantTurns), or "".
  std::string rules;
  // The session's pairs and what its finds cost, for its last section.
  std::optional<SessionCosts> costs;
};

// Each forest as listed is <svg data-turn="k">, k counting from 1 for the
// first listing of its session, and each of its nodes <g data-node="i"
// data-parent="p">. Each step is <svg data-turn="k"
// data-step="s" data-kind="find|union|same">, a find's with data-path, the
// nodes it walked; it draws the trees the step works on, with the parents
// after the step. Every id is unique: the first session's turns are turn-k,
// their steps turn-k-step-s, and the last forest is final; a later session
// s's ids start with session-s-.
// A lesson page's style sheet and script. The web edition, which holds
// both already, leaves them empty and puts its own in.
struct PageFurnishings {
  std::string_view style;
  std::string_view script;
};

class PageWriter {
 public:
  // The whole page, head and foot included, may take maxBytes. With
  // variants, each session ends with its pairs under the other rules. The
  // page's style sheet follows the layout's sizes, and its script ends it.
  PageWriter(std::size_t maxBytes, bool variants,
             const PageFurnishings& furnishings);

  // Makes the HTML of section, after its session's heading when it is the
  // first of a later session. next is the id of the section that
  // follows it, or "" if none does. Returns false when the section would
  // take the page past its limit; a section that plainly cannot fit is
  // refused before it is made.
  bool add(const PageSection& section, const std::string& next,
           std::string& html);
  std::int64_t sections() const { return sections_; }
  // Whether a session of nodes nodes can still fit: its final forest alone
  // draws every node.
  bool canHold(int nodes) const;

  // The id of a section on the page.
  static std::string sectionId(const PageSection& section);

  // The whole page, in its order: head(), every entry takeContents() gave,
  // contentsEnd(), the sections, and foot(). write takes each text;
  // contents and sections write their parts, wherever they were kept, and
  // return whether they could. Returns whether all could.
  template <typename Write, typename Contents, typename Sections>
  bool assemble(Write&& write, Contents&& contents, Sections&& sections) const {
    write(head());
    if (!contents()) return false;
    write(contentsEnd());
    if (!sections()) return false;
    write(foot());
    return true;
  }
  std::string head() const;
  // The contents list's entries made since the last call.
  std::string takeContents() { return std::move(contents_); }
  static std::string contentsEnd();
  std::string foot() const;

  // The SVG definitions every drawing uses, which must be on the page once.
  static const char* definitions();
  // The layout's sizes, which start the style sheet: its tokens for the
  // circles and for the script that lays out the stage.
  static const char* layoutSizes();
  // The legend of the drawings' marks, and the stage, which the script
  // draws: the whole forest at one stop, with its title, caption, parent
  // array, code and timeline, and with comparison a place beside it for
  // the other rules.
  static std::string legend();
  static std::string stage(bool comparison);

 private:
  // A turn's opening (its heading, its forest as listed and its listing
  // lines, the section left open), its steps, and the final forest.
  std::string turnSection(const PageSection& section);
  std::string stepFigures(const PageSection& section, const std::string& next);
  std::string finalSection(const PageSection& section, const std::string& next);
  std::string sessionHeading(const PageSection& section);
  // The session's input, its cost chart and the other rules, after its
  // last section.
  std::string sessionEnd(const PageSection& section) const;
  void addToContents(const std::string& id, const std::string& heading);
  std::size_t pageBytes() const;   // of the page so far
  std::size_t frameBytes() const;  // of its head, contents' end and foot

  std::size_t maxBytes_;
  bool variants_;
  PageFurnishings furnishings_;
  // The head changes only with the sessions: its size, with the contents'
  // end and the foot, is measured when they do.
  std::size_t frameBytes_;
  std::size_t written_ = 0;        // of the sections
  std::size_t contentsBytes_ = 0;  // of every entry of the contents list
  std::int64_t sections_ = 0;
  std::int64_t lastSession_ = 0;
  std::int64_t sessions_ = 0;
  int firstNodes_ = 0;        // the first session's node count
  std::string contents_;      // entries not yet taken
  std::string previousStop_;  // the last step or final forest written
};
