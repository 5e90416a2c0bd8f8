/*
 * Holds what the recorders share: default attribute values, naming of new objects, the
 * process-wide collection state and access to the receiver, document and message box. A derived
 * Start goes through TakeCollectionState and then ConnectGpsFeed; its Stop goes through
 * ReleaseCollectionState, which cuts the feed and frees the state. As threadBelong is static, a
 * recorder that ends without freeing it blocks the other kinds. CurrentProject reaches the project
 * through main frame, document and controller, and gives null when a link is missing, so callers
 * check it.
 */
#include "framework/mapview/record/CPGisRecorder.h"

#include "common/Globe.h"
#include "common/PositionInfo.h"
#include "featurelib/AttributeItem.h"
#include "featurelib/AttributeNumber.h"
#include "featurelib/AttributeText.h"
#include "featurelib/FeatureItem.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/frameGlobal.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/widgets/CPMsgDialog.h"
#include "gnss/CGPSMan.h"
#include "projectdb/CPProject.h"

#include <QSqlDatabase>
#include <QtDebug>

namespace {

constexpr int kGpsSettingsPage = 182;

// Attribute template kinds.
constexpr uint32_t kNumberAttribute = 11;
constexpr uint32_t kTextAttribute = 12;
constexpr uint32_t kMenuAttribute = 13;

// A null project counts as closed, as does one without a database object.
bool databaseOpen(CPProject* project)
{
    const QSqlDatabase* db = project ? project->GetDabaBase() : nullptr;
    return db && db->isOpen();
}

int decimalDigits(int number)
{
    return QString::number(number).size();
}

} // namespace

// The values double as indexes into the message table in TakeCollectionState, so the enum and that
// table must change together.
ThreadBelong CPGisRecorder::threadBelong = ThreadBelongNone;
CPGisRecorder::SendPicToShowFun CPGisRecorder::s_sendPicToShow = nullptr;

CPGisRecorder::CPGisRecorder() : QObject(nullptr) {}

CPGisRecorder::CPGisRecorder(CGPSMan* gpsMan) : QObject(nullptr), m_pGpsMan(gpsMan) {}

CPGisRecorder::~CPGisRecorder() = default;

bool CPGisRecorder::InitRecorder()
{
    return true;
}

// Styles 1 to 4 move up by one, so 2 becomes 3; anything else, such as 0 or 5, becomes 1.
unsigned CPGisRecorder::IconStyleTrans(unsigned style)
{
    return style >= 1 && style <= 4 ? style + 1 : 1;
}

void CPGisRecorder::SetAttriValueAsDefault(int featureTypeId, AttrValueList& values,
                                           QVector<int>& ids)
{
    SetAttriValueAsDefault(featureTypeId, values, ids, 0);
}

void CPGisRecorder::SetAttriValueAsDefault(int featureTypeId, AttrValueList& values,
                                           QVector<int>& ids, int groupId)
{
    // Both lists are emptied before the project is looked up, so without a project the caller gets
    // empty lists, not the values of the previous feature type.
    values.clear();
    ids.clear();
    CPProject* project = CurrentProject();
    if (!project)
        return;
    cpFeatureLibMgr& libMgr = project->GetLibMgr();
    cpFeatureLibMgr::AttributeList templates;
    libMgr.GetAttributeByFeatureID(featureTypeId, groupId, templates);
    for (const AttributeItem* item : templates) {
        CAttrValue value;
        switch (item->GetAttributeType()) {
        case kNumberAttribute:
            value.SetNum(
                static_cast<const AttributeNumber*>(item->GetAttributeData())->m_defaultVal);
            break;
        case kTextAttribute:
            value.SetText(
                static_cast<const AttributeText*>(item->GetAttributeData())->m_defaultText);
            break;
        case kMenuAttribute:
            value.SetMenuSel(std::string());
            break;
        default: // a group's values are read through its own templates
            break;
        }
        // Value and id are appended for every template, even one whose kind set no value. Index i
        // therefore means the same attribute in both lists.
        values.push_back(value);
        ids.append(item->GetAid());
    }
    // The templates are read until the loop ends, so they are released only here.
    libMgr.ReleaseAttributeList(templates);
}

double CPGisRecorder::CalEnd2PtDisFromPtArr(const PositionInfo& a, const PositionInfo& b,
                                            unsigned count)
{
    // With fewer than two vertices there is no second end to measure to.
    if (count < 2)
        return 0;
    double distance = 0;
    double bearing = 0;
    Globe::CalDistance(a.dLat, a.dLon, b.dLat, b.dLon, 0, distance, bearing);
    return distance;
}

double CPGisRecorder::CalDisBeginEndPtFromPtArr(const PositionInfo& a, const PositionInfo& b,
                                                unsigned count)
{
    // Two vertices have one side, and the closing side would be that same side counted again; from
    // three vertices on it is the distance from last to first.
    return count < 3 ? 0 : CalEnd2PtDisFromPtArr(a, b, count);
}

