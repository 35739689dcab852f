#pragma once
// The kinds of vans and of their parts. A van type's value name is the van's identity across the game (its save's
// name, the van list's label); a part kind's value name is the part's name in the van save.
#include <string>

enum class VanType {
    DirtBikeVan = 1,
    PetLoversBus = 2,
    RetroVan = 3,
    SurfVan = 4,
    Van4X4 = 5,
    VlogVan = 6,
    WinterBus = 7,
    CreativityVan = 8,
    FoodTruck = 9,
    OffRoadTruck = 10,
    RetroPoptop = 11,
};

enum class VanPartType {
    Floor,
    Walls,
    Kitchen,
    Cabinets,
    Bed,
    VanColor,
    Roof,
    Table,
    SeatingArea,
    Surfboard,
    Accessories,
    Curtains,
    Rug,
    Bench,
    Shower,
    BikeGarage,
    Dinette,
    Bulkhead,
    RoofBack,
    RoofTop,
    LoftBed,
    Fireplace,
    Seat,
    Nightstand,
    Chair,
    Desk,
    Lights,
    Storage,
    UpperShelf,
    Fridge,
    Sink,
    Washbasin,
    Toilet,
    BathroomVanity,
    BathroomTiles,
    ShoeRack,
    BathroomDoor,
    Oven,
    PetHome,
    Countertop,
    FoodDisplay,
    CashRegister,
    Awning,
    Menu,
    Stairs,
    Ladder,
    Trim,
    Plants,
    Windows,
    Divider,
};

// The value names ("RetroVan", "Kitchen"); empty for a value outside the enumeration.
std::string VanTypeName(VanType type);
std::string VanPartTypeName(VanPartType type);

void RegisterVanTypes();
