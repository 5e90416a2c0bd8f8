#pragma once

#include <QString>

#include <functional>
#include <memory>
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
// when given, runs on that thread once the module is in, unless the preload was left behind
// first. The destructor waits for the load to end.
//
// While the loader maps the module it holds the dynamic loader's lock, which every new thread
// takes for its thread-local storage: a thread started meanwhile waits for the whole load.
// Start the threads that must not wait before the preload.
class ModulePreload
{
public:
    explicit ModulePreload(const char* module, std::function<void()> loaded = {});
    ~ModulePreload();
    ModulePreload(const ModulePreload&) = delete;
    ModulePreload& operator=(const ModulePreload&) = delete;

    // A load that cannot be stopped is not waited for: when it is still under way, loaded no
    // longer runs and the loader goes on alone until the process ends (see
    // endProcessIfLoadLeftBehind); a finished one is joined.
    void leaveBehind();
    // Whether a load left behind is still under way.
    static bool loadLeftBehind();

private:
    struct State;
    std::shared_ptr<State> m_state;
    std::thread m_loader;
};

// Ends the process at once with code while a load left behind is still under way, and returns
// otherwise. An ordinary exit would wait for that load (the libraries' destructors run under
// the dynamic loader's lock) and destroy the loader's tables under it. Output is flushed and,
// in a sanitizer build, the leak check made first, once every thread the process started but
// the loaders is gone; a loader that finishes meanwhile waits for the end. Called last, once
// everything is shut down.
void endProcessIfLoadLeftBehind(int code);

} // namespace platform
