#pragma once
#include <any>
#include <climits>

#include "colorpicker/angles/AngleDouble.h"
#include "colorpicker/angles/AngleFloat.h"
#include "colorpicker/angles/AngleInt.h"

namespace hideout {

// CompareTo against a boxed value: an angle of any of the three types, else INT_MAX.
template <AngleType L>
int CompareToAny(const L& self, const std::any& other) {
    if (const auto* d = std::any_cast<AngleDouble>(&other)) return AngleCompare(self, *d);
    if (const auto* f = std::any_cast<AngleFloat>(&other)) return AngleCompare(self, *f);
    if (const auto* i = std::any_cast<AngleInt>(&other)) return AngleCompare(self, *i);
    return INT_MAX;
}

template <AngleType L>
bool EqualsAny(const L& self, const std::any& other) {
    const auto* same = std::any_cast<L>(&other);
    return same && self.Equals(*same);
}

} // namespace hideout
