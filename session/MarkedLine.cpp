// SPDX-License-Identifier: MIT
#include "MarkedLine.h"

#include <algorithm>

#include "Transcript.h"

namespace {

using namespace transcript;
constexpr std::string_view kMarkers[] = {kCreating, kGroupsHeading,
                                         kParentsHeading, kUnifying, kClosing};
constexpr std::size_t kLongest =
    std::max({kCreating.size(), kGroupsHeading.size(), kParentsHeading.size(),
              kUnifying.size(), kClosing.size()});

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

void MarkedLine::add(std::string_view bytes) {
  if (const std::size_t at = lastMarker(bytes); at != std::string_view::npos) {
    keep(bytes.substr(at));
  } else if (const std::size_t straddling = straddlingMarker(bytes);
             straddling != std::string_view::npos) {
    keep(std::string_view(tail_).substr(straddling));
    append(bytes);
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
