/*
 * Fills a table with editors for a feature's attribute values and copies the cells the user edited
 * back into the value lists. RefreshTable loads the templates through LoadAttributes, then builds
 * either the top-level rows or the repetitions of one group. m_values and m_ids follow the level
 * shown, while m_topValues and m_topIds keep the top level for the way back. Rebuilding the table
 * discards its editors, so SaveTableValues has to run before any refresh that follows user input.
 * Values copied from the project go back through SaveToProject when the page is left from the top
 * level.
 */
#include "app/collect/CPfrmProperty.h"

#include "app/collect/CPFrmPropertyMenu.h"
#include "common/CPSound.h"
#include "featurelib/AttrValue.h"
#include "featurelib/AttributeItem.h"
#include "featurelib/AttributeMenu.h"
#include "featurelib/AttributeNumber.h"
#include "featurelib/AttributeText.h"
#include "featurelib/Kinds.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/mapview/record/CPGisRecorder.h"
#include "framework/mapview/record/CPLineRecorder.h"
#include "framework/mapview/record/CPPointRecorder.h"
#include "framework/mapview/record/CPPolygonRecorder.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "framework/widgets/CPfrmPopupMenu.h"
#include "framework/widgets/FlickCharm.h"
#include "framework/widgets/QValidatorDelgate.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "projectdb/CPProject.h"
#include "projectdb/featurelibdb/cpFeatureLibMgr.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtDebug>

#include <algorithm>
#include <climits>
#include <cmath>

// While a group is shown m_ids points here, so the ids have to outlive the click handler that
// fills them.
QVector<int> CPfrmProperty::s_groupIds;

