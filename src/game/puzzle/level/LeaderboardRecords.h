#pragma once
// The template's server and leaderboard pieces: a test component, a level result that compares with another, a
// player manager that knows whether a user id is the signed-in player's, and a leaderboard row. Nothing in the game
// creates or calls them.
#include "engine/scene/Component.h"

#include <string>

namespace engine {
class Image;
class Text;
}  // namespace engine

class DreskelTestAPI : public engine::Component {
    TILVARO_TYPE(DreskelTestAPI, engine::Component)
};

struct DreskelLevel {
    TILVARO_RECORD(DreskelLevel)
public:
    int level = 0;
    int stars = 0;
    int score = 0;
    // Better than other: more stars, or as many stars and a higher score.
    bool IsGreatThen(const DreskelLevel& other) const {
        return stars > other.stars || (stars == other.stars && score > other.score);
    }
};

class DreskelManager : public engine::Component {
    TILVARO_TYPE(DreskelManager, engine::Component)

public:
    std::string userID;
    void LoginWithFB() {}
    void UpdateName() {}
    // Whether userID is the signed-in player's.
    bool IsYou() const;
};

class LeadboardObject : public engine::Component {
    TILVARO_TYPE(LeadboardObject, engine::Component)

public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> place;
    engine::Ref<engine::Text> playerName;
    engine::Ref<engine::Text> score;
};
