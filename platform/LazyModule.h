#pragma once

#include <QString>

#include <functional>
#include <thread>

// A library of the program that is loaded only when it is first needed, so that what it brings
// in (GDAL and its hundred libraries) does not lengthen every start. It is looked for beside the
// program's own libraries.
namespace platform {

// The address of a symbol of the module file name ("libKelvaneGdal.so"), loading the module on
// the first call; null when it cannot be loaded or lacks the symbol, with the reason in error.
// Safe from any thread: a call while the module loads on another thread waits for that load;
// a module stays loaded until the process ends.
void* moduleSymbol(const char* module, const char* symbol, QString* error = nullptr);

// The folder modules are looked for in: the one holding this library.
QString moduleFolder();

// Loads a module on a thread of its own, so that its first use finds it loaded instead of
// waiting for the dynamic loader; a use meanwhile waits only for the rest of that load. loaded,
// when given, runs on that thread once the module is in. The destructor waits for the load to
// end.
class ModulePreload
{
public:
    explicit ModulePreload(const char* module, std::function<void()> loaded = {});
    ~ModulePreload();
    ModulePreload(const ModulePreload&) = delete;
    ModulePreload& operator=(const ModulePreload&) = delete;

private:
    std::thread m_loader;
};

} // namespace platform
