// The application object's message processing (the rest of the user-interface layer joins it).
#pragma once

namespace platform {

// Processes the calling thread's pending window messages, then returns (TApplication.ProcessMessages).
void ProcessMessages();

}  // namespace platform
