#include "classifier.h"

#include <algorithm>

namespace picture {

namespace {

constexpr int kNeighbours = 7;
// Squared distance over the features scaled to 0..1 beyond which even the
// nearest sample is too unlike the glyph to trust the vote.
constexpr float kFar = 12.0f;

cv::Mat Row(const std::uint8_t* values) {
    cv::Mat row(1, kFeatureLength, CV_32F);
    for (int i = 0; i < kFeatureLength; ++i) row.at<float>(0, i) = values[i] / 255.0f;
    return row;
}

}  // namespace

DigitClassifier::DigitClassifier(const Samples& samples) : knn_(cv::ml::KNearest::create()) {
    cv::Mat features(0, kFeatureLength, CV_32F);
    cv::Mat digits(0, 1, CV_32F);
    for (int i = 0; i < samples.count; ++i) {
        const std::uint8_t* record = samples.data + std::size_t(i) * Samples::kRecord;
        features.push_back(Row(record + 1));
        digits.push_back(float(record[0]));
    }
    knn_->setDefaultK(kNeighbours);
    knn_->train(features, cv::ml::ROW_SAMPLE, digits);
}

std::pair<int, float> DigitClassifier::Classify(const cv::Mat& glyph) const {
    const auto feature = FeatureOf(glyph);
    cv::Mat result, neighbours, distances;
    knn_->findNearest(Row(feature.data()), kNeighbours, result, neighbours, distances);
    const int digit = static_cast<int>(result.at<float>(0, 0));
    // Sure when the nearest sample of another digit is much further off than
    // the nearest of this one.
    float same = 1e30f, other = 1e30f;
    for (int i = 0; i < kNeighbours; ++i) {
        float& nearest = static_cast<int>(neighbours.at<float>(0, i)) == digit ? same : other;
        nearest = std::min(nearest, distances.at<float>(0, i));
    }
    float sure = other >= 1e30f ? 1.0f : std::clamp(2.0f * (other - same) / other, 0.0f, 1.0f);
    if (same > kFar) sure *= kFar / same;
    return {digit, sure};
}

}  // namespace picture
