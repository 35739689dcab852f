#pragma once
// Routines and tasks: C++20 coroutines stepped by the frame loop.
//
// A Routine belongs to a component and ends for good when that component's object is deactivated or destroyed.
// A Task<T> belongs to nobody: it runs until it finishes and may be awaited by any number of coroutines, before or
// after it finished. Both run to their first wait inside the call that starts them. A LazyTask<T> starts at its
// first await instead. Coroutines take their arguments by value and are never capturing lambdas: a lambda's captures
// die with the lambda object, long before the coroutine ends.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

// The shared record of one coroutine frame: whether it may still be resumed.
struct CoroutineLife {
    std::coroutine_handle<> handle;
    bool alive = true;
    bool running = false;
    bool stopRequested = false;
};
using LifePtr = std::shared_ptr<CoroutineLife>;

// Resumes suspended coroutines at their phase of the frame. One per runtime.
class Scheduler {
public:
    static Scheduler& Current();

    // Resumes a coroutine now, unless it has ended or was stopped; a stop asked for while it ran takes effect at
    // the wait it stops at.
    static void Resume(LifePtr life);
    // Ends a coroutine: at once when it is suspended, at its next wait when it is running.
    static void Stop(const LifePtr& life);

    void AtNextFrame(LifePtr life);
    void AtEndOfFrame(LifePtr life);
    void AtFixedStep(LifePtr life);
    void AtTime(LifePtr life, double deadline, bool unscaled);
    void AtCondition(LifePtr life, std::function<bool()> condition);

    // Phases, called by the runtime in frame order.
    void RunNextFrame();
    void RunTimed();
    void RunFixedStep();
    void RunEndOfFrame();

    // Every coroutine still suspended. Ended at teardown.
    void Track(const LifePtr& life);
    void DestroyAll();
    size_t Pending() const;

private:
    struct Timed {
        LifePtr life;
        double deadline;
        bool unscaled;
        int64_t frame;
    };
    struct Conditional {
        LifePtr life;
        std::function<bool()> condition;
    };
    struct Framed {
        LifePtr life;
        int64_t frame;
    };
    std::vector<Framed> nextFrame_;
    std::vector<LifePtr> endOfFrame_;
    std::vector<LifePtr> fixedStep_;
    std::vector<Timed> timed_;
    std::vector<Conditional> conditional_;
    std::vector<std::weak_ptr<CoroutineLife>> tracked_;
};

namespace detail {
struct PromiseBase {
    LifePtr life = std::make_shared<CoroutineLife>();
    void Bind(std::coroutine_handle<> handle) {
        life->handle = handle;
        Scheduler::Current().Track(life);
    }
};
void ReportCoroutineError(const std::exception_ptr& error);
}  // namespace detail

// Waits. Each may be awaited from a Routine or a Task. A wait never ends in the frame that began it.
template <typename Derived>
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
    template <typename P>
    void await_suspend(std::coroutine_handle<P> handle) {
        static_cast<Derived*>(this)->Schedule(handle.promise().life);
    }
};
struct NextFrame : WaitBase<NextFrame> {
    void Schedule(LifePtr life) { Scheduler::Current().AtNextFrame(std::move(life)); }
};
struct EndOfFrame : WaitBase<EndOfFrame> {
    void Schedule(LifePtr life) { Scheduler::Current().AtEndOfFrame(std::move(life)); }
};
struct FixedStep : WaitBase<FixedStep> {
    void Schedule(LifePtr life) { Scheduler::Current().AtFixedStep(std::move(life)); }
};
// Scaled seconds; ends on the first frame at or past its time.
struct Seconds : WaitBase<Seconds> {
    explicit Seconds(double s) : seconds(s) {}
    double seconds;
    void Schedule(LifePtr life);
};
// Real seconds, untouched by the time scale.
struct RealSeconds : WaitBase<RealSeconds> {
    explicit RealSeconds(double s) : seconds(s) {}
    double seconds;
    void Schedule(LifePtr life);
};
// Goes on at once when the condition already holds, else on the first frame it does.
struct Until {
    explicit Until(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_resume() const noexcept {}
    template <typename P>
    void await_suspend(std::coroutine_handle<P> handle) {
        Scheduler::Current().AtCondition(handle.promise().life, condition);
    }
};
inline Until While(std::function<bool()> c) {
    return Until([c = std::move(c)] { return !c(); });
}

// A routine function's result. It does nothing until handed to Component::StartRoutine.
class Routine {
public:
    struct promise_type : detail::PromiseBase {
        std::function<void()> onEnd;
        Routine get_return_object() {
            auto handle = std::coroutine_handle<promise_type>::from_promise(*this);
            Bind(handle);
            return Routine(handle);
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> handle) noexcept {
                auto life = handle.promise().life;
                auto onEnd = std::move(handle.promise().onEnd);
                life->alive = false;
                handle.destroy();
                if (onEnd) onEnd();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { detail::ReportCoroutineError(std::current_exception()); }
    };

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&&) = delete;
    ~Routine() {
        if (handle_) {
            handle_.promise().life->alive = false;
            handle_.destroy();
        }
    }

