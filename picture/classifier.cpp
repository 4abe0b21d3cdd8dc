#include "classifier.h"

#include <algorithm>
#include <array>

namespace picture {

namespace {

constexpr int kNeighbours = 7;
constexpr int kLooked = 31;
// Squared distances over the features scaled to 0..1 beyond which even the
// nearest sample is too unlike the glyph to trust the vote.
constexpr float kFarInPixels = 12.0f;
constexpr float kFarInStrokes = 2.5f;
// The lead at which two readings that agree are just sure. Over other
// programs' windows, pages, prints and photos, readings that agreed with a
// lead above it were right, and below it a few were not.
constexpr float kSureWhereAgreed = 0.45f;

cv::Mat Rows(const std::uint8_t* values, int from, int length) {
    cv::Mat row(1, length, CV_32F);
    for (int i = 0; i < length; ++i) row.at<float>(0, i) = values[from + i] / 255.0f;
    return row;
}

cv::Ptr<cv::ml::KNearest> Trained(const Samples& samples, int from, int length) {
    cv::Mat features(0, length, CV_32F);
    cv::Mat digits(0, 1, CV_32F);
    for (int i = 0; i < samples.count; ++i) {
        const std::uint8_t* record = samples.data + std::size_t(i) * Samples::kRecord;
        features.push_back(Rows(record + 1, from, length));
        digits.push_back(float(record[0]));
    }
    cv::Ptr<cv::ml::KNearest> knn = cv::ml::KNearest::create();
    knn->setDefaultK(kNeighbours);
    knn->train(features, cv::ml::ROW_SAMPLE, digits);
    return knn;
}

std::pair<int, float> Nearest(const cv::ml::KNearest& knn, const cv::Mat& feature, float far) {
    cv::Mat result, neighbours, distances;
    knn.findNearest(feature, kLooked, result, neighbours, distances);
    // The vote of the nearest few, the nearest breaking a tie.
    std::array<int, kSide + 1> votes{};
    for (int i = 0; i < kNeighbours; ++i) ++votes[std::size_t(neighbours.at<float>(0, i))];
    int digit = static_cast<int>(neighbours.at<float>(0, 0));
    for (int d = 1; d <= kSide; ++d)
        if (votes[std::size_t(d)] > votes[std::size_t(digit)]) digit = d;
    // Sure when the nearest sample of another digit is much further off than
    // the nearest of this one; the further neighbours are looked at only to
    // find the other digit.
    float same = 1e30f, other = 1e30f;
    for (int i = 0; i < kLooked; ++i) {
        float& nearest = static_cast<int>(neighbours.at<float>(0, i)) == digit ? same : other;
        nearest = std::min(nearest, distances.at<float>(0, i));
    }
    float sure = other >= 1e30f ? 1.0f : std::clamp(2.0f * (other - same) / other, 0.0f, 1.0f);
    if (same > far) sure *= far / same;
    return {digit, sure};
}

}  // namespace

DigitClassifier::DigitClassifier(const Samples& samples)
    : pixels_(Trained(samples, 0, kPixelLength)), strokes_(Trained(samples, kPixelLength, kHogLength)) {}

DigitClassifier::Both DigitClassifier::ClassifyBoth(const cv::Mat& glyph) const {
    const auto feature = FeatureOf(glyph);
    return {Nearest(*pixels_, Rows(feature.data(), 0, kPixelLength), kFarInPixels),
            Nearest(*strokes_, Rows(feature.data(), kPixelLength, kHogLength), kFarInStrokes)};
}

std::pair<int, float> DigitClassifier::Classify(const cv::Mat& glyph) const {
    const auto [pixels, strokes] = ClassifyBoth(glyph);
    // Where the two agree, the surer stands, and two readings that agree are
    // sure with less of a lead; where they differ, the surer digit is taken
    // and the cell is flagged.
    if (pixels.first == strokes.first)
        return {pixels.first,
                std::min(1.0f, std::max(pixels.second, strokes.second) * kSure / kSureWhereAgreed)};
    const auto& surer = pixels.second >= strokes.second ? pixels : strokes;
    return {surer.first, std::min(surer.second, kSure / 2)};
}

DigitDistances NearestOfEachDigit(const Samples& samples, const cv::Mat& glyph) {
    const auto feature = FeatureOf(glyph);
    // Headers over the built-in records: nothing is copied.
    const cv::Mat records(samples.count, Samples::kRecord, CV_8U, const_cast<std::uint8_t*>(samples.data));
    auto nearest = [&](int from, int length) {
        const cv::Mat own(1, length, CV_8U, const_cast<std::uint8_t*>(feature.data() + from));
        cv::Mat distances;
        cv::batchDistance(own, records.colRange(1 + from, 1 + from + length), distances, CV_32S,
                          cv::noArray(), cv::NORM_L2SQR);
        std::array<float, kSide + 1> least;
        least.fill(1e30f);
        for (int i = 0; i < samples.count; ++i) {
            float& digit = least[std::size_t(records.at<std::uint8_t>(i, 0))];
            digit = std::min(digit, float(distances.at<int>(0, i)) / (255.0f * 255.0f));
        }
        return least;
    };
    return {nearest(0, kPixelLength), nearest(kPixelLength, kHogLength)};
}

}  // namespace picture
