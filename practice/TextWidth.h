// SPDX-License-Identifier: MIT
// TextWidth: how many columns UTF-8 text takes on a terminal, for lining up
// a table. A small rule, after wcwidth's: the combining marks (the blocks of
// combining diacritical marks, and the variation selectors) take none, East
// Asian wide and full-width characters (Hangul, the CJK blocks, kana,
// full-width forms, the common emoji) two, and every other character one,
// as does a byte that starts no character.
#pragma once

#include <cstddef>
#include <string_view>

std::size_t displayWidth(std::string_view text);

// The first count characters of text, a byte that starts no character
// counting as one.
std::string_view leadingCharacters(std::string_view text, std::size_t count);
