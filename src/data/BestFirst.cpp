/*
 * Computes the order in which a best-first list is shown. It walks the names in score order, or
 * with avoidCommon in demoted-score order. A name enters the head only when its sound is new and
 * neither of its characters already fills its quota among the recent picks. Refused names wait and
 * follow the head, and names past the point where the head filled keep their order.
 */
#include "BestFirst.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <deque>
#include <numeric>

namespace orv {

std::vector<size_t> varietyOrder(size_t count, const std::function<VarietyKey(size_t)> &given,
                                 bool avoidCommon)
{
    // Avoiding common names: the pool in the order of its demoted scores
    // (stable, so equal keys keep the list's order), varied from there.
    std::vector<size_t> pool;
    std::vector<VarietyKey> keys;
    if (avoidCommon) {
        keys.reserve(count);
        for (size_t i = 0; i < count; ++i)
            keys.push_back(given(i));
        pool.resize(count);
        std::iota(pool.begin(), pool.end(), size_t(0));
        std::stable_sort(pool.begin(), pool.end(), [&keys](size_t a, size_t b) {
            return keys[a].score - avoidCommonDemotion(keys[a].commonness)
                > keys[b].score - avoidCommonDemotion(keys[b].commonness);
        });
    }
    // at maps a walk position to a list index. key reads the precomputed keys under avoidCommon,
    // and otherwise asks given directly.
    const auto at = [&](size_t i) { return avoidCommon ? pool[i] : i; };
    const auto key = [&](size_t i) { return avoidCommon ? keys[pool[i]] : given(i); };
    std::vector<size_t> order;
    order.reserve(count);
    std::vector<size_t> waiting; // held back from the head, in their order
    QSet<QString> sounds;
    std::deque<VarietyKey> window; // the last picks, at most VarietyWindow - 1
    QHash<char32_t, int> inWindow;
    // 0 marks a missing second character and is never counted.
    const auto tooMany = [&inWindow](char32_t c) { return c != 0 && inWindow.value(c) >= VarietyPerWindow; };
    size_t i = 0;
    // The walk stops once the head holds VarietyHead names; i is then the first name not examined.
    for (; i < count && order.size() < size_t(VarietyHead); ++i) {
        const VarietyKey k = key(i);
        if (sounds.contains(k.sound) || tooMany(k.first) || tooMany(k.second)) {
            waiting.push_back(at(i));
            continue;
        }
        sounds.insert(k.sound);
        order.push_back(at(i));
        window.push_back(k);
        for (char32_t c : {k.first, k.second})
            if (c != 0)
                ++inWindow[c];
        // The window keeps at most VarietyWindow - 1 picks, so together with a new name any
        // VarietyWindow names in a row hold a character at most VarietyPerWindow times. With 20
        // and 3, a character in 3 of the last 19 picks blocks a fourth.
        if (window.size() >= size_t(VarietyWindow)) {
            for (char32_t c : {window.front().first, window.front().second})
                if (c != 0)
                    --inWindow[c];
            window.pop_front();
        }
    }
    // Held-back names come right after the head, then the unexamined rest in their own order.
    order.insert(order.end(), waiting.begin(), waiting.end());
    for (; i < count; ++i)
        order.push_back(at(i));
    return order;
}

} // namespace orv
