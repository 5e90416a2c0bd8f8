<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>BaroStoreNotice</name>
    <message>
        <source>The barometer record is in use by another program: samples are not stored until it is free.</source>
        <translation>The barometer record is in use by another program: samples are not stored until it is free.</translation>
    </message>
    <message>
        <source>The barometer record could not be opened: samples are not stored.</source>
        <translation>The barometer record could not be opened: samples are not stored.</translation>
    </message>
    <message>
        <source>The device memory is full: barometer samples are not stored. Storing goes on once there is room.</source>
        <translation>The device memory is full: barometer samples are not stored. Storing goes on once there is room.</translation>
    </message>
    <message>
        <source>The barometer record can only be read: samples are not stored.</source>
        <translation>The barometer record can only be read: samples are not stored.</translation>
    </message>
    <message>
        <source>Barometer samples are stored again.</source>
        <translation>Barometer samples are stored again.</translation>
    </message>
</context>
<context>
    <name>CPCompass</name>
    <message>
        <source>Compass</source>
        <translation>Compass</translation>
    </message>
    <message>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <source>W</source>
        <translation>W</translation>
    </message>
    <message>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <source>E</source>
        <translation>E</translation>
    </message>
</context>
<context>
    <name>CPDocument</name>
    <message>
        <source>The file stays where it is.</source>
        <translation>The file stays where it is.</translation>
    </message>
    <message>
        <source>The file was kept as %1.</source>
        <translation>The file was kept as %1.</translation>
    </message>
    <message>
        <source>The project &quot;%1&quot; could not be opened: %2. %3</source>
        <translation>The project &quot;%1&quot; could not be opened: %2. %3</translation>
    </message>
    <message>
        <source>The map %1 could not be opened: it is damaged or unreadable.</source>
        <translation>The map %1 could not be opened: it is damaged or unreadable.</translation>
    </message>
    <message>
        <source>The map %1 is damaged: only the parts that can be read are drawn.</source>
        <translation>The map %1 is damaged: only the parts that can be read are drawn.</translation>
    </message>
    <message>
        <source>The feature library %1 could not be opened: it is damaged, unreadable or the memory is full.</source>
        <translation>The feature library %1 could not be opened: it is damaged, unreadable or the memory is full.</translation>
    </message>
    <message>
        <source>The feature library %1 is damaged: %2</source>
        <translation>The feature library %1 is damaged: %2</translation>
    </message>
    <message>
        <source>The settings could not be saved!</source>
        <translation>The settings could not be saved!</translation>
    </message>
    <message>
        <source>The trip record could not be saved!</source>
        <translation>The trip record could not be saved!</translation>
    </message>
    <message>
        <source>The calibration results could not be saved!</source>
        <translation>The calibration results could not be saved!</translation>
    </message>
    <message>
        <source>%1 could not be read and the defaults are used. %2</source>
        <translation>%1 could not be read and the defaults are used. %2</translation>
    </message>
    <message>
        <source>%1: %2 could not be read and the defaults are used. The file as it was is kept beside it.</source>
        <translation>%1: %2 could not be read and the defaults are used. The file as it was is kept beside it.</translation>
    </message>
    <message>
        <source>%1: %2 could not be read and the defaults are used. The file could not be kept aside; it stays as it was until a save writes it without %2.</source>
        <translation>%1: %2 could not be read and the defaults are used. The file could not be kept aside; it stays as it was until a save writes it without %2.</translation>
    </message>
    <message>
        <source>%1: %2 could not be read, so the trip starts again: %3 start again from 0 as well. The file as it was is kept beside it.</source>
        <translation>%1: %2 could not be read, so the trip starts again: %3 start again from 0 as well. The file as it was is kept beside it.</translation>
    </message>
    <message>
        <source>%1: %2 could not be read, so the trip starts again: %3 start again from 0 as well. The file could not be kept aside; it stays as it was until a save writes it without %2.</source>
        <translation>%1: %2 could not be read, so the trip starts again: %3 start again from 0 as well. The file could not be kept aside; it stays as it was until a save writes it without %2.</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Target reached!</source>
        <translation>Target reached!</translation>
    </message>
    <message>
        <source>Machine</source>
        <translation>Machine</translation>
    </message>
    <message>
        <source>SdCard</source>
        <translation>SdCard</translation>
    </message>
    <message>
        <source> and SdCard </source>
        <translation> and SdCard </translation>
    </message>
    <message>
        <source> has not enough space!</source>
        <translation> has not enough space!</translation>
    </message>
    <message>
        <source>Recording paused; what was collected is kept.</source>
        <translation>Recording paused; what was collected is kept.</translation>
    </message>
    <message>
        <source>Static recording stopped.</source>
        <translation>Static recording stopped.</translation>
    </message>
    <message>
        <source>Barometer recording switched off.</source>
        <translation>Barometer recording switched off.</translation>
    </message>
    <message>
        <source>The feature library %1 is locked by another program.</source>
        <translation>The feature library %1 is locked by another program.</translation>
    </message>
    <message>
        <source>The camera's photo cannot be decoded; it was not kept.</source>
        <translation>The camera's photo cannot be decoded; it was not kept.</translation>
    </message>
    <message>
        <source>The camera's folder is full: no photo was taken.</source>
        <translation>The camera's folder is full: no photo was taken.</translation>
    </message>
    <message>
        <source>The camera brought no whole photo: no photo was taken.</source>
        <translation>The camera brought no whole photo: no photo was taken.</translation>
    </message>
