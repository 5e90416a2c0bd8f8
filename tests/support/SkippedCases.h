#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sondrix::test {

// CTest counts a program that exits with 0 as passed, so a case that skipped would show as run.
// This listener prints each skipped case with its reason ("Skipped case: Suite.Case: reason") and
// turns a run that passed with skips into kSkippedExit, the suites' SKIP_RETURN_CODE.
// GoogleTest reports a part result while it holds its own lock, so the case's name is taken when
// the case starts: asking GoogleTest for the current case from OnTestPartResult never returns.
class SkippedCases : public testing::EmptyTestEventListener
{
public:
    static constexpr int kSkippedExit = 77;

    void OnTestStart(const testing::TestInfo& test) override;
    void OnTestPartResult(const testing::TestPartResult& result) override;
    void OnTestEnd(const testing::TestInfo& test) override;
    void OnTestProgramEnd(const testing::UnitTest& unitTest) override;

    int exitCode() const;

private:
    std::string m_currentCase;
    std::vector<std::string> m_lines;
};

} // namespace sondrix::test
