#pragma once

#include <QString>

#include <initializer_list>

class QComboBox;
class QLabel;
class QPushButton;
class QWidget;
class CPMyLineEdit;

// Building blocks shared by the settings pages' forms: named widgets in the forms' fonts.
namespace SettingsForm {

QLabel* label(QWidget* parent, const QString& name, int pointSize = 11);
QComboBox* combo(QWidget* parent, const QString& name, int pointSize = 11);
// The flat 41 x 41 (scaled) back button without text at the bottom left of the forms.
QPushButton* backButton(QWidget* parent, const QString& name, float resizeX, float resizeY);
// Makes the combo editable with a number-only line edit for whole numbers bottom..top.
CPMyLineEdit* numberEdit(QComboBox* combo, int bottom, int top);
// The edit text read as a decimal integer, 0 when it is none.
int editNumber(const QComboBox* combo);
// Shows a stored number in the combo's number edit, on the nearer limit when it lies outside.
void showNumber(QComboBox* combo, qint64 stored);
// Whether the numbers typed into the combos lie in their limits; the first that does not shows
// the refusal and keeps its text.
bool typedNumbersAccepted(std::initializer_list<QComboBox*> combos);

} // namespace SettingsForm
