/*
 * Keeps the list of machine types the user may choose in step with an XML file and a built-in
 * table. Instance makes the one object on first use, and its constructor loads the file from the
 * program folder. When the file cannot be opened or parsed, Init takes the whole built-in table
 * and writes it out as the new file. The file supplies just names: each is looked up in the table
 * for its type, and unknown names are dropped.
 */
#include "framework/core/CPMachTypeConfig.h"

#include "platform/DevicePaths.h"
#include "platform/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QtDebug>

namespace {

const QString kFileName = QStringLiteral("mahtype.xml");
const QString kMachineElement = QStringLiteral("Machine");

} // namespace

const QVector<stctMachine>& builtInMachineTypes()
{
    static const QVector<stctMachine> table = {
        {MachineCommon, QStringLiteral("Common")},
        {MachinePX215LK, QStringLiteral("PX215LK")},
        {MachinePX307K, QStringLiteral("PX307K")},
    };
    return table;
}

CPMachTypeConfig* CPMachTypeConfig::m_pInstance = nullptr;

CPMachTypeConfig* CPMachTypeConfig::Instance()
{
    if (m_pInstance == nullptr)
        m_pInstance = new CPMachTypeConfig();
    return m_pInstance;
}

void CPMachTypeConfig::Release()
{
    delete m_pInstance;
    // Cleared so that the next Instance call builds a new object and reads the file again;
    // pointers from earlier Instance calls are dead after this.
    m_pInstance = nullptr;
}

CPMachTypeConfig::CPMachTypeConfig()
{
    Init(platform::programFolder());
}

CPMachTypeConfig::~CPMachTypeConfig() = default;

void CPMachTypeConfig::Init(const QString& folder)
{
    m_folder = platform::resolvePath(folder);
    if (!Load())
        SaveDefault();
}

QString CPMachTypeConfig::GetFileFullPath() const
{
    return QDir(m_folder).filePath(kFileName);
}

int CPMachTypeConfig::isMachineMatched(const QString& name)
{
    for (const stctMachine& row : builtInMachineTypes())
        if (row.name.compare(name, Qt::CaseInsensitive) == 0)
            return row.type;
    return 0;
}

bool CPMachTypeConfig::Load()
{
    QFile file(GetFileFullPath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "load mach type file erro!";
        return false;
    }
    // Machine elements count at any depth; the type always comes from the built-in table.
    QXmlStreamReader reader(&file);
    reader.readNext();
    while (!reader.atEnd()) {
        if (!reader.isStartElement()) {
            reader.readNext();
            continue;
        }
        if (reader.name() == kMachineElement) {
            const QString name =
                reader.attributes().value(QStringLiteral("name")).toString().trimmed();
            if (!name.isEmpty()) {
                qDebug() << name;
                // The match ignores case but the file's spelling is kept: "px307k" gets the type
                // of PX307K and is listed as "px307k". A result of 0 means no match.
                const int type = isMachineMatched(name);
                if (type != 0)
                    m_list.append({type, name});
            }
        }
        // Stops at the next start element inside this one, or at this one's end tag. In the second
        // case the loop's first branch steps on token by token, which is how siblings and outer
        // levels are reached.
        reader.readNextStartElement();
    }
    file.close();
    if (reader.hasError()) {
        qWarning() << "Error: Failed to parse file " << file.fileName() << reader.errorString();
        return false;
    }
    if (file.error() != QFileDevice::NoError) {
        qWarning() << "Error: Cannot read file " << file.fileName() << file.errorString();
        return false;
    }
    return true;
}

bool CPMachTypeConfig::Save()
{
    // Written beside the old file and renamed over it, so a failed write keeps the old one.
    QDir().mkpath(m_folder);
    platform::SaveFile file(GetFileFullPath());
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok) {
        QXmlStreamWriter writer(&file);
        writer.setAutoFormatting(true);
        writer.writeStartDocument();
        writer.writeStartElement(QStringLiteral("Machines"));
        for (const stctMachine& machine : m_list) {
            writer.writeEmptyElement(kMachineElement);
            writer.writeAttribute(QStringLiteral("name"), machine.name);
        }
        writer.writeEndElement();
        writer.writeEndDocument();
        ok = !writer.hasError() && file.commit();
    }
    if (!ok)
        qWarning() << "Error: Failed to save machine config file " << file.fileName()
                   << file.errorString();
    return ok;
}

bool CPMachTypeConfig::SaveDefault()
{
    // Replaces the list, so entries appended before a parse error do not remain; the table stays
    // in memory even when the write fails.
    m_list = builtInMachineTypes();
    return Save();
}
