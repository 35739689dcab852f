/*
 * Turns a player record into the JSON fields of its document and back, driven by one table that
 * pairs each document key with a pointer to the member behind it. Writing and reading both walk
 * that table and let std::visit pick the conversion by the member's type, so the two directions
 * cover the same fields under the same names. Reading starts from an empty record; a value that
 * does not convert is logged and leaves its member at the default. Comparison does not use the
 * table and names its members by hand.
 */
#include "game/player/UserData.h"

#include "engine/core/Log.h"
#include "platform/documents/DocumentValues.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <variant>

namespace {

using engine::DateTime;
using engine::DateTimeKind;
using engine::Json;

using Text = std::optional<std::string>;
using Progress = std::shared_ptr<VIPProgressData>;
using Member = std::variant<Text UserData::*, int UserData::*, float UserData::*, bool UserData::*,
                            DateTime UserData::*, Progress UserData::*>;

// Lets one loop serve members of different types, since the type travels inside the variant.
struct Field {
    const char* name;
    // The alternative held here decides how the field is converted. A member of a new type needs
    // an alternative in Member and a look at both visitors below, whose last branch takes whatever
    // the others leave.
    Member member;
};

// The one list of the record's fields, in their order; a field's document name is its own name.
#define TILVARO_USER_FIELD(name) \
    Field { #name, &UserData::name }
// The macro makes the key from the member's name, so renaming a member renames its key too:
// documents written before lack the new key, and the field reads as empty. The literals in
// CollectionsTags do not follow such a rename and must be changed with it.
const Field kFields[] = {
    TILVARO_USER_FIELD(Name),
    TILVARO_USER_FIELD(Coins),
    TILVARO_USER_FIELD(MaxHealth),
    TILVARO_USER_FIELD(LastMatch2Level),
    TILVARO_USER_FIELD(LastEocMatch2Level),
    TILVARO_USER_FIELD(EocMatch2LevelsCompleted),
    TILVARO_USER_FIELD(SoundState),
    TILVARO_USER_FIELD(MusicState),
    TILVARO_USER_FIELD(NotificationState),
    TILVARO_USER_FIELD(Crystals),
    TILVARO_USER_FIELD(DailyRewardDay),
    TILVARO_USER_FIELD(LastLifeGotten),
    TILVARO_USER_FIELD(InfinityLivesEndTime),
    TILVARO_USER_FIELD(DailyRewardLastTime),
    TILVARO_USER_FIELD(PreLevelBooster1),
    TILVARO_USER_FIELD(PreLevelBooster2),
    TILVARO_USER_FIELD(PreLevelBooster3),
    TILVARO_USER_FIELD(LevelBooster1),
    TILVARO_USER_FIELD(LevelBooster2),
    TILVARO_USER_FIELD(LevelBooster3),
    TILVARO_USER_FIELD(LevelBooster4),
    TILVARO_USER_FIELD(SessionCounter),
    TILVARO_USER_FIELD(DateOfExit),
    TILVARO_USER_FIELD(RestLifeTime),
    TILVARO_USER_FIELD(InfinityHealth),
    TILVARO_USER_FIELD(RemoveAdsState),
    TILVARO_USER_FIELD(EndlessLevelsState),
    TILVARO_USER_FIELD(TutorialComplete),
    TILVARO_USER_FIELD(TutorialStagesCompleted),
    TILVARO_USER_FIELD(ShowRateUsAtLevel),
    TILVARO_USER_FIELD(LastFreeIapClaimed),
    TILVARO_USER_FIELD(ShowFirstTimePurchaseAtLevel),
    TILVARO_USER_FIELD(LastFreeIapIndex),
    TILVARO_USER_FIELD(FirstTimePurchaseState),
    TILVARO_USER_FIELD(FirstTimePurchaseCount),
    TILVARO_USER_FIELD(UserId),
    TILVARO_USER_FIELD(IsSpender),
    TILVARO_USER_FIELD(Receipts),
    TILVARO_USER_FIELD(CurrentPiggyBankLevel),
    TILVARO_USER_FIELD(CurrentPiggyBankMatch2LevelsCompleted),
    TILVARO_USER_FIELD(LastTimePiggyPurchased),
    TILVARO_USER_FIELD(PiggyBankShown),
    TILVARO_USER_FIELD(InfinityRocket),
    TILVARO_USER_FIELD(InfinityDynamite),
    TILVARO_USER_FIELD(InfinityColorBomb),
    TILVARO_USER_FIELD(InfinityHammer),
    TILVARO_USER_FIELD(InfinitySaw),
    TILVARO_USER_FIELD(InfinityPaintRoller),
    TILVARO_USER_FIELD(InfinityWindmill),
    TILVARO_USER_FIELD(InfinityRocketEndTime),
    TILVARO_USER_FIELD(InfinityDynamiteEndTime),
    TILVARO_USER_FIELD(InfinityColorBombEndTime),
    TILVARO_USER_FIELD(InfinityHammerEndTime),
    TILVARO_USER_FIELD(InfinitySawEndTime),
    TILVARO_USER_FIELD(InfinityPaintRollerEndTime),
    TILVARO_USER_FIELD(InfinityWindmillEndTime),
    TILVARO_USER_FIELD(VIPProgress),
    TILVARO_USER_FIELD(CurrentVIPSeasonEndDate),
};
#undef TILVARO_USER_FIELD
// Stops the build when a line is added or dropped above without changing kFieldCount. A new member
// needs its line in the table, the raised count and, if screens are to notice its changes, a term
// in Equals.
static_assert(std::size(kFields) == UserData::kFieldCount);

// Only reports. The default survives because the callers store a value after it has converted, not
// before.
void WrongKind(const char* owner, const std::string& name, const Json& value) {
    engine::Log::Error("{}: the field \"{}\" holds {} of the wrong kind; it reads as empty", owner, name,
                       engine::JsonForLog(value));
}

// Reads a whole number that fits 32 bits; a float with no fraction counts, as some writers store counts so.
std::optional<int> ReadInt(const Json& value) {
    if (value.is_number_integer()) {
        // Compared in 64 bits before narrowing, so 2147483648 is refused instead of coming out as
        // a negative number.
        auto v = value.get<int64_t>();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) return static_cast<int>(v);
        return std::nullopt;
    }
    if (value.is_number_float()) {
        double v = value.get<double>();
        // 3.0 reads as 3, while 3.5 differs from its floor and is refused. The range is tested
        // before the cast because converting a double that an int cannot hold is undefined.
        if (std::isfinite(v) && v == std::floor(v) && std::abs(v) <= std::numeric_limits<int>::max())
            return static_cast<int>(v);
    }
    return std::nullopt;
}

// A timestamp, or a date in the engine's text form (as a person may type one into a document).
std::optional<DateTime> ReadTime(const Json& value) {
    if (auto time = platform::ReadTimestamp(value)) return time;
    if (value.is_string()) {
        // A typed date of unspecified kind counts as local and is kept as universal time. Text
        // that does not parse falls through to the empty result, which the caller logs.
        if (auto parsed = DateTime::Parse(value.get<std::string>())) return UserData::AsStored(*parsed);
    }
    return std::nullopt;
}

// All or nothing: [1, 0, "x"] gives no list at all, since dropping the bad item would shift those
// after it to other positions. An empty array is valid and gives an empty list.
std::optional<std::vector<int>> ReadIntArray(const Json& value) {
    if (!value.is_array()) return std::nullopt;
    std::vector<int> out;
    for (const auto& item : value) {
        auto v = ReadInt(item);
        if (!v) return std::nullopt;
        out.push_back(*v);
    }
    return out;
}

}  // namespace