    // Hands the frame to a runner; used by Component::StartRoutine.
    LifePtr Release(std::function<void()> onEnd) {
        auto handle = std::exchange(handle_, {});
        handle.promise().onEnd = std::move(onEnd);
        return handle.promise().life;
    }

private:
    explicit Routine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
    std::coroutine_handle<promise_type> handle_;
};

// A running routine, as StartRoutine returns it. Empty when the routine did not start.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<CoroutineLife> life) : life_(std::move(life)) {}
    bool Running() const {
        auto life = life_.lock();
        return life && life->alive && !life->stopRequested;
    }
    explicit operator bool() const { return Running(); }
    void Stop() const {
        if (auto life = life_.lock()) Scheduler::Stop(life);
    }

private:
    std::weak_ptr<CoroutineLife> life_;
};

namespace detail {
template <typename T>
struct TaskState {
    bool done = false;
    bool observed = false;
    std::optional<T> value;
    std::exception_ptr error;
    std::vector<LifePtr> waiters;
    // Only for lazy tasks: the frame that the first await starts.
    LifePtr lazy;
    ~TaskState() {
        if (error && !observed) ReportCoroutineError(error);
        Scheduler::Stop(lazy);
    }
};
template <>
struct TaskState<void> {
    bool done = false;
    bool observed = false;
    std::optional<bool> value;
    std::exception_ptr error;
    std::vector<LifePtr> waiters;
    LifePtr lazy;
    ~TaskState() {
        if (error && !observed) ReportCoroutineError(error);
        Scheduler::Stop(lazy);
    }
};

template <typename T, typename Self>
struct TaskPromiseBase : PromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        void await_suspend(std::coroutine_handle<Self> handle) noexcept {
            auto state = handle.promise().state;
            handle.promise().life->alive = false;
            state->lazy = {};
            state->done = true;
            auto waiters = std::move(state->waiters);
            bool orphan = state.use_count() == 2;  // the promise's and ours: no Task can observe an error
            handle.destroy();
            if (state->error && waiters.empty() && orphan) {
                state->observed = true;
                ReportCoroutineError(state->error);
            }
            for (auto& waiter : waiters) Scheduler::Resume(waiter);
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() { state->error = std::current_exception(); }
};

template <typename T>
struct TaskAwaiter {
    std::shared_ptr<TaskState<T>> state;
    bool await_ready() const noexcept { return state->done; }
    template <typename P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> handle) {
        state->waiters.push_back(handle.promise().life);
        if (auto lazy = std::exchange(state->lazy, {}); lazy && lazy->alive) return lazy->handle;
        return std::noop_coroutine();
    }
    T await_resume() {
        state->observed = true;
        if (state->error) std::rethrow_exception(state->error);
        if constexpr (!std::is_void_v<T>) return *state->value;
    }
};
}  // namespace detail

template <typename T>
class Promise;

