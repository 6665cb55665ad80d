#include "platform/ui/desktop.h"
#include "platform/ui/placement.h"
#include "tests/support/wait.h"

#include <gmock/gmock.h>

namespace telvo::test {
namespace {

using Stand = TPlacement::Stand;
using Settle = TPlacement::Settle;

/// A window whose frame has margins of 4 pixels, and a title bar of 24 above its client area.
constexpr QPoint TopLeftMargins(4, 24);
constexpr QSize Client(400, 300);
const QSize Frame = Client + QSize(8, 28);

QRect FrameAt(QPoint place)
{
    return {place, Frame};
}

QRect StandingAt(QPoint place, QSize client = Client)
{
    return {place, client};
}

struct SavedCase {
    const char* name;
    /// What happens to the record, and where the window then stands.
    void (*happen)(TPlacement&);
    QPoint standsAt;
    Stand stand;
    QRect saved;
};

const QRect Asked(QPoint(1500, 900), Frame);
const QPoint MovedIn(600, 400);

/// Asked for `Asked`, the window is given the place `MovedIn` where the layer moved it in.
void MoveInFromAsked(TPlacement& placement)
{
    placement.Ask(Asked);
    placement.Given(true, StandingAt(MovedIn));
}

const SavedCase SavedCases[] = {
    {"NothingAskedGivesWhereItStands", [](TPlacement&) {}, {20, 30}, Stand::Free, FrameAt({20, 30})},
    {"AnAskedPlaceWaitsForTheFrame",
     [](TPlacement& placement) { placement.Ask(Asked); },
     {20, 30},
     Stand::Asked,
     FrameAt({20, 30})},
    {"GivenAsAskedGivesWhereItStands",
     [](TPlacement& placement) {
         placement.Ask(FrameAt({20, 30}));
         placement.Given(false, StandingAt({20, 30}));
     },
     {20, 30},
     Stand::AsAsked,
     FrameAt({20, 30})},
    {"MovedInKeepsTheAskedPlaceWhileItStandsWherePut", MoveInFromAsked, MovedIn, Stand::WherePut, Asked},
    {"MovedInAndThenByTheOperatorGivesWhereItStands",
     MoveInFromAsked,
     {610, 400},
     Stand::WherePut,
     FrameAt({610, 400})},
    {"AStoredPlaceThatTheProgramsRuleMovedStaysSaved",
     [](TPlacement& placement) {
         placement.Ask(FrameAt({0, 0}));
         placement.Given(false, StandingAt({0, 0}));
         placement.Store(Asked, StandingAt({0, 0}));
     },
     {0, 0},
     Stand::WherePut,
     Asked},
    {"APositionMovedInKeepsItsPositionWhenTheProgramSizesTheWindow",
     [](TPlacement& placement) {
         placement.Ask(QRect(Asked.topLeft(), QSize()));
         placement.Given(true, StandingAt(MovedIn, {200, 100}));
     },
     MovedIn, Stand::WherePut, QRect(Asked.topLeft(), Frame)},
    {"MovedInAgainByTheLayerGivesWhereItStands",
     [](TPlacement& placement) {
         MoveInFromAsked(placement);
         placement.MovedIn();
     },
     MovedIn, Stand::AsAsked, FrameAt(MovedIn)},
    {"SizedAnewWhereItWasPutStaysPut",
     [](TPlacement& placement) {
         placement.Ask(Asked);
         placement.Given(true, StandingAt(MovedIn, {100, 100}));
         placement.MovedIn();
         placement.StillPut(StandingAt(MovedIn));
     },
     MovedIn, Stand::WherePut, Asked},
};

class PlacementSaves : public testing::TestWithParam<SavedCase> {};

TEST_P(PlacementSaves, ThePlaceThatAWindowStandsForAsItIsSaved)
{
    TPlacement placement;
    GetParam().happen(placement);
    EXPECT_EQ(placement.State(), GetParam().stand);
    EXPECT_EQ(placement.SavedPlace(FrameAt(GetParam().standsAt), StandingAt(GetParam().standsAt), false),
              GetParam().saved);
    // A maximised window gives the place that it goes back to, whatever was asked.
    EXPECT_EQ(placement.SavedPlace(FrameAt({5, 5}), StandingAt({5, 5}), true), FrameAt({5, 5}));
}

INSTANTIATE_TEST_SUITE_P(Cases, PlacementSaves, testing::ValuesIn(SavedCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Placement, OnlyTheWindowManagersLateMoveOfTheClientAreaIsUndoneOnceFramed)
{
    TPlacement placement;
    placement.Ask(Asked);
    placement.Shown();
    EXPECT_TRUE(placement.Unframed());
    placement.Framed(QPoint(0, 0));
    EXPECT_EQ(placement.Settling(), Settle::Framing);
    // The operator's move, and one that only looks like it by half, stay.
    EXPECT_EQ(placement.LateMove({50, 50}, TopLeftMargins), std::nullopt);
    EXPECT_EQ(placement.LateMove({-4, 0}, TopLeftMargins), std::nullopt);
    // Moved in by the layer meanwhile, the frame is meant to be there.
    placement.MeantAt({10, 10});
    EXPECT_EQ(placement.LateMove(-TopLeftMargins, TopLeftMargins), std::nullopt);
    EXPECT_EQ(placement.LateMove(QPoint(10, 10) - TopLeftMargins, TopLeftMargins), QPoint(10, 10));
    // Undone once, it has settled: the same move again is the operator's.
    EXPECT_EQ(placement.Settling(), Settle::Settled);
    EXPECT_EQ(placement.LateMove(QPoint(10, 10) - TopLeftMargins, TopLeftMargins), std::nullopt);
}

TEST(Placement, WhileItSettlesOnlyTheWindowManagersLateWordKeepsAWindowWherePut)
{
    TPlacement placement;
    MoveInFromAsked(placement);
    placement.Framed(MovedIn);
    EXPECT_TRUE(placement.StandsWherePut(MovedIn, TopLeftMargins));
    EXPECT_TRUE(placement.StandsWherePut(MovedIn - TopLeftMargins, TopLeftMargins));
    // The operator's move is theirs, settling or not.
    EXPECT_FALSE(placement.StandsWherePut({159, 280}, TopLeftMargins));
}

TEST(Placement, AWindowSettlesOnceTheWindowManagersWordCanNoLongerCome)
{
    TPlacement framed;
    framed.Framed(QPoint(0, 0));
    TPlacement movedOver;
    movedOver.MovedOver();
    TPlacement unasked;
    unasked.Shown();
    unasked.Framed(std::nullopt);
    EXPECT_EQ(unasked.Settling(), Settle::Settled);
    EXPECT_TRUE(WaitFor([&] { return framed.Settling() == Settle::Settled; }));
    EXPECT_TRUE(WaitFor([&] { return movedOver.Settling() == Settle::Settled; }));
    EXPECT_EQ(framed.LateMove(-TopLeftMargins, TopLeftMargins), std::nullopt);
}

TEST(Placement, AFrameThatDoesNotYetEncloseItsWindowHasNoMargins)
{
    const QRect client(QPoint(379, 523), Client);
    EXPECT_EQ(FrameMarginsAround(QRect(QPoint(375, 499), Frame), client), QMargins(4, 24, 4, 4));
    EXPECT_EQ(FrameMarginsAround(client, client), QMargins());
    // The window manager has reparented the window into a frame that has not yet taken its size: taken as margins,
    // it would make the window seem a pixel wide, and a window placed by it would be put partly off the screen.
    EXPECT_EQ(FrameMarginsAround(QRect(client.topLeft(), QSize(1, 1)), client), std::nullopt);
    EXPECT_EQ(FrameMarginsAround(QRect(QPoint(380, 499), Frame), client), std::nullopt);
}

} // namespace
} // namespace telvo::test
