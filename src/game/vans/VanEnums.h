#pragma once
// Names of the van enumerations for templates and records. Included by the source files that describe van types
// (it pulls in the type builder), never by headers.
#include "engine/core/TypeBuilder.h"
#include "game/vans/VanTypes.h"

TILVARO_ENUM(VanType, "VanType", {"DirtBikeVan", 1}, {"PetLoversBus", 2}, {"RetroVan", 3}, {"SurfVan", 4},
             {"Van4X4", 5}, {"VlogVan", 6}, {"WinterBus", 7}, {"CreativityVan", 8}, {"FoodTruck", 9},
             {"OffRoadTruck", 10}, {"RetroPoptop", 11});
TILVARO_ENUM(VanPartType, "VanPartType", {"Floor", 0}, {"Walls", 1}, {"Kitchen", 2}, {"Cabinets", 3}, {"Bed", 4},
             {"VanColor", 5}, {"Roof", 6}, {"Table", 7}, {"SeatingArea", 8}, {"Surfboard", 9}, {"Accessories", 10},
             {"Curtains", 11}, {"Rug", 12}, {"Bench", 13}, {"Shower", 14}, {"BikeGarage", 15}, {"Dinette", 16},
             {"Bulkhead", 17}, {"RoofBack", 18}, {"RoofTop", 19}, {"LoftBed", 20}, {"Fireplace", 21}, {"Seat", 22},
             {"Nightstand", 23}, {"Chair", 24}, {"Desk", 25}, {"Lights", 26}, {"Storage", 27}, {"UpperShelf", 28},
             {"Fridge", 29}, {"Sink", 30}, {"Washbasin", 31}, {"Toilet", 32}, {"BathroomVanity", 33},
             {"BathroomTiles", 34}, {"ShoeRack", 35}, {"BathroomDoor", 36}, {"Oven", 37}, {"PetHome", 38},
             {"Countertop", 39}, {"FoodDisplay", 40}, {"CashRegister", 41}, {"Awning", 42}, {"Menu", 43},
             {"Stairs", 44}, {"Ladder", 45}, {"Trim", 46}, {"Plants", 47}, {"Windows", 48}, {"Divider", 49});
