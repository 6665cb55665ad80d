#pragma once

#include <QString>

namespace telvo {

/// The folder that the running executable lies in, without a closing slash.
QString ExecutableFolder();

/// The folder that holds an installation's settings and data, without a closing slash: `TELVO_HOME`
/// when that is set, else the executable's folder. A relative one counts from where the program started.
QString ProgramFolder();

/// The folder for sockets and locks, private to this user and this program folder. It is created
/// when missing, and its path is short enough for a socket's address.
/// Throws an `Exception` when it cannot be made, or belongs to somebody else.
QString RuntimeFolder();

} // namespace telvo
