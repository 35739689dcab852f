/*
 * Decodes and encodes UTF-8 one code point at a time; Count, Offset and Cut all step with Next, so
 * they agree on where each character ends, malformed bytes included.
 */
#include "engine/ui/Utf8.h"

namespace engine::utf8 {

// The caller must make sure that `at` is below the size, as the lead byte is read unchecked. Each
// call moves `at` by at least one, so loops over a text end.
char32_t Next(std::string_view s, size_t& at) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char c = byte(at);
    int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // Catches a stray continuation byte and a sequence cut short by the end of the text.
    if (length == 0 || at + length > s.size()) {
        ++at;
        return 0xFFFD;
    }
    char32_t cp = length == 1 ? c : length == 2 ? c & 0x1F : length == 3 ? c & 0x0F : c & 0x07;
    for (int i = 1; i < length; ++i) {
        unsigned char k = byte(at + i);
        // Skips the lead byte alone, so the byte that broke the sequence is read again: C3 41
        // gives U+FFFD and then 'A'.
        if ((k >> 6) != 0x2) {
            ++at;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 =
        // 0xE9.
        cp = (cp << 6) | (k & 0x3F);
    }
    at += length;
    return cp;
}

void Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

size_t Count(std::string_view s) {
    size_t n = 0;
    for (size_t at = 0; at < s.size(); ++n) Next(s, at);
    return n;
}

size_t Offset(std::string_view s, size_t index) {
    size_t at = 0;
    for (size_t i = 0; i < index && at < s.size(); ++i) Next(s, at);
    return at;
}

std::string Cut(std::string_view s, size_t count) { return std::string(s.substr(0, Offset(s, count))); }

}  // namespace engine::utf8
