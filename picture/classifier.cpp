#include "classifier.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <numeric>
#include <vector>

namespace picture {

namespace {

constexpr int kNeighbours = 7;
constexpr int kLooked = 31;
// Squared distances between the features' bytes beyond which even the
// nearest sample is too unlike the glyph to trust the vote: 12 and 2.5 over
// the features scaled to 0..1.
constexpr float kByteScale = 255.0f * 255.0f;
constexpr float kFarInPixels = 12.0f * kByteScale;
constexpr float kFarInStrokes = 2.5f * kByteScale;
// The lead at which two readings that agree are just sure. Over other
// programs' windows, pages, prints and photos, readings that agreed with a
// lead above it were right, and below it a few were not.
constexpr float kSureWhereAgreed = 0.45f;

// The lead of one description's reading over the other's, where they differ,
// from which the reading is one-sided. Over other programs' windows, pages,
// prints and photos, the surer of two that differed by this much was right
// every time (22 glyphs), and wrong only with leads under 0.36; but a
// speck of a dim room's noise is as sure a 1 by its pixels.
constexpr float kLeadOverOther = 0.5f;

// One description of every sample, a row each, read where the build put the
// samples: a copy would stay with the program for as long as it runs.
cv::Mat Rows(const Samples& samples, int from, int length) {
    return {samples.count, length, CV_8U, const_cast<std::uint8_t*>(samples.data) + 1 + from,
            std::size_t(Samples::kRecord)};
}

// The squared distance of a feature to every sample, the samples measured in
// parts side by side: OpenCV measures between bytes a value at a time.
cv::Mat DistancesTo(const cv::Mat& feature, const cv::Mat& rows) {
    constexpr int kParts = 8;
    cv::Mat distances(1, rows.rows, CV_32S);
    cv::parallel_for_(cv::Range(0, kParts), [&](const cv::Range& parts) {
        for (int part = parts.start; part < parts.end; ++part) {
            const int from = rows.rows * part / kParts, to = rows.rows * (part + 1) / kParts;
            if (from == to) continue;
            cv::Mat some = distances.colRange(from, to);
            cv::batchDistance(feature, rows.rowRange(from, to), some, CV_32S, cv::noArray(), cv::NORM_L2SQR);
        }
    });
    return distances;
}

int DigitOf(const Samples& samples, int sample) {
    return samples.data[std::size_t(sample) * Samples::kRecord];
}

// One description's reading of a feature, and each digit's nearest sample
// in it.
struct Look {
    std::pair<int, float> reading;
    std::array<float, kSide + 1> nearest;
};

Look Nearest(const Samples& samples, const cv::Mat& rows, const cv::Mat& feature, float far) {
    const cv::Mat distances = DistancesTo(feature, rows);
    const int* distance = distances.ptr<int>(0);
    Look look;
    look.nearest.fill(1e30f);
    for (int i = 0; i < rows.rows; ++i) {
        float& digit = look.nearest[std::size_t(DigitOf(samples, i))];
        digit = std::min(digit, float(distance[i]) / kByteScale);
    }
    // The nearest first; of samples as near, the later.
    std::vector<int> nearest(std::size_t(rows.rows));
    std::iota(nearest.begin(), nearest.end(), 0);
    const auto looked = nearest.begin() + std::min(kLooked, rows.rows);
    std::partial_sort(nearest.begin(), looked, nearest.end(), [distance](int a, int b) {
        return distance[a] != distance[b] ? distance[a] < distance[b] : a > b;
    });
    nearest.erase(looked, nearest.end());
    // The vote of the nearest few, the nearest breaking a tie.
    std::array<int, kSide + 1> votes{};
    for (std::size_t i = 0; i < std::min(nearest.size(), std::size_t(kNeighbours)); ++i)
        ++votes[std::size_t(DigitOf(samples, nearest[i]))];
    int digit = DigitOf(samples, nearest.front());
    for (int d = 1; d <= kSide; ++d)
        if (votes[std::size_t(d)] > votes[std::size_t(digit)]) digit = d;
    // Sure when the nearest sample of another digit is much further off than
    // the nearest of this one; the further neighbours are looked at only to
    // find the other digit.
    int same = INT_MAX, other = INT_MAX;
    for (const int sample : nearest) {
        int& near = DigitOf(samples, sample) == digit ? same : other;
        near = std::min(near, distance[sample]);
    }
    float sure = other == INT_MAX ? 1.0f : std::clamp(2.0f * float(other - same) / float(other), 0.0f, 1.0f);
    if (float(same) > far) sure *= far / float(same);
    look.reading = {digit, sure};
    return look;
}

}  // namespace

DigitClassifier::DigitClassifier(const Samples& samples)
    : samples_(samples),
      pixels_(Rows(samples, 0, kPixelLength)),
      strokes_(Rows(samples, kPixelLength, kHogLength)) {}

DigitClassifier::Opinion DigitClassifier::Consider(const cv::Mat& glyph) const {
    auto feature = FeatureOf(glyph);
    const cv::Mat ownPixels(1, kPixelLength, CV_8U, feature.data());
    const cv::Mat ownStrokes(1, kHogLength, CV_8U, feature.data() + kPixelLength);
    const Look pixels = Nearest(samples_, pixels_, ownPixels, kFarInPixels);
    const Look strokes = Nearest(samples_, strokes_, ownStrokes, kFarInStrokes);
    Opinion opinion{{}, pixels.reading, strokes.reading, {pixels.nearest, strokes.nearest}};
    // Where the two agree, the surer stands, and two readings that agree are
    // sure with less of a lead; where they differ, the surer digit is taken
    // and the cell is flagged.
    if (opinion.pixels.first == opinion.strokes.first) {
        opinion.reading = {opinion.pixels.first,
                           std::min(1.0f, std::max(opinion.pixels.second, opinion.strokes.second) * kSure /
                                              kSureWhereAgreed)};
    } else {
        const auto& surer =
            opinion.pixels.second >= opinion.strokes.second ? opinion.pixels : opinion.strokes;
        opinion.reading = {surer.first, std::min(surer.second, kSure / 2)};
        opinion.oneSided = std::abs(opinion.pixels.second - opinion.strokes.second) >= kLeadOverOther;
    }
    return opinion;
}

}  // namespace picture
