#include "datalib/unit_table.h"

namespace telvo::datalib {

const TTable& TdmdllUnitDB::Table()
{
    if (FKeptClosed)
        throw Exception(QString("The unit table %1 is closed").arg(FPath));
    if (!tblUnitDB)
        tblUnitDB = TTable::Open(FPath, TableAccess::ReadOnly).Value();
    return *tblUnitDB;
}

void TdmdllUnitDB::Open()
{
    FKeptClosed = false;
    if (auto table = TTable::Open(FPath, TableAccess::ReadOnly))
        tblUnitDB = std::move(*table);
}

void TdmdllUnitDB::Close()
{
    FKeptClosed = true;
    tblUnitDB.reset();
}

} // namespace telvo::datalib
