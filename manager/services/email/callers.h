#pragma once

// Who may hand over e-mail, and how a caller proves it. Real devices need the values of their own firmware.

#include <QByteArray>
#include <QString>

#include <vector>

namespace telvo::manager {

struct CallerKind {
    QString displayText;
    QByteArray login;
    QByteArray password;
};

/// From [EmailCalls] of the settings file. A kind whose login or password is empty is left out.
std::vector<CallerKind> ReadCallerKinds();

/// Ten random digits.
QByteArray NewChallenge();
QByteArray AnswerTo(const QByteArray& challenge);

} // namespace telvo::manager
