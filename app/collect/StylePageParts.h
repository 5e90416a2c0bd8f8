#pragma once

#include <QString>

class QBoxLayout;
class QComboBox;
class QFrame;
class QPushButton;
class QWidget;

// Widgets the line and area style pages share: a titled combo, the sample frame, the back bar.
namespace stylepage {

QComboBox* addLabelledCombo(QBoxLayout& column, const QString& title, int labelPointSize,
                            QWidget* parent);
QFrame* addSampleFrame(QBoxLayout& column, const QString& title, int labelPointSize,
                       QWidget* parent);
QPushButton* addBackBar(QBoxLayout& page, QWidget* parent);

} // namespace stylepage
