// The puzzle's pool over real templates: what it makes before play, reuse of free copies, growth on demand, and
// which pool is in use.
#include "ContentFixture.h"
#include "game/puzzle/board/ObjectPooler.h"
#include "game/puzzle/pieces/Item.h"

#include "engine/scene/Runtime.h"

using engine::Entity;
using engine::Runtime;

namespace {

class ObjectPoolerTest : public ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        // Spark is listed twice (2 and 3 copies, fixed); Cone is tagged in Blocks/ and may grow; Arrow carries no tag.
        Write("Settings/PoolSettings.yaml", R"(type: PoolerScriptable
itemsToPool:
  - {objectToPool: Prefabs/Spark, poolName: Effects, amountToPool: 2, shouldExpand: false}
  - {objectToPool: Prefabs/Spark, poolName: Effects, amountToPool: 3, shouldExpand: false}
)");
        Write("Prefabs/Spark.yaml", "name: Spark\n");
        Write("Prefabs/Arrow.yaml", "name: Arrow\n");
        Write("Blocks/Cone.yaml",
              "name: Cone\nscale: [2, 2, 1]\nPoolBehaviour: {poolName: Pieces, amountToPool: 2}\nItem: {}\n");
        Write("Blocks/Wheel.yaml",
              "name: Wheel\nscale: [3, 3, 1]\n"
              "PoolBehaviour: {poolName: Pieces, amountToPool: 1, parentPath: Board}\n");
        BuildAndMount();
    }
    ObjectPooler* MakePool(const char* name) {
        auto* pool = runtime.CreateEntity(name)->AddComponent<ObjectPooler>();
        runtime.Frame(0.02f);  // Start makes the copies
        return pool;
    }
    int Copies(ObjectPooler* pool, const std::string& name) {
        int n = 0;
        for (const auto& copy : pool->pooledObjects) n += copy && copy->itemName == name;
        return n;
    }
    Runtime runtime;
};

TEST_F(ObjectPoolerTest, MakesNamedCopiesAndReusesFreeOnes) {
    Entity* board = runtime.CreateEntity("Board");
    ObjectPooler* pool = MakePool("Puzzle");
    EXPECT_EQ(ObjectPooler::Instance.Get(), pool);
    // An entry named twice is topped up to the larger amount; untagged templates are not pooled.
    EXPECT_EQ(Copies(pool, "Spark"), 3);
    EXPECT_EQ(Copies(pool, "Cone"), 2);
    EXPECT_EQ(Copies(pool, "Arrow"), 0);
    for (const auto& copy : pool->pooledObjects) {
        EXPECT_FALSE(copy->GetEntity().ActiveSelf());
        EXPECT_EQ(copy->GetEntity().Name(), copy->itemName);
    }
    EXPECT_EQ(runtime.Find("Puzzle/Pieces")->ChildCount(), 2u);
    // A copy tagged with a parent path lives there, with its template's scale.
    Entity* wheel = pool->GetPooledObject("Wheel");
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->Parent(), board);
    EXPECT_EQ(wheel->LocalScale(), glm::vec3(3, 3, 1));

    Entity* first = pool->GetPooledObject("Cone");
    Entity* second = pool->GetPooledObject("Cone");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first->ActiveSelf());
    // Both in use: an expandable entry grows by one copy.
    Entity* third = pool->GetPooledObject("Cone");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(Copies(pool, "Cone"), 3);
    EXPECT_EQ(third->LocalScale(), glm::vec3(2, 2, 1));
    // A copy given back is handed out again before any new one is made.
    pool->PutBack(second);
    EXPECT_FALSE(second->ActiveSelf());
    EXPECT_EQ(pool->GetPooledObject("Cone"), second);
    EXPECT_EQ(Copies(pool, "Cone"), 3);
    // A copy that its piece marks as not poolable is never handed out again.
    pool->PutBack(first);
    first->GetComponent<Item>()->canBePooled = false;
    Entity* next = pool->GetPooledObject("Cone");
    EXPECT_NE(next, first);
    EXPECT_EQ(Copies(pool, "Cone"), 4);

    // A fixed entry hands out what it has, then nothing; unknown names give nothing.
    for (int i = 0; i < 3; ++i) EXPECT_NE(pool->GetPooledObject("Spark"), nullptr);
    EXPECT_EQ(pool->GetPooledObject("Spark"), nullptr);
    EXPECT_EQ(pool->GetPooledObject("Arrow"), nullptr);
    EXPECT_EQ(pool->GetPooledObject("Nothing"), nullptr);
}

TEST_F(ObjectPoolerTest, DestroyedCopiesAreDroppedAndTheLastEnabledPoolServes) {
    ObjectPooler* first = MakePool("Puzzle");
    Entity* cone = first->GetPooledObject("Cone", nullptr, false);
    ASSERT_NE(cone, nullptr);
    EXPECT_FALSE(cone->ActiveSelf());
    runtime.DestroyImmediate(cone);
    EXPECT_EQ(Copies(first, "Cone"), 1);
    EXPECT_NE(first->GetPooledObject("Cone"), nullptr);
    EXPECT_EQ(Copies(first, "Cone"), 1);

    ObjectPooler* second = MakePool("Puzzle2");
    EXPECT_EQ(ObjectPooler::Instance.Get(), second);
    Entity* fromSecond = ObjectPooler::Instance->GetPooledObject("Cone");
    ASSERT_NE(fromSecond, nullptr);
    // Requests go to the copies the pool in use made itself.
    bool own = false;
    for (const auto& copy : second->pooledObjects) own = own || &copy->GetEntity() == fromSecond;
    EXPECT_TRUE(own);
    runtime.DestroyImmediate(&second->GetEntity());
    EXPECT_EQ(ObjectPooler::Instance.Get(), nullptr);
}

}  // namespace
