// Hexadecimal digits, ASCII only, the same in every locale.
#pragma once

namespace zanfora {

// 0 to 15 for "0"-"9", "a"-"f", "A"-"F"; -1 for anything else.
constexpr int hex_digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace zanfora
