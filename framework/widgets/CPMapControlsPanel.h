#pragma once

#include "kelvane_export.h"

#include <QWidget>

class QPushButton;

// The map's zoom panel; its size and button places are pixels of the 240 x 320 layout, which
// the map view scales.
class KELVANE_EXPORT CPMapControlsPanel : public QWidget
{
    Q_OBJECT

public:
    explicit CPMapControlsPanel(QWidget* parent);
    ~CPMapControlsPanel() override;

    QPushButton* GetZoomInButton() const { return m_zoomIn; }
    QPushButton* GetZoomOutButton() const { return m_zoomOut; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void setupUi();
    void retranslateUi();
    QPushButton* addButton(const char* name, int y, const QString& picture);

    QPushButton* m_zoomIn = nullptr;
    QPushButton* m_zoomOut = nullptr;
};
