#include "shell/welcome_motion.h"

#include <bit>
#include <cfenv>
#include <cmath>

namespace vantor::shell {

void PromptMotion::step() {
    left_ += movingRight_ ? kStep : -kStep;
    if (left_ > kTurnLeftAbove) movingRight_ = false;
    if (left_ <= kTurnRightAtOrBelow) movingRight_ = true;
}

int roundHalfToEven(double value) {
    // nearbyint follows the current rounding mode, which is to-nearest-even unless changed.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(value);
    std::fesetround(saved);
    return static_cast<int>(r);
}

int colourChannel(double fraction) { return roundHalfToEven(fraction * 255.0); }

double ContactColours::fraction() {
    // 53 random bits: a double in [0, 1), never 1.
    return static_cast<double>(generator_() >> 11) * 0x1.0p-53;
}

Rgb ContactColours::next(double secondsSinceMidnight) {
    generator_.seed(std::bit_cast<std::uint64_t>(secondsSinceMidnight));
    const int red = colourChannel(fraction());
    const int green = colourChannel(fraction());
    const int blue = colourChannel(fraction());
    return {red, green, blue};
}

}  // namespace vantor::shell
