#pragma once

namespace telvo::manager {

/// Does what the upgrader could not do while it ran: puts its own new version in place. True on the first start
/// after an upgrade. Does nothing where the upgrader has never run.
bool CompleteUpgrade();

} // namespace telvo::manager
