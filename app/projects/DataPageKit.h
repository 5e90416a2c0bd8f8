#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

class CPFormBase;
class CPMyLineEdit;
class CPProject;
class CPRenderArea;
class QDateTime;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QWidget;

// Pieces the data list and the three data pages share: texts of stored objects, the style
// fields of list rows and the photo button.
namespace datapages {

// Page ids the data pages switch to.
enum PageId
{
    PhotoPage = 140,
    PointDataPage = 190,
    LineDataPage = 191,
    AreaDataPage = 192,
    CompassPage = 241,
    StakeOutPage = 249,
    AttributePage = 255
};

// Hours, minutes and seconds of a duration, each at least two digits; hours are not wrapped
// at 24 ("100:00:00" for 360000 s).
QString durationText(qint64 seconds);
// The creation time in local time, "yyyy-MM-dd hh:mm:ss"; empty for an invalid time.
QString createTimeText(const QDateTime& utc);

// The pen of a line row: colour word, pen style, width.
struct LineStyle
{
    QColor penColor;
    Qt::PenStyle penStyle = Qt::SolidLine;
    int penWidth = 1;
};
// The outline and fill of an area row.
struct AreaStyle
{
    LineStyle outline;
    QColor fillColor;
};

// A stored style text: decimal integers separated by ";". False when the text holds fewer
// fields than the kind reads or a field is no number (texts from other devices): such a row
// gets no icon.
bool parseLineStyle(const QString& text, LineStyle& style);
bool parseAreaStyle(const QString& text, AreaStyle& style);
// A point's symbol id; false when the text is no number.
bool parsePointSymbol(const QString& text, int& symbol);

// Gives the sample the pen (and fill) of the style.
void applyLineStyle(CPRenderArea& sample, const LineStyle& style);
void applyAreaStyle(CPRenderArea& sample, const AreaStyle& style);

// The picture image when the object has a photo file in the project, else the camera.
void updatePhotoButton(QPushButton& button, CPProject* project, int dataId);
// The name of the feature type in the project's library; empty when there is none.
QString featureTypeName(CPProject* project, int featureTypeId);

// The name and type rows with the photo button and a style or symbol box beside them, as the
// three data pages show them on top.
struct TopBlock
{
    QGroupBox* box = nullptr;
    CPMyLineEdit* nameEdit = nullptr;
    QLineEdit* typeEdit = nullptr;
    QPushButton* photoButton = nullptr;
};
// `styleBox` goes under the photo button.
TopBlock buildTopBlock(QWidget* parent, QWidget* styleBox);
// The bar of back, menu and save buttons.
struct ButtonBar
{
    QFrame* frame = nullptr;
    QPushButton* back = nullptr;
    QPushButton* menu = nullptr;
    QPushButton* save = nullptr;
};
ButtonBar buildButtonBar(QWidget* parent);

// The page is being shown but its object could not be read: once the switch has ended, says
// so (with those buttons) and goes back (the page is deleted).
void leaveAfterSwitch(CPFormBase* page, const QString& message,
                      const QStringList& buttons = QStringList());

// Points the map at the rectangle (latitudes left/right, longitudes top/bottom) and switches
// to it, keeping the page.
void switchToMapAt(double left, double right, double top, double bottom);

} // namespace datapages
