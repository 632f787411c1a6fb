// A thread that takes no signals: stops stay with the run's own thread,
// whose console and file system look at them at their safe points.
#pragma once

#include <functional>
#include <thread>

namespace host {

// Throws std::system_error where no thread can be had, as std::thread does.
std::thread start_quiet_thread(std::function<void()> body);

// The cores this process may run on (its affinity: `taskset`, a
// container's cpuset), at least 1; std::thread::hardware_concurrency
// counts the machine's. Any thread may ask.
unsigned usable_cores();

}  // namespace host