</context>
<context>
    <name>CPFileDialog</name>
    <message>
        <source>Back to parent directory</source>
        <translation>Back to parent directory</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Import WayPoint</source>
        <translation>Import WayPoint</translation>
    </message>
    <message>
        <source>Track Export</source>
        <translation>Track Export</translation>
    </message>
    <message>
        <source>Support Format:</source>
        <translation>Support Format:</translation>
    </message>
    <message>
        <source>Support All Format!</source>
        <translation>Support All Format!</translation>
    </message>
    <message>
        <source>Save As:</source>
        <translation>Save As:</translation>
    </message>
</context>
<context>
    <name>CPProgressDialog</name>
    <message>
        <source>Export </source>
        <translation>Export </translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Export Sucessed</source>
        <translation>Export Sucessed</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Canceling...</source>
        <translation>Canceling...</translation>
    </message>
    <message>
        <source>Canceled</source>
        <translation>Canceled</translation>
    </message>
</context>
<context>
    <name>CPLayOutWidget</name>
    <message>
        <source>East</source>
        <translation>East</translation>
    </message>
    <message>
        <source>West</source>
        <translation>West</translation>
    </message>
    <message>
        <source>North</source>
        <translation>North</translation>
    </message>
    <message>
        <source>South</source>
        <translation>South</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source> Scale:</source>
        <translation> Scale:</translation>
    </message>
    <message>
        <source>Rover Pt</source>
        <translation>Rover Pt</translation>
    </message>
    <message>
        <source>Cur Pt</source>
        <translation>Cur Pt</translation>
    </message>
</context>
<context>
    <name>CPSatControl</name>
    <message>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <source>S</source>
        <translation>S</translation>
    </message>
    <message>
        <source>W</source>
        <translation>W</translation>
    </message>
    <message>
        <source>E</source>
        <translation>E</translation>
    </message>
</context>
<context>
    <name>frameGlobal</name>
    <message>
        <source>Sd Card cannot be read!</source>
        <translation>Sd Card cannot be read!</translation>
    </message>
    <message>
        <source>Machine memory cannot be read!</source>
        <translation>Machine memory cannot be read!</translation>
    </message>
    <message>
        <source>DD</source>
        <translation>°</translation>
    </message>
    <message>
        <source>MM</source>
        <translation>'</translation>
    </message>
    <message>
        <source>SS</source>
        <translation>"</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Sd Card does not exist!</source>
        <translation>Sd Card does not exist!</translation>
    </message>
    <message>
        <source>Sd Card no enough space!</source>
        <translation>Sd Card no enough space!</translation>
    </message>
    <message>
        <source>Machine no enough space!</source>
        <translation>Machine no enough space!</translation>
    </message>
    <message>
        <source>m</source>
        <translation>m</translation>
    </message>
    <message>
        <source>ft</source>
        <translation>ft</translation>
    </message>
    <message>
        <source>NM</source>
        <translation>NM</translation>
    </message>
</context>
<context>
    <name>frmPopupMenuClass</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>新建项目</source>
        <translation>New Item</translation>
    </message>
</context>
<context>
    <name>CPGisRecordCtrl</name>
    <message>
        <source>Navi direct way</source>
        <translation>Navi direct way</translation>
    </message>
