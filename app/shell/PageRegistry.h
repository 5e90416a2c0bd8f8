#pragma once

#include <QString>

#include <functional>

class CPFormBase;

// The one place where every page id is tied to its page class.
namespace PageRegistry {

using Factory = CPFormBase* (*)();

struct Row
{
    int id;
    const char* title; // source text in the context "PageTitles"; translated for placeholders
    Factory factory;   // null: the page is not built yet and a placeholder stands in
};

// The rows in registration order.
const Row* rows(int& count);

// Registers every row with the page manager of g_MainFrm (CPPageMgr::SetRegsterFormCallFun).
void RegisterForms();

// What is recording, for OnNoEnoughSpace and the exit question. Without a query (or a
// controller) nothing records.
struct RecordingState
{
    // Collecting now (the no-space handler stops these).
    bool point = false;
    bool line = false;
    bool area = false;
    // A feature not yet saved, paused ones included (the exit question warns of it).
    bool unsaved = false;
};
using RecordingQuery = std::function<RecordingState()>;
void SetRecordingQuery(RecordingQuery query);
RecordingState CurrentRecording();

// The storage space ran out: stops the first running feature recording (point, line, area)
// through its page's OnOrOff, then the raw recorder when it records.
void OnNoEnoughSpace();

// A recorded object's photos are shown on the photo page (140).
void SendPicToShow(int dataId, const QString& name, double x, double y);

// Ties the shell to the record controller of g_MainFrm's document: the recording question asks
// its point, line and area recorders, and the recorders' photos go to SendPicToShow.
void ConnectRecordController();

} // namespace PageRegistry
