#include "puzzle/text.h"

namespace puzzle {

namespace {

constexpr char32_t kInvalid = 0xFFFFFFFF;

// The next code point of UTF-8 text, moving pos past it; kInvalid for a byte
// sequence that is not UTF-8.
char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80) return lead;
    int more = 0;
    char32_t code = 0;
    if ((lead & 0xE0) == 0xC0) {
        more = 1;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        more = 2;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        more = 3;
        code = lead & 0x07;
    } else {
        return kInvalid;
    }
    for (int i = 0; i < more; ++i) {
        if (pos >= text.size()) return kInvalid;
        const auto next = static_cast<unsigned char>(text[pos++]);
        if ((next & 0xC0) != 0x80) return kInvalid;
        code = code << 6 | (next & 0x3F);
    }
    // A longer form than needed could pass a digit off as something else.
    constexpr char32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
    return code < kShortest[more] || code > 0x10FFFF ? kInvalid : code;
}

constexpr char32_t kFullWidthZero = U'０';
constexpr char32_t kFullWidthStop = U'．';

// The cell value a character stands for, or -1 for none.
int CellValue(char32_t ch) {
    if (ch >= U'0' && ch <= U'9') return static_cast<int>(ch - U'0');
    if (ch >= kFullWidthZero && ch <= kFullWidthZero + 9) return static_cast<int>(ch - kFullWidthZero);
    switch (ch) {
        case U'.':
        case U'*':
        case U'_':
        case U'x':
        case U'X':
        case kFullWidthStop:
            return 0;
        default:
            return -1;
    }
}

bool IsSkipped(char32_t ch) {
    switch (ch) {
        case U' ':
        case U'\t':
        case U'\r':
        case U'\n':
        case U'|':
        case U'-':
        case U'+':
        case U'=':
            return true;
        default:
            return false;
    }
}

}  // namespace

std::optional<Board> ReadPuzzleText(std::string_view text) {
    Board board{};
    int cells = 0;
    bool lineStart = true;  // nothing but blanks yet on this line
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t ch = NextCodePoint(text, pos);
        if (lineStart && ch == U'#') {
            while (pos < text.size() && text[pos] != '\n') ++pos;
            continue;
        }
        if (ch == U'\n') {
            lineStart = true;
            continue;
        }
        if (ch == U' ' || ch == U'\t' || ch == U'\r') continue;
        lineStart = false;
        if (IsSkipped(ch)) continue;
        const int value = CellValue(ch);
        if (value < 0 || cells == kCells) return std::nullopt;
        const Cell cell = ReadingCell(cells++);
        board[cell.x][cell.y] = value;
    }
    if (cells != kCells) return std::nullopt;
    return board;
}

}  // namespace puzzle
