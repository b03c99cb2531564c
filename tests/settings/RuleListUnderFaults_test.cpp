// The rule list under kill -9 and under several processes at once. The bounded runs here are part
// of the suite; scripts/soak-rule-edits runs the same tests far longer (SORVANE_SOAK_TRIALS).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "settings/RuleList.h"
#include "settings/SettingsStore.h"
#include "tests/support/TempFolder.h"

namespace sorvane {
namespace {

using rule_list::Outcome;
using testing::ScopedConfigHome;

// How many trials a test runs: its own bounded number, or more for a soak.
int Trials(int inSuite) {
    const char* soak = std::getenv("SORVANE_SOAK_TRIALS");
    return soak && std::atoi(soak) > 0 ? std::atoi(soak) : inSuite;
}

std::mt19937 SeededRandom() {
    unsigned seed = std::random_device{}();
    std::printf("random seed %u\n", seed);
    return std::mt19937(seed);
}

// The rules in their order, as the user knows them: pattern and replacement.
using Rules = std::vector<std::pair<std::string, std::string>>;

std::vector<ValueRow> RowsOf(const Rules& rules) {
    std::vector<ValueRow> rows;
    char index[24];
    for (size_t i = 0; i < rules.size(); ++i) {
        std::snprintf(index, sizeof index, "%04zu", i + 1);
        rows.push_back({index, rules[i].first, rules[i].second});
    }
    return rows;
}

// Stores the rules as the rule list would have, in one write.
void Store(const Rules& rules) {
    SettingsStore store;
    ASSERT_TRUE(store.SetKey(SettingsStore::kRuleKey, KeyCreation::CreateIfMissing));
    ASSERT_TRUE(store.EditValues([&](RegistryKey& key) {
        for (const ValueRow& row : RowsOf(rules))
            key.SetValue({row.index + row.pattern, kRegSz, row.replacement + '\0'});
        return true;
    }));
}

struct RuleEdit {
    enum class Kind { Add, Delete, Up, Down } kind;
    size_t position = 0;  // for Delete, Up and Down
    std::string pattern;  // for Add
};

// The edit applied to the user's idea of the list.
void ApplyTo(Rules& rules, const RuleEdit& edit) {
    switch (edit.kind) {
        case RuleEdit::Kind::Add: rules.emplace_back(edit.pattern, "r" + edit.pattern); break;
        case RuleEdit::Kind::Delete:
            rules.erase(rules.begin() + static_cast<std::ptrdiff_t>(edit.position));
            break;
        case RuleEdit::Kind::Up: std::swap(rules[edit.position - 1], rules[edit.position]); break;
        case RuleEdit::Kind::Down: std::swap(rules[edit.position], rules[edit.position + 1]); break;
    }
}

// The edit made as a front end makes it: on the rows it has just read.
rule_list::Result ApplyToStore(const RuleEdit& edit) {
    switch (edit.kind) {
        case RuleEdit::Kind::Add: return rule_list::Add(edit.pattern, "r" + edit.pattern);
        case RuleEdit::Kind::Delete: return rule_list::Delete(rule_list::Read(), edit.position);
        case RuleEdit::Kind::Up: return rule_list::MoveUp(rule_list::Read(), edit.position);
        case RuleEdit::Kind::Down: return rule_list::MoveDown(rule_list::Read(), edit.position);
    }
    return {};
}

// An edit that can be made on a list of that many rules, keeping it between 2 and 12 rules.
RuleEdit RandomEdit(std::mt19937& random, size_t ruleCount, const std::string& newPattern) {
    using Kind = RuleEdit::Kind;
    std::vector<Kind> possible{Kind::Up, Kind::Down};
    if (ruleCount < 2) possible.clear();
    if (ruleCount < 12) possible.push_back(Kind::Add);
    if (ruleCount > 2) possible.push_back(Kind::Delete);
    auto below = [&](size_t bound) {
        return std::uniform_int_distribution<size_t>(0, bound - 1)(random);
    };
    switch (Kind kind = possible[below(possible.size())]) {
        case Kind::Add: return {kind, 0, newPattern};
        case Kind::Delete: return {kind, below(ruleCount), {}};
        case Kind::Up: return {kind, 1 + below(ruleCount - 1), {}};
        case Kind::Down: return {kind, below(ruleCount - 1), {}};
    }
    return {};
}

// Forks a process that makes the edits one by one and writes a '.' to its pipe after each that
// was done ('x' for one refused). Returns the pipe's reading end.
int StartEditing(const std::vector<RuleEdit>& edits, pid_t& child) {
    int channel[2];
    if (pipe(channel) != 0) return -1;
    child = fork();
    if (child == 0) {
        close(channel[0]);
        for (const RuleEdit& edit : edits) {
            char mark = ApplyToStore(edit).Done() ? '.' : 'x';
            if (write(channel[1], &mark, 1) != 1) _exit(2);
        }
        _exit(0);
    }
    close(channel[1]);
    return channel[0];
}

std::string ReadAll(int fd) {
    std::string text;
    char buffer[256];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, got);
    close(fd);
    return text;
}

// The rules are numbered 0001 to n without a gap, and each (every pattern is one of a kind) is
// there once.
void ExpectNumberedOnceEach(const std::vector<ValueRow>& rows) {
    std::set<std::string> patterns;
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(std::stoul(rows[i].index), i + 1) << rows[i].pattern;
        patterns.insert(rows[i].pattern);
    }
    EXPECT_EQ(patterns.size(), rows.size()) << "a rule was stored twice";
}

