// The kills command: the real game killed at random moments of real play, and started again on the same save, as
// a phone's system would kill it and the player would open it again. Each round is a child process that boots the
// game on its lane's save folder, plays for a while (levels played by the bot, taps in the lobby and the shop,
// purchases with coins, crystals and the store, rewards collected) and is killed with SIGKILL: at a random moment,
// now and then while the save file writes a commit, a moment after a purchase was paid, or while the game still
// starts. Lanes (--jobs) are independent devices, each with a folder of its own.
//
// What each round checks:
//  - The relaunch reaches a working lobby or tutorial: the lobby's window is up, the screen takes taps (a tap on
//    a control changes what is shown), and nothing is logged at error level.
//  - Nothing committed is lost: before the game boots, the round reads the save as the game will (the player's
//    document and the store's ledger). What the last round saw at rest was committed, so none of it may be
//    missing: the session count and the level reached never go back, the receipts only grow, and no payment
//    leaves the ledger.
//  - Every payment has its goods. The store's ledger records each payment ("paid") and its delivery
//    ("confirmed"). Between two moments at rest, or between the last rest and the kill, only an action with the
//    purchase sheet open (its Buy tapped, or a tap that may land on it) may add a payment, one each; a confirmed
//    payment comes with exactly the crystals its product grants and the ad-free state it buys; a payment left
//    unconfirmed by the kill carries no goods yet and is delivered once when the game starts again. Coins, which
//    buy van parts alone, never go down without a part bought or recustomised in the van saves.
//
// TILVARO_KILLS_LOG=1 leaves the rounds' log on standard error.
//
// With --server the lanes' devices keep their record on a document server, reached through a proxy that cuts
// connections and loses or garbles answers; "auto" starts the project's test server. At the end each device
// starts once more over a sound connection, sends what it kept, and its documents must equal the server's.
#include "playtest/Harness.h"
#include "playtest/Workers.h"

#include "engine/assets/Resources.h"
#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/scene/Runtime.h"
#include "game/economy/EconomyConfigs.h"
#include "platform/Platform.h"
#include "platform/PlatformConfig.h"
#include "platform/device/Device.h"
#include "platform/documents/DocumentStore.h"
#include "platform/documents/HostedDocumentStore.h"
#include "platform/documents/ServerProtocol.h"
#include "platform/save/SaveFile.h"
#include "platform/store/Purchasing.h"
#include "testserver/DocumentServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>
#include <functional>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace playtest {

