#pragma once

#include <QString>

// A library of the program that is loaded only when it is first needed, so that what it brings
// in (GDAL and its hundred libraries) does not lengthen every start. It is looked for beside the
// program's own libraries.
namespace platform {

// The address of a symbol of the module file name ("libKelvaneGdal.so"), loading the module on
// the first call; null when it cannot be loaded or lacks the symbol, with the reason in error.
// Safe from any thread; a module stays loaded until the process ends.
void* moduleSymbol(const char* module, const char* symbol, QString* error = nullptr);

// The folder modules are looked for in: the one holding this library.
QString moduleFolder();

} // namespace platform
