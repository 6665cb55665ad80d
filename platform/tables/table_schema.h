#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace telvo {

enum class FieldType {
    Integer,
    SmallInt,
    AutoIncrement, ///< An integer that the table counts up from 1 and never gives twice.
    Float,
    Boolean,
    Text,
    Timestamp,
    Untyped, ///< A computed column of a query, or a type that another tool declared.
};

struct FieldDef {
    QString name;
    FieldType type = FieldType::Integer;
    int size = 0;          ///< Characters of a text; 0 is no limit.
    bool required = false; ///< Fields of the key always are.

    /// This field, refusing null.
    FieldDef Required() const { return {name, type, size, true}; }

    bool operator==(const FieldDef&) const = default;
};

using FieldDefs = std::vector<FieldDef>;

struct IndexDef {
    QString name;
    QStringList fields;
    bool unique = false;
};

struct TableSchema {
    FieldDefs fields;
    QStringList key;
    QString keyName; ///< Optional.
    std::vector<IndexDef> indexes;
    bool holdsSecrets = false; ///< Only the file's owner may read it.
};

/// The position of a field. Names ignore case.
std::optional<std::size_t> FindField(const FieldDefs& fields, const QString& name);

/// Any text as a name in SQL.
QString QuoteName(const QString& name);
/// The quoted names, separated by commas.
QString QuoteNames(const QStringList& names);

/// A field as CREATE TABLE declares it.
QString DeclareField(const FieldDef& field);
/// The field that a declared type such as "CHAR(24)" stands for.
FieldDef FieldFromDeclaration(const QString& name, const QString& declaredType);
/// The statements that create a table and its indexes.
QStringList DeclareTable(const QString& name, const TableSchema& schema);

} // namespace telvo
