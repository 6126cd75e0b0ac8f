#pragma once
// The drawing stations: offsets and levels of both ends, the end view's x stations and the
// plan's y stations. Entry numbers are the names the views use; unused entries stay 0.

#include <array>

namespace vantor {

struct Stations {
    double X0 = 10.0;   // road centre line in the cross section and the plan
    double Y0 = 10.0;   // level 0, bottom of the left footing
    double XE0 = 0.0;   // x origin of the end view
    std::array<double, 21> XL{};  // 1..7 left offsets; 10..15 end-view x (absolute)
    std::array<double, 21> XR{};  // 1..7 right offsets
    std::array<double, 26> YL{};  // 1..11 left levels; 14..19 plan y
    std::array<double, 26> YR{};  // 1..11 right levels
};

}  // namespace vantor
