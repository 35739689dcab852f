/*
 * Reads a colour from hexadecimal text, digit by digit into one integer, and gives no value for a
 * wrong length, a missing '#' or a bad digit.
 */
#include "engine/core/Color.h"

namespace engine {

std::optional<Color> Color::Parse(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    uint32_t value = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        char c = text[i];
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    if (text.size() == 7) return Color::Hex(value);
    // "#FF800080" splits into 0xFF8000 for the colour and 0x80 for alpha, 128 / 255 or about 0.5.
    return Color::Hex(value >> 8, (value & 255) / 255.f);
}

}  // namespace engine
