#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace telvo::rig {

struct ArchivedFile {
    QString name;
    QByteArray content;
    /// "stored", "deflated", or a defect: "wrong-crc", "cut-stream".
    QString kind = "deflated";
    QString path;
};

/// Has an independent script write an upgrade archive; a relative path lies in the program folder.
void MakeArchive(const QString& path, const std::vector<ArchivedFile>& files, bool deflateDirectory = true);

} // namespace telvo::rig
