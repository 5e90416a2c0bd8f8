#pragma once

#include <QIcon>
#include <QListWidgetItem>
#include <QSize>
#include <QString>

// A data list row that answers its name, icon, height and first check state from members of its
// own. A plain row keeps every role in a list of variants it allocates on the first set; over
// 100 000 objects those lists were most of the time and memory of filling the list. Roles set
// later (a rename, a tick) are kept by the base and win over the members.
class DataListItem : public QListWidgetItem
{
public:
    DataListItem(const QString& name, const QIcon& icon, QSize size, bool checkable);

    QVariant data(int role) const override;

private:
    QString m_name;
    QIcon m_icon;
    QSize m_size;
    bool m_checkable;
};
