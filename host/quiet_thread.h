// A thread that takes no signals: stops stay with the run's own thread,
// whose console and file system look at them at their safe points.
#pragma once

#include <functional>
#include <thread>

namespace host {

// Throws std::system_error where no thread can be had, as std::thread does.
std::thread start_quiet_thread(std::function<void()> body);

}  // namespace host