</context>
<context>
    <name>CPGisRecorder</name>
    <message>
        <source>Point Is Collecting Now,
Close First!</source>
        <translation>Point Is Collecting Now,
Close First!</translation>
    </message>
    <message>
        <source>Line Is Collecting Now,
Close First!</source>
        <translation>Line Is Collecting Now,
Close First!</translation>
    </message>
    <message>
        <source>Area Is Collecting Now,
Close First!</source>
        <translation>Area Is Collecting Now,
Close First!</translation>
    </message>
    <message>
        <source>Set GPS</source>
        <translation>Set GPS</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CPLineRecorder</name>
    <message>
        <source>A line needs at least two different vertices.</source>
        <translation>A line needs at least two different vertices.</translation>
    </message>
    <message>
        <source>GPS Uplaced</source>
        <translation>GPS Uplaced</translation>
    </message>
    <message>
        <source>Create New Project Failed</source>
        <translation>Create New Project Failed</translation>
    </message>
    <message>
        <source>The same named data has already exists!</source>
        <translation>The same named data has already exists!</translation>
    </message>
</context>
<context>
    <name>CPPointRecorder</name>
    <message>
        <source>GPS Unplaced</source>
        <translation>GPS Unplaced</translation>
    </message>
    <message>
        <source>GPS Unplaced!</source>
        <translation>GPS Unplaced!</translation>
    </message>
    <message>
        <source>GPS No signal</source>
        <translation>GPS No signal</translation>
    </message>
    <message>
        <source>The same named data has already exists!</source>
        <translation>The same named data has already exists!</translation>
    </message>
    <message>
        <source>Save Point Data Failed!</source>
        <translation>Save Point Data Failed!</translation>
    </message>
</context>
<context>
    <name>CPPolygonRecorder</name>
    <message>
        <source>An area needs at least three different vertices.</source>
        <translation>An area needs at least three different vertices.</translation>
    </message>
    <message>
        <source>GPS Unplaced!</source>
        <translation>GPS Unplaced!</translation>
    </message>
    <message>
        <source>Create Project Failed！</source>
        <translation>Create Project Failed！</translation>
    </message>
    <message>
        <source>The same named data has already exists!</source>
        <translation>The same named data has already exists!</translation>
    </message>
</context>
<context>
    <name>CPRlTimeParamCalc</name>
    <message>
        <source>target:</source>
        <translation>target:</translation>
    </message>
    <message>
        <source>Current Time:</source>
        <translation>Current Time:</translation>
    </message>
    <message>
        <source>Current Date:</source>
        <translation>Current Date:</translation>
    </message>
    <message>
        <source>Direction:</source>
        <translation>Direction:</translation>
    </message>
    <message>
        <source>PDOP:</source>
        <translation>PDOP:</translation>
    </message>
    <message>
        <source>Height:</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>Speed:</source>
        <translation>Speed:</translation>
    </message>
    <message>
        <source>Longitude:</source>
        <translation>Longitude:</translation>
    </message>
    <message>
        <source>Latitude:</source>
        <translation>Latitude:</translation>
    </message>
    <message>
        <source>Bearing:</source>
        <translation>Bearing:</translation>
    </message>
    <message>
        <source>Distance:</source>
        <translation>Distance:</translation>
    </message>
    <message>
        <source>Turn:</source>
        <translation>Turn:</translation>
    </message>
    <message>
        <source>Effective Speed:</source>
        <translation>Effective Speed:</translation>
    </message>
    <message>
        <source>Steer Course:</source>
        <translation>Steer Course:</translation>
    </message>
    <message>
        <source>Max Speed:</source>
        <translation>Max Speed:</translation>
    </message>
    <message>
        <source>Move Time:</source>
        <translation>Move Time:</translation>
    </message>
    <message>
        <source>AllAvg Speed:</source>
        <translation>AllAvg Speed:</translation>
    </message>
    <message>
        <source>Avg Speed:</source>
        <translation>Avg Speed:</translation>
    </message>
    <message>
        <source>Still Time:</source>
        <translation>Still Time:</translation>
    </message>
    <message>
        <source>Total mileage:</source>
        <translation>Total mileage:</translation>
    </message>
    <message>
        <source>GPS Height:</source>
        <translation>GPS Height:</translation>
    </message>
    <message>
        <source>Cur Speed:</source>
        <translation>Cur Speed:</translation>
    </message>
    <message>
        <source>X:</source>
        <translation>X:</translation>
    </message>
    <message>
        <source>Y:</source>
        <translation>Y:</translation>
    </message>
    <message>
        <source>North</source>
        <translation>North</translation>
    </message>
    <message>
        <source>Northeast</source>
        <translation>Northeast</translation>
    </message>
    <message>
        <source>East</source>
        <translation>East</translation>
    </message>
    <message>
        <source>Southeast</source>
        <translation>Southeast</translation>
    </message>
    <message>
        <source>South</source>
        <translation>South</translation>
    </message>
    <message>
        <source>Southwest</source>
        <translation>Southwest</translation>
    </message>
    <message>
        <source>West</source>
        <translation>West</translation>
    </message>
    <message>
        <source>Northwest</source>
        <translation>Northwest</translation>
    </message>
    <message>
        <source>NULL</source>
        <translation>NULL</translation>
    </message>
