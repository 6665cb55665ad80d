#pragma once

#include "manager/screens/frame/screen.h"

#include "manager/screens/points/list_picker.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QRadioButton;
class QTabWidget;

namespace telvo::manager {

/// The unit's voice: general settings and the status report, the custom phrases with their recordings, and the data
/// points that the status report recites.
class TfrmTelvoVoice : public TUnitScreen {
    Q_OBJECT

public:
    static constexpr int NoCustomPhrase = 255;

    explicit TfrmTelvoVoice(const ScreenContext& context);

    /// Where phrase `phrase` is recorded; 64 is the unit's identification.
    QString WaveFile(int phrase) const;

protected:
    void AttachUnit() override;
    void ShowAll() override;
    bool CloseQuery(int result) override;

private:
    struct PhraseRow {
        QLabel* number;
        QLineEdit* description;
        QLabel* status;
        QLabel* alarm;
        QLabel* recorded;
        QPushButton* record;
    };

    QWidget* BuildSettings();
    QWidget* BuildPhrases();
    QWidget* BuildStatusList();
    int PhraseCount() const;
    void ShowPhraseRows();
    void ShowRecorded(int phrase);
    void ChangePhraseCount(int count);
    void LoadStatusList();
    void CommitStatusList();
    void ShowItem();
    void CustomNumberChanged();
    void RecordPhrase(int phrase);
    void RecordIdMessage();
    void PageChanged(int page);
    /// One line for each phrase row that is shown.
    QStringList PrintedPhrases() const;
    void Print();
    bool PcDialout() const;

    QTabWidget* pgVoice;
    QRadioButton* rdo32;
    QRadioButton* rdo64;
    QGroupBox* grpStatusItems;
    QPushButton* btnIdMessage;
    std::array<PhraseRow, 64> FRows{};
    TfrmUAFSelector* FSelector;
    QGroupBox* grpItem;
    QCheckBox* chkCustom;
    QSpinBox* spinNum;
    QWidget* FStatusPage = nullptr;
};

} // namespace telvo::manager
