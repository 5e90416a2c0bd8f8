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
    <name>CPTrackDataFrm</name>
    <message>
        <source>名称:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>颜色:</source>
        <translation>Color:</translation>
    </message>
    <message>
        <source>点数:</source>
        <translation>Points:</translation>
    </message>
    <message>
        <source>长度:</source>
        <translation>Length:</translation>
    </message>
    <message>
        <source>面积:</source>
        <translation>Area:</translation>
    </message>
    <message>
        <source>起始时间:</source>
        <translation>Start:</translation>
    </message>
    <message>
        <source>结束时间:</source>
        <translation>End:</translation>
    </message>
    <message>
        <source>返 回</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>保 存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>加载到地图</source>
        <translation>Load to map</translation>
    </message>
    <message>
        <source>Track Data</source>
        <translation>Track Data</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Load TrackData Falied!</source>
        <translation>Load TrackData Falied!</translation>
    </message>
    <message>
        <source>Slice Count:</source>
        <translation>Slice Count:</translation>
    </message>
    <message>
        <source>Area:</source>
        <translation>Area:</translation>
    </message>
    <message>
        <source>Clean</source>
        <translation>Clean</translation>
    </message>
    <message>
        <source>Show On Map</source>
        <translation>Show On Map</translation>
    </message>
    <message>
        <source>Save As Slice</source>
        <translation>Save As Slice</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>Track can only load
</source>
        <translation>Track can only load
</translation>
    </message>
    <message>
        <source> to map</source>
        <translation> to map</translation>
    </message>
    <message>
        <source>Make sure Clean Track Points?</source>
        <translation>Make sure Clean Track Points?</translation>
    </message>
    <message>
        <source>Make sure Delete Track Data?</source>
        <translation>Make sure Delete Track Data?</translation>
    </message>
    <message>
        <source>Track name is null!</source>
        <translation>Track name is null!</translation>
    </message>
    <message>
        <source>Track name can not be a file name!</source>
        <translation>Track name can not be a file name!</translation>
    </message>
    <message>
        <source>Exist Same Name Track !</source>
        <translation>Exist Same Name Track !</translation>
    </message>
    <message>
        <source>Exist Same Track File Name!</source>
        <translation>Exist Same Track File Name!</translation>
    </message>
    <message>
        <source>No Changed!</source>
        <translation>No Changed!</translation>
    </message>
    <message>
        <source>Save Failed!</source>
        <translation>Save Failed!</translation>
    </message>
    <message>
        <source>Saving Track,Waitting...</source>
        <translation>Saving Track,Waitting...</translation>
    </message>
    <message>
        <source>Save Succeed!</source>
        <translation>Save Succeed!</translation>
    </message>
    <message>
        <source>Can't Less than 2 Points! Failed!</source>
        <translation>Can't Less than 2 Points! Failed!</translation>
    </message>
    <message>
        <source>No enough space!</source>
        <translation>No enough space!</translation>
    </message>
    <message>
        <source>Saving Temp Track,Waitting...</source>
        <translation>Saving Temp Track,Waitting...</translation>
    </message>
    <message>
        <source>Temp Track Save As:
</source>
        <translation>Temp Track Save As:
</translation>
    </message>
    <message>
        <source>.gpx</source>
        <translation>.gpx</translation>
    </message>
    <message>
        <source>Save Temp Track Failed!</source>
        <translation>Save Temp Track Failed!</translation>
    </message>
    <message>
        <source>Temp Track Save As:
	</source>
        <translation>Temp Track Save As:
	</translation>
    </message>
    <message>
        <source>Not saved:</source>
        <translation>Not saved:</translation>
    </message>
    <message>
        <source>File Exists, Cover it?</source>
        <translation>File Exists, Cover it?</translation>
    </message>
    <message>
        <source>Track export to
</source>
        <translation>Track export to
</translation>
    </message>
    <message>
        <source>Can not save to this directory!</source>
        <translation>Can not save to this directory!</translation>
    </message>
    <message>
        <source>Track export failed!</source>
        <translation>Track export failed!</translation>
    </message>
</context>
<context>
    <name>CPTrackListFrm</name>
    <message>
        <source>Track Manager</source>
        <translation>Track Manager</translation>
    </message>
    <message>
        <source>航迹列表</source>
        <translation>Track List</translation>
    </message>
    <message>
        <source>Temp Track</source>
        <translation>Temp Track</translation>
    </message>
    <message>
        <source>Load Track Data,Waitting...</source>
        <translation>Load Track Data,Waitting...</translation>
    </message>
</context>
<context>
    <name>FrmCompassCalibrate</name>
    <message>
        <source>calibration horizontal and vertical</source>
        <translation>calibration horizontal and vertical</translation>
    </message>
    <message>
        <source>H-CORRECT</source>
        <translation>H-CORRECT</translation>
    </message>
    <message>
        <source>V-CORRECT</source>
        <translation>V-CORRECT</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>CompassCalibrate</source>
        <translation>CompassCalibrate</translation>
    </message>
    <message>
        <source>End</source>
        <translation>End</translation>
    </message>
    <message>
        <source>Begin</source>
        <translation>Begin</translation>
    </message>
    <message>
        <source>Unbegin</source>
        <translation>Unbegin</translation>
    </message>
    <message>
        <source>cancle</source>
        <translation>cancle</translation>
    </message>
    <message>
        <source>Calibrated Failed</source>
        <translation>Calibrated Failed</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>FrmCompassSpeed</name>
    <message>
        <source>CompassSpeed</source>
        <translation>CompassSpeed</translation>
    </message>
    <message>
        <source>When</source>
        <translation>When</translation>
    </message>
    <message>
        <source>Speed lower than</source>
        <translation>Speed lower than</translation>
    </message>
    <message>
        <source>Time up to</source>
        <translation>Time up to</translation>
    </message>
    <message>
        <source>Use compass angle</source>
        <translation>Use compass angle</translation>
    </message>
    <message>
        <source>back</source>
        <translation>back</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>frmAltimeter</name>
    <message>
        <source>Altimeter</source>
        <translation>Altimeter</translation>
    </message>
    <message>
        <source>Stop Collect</source>
        <translation>Stop Collect</translation>
    </message>
    <message>
        <source>Start Collect</source>
        <translation>Start Collect</translation>
    </message>
    <message>
        <source>Time-Hight Model</source>
        <translation>Time-Hight Model</translation>
    </message>
    <message>
        <source>Time-Press Model</source>
        <translation>Time-Press Model</translation>
    </message>
    <message>
        <source>Clear Data</source>
        <translation>Clear Data</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Setting</translation>
    </message>
</context>
<context>
    <name>frmAltimeterJz</name>
    <message>
        <source>Auto Start</source>
        <translation>Auto Start</translation>
    </message>
    <message>
        <source>GPS Auto Calib</source>
        <translation>GPS Auto Calib</translation>
    </message>
    <message>
        <source>气压:</source>
        <translation>Pressure:</translation>
    </message>
    <message>
        <source>帕</source>
        <translation>Pa</translation>
    </message>
    <message>
        <source>高度:</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>米</source>
        <translation>m</translation>
    </message>
    <message>
        <source>取 消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>确 定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>No barometer data, the height is not calibrated!</source>
        <translation>No barometer data, the height is not calibrated!</translation>
    </message>
    <message>
        <source>Please input a valid height!</source>
        <translation>Please input a valid height!</translation>
    </message>
</context>
</TS>
