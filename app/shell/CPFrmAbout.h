#pragma once

#include "framework/core/CPFormBase.h"

class QLabel;

// The about page (261): the program's name, version and the notice on its data sources; a
// press anywhere goes back.
class CPFrmAbout : public CPFormBase
{
    Q_OBJECT

public:
    explicit CPFrmAbout(QWidget* parent = nullptr);
    ~CPFrmAbout() override;

    QLabel* appNameLabel() const { return m_appName; }
    QLabel* versionLabel() const { return m_version; }
    QLabel* noticeLabel() const { return m_notice; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QLabel* m_appName;
    QLabel* m_version;
    QLabel* m_notice;
};
