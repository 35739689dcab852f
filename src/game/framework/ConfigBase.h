#pragma once
// The base of configuration records authored as content: Init builds the look-up tables the record derives from its
// stored lists. ViewPair ties a key of an enumeration to the reference of a view asset.
#include "engine/assets/Asset.h"
#include "engine/assets/Resources.h"

#include <string>
#include <vector>

class ConfigBase : public engine::Asset {
    TILVARO_TYPE(ConfigBase, engine::Asset)

public:
    virtual void Init() = 0;

    template <typename Key>
    struct ViewPair {
        std::string typeName;
        Key windowType{};
        engine::AssetReference refference;
    };
    template <typename Key>
    struct ViewPairList {
        std::string typeName;
        Key windowType{};
        std::vector<engine::AssetReference> refference;
    };
};
