/*
 * Runs test code in forked processes and brings the outcome back to the test. A child reports
 * through its exit code, which the parent turns into a test failure; a start also sends its
 * non-volatile variables through a pipe, and the parent adopts them only if the start succeeded.
 * Whatever else a child changes in ordinary memory is lost with it.
 */
#include "tests/support/power_cycles.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "tests/platform/variables.h"

namespace {

// Above what a sanitizer ends a process with, so that each ending says what it was.
constexpr int kFailedExpectation = 90;

// A child inherits the failures that the test already had, so the caller compares the count before
// and after the job.
size_t FailedParts() {
    const testing::TestResult& result = *testing::UnitTest::GetInstance()->current_test_info()->result();
    size_t failed = 0;
    for (int part = 0; part < result.total_part_count(); ++part) failed += result.GetTestPartResult(part).failed();
    return failed;
}

/// In the child, runs the job and ends the process; in the parent, answers the child's id.
pid_t Fork(const std::function<void()>& job) {
    // Text still buffered here would be copied into the child and printed twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) ADD_FAILURE() << "fork failed";
    if (child != 0) return child;
    const size_t failedBefore = FailedParts();
    // What escapes the job must not go on into the rest of the test, which is the parent's to run.
    try {
        job();
    } catch (const std::exception& exception) {
        ADD_FAILURE() << "a forked process threw " << exception.what();
    } catch (...) {
        ADD_FAILURE() << "a forked process threw";
    }
    const bool failed = FailedParts() > failedBefore;
    std::fflush(nullptr);
    // Leaves without running exit handlers or static destructors, which belong to the parent.
    _exit(failed ? kFailedExpectation : 0);
}

// Reaps one child and reports how it ended. A negative id is a failed fork, which has already been
// reported.
bool Ended(pid_t child) {
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return false;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
    if (WIFSIGNALED(status)) {
        ADD_FAILURE() << "a forked process was killed by signal " << WTERMSIG(status);
    } else if (WEXITSTATUS(status) != kFailedExpectation) {
        ADD_FAILURE() << "a forked process ended with " << WEXITSTATUS(status) << ", as a sanitizer does";
    } else {
        ADD_FAILURE() << "a forked process failed; see above";
    }
    return false;
}

}  // namespace

bool RunStart(const std::function<void()>& start) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        ADD_FAILURE() << "pipe failed";
        return false;
    }
    const auto [reading, writing] = pipeEnds;
    const pid_t child = Fork([&, reading = reading, writing = writing] {
        close(reading);
        start();
        const Bytes kept = platform::NonVolatileVariables();
        // A pipe may take only part of the data at a time, so the rest is offered again.
        for (size_t done = 0; done < kept.size();) {
            const ssize_t written = write(writing, kept.data() + done, kept.size() - done);
            if (written <= 0) break;
            done += static_cast<size_t>(written);
        }
        close(writing);
    });
    // While the parent holds this end open, its own read loop would never see the end of the data.
    close(writing);
    Bytes kept;
    uint8_t buffer[4096];
    // Reads before waiting: a child with more data than the pipe holds blocks until someone reads,
    // and waiting first would then hang both.
    for (ssize_t got; (got = read(reading, buffer, sizeof buffer)) > 0;) kept.insert(kept.end(), buffer, buffer + got);
    close(reading);
    if (!Ended(child)) return false;
    platform::ReplaceVariables(kept);
    return true;
}

bool RunSideBySide(std::span<const std::function<void()>> jobs) {
    std::vector<pid_t> children;
    for (const auto& job : jobs) children.push_back(Fork(job));
    bool passed = true;
    // Ended stands first so that the remaining children are still waited for after one has failed.
    for (const pid_t child : children) passed = Ended(child) && passed;
    return passed;
}
