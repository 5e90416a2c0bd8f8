#pragma once

#include "kelvane_export.h"

#include "framework/core/SettingsTypes.h"

#include <QString>
#include <QVector>

// One machine type the user may choose: its type and its name as the file writes it.
struct stctMachine
{
    int type = 0; // an enumMachineType value
    QString name;
};

// The machine types offered to the user, read from "mahtype.xml" in the program folder; a
// missing or unreadable file is replaced by one with the built-in types.
class KELVANE_EXPORT CPMachTypeConfig
{
public:
    static CPMachTypeConfig* Instance();
    static void Release();

    virtual ~CPMachTypeConfig();
    CPMachTypeConfig(const CPMachTypeConfig&) = delete;
    CPMachTypeConfig& operator=(const CPMachTypeConfig&) = delete;

    QVector<stctMachine>& GetList() { return m_list; }
    // Reads the file of another folder (native or rooted backslash path); its entries are added.
    void Init(const QString& folder);

private:
    CPMachTypeConfig();
    bool Load();
    bool Save();
    bool SaveDefault();
    QString GetFileFullPath() const;
    static int isMachineMatched(const QString& name);

    QVector<stctMachine> m_list;
    QString m_folder;

    static CPMachTypeConfig* m_pInstance;
};

// The built-in machine types, in table order.
KELVANE_EXPORT const QVector<stctMachine>& builtInMachineTypes();
