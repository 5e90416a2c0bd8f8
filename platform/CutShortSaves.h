#pragma once

// The program replaces some of its own files through a temporary file beside each, named
// "<file>.XXXXXX" (six random letters, as QSaveFile names it), renamed over the file once
// complete. A kill before that rename leaves the temporary for good; a start removes it.
namespace platform {

// Removes every such temporary of the files the program saves in its own folders (regular files
// only, never a link, nothing in a folder that is a link) and logs each it removes.
void removeCutShortSaves();

} // namespace platform
