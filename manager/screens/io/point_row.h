#pragma once

#include "manager/link/registers/value_texts.h"
#include "manager/screens/frame/screen.h"

#include <optional>

class QGridLayout;

namespace telvo::manager {

/// In the order of the I/O screen's tabs.
enum class IOView { Status, Setup, Table };

/// One of the I/O screen's eight rows, with the controls of all three views. The names of these end in its number.
class TPointRow {
public:
    /// The column of the first of a view's three fields, and that of the reset buttons.
    static constexpr int FirstField = 2;
    static constexpr int ResetColumn = FirstField + 3;

    /// The row stands for the point `row` past the screen's record, in the line `row + 1` of the grid.
    TPointRow(TUnitScreen& screen, int row, QGridLayout& grid);
    TPointRow(const TPointRow&) = delete;
    TPointRow& operator=(const TPointRow&) = delete;

    /// Before the screen fills, for another page or view.
    void Prepare(int moduleType, IOView view, bool shown);

private:
    void BindStatus();
    void BindSetup();
    void BindForcing();
    void BindTable();
    void BindTableEnd(TBinding& end, QLineEdit* edit, TBinding& other, QLineEdit* otherEdit,
                      std::function<bool(float, float)> passes);

    void ShowControls();
    void ApplyLabelRule();
    /// Nothing releases the point.
    void Force(std::optional<float> value);
    void ResetExtremes();

    int Point() const { return FScreen.Record() + FRow; }
    TRegClass& Field(reg::Family family) const { return FScreen.Map()[family(Point())]; }
    PointType Type() const;
    PointType ChosenType() const;
    QString NameOf(const char* control) const { return control + QString::number(FRow); }

    TUnitScreen& FScreen;
    const int FRow;
    int FModuleType = 0;
    IOView FView = IOView::Status;
    bool FShown = true;
    QLabel* lblUAF;
    QLineEdit* txtName;
    QLabel* lblValue;
    QLabel* lblMin;
    QLabel* lblMax;
    QPushButton* btnReset;
    QComboBox* cboType;
    QComboBox* cboUnits;
    QComboBox* cboForce;
    QLineEdit* txtForce;
    QLineEdit* txtTableLow;
    QLineEdit* txtTableHigh;
    QLineEdit* txtCalibration;
};

} // namespace telvo::manager
