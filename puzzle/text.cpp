#include "puzzle/text.h"

#include <algorithm>
#include <array>
#include <cstdint>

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

enum class Kind : std::uint8_t {
    Invalid,  // bytes that are not UTF-8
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
    std::uint8_t value = 0;
};

constexpr Class Classify(char32_t ch, Rules rules) {
    if (ch >= U'0' && ch <= U'9') return {Kind::Cell, static_cast<std::uint8_t>(ch - U'0')};
    if (rules == Rules::Wide && ch >= 0x2500 && ch <= 0x257F) return {Kind::Grid};  // box drawing
    if (ch >= FullWidth('0') && ch <= FullWidth('9'))
        return {Kind::Cell, static_cast<std::uint8_t>(ch - FullWidth('0'))};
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
    return {Kind::Other};
}

// The classes of the ASCII characters under both rules, looked up rather than
// worked out: a text can be megabytes long.
struct AsciiClasses {
    std::array<Class, 128> plain{};
    std::array<Class, 128> wide{};
};

constexpr AsciiClasses MakeAsciiClasses() {
    AsciiClasses classes;
    for (char32_t ch = 0; ch < 128; ++ch) {
        classes.plain[ch] = Classify(ch, Rules::Plain);
        classes.wide[ch] = Classify(ch, Rules::Wide);
    }
    return classes;
}

constexpr AsciiClasses kAscii = MakeAsciiClasses();

// The class of the next character of the text, moving pos past it.
inline Class Next(std::string_view text, std::size_t& pos, Rules rules) {
    if (const auto byte = static_cast<unsigned char>(text[pos]); byte < 0x80) {
        ++pos;
        return rules == Rules::Plain ? kAscii.plain[byte] : kAscii.wide[byte];
    }
    const char32_t ch = NextCodePoint(text, pos);
    return ch == kInvalid ? Class{Kind::Invalid} : Classify(ch, rules);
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

// Reads the text line by line. The cells of all its lines make the puzzle.
// Under the wide rules, lines of a drawn grid are skipped whole, a "[Puzzle]"
// line starts the cells and any other section line ends them; and in case the
// whole holds no puzzle, the first line that holds one by itself is kept, and
// so are the groups of digits that a grid of candidates is made of.
class LineReader {
public:
    explicit LineReader(Rules rules) : rules_(rules) { groups_.possible = rules == Rules::Wide; }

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
        if (rules_ == Rules::Plain) return std::nullopt;
        if (fullLine_) return fullLine_;
        // A group of one digit is a given, a longer group an empty cell.
        if (groups_.possible && groups_.cells.count == kCells && groups_.longer) return groups_.cells.board;
        return std::nullopt;
    }

private:
    // The groups of digits between blanks and grid characters, while they
    // may still be a grid of candidates.
    struct Groups {
        bool possible = true;
        bool longer = false;  // some group has two digits or more
        int length = 0;       // of the group being read
        int first = 0;        // its first digit
        Cells cells;
    };

    bool ReadLine(std::string_view line) {
        bool start = true;     // nothing but blanks yet
        bool gridOnly = true;  // nothing but blanks, grid characters and stars
        int stars = 0;         // stars not yet known to be cells
        Cells lineCells;
        std::size_t pos = 0;
        while (pos < line.size()) {
            // Past 81 cells the rest of the line can make no puzzle; it only
            // has to be text a puzzle may hold.
            if (lineCells.count > kCells && !groups_.possible) return Readable(line.substr(pos));
            const Class c = Next(line, pos, rules_);
            if (c.kind == Kind::Blank) {
                EndGroup();
                continue;
            }
            if (start && c.kind == Kind::Comment) return Valid(line.substr(pos));
            if (start && c.kind == Kind::Section) {
                groups_.possible = false;
                return ReadSection(line.substr(pos));
            }
            start = false;
            switch (c.kind) {
                case Kind::Grid:
                    EndGroup();
                    break;
                case Kind::Star:
                    EndGroup();
                    ++stars;
                    break;
                case Kind::Cell:
                    // A cell makes the line one of cells, stars and all.
                    gridOnly = false;
                    for (; stars > 0; --stars) Add(0, lineCells);
                    Add(c.value, lineCells);
                    Group(c.value);
                    if (rules_ == Rules::Plain && total_.count > kCells) return true;
                    break;
                default:
                    return false;
            }
        }
        EndGroup();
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

    void Group(int digit) {
        Groups& g = groups_;
        if (!g.possible) return;
        // An empty cell's mark, an 82nd group, or more digits than there are:
        // no grid of candidates.
        if (digit == 0 || (g.length == 0 && g.cells.count == kCells) || g.length == kSize) {
            g.possible = false;
            return;
        }
        if (g.length++ == 0) g.first = digit;
    }

    void EndGroup() {
        Groups& g = groups_;
        if (!g.possible || g.length == 0) return;
        g.longer = g.longer || g.length > 1;
        g.cells.Add(g.length == 1 ? g.first : 0);
        g.length = 0;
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

    // Whether the text holds nothing a puzzle could not.
    bool Readable(std::string_view text) const {
        for (std::size_t pos = 0; pos < text.size();) {
            const Kind kind = Next(text, pos, rules_).kind;
            if (kind == Kind::Invalid || kind == Kind::Other || kind == Kind::Comment ||
                kind == Kind::Section)
                return false;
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
    Groups groups_;
};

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
    if (wide.Read(text)) return wide.Puzzle();
    return std::nullopt;
}

}  // namespace puzzle
