#pragma once
// UTF-8 text by code point: texts are counted, cut and edited by code point, never by byte, so that a name limit or
// a caret never splits a character.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

// Decodes the code point at `at` and moves `at` past it; a malformed byte reads as U+FFFD and is skipped alone.
char32_t Next(std::string_view text, size_t& at);
void Append(std::string& out, char32_t codePoint);
size_t Count(std::string_view text);
// The byte offset of the code point with that index (the size for an index at or past the end).
size_t Offset(std::string_view text, size_t index);
// The first `count` code points.
std::string Cut(std::string_view text, size_t count);

}  // namespace engine::utf8
