// Runs a check with its driver calls watched: a call that crashes the process or does not return
// within the limit ends the check with a last row that names it. Linux runs the check in a child
// process; Windows runs it in this process under a watchdog thread and a crash filter.
#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "check_row.h"
#include "watcher.h"

// Prints the rows and gives the exit status.
using ReportRows = std::function<int(const std::vector<CheckRow>&)>;

// Returns report's status. Throws std::system_error when the check cannot be started.
int RunWatched(const std::function<void(Watcher&)>& check, std::chrono::seconds limit,
               const ReportRows& report);
