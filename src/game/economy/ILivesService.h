#pragma once
// Keeps the infinite-lives period running and ends it in the record when its countdown runs out. It offers nothing
// to call: it works from the record's deliveries and the countdown's end.
class ILivesService {
public:
    virtual ~ILivesService() = default;
};
