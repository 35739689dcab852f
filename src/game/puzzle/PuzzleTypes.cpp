#include "game/puzzle/PuzzleTypes.h"

#include "game/puzzle/level/Level.h"
#include "game/puzzle/level/LevelEnums.h"

void RegisterPuzzleTypes() {
    using engine::EnumTraits;
    using engine::TypeRegistry;
    TypeRegistry::AddEnum(EnumTraits<BlocksTypes>::Info());
    TypeRegistry::AddEnum(EnumTraits<BonusItemTypes>::Info());
    TypeRegistry::AddEnum(EnumTraits<EditorIconTypes>::Info());
    TypeRegistry::AddEnum(EnumTraits<TargetActions>::Info());
    TypeRegistry::AddEnum(EnumTraits<LevelHandle::RewardType>::Info());
    for (const engine::TypeInfo* type :
         {&StarsArray::StaticType(), &CountArray::StaticType(), &Target::StaticType(), &OverlapItemEditor::StaticType(),
          &LevelBlock::StaticType(), &TSVParseObject::StaticType(), &LevelReward::StaticType(), &Level::StaticType()}) {
        TypeRegistry::Add(*type);
    }
}