int CPGisRecorder::GetNewPtNameLastIndex(const QString& defaultWord, int featureTypeId,
                                         int runningIndex, const QString& lastName,
                                         QString& prefix) const
{
    if (lastName.isEmpty()) {
        // Without an earlier name the prefix is the feature type's title, or defaultWord if the
        // type is not listed, and the running index is used as it is, not raised by one.
        prefix = m_featureTypeList.key(featureTypeId, defaultWord);
        return runningIndex;
    }
    const int number = frameGlobal::GetStringLastNum(lastName, prefix) + 1;
    // Zero-padded numbers keep their width (Tree009 -> Tree010).
    const int pad = lastName.size() - decimalDigits(number) - prefix.size();
    // For Tree009 the number is 10 and the prefix Tree: 7 characters less 2 digits less 4 leaves
    // one zero, giving Tree0 and 10. For Tree099 the number is 100 and 7 - 3 - 4 leaves none.
    if (pad > 0)
        prefix += QString(pad, QLatin1Char('0'));
    return number;
}

QString CPGisRecorder::CreateNewName(const QString& defaultWord, int kind, int featureTypeId,
                                     int& runningIndex, const QString& lastName,
                                     CPProject* project) const
{
    QString prefix;
    int number = GetNewPtNameLastIndex(defaultWord, featureTypeId, runningIndex, lastName, prefix);
    QString candidate = prefix + QString::number(number);
    // An id of 0 or more means the name is taken. Without a project nothing is looked up and the
    // first candidate stands.
    while (project && project->GetGisObjectIdFromName(candidate, CGisObjectType(kind)) >= 0) {
        // A closed database answers 0 for every name: nothing can be checked, keep the name.
        if (!databaseOpen(project)) {
            qWarning().noquote() << "name search stopped, project database closed: " + candidate;
            break;
        }
        ++number;
        candidate = prefix + QString::number(number);
    }
    // Handed back to the caller, so that the index matches the name returned even when taken
    // numbers were skipped.
    runningIndex = number;
    return candidate;
}

bool CPGisRecorder::TakeCollectionState(ThreadBelong own, const QString& noFixText)
{
    // The receiver is asked before the state, so without a normal receiver even the kind that
    // already holds the state is refused; the state itself stays as it was.
    if (!m_pGpsMan || !m_pGpsMan->IsGPSNormal()) {
        ShowNoFixBox(noFixText);
        return false;
    }
    switch (threadBelong) {
    case ThreadBelongNone:
        threadBelong = own;
        return true;
    case ThreadBelongPoint:
    case ThreadBelongLine:
    case ThreadBelongPolygon:
        // Starting again while already collecting is allowed and goes on to the caller's remaining
        // steps.
        if (threadBelong == own)
            return true;
        break;
    default:
        return false;
    }
    // Indexed by threadBelong. The first entry is never shown, because the free state has returned
    // above. QT_TR_NOOP only marks the texts for translation; tr below does the lookup.
    static const char* const kCollecting[] = {"",
                                              QT_TR_NOOP("Point Is Collecting Now,\nClose First!"),
                                              QT_TR_NOOP("Line Is Collecting Now,\nClose First!"),
                                              QT_TR_NOOP("Area Is Collecting Now,\nClose First!")};
    ShowMessage(tr(kCollecting[threadBelong]));
    return false;
}

void CPGisRecorder::ShowNoFixBox(const QString& text)
{
    const int pressed = ShowMessage(text, {tr("Set GPS"), tr("Cancel")});
    // Buttons are numbered in the order given, so 0 is "Set GPS". Without a main frame ShowMessage
    // gives -1 and nothing is opened.
    if (pressed == 0 && g_MainFrm)
        g_MainFrm->SwitchToView(kGpsSettingsPage, CPPageMgr::SwitchEffect(2), false);
}

bool CPGisRecorder::ReleaseCollectionState(ThreadBelong own)
{
    // A recorder can free only a state it holds itself, so a stray Stop does not end another
    // kind's collecting.
    if (threadBelong != own)
        return false;
    DisconnectGpsFeed();
    threadBelong = ThreadBelongNone;
    return true;
}

bool CPGisRecorder::HasLiveFix() const
{
    return m_pGpsMan && m_pGpsMan->IsValidGpsData();
}

void CPGisRecorder::ConnectGpsFeed()
{
    // Start can run again while the feed is connected; a second connection would deliver each fix
    // twice and count it twice in a mean.
    if (m_pGpsMan)
        connect(m_pGpsMan, &CGPSMan::GPSUpdated, this, &CPGisRecorder::OnGps, Qt::UniqueConnection);
}

void CPGisRecorder::DisconnectGpsFeed()
{
    if (m_pGpsMan)
        disconnect(m_pGpsMan, &CGPSMan::GPSUpdated, this, &CPGisRecorder::OnGps);
}

void CPGisRecorder::SendPicToShow(int dataId, const QString& name, double lat, double lon)
{
    if (s_sendPicToShow)
        s_sendPicToShow(dataId, name, lat, lon);
}

CPDocument* CPGisRecorder::Document()
{
    return g_MainFrm ? g_MainFrm->GetDoc() : nullptr;
}

CPProject* CPGisRecorder::CurrentProject()
{
    CPDocument* doc = Document();
    CPGisRecordCtrl* ctrl = doc ? doc->GetRecordCtrl() : nullptr;
    return ctrl ? ctrl->GetCurrentProject() : nullptr;
}

int CPGisRecorder::ShowMessage(const QString& text, const QStringList& buttons)
{
    qDebug().noquote() << "recorder message: " + text;
    if (!g_MainFrm)
        return -1;
    // The box lives on the stack for this call only, so its result is read before returning and
    // the frame must not keep the pointer.
    CPMsgDialog box(text);
    for (const QString& button : buttons)
        box.AddButton(button);
    g_MainFrm->ShowMessageBox(&box);
    return box.Result();
}
