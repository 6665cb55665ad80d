#pragma once

#include "tests/gui/program.h"

#include <QStringList>

#include <functional>

namespace telvo::test {

/// Told of each window of a program as it is opened, before the walk closes it again: the main window first, by its
/// title.
using TWindowObserver = std::function<void(TGuiProgram& program, const QString& title)>;

/// Puts an opener in the desktop's place that only notes what it is given.
void UseRecordingOpener();

/// What the programs gave the desktop's opener, in order.
QStringList FilesGivenToTheDesktop();

void WalkOfTheManager(const TWindowObserver& observer = {});
void WalkOfTheManagersUnitWindow(const TWindowObserver& observer = {});
void WalkOfTheManagersCEditor(const TWindowObserver& observer = {});
void WalkOfTheDialer(const TWindowObserver& observer = {});
void WalkOfTheScreenProgram(const TWindowObserver& observer = {});
void WalkOfTheLadderEditor(const TWindowObserver& observer = {});
void WalkOfTheDataLogViewer(const TWindowObserver& observer = {});
void WalkOfTheEventLogViewer(const TWindowObserver& observer = {});
void WalkOfTheDeliveryClientWhichHasNone(const TWindowObserver& observer = {});
void WalkOfTheUpgrader(const TWindowObserver& observer = {});

} // namespace telvo::test
