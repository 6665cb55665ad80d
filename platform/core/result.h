#pragma once

#include <QString>

#include <optional>
#include <stdexcept>
#include <utility>
#include <variant>

namespace telvo {

/// Why something failed, in words that an operator can be shown.
struct Error {
    QString message;
};

/// Thrown for a failure that several callers up the stack would only pass on.
class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& message) : std::runtime_error(message.toStdString()) {}
};

/// The text of any exception, for a log line or a message box.
inline QString MessageOf(const std::exception& exception)
{
    return QString::fromUtf8(exception.what());
}

namespace detail {
template <typename U, typename T, typename E, typename R>
concept ValueFor = !std::is_same_v<std::remove_cvref_t<U>, R> && !std::is_same_v<std::remove_cvref_t<U>, E> &&
                   std::is_convertible_v<U, T>;
} // namespace detail

/// A value, or the error that took its place. `E` is any type with a `message`.
///
/// Taking the value of a failed result throws an `Exception` with the error's message.
template <typename T = void, typename E = Error>
class [[nodiscard]] Result {
public:
    template <detail::ValueFor<T, E, Result> U = T>
    Result(U&& value) : FState(std::in_place_index<0>, std::forward<U>(value))
    {
    }
    Result(E error) : FState(std::in_place_index<1>, std::move(error)) {}

    explicit operator bool() const { return FState.index() == 0; }

    T& Value() &
    {
        OrThrow();
        return std::get<0>(FState);
    }
    const T& Value() const&
    {
        OrThrow();
        return std::get<0>(FState);
    }
    T Value() && { return std::move(Value()); }
    T ValueOr(T fallback) const& { return *this ? Value() : std::move(fallback); }

    T& operator*() & { return Value(); }
    const T& operator*() const& { return Value(); }
    T operator*() && { return std::move(Value()); }
    T* operator->() { return &Value(); }
    const T* operator->() const { return &Value(); }

    /// The error of a failed result.
    const E& Failure() const { return std::get<1>(FState); }
    /// The error's text; empty on success.
    QString Message() const { return *this ? QString() : Failure().message; }

    void OrThrow() const
    {
        if (!*this)
            throw Exception(Message());
    }

private:
    std::variant<T, E> FState;
};

/// Success, or an error: `return {};` or `return Error{"..."};`.
template <typename E>
class [[nodiscard]] Result<void, E> {
public:
    Result() = default;
    Result(E error) : FError(std::move(error)) {}

    explicit operator bool() const { return !FError; }

    const E& Failure() const { return FError.value(); }
    QString Message() const { return FError ? FError->message : QString(); }

    void OrThrow() const
    {
        if (FError)
            throw Exception(Message());
    }

private:
    std::optional<E> FError;
};

} // namespace telvo
