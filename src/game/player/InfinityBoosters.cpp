/*
 * Builds the table that lets code treat the seven infinity boosters alike, by member pointers
 * instead of a branch for each kind.
 */
#include "game/player/InfinityBoosters.h"

#include "game/player/IUserNetHandler.h"
#include "game/player/UserData.h"

const std::array<InfinityBoosterFields, 7>& InfinityBoosters() {
    using K = InfinityBoosterType;
    using U = UserData;
    using W = IUserNetHandler;
    using C = CollectionsTags;
    // InfinityBoosterOf uses the kind's number as the index, so a row's position must equal its
    // enum value. The array's size is fixed at seven: with a row missing the code would still
    // compile, and the last entry would hold null pointers. A reader applies a row to an object,
    // as in user.*row.flag or (writer.*row.write)(true, endTime).
    static const std::array<InfinityBoosterFields, 7> table = {{
        {K::Rocket, &U::InfinityRocket, &U::InfinityRocketEndTime, C::UserInfinityRocket, C::UserInfinityRocketEndTime,
         &W::SetInfinityRocket, true},
        {K::Dynamite, &U::InfinityDynamite, &U::InfinityDynamiteEndTime, C::UserInfinityDynamite,
         C::UserInfinityDynamiteEndTime, &W::SetInfinityDynamite, true},
        {K::ColorBomb, &U::InfinityColorBomb, &U::InfinityColorBombEndTime, C::UserInfinityColorBomb,
         C::UserInfinityColorBombEndTime, &W::SetInfinityColorBomb, true},
        {K::Hammer, &U::InfinityHammer, &U::InfinityHammerEndTime, C::UserInfinityHammer, C::UserInfinityHammerEndTime,
         &W::SetInfinityHammer, false},
        {K::Saw, &U::InfinitySaw, &U::InfinitySawEndTime, C::UserInfinitySaw, C::UserInfinitySawEndTime,
         &W::SetInfinitySaw, false},
        {K::PaintRoller, &U::InfinityPaintRoller, &U::InfinityPaintRollerEndTime, C::UserInfinityPaintRoller,
         C::UserInfinityPaintRollerEndTime, &W::SetInfinityPaintRoller, false},
        {K::Windmill, &U::InfinityWindmill, &U::InfinityWindmillEndTime, C::UserInfinityWindmill,
         C::UserInfinityWindmillEndTime, &W::SetInfinityWindmill, false},
    }};
    return table;
}
