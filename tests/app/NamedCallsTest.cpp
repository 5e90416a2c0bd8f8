// The calls the program still makes by a method's name: every page that must answer one has it,
// so a rename fails here and not silently on the device.

#include "app/collect/CPFrmPhotoShow.h"
#include "app/collect/CPLnRecorderFrm.h"
#include "app/collect/CPPgRecorderFrm.h"
#include "app/collect/CPPtRecorderFrm.h"
#include "app/libedit/modifyFeaturePropertyFrm.h"
#include "app/libedit/modifyMenuPropertyFrm.h"
#include "app/projects/CPCreateProFrm.h"
#include "app/shell/PageRegistry.h"
#include "app/tools/CPTrackDataFrm.h"
#include "framework/widgets/CPInputDialog.h"
#include "framework/widgets/CPMyLineEdit.h"

#include <QByteArray>
#include <QMetaObject>

#include <gtest/gtest.h>

namespace NamedCallsTest_cpp {

namespace {

// One call by name. The caller text serves only the failure message; the signature is a QByteArray
// because it is joined at run time and must own its bytes.
struct ShellCall
{
    const char* caller;
    const QMetaObject* page;
    QByteArray signature;
};

TEST(NamedCallsTest, EveryPageTheShellCallsByNameHasTheMethod)
{
    // indexOfMethod() compares against normalized signatures, so these strings hold argument types
    // without names or spaces. A method that keeps its name but changes an argument type fails the
    // test too.
    const QByteArray stop = QByteArray(PageRegistry::kStopRecordingMethod) + "()";
    const QByteArray photo =
        QByteArray(PageRegistry::kShowPhotoMethod) + "(int,QString,double,double)";
    const ShellCall calls[] = {
        {"full store stops the point", &CPPtRecorderFrm::staticMetaObject, stop},
        {"full store stops the line", &CPLnRecorderFrm::staticMetaObject, stop},
        {"full store stops the area", &CPPgRecorderFrm::staticMetaObject, stop},
        {"recorded photos shown", &CPFrmPhotoShow::staticMetaObject, photo},
    };
    // The lookup returns -1 for an unknown signature, and 0 is a valid index. It needs only the
    // static meta-object, so no page is created, and it finds inherited methods as well.
    for (const ShellCall& call : calls)
        EXPECT_GE(call.page->indexOfMethod(call.signature.constData()), 0)
            << call.caller << ": " << call.page->className() << "::" << call.signature.constData();
}

// A class that receives the dialog's text, paired with the kind of target it is served as; the
// kind decides what CanReceive() looks for.
struct InputTarget
{
    const QMetaObject* field;
    CPInputDialog::TargetKind kind;
};

TEST(NamedCallsTest, EveryFieldTheInputDialogServesTakesItsText)
{
    const InputTarget targets[] = {
        {&CPMyLineEdit::staticMetaObject, CPInputDialog::TargetWidget},
        {&CPTrackDataFrm::staticMetaObject, CPInputDialog::TargetWidget},
        {&CPCreateProFrm::staticMetaObject, CPInputDialog::TargetTextEdit},
        {&modifyFeaturePropertyFrm::staticMetaObject, CPInputDialog::TargetTextEdit},
        {&modifyMenuPropertyFrm::staticMetaObject, CPInputDialog::TargetTreeItem},
    };
    for (const InputTarget& target : targets)
        EXPECT_TRUE(CPInputDialog::CanReceive(*target.field, target.kind))
            << target.field->className() << " kind " << target.kind;
    // The counter-example: CPMyLineEdit passes above as TargetWidget and must fail as
    // TargetTreeItem. Without it, a CanReceive() that returned true for everything would pass the
    // whole table.
    EXPECT_FALSE(
        CPInputDialog::CanReceive(CPMyLineEdit::staticMetaObject, CPInputDialog::TargetTreeItem))
        << "a field without the kind's slot is told apart";
}

} // namespace

} // namespace NamedCallsTest_cpp
