#pragma once

#include <QString>
#include <QStringList>

namespace telvo::manager {

/// Where a download shows how far it is, and learns that the operator has had enough.
class TDownloadView {
public:
    virtual ~TDownloadView() = default;

    virtual void ShowStatus(const QString& text, const QString& hint = {}) = 0;
    /// The line under the status.
    virtual void ShowDetail(const QString& text) = 0;
    virtual void ShowProgress(qsizetype position, qsizetype maximum) = 0;

    virtual bool IsAborted() const = 0;
    /// Forgets an abort, so that the next stage can be aborted by itself.
    virtual void AllowAbort() = 0;
};

/// What a download brought, as a table to print: a row of headings, then the others, all in one list.
struct TReportCells {
    QStringList cells;
    int columns = 1;
};

} // namespace telvo::manager
