#pragma once
// The game-wide host of the puzzle: one scene object for the whole run, made from its template by the boot
// context. The first instance is kept in Instance; a later one destroys its own object. Because it outlives every
// screen, plain services run their frame-stepped routines on it (the user service's one-second wait among them).
#include "engine/scene/Component.h"
#include "engine/scene/Runtime.h"

class Injection;
class IUserNetHandler;
class IUserService;

class GameManager : public engine::Component {
    TILVARO_TYPE(GameManager, engine::Component)

public:
    static inline engine::Static<GameManager*> Instance;

    void Inject(Injection& in);
    void Awake() override;
    void OnDestroy() override;

    IUserService* userService = nullptr;
    IUserNetHandler* userNetHandler = nullptr;
};