namespace {

// Height before scaling by GetResizeY; a factor of 1.5 gives rows of 45 pixels.
constexpr int kRowHeight = 30;
// Dynamic property set on a cell editor once the user has changed it.
constexpr char kEdited[] = "userEdited";

// The wait cursor for the life of a scope.
class WaitCursor
{
public:
    // Qt stacks override cursors, so scopes may nest: groupItemClicked holds one while
    // RefreshTable pushes another, and each destructor pops one.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would pop the cursor stack a second time for a single push.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Turns a template's double limit into an int for the integer editor. The fraction is cut toward
// zero, so 12.9 gives 12 and -12.9 gives -12. The clamp comes before the cast because casting an
// out-of-range double to int is undefined; 1e12 ends up as INT_MAX.
int truncatedInt(double value)
{
    // std::clamp would hand NaN back unchanged, so it needs an answer of its own before the cast.
    if (std::isnan(value))
        return 0;
    return int(std::clamp(std::trunc(value), double(INT_MIN), double(INT_MAX)));
}

// Leaves out the editable flag, since values are edited in widgets laid over the items and not in
// the items themselves. The table owns the item once setItem has been called.
QTableWidgetItem* plainItem(const QString& text, const QFont& font)
{
    auto* item = new QTableWidgetItem(text);
    item->setFont(font);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

// The button gets no size here; ResizeForm fixes it with the scale factors.
QPushButton* barButton(const QString& icon, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setFlat(true);
    button->setIcon(QIcon(icon));
    QFont font = button->font();
    font.setPointSize(21);
    font.setBold(true);
    button->setFont(font);
    return button;
}

// A property that was never set reads as an invalid QVariant, whose toBool is false, so a fresh
// editor counts as unedited, and so does a row without a cell widget.
bool userEdited(const QWidget* cell)
{
    return cell && cell->property(kEdited).toBool();
}

} // namespace

// Creates the widgets first and shows the top level last. ResizeForm dereferences both bar
// buttons, and RefreshTable uses the table, the menu button, the label and the line edit, so
// neither may be called earlier.
CPfrmProperty::CPfrmProperty(QWidget* parent) : CPFormBase(parent)
{
    setObjectName(QStringLiteral("frmPropertyClass"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("tableWidget"));
    m_table->setColumnCount(2);
    m_table->setHorizontalHeaderLabels({tr("Property"), tr("Value")});
    m_table->verticalHeader()->hide();
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setCornerButtonEnabled(false);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setAlternatingRowColors(false);
    m_table->setDropIndicatorShown(false);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(m_table);

    auto* bar = new QHBoxLayout;
    m_returnBtn = barButton(QStringLiteral(":/images/common/back.png"), this);
    m_returnBtn->setObjectName(QStringLiteral("returnpushBtn"));
    m_menuBtn = barButton(QStringLiteral(":/images/menu.png"), this);
    m_menuBtn->setObjectName(QStringLiteral("btnMenu"));
    m_label = new QLabel(this);
    m_lineEdit = new CPMyLineEdit(this);
    bar->addWidget(m_returnBtn);
    bar->addStretch();
    bar->addWidget(m_menuBtn);
    bar->addStretch();
    bar->addWidget(m_label);
    bar->addWidget(m_lineEdit);
    layout->addLayout(bar);

    // Copied before the style sheet is set; the table items use the font as it stands at this
    // point.
    m_itemFont = font();
    setFormStyleSheet(QStringLiteral(":/STYLE/Property.qss"));
    ResizeForm();
    // A value of -1 resets the minimum to the style's own default.
    m_table->verticalHeader()->setMinimumSectionSize(-1);
    m_table->verticalHeader()->setDefaultSectionSize(
        int(m_table->verticalHeader()->defaultSectionSize() * GetResizeX()));
    m_table->setColumnWidth(1, int(80 * GetResizeX()));
    m_flick = new FlickCharm(this);
    m_flick->activateOn(m_table);

    connect(m_returnBtn, &QPushButton::clicked, this, &CPfrmProperty::returnBtnClick);
    connect(m_menuBtn, &QPushButton::clicked, this, &CPfrmProperty::ShowPopMenu);
    // Group id 0 stands for the top level throughout the class.
    RefreshTable(0);
}

CPfrmProperty::~CPfrmProperty()
{
    ReleaseLists();
}

QString CPfrmProperty::GetTitleName()
{
    return tr("Property");
}

void CPfrmProperty::slotBeforeShow()
{
    UpdateTitleBarPageName();
}

// Width and height scale separately: factors of 2 and 1.5 turn 240 by 300 into 480 by 450.
void CPfrmProperty::ResizeForm()
{
    const float rx = GetResizeX();
    const float ry = GetResizeY();
    setFixedSize(int(240 * rx), int(300 * ry));
    for (QPushButton* button : {m_returnBtn, m_menuBtn}) {
        button->setFixedSize(int(41 * rx), int(41 * ry));
        button->setIconSize(QSize(int(41 * rx), int(41 * ry)));
    }
}

// Frees the templates and any value lists the page allocated itself. Recorder lists belong to the
// recorder, and m_ownsLists keeps them from being deleted here.
void CPfrmProperty::ReleaseLists()
{
    // The page may outlive the document when the frame goes down.
    DeleteAttributeList(m_attributes);
    // m_values, m_ids and m_group may point into these lists, so they must not be used after this.
    if (m_ownsLists) {
        delete m_topValues;
        delete m_topIds;
        m_topValues = nullptr;
        m_topIds = nullptr;
        m_ownsLists = false;
    }
}

// Reloads the templates of one level and, on first opening, binds the value lists. AttributeItem
// pointers obtained before the call must not be used after it, because the old list is released.
// Without a document, record control or project it returns with everything as it was.
void CPfrmProperty::LoadAttributes(int groupId)
{
    CPGisRecordCtrl* ctrl = GetDoc() ? GetDoc()->GetRecordCtrl() : nullptr;
    CPProject* project = ctrl ? ctrl->GetCurrentProject() : nullptr;
    if (!project)
        return;
    cpFeatureLibMgr& libMgr = project->GetLibMgr();
    libMgr.ReleaseAttributeList(m_attributes);
    // True on entering a group, refreshing it or leaving it, as m_groupId still holds the previous
    // level here. Coming back from group 7, groupId is 0 and m_groupId is 7. In these cases the
    // caller has already set m_values and m_ids, so only the templates are reloaded.
    const bool inGroup = groupId != 0 || m_groupId != 0;
    if (m_iSourceKind >= FromPointRecorder && m_iSourceKind <= FromAreaRecorder) {
        AttrValueList* values = nullptr;
        QVector<int>* ids = nullptr;
        int featureId = 0;
        if (m_iSourceKind == FromPointRecorder && ctrl->GetPointRecorder()) {
            CPGpsPoint& point = ctrl->GetPointRecorder()->GetPoint();
            values = &point.m_attrValues;
            ids = &point.m_attrIds;
            featureId = point.m_featureTypeId;
        } else if (m_iSourceKind == FromLineRecorder && ctrl->GetLineRecorder()) {
            CPGpsLine& line = ctrl->GetLineRecorder()->GetLine();
            values = &line.m_attrValues;
            ids = &line.m_attrIds;
            featureId = line.m_featureTypeId;
        } else if (m_iSourceKind == FromAreaRecorder && ctrl->GetPolygonRecorder()) {
            CPGpsPolygon& area = ctrl->GetPolygonRecorder()->GetPolygon();
            values = &area.m_attrValues;
            ids = &area.m_attrIds;
            featureId = area.m_featureTypeId;
        }
        // Without the recorder there is nothing to bind, and on first opening RefreshTable then
        // adds no rows.
        if (!values)
            return;
        m_featureId = featureId;
        libMgr.GetAttributeByFeatureID(featureId, groupId, m_attributes);
        if (inGroup)
            return;
        // These are addresses inside the recorder's own object, so they are good only as long as
        // that object stays in place.
        m_ownsLists = false;
        m_values = m_topValues = values;
        m_ids = m_topIds = ids;
    } else if (m_iSourceKind >= FromPointData && m_iSourceKind <= FromAreaData) {
        m_featureId = m_iFeatureId;
        libMgr.GetAttributeByFeatureID(m_iFeatureId, groupId, m_attributes);
        // m_ownsLists doubles as the mark that the stored values were already read. A further
        // top-level refresh keeps the edited copy instead of replacing it with a fresh one.
        if (inGroup || m_ownsLists)
            return;
        m_ownsLists = true;
        m_values = m_topValues = new AttrValueList;
        m_ids = m_topIds = new QVector<int>;
        project->GetAttrValue(m_iDataId, m_iFeatureId, *m_values, *m_ids);
    }
}

// Searches the templates of the level loaded last and returns null for an id that has none there.
const AttributeItem* CPfrmProperty::templateById(int id) const
{
    for (const AttributeItem* item : m_attributes) {
        if (item->GetAid() == id)
            return item;
    }
    return nullptr;
}

// Rebuilds the page for one level. To show a group, the caller must first have set m_group,
// m_values and m_ids.
void CPfrmProperty::RefreshTable(int groupId)
{
    WaitCursor wait;
    LoadAttributes(groupId);
    // Has to follow LoadAttributes, which still needs to know the level being left.
    m_groupId = groupId;
    if (m_values && m_ids) {
        if (groupId != 0)
            AddGroupValues(m_attributes);
        else
            AddTotalValues(m_attributes, *m_values, *m_ids);
    }
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    // The menu adds and deletes repetitions, so it is offered only inside a group whose template
    // allows them.
    m_menuBtn->setVisible(m_groupId != 0 && m_repeatable);
    m_label->hide();
    m_lineEdit->hide();
}

// Picks the table by the level shown. Inside a group the two list arguments go unused, because the
// values are taken from m_group.
void CPfrmProperty::AddValues(const AttributeList& proList, AttrValueList& valueList,
                              QVector<int>& attrTypeIdList)
{
    if (m_groupId != 0)
        AddGroupValues(proList);
    else
        AddTotalValues(proList, valueList, attrTypeIdList);
}

// Chooses the editor by the template's type. A group gets one only in column 1, the top-level
// value column, so a group that is itself a member of a group shows just its blank item in column
// 2. Unknown types stay blank as well.
QWidget* CPfrmProperty::AddCell(int row, int column, const AttributeItem& item, CAttrValue& value)
{
    switch (item.GetAttributeType()) {
    case attrkind::Number:
        return AddNumberEdit(row, column, item, value);
    case attrkind::Text:
        return AddTextEdit(row, column, item, value);
    case attrkind::Menu:
        return AddMenuEdit(row, column, value);
    case attrkind::Group:
        return column == 1 ? AddGroupEdit(row, column, value) : nullptr;
    default:
        return nullptr;
    }
}

// Row i shows valueList[i] under the template for attrTypeIdList[i]. SaveTableValues and the click
// handlers rely on row and list index being the same.
void CPfrmProperty::AddTotalValues(const AttributeList& proList, AttrValueList& valueList,
                                   QVector<int>& attrTypeIdList)
{
    Q_UNUSED(proList);
    // Going down to zero rows first removes the old cell widgets, so no editor of the previous
    // content survives in a reused row.
    m_table->setRowCount(0);
    // The two lists may differ in length; 5 ids with 4 values give 4 rows.
    const int rows = int(std::min<size_t>(size_t(attrTypeIdList.size()), valueList.size()));
    m_table->setRowCount(rows);
    m_table->setColumnCount(2);
    m_table->setHorizontalHeaderLabels({tr("Property"), tr("Value")});
    for (int i = 0; i < rows; ++i) {
        const AttributeItem* item = templateById(attrTypeIdList[i]);
        // The row is left blank instead of being dropped, so that the rows after it keep their
        // index.
        if (!item)
            continue;
        m_table->setItem(i, 0, plainItem(platform::fromGb(item->GetTitle()), m_itemFont));
        m_table->setItem(i, 1, plainItem(QString(), m_itemFont));
        AddCell(i, 1, *item, valueList[size_t(i)]);
        m_table->setRowHeight(i, int(kRowHeight * GetResizeY()));
    }
    m_table->resizeColumnToContents(0);
    selectRow(0);
}

// Members in one repetition, 0 when no group is open. Callers that divide by it test for 0 first.
int CPfrmProperty::memberCount() const
{
    return m_group ? int(m_group->getTypes().size()) : 0;
}

// Lays the repetitions out one below the other: member j of repetition r sits in row r * m + j.
// With 3 members, row 7 is member 1 of repetition 2, counted from 0, and its index column reads 3.
// SaveTableValues, menuItemClicked and onBtnDelClick recover these numbers from the row by
// division and remainder, so a change of layout has to reach them too.
void CPfrmProperty::AddGroupValues(const AttributeList& proList)
{
    Q_UNUSED(proList);
    m_table->setRowCount(0);
    if (!m_group)
        return;
    const int m = memberCount();
    const int n = m_group->getCount();
    m_table->setRowCount(m * n);
    m_table->setColumnCount(3);
    m_table->setHorizontalHeaderLabels({tr("Index"), tr("Property"), tr("Value")});
    for (int r = 0; r < n; ++r) {
        AttrValueList& repetition = m_group->getVals(r);
        for (int j = 0; j < m; ++j) {
            const int row = r * m + j;
            m_table->setItem(row, 0, plainItem(QString::number(r + 1), m_itemFont));
            const AttributeItem* item = templateById(m_group->getTypes()[size_t(j)]);
            m_table->setItem(
                row, 1,
                plainItem(item ? platform::fromGb(item->GetTitle()) : QString(), m_itemFont));
            m_table->setItem(row, 2, plainItem(QString(), m_itemFont));
            // A repetition may hold fewer values than the group has members; the rows beyond its
            // end get no editor.
            if (item && size_t(j) < repetition.size())
                AddCell(row, 2, *item, repetition[size_t(j)]);
            m_table->setRowHeight(row, int(kRowHeight * GetResizeY()));
        }
    }
    m_table->resizeColumnToContents(0);
    m_table->resizeColumnToContents(1);
    m_table->resizeRowsToContents();
    // After an addition the view goes to the first row of the last repetition: with 3 members and
    // 4 repetitions that is row 9 of 12.
    if (m_scrollToNew && m * n > 0) {
        m_table->scrollToItem(m_table->item(m * n - m, 0));
        selectRow(m * n - m);
    } else {
        selectRow(0);
    }
}

// Ignores rows outside the table, so callers may ask for row 0 even when it is empty.
void CPfrmProperty::selectRow(int row)
{
    if (row >= 0 && row < m_table->rowCount())
        m_table->selectRow(row);
}

// textEdited is emitted for typing but not for setText, so filling an editor does not mark it.
// ReceivedStr counts as an edit too. Each editor is the receiver of its own connections, which
// therefore end with it.
void CPfrmProperty::trackEdits(QLineEdit* edit)
{
    connect(edit, &QLineEdit::textEdited, edit, [edit] { edit->setProperty(kEdited, true); });
    if (auto* typed = qobject_cast<CPMyLineEdit*>(edit)) {
        connect(typed, qOverload<>(&CPMyLineEdit::ReceivedStr), typed,
                [typed] { typed->setProperty(kEdited, true); });
    }
}

// Builds an editor bound to the template's range: precision 0 takes the integer path, anything
// else the decimal one. Formatting and CheckNumString affect only the text on display; the stored
// value stays as it is until the user edits the cell.
QWidget* CPfrmProperty::AddNumberEdit(int row, int column, const AttributeItem& item,
                                      const CAttrValue& value)
{
    const auto* number = static_cast<const AttributeNumber*>(item.GetAttributeData());
    if (!number)
        return nullptr;
    auto* edit = new CPMyLineEdit(m_table);
    edit->setFixedHeight(int(kRowHeight * GetResizeY()));
    // A negative precision becomes 0 and so selects the integer path.
    const int precision = std::clamp(number->m_precision, 0, QValidatorDelgate::kMaxDecimals);
    QValidatorDelgate check;
    if (precision != 0) {
        edit->SetDoubleForEdit(number->m_minVal, number->m_maxVal, precision);
        check.SetValidator(QValidatorDelgate::DoubleType, number->m_minVal, number->m_maxVal,
                           precision);
    } else {
        edit->SetIntForEdit(truncatedInt(number->m_minVal), truncatedInt(number->m_maxVal));
        check.SetValidator(QValidatorDelgate::IntType, truncatedInt(number->m_minVal),
                           truncatedInt(number->m_maxVal), 0);
    }
    QString text = platform::formatNumber(value.GetNum(), 'f', precision);
    check.CheckNumString(text);
    edit->setText(text);
    edit->SetInputType(CPMyLineEdit::kNumberOnly);
    qDebug().noquote() << "property dbMinVal=" + platform::formatNumber(number->m_minVal) +
                              " dbMaxVal=" + platform::formatNumber(number->m_maxVal);
    trackEdits(edit);
    m_table->setCellWidget(row, column, edit);
    return edit;
}

// Without template data, or with a maximum length of 0 or less, the editor keeps its default
// length limit.
QWidget* CPfrmProperty::AddTextEdit(int row, int column, const AttributeItem& item,
                                    const CAttrValue& value)
{
    const auto* text = static_cast<const AttributeText*>(item.GetAttributeData());
    auto* edit = new CPMyLineEdit(m_table);
    edit->setFixedHeight(int(kRowHeight * GetResizeY()));
    if (text && text->m_maxLength > 0)
        edit->setMaxLength(text->m_maxLength);
    edit->setText(platform::fromGb(value.GetText()));
    trackEdits(edit);
    m_table->setCellWidget(row, column, edit);
    return edit;
}

// The cell is read-only and a click opens the page with the choices. The row kept in the user data
// tells menuItemClicked and menuSelected which value is meant; it stays right because the table is
// rebuilt whenever repetitions are added or deleted.
QWidget* CPfrmProperty::AddMenuEdit(int row, int column, const CAttrValue& value)
{
    auto* edit = new CPSgClkLineEdit(m_table);
    edit->setFixedHeight(int(kRowHeight * GetResizeY()));
    edit->setReadOnly(true);
    edit->setText(platform::fromGb(MenuChoice(value.GetMenuSel())));
    edit->SetUserData(row);
    connect(edit, &CPSgClkLineEdit::clicked, this, &CPfrmProperty::menuItemClicked);
    m_table->setCellWidget(row, column, edit);
    return edit;
}

CAttrGroup& CPfrmProperty::groupOf(CAttrValue& value, int groupId)
{
    if (value.GetType() == attrkind::Group)
        return value.GetGroup();
    // A recorder's default list holds an empty value for a group: give it its members and one
    // repetition of their defaults.
    CAttrGroup group;
    AttrValueList defaults;
    QVector<int> memberIds;
    CPGisRecorder::SetAttriValueAsDefault(m_featureId, defaults, memberIds, groupId);
    group.setTypes(std::vector<int32_t>(memberIds.begin(), memberIds.end()));
    group.addVal(defaults, -1);
    // The local group ends with this function, so the reference returned has to be fetched from
    // value after SetGroup.
    value.SetGroup(group);
    return value.GetGroup();
}

QWidget* CPfrmProperty::AddGroupEdit(int row, int column, CAttrValue& value)
{
    auto* edit = new CPSgClkLineEdit(m_table);
    edit->setFixedHeight(int(kRowHeight * GetResizeY()));
    edit->setReadOnly(true);
    // A value that holds no group yet is counted as 1 record, matching the single default
    // repetition groupOf adds when the cell is opened. Showing the row leaves the value untouched.
    const int count = value.GetType() == attrkind::Group ? value.GetGroup().getCount() : 1;
    edit->setText(tr("%n record(s)", nullptr, count));
    edit->SetUserData(row);
    connect(edit, &CPSgClkLineEdit::clicked, this, &CPfrmProperty::groupItemClicked);
    m_table->setCellWidget(row, column, edit);
    return edit;
}

// Writes one edited cell into its value. Skipping unedited cells protects precision: 3.14159 shown
// with two decimals reads 3.14, and saving that text unasked would lose the remaining digits.
void CPfrmProperty::SaveCellValue(CAttrValue& value, const AttributeItem* item, int row, int column)
{
    const auto* edit = qobject_cast<const QLineEdit*>(m_table->cellWidget(row, column));
    if (!item || !edit || !userEdited(edit))
        return;
    switch (item->GetAttributeType()) {
    case attrkind::Number:
        value.SetNum(platform::parseDouble(edit->text()));
        break;
    case attrkind::Text:
        value.SetText(platform::toGbString(edit->text()));
        break;
    case attrkind::Menu:
        value.SetMenuSel(platform::toGbString(edit->text()));
        break;
    // Other types leave here without setting m_changed; a group's values are saved from its own
    // table.
    default:
        return;
    }
    m_changed = true;
}

// A number typed straight into a cell (not through the input page) gets the same check.
bool CPfrmProperty::EditedNumbersAcceptable()
{
    const int column = valueColumn();
    for (int row = 0; row < m_table->rowCount(); ++row) {
        auto* edit = qobject_cast<CPMyLineEdit*>(m_table->cellWidget(row, column));
        // Cells the user left alone are not checked, so a stored number outside the range does not
        // keep anyone on the page. The first refusal selects its row and ends the search.
        if (edit && userEdited(edit) && !edit->AcceptTypedNumber()) {
            selectRow(row);
            return false;
        }
    }
    return true;
}

// The number check covers the whole table before the first write, so a refusal in the last row
// leaves the rows above it unsaved too. Each caller stops on false, which keeps the editors and
// their text on screen.
bool CPfrmProperty::SaveTableValues()
{
    if (!EditedNumbersAcceptable())
        return false;
    if (m_groupId == 0) {
        if (!m_values || !m_ids)
            return true;
        const int rows = std::min(m_table->rowCount(), int(m_ids->size()));
        for (int i = 0; i < rows && size_t(i) < m_values->size(); ++i)
            SaveCellValue((*m_values)[size_t(i)], templateById((*m_ids)[i]), i, 1);
        return true;
    }
    const int m = memberCount();
    // Also guards the division by m below.
    if (!m_group || m == 0)
        return true;
    for (int k = 0; k < m_table->rowCount(); ++k) {
        // Reverses the layout of AddGroupValues: with 4 members, row 9 belongs to repetition 2,
        // member 1.
        AttrValueList& repetition = m_group->getVals(k / m);
        const int j = k % m;
        if (size_t(j) < repetition.size())
            SaveCellValue(repetition[size_t(j)], templateById(m_group->getTypes()[size_t(j)]), k,
                          2);
    }
    return true;
}

// Recorder values were edited in place and need no write-back. Nothing is written from inside a
// group either, since its values are part of the top-level list and go out with it later.
void CPfrmProperty::SaveToProject()
{
    if (m_iSourceKind < FromPointData || m_iSourceKind > FromAreaData || m_groupId != 0)
        return;
    // Unchanged values stay as stored, byte for byte.
    if (!m_changed || !m_topValues || !m_topIds)
        return;
    CPGisRecordCtrl* ctrl = GetDoc() ? GetDoc()->GetRecordCtrl() : nullptr;
    CPProject* project = ctrl ? ctrl->GetCurrentProject() : nullptr;
    if (project)
        project->ModifyAttr(m_iDataId, m_iFeatureId, *m_topValues, *m_topIds);
}

// Goes up one level from a group, or writes back and leaves the page from the top. The top-level
// lists are put back before the refresh because LoadAttributes does not rebind them on the way out
// of a group.
void CPfrmProperty::returnBtnClick()
{
    CPSound::Beep();
    if (!SaveTableValues())
        return;
    if (m_groupId != 0) {
        m_values = m_topValues;
        m_ids = m_topIds;
        m_repeatable = false;
        m_group = nullptr;
        RefreshTable(0);
        return;
    }
    SaveToProject();
    if (g_MainFrm)
        g_MainFrm->GoBack(true);
}

// Opens the table of a group clicked at the top level. The edits of the current table are saved
// first, and a refused number keeps the page where it is.
void CPfrmProperty::groupItemClicked(CPSgClkLineEdit* pEdit)
{
    if (!pEdit || m_groupId != 0 || !m_values || !m_ids)
        return;
    const int row = pEdit->GetUserData().toInt();
    if (row < 0 || row >= m_ids->size() || size_t(row) >= m_values->size())
        return;
    const int groupId = (*m_ids)[row];
    const AttributeItem* item = templateById(groupId);
    if (!item || item->GetAttributeType() != attrkind::Group)
        return;
    if (!SaveTableValues())
        return;
    selectRow(row);
    WaitCursor wait;
    const auto* groupTemplate = static_cast<const AttributeGroup*>(item->GetAttributeData());
    // Read now, because the refresh at the end releases the templates that item points into.
    m_repeatable = groupTemplate && groupTemplate->m_repeat;
    // Creating the default group does not set m_changed, so opening a group and leaving again
    // writes nothing to the project by itself.
    m_group = &groupOf((*m_values)[size_t(row)], groupId);
    s_groupIds = QVector<int>(m_group->getTypes().begin(), m_group->getTypes().end());
    m_ids = &s_groupIds;
    // RefreshTable only tests this pointer for null here; the rows come from m_group.
    m_values = &m_group->getVals(0);
    RefreshTable(groupId);
}

// Opens the choice page for a menu cell. The answer arrives later through menuSelected, so the
// cell is remembered in m_openMenuCell.
void CPfrmProperty::menuItemClicked(CPSgClkLineEdit* pEdit)
{
    if (!pEdit)
        return;
    m_openMenuCell = pEdit;
    const int row = pEdit->GetUserData().toInt();
    const AttributeItem* item = nullptr;
    if (m_groupId != 0) {
        const int m = memberCount();
        // Repetitions share one member list, so the remainder alone finds the template: with 3
        // members, rows 1, 4 and 7 all use member 1.
        if (m > 0)
            item = templateById(m_group->getTypes()[size_t(row % m)]);
    } else if (m_ids && row >= 0 && row < m_ids->size()) {
        item = templateById((*m_ids)[row]);
    }
    if (!item || item->GetAttributeType() != attrkind::Menu || !g_MainFrm)
        return;
    selectRow(row);
    WaitCursor wait;
    auto* page = qobject_cast<CPFrmPropertyMenu*>(g_MainFrm->getPageMgr().GetPageFromType(256));
    if (page) {
        page->SetMenuSource(static_cast<AttributeMenu*>(item->GetAttributeData()), pEdit->text());
        connect(page, &CPFrmPropertyMenu::returnStr, this, &CPfrmProperty::menuSelected);
    }
    g_MainFrm->SwitchToView(256, CPPageMgr::SwitchEffect(2), false);
}

void CPfrmProperty::menuSelected(const QString& str)
{
    // The QPointer turns null when the editor is deleted, for instance by a table rebuild, and the
    // answer is then dropped.
    if (!m_openMenuCell)
        return;
    const int row = m_openMenuCell->GetUserData().toInt();
    if (auto* cell = qobject_cast<QLineEdit*>(m_table->cellWidget(row, valueColumn()))) {
        cell->setText(str);
        // setText emits no textEdited, so the mark is set by hand; without it SaveCellValue would
        // skip the choice.
        cell->setProperty(kEdited, true);
    }
}

// Refilled at each showing because deletion is offered only while more than one repetition exists.
// The order of the entries matters: PopMenuClicked takes index 0 as adding and 1 as deleting.
void CPfrmProperty::BuildPopMenu()
{
    // Connected once at creation; connecting at each showing would run PopMenuClicked several
    // times for one click.
    if (!m_popup) {
        m_popup = new CPfrmPopupMenu(this);
        connect(m_popup, &CPfrmPopupMenu::MenuClicked, this, &CPfrmProperty::PopMenuClicked);
    }
    m_popup->Clear();
    m_popup->AddMenu(tr("Add"));
    if (m_group && m_group->getCount() > 1)
        m_popup->AddMenu(tr("Dell"));
}

void CPfrmProperty::ShowPopMenu()
{
    CPSound::Beep();
    BuildPopMenu();
    m_popup->ShowOverPage();
}

void CPfrmProperty::PopMenuClicked(int index)
{
    if (m_popup)
        m_popup->hide();
    if (index == 0)
        onBtnAddClick();
    else if (index == 1)
        onBtnDelClick();
}

// Appends a repetition with default values and moves the view to it. SaveTableValues stands last
// in the condition, so it runs only when the addition can otherwise go ahead.
void CPfrmProperty::onBtnAddClick()
{
    if (m_groupId == 0 || !m_repeatable || !m_group || !SaveTableValues())
        return;
    AttrValueList defaults;
    s_groupIds.clear();
    CPGisRecorder::SetAttriValueAsDefault(m_featureId, defaults, s_groupIds, m_groupId);
    // The new repetition follows the group's own member order.
    AttrValueList& added = m_group->addVal(m_group->getCount());
    // Defaults are matched by id, not by position. If the group lists 12, 10, 11 and the defaults
    // come as 10, 11, 12, positions 2, 0 and 1 are taken. A member without a default gets an empty
    // value, which keeps the later ones in step with their ids.
    for (int32_t id : m_group->getTypes()) {
        const int at = s_groupIds.indexOf(id);
        added.push_back(at >= 0 && size_t(at) < defaults.size() ? defaults[size_t(at)]
                                                                : CAttrValue());
    }
    // The list held the order of the defaults above; it needs the group's own order again before
    // m_ids points to it.
    s_groupIds = QVector<int>(m_group->getTypes().begin(), m_group->getTypes().end());
    m_ids = &s_groupIds;
    m_values = &added;
    m_changed = true;
    // Set for this one refresh, so other rebuilds select the first row again.
    m_scrollToNew = true;
    RefreshTable(m_groupId);
    m_scrollToNew = false;
}

// Deletes the whole repetition holding the current row: with 3 members, rows 3 to 5 all remove
// repetition 1. Requiring two beforehand leaves at least one to show.
void CPfrmProperty::onBtnDelClick()
{
    if (m_groupId == 0 || !m_group || m_group->getCount() < 2 || !SaveTableValues())
        return;
    const int m = memberCount();
    const int row = m_table->currentRow();
    if (m > 0 && row >= 0)
        m_group->delVal(row / m);
    // m_values may have pointed to the deleted repetition, as it does after an addition, so it
    // moves to the first one.
    m_values = &m_group->getVals(0);
    m_changed = true;
    RefreshTable(m_groupId);
}

// Accepting the event keeps key presses from passing on to the parent widget.
void CPfrmProperty::keyPressEvent(QKeyEvent* event)
{
    if (m_popup)
        m_popup->hide();
    event->accept();
}
