#pragma once

namespace telvo::manager {

/// The whole run of the manager, from the test for another copy to the end of shutdown. Returns the exit code.
int RunManager();

} // namespace telvo::manager
