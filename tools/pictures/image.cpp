/*
 * Unpacks 24-bit colours and supplies the linear ramps and soft thresholds that the painters shade
 * with.
 */
#include "image.h"

#include <algorithm>

Color hex(uint32_t rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

Color Gradient::at(double t) const {
    // Needs at least one stop, in ascending order.
    if (t <= stops.front().first) return stops.front().second;
    for (size_t i = 1; i < stops.size(); ++i)
        if (t <= stops[i].first) {
            const double span = stops[i].first - stops[i - 1].first;
            return mix(stops[i - 1].second, stops[i].second, (t - stops[i - 1].first) / span);
        }
    return stops.back().second;
}

double clamp01(double v) { return std::min(1.0, std::max(0.0, v)); }

double smoothstep(double edge0, double edge1, double v) {
    // Reversed edges give a falling curve: from 14 to 0, v = 7 yields 0.5. Equal edges would
    // divide by zero.
    const double t = clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}
