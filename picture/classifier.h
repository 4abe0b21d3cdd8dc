#pragma once

#include <opencv2/core.hpp>

#include <array>
#include <cstdint>
#include <utility>

#include "grid.h"

namespace picture {

// Samples as the build makes them: each a digit (1..9) followed by its
// kFeatureLength feature values.
struct Samples {
    const std::uint8_t* data = nullptr;
    int count = 0;
    static constexpr int kRecord = 1 + kFeatureLength;
};

// The samples rendered from the fonts at build time.
Samples BuiltInSamples();

// Nearest neighbours among the samples of printed digits, once by their
// pixels and once by their strokes' directions, searched through them all.
class DigitClassifier {
public:
    explicit DigitClassifier(const Samples& samples);

    // How far each digit's nearest sample is from a glyph, in each
    // description: squared distances over the features scaled to 0..1,
    // indexed by the digit (0 unused). A ranking of all nine digits where
    // the reading gives only one.
    struct Distances {
        std::array<float, kSide + 1> pixels{}, strokes{};
    };

    // What the classifier makes of a glyph, from one look at every sample.
    struct Opinion {
        // The digit the glyph is most like, and how sure that is: how much
        // nearer its samples are than those of any other digit, lowered
        // when even the nearest is far. Each description reads the glyph,
        // and where the two differ the reading is unsure.
        std::pair<int, float> reading;
        // Each description's own reading, as `reading` weighs them.
        std::pair<int, float> pixels, strokes;
        Distances nearest;
        // The two differ, but one is sure where the other hardly reads the
        // glyph at all: the reading is doubted all the same, and the
        // picture's own digits may confirm it.
        bool oneSided = false;
    };
    Opinion Consider(const cv::Mat& glyph) const;

private:
    // The samples' two descriptions, each a row a sample, where the build
    // put them.
    Samples samples_;
    cv::Mat pixels_, strokes_;
};

}  // namespace picture
