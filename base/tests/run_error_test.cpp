/*
 * Checks how numbered run-time errors are raised and handled. Raise throws a RunError, the errno
 * functions turn system codes into the same numbers, and Trap runs a procedure as a series of
 * steps, asking a reporter what to do when one fails. Most Trap tests give it a ScriptedReporter,
 * whose queued answers steer the trap and whose record shows which numbers were reported. The
 * program reporter is shared state outside any one trap, so the tests that depend on it set or
 * clear it themselves.
 */
#include "base/run_error.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <cerrno>
#include <deque>
#include <new>
#include <vector>

using base::RunError;
using base::Trap;
using base::TrapAnswer;

namespace {

// A reporter that answers from a script and records what it was asked.
struct ScriptedReporter {
    // Used up from the front, one per report. Once empty, the reporter answers Leave, so a script
    // that is too short ends the procedure instead of looping.
    std::deque<TrapAnswer> answers;
    std::vector<int> asked;
    // The returned function keeps a pointer to this object, so the script must outlive the traps
    // that use it; the tests declare it before them. The number is recorded before an answer is
    // looked up, so reports that get the fallback are counted too.
    base::Reporter reporter() {
        return [this](int n) {
            asked.push_back(n);
            if (answers.empty()) return TrapAnswer::Leave;
            const TrapAnswer a = answers.front();
            answers.pop_front();
            return a;
        };
    }
};

// Installs a program reporter for one test and removes it afterwards.
struct ProgramReporter {
    explicit ProgramReporter(base::Reporter r) { base::SetReporter(std::move(r)); }
    // Clears the reporter instead of restoring an earlier one, so two of these must not be nested.
    // Being a destructor, it also runs when an ASSERT returns early from the test.
    ~ProgramReporter() { base::SetReporter({}); }
};

}  // namespace

TEST(RunError, CarriesNumberAndDetail) {
    try {
        base::Raise(53, QStringLiteral("PLAN.M1"));
        FAIL();
    } catch (const RunError& e) {
        EXPECT_EQ(e.number(), 53);
        EXPECT_EQ(e.detail(), QStringLiteral("PLAN.M1"));
        EXPECT_NE(std::string(e.what()).find("53"), std::string::npos);
    }
}

// Several system codes share one number: EACCES, EPERM and EROFS all become 70, for example.
TEST(RunError, ErrnoMapping) {
    const struct {
        int errnoValue;
        int expected;
    } cases[] = {
        {ENOENT, 53}, {ENOTDIR, 76}, {EACCES, 70}, {EPERM, 70}, {EROFS, 70}, {ENOSPC, 61},
        {EDQUOT, 61}, {EIO, 57},     {ENAMETOOLONG, 52}, {EINVAL, 52}, {EILSEQ, 52}, {ENOMEM, 7},
        {EBUSY, 57},
    };
    for (const auto& c : cases) EXPECT_EQ(base::ErrorFromErrno(c.errnoValue), c.expected) << c.errnoValue;
}

// ENOENT alone does not tell a missing file from a missing folder, so the path decides: the root
// exists, giving 53, but "nofolder" does not, giving 76. Backslashes must split the path in the
// same way. EACCES stays 70 even though the folder is missing.
TEST(RunError, MissingFileOrMissingFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path();
    EXPECT_EQ(base::FileErrorFromErrno(ENOENT, root + "/none.M1"), 53);
    EXPECT_EQ(base::FileErrorFromErrno(ENOENT, root + "/nofolder/none.M1"), 76);
    EXPECT_EQ(base::FileErrorFromErrno(ENOENT, root + "\\nofolder\\none.M1"), 76);
    EXPECT_EQ(base::FileErrorFromErrno(EACCES, root + "/nofolder/none.M1"), 70);
}

