// Runs a check with its driver calls watched. The check runs in a child process (this program
// again) that reports each call and row through a pipe; the parent alone decides the outcome: a
// pass needs the child's word that the whole session ran, with the token only the parent and
// the child know, and a clean exit. A call that crashes the child or does not return within the
// limit ends the check with a last row that names it; the child and whatever it started are
// ended with it.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "check_row.h"
#include "watcher.h"

// Prints the rows and gives the exit status.
using ReportRows = std::function<int(const std::vector<CheckRow>&)>;

// The parent: starts this program with childArguments, a session token and the pipe. Returns
// report's status. Throws std::system_error when the check cannot be started.
int RunWatched(const std::vector<std::string>& childArguments, std::chrono::seconds limit,
               const ReportRows& report);

// The child: runs check, reporting through the pipe named by reportTo, and ends the report with
// token. Returns the child's exit status.
int RunChecking(const std::function<void(Watcher&)>& check, const std::string& reportTo,
                const std::string& token);