// FromDocument spells out the same five keys again, so a key changed here must be changed there.
Json VIPProgressData::ToDocument() const {
    return Json{{"currentLevel", currentLevel},
                {"currentXP", currentXP},
                {"vip", vip},
                {"freeStates", freeStates},
                {"vipStates", vipStates}};
}

// Overwrites fresh progress only with what converts: a map with currentLevel 4 and a text under
// currentXP gives level 4 and XP 0, and the text is logged. Missing and null keys are passed over
// silently.
VIPProgressData VIPProgressData::FromDocument(const Json& map) {
    VIPProgressData out;
    auto readInt = [&](const char* key, int& into) {
        auto it = map.find(key);
        if (it == map.end() || it->is_null()) return;
        if (auto v = ReadInt(*it))
            into = *v;
        else
            WrongKind("VIPProgress", key, *it);
    };
    auto readStates = [&](const char* key, std::vector<int>& into) {
        auto it = map.find(key);
        if (it == map.end() || it->is_null()) return;
        if (auto v = ReadIntArray(*it))
            into = std::move(*v);
        else
            WrongKind("VIPProgress", key, *it);
    };
    readInt("currentLevel", out.currentLevel);
    readInt("currentXP", out.currentXP);
    if (auto it = map.find("vip"); it != map.end() && !it->is_null()) {
        if (it->is_boolean())
            out.vip = it->get<bool>();
        else
            WrongKind("VIPProgress", "vip", *it);
    }
    readStates("freeStates", out.freeStates);
    readStates("vipStates", out.vipStates);
    return out;
}

