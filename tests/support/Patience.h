#pragma once

namespace sondrix::test {

// How long a test waits for something the program will do: a thread to report, a page to
// switch, a file to appear. A sanitizer build on a machine busy with other builds can leave a
// thread unscheduled for many seconds, so the limit is generous; every wait ends as soon as its
// condition holds, so a quiet machine never comes near it. Deadlines the program owes the user
// are not waits of this kind: a test that checks one sets it itself.
constexpr int kPatienceMs = 120000;

} // namespace sondrix::test