</context>
<context>
    <name>CPTrackRecorder</name>
    <message>
        <source>Temp Track Slice </source>
        <translation>Temp Track Slice </translation>
    </message>
    <message>
        <source>The track file %1 could not be read and is not listed. The file stays where it is.</source>
        <translation>The track file %1 could not be read and is not listed. The file stays where it is.</translation>
    </message>
    <message numerus="yes">
        <source>The track file %1: %n point(s) without a possible latitude and longitude left out.</source>
        <translation>
            <numerusform>The track file %1: %n point without a possible latitude and longitude left out.</numerusform>
            <numerusform>The track file %1: %n points without a possible latitude and longitude left out.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n track files could not be read and are not listed. The files stay where they are:</source>
        <translation>
            <numerusform>%n track file could not be read and is not listed. The file stays where it is:</numerusform>
            <numerusform>%n track files could not be read and are not listed. The files stay where they are:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>and %n more.</source>
        <translation>
            <numerusform>and %n more.</numerusform>
            <numerusform>and %n more.</numerusform>
        </translation>
    </message>
    <message>
        <source>The device memory is full: the temporary track is not written. Its new points are kept while the program runs and written once there is room.</source>
        <translation>The device memory is full: the temporary track is not written. Its new points are kept while the program runs and written once there is room.</translation>
    </message>
    <message>
        <source>The temporary track could not be written. Its new points are kept while the program runs and written with the next ones.</source>
        <translation>The temporary track could not be written. Its new points are kept while the program runs and written with the next ones.</translation>
    </message>
    <message>
        <source>The temporary track is written again, with the points kept meanwhile.</source>
        <translation>The temporary track is written again, with the points kept meanwhile.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Line</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Point</source>
        <translation>Point</translation>
    </message>
    <message>
        <source>Area</source>
        <translation>Area</translation>
    </message>
    <message>
        <source>DD2</source>
        <translation>° </translation>
    </message>
    <message>
        <source>Name: </source>
        <translation>Name: </translation>
    </message>
    <message>
        <source>it could not be encoded</source>
        <translation>it could not be encoded</translation>
    </message>
    <message>
        <source>the photo cannot be read or decoded</source>
        <translation>the photo cannot be read or decoded</translation>
    </message>
    <message>
        <source>its EXIF data is not readable</source>
        <translation>its EXIF data is not readable</translation>
    </message>
    <message>
        <source>North: </source>
        <translation>N: </translation>
    </message>
    <message>
        <source>South: </source>
        <translation>S: </translation>
    </message>
    <message>
        <source>East: </source>
        <translation>E: </translation>
    </message>
    <message>
        <source>West: </source>
        <translation>W: </translation>
    </message>
    <message>
        <source>Alt: </source>
        <translation>Alt: </translation>
    </message>
    <message>
        <source>time:</source>
        <translation>Time: </translation>
    </message>
</context>
<context>
    <name>CPFrmMapDataToolbarClass</name>
    <message>
        <source>CPFrmMapDataToolbar</source>
        <translation>CPFrmMapDataToolbar</translation>
    </message>
</context>
<context>
    <name>CPMapControlsPanel</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>CPMapLayerTableModel</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Layer Visibility</source>
        <translation>Layer Visibility</translation>
    </message>
    <message>
        <source>Optional layer</source>
        <translation>Optional layer</translation>
    </message>
    <message>
        <source>Visible</source>
        <translation>Visible</translation>
    </message>
    <message>
        <source>Not Visible</source>
        <translation>Not Visible</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>Optional</translation>
    </message>
    <message>
        <source>Not Optional</source>
        <translation>Not Optional</translation>
    </message>