// Lists just the members a new player starts with other than at their declared defaults, so
// DateOfExit stays absent and VIPProgress null. RestLifeTime starts at 1800 seconds, half an hour,
// and LastFreeIapClaimed is already one day old. Receipts is an empty text and not an absent one,
// so it is stored as a string instead of null. The times pass through AsStored, so the record
// holds universal times from the start.
UserData::UserData(std::string name, std::string userId, DateTime now)
    : Name(std::move(name)),
      MaxHealth(5),
      LastMatch2Level(1),
      LastEocMatch2Level(1),
      EocMatch2LevelsCompleted(1),
      SoundState(true),
      MusicState(true),
      NotificationState(true),
      LastLifeGotten(AsStored(now)),
      InfinityLivesEndTime(AsStored(now)),
      DailyRewardLastTime(AsStored(now)),
      RestLifeTime(1800),
      ShowRateUsAtLevel(9),
      LastFreeIapClaimed(AsStored(now.AddDays(-1))),
      ShowFirstTimePurchaseAtLevel(15),
      UserId(std::move(userId)),
      Receipts(std::string()),
      LastTimePiggyPurchased(AsStored(now)) {}

DateTime UserData::AsStored(DateTime time) {
    // Handled before any conversion, because the zone's offset could move the minimum to another
    // time and an unset date would then look set.
    if (time.IsMin()) return DateTime(0, DateTimeKind::Utc);
    // Changes the label and keeps the ticks; the shift comes with the conversion below. In a zone
    // two hours ahead, an unspecified 10:00 becomes local 10:00 and then 08:00 universal.
    if (time.Kind() == DateTimeKind::Unspecified) time = DateTime(time.Ticks(), DateTimeKind::Local);
    return time.ToUniversal();
}

// Absent texts and absent progress are written as null, so the result has every key of the table;
// FromDocument reads null back as absent.
Json UserData::ToDocument() const {
    Json out = Json::object();
    for (const Field& field : kFields) {
        Json& value = out[field.name];
        // The lambda is compiled once for each member type, and if constexpr keeps the one branch
        // that type can use. The last branch takes int, float and bool, which JSON holds directly.
        std::visit(
            [&](auto member) {
                const auto& v = this->*member;
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, Text>)
                    value = v ? Json(*v) : Json(nullptr);
                else if constexpr (std::is_same_v<V, DateTime>)
                    value = platform::TimestampValue(v);
                else if constexpr (std::is_same_v<V, Progress>)
                    value = v ? v->ToDocument() : Json(nullptr);
                else
                    value = v;
            },
            field.member);
    }
    return out;
}

