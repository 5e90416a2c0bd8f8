#pragma once

// Heap accounting for the peak-memory figures: a program that compiles HeapCount.cpp in passes
// every operator new of the process, its libraries' included, through it.
namespace sondrix::bench {

// Bytes held now.
long long heapNow();
// The most held since the last startHeapPeak, less what was held then.
long long heapPeakSince(long long start);
// Starts a new peak from what is held now; returns it.
long long startHeapPeak();

} // namespace sondrix::bench
