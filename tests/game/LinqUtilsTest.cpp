// Sequence utilities over board-like lists: snapshots, null-like elements, bounds and random draws.
#include "game/framework/LinqUtils.h"

#include "engine/core/TypeBuilder.h"
#include "engine/scene/Runtime.h"

#include <gtest/gtest.h>

#include <array>
#include <list>
#include <map>

using namespace engine;

namespace {

// The tests run the sequence helpers over vectors, arrays and lists, and compare results with
// short expected sequences. Piece is an empty component whose only use is to be created and
// destroyed in a runtime, giving the null checks real dead objects. Walk turns a lazy range into a
// vector by going through it once, which matters for ranges that draw random numbers on each pass.
// Tests of random order seed the generators first so that their results can be repeated.
class Piece : public Component {
    TILVARO_TYPE(Piece, Component)
};
TILVARO_DEFINE_TYPE(Piece)
void Piece::Describe(TypeBuilder<Piece>&) {}

template <typename Range>
std::vector<int> Walk(const Range& range) {
    std::vector<int> out;
    for (int v : range) out.push_back(v);
    return out;
}

TEST(LinqUtilsTest, ForEachYVisitsTheSnapshotWhileTheActionRemovesAndReturnsItsArgument) {
    std::vector<int> row{1, 2, 3, 4};
    std::vector<int> seen;
    // The action erases from the very list being visited. Iterating that list directly would skip
    // elements or use invalid iterators, so the helper must visit a copy, yet return the caller's
    // own list.
    std::vector<int>& back = LinqUtils::ForEachY(row, [&](int v) {
        seen.push_back(v);
        std::erase(row, v);
    });
    EXPECT_EQ(&back, &row);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(row.empty());
}

TEST(LinqUtilsTest, WhereNotNullAndAllNullSkipEmptySlotsAndDestroyedPieces) {
    Runtime runtime;
    Piece* a = runtime.CreateEntity("a")->AddComponent<Piece>();
    Piece* b = runtime.CreateEntity("b")->AddComponent<Piece>();
    Piece* c = runtime.CreateEntity("c")->AddComponent<Piece>();
    std::array<Piece*, 5> cells{a, nullptr, b, nullptr, c};
    std::vector<Ref<Piece>> refs{a, b, c};
    // The array and the refs keep their slots for b; only the piece itself is gone. The filters
    // must therefore test for destruction as well as for null.
    runtime.DestroyImmediate(&b->GetEntity());

    std::vector<Piece*> live;
    for (Piece* p : LinqUtils::WhereNotNull(cells)) live.push_back(p);
    EXPECT_EQ(live, (std::vector<Piece*>{a, c}));
    std::vector<Piece*> liveRefs;
    for (const Ref<Piece>& p : LinqUtils::WhereNotNull(refs)) liveRefs.push_back(p.Get());
    EXPECT_EQ(liveRefs, (std::vector<Piece*>{a, c}));

    EXPECT_FALSE(LinqUtils::AllNull(cells));
    EXPECT_TRUE(LinqUtils::AllNull(std::vector<Piece*>{nullptr, nullptr}));
    // An empty sequence counts as all null, as it has no live element to contradict it.
    EXPECT_TRUE(LinqUtils::AllNull(std::vector<Piece*>{}));
    runtime.DestroyImmediate(&a->GetEntity());
    runtime.DestroyImmediate(&c->GetEntity());
    EXPECT_TRUE(LinqUtils::AllNull(refs));
}

TEST(LinqUtilsTest, IndexLookupsAnswerAtTheEdges) {
    const std::list<int> three{10, 20, 30};  // walked, not indexed
    struct Case {
        int index;
        bool inside;
        int element;
    };
    // The list has three elements, so 0 and 2 are the edges inside and -1 and 3 the first indexes
    // outside. The fallback -7 is not in the list and cannot be mistaken for an element.
    for (Case c : {Case{-1, false, -7}, Case{0, true, 10}, Case{2, true, 30}, Case{3, false, -7}}) {
        EXPECT_EQ(LinqUtils::InsideBounds(three, c.index), c.inside) << c.index;
        if (c.index >= 0) EXPECT_EQ(LinqUtils::TryGetElement(three, c.index, -7), c.element) << c.index;
        std::vector<int> list(three.begin(), three.end());
        EXPECT_EQ(LinqUtils::ElementAtOrDefault(list, c.index, -7), c.element) << c.index;
    }
    EXPECT_FALSE(LinqUtils::InsideBounds(std::vector<int>{}, 0));
    std::vector<int> list;
    EXPECT_EQ(LinqUtils::Addd(list, 5), 5);
    EXPECT_EQ(list, std::vector<int>{5});
}

TEST(LinqUtilsTest, NextRandomDrawsUniformlyAndGivesTheEmptyValueForNothing) {
    Random random(42);
    EXPECT_EQ(LinqUtils::NextRandom(std::vector<int>{7}, random), 7);
    EXPECT_EQ(LinqUtils::NextRandom(std::vector<Piece*>{}, random), nullptr);
    std::map<int, int> counts;
    for (int i = 0; i < 4000; ++i) ++counts[LinqUtils::NextRandom(std::list<int>{1, 2}, random)];
    // 4000 even draws give about 2000 of each value with a standard deviation near 32, so a margin
    // of 150 is wide for a fair draw but still catches a clear bias.
    EXPECT_NEAR(counts[1], 2000, 150);
    EXPECT_NEAR(counts[2], 2000, 150);
}

TEST(LinqUtilsTest, RandomizeRedrawsOnEveryWalkAndFollowsTheSeed) {
    std::vector<int> source(12);
    for (int i = 0; i < 12; ++i) source[i] = i;
    Random::SeedAll(5);
    auto order = LinqUtils::Randomize(source);
    // Randomize keeps no order of its own: each walk draws again, so a caller that needs one
    // stable order must copy it out once, as Walk does.
    std::vector<int> first = Walk(order), second = Walk(order);
    EXPECT_NE(first, second);
    EXPECT_NE(first, source);
    for (const auto& walk : {first, second}) EXPECT_TRUE(std::is_permutation(walk.begin(), walk.end(), source.begin()));

    // The same seed must give the first walk again, which holds only if no other draw comes
    // between seeding and walking.
    Random::SeedAll(5);
    EXPECT_EQ(Walk(LinqUtils::Randomize(source)), first);

    auto drawn = Walk(LinqUtils::SelectRandom(source));
    EXPECT_TRUE(std::is_permutation(drawn.begin(), drawn.end(), source.begin()));
    EXPECT_TRUE(Walk(LinqUtils::Randomize(std::vector<int>{})).empty());
}

TEST(LinqUtilsTest, DistinctByKeepsTheFirstOfEachKeyInOrder) {
    // Keys 1 and 2 come twice. Their later entries 'c' and 'e' are dropped, and the kept ones stay
    // in source order.
    std::vector<std::pair<int, char>> pieces{{1, 'a'}, {2, 'b'}, {1, 'c'}, {3, 'd'}, {2, 'e'}};
    auto distinct = LinqUtils::DistinctBy(pieces, [](const auto& p) { return p.first; });
    EXPECT_EQ(distinct, (std::vector<std::pair<int, char>>{{1, 'a'}, {2, 'b'}, {3, 'd'}}));
}

}  // namespace
