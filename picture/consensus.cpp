#include "consensus.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <optional>
#include <vector>

#include "puzzle/board.h"
#include "puzzle/solutions.h"

namespace picture {

namespace {

constexpr int kShapeSide = 32;
// Glyphs of one face at one size are about as tall as each other; a mark, a
// blot or a cursor's remnant is not.
constexpr double kSameSize = 1.25;
// Likeness at which a glyph is one digit's shape in this picture's face, and
// the lead over every other digit's samples that makes it clearly that one.
// Over the real pictures, doubted glyphs this like a sample and this far
// ahead were that sample's digit wherever the classifier's two first choices
// both had samples to compare with.
constexpr float kAlike = 0.85f;
constexpr float kAhead = 0.05f;
// A sure reading is doubted only where the glyph is as good as another
// digit's sample and clearly unlike its own digit's.
constexpr float kSame = 0.9f;
constexpr float kUnlike = 0.1f;
// Below this a glyph looks like none of the picture's digits: the puzzle's
// answer for its cell says nothing of what it is.
constexpr float kDigitLike = 0.65f;

using Scores = std::array<float, kSide + 1>;
constexpr float kNoSample = -1.0f;

// The glyph centred in a square with its aspect kept, scaled to kShapeSide
// and softened, so that strokes a pixel apart still meet; with its mean taken
// away and scaled to a length of one, so that a dot product correlates.
cv::Mat ShapeOf(const cv::Mat& glyph) {
    cv::Mat shape;
    cv::resize(CentredInSquare(glyph, std::max(glyph.cols, glyph.rows)), shape,
               cv::Size(kShapeSide, kShapeSide), 0, 0, cv::INTER_AREA);
    shape.convertTo(shape, CV_32F);
    cv::GaussianBlur(shape, shape, cv::Size(5, 5), 0);
    shape -= cv::mean(shape);
    const double length = cv::norm(shape);
    if (length > 0) shape /= length;
    return shape;
}

bool Peers(std::size_t a, std::size_t b) {
    const std::size_t ra = a / kSide, ca = a % kSide, rb = b / kSide, cb = b % kSide;
    return a != b && (ra == rb || ca == cb || (ra / 3 == rb / 3 && ca / 3 == cb / 3));
}

// The digits in the order the classifier ranks them for a glyph: by each
// description's distance to the digit's nearest sample, relative to the
// nearest of all.
std::array<int, kSide> Ranked(const DigitClassifier::Distances& distances) {
    const float pixels =
        std::max(1e-3f, *std::min_element(distances.pixels.begin() + 1, distances.pixels.end()));
    const float strokes =
        std::max(1e-3f, *std::min_element(distances.strokes.begin() + 1, distances.strokes.end()));
    Scores score{};
    for (std::size_t d = 1; d <= kSide; ++d)
        score[d] = distances.pixels[d] / pixels + distances.strokes[d] / strokes;
    std::array<int, kSide> ranked{};
    for (int d = 1; d <= kSide; ++d) ranked[std::size_t(d - 1)] = d;
    std::stable_sort(ranked.begin(), ranked.end(),
                     [&](int a, int b) { return score[std::size_t(a)] < score[std::size_t(b)]; });
    return ranked;
}

void Settle(Reading& reading, std::size_t cell, int digit) {
    reading.digits[cell] = static_cast<std::uint8_t>(digit);
    reading.confidence[cell] = kSure;
}

// A doubted glyph and the digits the puzzle's answer may make of it.
struct Doubt {
    std::size_t cell;
    std::vector<int> fits;
};

// A digit twice in a row, column or box is a misreading of one of the two:
// the one the puzzle's only answer does not hold is flagged; without an
// answer to tell, the less sure, or both where they are as sure.
void FlagRepeats(Reading& reading, const std::optional<puzzle::Board>& solution) {
    std::array<float, kCells> lowered = reading.confidence;
    auto answer = [&](std::size_t cell) { return solution ? (*solution)[cell % kSide][cell / kSide] : 0; };
    for (std::size_t i = 0; i < kCells; ++i)
        for (std::size_t j = i + 1; j < kCells; ++j) {
            if (reading.digits[i] == 0 || reading.digits[i] != reading.digits[j] || !Peers(i, j)) continue;
            const bool iRight = answer(i) == reading.digits[i], jRight = answer(j) == reading.digits[j];
            const float least = std::min(reading.confidence[i], reading.confidence[j]);
            for (const std::size_t cell : {i, j}) {
                const bool right = cell == i ? iRight : jRight, otherRight = cell == i ? jRight : iRight;
                const bool doubted = right != otherRight ? !right : reading.confidence[cell] <= least;
                if (doubted) lowered[cell] = std::min(lowered[cell], kSure / 2);
            }
        }
    reading.confidence = lowered;
}

}  // namespace

void Reconsider(Reading& reading, const std::array<cv::Mat, kCells>& glyphs,
                const std::array<DigitClassifier::Opinion, kCells>& opinions) {
    std::array<cv::Mat, kCells> shapes;
    std::array<bool, kCells> sure{};
    for (std::size_t i = 0; i < kCells; ++i) {
        if (glyphs[i].empty() || reading.digits[i] == 0) continue;
        shapes[i] = ShapeOf(glyphs[i]);
        sure[i] = reading.confidence[i] >= kSure;
    }
    // The picture's own samples: sure glyphs, but not a sure digit repeated
    // beside another, since one of the two is wrong.
    std::array<bool, kCells> sample = sure;
    for (std::size_t i = 0; i < kCells; ++i)
        for (std::size_t j = 0; j < kCells; ++j)
            if (sure[i] && sure[j] && reading.digits[i] == reading.digits[j] && Peers(i, j))
                sample[i] = false;
    puzzle::Board board{};
    for (std::size_t i = 0; i < kCells; ++i)
        if (sample[i]) board[i % kSide][i / kSide] = reading.digits[i];
    // Where the sure digits leave one answer, it says what each cell holds.
    // A digit the user typed wrong is in the picture all the same: the
    // answer only decides among what the glyph may be.
    const std::optional<puzzle::Board> sureAnswer = puzzle::OnlySolution(board);

    const Reading classified = reading;
    std::vector<Doubt> doubts;
    for (std::size_t i = 0; i < kCells; ++i) {
        if (shapes[i].empty()) continue;
        // How like the glyph is to each digit's nearest sample of its size.
        Scores like;
        like.fill(kNoSample);
        bool sized = false;
        for (std::size_t j = 0; j < kCells; ++j) {
            if (j == i || !sample[j]) continue;
            const double ratio = double(glyphs[i].rows) / glyphs[j].rows;
            if (ratio * kSameSize < 1 || ratio > kSameSize) continue;
            sized = true;
            float& best = like[classified.digits[j]];
            best = std::max(best, float(shapes[i].dot(shapes[j])));
        }
        if (!sized) continue;
        auto leader = [&](int except) {
            int best = 0;
            for (int d = 1; d <= kSide; ++d)
                if (d != except && like[std::size_t(d)] > kNoSample &&
                    (best == 0 || like[std::size_t(d)] > like[std::size_t(best)]))
                    best = d;
            return best;
        };
        const int own = classified.digits[i];
        if (sure[i]) {
            const int other = leader(own);
            if (other != 0 && like[std::size_t(other)] >= kSame &&
                like[std::size_t(other)] - like[std::size_t(own)] >= kUnlike)
                reading.confidence[i] = std::min(reading.confidence[i], kSure / 2);
            continue;
        }
        // A digit a sure peer holds is no choice for this cell.
        std::array<bool, kSide + 1> out{};
        for (std::size_t j = 0; j < kCells; ++j)
            if (sample[j] && Peers(i, j)) out[classified.digits[j]] = true;
        const int best = leader(0);
        // The glyph is most like a digit its row, column or box has already:
        // what it shows may be a repeat, a digit the user typed wrong, which
        // the reading must keep.
        if (best != 0 && out[std::size_t(best)] && like[std::size_t(best)] >= kAlike) continue;
        // One of the classifier's descriptions is sure of the digit, and the
        // picture's own digits say it too.
        if (opinions[i].oneSided && best == own && like[std::size_t(own)] >= kAlike &&
            !out[std::size_t(own)]) {
            Settle(reading, i, own);
            board[i % kSide][i / kSide] = own;
            continue;
        }
        const std::array<int, kSide> ranked = Ranked(opinions[i].nearest);
        if (out[std::size_t(ranked[0])]) continue;
        std::vector<int> choices;
        for (const int d : ranked)
            if (!out[std::size_t(d)] && choices.size() < 2) choices.push_back(d);
        auto choice = [&](int d) { return std::find(choices.begin(), choices.end(), d) != choices.end(); };
        // Ahead of every other digit that has samples and may stand here.
        auto ahead = [&](int d) {
            for (int e = 1; e <= kSide; ++e)
                if (e != d && !out[std::size_t(e)] && like[std::size_t(e)] > kNoSample &&
                    like[std::size_t(d)] - like[std::size_t(e)] < kAhead)
                    return false;
            return true;
        };
        // The picture's own face: a digit with no sample says nothing, so
        // both of the classifier's choices must have samples to be told
        // apart by them.
        const bool comparable = std::all_of(choices.begin(), choices.end(),
                                            [&](int d) { return like[std::size_t(d)] > kNoSample; });
        if (best != 0 && !out[std::size_t(best)] && like[std::size_t(best)] >= kAlike && ahead(best) &&
            choice(best) && comparable) {
            Settle(reading, i, best);
            board[i % kSide][i / kSide] = best;
            continue;
        }
        // What the puzzle's answer may make of it: one of the choices, where
        // the glyph is like the picture's digits (a blot or a ring is like
        // none) and the face does not clearly say it is another.
        Doubt doubt{i, {}};
        for (const int d : choices) {
            const bool digitLike = like[std::size_t(d)] > kNoSample ? like[std::size_t(d)] >= kDigitLike
                                                                    : like[std::size_t(best)] >= kDigitLike;
            const int rival = leader(d);
            const bool contradicted = rival != 0 && like[std::size_t(rival)] >= kAlike &&
                                      like[std::size_t(rival)] - like[std::size_t(d)] >= kAhead;
            if (digitLike && !contradicted) doubt.fits.push_back(d);
        }
        doubts.push_back(doubt);
    }
    // Without an answer from the sure digits alone, the board as read, the
    // doubted glyphs included, may be a puzzle with one answer: a misread
    // digit seldom leaves one.
    std::optional<puzzle::Board> solution = sureAnswer;
    if (!solution) {
        for (const Doubt& doubt : doubts)
            board[doubt.cell % kSide][doubt.cell / kSide] = reading.digits[doubt.cell];
        solution = puzzle::OnlySolution(board);
    }
    if (solution)
        for (const Doubt& doubt : doubts) {
            const int answer = (*solution)[doubt.cell % kSide][doubt.cell / kSide];
            if (std::find(doubt.fits.begin(), doubt.fits.end(), answer) != doubt.fits.end())
                Settle(reading, doubt.cell, answer);
        }
    FlagRepeats(reading, solution);
}

}  // namespace picture
