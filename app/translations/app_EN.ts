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
    <name>CPCreateProFrm</name>
    <message>
        <source>New Project</source>
        <translation>New Project</translation>
    </message>
    <message>
        <source>Datum %1</source>
        <translation>Datum %1</translation>
    </message>
    <message>
        <source>Machine</source>
        <translation>Machine</translation>
    </message>
    <message>
        <source>Sd Card</source>
        <translation>Sd Card</translation>
    </message>
    <message>
        <source>Project name can not be null!</source>
        <translation>Project name can not be null!</translation>
    </message>
    <message>
        <source>Project name can not be a path, &quot;.&quot; or &quot;..&quot;!</source>
        <translation>Project name can not be a path, &quot;.&quot; or &quot;..&quot;!</translation>
    </message>
    <message>
        <source>The same named project has already exists!</source>
        <translation>The same named project has already exists!</translation>
    </message>
    <message>
        <source>The same named project dir has already exists!</source>
        <translation>The same named project dir has already exists!</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Creating new project will cancel all collectting!</source>
        <translation>Creating new project will cancel all collectting!</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Failed to create project!</source>
        <translation>Failed to create project!</translation>
    </message>
</context>
<context>
    <name>CPCurProSetFrm</name>
    <message>
        <source>Current Project</source>
        <translation>Current Project</translation>
    </message>
    <message>
        <source>Sd Card</source>
        <translation>Sd Card</translation>
    </message>
    <message>
        <source>Machine</source>
        <translation>Machine</translation>
    </message>
    <message>
        <source>Project name can not be null!</source>
        <translation>Project name can not be null!</translation>
    </message>
    <message>
        <source>Project name can not be a path, &quot;.&quot; or &quot;..&quot;!</source>
        <translation>Project name can not be a path, &quot;.&quot; or &quot;..&quot;!</translation>
    </message>
    <message>
        <source>The same named project has already exists!</source>
        <translation>The same named project has already exists!</translation>
    </message>
    <message>
        <source>The same named project dir has already exists!</source>
        <translation>The same named project dir has already exists!</translation>
    </message>
    <message>
        <source>Failed to rename project!</source>
        <translation>Failed to rename project!</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>View Project List</source>
        <translation>View Project List</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>Export As SHP</source>
        <translation>Export As SHP</translation>
    </message>
    <message>
        <source>Import .Gpx WayPt</source>
        <translation>Import .Gpx WayPt</translation>
    </message>
    <message>
        <source>Project can not export to this directory?</source>
        <translation>Project can not export to this directory?</translation>
    </message>
    <message>
        <source>Directory Exists, Cover it?</source>
        <translation>Directory Exists, Cover it?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Export project,Waitting...</source>
        <translation>Export project,Waitting...</translation>
    </message>
    <message>
        <source>Export Success!</source>
        <translation>Export Success!</translation>
    </message>
    <message>
        <source>Export Failed!</source>
        <translation>Export Failed!</translation>
    </message>
    <message>
        <source>Failed Create New Project！</source>
        <translation>Failed Create New Project！</translation>
    </message>
    <message>
        <source>Loading Data,Waitting...</source>
        <translation>Loading Data,Waitting...</translation>
    </message>
    <message>
        <source>Not Support Unicode GPX!</source>
        <translation>Not Support Unicode GPX!</translation>
    </message>
    <message>
        <source>Import WayPoint Failed!</source>
        <translation>Import WayPoint Failed!</translation>
    </message>
    <message>
        <source>Has No WayPoint in File!</source>
        <translation>Has No WayPoint in File!</translation>
    </message>
    <message>
        <source>WayPt</source>
        <translation>WayPt</translation>
    </message>
    <message numerus="yes">
        <source>%n WayPoint(s) imported.</source>
        <translation>
            <numerusform>%n WayPoint imported.</numerusform>
            <numerusform>%n WayPoints imported.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CPProgressListenerForm</name>
    <message>
        <source>Export Failed!</source>
        <translation>Export Failed!</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Directory Exists, Cover it?</source>
        <translation>Directory Exists, Cover it?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CPProjectListFrm</name>
    <message>
        <source>Project List</source>
        <translation>Project List</translation>
    </message>
    <message>
        <source>Failed to open project!</source>
        <translation>Failed to open project!</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Please select Project!</source>
        <translation>Please select Project!</translation>
    </message>
    <message>
        <source>Changing project will cancel all collectting!</source>
        <translation>Changing project will cancel all collectting!</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Delete Selected Project</source>
        <translation>Delete Selected Project</translation>
    </message>
    <message>
        <source>Export As SHP</source>
        <translation>Export As SHP</translation>
    </message>
    <message>
        <source>Please Select Project</source>
        <translation>Please Select Project</translation>
    </message>
    <message>
        <source>Deleting project on use currently will cancel all collectting!</source>
        <translation>Deleting project on use currently will cancel all collectting!</translation>
    </message>
    <message>
        <source>Delete Project Failed!</source>
        <translation>Delete Project Failed!</translation>
    </message>
</context>
<context>
    <name>CPSelectLibFrm</name>
    <message>
        <source>Select Library</source>
        <translation>Select Library</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Processing Library,Waitting...</source>
        <translation>Processing Library,Waitting...</translation>
    </message>
    <message>
        <source>Import Success!</source>
        <translation>Import Success!</translation>
    </message>
    <message>
        <source>Import Failed!</source>
        <translation>Import Failed!</translation>
    </message>
    <message>
        <source>Recording,Can not delete lib!</source>
        <translation>Recording,Can not delete lib!</translation>
    </message>
    <message>
        <source>Delete feature library will delete the associated data acquisition, are you sure you want to delete?</source>
        <translation>Delete feature library will delete the associated data acquisition, are you sure you want to delete?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Recording,Can not update lib!</source>
        <translation>Recording,Can not update lib!</translation>
    </message>
    <message>
        <source>update feature library may delete the associated data acquisition, are you sure you want to update?</source>
        <translation>update feature library may delete the associated data acquisition, are you sure you want to update?</translation>
    </message>
    <message>
        <source>Update Success!</source>
        <translation>Update Success!</translation>
    </message>
    <message>
        <source>lib</source>
        <translation>lib</translation>
    </message>
    <message>
        <source>Update Failed!</source>
        <translation>Update Failed!</translation>
    </message>
</context>
</TS>
