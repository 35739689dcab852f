#pragma once
// Sequence operations the puzzle uses on rows, columns and areas of the board: act on every element of a snapshot,
// drop empty slots and destroyed pieces, pick and shuffle at random, and look up by index. Stateless; every
// operation takes the sequence first and works on any element type. Random draws come from the engine's seedable
// rules generator unless another is given, so a seeded run shuffles the same way every time.
#include "engine/core/Handle.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <ranges>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

// A sequence made afresh each time it is walked: every begin() builds a new list of elements.
template <typename T>
class RedrawnSequence {
public:
    using Maker = std::function<std::vector<T>()>;
    explicit RedrawnSequence(Maker make) : make_(std::move(make)) {}

    class Iterator {
    public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        explicit Iterator(std::shared_ptr<const std::vector<T>> items) : items_(std::move(items)) {}
        const T& operator*() const { return (*items_)[at_]; }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++at_;
            return before;
        }
        bool operator==(std::default_sentinel_t) const { return !items_ || at_ >= items_->size(); }

    private:
        std::shared_ptr<const std::vector<T>> items_;
        size_t at_ = 0;
    };

    Iterator begin() const { return Iterator(std::make_shared<const std::vector<T>>(make_())); }
    std::default_sentinel_t end() const { return {}; }

private:
    Maker make_;
};

class LinqUtils {
public:
    // Null-like: a null pointer, an engine object already destroyed, or an empty Ref.
    template <typename T>
    static bool IsNullLike(const T& element) {
        if constexpr (std::is_pointer_v<T>) {
            if (element == nullptr) return true;
            if constexpr (std::is_base_of_v<engine::Trackable, std::remove_cv_t<std::remove_pointer_t<T>>>) {
                return !element->IsAlive();
            }
            return false;
        } else if constexpr (requires { static_cast<bool>(element); }) {
            return !static_cast<bool>(element);
        } else {
            return false;
        }
    }

    // Applies `action` to each element of a copy taken now, so an action that removes elements from the sequence
    // still visits all of them. Returns the sequence it was given.
    template <typename Seq, typename Action>
    static Seq ForEachY(Seq&& seq, Action action) {
        std::vector<std::ranges::range_value_t<Seq>> copy(std::ranges::begin(seq), std::ranges::end(seq));
        for (auto& element : copy) action(element);
        return std::forward<Seq>(seq);
    }

    // The elements that are not null-like, in order, filtered as they are walked.
    template <typename Seq>
    static auto WhereNotNull(Seq&& seq) {
        return std::views::all(std::forward<Seq>(seq)) |
               std::views::filter([](const auto& element) { return !IsNullLike(element); });
    }

    template <typename Seq>
    static bool AllNull(const Seq& seq) {
        return std::ranges::all_of(seq, [](const auto& element) { return IsNullLike(element); });
    }

    template <typename Seq>
    static bool InsideBounds(const Seq& seq, int index) {
        return index >= 0 && index < Count(seq);
    }

    // The element at `index`, or `ifnull` when the sequence is not that long. Indexes are 0 and up.
    template <typename Seq, typename T>
    static T TryGetElement(const Seq& seq, int index, T ifnull) {
        std::vector<std::ranges::range_value_t<Seq>> copy(std::ranges::begin(seq), std::ranges::end(seq));
        if (index >= 0 && static_cast<size_t>(index) < copy.size()) return copy[static_cast<size_t>(index)];
        return ifnull;
    }

    template <typename T, typename D>
    static T ElementAtOrDefault(const std::vector<T>& list, int index, D fallback) {
        if (index < 0 || static_cast<size_t>(index) >= list.size()) return fallback;
        return list[static_cast<size_t>(index)];
    }

    template <typename T, typename U>
    static T& Addd(std::vector<T>& list, U&& newItem) {
        list.push_back(std::forward<U>(newItem));
        return list.back();
    }

    // One element drawn uniformly; the empty value for an empty sequence, which draws nothing.
    template <typename Seq>
    static std::ranges::range_value_t<Seq> NextRandom(const Seq& source,
                                                      engine::Random& random = engine::Random::Rules()) {
        int n = Count(source);
        if (n == 0) return {};
        auto it = std::ranges::begin(source);
        std::advance(it, random.Range(0, n));
        return *it;
    }

    // The elements in a random order, by a stable sort on a key drawn per element. Each walk draws new keys from
    // one generator made for this call.
    template <typename Seq>
    static RedrawnSequence<std::ranges::range_value_t<Seq>> Randomize(const Seq& source) {
        using T = std::ranges::range_value_t<Seq>;
        auto items = std::make_shared<std::vector<T>>(std::ranges::begin(source), std::ranges::end(source));
        auto random = std::make_shared<engine::Random>(engine::Random::Rules().Next());
        return RedrawnSequence<T>([items, random] {
            std::vector<std::pair<uint32_t, size_t>> keys;
            for (size_t i = 0; i < items->size(); ++i) keys.emplace_back(random->Next() >> 1, i);
            std::ranges::stable_sort(keys, {}, &std::pair<uint32_t, size_t>::first);
            std::vector<T> ordered;
            for (const auto& key : keys) ordered.push_back((*items)[key.second]);
            return ordered;
        });
    }

    // Every element once, in random order, by repeated NextRandom draws from a shrinking copy.
    template <typename Seq>
    static RedrawnSequence<std::ranges::range_value_t<Seq>> SelectRandom(const Seq& source) {
        using T = std::ranges::range_value_t<Seq>;
        auto items = std::make_shared<std::vector<T>>(std::ranges::begin(source), std::ranges::end(source));
        return RedrawnSequence<T>([items] {
            std::vector<T> left = *items, drawn;
            while (!left.empty()) {
                size_t at = static_cast<size_t>(engine::Random::Rules().Range(0, static_cast<int>(left.size())));
                drawn.push_back(left[at]);
                left.erase(left.begin() + static_cast<std::ptrdiff_t>(at));
            }
            return drawn;
        });
    }

    // The elements whose key has not been seen before, in order.
    template <typename Seq, typename KeyOf>
    static auto DistinctBy(const Seq& source, KeyOf keyOf) {
        using T = std::ranges::range_value_t<Seq>;
        using Key = std::decay_t<std::invoke_result_t<KeyOf, const T&>>;
        std::unordered_set<Key> seen;
        std::vector<T> out;
        for (const auto& element : source) {
            if (seen.insert(keyOf(element)).second) out.push_back(element);
        }
        return out;
    }

private:
    template <typename Seq>
    static int Count(const Seq& seq) {
        return static_cast<int>(std::ranges::distance(std::ranges::begin(seq), std::ranges::end(seq)));
    }
};
