#include "dialer/windows/diagnostic_page.h"

#include "dialer/windows/named.h"

#include <QGridLayout>
#include <QLabel>
#include <QRegularExpression>

namespace telvo::dialer {

TFieldList::TFieldList(const QStringList& captions, int columns)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins({});
    grid->setVerticalSpacing(2);
    grid->setHorizontalSpacing(12);
    const int rows = static_cast<int>(captions.size() + columns - 1) / columns;
    for (int index = 0; index < captions.size(); ++index) {
        auto* value = Named<QLabel>("lbl" + QString(captions[index]).remove(QRegularExpression("[^A-Za-z]")));
        value->setTextFormat(Qt::PlainText);
        value->setStyleSheet("font-weight: bold");
        const int column = index / rows * 2;
        grid->addWidget(new QLabel(captions[index]), index % rows, column);
        grid->addWidget(value, index % rows, column + 1);
        grid->setColumnStretch(column + 1, 1);
        FValues.push_back(value);
    }
    grid->setRowStretch(rows, 1);
}

void TFieldList::Show(const QStringList& values)
{
    for (qsizetype index = 0; QLabel * value : FValues)
        value->setText(values.value(index++));
}

} // namespace telvo::dialer
