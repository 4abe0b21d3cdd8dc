#include "puzzle/text.h"

#include <algorithm>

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
    return code < kShortest[more] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) ? kInvalid : code;
}

// The full-width form of an ASCII character, as Japanese input methods type it.
constexpr char32_t FullWidth(char ascii) { return U'！' + static_cast<char32_t>(ascii - '!'); }

// Which rules a reading follows: the first ones, or also the forms that
// puzzles come in from other programs and from the web.
enum class Rules { Plain, Wide };

enum class Kind {
    Cell,     // value holds the digit, 0 for an empty cell
    Star,     // an empty cell, unless its line is a grid line
    Blank,    // separates cells
    Grid,     // a line of a drawn grid
    Comment,  // as the first non-blank of a line, makes it a comment
    Section,  // as the first non-blank of a line, makes it a section line
    Other,    // no puzzle has it
};

struct Class {
    Kind kind;
    int value = 0;
};

Class Classify(char32_t ch, Rules rules) {
    if (ch >= U'0' && ch <= U'9') return {Kind::Cell, static_cast<int>(ch - U'0')};
    if (ch >= FullWidth('0') && ch <= FullWidth('9'))
        return {Kind::Cell, static_cast<int>(ch - FullWidth('0'))};
    switch (ch) {
        case U'.':
        case U'_':
        case U'x':
        case U'X':
        case FullWidth('.'):
            return {Kind::Cell, 0};
        case U'*':
            return {rules == Rules::Wide ? Kind::Star : Kind::Cell, 0};
        case U' ':
        case U'\t':
        case U'\r':
        case U'\n':
            return {Kind::Blank};
        case U'|':
        case U'-':
        case U'+':
        case U'=':
            return {Kind::Grid};
        case U'#':
            return {Kind::Comment};
        default:
            break;
    }
    if (rules == Rules::Plain) return {Kind::Other};
    switch (ch) {
        case FullWidth('*'):
        case FullWidth('_'):
        case FullWidth('x'):
        case FullWidth('X'):
            return {Kind::Cell, 0};
        case U'\u3000':  // the ideographic space
        case U'\u00A0':  // the no-break space of web pages
        case U'\uFEFF':  // a byte-order mark
        case U',':
        case U';':
            return {Kind::Blank};
        case FullWidth('|'):
        case FullWidth('-'):
        case FullWidth('+'):
        case FullWidth('='):
            return {Kind::Grid};
        case FullWidth('#'):
            return {Kind::Comment};
        case U'[':
            return {Kind::Section};
        default:
            break;
    }
    if (ch >= 0x2500 && ch <= 0x257F) return {Kind::Grid};  // box drawing
    return {Kind::Other};
}

// Cells in reading order, up to the 81 of a board; counts any past them.
struct Cells {
    Board board{};
    int count = 0;

    void Add(int value) {
        if (count < kCells) {
            const Cell cell = ReadingCell(count);
            board[cell.x][cell.y] = value;
        }
        ++count;
    }
};

// Reads the text line by line. The cells of all its lines make the puzzle;
// under the wide rules, lines of a drawn grid are skipped whole, a "[Puzzle]"
// line starts the cells and any other section line ends them, and the first
// line that holds a puzzle by itself is kept in case the whole does not.
class LineReader {
public:
    explicit LineReader(Rules rules) : rules_(rules) {}

    // False as soon as the text can be no puzzle by these rules.
    bool Read(std::string_view text) {
        std::size_t pos = 0;
        while (pos < text.size()) {
            const std::size_t end = std::min(text.find('\n', pos), text.size());
            if (!ReadLine(text.substr(pos, end - pos))) return false;
            if (ended_ || (rules_ == Rules::Plain && total_.count > kCells)) break;
            pos = end + 1;
        }
        return true;
    }

