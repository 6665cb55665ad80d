#include "manager/services/schedule/core/poll_schedule.h"

#include "datalib/telvo_lib.h"
#include "manager/base/core/application.h"
#include "manager/base/core/message_box.h"
#include "manager/base/core/settings.h"
#include "manager/base/core/status_log.h"
#include "platform/core/ini_file.h"
#include "platform/core/ini_section.h"

#include <QScopedValueRollback>

namespace telvo::manager {

namespace {

using namespace std::chrono_literals;

constexpr auto Section = "Polling";

void VisitKeys(const auto& key, auto& options)
{
    key("Enabled", options.enabled);
    key("Attempts", options.attempts);
    key("Delay", options.delay);
    key("Results", options.results);
    key("Top", options.top);
    key("Left", options.left);
    key("Height", options.height);
}

PollingSettings LoadOptions()
{
    const TIniDocument ini = ReadIni(SettingsPath());
    PollingSettings options;
    VisitKeys(TSectionReader(ini, Section), options);
    options.attempts = std::clamp(options.attempts, 0, PollingSettings::MostAttempts);
    options.delay = std::clamp(options.delay, 0, PollingSettings::LongestDelay);
    options.results = std::clamp(options.results, 0, PollingSettings::MostResults);
    return options;
}

DateTime NextWholeMinute(DateTime time)
{
    return time - time.TimeOfDay() % 1min + 1min;
}

} // namespace

TPollSchedule::TPollSchedule(Runner runPoll) : FRunPoll(std::move(runPoll)), FOptions(LoadOptions())
{
    if (!LogFailure(FTable.Open(Settings().database.folder)))
        PostMessageBox("Unable to initialize polling database.", NoTimeout, BoxButton::Ok, BoxType::Error);
    SetPollingEnabled(FOptions.enabled);
    FStartingUp = FEnabled;
}

std::vector<Poll> TPollSchedule::Polls() const
{
    const Result<std::vector<Poll>> polls = FTable.Polls();
    if (!polls)
        AddStatusMessage(1, polls.Message());
    return polls.ValueOr({});
}

void TPollSchedule::SaveOptions() const
{
    LogFailure(
        UpdateIni(SettingsPath(), [this](TIniDocument& ini) { VisitKeys(TSectionWriter(ini, Section), FOptions); }));
}

void TPollSchedule::SetPollingEnabled(bool enabled)
{
    FEnabled = enabled;
    AddStatusMessage(1, enabled ? "Unit Polling is now Enabled." : "Unit Polling is now Disabled.");
    emit EnabledChanged(enabled);
}

void TPollSchedule::RunDuePolls()
{
    if (FScanning)
        return;
    const QScopedValueRollback scanning(FScanning, true);
    const auto isDue = [](const Poll& poll) { return !poll.nextPoll.IsZero() && poll.nextPoll < Clock::WallTime(); };
    Course course = Course::Run;
    bool changed = false;
    // Read anew each time, since a poll takes long and the operator may edit the others meanwhile.
    while (!IsShuttingDown() && (FEnabled || course == Course::Skip)) {
        const std::vector<Poll> polls = Polls();
        const auto due = std::ranges::find_if(polls, isDue);
        if (due == polls.end())
            break;
        if (std::exchange(FStartingUp, false)) {
            course = AskAboutMissedPolls();
            continue;
        }
        // A poll that cannot be moved would be due again at once, and for ever.
        if (!LogFailure(Serve(*due, course)))
            break;
        changed = true;
    }
    FStartingUp = false;
    if (std::ranges::any_of(Polls(), &DateTime::IsZero, &Poll::nextPoll))
        changed = LogFailure(FTable.DeleteFinished()) || changed;
    if (changed)
        emit PollsChanged();
    emit ScanEnded();
}

TPollSchedule::Course TPollSchedule::AskAboutMissedPolls()
{
    emit MissedPollsFound();
    const BoxResult answer = TimedMessageBox(
        QString("Polling is enabled, and there are missed calls to be made. Click 'Yes' to execute them now. Click "
                "'No' to delay the poll(s) by %1 minutes. Click 'Abort' to disable polling.")
            .arg(FOptions.delay),
        NoTimeout, BoxButton::Yes | BoxButton::No | BoxButton::Abort, BoxType::Confirmation);
    if (answer != BoxResult::Abort)
        return answer == BoxResult::Yes ? Course::Run : Course::Delay;
    SetPollingEnabled(false);
    return Course::Skip;
}

Result<> TPollSchedule::Serve(Poll poll, Course course)
{
    const DateTime wasDue = poll.nextPoll;
    emit PollStarted(GetUnitName(poll.unitNumber), ++poll.attempts);
    bool occurrenceIsOver = false;
    if (course == Course::Run) {
        const PollOutcome outcome = FRunPoll(poll);
        AddResult(poll, outcome.text);
        // Cut short by our own end, it counts as missed.
        if (!outcome.succeeded && IsShuttingDown())
            return {};
        occurrenceIsOver = outcome.succeeded || poll.attempts > FOptions.attempts;
    } else if (course == Course::Delay) {
        AddResult(poll, "Delayed at application startup.");
    }

    const DateTime now = Clock::WallTime();
    if (occurrenceIsOver) {
        poll.attempts = 0;
        poll.nextPoll = poll.nextHold = NextOccurrence(poll.interval, poll.nextHold, now);
    } else {
        const int delay = std::max(FOptions.delay, 1);
        poll.nextPoll = NextOccurrence(delay, course == Course::Delay ? NextWholeMinute(now) : wasDue, now);
    }
    return FTable.Reschedule(poll, wasDue);
}

void TPollSchedule::AddResult(const Poll& poll, const QString& text)
{
    FResults.push_front({GetUnitName(poll.unitNumber), Clock::WallTime(), text});
    FResults.resize(std::min(FResults.size(), static_cast<std::size_t>(FOptions.results)));
    emit ResultsChanged();
}

void TPollSchedule::DeleteResult(int position)
{
    if (position < 0 || position >= std::ssize(FResults))
        return;
    FResults.erase(FResults.begin() + position);
    emit ResultsChanged();
}

void TPollSchedule::ClearResults()
{
    FResults.clear();
    emit ResultsChanged();
}

} // namespace telvo::manager
