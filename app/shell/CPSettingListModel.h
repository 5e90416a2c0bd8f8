#pragma once

#include <QAbstractListModel>
#include <QMap>
#include <QString>
#include <QVector>

// Rows of the settings list: a title, an optional description of the current value (role
// Qt::UserRole) and the page the row opens. The page repaints after changes; the model emits
// no signals of its own.
class CPSettingListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    explicit CPSettingListModel(QObject* parent = nullptr);
    ~CPSettingListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    void Clear();
    void AppendRow(const QString& title, const QString& description, int pageId);
    void SetDescription(int row, const QString& description);
    void RemoveDescriptions();
    // 0 for a row that does not exist.
    int PageId(int row) const;

private:
    QVector<QString> m_titles;
    QMap<int, QString> m_descriptions;
    QMap<int, int> m_pageIds;
};
