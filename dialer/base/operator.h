#pragma once

#include <QString>

namespace telvo::dialer {

/// The person at the screen. Every call may pump until they have answered.
class IOperator {
public:
    virtual ~IOperator() = default;

    virtual bool Ask(const QString& question) = 0;
    virtual void Alert(const QString& text) = 0;
    /// Shows the reason, and has the program end without further questions once the caller has returned.
    virtual void EndProgram(const QString& reason) = 0;
};

} // namespace telvo::dialer