// One procedure of three steps; step 2 fails `failures` times with error 57.
TEST(Trap, ScriptedAnswers) {
    const struct {
        const char* name;
        // Counts failing runs of step 2, retries included. The value 5 is more than any script
        // here retries, so the step never succeeds in those rows.
        int failures;
        std::vector<TrapAnswer> answers;
        std::vector<int> stepRuns;  // runs of steps 1..3
        // True means the procedure goes on, not that the step succeeded: an ignored failure gives
        // true as well.
        std::vector<bool> results;  // step() results
        int reports;
        bool left;
    } cases[] = {
        {"no failure", 0, {}, {1, 1, 1}, {true, true, true}, 0, false},
        {"leave", 1, {TrapAnswer::Leave}, {1, 1, 0}, {true, false, false}, 1, true},
        {"ignore", 1, {TrapAnswer::Ignore}, {1, 1, 1}, {true, true, true}, 1, false},
        {"retry then success", 1, {TrapAnswer::Retry}, {1, 2, 1}, {true, true, true}, 1, false},
        {"retry, ignore is still a failure", 2, {TrapAnswer::Retry, TrapAnswer::Ignore}, {1, 2, 1}, {true, true, true}, 2, false},
        {"retry twice then leave", 5, {TrapAnswer::Retry, TrapAnswer::Retry, TrapAnswer::Leave},
         {1, 3, 0}, {true, false, false}, 3, true},
        {"retry then ignore", 5, {TrapAnswer::Retry, TrapAnswer::Ignore}, {1, 2, 1}, {true, true, true}, 2, false},
        {"no answer leaves", 1, {}, {1, 1, 0}, {true, false, false}, 1, true},
        {"unknown answer leaves", 1, {static_cast<TrapAnswer>(7)}, {1, 1, 0}, {true, false, false}, 1, true},
    };
    for (const auto& c : cases) {
        ScriptedReporter script;
        script.answers.assign(c.answers.begin(), c.answers.end());
        Trap trap(script.reporter());
        std::vector<int> runs(3, 0);
        int failuresLeft = c.failures;
        std::vector<bool> results;
        results.push_back(trap.step([&] { ++runs[0]; }));
        results.push_back(trap.step([&] {
            ++runs[1];
            // With one failure the first run sees 1 and raises; a retry sees 0 and passes.
            if (failuresLeft-- > 0) base::Raise(57);
        }));
        // Called without looking at the earlier results, because the trap itself has to skip the
        // steps that follow a Leave.
        results.push_back(trap.step([&] { ++runs[2]; }));
        EXPECT_EQ(runs, c.stepRuns) << c.name;
        EXPECT_EQ(results, c.results) << c.name;
        EXPECT_EQ(static_cast<int>(script.asked.size()), c.reports) << c.name;
        for (int n : script.asked) EXPECT_EQ(n, 57) << c.name;
        EXPECT_EQ(trap.left(), c.left) << c.name;
        // The number survives later success: in "retry then success" the second run passes and
        // step 3 runs, yet 57 is still expected.
        EXPECT_EQ(trap.lastError(), c.reports > 0 ? 57 : 0) << c.name;
    }
}

// Ignore resumes at the next step, not at the next statement, so the rest of the failing lambda is
// lost. Work that must go on after a failure needs a step of its own.
TEST(Trap, IgnoredStepStopsAtTheFailure) {
    ScriptedReporter script;
    script.answers = {TrapAnswer::Ignore};
    Trap trap(script.reporter());
    std::vector<int> done;
    trap.step([&] {
        done.push_back(1);
        base::Raise(9);
        done.push_back(2);  // never reached
    });
    EXPECT_TRUE(trap.lastStepFailed());
    trap.step([&] { done.push_back(3); });
    // This flag describes the latest step only, so a successful step resets it.
    EXPECT_FALSE(trap.lastStepFailed());
    EXPECT_EQ(done, (std::vector<int>{1, 3}));
}

TEST(Trap, FailureInUntrappedCalleeReachesNearestTrap) {
    ScriptedReporter script;
    script.answers = {TrapAnswer::Ignore};
    Trap trap(script.reporter());
    auto callee = [] { base::Raise(11); };  // no trap of its own
    auto middle = [&] { callee(); };
    bool after = false;
    // The exception unwinds through callee and middle to this step. Ignore then lets the next step
    // run, but nothing left in the two lambdas is resumed.
    trap.step([&] { middle(); });
    trap.step([&] { after = true; });
    EXPECT_EQ(script.asked, std::vector<int>{11});
    EXPECT_TRUE(after);
}

