#pragma once
// The puzzle board: three grids (cells, pieces, overlays) built from a level record, and the routines that keep a
// level going (group search every frame, a refill tick, a no-move watcher). One per level, in the puzzle object,
// created and destroyed with it; reached through Instance. Grid index = x + y * width, row 0 at the top; pieces
// fall toward larger y. A piece covering several cells is entered in each of them.
//
// Set-up, piece creation and grid queries are in Field.cpp; group search, falling and refill in FieldRefill.cpp;
// rows, columns and random picks in FieldArea.cpp; the bonus sweeps in FieldSweeps.cpp.
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Runtime.h"
#include "game/puzzle/board/Square.h"
#include "game/puzzle/level/WorldRect.h"
#include "game/puzzle/pieces/Item.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Template;
class Tween;
}  // namespace engine

class BonusItem;
class CameraHandler;
class Level;
class OverlapItem;
struct TargetSprite;

class Field : public engine::Component, public SquareGrid {
    TILVARO_TYPE(Field, engine::Component)

public:
    static inline engine::Static<Field*> Instance;
    static constexpr float kRefillPeriod = 0.1f;

    glm::ivec2 size{0, 0};
    std::vector<engine::Ref<Square>> squares;
    std::vector<Item*> items;
    std::vector<OverlapItem*> overlapItems;
    engine::Ref<engine::Entity> fieldPivot;
    const engine::Template* squarePrefab = nullptr;
    WorldRect worldRect;
    glm::vec2 sqSize{1, 1};
    std::vector<float> speedColumns;
    static constexpr glm::ivec2 around[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};  // left, right, up, down
    Level* level = nullptr;
    std::vector<TargetSprite> targets;
    engine::Ref<engine::Entity> camera0;
    bool ai = false;
    int noMatchConditionCount = 0;
    engine::RoutineHandle aiCoroutine;
    std::vector<engine::Ref<engine::Entity>> blockColumn;
    // The pieces on the board live under this object, whose mask hides them until they have fallen in from above
    // the board's top edge.
    engine::Ref<engine::Entity> piecesRoot;

    // The puzzle camera on camera0 (with the camera's code).
    CameraHandler* GetCameraHandler() const;

    Field();
    ~Field() override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void LoadLevel(Level* level);

    // Pieces.
    Item* CreateItem(const std::string& name, int index, glm::ivec2 pos, bool fall, int verticalIndex);
    Item* CreateItem(const std::string& prefabName, int index, glm::ivec2 pos) {
        return CreateItem(prefabName, index, pos, false, 0);
    }
    OverlapItem* CreateOverlapItem(Item* item, const std::string& prefabName, int hp);
    engine::Entity* GetPooledObject(const std::string& name);

    // Grid queries.
    int Width() const { return size.x; }
    int Height() const { return size.y; }
    Item* GetItem(int x, int y) const;
    Item* GetItem(glm::ivec2 p) const { return GetItem(p.x, p.y); }
    OverlapItem* GetOverlap(int x, int y) const;
    Square* GetSquare(glm::ivec2 p) const;
    Square* GetSquare(int x, int y, bool notNull) const;
    int GetIndex(const Item* item) const { return item->pos.x + size.x * item->pos.y; }
    glm::ivec2 GetPosition(int index) const { return {index % size.x, index / size.x}; }
    bool IsInsideField(glm::ivec2 p) const { return p.x >= 0 && p.y >= 0 && p.x < size.x && p.y < size.y; }
    glm::vec2 GetWorldPosition(glm::ivec2 p) const;
    glm::vec3 SetSquarePosition(int x, int y, glm::vec2 squareSize) const;
    WorldRect GetWorldRect() const;
    glm::vec2 GetCenter();
    std::vector<glm::ivec2> GetCrossVectors(glm::ivec2 p) const;
    std::vector<Item*> GetItemsCross(const Item* item) const;
    std::vector<Item*> GetItemsAround(int x, int y, int radius) const;
    bool IsBottom(glm::ivec2 p, glm::ivec2 itemSize) const;
    void DeleteItem(const Item* item);
    void FillItemsArray(Item* item, int x, int y, glm::ivec2 itemSize, bool destroyItems);
    // Every piece on the board, once each, in index order.
    std::vector<Item*> AllItems() const;
    bool IsColumnBlocked(int x) const;
    // Whether the grids agree with the pieces: every entry is an active piece covering that cell, entered in every
    // cell it covers, with its own index; every overlay sits on the cell it names. The first disagreement goes to
    // `why`.
    bool GridsAgree(std::string* why = nullptr) const;

