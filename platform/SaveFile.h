#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <cstddef>
#include <string_view>

namespace platform {

// Where a save goes. A file the program was given: where a link at its path leads, its folder
// noted first (platform/SaveFolders.h). A file of the program folder that only the program
// writes: that entry itself, replaced whatever it is (a link is never followed), its folder not
// noted, so that writing the list of noted folders never notes again.
enum class SaveTarget
{
    WhereItLeads,
    ProgramsOwn,
};

// A file the program replaces whole. Its bytes go into a temporary file beside it under a name
// only this program gives, ".<name>.part-XXXXXX" (hidden, six random letters or digits), which
// commit() renames over the file once every byte was written, flushed and synced. On any failure
// the file keeps its old bytes, the temporary goes, and error() holds the errno of the call that
// failed (errorString() its text). A target that is a link is written where the link leads, as
// QSaveFile does, unless it is one of the program's own (SaveTarget). Write only; not to be shared
// between threads.
class SaveFile : public QIODevice
{
public:
    explicit SaveFile(const QString& path, SaveTarget kind = SaveTarget::WhereItLeads);
    ~SaveFile() override;
    SaveFile(const SaveFile&) = delete;
    SaveFile& operator=(const SaveFile&) = delete;

    // WriteOnly, optionally Unbuffered (each write reaches the file at once); false, with
    // error() set, when the temporary cannot be made.
    bool open(OpenMode mode) override;
    // Writes what is buffered, syncs, closes and renames over the file. False, the file as it
    // was and the temporary removed, when any of it or any earlier write failed.
    bool commit();
    // Drops what was written; the file stays as it was.
    void cancelWriting();
    // As cancelWriting(): only commit() replaces the file.
    void close() override;

    bool isSequential() const override { return true; }
    // The file to be replaced, as given.
    QString fileName() const { return m_path; }
    // The temporary's descriptor while open, else -1.
    int handle() const { return m_fd; }
    // The errno of the call that failed, 0 when none did.
    int error() const { return m_error; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool writeBuffer();
    void fail(int error);
    void discard();

    QString m_path;
    SaveTarget m_kind;
    QString m_target;    // where the rename goes: the file, or where its link leads
    QString m_temporary; // empty when there is none
    QByteArray m_buffer;
    int m_fd = -1;
    int m_error = 0;
};

// Writes bytes as the file at path through a SaveFile; false with errno set on a failure, the
// file as it was. reason, when given, gets the failure's text.
bool saveWhole(const QString& path, const QByteArray& bytes, QString* reason = nullptr,
               SaveTarget kind = SaveTarget::WhereItLeads);

// The temporaries of SaveFile: ".<name>.part-" and six letters or digits.
QString saveTemporaryPrefix(const QString& fileName);
// True when name is such a temporary of the file named fileName.
bool isSaveTemporaryOf(const QString& name, const QString& fileName);
// True when name is such a temporary of any file.
bool isSaveTemporary(const QString& name);
// The same test on a name's bytes as a folder lists them, with no conversion: the length of the
// saved file's name in it (from its second byte), 0 when name is no such temporary.
std::size_t savedNameLength(std::string_view name);

} // namespace platform
