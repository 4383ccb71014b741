// SPDX-License-Identifier: MIT
// What the parts of the web edition's C++ share, as WebMain keeps it: the
// tutor of the session the page runs, and the text an export returns.
#pragma once

#include <string>

class Tutor;

Tutor& sessionTutor();
// Keeps text until the next export's reply, and returns it for the page.
const char* reply(std::string text);
