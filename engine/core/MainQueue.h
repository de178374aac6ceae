#pragma once
// Work handed to the main thread from elsewhere (host call-backs arrive on the platform's threads).
// The director runs the queue at the start of every frame, before input, updates and actions.
#include <functional>

namespace engine {

// Thread-safe: may be called from any thread.
void postToMainThread(std::function<void()> work);
// Runs everything queued so far, in order. Work posted while it runs waits for the next frame.
void runMainThreadQueue();

}  // namespace engine
