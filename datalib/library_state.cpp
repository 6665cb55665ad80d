#include "datalib/library_state.h"

#include "common/schemas/database_location.h"
#include "platform/core/folders.h"

#include <memory>

namespace telvo::datalib {

LibraryState& Library()
{
    static std::unique_ptr<LibraryState> state;
    const QString folder = ProgramFolder();
    if (!state || state->programFolder != folder)
        state.reset(new LibraryState{folder, TdmdllUnitDB(ReadDatabaseLocation().unitTable)});
    return *state;
}

} // namespace telvo::datalib
