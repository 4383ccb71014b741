// TextDrawing: a forest as indented trees drawn with box-drawing characters,
// each root with its group size and each changed link marked.
#pragma once

#include <string>
#include <vector>

#include "Forest.h"

// Returns the drawing: a heading line, then every tree, roots ascending and
// children ascending beneath their parent, each line indented by two spaces
// and ended by '\n'. With colour, roots are bold and marks coloured with ANSI
// escapes.
std::string drawText(const std::string& heading, const Forest& forest,
                     const std::vector<Change>& changes, bool colour);