namespace {

using Json = engine::Json;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The record's fields the checks read.
constexpr const char* kWatched[] = {"Crystals",        "Coins",    "RemoveAdsState",         "SessionCounter",
                                    "LastMatch2Level", "Receipts", "TutorialStagesCompleted"};
// Game seconds the relaunch may take to show a working lobby or tutorial.
constexpr double kReadySeconds = 120;
constexpr int kReadyRealSeconds = 60;
// Game seconds a paid purchase may take to be delivered.
constexpr double kDeliverySeconds = 5;

// The error the game logs when an advertisement cannot be fetched offline: the expected answer, not a fault.
bool LoggedForAnOutage(const std::string& error) {
    return error.find("Rewarded ad failed to load an ad with error : offline:") != std::string::npos;
}

bool Has(const Json& list, const std::string& item) {
    return list.is_array() && std::find(list.begin(), list.end(), item) != list.end();
}

std::string Tap(const std::string& name) {
    return name.find(' ') == std::string::npos ? "tap " + name : "tap \"" + name + "\"";
}

// The van parts bought and recustomised over the van saves, the goods that coins buy; -1 when the saves could not
// be read.
int VanGoods(const std::optional<std::vector<platform::DocumentSnapshot>>& saves) {
    if (!saves) return -1;
    int goods = 0;
    for (const platform::DocumentSnapshot& save : *saves) {
        const Json& text = save.Data().value("save", Json());
        if (!text.is_string()) continue;
        const Json parsed = Json::parse(text.get<std::string>(), nullptr, false);
        if (!parsed.is_object()) continue;
        for (const Json& part : parsed.value("InteriorsList", Json::array())) {
            if (!part.is_object()) continue;
            for (const Json& variant : part.value("VanObjects", Json::array())) {
                if (!variant.is_object()) continue;
                goods += variant.value("WasBought", false) ? 1 : 0;
                goods += variant.value("WasRecustomized", false) ? 1 : 0;
            }
        }
    }
    return goods;
}

// Reads this device's van saves, running frames (by `frame`) until they are answered. A read still unanswered
// (on a server, answers come in real time) goes into `unanswered`, whose answers are taken when they come so that
// none fails unheard.
using VanSavesRead = engine::Task<std::vector<platform::DocumentSnapshot>>;
std::optional<std::vector<platform::DocumentSnapshot>> ReadVanSaves(platform::Platform& device,
                                                                    const std::function<void()>& frame,
                                                                    std::vector<VanSavesRead>& unanswered) {
    auto take = [](const VanSavesRead& read) -> std::optional<std::vector<platform::DocumentSnapshot>> {
        try {
            return read.Result();
        } catch (const std::exception&) {
            return std::vector<platform::DocumentSnapshot>{};  // none on this device yet
        }
    };
    std::erase_if(unanswered, [&](const VanSavesRead& read) { return read.IsDone() && (take(read), true); });
    const std::string path = "users/" + device.ThisDevice().UniqueId() + "/VanSaves";
    VanSavesRead read = device.Documents().GetCollection(path);
    for (int i = 0; i < 90 && !read.IsDone(); ++i) frame();
    if (read.IsDone()) return take(read);
    unanswered.push_back(std::move(read));
    return std::nullopt;
}

// A record's watched fields, the van goods and the ledger, counted by product and state: what the checks compare.
Json Snapshot(const Json& record, int vanGoods, const platform::LocalStore& store) {
    Json fields = Json::object();
    for (const char* name : kWatched) {
        if (record.is_object() && record.contains(name)) fields[name] = record[name];
    }
    Json ledger = Json::object();
    for (const auto& entry : store.Ledger()) {
        Json& counts = ledger[entry.product];
        if (!counts.is_object()) counts = Json::object();
        counts[entry.state] = counts.value(entry.state, 0) + 1;
    }
    return {{"record", fields}, {"ledger", ledger}, {"vans", vanGoods}};
}

// A snapshot's part ("record" or "ledger"), an empty object when it has none.
const Json& Part(const Json& snapshot, const char* name) {
    static const Json empty = Json::object();
    if (!snapshot.is_object()) return empty;
    auto found = snapshot.find(name);
    return found != snapshot.end() && found->is_object() ? *found : empty;
}

int Count(const Json& snapshot, const std::string& product, const char* state) {
    const Json& counts = Part(Part(snapshot, "ledger"), product.c_str());
    return counts.value(state, 0);
}

int Field(const Json& snapshot, const char* name) {
    const Json& value = Part(snapshot, "record").value(name, Json());
    return value.is_number() ? value.get<int>() : 0;
}

std::string Text(const Json& snapshot, const char* name) {
    const Json& value = Part(snapshot, "record").value(name, Json());
    return value.is_string() ? value.get<std::string>() : std::string();
}

std::set<std::string> Products(const Json& a, const Json& b) {
    std::set<std::string> all;
    for (const Json* s : {&a, &b})
        for (const auto& entry : Part(*s, "ledger").items()) all.insert(entry.key());
    return all;
}

// What a product grants that the checks can count: its crystals, and the ad-free state.
struct Goods {
    int crystals = 0;
    bool noAds = false;
};

std::map<std::string, Goods> ShopGoods() {
    std::map<std::string, Goods> goods;
    const auto* products = engine::Resources::Load<ShopProductsConfig>("config/ShopProducts");
    if (!products) return goods;
    for (const ShopProductsConfig::Product& product : products->rewards) {
        Goods& g = goods[product.id];
        auto add = [&](RewardType type, int count) {
            if (type == RewardType::Crystals) g.crystals += count;
            if (type == RewardType::NoAds) g.noAds = true;
        };
        add(product.mainReward.rewardType, product.mainReward.count);
        for (const auto& reward : product.additionalRewards) add(reward.rewardType, reward.count);
    }
    return goods;
}

// What one lane knows between its rounds; each round's child inherits it and reports back over a pipe.
struct LaneState {
    Json start;                    // the record a returning player's first start puts in place, or null
    Json rest;                     // the last snapshot at rest, or null before the first
    Json pending = Json::array();  // the actions begun after it (in this round or in starts killed since)
    std::string clock;             // the wall clock at the last report
};

// ---- the round's child

class Round {
public:
    // The last round is not killed: it ends the game in the normal way once the relaunch is checked and, on a
    // server, compares the device's documents with the server's.
    Round(const Options& options, const LaneState& lane, int round, int out, const testserver::DocumentServer* server,
          bool last)
        : options_(options),
          lane_(lane),
          out_(out),
          server_(server),
          last_(last),
          random_(options.seed * 1000003ULL + static_cast<uint64_t>(round)) {}

