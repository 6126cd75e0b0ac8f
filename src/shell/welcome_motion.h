#pragma once
// The welcome window's 25 ms animation: the prompt swinging sideways and the contact text
// changing colour, without any window.

#include <cstdint>
#include <random>

namespace vantor::shell {

struct Rgb {
    int red = 0, green = 0, blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

class PromptMotion {
public:
    static constexpr int kStartLeft = 6240;  // twips
    static constexpr int kStep = 25;
    static constexpr int kTurnLeftAbove = 6230;
    static constexpr int kTurnRightAtOrBelow = 5000;

    int left() const { return left_; }
    bool movingRight() const { return movingRight_; }
    void step();

private:
    int left_ = kStartLeft;
    bool movingRight_ = true;
};

// Rounds to the nearest whole number, ties to even.
int roundHalfToEven(double value);
// A colour channel from a fraction in [0, 1): fraction × 255, rounded ties to even.
int colourChannel(double fraction);

class ContactColours {
public:
    // Reseeds from the clock reading, then draws red, green and blue in that order.
    Rgb next(double secondsSinceMidnight);

private:
    double fraction();
    std::mt19937_64 generator_;
};

}  // namespace vantor::shell
