<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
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
        <source> and SdCard </source>
        <translation> and SdCard </translation>
    </message>
    <message>
        <source>SdCard</source>
        <translation>SdCard</translation>
    </message>
    <message>
        <source> has not enough space!</source>
        <translation> has not enough space!</translation>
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
</TS>
