<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CPMainPage</name>
    <message>
        <source>Home</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>collecting Now! Cancel?

And Exit Application?</source>
        <translation>collecting Now! Cancel?

And Exit Application?</translation>
    </message>
    <message>
        <source>Are You Sure To Exit Collection Terminal?</source>
        <translation>Are You Sure To Exit Collection Terminal?</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>PageTitles</name>
    <message>
        <source>Map</source>
        <translation>Map</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>GIS Acquisition</source>
        <translation>GIS Acquisition</translation>
    </message>
    <message>
        <source>Static Record</source>
        <translation>Static Record</translation>
    </message>
    <message>
        <source>Point Acquisition</source>
        <translation>Point Acquisition</translation>
    </message>
    <message>
        <source>Point symbol selection</source>
        <translation>Point symbol selection</translation>
    </message>
    <message>
        <source>Line style selection</source>
        <translation>Line style selection</translation>
    </message>
    <message>
        <source>Area style selection</source>
        <translation>Area style selection</translation>
    </message>
    <message>
        <source>Insert Current Point</source>
        <translation>Insert Current Point</translation>
    </message>
    <message>
        <source>Input Point</source>
        <translation>Input Point</translation>
    </message>
    <message>
        <source>Photo View</source>
        <translation>Photo View</translation>
    </message>
    <message>
        <source>Line Acquisition</source>
        <translation>Line Acquisition</translation>
    </message>
    <message>
        <source>Area Acquisition</source>
        <translation>Area Acquisition</translation>
    </message>
    <message>
        <source>GNSS Setting</source>
        <translation>GNSS Setting</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Setting</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>Calibration</translation>
    </message>
    <message>
        <source>View Setting</source>
        <translation>View Setting</translation>
    </message>
    <message>
        <source>Track Setting</source>
        <translation>Track Setting</translation>
    </message>
    <message>
        <source>Acquisition Setting</source>
        <translation>Acquisition Setting</translation>
    </message>
    <message>
        <source>Navi Setting</source>
        <translation>Navi Setting</translation>
    </message>
    <message>
        <source>Set Transform</source>
        <translation>Set Transform</translation>
    </message>
    <message>
        <source>Set Projection</source>
        <translation>Set Projection</translation>
    </message>
    <message>
        <source>Coord Setting</source>
        <translation>Coord Setting</translation>
    </message>
    <message>
        <source>Current Project</source>
        <translation>Current Project</translation>
    </message>
    <message>
        <source>Project List</source>
        <translation>Project List</translation>
    </message>
    <message>
        <source>New Project</source>
        <translation>New Project</translation>
    </message>
    <message>
        <source>Select Library</source>
        <translation>Select Library</translation>
    </message>
    <message>
        <source>Features Library List</source>
        <translation>Features Library List</translation>
    </message>
    <message>
        <source>Creating Features Library</source>
        <translation>Creating Features Library</translation>
    </message>
    <message>
        <source>View Feature Library Information</source>
        <translation>View Feature Library Information</translation>
    </message>
    <message>
        <source>Feature List</source>
        <translation>Feature List</translation>
    </message>
    <message>
        <source>Add/Modify Feature</source>
        <translation>Add/Modify Feature</translation>
    </message>
    <message>
        <source>Features Property List</source>
        <translation>Features Property List</translation>
    </message>
    <message>
        <source>Edit Feature Property</source>
        <translation>Edit Feature Property</translation>
    </message>
    <message>
        <source>Modify Menu Property</source>
        <translation>Modify Menu Property</translation>
    </message>
    <message>
        <source>Data List</source>
        <translation>Data List</translation>
    </message>
    <message>
        <source>Point Data</source>
        <translation>Point Data</translation>
    </message>
    <message>
        <source>Line Data</source>
        <translation>Line Data</translation>
    </message>
    <message>
        <source>Area Data</source>
        <translation>Area Data</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>TrackRecorder</source>
        <translation>TrackRecorder</translation>
    </message>
    <message>
        <source>Track Manager</source>
        <translation>Track Manager</translation>
    </message>
    <message>
        <source>Track Data</source>
        <translation>Track Data</translation>
    </message>
    <message>
        <source>Adjust Pt Result</source>
        <translation>Adjust Pt Result</translation>
    </message>
    <message>
        <source>Adjust Pt Anal</source>
        <translation>Adjust Pt Anal</translation>
    </message>
    <message>
        <source>Pt LayOut</source>
        <translation>Pt LayOut</translation>
    </message>
    <message>
        <source>Compass</source>
        <translation>Compass</translation>
    </message>
    <message>
        <source>CompassSpeed</source>
        <translation>CompassSpeed</translation>
    </message>
    <message>
        <source>CompassCalibrate</source>
        <translation>CompassCalibrate</translation>
    </message>
    <message>
        <source>Ephemeris</source>
        <translation>Ephemeris</translation>
    </message>
    <message>
        <source>Altimeter</source>
        <translation>Altimeter</translation>
    </message>
    <message>
        <source>Alt Cal</source>
        <translation>Alt Cal</translation>
    </message>
    <message>
        <source>Property</source>
        <translation>Property</translation>
    </message>
    <message>
        <source>Map Layers</source>
        <translation>Map Layers</translation>
    </message>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>Menu Select</source>
        <translation>Menu Select</translation>
    </message>
    <message>
        <source>Calibration Point</source>
        <translation>Calibration Point</translation>
    </message>
    <message>
        <source>Calibration Point Input</source>
        <translation>Calibration Point Input</translation>
    </message>
</context>
<context>
    <name>CPFrmMapLayer</name>
    <message>
        <source>Map Layers</source>
        <translation>Map Layers</translation>
    </message>
</context>
<context>
    <name>CPFrmMapLayerClass</name>
    <message>
        <source>CPFrmMapLayer</source>
        <translation>CPFrmMapLayer</translation>
    </message>
    <message>
        <source>返回</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>Down</translation>
    </message>
</context>
<context>
    <name>CPMapPage</name>
    <message>
        <source>Map</source>
        <translation>Map</translation>
    </message>
    <message>
        <source>Initializing Map...</source>
        <translation>Initializing Map...</translation>
    </message>
</context>
</TS>
