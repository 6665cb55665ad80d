#include "platform/ui/placement.h"

namespace telvo {
namespace {

/// Where only a position counts, a size is none.
QRect AsPlace(const QRect& given)
{
    return given.isEmpty() ? QRect(given.topLeft(), QSize()) : given;
}

} // namespace

TPlacement::Settle TPlacement::Settling() const
{
    if ((FSettle == Settle::Framing || FSettle == Settle::MovedOver) && FSettleUntil.hasExpired())
        return Settle::Settled;
    return FSettle;
}

void TPlacement::Ask(const QRect& place)
{
    FAsked = AsPlace(place);
    FStored.reset();
    FPut.reset();
    FStand = Stand::Asked;
}

void TPlacement::Store(const QRect& stored, const QRect& standing)
{
    FStored = AsPlace(stored);
    FPut = standing;
    if (FStand == Stand::AsAsked)
        FStand = Stand::WherePut;
}

std::optional<QRect> TPlacement::ToGive() const
{
    return FStand == Stand::Asked ? FAsked : std::nullopt;
}

void TPlacement::AskAgain()
{
    if (FAsked)
        FStand = Stand::Asked;
}

void TPlacement::Given(bool movedIn, const QRect& standing)
{
    const bool put = movedIn || FStored;
    FStand = put ? Stand::WherePut : Stand::AsAsked;
    FPut = put ? std::optional(standing) : std::nullopt;
}

void TPlacement::PutBeforeShowing(const QRect& standing)
{
    FPut = standing;
}

void TPlacement::MovedIn()
{
    FPut.reset();
    if (FStand == Stand::WherePut)
        FStand = Stand::AsAsked;
}

bool TPlacement::StandsWherePut(QPoint position, QPoint margins) const
{
    return FPut && (FPut->topLeft() == position || (Settling() == Settle::Framing && position == FMeant - margins));
}

void TPlacement::StillPut(const QRect& standing)
{
    FPut = standing;
    if (FStand == Stand::AsAsked)
        FStand = Stand::WherePut;
}

QRect TPlacement::SavedPlace(const QRect& frame, const QRect& standing, bool enlarged) const
{
    const std::optional<QRect> saved = FStored ? FStored : FAsked;
    if (enlarged || !saved || !FPut)
        return frame;
    // Where only a position was asked for, a size that the program gives the window later is no move of the operator's.
    if (saved->isEmpty())
        return FPut->topLeft() == standing.topLeft() ? QRect(saved->topLeft(), frame.size()) : frame;
    return *FPut == standing ? *saved : frame;
}

void TPlacement::Shown()
{
    FSettle = Settle::Unframed;
}

void TPlacement::Framed(std::optional<QPoint> meant)
{
    FSettle = meant ? Settle::Framing : Settle::Settled;
    FMeant = meant.value_or(QPoint());
    FSettleUntil.setRemainingTime(SettlingTime);
}

void TPlacement::MovedOver()
{
    FSettle = Settle::MovedOver;
    FSettleUntil.setRemainingTime(SettlingTime);
}

std::optional<QPoint> TPlacement::LateMove(QPoint position, QPoint margins)
{
    if (Settling() != Settle::Framing || position != FMeant - margins)
        return std::nullopt;
    FSettle = Settle::Settled;
    return FMeant;
}

void TPlacement::MeantAt(QPoint position)
{
    if (Settling() == Settle::Framing)
        FMeant = position;
}

} // namespace telvo