TEST(Trap, InnerTrapHandlesItsOwnSteps) {
    ScriptedReporter outerScript, innerScript;
    innerScript.answers = {TrapAnswer::Leave};
    Trap outer(outerScript.reporter());
    bool innerLater = false, outerLater = false, outerAfterCall = false;
    outer.step([&] {
        // The callee has its own trap: it leaves, and its caller goes on normally.
        Trap inner(innerScript.reporter());
        // Leave ends the inner trap only. Its next step is skipped, while the enclosing lambda
        // runs on and sets outerAfterCall. No exception gets out, so the outer reporter is not
        // asked.
        inner.step([] { base::Raise(53); });
        inner.step([&] { innerLater = true; });
        outerAfterCall = true;
    });
    outer.step([&] { outerLater = true; });
    EXPECT_EQ(innerScript.asked, std::vector<int>{53});
    EXPECT_TRUE(outerScript.asked.empty());
    EXPECT_FALSE(innerLater);
    EXPECT_TRUE(outerAfterCall);
    EXPECT_TRUE(outerLater);
    EXPECT_FALSE(outer.left());
}

TEST(Trap, FailureOutsideInnerStepsGoesToOuterTrap) {
    ScriptedReporter outerScript, innerScript;
    outerScript.answers = {TrapAnswer::Ignore};
    Trap outer(outerScript.reporter());
    outer.step([&] {
        Trap inner(innerScript.reporter());
        inner.step([] {});
        // Having a live Trap in scope is not enough: errors are caught inside step(). This one
        // unwinds the lambda, destroying inner on the way, and is caught by outer.step().
        base::Raise(62);  // between the inner steps: no inner step is running
    });
    EXPECT_EQ(outerScript.asked, std::vector<int>{62});
    EXPECT_TRUE(innerScript.asked.empty());
}

// Running out of memory is reported like a raised error, with the number that ENOMEM maps to.
// Exceptions of other kinds, such as logic_error, must leave step() so that programming mistakes
// are not ignored or retried.
TEST(Trap, BadAllocIsErrorSevenAndOtherExceptionsPass) {
    ScriptedReporter script;
    script.answers = {TrapAnswer::Ignore};
    Trap trap(script.reporter());
    EXPECT_TRUE(trap.step([] { throw std::bad_alloc(); }));
    EXPECT_EQ(script.asked, std::vector<int>{7});
    EXPECT_THROW(trap.step([] { throw std::logic_error("not a run-time error"); }), std::logic_error);
}

// A trap made without a reporter looks up the program reporter when a step fails, not when it is
// constructed. Retry causes the second run and Leave the false result, hence two reports of 70.
TEST(Trap, DefaultTrapUsesTheProgramReporter) {
    ScriptedReporter script;
    script.answers = {TrapAnswer::Retry, TrapAnswer::Leave};
    Trap trap;  // made before the reporter is registered
    ProgramReporter installed(script.reporter());
    int runs = 0;
    EXPECT_FALSE(trap.step([&] {
        ++runs;
        base::Raise(70);
    }));
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(script.asked, (std::vector<int>{70, 70}));
    ASSERT_TRUE(static_cast<bool>(base::CurrentReporter()));
}

TEST(Trap, WithoutAnyReporterAFailureLeaves) {
    // Clears the shared reporter so that the result does not depend on tests run earlier.
    base::SetReporter({});
    Trap trap;
    bool later = false;
    EXPECT_FALSE(trap.step([] { base::Raise(6); }));
    // With nobody to ask, the first failure counts as Leave, so this step is skipped and returns
    // false too.
    EXPECT_FALSE(trap.step([&] { later = true; }));
    EXPECT_FALSE(later);
    EXPECT_EQ(trap.lastError(), 6);
}
