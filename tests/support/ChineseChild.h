#pragma once

namespace sondrix::test {

// QLocale::system() is read once per process: on a system that is not Chinese, a case that needs
// a Chinese one runs in a child of its test program with a Chinese locale. True when the case ran
// there (its result checked here), false when this process is the Chinese one and runs it.
bool ranInChineseChild(const char* gtestFilter);

} // namespace sondrix::test
