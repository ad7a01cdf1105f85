#pragma once
// Waiting for what another thread, workstation or process does.
#include <functional>

namespace zov::test {

// Checks the condition every pauseMs, handing out the main thread's queued
// events in between, until it holds (true) or ms have passed (false).
bool Attendre(const std::function<bool()>& condition, int ms = 15000, int pauseMs = 2);

} // namespace zov::test
