/*
 * Snapshots the local poses from a transform up to, but not including, a stop transform, and later
 * walks the chain again to tell whether links or poses differ.
 */
#include "platform/physics/TransformChain.h"

#include "platform/core/Transform.h"

namespace hideout {

void TransformChain::Record(const Transform* from, const Transform* stop) {
    rest_.clear();
    count_ = 0;
    for (const Transform* t = from; t && t != stop; t = t->parent()) {
        const Link l{t, t->localPosition(), t->localRotation(), t->localScale()};
        if (count_++ == 0)
            first_ = l;
        else
            rest_.push_back(l);
    }
}

bool TransformChain::Matches(const Link& l, const Transform* t) const {
    return l.p.Equals(t->localPosition()) && l.r.Equals(t->localRotation()) && l.s.Equals(t->localScale());
}

TransformChain::Change TransformChain::Compare(const Transform* from, const Transform* stop) const {
    if (!from || from == stop) return count_ == 0 ? Change::None : Change::Structure;
    if (count_ == 0 || first_.t != from) return Change::Structure;
    Change change = Matches(first_, from) ? Change::None : Change::Pose;
    size_t i = 1;
    for (const Transform* t = from->parent(); t && t != stop; t = t->parent(), ++i) {
        if (i >= count_ || rest_[i - 1].t != t) return Change::Structure;
        // A changed pose does not end the walk, because a link further up may still differ by
        // address and Structure outranks Pose.
        if (change == Change::None && !Matches(rest_[i - 1], t)) change = Change::Pose;
    }
    // Catches a chain that got shorter: three links recorded and two walked leaves i at 2, so
    // Structure.
    return i == count_ ? change : Change::Structure;
}

} // namespace hideout
