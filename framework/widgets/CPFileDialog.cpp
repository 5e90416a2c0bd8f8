#include "framework/widgets/CPFileDialog.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

CPFileDialog::CPFileDialog(const QString& titleBarName, QWidget* parent)
    : QDialog(parent), m_titleBarName(titleBarName)
{
    setAutoFillBackground(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(buttons);
}

CPFileDialog::~CPFileDialog() = default;