    [[noreturn]] void Run() {
        // The committed state, read as the game reads it when it starts, before anything of this run writes.
        const Json committed = ReadCommitted();
        Options options = options_;
        options.now = lane_.clock;
        options.seed = options_.seed * 7919ULL + static_cast<uint64_t>(random_() % 100000);
        harness_ = std::make_unique<Harness>(options);
        goods_ = ShopGoods();
        if (goods_.empty()) Problem("the shop's products could not be read: no payment can be checked");
        if (committed.contains("error")) Problem("the save did not open: " + committed["error"].get<std::string>());
        if (!lane_.rest.is_null() && committed.contains("record")) CheckKilled(committed);

        me_ = "users/" + harness_->Platform().ThisDevice().UniqueId();
        listening_ = harness_->Platform().Documents().Listen(
            me_, [this](const platform::DocumentSnapshot& s) { record_ = s.Exists() ? s.Data() : Json::object(); });
        if (lane_.start.is_object()) Do("put users/me " + lane_.start.dump());
        Json rest = committed.contains("record") ? committed : Json();
        if (ReachReady()) {
            // What the relaunch owed is delivered before the player does anything.
            rest = CheckRedelivered(committed);
            TakesTaps(rest);
            while (!last_) rest = Step(rest);
        }
        if (harness_) harness_->Quit();
        harness_.reset();
        if (server_ && last_) CompareWithServer();
        Finish();
    }

private:
    void Send(Json line) {
        line["clock"] = engine::DateTime::UtcNow().ToString();
        const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        for (size_t done = 0; done < text.size();) {
            const ssize_t n = write(out_, text.data() + done, text.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
    }
    void Problem(const std::string& what) { Send({{"problem", what}}); }

    [[noreturn]] void Finish() {
        if (harness_) harness_->Quit();
        Send({{"quit", true}});
        _exit(0);
    }

    // A start of the device alone over a sound connection: it sends what it kept and hears what it lacks; then
    // each of its documents on the server must equal its own copy.
    void CompareWithServer() {
        platform::Platform device;
        if (!device.Open(options_.data).Usable()) return Problem("the save did not open for the last start");
        engine::Runtime runtime;
        device.Install(runtime);
        platform::HostedDocumentStore* store = device.Hosted();
        if (!store) return Problem("the device does not use the server");
        const int64_t kept = store->Unsent();
        const std::string id = device.ThisDevice().UniqueId();
        const std::string database = platform::server::UserDatabase(id);
        const auto end = Clock::now() + std::chrono::seconds(120);
        auto settled = [&] { return store->Online() && store->Unsent() == 0; };
        while (!settled() && Clock::now() < end) {
            runtime.Frame(1.0 / 30);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (!settled()) Problem(std::to_string(store->Unsent()) + " writes never reached the server");
        // The server's documents against the device's own copies, as its listeners hear them. The changes feed
        // may still bring the device the server's answer to its last write: the comparison is made again, for a
        // few seconds, before a difference counts.
        std::map<std::string, Json> onServer, local;
        std::vector<platform::ListenerRegistration> listening;
        auto compare = [&] {
            onServer.clear();
            const Json all = server_->Admin("GET", "/" + database + "/_all_docs?include_docs=true").Json();
            for (const auto& row : all.value("rows", Json::array())) {
                const std::string docId = row.value("id", std::string());
                if (docId.rfind("_design/", 0) == 0) continue;
                const std::string path = platform::server::PathOf(database, docId, id);
                onServer[path] = row.value("doc", Json::object()).value("fields", Json());
                if (!local.count(path))
                    listening.push_back(
                        device.Documents().Listen(path, [&local, path](const platform::DocumentSnapshot& s) {
                            local[path] = s.Exists() ? s.Data() : Json();
                        }));
            }
            for (int i = 0; i < 300 && local.size() < onServer.size(); ++i) {
                runtime.Frame(1.0 / 30);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            int equal = 0;
            for (const auto& [path, fields] : onServer) equal += local.count(path) && local[path] == fields ? 1 : 0;
            return equal;
        };
        int equal = compare();
        for (const auto until = Clock::now() + std::chrono::seconds(5);
             equal < static_cast<int>(onServer.size()) && Clock::now() < until;) {
            for (int i = 0; i < 30; ++i) {
                runtime.Frame(1.0 / 30);
                std::this_thread::sleep_for(std::chrono::milliseconds(3));
            }
            equal = compare();
        }
        for (const auto& [path, fields] : onServer) {
            if (local.count(path) && local[path] == fields) continue;
            std::string differ;
            const Json mine = local.count(path) ? local[path] : Json();
            const Json theirs = fields.is_object() ? fields : Json::object();
            for (const auto& entry : theirs.items())
                if (!mine.is_object() || mine.value(entry.key(), Json()) != entry.value())
                    differ += " " + entry.key() + ": server " + entry.value().dump() + ", device " +
                              (mine.is_object() ? mine.value(entry.key(), Json()).dump() : "none") + ";";
            Problem("the server and the device differ on " + path + ":" + differ);
        }
        if (onServer.empty()) Problem("the server holds none of the device's documents");
        for (auto& registration : listening) registration.Stop();
        Send({{"compared", onServer.size()}, {"equal", equal}, {"unsent_at_last_start", kept}});
        device.Close();
    }

    Json ReadCommitted() const {
        platform::Platform device;
        const platform::SaveOpenResult opened = device.Open(options_.data);
        if (!opened.Usable()) return {{"error", opened.message}};
        device.SetOnline(false);  // the cache as it is, no sending
        engine::Runtime runtime;
        device.Install(runtime);
        std::optional<Json> record;
        auto listening = device.Documents().Listen(
            "users/" + device.ThisDevice().UniqueId(),
            [&](const platform::DocumentSnapshot& s) { record = s.Exists() ? s.Data() : Json(); });
        for (int i = 0; i < 60 && !record; ++i) runtime.Frame(1.0 / 30);
        listening.Stop();
        std::vector<VanSavesRead> unanswered;
        const int vans = VanGoods(ReadVanSaves(
            device, [&] { runtime.Frame(1.0 / 30); }, unanswered));
        Json snapshot = Snapshot(record.value_or(Json()), vans, device.Store());
        device.Close();
        return snapshot;
    }

    Json State() {
        Json state = Json::parse(harness_->Execute("state"), nullptr, false);
        if (state.is_discarded()) return {};
        for (const Json& screen : state.value("screens", Json::array())) {
            if (screen.is_string() && screens_.insert(screen.get<std::string>()).second) Send({{"screen", screen}});
        }
        const Json& errors = state["errors"];
        if (errors.is_array()) {
            for (size_t i = seenErrors_; i < errors.size(); ++i) {
                const std::string error = errors[i].get<std::string>();
                if (!LoggedForAnOutage(error)) Problem("logged: " + error);
            }
            seenErrors_ = errors.size();
        }
        return state;
    }

    Json Do(const std::string& line) {
        Json answer = Json::parse(harness_->Execute(line), nullptr, false);
        if (harness_->QuitRequested()) Finish();
        return answer;
    }

    // The lobby's window is up with something to tap, nothing loading over it. On a server the game may wait for
    // answers that come in real time: there the wait is at least kReadyRealSeconds of it as well.
    bool ReachReady() {
        Json state;
        const auto begun = Clock::now();
        auto waiting = [&](double waited) {
            return waited < kReadySeconds ||
                   (server_ && Clock::now() - begun < std::chrono::seconds(kReadyRealSeconds));
        };
        for (double waited = 0; waiting(waited); waited += 0.5) {
            if (server_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            state = State();
            const Json& screens = state["screens"];
            if (Has(screens, "Game") && !Has(screens, "Loading") && state["buttons"].is_array() &&
                !state["buttons"].empty()) {
                Send({{"ready", waited}});
                return true;
            }
            Do("wait 0.5");
        }
        Problem("no working lobby or tutorial after " + std::to_string(static_cast<int>(kReadySeconds)) + " s of play" +
                (server_ ? " and " + std::to_string(kReadyRealSeconds) + " s of real time" : "") + ": screens " +
                state["screens"].dump() + ", buttons " + state["buttons"].dump() + ", texts " + state["texts"].dump());
        return false;
    }

    // Runs frames until no payment waits for delivery (at most kDeliverySeconds), then once more for the writes
    // of the last to be committed and heard.
    Json AtRest() {
        auto paid = [&] {
            for (const auto& entry : harness_->Platform().Store().Ledger())
                if (entry.state == "paid") return true;
            return false;
        };
        for (double waited = 0; paid() && waited < kDeliverySeconds; waited += 0.25) Do("wait 0.25");
        Do("wait 0.3");
        const int vans = VanGoods(ReadVanSaves(
            harness_->Platform(), [&] { Do("wait 0.05"); }, unanswered_));
        return Snapshot(record_, vans, harness_->Platform().Store());
    }

    // Every payment the kill left unconfirmed is delivered, once, with its goods, before the player taps.
    Json CheckRedelivered(const Json& committed) {
        Json rest = AtRest();
        if (!committed.contains("record")) {
            Send({{"rest", rest}});
            return rest;
        }
        int crystals = 0;
        int redelivered = 0;
        for (const std::string& product : Products(committed, rest)) {
            const int paid = Count(committed, product, "paid");
            const int confirmed = Count(rest, product, "confirmed") - Count(committed, product, "confirmed");
            if (Count(rest, product, "paid") > 0)
                Problem("a payment for " + product + " was not delivered when the game started again");
            if (confirmed != paid)
                Problem("the start confirmed " + std::to_string(confirmed) + " payments for " + product + " of " +
                        std::to_string(paid) + " paid");
            crystals += paid * goods_[product].crystals;
            redelivered += paid;
        }
        if (redelivered > 0) {
            const int got = Field(rest, "Crystals") - Field(committed, "Crystals");
            if (got != crystals)
                Problem("the redelivered purchases gave " + std::to_string(got) + " crystals for " +
                        std::to_string(crystals) + " paid");
        }
        Send({{"rest", rest}, {"redelivered", redelivered}});
        return rest;
    }

    // A tap on a control changes what the screen shows.
    void TakesTaps(Json& rest) {
        auto seen = [](const Json& s) { return Json{s["screens"], s["buttons"], s["texts"]}; };
        for (int attempt = 0; attempt < 6; ++attempt) {
            Json state = State();
            const Json& buttons = state["buttons"];
            if (!buttons.is_array() || buttons.empty()) {
                Do("wait 1");
                continue;
            }
            std::string name = Has(buttons, "Play") ? "Play" : buttons[Roll(buttons.size())].get<std::string>();
            if (name == "Buy") name = "Cancel";  // a sheet left open by the kill: no payment for the check
            const Json before = seen(state);
            Act({{"tap", name}}, Tap(name), false);
            for (int i = 0; i < 6; ++i) {
                if (seen(State()) != before) {
                    Send({{"taps", true}});
                    rest = SettleAfter({{"tap", name}}, rest);
                    return;
                }
                Do("wait 0.5");
            }
            rest = SettleAfter({{"tap", name}}, rest);
        }
        Problem("the screen takes no taps");
    }

    size_t Roll(size_t below) { return std::uniform_int_distribution<size_t>(0, below - 1)(random_); }
    double Between(double from, double to) { return std::uniform_real_distribution<double>(from, to)(random_); }
    std::string Seconds(double from, double to) { return std::to_string(std::round(Between(from, to) * 100) / 100); }

    // Reports the action, then does it: the parent knows what was under way when it killed. With the purchase
    // sheet open, any action may press its Buy (a tap anywhere may land on it).
    Json Act(Json action, const std::string& line, bool sheetOpen) {
        if (sheetOpen) action["sheet"] = true;
        Send({{"action", action}});
        for (size_t at = 0, end; at <= line.size(); at = end + 1) {
            end = line.find('\n', at);
            if (end == std::string::npos) end = line.size();
            Do(line.substr(at, end - at));
        }
        return action;
    }

    Json SettleAfter(const Json& action, const Json& before) {
        Json rest = AtRest();
        CheckPayments(before, Json::array({action}), rest, false);
        CheckKept(before, rest, "between two moments at rest");
        Send({{"rest", rest}});
        return rest;
    }

    // One step of real play, and the rest after it.
    Json Step(const Json& rest) {
        Json state = State();
        const Json& buttons = state["buttons"];
        const Json& level = state["level"];
        const bool playing = level.is_object() && (level["state"] == "Playing" || level["state"] == "Tutorial");
        const std::vector<std::string> names =
            buttons.is_array() ? buttons.get<std::vector<std::string>>() : std::vector<std::string>{};
        std::vector<std::string> offers;  // a shop's buy buttons, the lobby's way to the shop and play
        for (const std::string& name : names) {
            if (name.ends_with("/Buy") || name == "Crystals/Plus" || name == "Play" || name == "Claim" ||
                name == "Collect" || name == "DailyFree")
                offers.push_back(name);
        }
        const int roll = static_cast<int>(Roll(100));
        Json action;
        std::string line;
        if (Has(buttons, "Buy") && roll < 80) {
            // The purchase sheet: bought mostly, sometimes cancelled.
            line = roll < 65 ? "tap Buy" : "tap Cancel";
            action = {{"tap", roll < 65 ? "Buy" : "Cancel"}};
        } else if (playing && roll < 55) {
            line = "autoplay 0.2 " + Seconds(2, 60);
            action = {{"play", level.value("number", 0)}};
        } else if (roll < 30 && !offers.empty()) {
            const std::string name = offers[Roll(offers.size())];
            line = Tap(name);
            action = {{"tap", name}};
        } else if (roll < 40) {
            line = "follow";
            action = {{"follow", true}};
        } else if (roll < 60 && !names.empty()) {
            const std::string name = names[Roll(names.size())];
            line = Tap(name);
            action = {{"tap", name}};
        } else if (roll < 75 && !names.empty()) {
            // Twice: a van's task icon brings the part close, then opens its looks.
            const std::string name = names[Roll(names.size())];
            line = Tap(name) + "\n" + Tap(name);
            action = {{"tap", name}, {"twice", true}};
        } else if (roll < 85) {
            line = "tap-at " + std::to_string(Roll(static_cast<size_t>(options_.width))) + " " +
                   std::to_string(Roll(static_cast<size_t>(options_.height)));
            action = {{"tap-at", true}};
        } else if (roll < 95) {
            line = "wait " + Seconds(0.2, 4);
            action = {{"wait", true}};
        } else {
            line = "away " + Seconds(5, 3600);
            action = {{"away", true}};
        }
        return SettleAfter(Act(action, line, Has(buttons, "Buy") && Has(buttons, "Cancel")), rest);
    }

    // What the last round saw at rest, and the action it began, against what the kill left committed.
    void CheckKilled(const Json& committed) {
        CheckKept(lane_.rest, committed, "by the kill");
        CheckPayments(lane_.rest, lane_.pending, committed, true);
    }

    // Nothing committed went back: sessions, the level reached, receipts and the ledger only grow.
    void CheckKept(const Json& before, const Json& after, const std::string& when) {
        for (const char* name : {"SessionCounter", "LastMatch2Level", "TutorialStagesCompleted"}) {
            if (Field(after, name) < Field(before, name))
                Problem(std::string(name) + " went back " + when + ": " + std::to_string(Field(before, name)) + " to " +
                        std::to_string(Field(after, name)));
        }
        if (Text(after, "Receipts").rfind(Text(before, "Receipts"), 0) != 0) Problem("receipts were lost " + when);
        for (const std::string& product : Products(before, after)) {
            const int had = Count(before, product, "paid") + Count(before, product, "confirmed");
            if (Count(after, product, "paid") + Count(after, product, "confirmed") < had ||
                Count(after, product, "confirmed") < Count(before, product, "confirmed"))
                Problem("a payment for " + product + " left the ledger " + when);
        }
    }

    // Between `before` and `after`, across `actions`: payments, deliveries and goods agree. A payment left
    // unconfirmed by a kill is in the ledger as paid, and its delivery at the next start is checked there.
    void CheckPayments(const Json& before, const Json& actions, const Json& after, bool killed) {
        int buys = 0;
        for (const Json& action : actions)
            if (action.value("sheet", false)) ++buys;
        const bool onlyBuys = buys == static_cast<int>(actions.size());
        int payments = 0, crystals = 0, delivered = 0;
        bool noAds = false;
        for (const std::string& product : Products(before, after)) {
            const int paid = Count(after, product, "paid") + Count(after, product, "confirmed") -
                             Count(before, product, "paid") - Count(before, product, "confirmed");
            const int confirmed = Count(after, product, "confirmed") - Count(before, product, "confirmed");
            payments += paid;
            delivered += confirmed;
            crystals += confirmed * goods_[product].crystals;
            if (confirmed > 0 && goods_[product].noAds) noAds = true;
            if (!killed && Count(after, product, "paid") > 0)
                Problem("a payment for " + product + " waited more than " +
                        std::to_string(static_cast<int>(kDeliverySeconds)) + " s for its goods");
        }
        if (payments > buys)
            Problem(std::string(killed ? "killed: " : "") + std::to_string(payments) + " payments taken for " +
                    std::to_string(buys) + " actions on the purchase sheet, across " + actions.dump());
        if (noAds && Part(after, "record").value("RemoveAdsState", false) != true)
            Problem("the ad-free purchase was confirmed and the ads were not removed");
        // Only a sheet's Buy (or nothing at all) leaves the crystals to the purchases alone.
        if (delivered > 0 && onlyBuys) {
            const int got = Field(after, "Crystals") - Field(before, "Crystals");
            if (got != crystals)
                Problem(std::string(killed ? "killed: " : "") + "the confirmed purchase gave " + std::to_string(got) +
                        " crystals for " + std::to_string(crystals));
            Send({{"purchase", delivered}, {"killed", killed}});
        }
        if (killed && payments > delivered) Send({{"purchase_unconfirmed", payments - delivered}});
        // Coins are spent on van parts alone: coins gone with no part bought are coins lost. (A restarted story
        // takes all coins and parts back together.)
        const int vansBefore = before.value("vans", -1), vansAfter = after.value("vans", -1);
        const int coinsBefore = Field(before, "Coins"), coinsAfter = Field(after, "Coins");
        if (vansBefore >= 0 && vansAfter >= 0 && coinsAfter < coinsBefore && !(coinsAfter == 0 && vansAfter == 0)) {
            if (vansAfter <= vansBefore)
                Problem(std::string(killed ? "killed: " : "") + std::to_string(coinsBefore - coinsAfter) +
                        " coins spent with no van part to show for them, across " + actions.dump());
            else
                Send({{"coins_spent", coinsBefore - coinsAfter}});
        }
    }

    Options options_;
    const LaneState& lane_;
    int out_;
    const testserver::DocumentServer* server_;
    bool last_;
    std::mt19937_64 random_;
    std::unique_ptr<Harness> harness_;
    std::map<std::string, Goods> goods_;
    std::string me_;
    Json record_ = Json::object();
    platform::ListenerRegistration listening_;
    size_t seenErrors_ = 0;
    std::set<std::string> screens_;  // reported already
    std::vector<VanSavesRead> unanswered_;
};

// ---- the lane: rounds one after another on one save folder

// Whether file descriptor `fd` of process `pid` is the save file or its write-ahead log.
bool IsTheSave(pid_t pid, long long fd) {
    std::error_code ec;
    const fs::path target = fs::read_symlink("/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd), ec);
    return !ec && target.filename().string().rfind(platform::SaveFile::kFileName, 0) == 0;
}

// Follows the child's system calls until it enters its `nth` write to the save file and kills it there, before
// that write: a commit cut in the middle when it writes more than one page, else before it is written. `drain`
// keeps the child's reports flowing meanwhile. False, with the child killed all the same, when no such write
// came within `window`.
bool KillInCommit(pid_t child, int nth, std::chrono::milliseconds window, const std::function<void()>& drain) {
    if (ptrace(PTRACE_SEIZE, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) != 0 ||
        ptrace(PTRACE_INTERRUPT, child, nullptr, nullptr) != 0) {
        ::kill(child, SIGKILL);
        return false;
    }
    const auto until = Clock::now() + window;
    int writes = 0;
    for (;;) {
        int status = 0;
        if (waitpid(child, &status, __WALL) != child || !WIFSTOPPED(status)) return false;  // it ended by itself
        if (WSTOPSIG(status) == (SIGTRAP | 0x80)) {
            user_regs_struct regs{};
            ptrace(PTRACE_GETREGS, child, nullptr, &regs);
            // write and pwrite64 at their entry (the return value slot still holds -ENOSYS there)
            const bool entry = static_cast<long long>(regs.rax) == -ENOSYS;
            if (entry && (regs.orig_rax == SYS_write || regs.orig_rax == SYS_pwrite64) &&
                IsTheSave(child, static_cast<long long>(regs.rdi)) && ++writes >= nth) {
                ::kill(child, SIGKILL);
                return true;
            }
        }
        if (Clock::now() > until) {
            ::kill(child, SIGKILL);
            return false;
        }
        drain();
        // A signal that stopped it is handed on; the stops of the tracer's own are not.
        const int deliver =
            WSTOPSIG(status) == SIGTRAP || WSTOPSIG(status) == (SIGTRAP | 0x80) || (status >> 16) == PTRACE_EVENT_STOP
                ? 0
                : WSTOPSIG(status);
        ptrace(PTRACE_SYSCALL, child, nullptr, deliver);
    }
}

class Lane {
public:
    // `server` and `proxy` are null for the embedded store.
    Lane(Options options, int rounds, const testserver::DocumentServer* server, testserver::FaultProxy* proxy)
        : options_(std::move(options)),
          rounds_(rounds),
          server_(server),
          proxy_(proxy),
          random_(options_.seed * 2654435761ULL + 17) {}

    Json Run() {
        const auto begun = Clock::now();
        fs::remove_all(options_.data);
        fs::create_directories(options_.data);
        Json config{{"probe", "http://127.0.0.1:9/"}, {"time", "http://127.0.0.1:9/api/ip"}};
        if (proxy_) config["database"] = proxy_->Url();
        std::ofstream(fs::path(options_.data) / platform::PlatformConfig::kFileName) << config.dump();
        state_.clock = options_.now.empty() ? "2027-03-01T10:00:00Z" : options_.now;
        // A returning player somewhere in the campaign, with coins and crystals to spend; or a new player.
        if (!options_.newPlayer) {
            const int level = std::uniform_int_distribution<int>(3, 30)(random_);
            state_.start = {{"LastMatch2Level", level},
                            {"Coins", std::uniform_int_distribution<int>(0, 3000)(random_)},
                            {"Crystals", std::uniform_int_distribution<int>(0, 400)(random_)},
                            {"TutorialComplete", true},
                            {"TutorialStagesCompleted", 4}};
        }
        for (int round = 0; round < rounds_; ++round) {
            RunRound(round, true);
            state_.start = nullptr;
        }
        // A last start, not killed, with a sound connection: every relaunch checked, every payment delivered.
        if (proxy_) proxy_->SetRates({});
        RunRound(rounds_, false);
        figures_["seconds"] = std::round(std::chrono::duration<double>(Clock::now() - begun).count());
        if (proxy_) {
            const auto seen = proxy_->Seen();
            figures_["requests"] = seen.requests;
            figures_["cut"] = seen.cut;
            figures_["lost"] = seen.lost;
            figures_["garbled"] = seen.garbled;
        }
        figures_["problems"] = problems_;
        figures_["screens"] = std::vector<std::string>(screens_.begin(), screens_.end());
        std::error_code ec;
        if (problems_.empty()) fs::remove_all(options_.data, ec);
        return figures_;
    }

    const std::string& Folder() const { return options_.data; }

private:
    void Add(const char* name, int n = 1) { figures_[name] = figures_.value(name, 0) + n; }

    void RunRound(int round, bool kill) {
        int fds[2];
        if (pipe(fds) != 0) return;
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            if (!std::getenv("TILVARO_KILLS_LOG")) dup2(quiet, 2);
            engine::Log::SetPrintLevel(engine::LogLevel::Error);
            Round(options_, state_, round, fds[1], server_, !kill).Run();
        }
        close(fds[1]);
        // Where the kill falls: while the game starts (one round in eight), in play at a random moment, and now
        // and then at the first commit after it or a moment after a tap on the purchase sheet's Buy.
        const int kind = static_cast<int>(std::uniform_int_distribution<int>(0, 7)(random_));
        const bool duringStart = kind == 0;
        const bool atCommit = kind == 1 || kind == 2;
        const bool atPurchase = kind == 3 || kind == 4;
        const double span = duringStart ? Between(0.05, 1.5) : Between(0.2, 4.0);
        std::optional<Clock::time_point> killAt;
        const Clock::time_point started = Clock::now();
        if (duringStart)
            killAt = started + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(span));
        bool ready = false, killed = false, commit = false, purchase = false;
        std::string partial;
        Json pendingAfterRest = state_.pending;
        Json lastRest = state_.rest;
        auto handle = [&](const Json& line) {
            if (line.contains("clock")) state_.clock = line["clock"];
            if (line.contains("problem")) {
                problems_.push_back(fmt::format("round {}: {}", round, line["problem"].get<std::string>()));
            }
            if (line.contains("ready")) {
                ready = true;
                if (!killAt && kill)
                    killAt =
                        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(span));
            }
            if (line.contains("taps")) Add("relaunches_checked");
            if (line.contains("rest")) {
                lastRest = line["rest"];
                pendingAfterRest = Json::array();
                if (line.contains("redelivered")) Add("redelivered", line["redelivered"].get<int>());
            }
            if (line.contains("action")) {
                pendingAfterRest.push_back(line["action"]);
                if (kill && atPurchase && line["action"].value("sheet", false) && !purchase) {
                    purchase = true;
                    killAt =
                        Clock::now() + std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(random_));
                }
            }
            if (line.contains("purchase"))
                Add(line.value("killed", false) ? "purchases_checked_after_kill" : "purchases_checked",
                    line["purchase"].get<int>());
            if (line.contains("purchase_unconfirmed")) Add("purchases_paid_at_kill");
            if (line.contains("coins_spent")) Add("coin_purchases_checked");
            if (line.contains("screen")) screens_.insert(line["screen"].get<std::string>());
            if (line.contains("compared")) {
                figures_["documents_compared"] = line["compared"];
                figures_["documents_equal"] = line["equal"];
                figures_["unsent_at_last_start"] = line["unsent_at_last_start"];
            }
        };
        bool open = true;
        // Reads what the child has reported, waiting at most `wait` milliseconds for it; `open` turns false at
        // the pipe's end.
        std::function<void(int)> drain = [&](int wait) {
            pollfd in{fds[0], POLLIN, 0};
            if (!open || poll(&in, 1, wait) <= 0) return;
            char buffer[65536];
            const ssize_t got = read(fds[0], buffer, sizeof buffer);
            if (got <= 0) {
                open = false;
                return;
            }
            partial.append(buffer, static_cast<size_t>(got));
            for (size_t end; (end = partial.find('\n')) != std::string::npos;) {
                Json line = Json::parse(partial.substr(0, end), nullptr, false);
                partial.erase(0, end + 1);
                if (!line.is_discarded()) handle(line);
            }
        };
        const auto limit = started + std::chrono::seconds(kill ? 120 : 300);
        while (open) {
            const auto now = Clock::now();
            if (kill && killAt && now >= *killAt && !killed) {
                if (atCommit) {
                    // In the first, second or third write of the save file after the moment picked.
                    const int nth = std::uniform_int_distribution<int>(1, 3)(random_);
                    Add("kills_aimed_at_commit");
                    commit = KillInCommit(child, nth, std::chrono::milliseconds(1500), [&] { drain(0); });
                } else {
                    ::kill(child, SIGKILL);
                }
                killed = true;
            }
            if (now > limit && !killed) {
                problems_.push_back(fmt::format("round {}: the game ran past its time; killed", round));
                ::kill(child, SIGKILL);
                killed = true;
            }
            int wait = 20;
            if (killAt && !killed)
                wait = static_cast<int>(std::clamp<long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(*killAt - Clock::now()).count(), 0, 20));
            drain(wait);
        }
        close(fds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (!killed && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            problems_.push_back(fmt::format("round {}: the game stopped by itself ({})", round, status));
        if (!killed && kill) Add("quit_by_the_player");  // a press that ends the game came before the kill
        Add("rounds");
        if (killed) {
            Add("kills");
            if (!ready) Add("kills_during_start");
            if (commit) Add("kills_during_commit");
            if (purchase) Add("kills_after_buy");
        }
        if (!ready) {
            // Killed before it was ready: this start is checked by the next.
            Add("starts_killed_before_ready");
        }
        // What the next round compares the committed state with: the last rest and the actions after it.
        state_.rest = lastRest;
        state_.pending = pendingAfterRest;
        // Every so often the device is left alone a while before the player opens it again.
        if (std::uniform_int_distribution<int>(0, 9)(random_) == 0) {
            if (auto clock = engine::DateTime::Parse(state_.clock))
                state_.clock = (*clock + engine::TimeSpan::FromSeconds(Between(60, 7200))).ToString();
        }
    }

    double Between(double from, double to) { return std::uniform_real_distribution<double>(from, to)(random_); }

    Options options_;
    int rounds_;
    const testserver::DocumentServer* server_;
    testserver::FaultProxy* proxy_;
    std::mt19937_64 random_;
    LaneState state_;
    Json figures_ = Json::object();
    std::vector<std::string> problems_;
    std::set<std::string> screens_;
};

}  // namespace

int RunKills(const Options& options, std::ostream& out) {
    const int rounds = std::max(1, options.rounds);
    const int lanes = std::clamp(options.jobs <= 0 ? 1 : options.jobs, 1, rounds);
    std::unique_ptr<testserver::DocumentServer> server;
    if (options.server == "auto") {
        server = std::make_unique<testserver::DocumentServer>();
    } else if (!options.server.empty()) {
        const char* name = std::getenv("ADMIN_NAME");
        const char* password = std::getenv("ADMIN_PASSWORD");
        server =
            std::make_unique<testserver::DocumentServer>(options.server, name ? name : "", password ? password : "");
    }
    if (server && !server->Running()) {
        out << Json({{"error", server->Problem()}}).dump() << "\n";
        return 1;
    }
    Json total = Json::object();
    std::vector<std::string> problems;
    std::set<std::string> screens;
    size_t lines = 0;
    const auto begun = Clock::now();
    const bool clean = RunInWorkers(
        static_cast<size_t>(lanes), lanes,
        [&](size_t lane) {
            Options mine = options;
            mine.seed = options.seed * 31ULL + lane;
            // With more than one device, the first meets the game as a new player.
            mine.newPlayer = options.newPlayer || (lanes > 1 && lane == 0);
            mine.data = (fs::temp_directory_path() /
                         ("tilvaro-kills-" + std::to_string(::getpid()) + "-" + std::to_string(lane)))
                            .string();
            const int share = rounds / lanes + (static_cast<int>(lane) < rounds % lanes ? 1 : 0);
            std::unique_ptr<testserver::FaultProxy> proxy;
            if (server) {
                proxy = std::make_unique<testserver::FaultProxy>(server->Port(), static_cast<uint32_t>(mine.seed));
                proxy->SetRates({.cut = 0.1, .lose = 0.1, .garble = 0.08});
            }
            Json figures = Lane(mine, share, server.get(), proxy.get()).Run();
            figures["folder"] = mine.data;
            return figures;
        },
        [&](const Json& line) {
            ++lines;
            for (auto it = line.begin(); it != line.end(); ++it) {
                if (it.key() == "screens") {
                    for (const auto& screen : it.value()) screens.insert(screen.get<std::string>());
                } else if (it.key() == "problems") {
                    for (const auto& p : it.value())
                        problems.push_back(line.value("folder", "") + ": " + p.get<std::string>());
                } else if (it.value().is_number_integer()) {
                    total[it.key()] = total.value(it.key(), 0) + it.value().get<int>();
                }
            }
        });
    total.erase("seconds");
    total["seconds"] = std::round(std::chrono::duration<double>(Clock::now() - begun).count());
    total["hosted"] = server != nullptr;
    total["screens"] = std::vector<std::string>(screens.begin(), screens.end());
    total["problems"] = problems.size();
    if (!problems.empty()) {
        std::vector<std::string> first(problems.begin(), problems.begin() + std::min<size_t>(problems.size(), 20));
        total["first_problems"] = first;
    }
    out << total.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return clean && lines == static_cast<size_t>(lanes) && problems.empty() ? 0 : 1;
}

}  // namespace playtest