    // Group search, falling and refill.
    void CheckMatches(int matchAmount);
    bool NoMatchCondition() const;
    void FallAndGenerateItems();
    void PrepareFallItems();
    void FallItems();
    std::vector<Item*> GenItems(bool fall);
    int GetBottomEmptySquare(int x) const;
    bool AI() const { return ai; }
    void SetAI(bool value);
    engine::Routine AIPlay(float wait);
    bool AnyPieceFalling() const;

    // Rows, columns and random picks.
    std::vector<Item*> GetRow(int row) const;
    std::vector<Item*> GetColumn(int col) const;
    std::vector<Item*> GetItemsHorizontalLineArray(const Item* item) const { return GetRow(item->pos.y); }
    std::vector<Item*> GetItemsHorizontalLineList(const Item* item) const;
    std::vector<Item*> GetItemsVerticalLineList(const Item* item) const;
    // Null when the span leaves the board.
    std::optional<std::vector<Item*>> GetItemsOnRow(int x, int y, int lenght) const;
    std::optional<std::vector<Item*>> GetItemsOnColumn(int x, int y, int lenght) const;
    std::vector<Item*> GetDoubleRocketLaunchHorizontal(glm::ivec2 p) const;
    std::vector<Item*> GetDoubleRocketLaunchVertical(glm::ivec2 p) const;
    std::vector<Item*> GetNearItems(glm::vec3 boxMin, glm::vec3 boxMax) const;
    std::vector<Item*> GetRandomItems(int count, bool simpleItem, bool notNear) const;

    // The sweeps of bonus pieces and their combinations.
    void DestroyAround(Item* item);
    void DestroyBombBomb(glm::ivec2 p, Item* item1, Item* item2, std::function<void()> callback, int itemAroundDestroy);
    void DestroyBombRocket(Item* item1, Item* item2, std::function<void()> callback);
    void DestroyBombRocket(Item* item1, Item* item2, std::function<void()> callback, float time);
    void DestroyRocketRocket(Item* item1, Item* item2, std::function<void()> callback);
    void DestroyPinWheel(BonusItem* pinWheelBonus, BonusItem* secondBonus, std::function<void()> callback);
    void PinwheelEffectFinish(std::function<void()> callback, std::vector<PieceRef> list2, int sc, Item* item,
                              Item* secondBonus);
    void DestroyRow(int row, Item* itemExcept);
    void DestroyColumn(int col, Item* itemExcept);
    void DestroyColor(Item* item);

    // SquareGrid
    glm::ivec2 GridSize() const override { return size; }
    Square* SquareAt(int x, int y) const override { return GetSquare(x, y, false); }
    const engine::Component* PieceAt(int x, int y) const override { return GetItem(x, y); }

    // The colours to avoid near a piece: those occurring more than once within two cells, most frequent first.
    std::vector<int> GetExceptColors(const Item* item) const;

private:
    void FitPiecesMask();
    void GenField();
    void CreateSquare(int x, int y);
    void PreCreateItems();
    void CorrectMatches();
    engine::Routine CorrectMatchesCor(int maxNoBonus);
    void CreateArrows();
    engine::Routine RefillTick();
    engine::Routine NoMoveWatcher();
    engine::Routine DestroyBombRocketCor(PieceRef item1, PieceRef item2, std::function<void()> callback, float time);
    engine::Routine DestroyPinWheelCor(PieceRef pinWheel, PieceRef second, std::function<void()> callback);
    engine::Routine PinwheelEffectFinishCor(std::function<void()> callback, std::vector<PieceRef> list2, int sc,
                                            PieceRef item, PieceRef secondBonus);
    void ShakeMainCamera();
    int Idx(int x, int y) const { return x + y * size.x; }
};