    std::optional<Board> Puzzle() const {
        if (total_.count == kCells) return total_.board;
        if (rules_ == Rules::Wide) return fullLine_;
        return std::nullopt;
    }

private:
    bool ReadLine(std::string_view line) {
        bool start = true;     // nothing but blanks yet
        bool gridOnly = true;  // nothing but blanks, grid characters and stars
        int stars = 0;         // stars not yet known to be cells
        Cells lineCells;
        std::size_t pos = 0;
        while (pos < line.size()) {
            const char32_t ch = NextCodePoint(line, pos);
            if (ch == kInvalid) return false;
            const Class c = Classify(ch, rules_);
            if (c.kind == Kind::Blank) continue;
            if (start && c.kind == Kind::Comment) return Valid(line.substr(pos));
            if (start && c.kind == Kind::Section) return ReadSection(line.substr(pos));
            start = false;
            switch (c.kind) {
                case Kind::Grid:
                    break;
                case Kind::Star:
                    ++stars;
                    break;
                case Kind::Cell:
                    // A cell makes the line one of cells, stars and all.
                    gridOnly = false;
                    for (; stars > 0; --stars) Add(0, lineCells);
                    Add(c.value, lineCells);
                    if (rules_ == Rules::Plain && total_.count > kCells) return true;
                    break;
                default:
                    return false;
            }
        }
        if (!gridOnly)
            for (; stars > 0; --stars) Add(0, lineCells);
        if (lineCells.count == kCells && !fullLine_) fullLine_ = lineCells.board;
        return true;
    }

    void Add(int value, Cells& line) {
        if (!reading_) return;
        total_.Add(value);
        line.Add(value);
    }

    // "[Puzzle]" starts the cells, whatever came before; any other section
    // ends them.
    bool ReadSection(std::string_view rest) {
        const std::size_t close = rest.find(']');
        if (close == std::string_view::npos || !Valid(rest)) return false;
        if (rest.substr(0, close) == "Puzzle") {
            total_ = Cells();
            reading_ = true;
        } else {
            ended_ = true;
        }
        return true;
    }

    static bool Valid(std::string_view text) {
        for (std::size_t pos = 0; pos < text.size();)
            if (NextCodePoint(text, pos) == kInvalid) return false;
        return true;
    }

    Rules rules_;
    bool reading_ = true;
    bool ended_ = false;
    Cells total_;
    std::optional<Board> fullLine_;
};

// A grid of candidates: 81 groups of digits between blanks and grid lines; a
// group of one digit is a given, a longer one an empty cell.
std::optional<Board> ReadCandidateGrid(std::string_view text) {
    Cells cells;
    bool someLonger = false;
    int length = 0;  // of the group being read
    int first = 0;   // its first digit
    const auto endGroup = [&] {
        if (length == 0) return;
        someLonger = someLonger || length > 1;
        cells.Add(length == 1 ? first : 0);
        length = 0;
    };
    bool lineStart = true;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t ch = NextCodePoint(text, pos);
        if (ch == kInvalid) return std::nullopt;
        const Class c = Classify(ch, Rules::Wide);
        if (c.kind == Kind::Blank) {
            endGroup();
            lineStart = lineStart || ch == U'\n';
            continue;
        }
        if (lineStart && c.kind == Kind::Comment) {
            while (pos < text.size() && text[pos] != '\n')
                if (NextCodePoint(text, pos) == kInvalid) return std::nullopt;
            continue;
        }
        lineStart = false;
        if (c.kind == Kind::Grid || c.kind == Kind::Star) {
            endGroup();
        } else if (c.kind == Kind::Cell && c.value != 0) {
            // An 82nd group: no grid of 81 cells.
            if (length == 0 && cells.count == kCells) return std::nullopt;
            if (length++ == 0) first = c.value;
        } else {
            return std::nullopt;
        }
    }
    endGroup();
    if (cells.count != kCells || !someLonger) return std::nullopt;
    return cells.board;
}

}  // namespace

std::string WriteRows(const Board& board) {
    std::string text;
    for (int n = 0; n < kCells; ++n) {
        const Cell cell = ReadingCell(n);
        text += board[cell.x][cell.y] == 0 ? '.' : static_cast<char>('0' + board[cell.x][cell.y]);
        if (cell.x == kSize - 1) text += '\n';
    }
    return text;
}

std::optional<Board> ReadPuzzleText(std::string_view text) {
    // What the first rules accept keeps its board; the wider rules only read
    // what they refuse.
    LineReader plain(Rules::Plain);
    if (plain.Read(text))
        if (auto board = plain.Puzzle()) return board;
    LineReader wide(Rules::Wide);
    if (wide.Read(text))
        if (auto board = wide.Puzzle()) return board;
    return ReadCandidateGrid(text);
}

}  // namespace puzzle