</context>
<context>
    <name>QHandFrame</name>
    <message>
        <source>No handwriting dictionary: nothing can be recognised. Looked for %1</source>
        <translation>No handwriting dictionary: nothing can be recognised. Looked for %1</translation>
    </message>
</context>
<context>
    <name>QValidatorDelgate</name>
    <message>
        <source>Not accepted: enter a number from %1 to %2.</source>
        <translation>Not accepted: enter a number from %1 to %2.</translation>
    </message>
</context>
<context>
    <name>CPInputDialog</name>
    <message>
        <source>Load InputDiaog,Waitting...</source>
        <translation>Load InputDiaog,Waitting...</translation>
    </message>
    <message>
        <source>Input Dialog</source>
        <translation>Input Dialog</translation>
    </message>
    <message>
        <source>Hand</source>
        <translation>Hand</translation>
    </message>
    <message>
        <source>PinYin</source>
        <translation>PinYin</translation>
    </message>
    <message>
        <source>ABC</source>
        <translation>ABC</translation>
    </message>
    <message>
        <source>abc</source>
        <translation>abc</translation>
    </message>
    <message>
        <source>123</source>
        <translation>123</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>Symbol</translation>
    </message>
    <message>
        <source>Hand Input</source>
        <translation>Hand Input</translation>
    </message>
    <message>
        <source>PinYin Input</source>
        <translation>PinYin Input</translation>
    </message>
    <message>
        <source>ABC Input</source>
        <translation>ABC Input</translation>
    </message>
    <message>
        <source>abc Input</source>
        <translation>abc Input</translation>
    </message>
    <message>
        <source>Number Input</source>
        <translation>Number Input</translation>
    </message>
    <message>
        <source>symbol Input</source>
        <translation>symbol Input</translation>
    </message>
</context>
<context>
    <name>CPMainFrame</name>
    <message>
        <source>Loading Data,Waitting...</source>
        <translation>Loading Data,Waitting...</translation>
    </message>
    <message>
        <source>Storage Card does not exist!</source>
        <translation>Storage Card does not exist!</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Sd Card has been pulled out,application will exit!</source>
        <translation>Sd Card has been pulled out,application will exit!</translation>
    </message>
</context>
<context>
    <name>CPMapUserDataMgr</name>
    <message>
        <source>Default Point Layer</source>
        <translation>Default Point Layer</translation>
    </message>
    <message>
        <source>Default Line Layer</source>
        <translation>Default Line Layer</translation>
    </message>
    <message>
        <source>Default Area Layer</source>
        <translation>Default Area Layer</translation>
    </message>
    <message>
        <source>WayPoint Layer</source>
        <translation>WayPoint Layer</translation>
    </message>
    <message>
        <source>Track Layer</source>
        <translation>Track Layer</translation>
    </message>
</context>
<context>
    <name>CPMapView</name>
    <message>
        <source>Is Drawing...</source>
        <translation>Is Drawing...</translation>
    </message>
</context>
<context>
    <name>CPMsgDialog</name>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>
</source>
        <translation>
</translation>
    </message>
</context>
<context>
    <name>CPMsgDialogClass</name>
    <message>
        <source>CPMsgDialog</source>
        <translation>CPMsgDialog</translation>
    </message>
</context>
<context>
    <name>WidgetPointInput</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>m</source>
        <translation>m</translation>
    </message>
    <message>
        <source>NM</source>
        <translation>NM</translation>
    </message>
    <message>
        <source>ft</source>
        <translation>ft</translation>
    </message>
    <message>
        <source>DD</source>
        <translation>DD</translation>
    </message>
    <message>
        <source>MM</source>
        <translation>MM</translation>
    </message>
    <message>
        <source>SS</source>
        <translation>SS</translation>
    </message>
</context>
<context>
    <name>frmInputDialog</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>&lt;&lt;</source>
        <translation>&lt;&lt;</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>手写输入</source>
        <translation>Handwriting</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>Done</translation>
    </message>
</context>
<context>
    <name>QHandFrame</name>
    <message>
        <source>The handwriting dictionary %1 is damaged or unreadable.</source>
        <translation>The handwriting dictionary %1 is damaged or unreadable.</translation>
    </message>
</context>
</TS>
