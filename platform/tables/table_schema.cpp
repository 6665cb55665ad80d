#include "platform/tables/table_schema.h"

#include <algorithm>

namespace telvo {
namespace {

struct TypeName {
    FieldType type;
    const char* name;
};

// A type is written under its first name. The others are what people type into SQL tools.
constexpr TypeName TypeNames[] = {
    {FieldType::Integer, "INTEGER"},     {FieldType::SmallInt, "SMALLINT"}, {FieldType::AutoIncrement, "AUTOINC"},
    {FieldType::Float, "FLOAT"},         {FieldType::Boolean, "BOOLEAN"},   {FieldType::Text, "CHAR"},
    {FieldType::Timestamp, "TIMESTAMP"}, {FieldType::Untyped, "BLOB"},      {FieldType::Integer, "INT"},
    {FieldType::Float, "REAL"},          {FieldType::Text, "VARCHAR"},      {FieldType::Text, "TEXT"},
};

} // namespace

std::optional<std::size_t> FindField(const FieldDefs& fields, const QString& name)
{
    for (std::size_t position = 0; position < fields.size(); ++position) {
        if (fields[position].name.compare(name, Qt::CaseInsensitive) == 0)
            return position;
    }
    return std::nullopt;
}

QString QuoteName(const QString& name)
{
    return '"' + QString(name).replace('"', "\"\"") + '"';
}

QString QuoteNames(const QStringList& names)
{
    QStringList quoted;
    for (const QString& name : names)
        quoted << QuoteName(name);
    return quoted.join(", ");
}

QString DeclareField(const FieldDef& field)
{
    QString text = QuoteName(field.name) + ' ' + std::ranges::find(TypeNames, field.type, &TypeName::type)->name;
    if (field.type == FieldType::Text && field.size > 0)
        text += QString("(%1)").arg(field.size);
    if (field.required)
        text += " NOT NULL";
    return text;
}

FieldDef FieldFromDeclaration(const QString& name, const QString& declaredType)
{
    const QString typeName = declaredType.section('(', 0, 0).trimmed().toUpper();
    FieldDef field{name, FieldType::Untyped};
    for (const TypeName& known : TypeNames) {
        if (typeName == QLatin1String(known.name))
            field.type = known.type;
    }
    if (field.type == FieldType::Text)
        field.size = declaredType.section('(', 1).section(')', 0, 0).toInt();
    return field;
}

QStringList DeclareTable(const QString& name, const TableSchema& schema)
{
    QStringList parts;
    for (const FieldDef& field : schema.fields)
        parts << DeclareField(field);
    const bool keyed = !schema.key.isEmpty();
    if (keyed) {
        const QString constraint = schema.keyName.isEmpty() ? "" : "CONSTRAINT " + QuoteName(schema.keyName) + ' ';
        parts << constraint + "PRIMARY KEY (" + QuoteNames(schema.key) + ')';
    }

    // Without a row id the rows lie in key order, and the key is not stored twice.
    QStringList statements{
        QString("CREATE TABLE %1 (%2)%3").arg(QuoteName(name), parts.join(", "), keyed ? " WITHOUT ROWID" : "")};
    for (const IndexDef& index : schema.indexes) {
        statements << QString("CREATE %1INDEX %2 ON %3 (%4)")
                          .arg(index.unique ? "UNIQUE " : "", QuoteName(index.name), QuoteName(name),
                               QuoteNames(index.fields));
    }
    return statements;
}

} // namespace telvo