// Anything but an object gives the empty record without a log. The loop follows the table and not
// the document, so unknown keys are not even looked at.
UserData UserData::FromDocument(const Json& fields) {
    UserData out;
    if (!fields.is_object()) return out;
    for (const Field& field : kFields) {
        auto it = fields.find(field.name);
        if (it == fields.end() || it->is_null()) continue;
        const Json& value = *it;
        // Each branch stores a value only if it converts, and returns whether it did. All of them
        // must return bool, since std::visit needs one result type for every alternative.
        bool ok = std::visit(
            [&](auto member) {
                auto& v = out.*member;
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, Text>) {
                    if (value.is_string()) v = value.get<std::string>();
                    return value.is_string();
                } else if constexpr (std::is_same_v<V, int>) {
                    auto read = ReadInt(value);
                    if (read) v = *read;
                    return read.has_value();
                } else if constexpr (std::is_same_v<V, float>) {
                    // A number no float holds (1e308) is of the wrong kind too.
                    const bool fits = value.is_number() && std::isfinite(value.get<double>()) &&
                                      std::abs(value.get<double>()) <= std::numeric_limits<float>::max();
                    // Whole numbers count as well, so a stored 1800 fills RestLifeTime. The range
                    // is tested as a double first, because narrowing a value beyond float's range
                    // is undefined.
                    if (fits) v = static_cast<float>(value.get<double>());
                    return fits;
                } else if constexpr (std::is_same_v<V, bool>) {
                    if (value.is_boolean()) v = value.get<bool>();
                    return value.is_boolean();
                } else if constexpr (std::is_same_v<V, DateTime>) {
                    auto read = ReadTime(value);
                    if (read) v = *read;
                    return read.has_value();
                } else {
                    // Bad keys inside the map are logged by the nested FromDocument, so the field
                    // itself counts as good once it is an object. Each read allocates new
                    // progress, which makes Equals tell two deliveries apart.
                    if (value.is_object()) v = std::make_shared<VIPProgressData>(VIPProgressData::FromDocument(value));
                    return value.is_object();
                }
            },
            field.member);
        if (!ok) WrongKind("Player record", field.name, value);
    }
    return out;
}

// A new field does not join this list by itself. VIPProgress compares pointers: records read
// separately differ even when their progress holds the same values, a copy matches its source, and
// two records without progress match.
bool UserData::Equals(const UserData& o) const {
    return Name == o.Name && Coins == o.Coins && MaxHealth == o.MaxHealth && LastMatch2Level == o.LastMatch2Level &&
           LastEocMatch2Level == o.LastEocMatch2Level && EocMatch2LevelsCompleted == o.EocMatch2LevelsCompleted &&
           SoundState == o.SoundState && MusicState == o.MusicState && NotificationState == o.NotificationState &&
           Crystals == o.Crystals && DailyRewardDay == o.DailyRewardDay && LastLifeGotten == o.LastLifeGotten &&
           InfinityLivesEndTime == o.InfinityLivesEndTime && DailyRewardLastTime == o.DailyRewardLastTime &&
           RestLifeTime == o.RestLifeTime && InfinityHealth == o.InfinityHealth && RemoveAdsState == o.RemoveAdsState &&
           EndlessLevelsState == o.EndlessLevelsState && TutorialComplete == o.TutorialComplete &&
           TutorialStagesCompleted == o.TutorialStagesCompleted && ShowRateUsAtLevel == o.ShowRateUsAtLevel &&
           LastFreeIapClaimed == o.LastFreeIapClaimed &&
           ShowFirstTimePurchaseAtLevel == o.ShowFirstTimePurchaseAtLevel && LastFreeIapIndex == o.LastFreeIapIndex &&
           FirstTimePurchaseState == o.FirstTimePurchaseState && FirstTimePurchaseCount == o.FirstTimePurchaseCount &&
           UserId == o.UserId && IsSpender == o.IsSpender && Receipts == o.Receipts &&
           CurrentPiggyBankLevel == o.CurrentPiggyBankLevel &&
           CurrentPiggyBankMatch2LevelsCompleted == o.CurrentPiggyBankMatch2LevelsCompleted &&
           LastTimePiggyPurchased == o.LastTimePiggyPurchased && PiggyBankShown == o.PiggyBankShown &&
           VIPProgress == o.VIPProgress && CurrentVIPSeasonEndDate == o.CurrentVIPSeasonEndDate;
}