// Each edit is one locked replacement of the file: a kill at any moment leaves the rules as they
// were before the edit in progress or as it made them, never lost, doubled or misnumbered.
TEST(RuleListUnderFaultsTest, AKilledEditLeavesTheListBeforeOrAfterIt) {
    constexpr size_t kEditsPerTrial = 12;
    const int trials = Trials(20);
    std::mt19937 random = SeededRandom();

    // The time a whole run of edits takes, so that kills fall anywhere in it.
    std::chrono::microseconds runTime{0};
    int killedMidway = 0, leftAfterTheEditInProgress = 0, inconsistent = 0;
    for (int trial = -1; trial < trials; ++trial) {
        ScopedConfigHome home;
        std::vector<Rules> states{{{"a", "ra"}, {"b", "rb"}, {"c", "rc"}, {"d", "rd"}}};
        Store(states[0]);
        std::vector<RuleEdit> edits;
        for (size_t i = 0; i < kEditsPerTrial; ++i) {
            edits.push_back(RandomEdit(random, states.back().size(), "p" + std::to_string(i)));
            states.push_back(states.back());
            ApplyTo(states.back(), edits.back());
        }

        pid_t child = 0;
        auto start = std::chrono::steady_clock::now();
        int progress = StartEditing(edits, child);
        ASSERT_GE(progress, 0);
        if (trial >= 0) {
            std::uniform_int_distribution<long> moment(0, runTime.count());
            std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
            kill(child, SIGKILL);
        }
        int status = 0;
        waitpid(child, &status, 0);
        std::string marks = ReadAll(progress);
        if (trial < 0) {  // the calibration run, not killed
            runTime = std::chrono::duration_cast<std::chrono::microseconds>(
                std::chrono::steady_clock::now() - start);
            ASSERT_EQ(marks, std::string(kEditsPerTrial, '.'));
            ASSERT_EQ(rule_list::Read(), RowsOf(states.back()));
            continue;
        }
        ASSERT_EQ(marks.find('x'), std::string::npos) << "an edit was refused";
        size_t done = marks.size();
        EXPECT_FALSE(RegistryFile().Load().refusal) << "trial " << trial;
        std::vector<ValueRow> stored = rule_list::Read();
        bool before = stored == RowsOf(states[done]);
        bool after = done < kEditsPerTrial && stored == RowsOf(states[done + 1]);
        EXPECT_TRUE(before || after) << "trial " << trial << ", killed after " << done << " edits";
        killedMidway += done < kEditsPerTrial;
        leftAfterTheEditInProgress += after;
        inconsistent += !before && !after;
    }
    std::printf(
        "%d kills (a run of %zu edits took %ld us): %d during the run, %d of them after an edit "
        "was stored and before it was reported; %d lists neither before nor after the edit\n",
        trials, kEditsPerTrial, static_cast<long>(runTime.count()), killedMidway,
        leftAfterTheEditInProgress, inconsistent);
}

