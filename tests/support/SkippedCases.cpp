#include "tests/support/SkippedCases.h"

#include <algorithm>
#include <cstdio>

namespace sondrix::test {

namespace {

std::string oneLine(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

} // namespace

void SkippedCases::OnTestStart(const testing::TestInfo& test)
{
    m_currentCase = std::string(test.test_suite_name()) + '.' + test.name();
}

void SkippedCases::OnTestPartResult(const testing::TestPartResult& result)
{
    if (!result.skipped())
        return;
    const std::string name =
        m_currentCase.empty() ? std::string("(set-up of the program)") : m_currentCase;
    m_lines.push_back("Skipped case: " + name + ": " + oneLine(result.message()));
}

void SkippedCases::OnTestEnd(const testing::TestInfo&)
{
    m_currentCase.clear();
}

void SkippedCases::OnTestProgramEnd(const testing::UnitTest&)
{
    if (m_lines.empty())
        return;
    // On a line of their own, whatever was printed before without an end of line.
    std::fflush(stderr);
    std::string text = "\n";
    for (const std::string& line : m_lines)
        text += line + '\n';
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

int SkippedCases::exitCode() const
{
    return m_lines.empty() ? 0 : kSkippedExit;
}

} // namespace sondrix::test
