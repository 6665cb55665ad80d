#include "viewers/core/result_set.h"

#include "platform/core/date_text.h"
#include "platform/core/number_text.h"

namespace telvo::viewers {

namespace {
constexpr std::int64_t RowsPerPage = 1000;
}

std::vector<std::size_t> ResultSet::Columns() const
{
    std::vector<std::size_t> columns;
    for (std::size_t position = 0; position < rows.Fields().size(); ++position) {
        if (!hiddenFields.contains(rows.Fields()[position].name, Qt::CaseInsensitive))
            columns.push_back(position);
    }
    return columns;
}

void ResultSet::ForEach(const std::function<void(const TTableRecord&)>& visit) const
{
    for (std::int64_t first = 0; first < rows.Count(); first += RowsPerPage) {
        const TableRecords page = *rows.Rows(first, RowsPerPage);
        for (const TTableRecord& record : page)
            visit(record);
    }
}

QString FieldText(const FieldValue& value)
{
    if (value.Is<DateTime>())
        return DateTimeText(*value.ToDateTime());
    if (value.Is<double>())
        return FormatGeneral(value.ToDouble());
    if (value.Is<bool>())
        return value.ToBool() ? "True" : "False";
    return value.ToText();
}

void WriteDelimited(const ResultSet& result, QChar separator, bool withFieldNames,
                    const std::function<void(const QString& line, bool isRecord)>& write)
{
    const FieldDefs& fields = result.rows.Fields();
    const std::vector<std::size_t> columns = result.Columns();
    const auto lineOf = [&](const auto& textAt) {
        QString line;
        for (const std::size_t column : columns) {
            line.append('"').append(textAt(column).replace('"', "\"\"")).append('"');
            // A hidden last field leaves a separator at the end, which readers of these files expect.
            if (column + 1 < fields.size())
                line += separator;
        }
        return line + "\r\n";
    };
    if (withFieldNames)
        write(lineOf([&](std::size_t column) { return fields[column].name; }), false);
    result.ForEach([&](const TTableRecord& record) {
        write(lineOf([&](std::size_t column) { return FieldText(record[column]); }), true);
    });
}

} // namespace telvo::viewers
