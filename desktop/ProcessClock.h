#pragma once
// Milliseconds since this process started, for the event log's start-up figures.
namespace host {

// From the kernel's start time of the process (10 ms steps) to the host's static
// initialisation, then a steady clock from there.
double msSinceProcessStart();

}  // namespace host
