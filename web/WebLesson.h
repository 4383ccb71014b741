// SPDX-License-Identifier: MIT
// The lesson of the session the page runs, as WebMain draws it, for the
// other parts of the web edition's C++ that read it.
#pragma once

#include "LessonBuilder.h"

const LessonBuilder& currentLesson();
