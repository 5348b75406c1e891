// The nearest-choice rule of every search for a patch, piece, home or target: a bound of 100,
// and a candidate wins only when strictly nearer than the best so far, so the first of equally
// near candidates in list order wins and nothing 100 or more away is chosen.
#pragma once

namespace game {

template <class T>
struct NearestChoice {
    static constexpr float kBound = 100;
    T* chosen = nullptr;
    float distance = kBound;
    int index = -1;  // what the caller passed with the chosen candidate

    void Offer(T* candidate, float d, int candidateIndex = -1) {
        if (d < distance) {
            distance = d;
            chosen = candidate;
            index = candidateIndex;
        }
    }
};

}  // namespace game
