// Carries the precompiled header that every test program reuses; the shared test main
// makes it a program with no tests.
