#pragma once
// Runs many independent jobs over worker processes (the game's state is one per process): worker w takes jobs w,
// w + n, w + 2n ... and writes each job's answer, one JSON line, back to the parent, which hands every line to
// `onLine` as it arrives. Each job runs in a fresh child of its worker, so jobs share no state. A job that dies
// answers {"job": i, "died": "signal 11"} instead.
#include "engine/core/Json.h"

#include <cstddef>
#include <functional>
#include <string>

namespace playtest {

// `workers` 0 means one a core. False when a worker did not exit cleanly (it crashed, or a sanitizer stopped it).
bool RunInWorkers(size_t jobs, int workers, const std::function<engine::Json(size_t)>& run,
                  const std::function<void(const engine::Json&)>& onLine);

}  // namespace playtest