template <typename T, bool Lazy>
class BasicTask {
public:
    struct promise_type : detail::TaskPromiseBase<T, promise_type> {
        BasicTask get_return_object() {
            auto handle = std::coroutine_handle<promise_type>::from_promise(*this);
            this->Bind(handle);
            if constexpr (Lazy) this->state->lazy = this->life;
            return BasicTask(this->state);
        }
        auto initial_suspend() noexcept {
            if constexpr (Lazy)
                return std::suspend_always{};
            else
                return std::suspend_never{};
        }
        template <typename V>
        void return_value(V&& v) {
            this->state->value.emplace(std::forward<V>(v));
        }
    };

    BasicTask() = default;
    bool IsValid() const { return state_ != nullptr; }
    bool IsDone() const { return state_ && state_->done; }
    bool IsFailed() const { return state_ && state_->done && state_->error; }
    // The value of a finished task; rethrows its error.
    const T& Result() const {
        state_->observed = true;
        if (state_->error) std::rethrow_exception(state_->error);
        return *state_->value;
    }
    auto operator co_await() const { return detail::TaskAwaiter<T>{state_}; }

    static BasicTask FromResult(T value) {
        auto state = std::make_shared<detail::TaskState<T>>();
        state->done = true;
        state->value.emplace(std::move(value));
        return BasicTask(state);
    }

private:
    friend class Promise<T>;
    explicit BasicTask(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::TaskState<T>> state_;
};

template <bool Lazy>
class BasicTask<void, Lazy> {
public:
    struct promise_type : detail::TaskPromiseBase<void, promise_type> {
        BasicTask get_return_object() {
            auto handle = std::coroutine_handle<promise_type>::from_promise(*this);
            this->Bind(handle);
            if constexpr (Lazy) this->state->lazy = this->life;
            return BasicTask(this->state);
        }
        auto initial_suspend() noexcept {
            if constexpr (Lazy)
                return std::suspend_always{};
            else
                return std::suspend_never{};
        }
        void return_void() {}
    };

    BasicTask() = default;
    bool IsValid() const { return state_ != nullptr; }
    bool IsDone() const { return state_ && state_->done; }
    bool IsFailed() const { return state_ && state_->done && state_->error; }
    void Result() const {
        state_->observed = true;
        if (state_->error) std::rethrow_exception(state_->error);
    }
    auto operator co_await() const { return detail::TaskAwaiter<void>{state_}; }

    static BasicTask Completed() {
        auto state = std::make_shared<detail::TaskState<void>>();
        state->done = true;
        return BasicTask(state);
    }

private:
    friend class Promise<void>;
    explicit BasicTask(std::shared_ptr<detail::TaskState<void>> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::TaskState<void>> state_;
};

template <typename T = void>
using Task = BasicTask<T, false>;
template <typename T = void>
using LazyTask = BasicTask<T, true>;

// A task completed from outside, by a callback (a platform completion, a load on the next frame). Waiters resume
// inside SetResult or SetError; a second completion is ignored.
template <typename T>
class Promise {
public:
    Promise() : state_(std::make_shared<detail::TaskState<T>>()) {}
    Task<T> GetTask() const { return Task<T>(state_); }
    bool IsSet() const { return state_->done; }
    template <typename... V>
    void SetResult(V&&... value) {
        if (state_->done) return;
        if constexpr (std::is_void_v<T>)
            state_->value.emplace(true);
        else
            state_->value.emplace(std::forward<V>(value)...);
        Finish();
    }
    void SetError(std::exception_ptr error) {
        if (state_->done) return;
        state_->error = std::move(error);
        Finish();
    }

private:
    void Finish() {
        state_->done = true;
        auto waiters = std::move(state_->waiters);
        for (auto& waiter : waiters) Scheduler::Resume(waiter);
    }
    std::shared_ptr<detail::TaskState<T>> state_;
};

// Waits for every task in turn; the result is ready when the last one is.
Task<> WhenAll(std::vector<Task<>> tasks);

}  // namespace engine