// Several processes adding at once: each add counts the rules and writes the next index under
// one lock, so every rule gets its own index and the indexes stay 0001 to n.
TEST(RuleListUnderFaultsTest, ConcurrentAddsGetDistinctContiguousIndexes) {
    ScopedConfigHome home;
    constexpr int kProcesses = 4;
    const int addsEach = Trials(25);
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        pid_t child = fork();
        if (child == 0) {
            for (int i = 0; i < addsEach; ++i)
                if (!rule_list::Add("p" + std::to_string(p) + "_" + std::to_string(i), "r").Done())
                    _exit(1);
            _exit(0);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "an add failed";
    }
    std::vector<ValueRow> rows = rule_list::Read();
    ASSERT_EQ(rows.size(), static_cast<size_t>(kProcesses * addsEach));
    ExpectNumberedOnceEach(rows);
    std::printf("%d processes adding %d rules each: %zu rules, numbered 0001 to %04zu\n",
                kProcesses, addsEach, rows.size(), rows.size());
}

// How an edit made alongside others went: 'A' an add done, 'D' a delete done, 'M' a move done,
// '-' refused because another process had changed the rows meanwhile, 'x' failed.
char MarkOf(const RuleEdit& edit, const rule_list::Result& result) {
    switch (result.outcome) {
        case Outcome::Done:
            return edit.kind == RuleEdit::Kind::Add      ? 'A'
                   : edit.kind == RuleEdit::Kind::Delete ? 'D'
                                                         : 'M';
        case Outcome::ListChanged:
        case Outcome::NoSuchRule:
        case Outcome::CannotMove: return '-';
        default: return 'x';
    }
}

// Processes adding, deleting and moving at once, each on the rows it has just read: a change to
// rows another process changed meanwhile is refused, so the list stays whole and numbered.
TEST(RuleListUnderFaultsTest, ConcurrentEditsOfAllKindsKeepTheListWhole) {
    ScopedConfigHome home;
    for (const char* pattern : {"a", "b", "c", "d"})
        ASSERT_TRUE(rule_list::Add(pattern, "r").Done());
    constexpr int kProcesses = 3;
    const int editsEach = Trials(20);
    std::vector<int> channels;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        int channel[2];
        ASSERT_EQ(pipe(channel), 0);
        pid_t child = fork();
        if (child == 0) {
            close(channel[0]);
            std::mt19937 random(static_cast<unsigned>(getpid()));
            for (int i = 0; i < editsEach; ++i) {
                std::string pattern = "p" + std::to_string(p) + "_" + std::to_string(i);
                RuleEdit edit = RandomEdit(random, rule_list::Read().size(), pattern);
                char mark = MarkOf(edit, ApplyToStore(edit));
                if (write(channel[1], &mark, 1) != 1) _exit(2);
            }
            _exit(0);
        }
        close(channel[1]);
        channels.push_back(channel[0]);
        children.push_back(child);
    }
    std::string allMarks;
    for (size_t p = 0; p < children.size(); ++p) {
        std::string marks = ReadAll(channels[p]);
        waitpid(children[p], nullptr, 0);
        EXPECT_EQ(marks.size(), static_cast<size_t>(editsEach));
        EXPECT_EQ(marks.find('x'), std::string::npos) << "an edit failed: " << marks;
        allMarks += marks;
    }
    auto count = [&](char mark) { return std::count(allMarks.begin(), allMarks.end(), mark); };
    long expectedCount = 4 + count('A') - count('D');
    std::vector<ValueRow> rows = rule_list::Read();
    EXPECT_EQ(static_cast<long>(rows.size()), expectedCount);
    ExpectNumberedOnceEach(rows);
    std::printf(
        "%d processes making %d edits each: %ld adds, %ld deletes, %ld moves done, %ld "
        "refused as the rows had changed; %zu rules, numbered 0001 to %04zu\n",
        kProcesses, editsEach, count('A'), count('D'), count('M'), count('-'), rows.size(),
        rows.size());
}

}  // namespace
}  // namespace sorvane
