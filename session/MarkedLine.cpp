// SPDX-License-Identifier: MIT
#include "MarkedLine.h"

#include <algorithm>

#include "Transcript.h"

namespace {

using namespace transcript;
// A prompt is marked by its text up to its range, so that a range of any
// bounds is read.
constexpr std::string_view kMarkers[] = {
    kCreating,          kGroupsHeading, kParentsHeading, kUnifying,  kClosing,
    kNodePromptOpening, kLookingFor,    kUnionCall,      kUnifyCall, kAbort};
constexpr std::size_t kLongest = std::max(
    {kCreating.size(), kGroupsHeading.size(), kParentsHeading.size(),
     kUnifying.size(), kClosing.size(), kNodePromptOpening.size(),
     kLookingFor.size(), kUnionCall.size(), kUnifyCall.size(), kAbort.size()});
// The most a prompt's range takes, two numbers of '-' and 10 digits and
// what stands between them, and so the prompt.
constexpr std::size_t kLongestRange = 2 * 11 + kRangeSeparator.size();
constexpr std::size_t kLongestPrompt =
    kNodePromptOpening.size() + kLongestRange + kNodePromptEnd.size();

// Whether text is one whole node prompt, its range included, and nothing
// more.
bool isWholePrompt(std::string_view text) {
  if (!text.starts_with(kNodePromptOpening) || !text.ends_with(kNodePromptEnd))
    return false;
  const std::string_view range = text.substr(
      kNodePromptOpening.size(),
      text.size() - kNodePromptOpening.size() - kNodePromptEnd.size());
  return !range.empty() && range.size() <= kLongestRange &&
         range.find_first_not_of("-0123456789 &") == std::string_view::npos;
}

// Where the prompt that text ends with starts, or npos.
std::size_t promptEndingAt(std::string_view text) {
  const std::size_t at = text.rfind(kNodePromptOpening);
  return at != std::string_view::npos && isWholePrompt(text.substr(at))
             ? at
             : std::string_view::npos;
}

// Where the last marker in text starts, or npos. Forward searches, which
// skip to each marker's first letter, are far quicker than rfind.
std::size_t lastMarker(std::string_view text) {
  std::size_t last = std::string_view::npos;
  for (std::string_view marker : kMarkers) {
    for (std::size_t at = text.find(marker); at != std::string_view::npos;
         at = text.find(marker, at + marker.size())) {
      if (last == std::string_view::npos || at > last) last = at;
    }
  }
  return last;
}

}  // namespace

void MarkedLine::clear() {
  text_.clear();
  tail_.clear();
  cut_ = false;
  blank_ = true;
}

void MarkedLine::keep(std::string_view from) {
  text_.clear();
  cut_ = false;
  append(from);
}

// Where, in tail_, a marker starts that ends in bytes, or npos. Most lines
// arrive whole, with no tail before them.
std::size_t MarkedLine::straddlingMarker(std::string_view bytes) const {
  if (tail_.empty()) return std::string_view::npos;
  const std::string joint = tail_ + std::string(bytes.substr(0, kLongest - 1));
  const std::size_t at = lastMarker(joint);
  return at < tail_.size() ? at : std::string_view::npos;
}

void MarkedLine::append(std::string_view more) {
  const std::size_t room = limit_ - std::min(limit_, text_.size());
  if (more.size() > room) cut_ = true;
  text_.append(more.substr(0, room));
}

// A pair's echo right after its prompt keeps the prompt, whose bound is
// checked too: "... (between 0 & 2) ? Unifying 0 with 1...". Keeps the
// prompt that ends where the echo starts, at bytes[at], wherever it began:
// in these bytes, in earlier ones whose marker the kept text starts with,
// or across the two. Returns false where there is none.
bool MarkedLine::keepPromptOf(std::string_view bytes, std::size_t at) {
  const std::string_view before = bytes.substr(0, at);
  if (before.size() > kLongestPrompt) {
    const std::size_t prompt =
        promptEndingAt(before.substr(at - kLongestPrompt));
    if (prompt == std::string_view::npos) return false;
    keep(bytes.substr(at - kLongestPrompt + prompt));
    return true;
  }
  if (const std::size_t prompt = promptEndingAt(before);
      prompt != std::string_view::npos) {
    keep(bytes.substr(prompt));
  } else if (text_.size() <= kLongestPrompt &&
             isWholePrompt(text_ + std::string(before))) {
    append(bytes);
  } else {
    const std::string joint = tail_ + std::string(before);
    const std::size_t straddling = promptEndingAt(joint);
    if (straddling >= tail_.size()) return false;
    keep(std::string_view(joint).substr(straddling));
    append(bytes.substr(at));
  }
  return true;
}

// Whether the kept text, up to its last `pending` bytes, is a whole prompt.
bool MarkedLine::keptPromptBefore(std::size_t pending) const {
  return !cut_ && text_.size() >= pending &&
         isWholePrompt(
             std::string_view(text_).substr(0, text_.size() - pending));
}

void MarkedLine::add(std::string_view bytes) {
  if (blank_ && bytes.find_first_not_of(kWhiteSpace) != std::string_view::npos)
    blank_ = false;
  if (const std::size_t at = lastMarker(bytes); at != std::string_view::npos) {
    if (!bytes.substr(at).starts_with(kUnifying) || !keepPromptOf(bytes, at))
      keep(bytes.substr(at));
  } else if (const std::size_t straddling = straddlingMarker(bytes);
             straddling != std::string_view::npos) {
    const std::string_view marker = std::string_view(tail_).substr(straddling);
    const bool echo =
        (std::string(marker) + std::string(bytes.substr(0, kUnifying.size())))
            .starts_with(kUnifying);
    if (echo && keptPromptBefore(marker.size())) {
      append(bytes);
    } else {
      keep(marker);
      append(bytes);
    }
  } else if (!text_.empty()) {  // the line's marker came in earlier bytes
    append(bytes);
  }
  if (bytes.size() >= kLongest - 1) {
    tail_.assign(bytes.substr(bytes.size() - (kLongest - 1)));
  } else {
    tail_.append(bytes);
    if (tail_.size() > kLongest - 1)
      tail_.erase(0, tail_.size() - (kLongest - 1));
  }
}
