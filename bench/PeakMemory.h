#pragma once

// The process's peak resident memory, read from /proc.
namespace PeakMemory {

// Starts a new peak from the present use.
void reset();
// The peak since the last reset, in MB.
double megabytes();

} // namespace PeakMemory
