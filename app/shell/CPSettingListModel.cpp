/*
 * Holds the settings rows in a title vector and two maps keyed by row number, for descriptions and
 * page ids. AppendRow and Clear change all three together, which keeps them aligned.
 * SetDescription and RemoveDescriptions send no dataChanged, so the caller has to repaint the
 * view.
 */
#include "app/shell/CPSettingListModel.h"

CPSettingListModel::CPSettingListModel(QObject* parent) : QAbstractListModel(parent) {}

CPSettingListModel::~CPSettingListModel() = default;

int CPSettingListModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is itself a row, and rows of a flat list have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_titles.size());
}

int CPSettingListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

QVariant CPSettingListModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row();
    if (!index.isValid() || row < 0 || row >= m_titles.size())
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_titles.at(row);
    if (role == Qt::UserRole && m_descriptions.contains(row))
        return m_descriptions.value(row);
    return QVariant();
}

void CPSettingListModel::Clear()
{
    beginResetModel();
    m_titles.clear();
    m_descriptions.clear();
    m_pageIds.clear();
    endResetModel();
}

void CPSettingListModel::AppendRow(const QString& title, const QString& description, int pageId)
{
    // The size before the append is the new row's number: with two rows present, the third is
    // stored under key 2.
    const int row = static_cast<int>(m_titles.size());
    beginInsertRows(QModelIndex(), row, row);
    m_titles.append(title);
    m_descriptions.insert(row, description);
    m_pageIds.insert(row, pageId);
    endInsertRows();
}

void CPSettingListModel::SetDescription(int row, const QString& description)
{
    // Rows out of range are ignored, so no description is kept for a row without a title.
    if (row >= 0 && row < m_titles.size())
        m_descriptions.insert(row, description);
}

void CPSettingListModel::RemoveDescriptions()
{
    m_descriptions.clear();
}

int CPSettingListModel::PageId(int row) const
{
    return m_pageIds.value(row, 0);
}
