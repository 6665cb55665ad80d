#pragma once

#include "manager/screens/frame/screen.h"

#include <QStringList>

#include <vector>

namespace telvo::manager {

class TTextGrid;

/// The live variables of the C and ladder programs, sixteen at a time; a click edits one. The current record is the
/// first entry in view.
class TfrmTelvoVars : public TUnitScreen {
    Q_OBJECT

public:
    explicit TfrmTelvoVars(const ScreenContext& context);

protected:
    void HandleMessage(const Message& message) override;

private:
    struct Page;
    static const std::vector<Page>& Pages();

    void Turn(int direction);
    void ShowEntry(int row, const TRegClass& item);
    QString CVariableName(int number) const;
    void Edit(int row, int column);
    void EditNumber(TRegClass& item, const QString& name, const QString& value, const QString& title = {});

    QStringList FNames;
    int FPage = 0;
    /// By page.
    std::vector<int> FFirstEntries;
    std::vector<TTextGrid*> FGrids;
};

} // namespace telvo::manager
