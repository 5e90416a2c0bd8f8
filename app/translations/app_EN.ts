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
        <source>The feature being collected stays in its project, paused.

Exit Application?</source>
        <translation>The feature being collected stays in its project, paused.

Exit Application?</translation>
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
    <name>CPfrmSet</name>
    <message>
        <source>Setting</source>
        <translation>Setting</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>Project</translation>
    </message>
    <message>
        <source>GNSS</source>
        <translation>GNSS</translation>
    </message>
    <message>
        <source>calibration</source>
        <translation>calibration</translation>
    </message>
    <message>
        <source>Acquisition</source>
        <translation>Acquisition</translation>
    </message>
    <message>
        <source>View</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Track</source>
        <translation>Track</translation>
    </message>
    <message>
        <source>Coordinate</source>
        <translation>Coordinate</translation>
    </message>
    <message>
        <source>Feature Libary</source>
        <translation>Feature Libary</translation>
    </message>
    <message>
        <source>Navi</source>
        <translation>Navi</translation>
    </message>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>No Project</source>
        <translation>No Project</translation>
    </message>
    <message>
        <source>Has been positioning</source>
        <translation>Has been positioning</translation>
    </message>
    <message>
        <source>Unplaced</source>
        <translation>Unplaced</translation>
    </message>
    <message>
        <source>Line By %1s,</source>
        <translation>Line By %1s,</translation>
    </message>
    <message>
        <source>Line By %1M,</source>
        <translation>Line By %1M,</translation>
    </message>
    <message>
        <source>Area By %1s</source>
        <translation>Area By %1s</translation>
    </message>
    <message>
        <source>Area By %1M</source>
        <translation>Area By %1M</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Simp. Chinese</source>
        <translation>Simp. Chinese</translation>
    </message>
    <message>
        <source>Opened</source>
        <translation>Opened</translation>
    </message>
    <message>
        <source>Closed</source>
        <translation>Closed</translation>
    </message>
    <message>
        <source>Datum %1</source>
        <translation>Datum %1</translation>
    </message>
    <message>
        <source>Point Alarm Dis: %1M</source>
        <translation>Point Alarm Dis: %1M</translation>
    </message>
</context>
<context>
    <name>CPfrmSetGpsCom</name>
    <message>
        <source>GNSS Setting</source>
        <translation>GNSS Setting</translation>
    </message>
    <message>
        <source>common</source>
        <translation>common</translation>
    </message>
    <message>
        <source>GPS Closed</source>
        <translation>GPS Closed</translation>
    </message>
    <message>
        <source>Already opened GPS</source>
        <translation>Already opened GPS</translation>
    </message>
    <message>
        <source>Can Not Open GPS</source>
        <translation>Can Not Open GPS</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Replay %1</source>
        <translation>Replay %1</translation>
    </message>
</context>
<context>
    <name>CPfrmRecordSet</name>
    <message>
        <source>Acquisition Setting</source>
        <translation>Acquisition Setting</translation>
    </message>
    <message>
        <source>Time Mode</source>
        <translation>Time Mode</translation>
    </message>
    <message>
        <source>Distance Mode</source>
        <translation>Distance Mode</translation>
    </message>
</context>
<context>
    <name>FrmSetCalib</name>
    <message>
        <source>Calibration</source>
        <translation>Calibration</translation>
    </message>
    <message>
        <source>Compass</source>
        <translation>Compass</translation>
    </message>
    <message>
        <source>Barometer</source>
        <translation>Barometer</translation>
    </message>
</context>
<context>
    <name>CPfrmSetView</name>
    <message>
        <source>View Setting</source>
        <translation>View Setting</translation>
    </message>
    <message>
        <source>Meter</source>
        <translation>Meter</translation>
    </message>
    <message>
        <source>Feet</source>
        <translation>Feet</translation>
    </message>
    <message>
        <source>Metric</source>
        <translation>Metric</translation>
    </message>
    <message>
        <source>Nav</source>
        <translation>Nav</translation>
    </message>
    <message>
        <source>EngUnit</source>
        <translation>EngUnit</translation>
    </message>
    <message>
        <source>metric</source>
        <translation>metric</translation>
    </message>
    <message>
        <source>Chinese</source>
        <translation>Chinese</translation>
    </message>
    <message>
        <source>Language Set</source>
        <translation>Language Set</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Unit Set</source>
        <translation>Unit Set</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>Dist&amp;Spd</source>
        <translation>Dist&amp;Spd</translation>
    </message>
    <message>
        <source>Area</source>
        <translation>Area</translation>
    </message>
</context>
<context>
    <name>CPfrmTrackSet</name>
    <message>
        <source>Track Setting</source>
        <translation>Track Setting</translation>
    </message>
    <message>
        <source>m</source>
        <translation>m</translation>
    </message>
    <message>
        <source>s</source>
        <translation>s</translation>
    </message>
</context>
<context>
    <name>CPfrmNaviSet</name>
    <message>
        <source>Navi Setting</source>
        <translation>Navi Setting</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
</context>
<context>
    <name>CPFrmAbout</name>
    <message>
        <source>Version </source>
        <translation>Version </translation>
    </message>
    <message>
        <source>Map font: WenQuanYi Bitmap Song (GPL-2.0 with font exception). Handwriting: Make Me a Hanzi strokes (Arphic PL), Hershey fonts. Pinyin: Unicode Unihan (Unicode licence).</source>
        <translation>Map font: WenQuanYi Bitmap Song (GPL-2.0 with font exception). Handwriting: Make Me a Hanzi strokes (Arphic PL), Hershey fonts. Pinyin: Unicode Unihan (Unicode licence).</translation>
    </message>
    <message>
        <source>Tap anywhere to go back</source>
        <translation>Tap anywhere to go back</translation>
    </message>
</context>
<context>
    <name>CPSondrixTool</name>
    <message>
        <source>Tools</source>
        <translation>Tools</translation>
    </message>
    <message>
        <source>Track Is Loading...</source>
        <translation>Track Is Loading...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>frmSetGpsComClass</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>COM端口</source>
        <translation>COM Port</translation>
    </message>
    <message>
        <source>串口波特率</source>
        <translation>Baud Rate</translation>
    </message>
    <message>
        <source>GPS</source>
        <translation>GPS</translation>
    </message>
    <message>
        <source>机器类型</source>
        <translation>Machine</translation>
    </message>
</context>
<context>
    <name>frmRecordSetClass</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>线采集模式</source>
        <translation>Line Mode</translation>
    </message>
    <message>
        <source>面采集模式</source>
        <translation>Area Mode</translation>
    </message>
    <message>
        <source>时间间隔</source>
        <translation>Time Interval</translation>
    </message>
    <message>
        <source>距离间隔</source>
        <translation>Dist. Interval</translation>
    </message>
    <message>
        <source>点采集起始索引</source>
        <translation>Point Start No.</translation>
    </message>
    <message>
        <source>线采集起始索引</source>
        <translation>Line Start No.</translation>
    </message>
    <message>
        <source>面采集起始索引</source>
        <translation>Area Start No.</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>s</translation>
    </message>
    <message>
        <source>米</source>
        <translation>m</translation>
    </message>
</context>
<context>
    <name>frmSetViewClass</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
</context>
<context>
    <name>frmSetTrackClass</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>航迹记录</source>
        <translation>Track Record</translation>
    </message>
    <message>
        <source>记录满后重头覆盖</source>
        <translation>Full: Overwrite</translation>
    </message>
    <message>
        <source>默认航迹颜色</source>
        <translation>Default Colour</translation>
    </message>
    <message>
        <source>航迹记录方式</source>
        <translation>Record Mode</translation>
    </message>
    <message>
        <source>航迹记录间隔</source>
        <translation>Record Interval</translation>
    </message>
    <message>
        <source>记录满后自动保存</source>
        <translation>Full: Auto Save</translation>
    </message>
    <message>
        <source>开</source>
        <translation>On</translation>
    </message>
    <message>
        <source>关</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>否</source>
        <translation>No</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>距离</source>
        <translation>Distance</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>s</translation>
    </message>
</context>
<context>
    <name>frmNaviSetClass</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>点到达报警</source>
        <translation>Arrival Alarm</translation>
    </message>
    <message>
        <source>米</source>
        <translation>m</translation>
    </message>
    <message>
        <source>到达后停止导航</source>
        <translation>Stop When Arrived</translation>
    </message>
    <message>
        <source>当前位置可见</source>
        <translation>Follow Position</translation>
    </message>
</context>
<context>
    <name>CPfrmAdjustPtAnalyse</name>
    <message>
        <source>Adjust Pt Anal</source>
        <translation>Adjust Pt Anal</translation>
    </message>
</context>
<context>
    <name>CPfrmAdjustPtRlt</name>
    <message>
        <source>Adjust Pt Result</source>
        <translation>Adjust Pt Result</translation>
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
        <source>Save Adjust Pt Result?</source>
        <translation>Save Adjust Pt Result?</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Residual error Analyse</source>
        <translation>Residual error Analyse</translation>
    </message>
    <message>
        <source>Datum%1</source>
        <translation>Datum%1</translation>
    </message>
    <message>
        <source>Directory Exists, Cover it?</source>
        <translation>Directory Exists, Cover it?</translation>
    </message>
    <message>
        <source>Export Sussess!</source>
        <translation>Export Sussess!</translation>
    </message>
    <message>
        <source>Export Fail!</source>
        <translation>Export Fail!</translation>
    </message>
</context>
<context>
    <name>CPfrmSetCoord</name>
    <message>
        <source>Coord Setting</source>
        <translation>Coord Setting</translation>
    </message>
    <message>
        <source>Datum %1</source>
        <translation>Datum %1</translation>
    </message>
    <message>
        <source>Coordinate(BLH)</source>
        <translation>Coordinate(BLH)</translation>
    </message>
    <message>
        <source>Projection(xyh)</source>
        <translation>Projection(xyh)</translation>
    </message>
    <message>
        <source>WGS84</source>
        <translation>WGS84</translation>
    </message>
    <message>
        <source>BJ54</source>
        <translation>BJ54</translation>
    </message>
    <message>
        <source>XA80</source>
        <translation>XA80</translation>
    </message>
    <message>
        <source>CGCS2000</source>
        <translation>CGCS2000</translation>
    </message>
    <message>
        <source>User Def</source>
        <translation>User Def</translation>
    </message>
    <message>
        <source>D</source>
        <translation>D</translation>
    </message>
    <message>
        <source>D/F</source>
        <translation>D/F</translation>
    </message>
    <message>
        <source>D/F/M</source>
        <translation>D/F/M</translation>
    </message>
    <message>
        <source>MSL</source>
        <translation>MSL</translation>
    </message>
    <message>
        <source>HAE</source>
        <translation>HAE</translation>
    </message>
    <message>
        <source>Albers_Conic_Equal_Area</source>
        <translation>Albers_Conic_Equal_Area</translation>
    </message>
    <message>
        <source>Bonne</source>
        <translation>Bonne</translation>
    </message>
    <message>
        <source>Equidistant_Conic</source>
        <translation>Equidistant_Conic</translation>
    </message>
    <message>
        <source>Lambert_Conformal_Conic_1SP</source>
        <translation>Lambert_Conformal_Conic_1SP</translation>
    </message>
    <message>
        <source>Lambert_Conformal_Conic_2SP</source>
        <translation>Lambert_Conformal_Conic_2SP</translation>
    </message>
    <message>
        <source>Mercator</source>
        <translation>Mercator</translation>
    </message>
    <message>
        <source>Polyconic</source>
        <translation>Polyconic</translation>
    </message>
    <message>
        <source>Transverse_Mercator</source>
        <translation>Transverse_Mercator</translation>
    </message>
    <message>
        <source>Universal_Transverse_Mercator</source>
        <translation>Universal_Transverse_Mercator</translation>
    </message>
    <message>
        <source>User_UTM</source>
        <translation>User_UTM</translation>
    </message>
</context>
<context>
    <name>CPfrmSetProj</name>
    <message>
        <source>Set Projection</source>
        <translation>Set Projection</translation>
    </message>
    <message>
        <source>Central meridian</source>
        <translation>Central meridian</translation>
    </message>
    <message>
        <source>Std1SP</source>
        <translation>Std1SP</translation>
    </message>
    <message>
        <source>Zone</source>
        <translation>Zone</translation>
    </message>
    <message>
        <source>Std2SP</source>
        <translation>Std2SP</translation>
    </message>
    <message>
        <source>2en Long.</source>
        <translation>2en Long.</translation>
    </message>
    <message>
        <source>Scale Factor</source>
        <translation>Scale Factor</translation>
    </message>
    <message>
        <source>False Easting</source>
        <translation>False Easting</translation>
    </message>
    <message>
        <source>False Northing</source>
        <translation>False Northing</translation>
    </message>
    <message>
        <source>Standard Latitude</source>
        <translation>Standard Latitude</translation>
    </message>
    <message>
        <source>Central Meridian</source>
        <translation>Central Meridian</translation>
    </message>
    <message>
        <source>Albers_Conic_Equal_Area</source>
        <translation>Albers_Conic_Equal_Area</translation>
    </message>
    <message>
        <source>Bonne</source>
        <translation>Bonne</translation>
    </message>
    <message>
        <source>Equidistant_Conic</source>
        <translation>Equidistant_Conic</translation>
    </message>
    <message>
        <source>Lambert_Conformal_Conic_1SP</source>
        <translation>Lambert_Conformal_Conic_1SP</translation>
    </message>
    <message>
        <source>Lambert_Conformal_Conic_2SP</source>
        <translation>Lambert_Conformal_Conic_2SP</translation>
    </message>
    <message>
        <source>Mercator</source>
        <translation>Mercator</translation>
    </message>
    <message>
        <source>Polyconic</source>
        <translation>Polyconic</translation>
    </message>
    <message>
        <source>Transverse_Mercator</source>
        <translation>Transverse_Mercator</translation>
    </message>
    <message>
        <source>Universal_Transverse_Mercator</source>
        <translation>Universal_Transverse_Mercator</translation>
    </message>
    <message>
        <source>User_UTM</source>
        <translation>User_UTM</translation>
    </message>
</context>
<context>
    <name>CPfrmSetSevenParam</name>
    <message>
        <source>Set Transform</source>
        <translation>Set Transform</translation>
    </message>
</context>
<context>
    <name>FormCalibration</name>
    <message>
        <source>Calibration Point</source>
        <translation>Calibration Point</translation>
    </message>
    <message>
        <source>Datum %1</source>
        <translation>Datum %1</translation>
    </message>
    <message>
        <source>Import Fail!</source>
        <translation>Import Fail!</translation>
    </message>
    <message>
        <source>Export Fail!</source>
        <translation>Export Fail!</translation>
    </message>
    <message>
        <source>None Adjust Pt!</source>
        <translation>None Adjust Pt!</translation>
    </message>
    <message>
        <source>Cal Bursa Fail!</source>
        <translation>Cal Bursa Fail!</translation>
    </message>
    <message>
        <source>Base</source>
        <translation>Base</translation>
    </message>
    <message>
        <source>Sel</source>
        <translation>Sel</translation>
    </message>
    <message>
        <source>SourceCoord</source>
        <translation>SourceCoord</translation>
    </message>
    <message>
        <source>TargetCoord</source>
        <translation>TargetCoord</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Dell</source>
        <translation>Dell</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>back</source>
        <translation>back</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>Calibration</translation>
    </message>
    <message>
        <source>export</source>
        <translation>export</translation>
    </message>
</context>
<context>
    <name>FormCalibrationInput</name>
    <message>
        <source>Calibration Point Input</source>
        <translation>Calibration Point Input</translation>
    </message>
    <message>
        <source>Average</source>
        <translation>Average</translation>
    </message>
    <message>
        <source>stop</source>
        <translation>stop</translation>
    </message>
    <message>
        <source>No 2D or 3D fix!</source>
        <translation>No 2D or 3D fix!</translation>
    </message>
    <message>
        <source>Source Coord</source>
        <translation>Source Coord</translation>
    </message>
    <message>
        <source>Target Coord</source>
        <translation>Target Coord</translation>
    </message>
    <message>
        <source>back</source>
        <translation>back</translation>
    </message>
    <message>
        <source>Local</source>
        <translation>Local</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>frmAdjustPtAnalyseClass</name>
    <message>
        <source>Resiudal Erro Analyse </source>
        <translation>Resiudal Erro Analyse </translation>
    </message>
    <message>
        <source>Point</source>
        <translation>Point</translation>
    </message>
    <message>
        <source>ΔX</source>
        <translation>ΔX</translation>
    </message>
    <message>
        <source>ΔY</source>
        <translation>ΔY</translation>
    </message>
    <message>
        <source>Applay</source>
        <translation>Applay</translation>
    </message>
</context>
<context>
    <name>frmAdjustPtRltClass</name>
    <message>
        <source>DXtoWGS84:</source>
        <translation>DXtoWGS84:</translation>
    </message>
    <message>
        <source>DYtoWGS84:</source>
        <translation>DYtoWGS84:</translation>
    </message>
    <message>
        <source>DZtoWGS84:</source>
        <translation>DZtoWGS84:</translation>
    </message>
    <message>
        <source>RXtoWGS84:</source>
        <translation>RXtoWGS84:</translation>
    </message>
    <message>
        <source>RYtoWGS84:</source>
        <translation>RYtoWGS84:</translation>
    </message>
    <message>
        <source>RZtoWGS84:</source>
        <translation>RZtoWGS84:</translation>
    </message>
    <message>
        <source>KtoWGS84(ppm):</source>
        <translation>KtoWGS84(ppm):</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Applay</source>
        <translation>Applay</translation>
    </message>
</context>
<context>
    <name>frmSetCrdClass</name>
    <message>
        <source>Datum</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Coord System</source>
        <translation>Coord Sys</translation>
    </message>
    <message>
        <source>Ellipse Type</source>
        <translation>Ellipse Type</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Elevation</source>
        <translation>Elevation</translation>
    </message>
    <message>
        <source>Antenna Height</source>
        <translation>Ant. Height</translation>
    </message>
    <message>
        <source>m</source>
        <translation>m</translation>
    </message>
    <message>
        <source>Coord Unit</source>
        <translation>Coord Unit</translation>
    </message>
    <message>
        <source>Projection</source>
        <translation>Projection</translation>
    </message>
</context>
<context>
    <name>frmSetProjClass</name>
    <message>
        <source>设置投影</source>
        <translation>Set Projection</translation>
    </message>
    <message>
        <source>投影类型:</source>
        <translation>Proj Type:</translation>
    </message>
    <message>
        <source>参数</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>值</source>
        <translation>Value</translation>
    </message>
</context>
<context>
    <name>frmSetSevenParamClass</name>
    <message>
        <source>Semi-Major Axis:</source>
        <translation>Semi-Major Axis:</translation>
    </message>
    <message>
        <source>1/Flat:</source>
        <translation>1/Flat:</translation>
    </message>
</context>
<context>
    <name>CPLibListFrm</name>
    <message>
        <source>Features Library List</source>
        <translation>Features Library List</translation>
    </message>
    <message>
        <source>Failed! old kzw Version or DataError</source>
        <translation>Failed! old kzw Version or DataError</translation>
    </message>
    <message>
        <source>Failed!Name already exists .</source>
        <translation>Failed!Name already exists .</translation>
    </message>
    <message>
        <source>Failed!</source>
        <translation>Failed!</translation>
    </message>
</context>
<context>
    <name>createLibFrm</name>
    <message>
        <source>Creating Features Library</source>
        <translation>Creating Features Library</translation>
    </message>
    <message>
        <source>LibName Exists!</source>
        <translation>LibName Exists!</translation>
    </message>
</context>
<context>
    <name>libInfoFrm</name>
    <message>
        <source>View Feature Library Information</source>
        <translation>View Feature Library Information</translation>
    </message>
    <message>
        <source>Delete Feature Lib</source>
        <translation>Delete Feature Lib</translation>
    </message>
    <message>
        <source>Export KZW</source>
        <translation>Export KZW</translation>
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
        <source>Can not Delete Default Feature Lib</source>
        <translation>Can not Delete Default Feature Lib</translation>
    </message>
    <message>
        <source>Make sure you want to delete 
 Feature Lib?</source>
        <translation>Make sure you want to delete 
 Feature Lib?</translation>
    </message>
    <message>
        <source>delete Feature Lib failed!</source>
        <translation>delete Feature Lib failed!</translation>
    </message>
    <message>
        <source>Directory Exists, Cover it?</source>
        <translation>Directory Exists, Cover it?</translation>
    </message>
    <message>
        <source>Export Failed!</source>
        <translation>Export Failed!</translation>
    </message>
</context>
<context>
    <name>modifyLibFrm</name>
    <message>
        <source>Feature List</source>
        <translation>Feature List</translation>
    </message>
</context>
<context>
    <name>modifyFeatureFrm</name>
    <message>
        <source>Add/Modify Feature</source>
        <translation>Add/Modify Feature</translation>
    </message>
    <message>
        <source>Point</source>
        <translation>Point</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Area</source>
        <translation>Area</translation>
    </message>
    <message>
        <source>Can not Edit Default Feature Lib!</source>
        <translation>Can not Edit Default Feature Lib!</translation>
    </message>
    <message>
        <source>Can not modify Grid Feature!</source>
        <translation>Can not modify Grid Feature!</translation>
    </message>
    <message>
        <source>Can not modify Exist Type!</source>
        <translation>Can not modify Exist Type!</translation>
    </message>
    <message>
        <source>Failed,FeatureName already Exists!</source>
        <translation>Failed,FeatureName already Exists!</translation>
    </message>
    <message>
        <source>Save Failed!</source>
        <translation>Save Failed!</translation>
    </message>
    <message>
        <source>Save Successed!</source>
        <translation>Save Successed!</translation>
    </message>
    <message>
        <source>Make sure Delete Feature and Data?</source>
        <translation>Make sure Delete Feature and Data?</translation>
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
        <source>Current Feature is using Now!</source>
        <translation>Current Feature is using Now!</translation>
    </message>
    <message>
        <source>Delete Feature Failed!</source>
        <translation>Delete Feature Failed!</translation>
    </message>
    <message>
        <source>Delete Feature</source>
        <translation>Delete Feature</translation>
    </message>
    <message>
        <source>Feature Property List</source>
        <translation>Feature Property List</translation>
    </message>
</context>
<context>
    <name>featurePropertyListFrm</name>
    <message>
        <source>Features Property List</source>
        <translation>Features Property List</translation>
    </message>
</context>
<context>
    <name>modifyFeaturePropertyFrm</name>
    <message>
        <source>Edit Feature Property</source>
        <translation>Edit Feature Property</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>Menu</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Group</translation>
    </message>
    <message>
        <source>Property Name Is Null!</source>
        <translation>Property Name Is Null!</translation>
    </message>
    <message>
        <source>Same Property Name!</source>
        <translation>Same Property Name!</translation>
    </message>
    <message>
        <source>Max Text Count Can Not Be Zero!</source>
        <translation>Max Text Count Can Not Be Zero!</translation>
    </message>
    <message>
        <source>Can not modify 
Exists Property Type</source>
        <translation>Can not modify 
Exists Property Type</translation>
    </message>
    <message>
        <source>Failed,PropertyName already Exists!</source>
        <translation>Failed,PropertyName already Exists!</translation>
    </message>
    <message>
        <source>Failed,PropertyGroup already Exists!</source>
        <translation>Failed,PropertyGroup already Exists!</translation>
    </message>
    <message>
        <source>Save Attribute?</source>
        <translation>Save Attribute?</translation>
    </message>
    <message>
        <source>Make sure Delete Property?</source>
        <translation>Make sure Delete Property?</translation>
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
    <name>modifyMenuPropertyFrm</name>
    <message>
        <source>Modify Menu Property</source>
        <translation>Modify Menu Property</translation>
    </message>
    <message>
        <source>new menu</source>
        <translation>new menu</translation>
    </message>
    <message>
        <source>Delete All</source>
        <translation>Delete All</translation>
    </message>
    <message>
        <source>Delete Menu</source>
        <translation>Delete Menu</translation>
    </message>
    <message>
        <source>Rename Menu</source>
        <translation>Rename Menu</translation>
    </message>
    <message>
        <source>Add Child Menu</source>
        <translation>Add Child Menu</translation>
    </message>
    <message>
        <source>Add Menu</source>
        <translation>Add Menu</translation>
    </message>
    <message>
        <source>Menu levels can not exceed %1!</source>
        <translation>Menu levels can not exceed %1!</translation>
    </message>
    <message>
        <source>The Number of submenus can not exceed %1!</source>
        <translation>The Number of submenus can not exceed %1!</translation>
    </message>
    <message>
        <source>Menu Name Can not be NULL!</source>
        <translation>Menu Name Can not be NULL!</translation>
    </message>
    <message>
        <source>The length of menu caption
 can not exceed %1!</source>
        <translation>The length of menu caption
 can not exceed %1!</translation>
    </message>
    <message>
        <source>Menu Name Can not contain &quot;:&quot;!</source>
        <translation>Menu Name Can not contain &quot;:&quot;!</translation>
    </message>
    <message>
        <source>Menu Name  Exist!</source>
        <translation>Menu Name  Exist!</translation>
    </message>
</context>
<context>
    <name>frmLibListClass</name>
    <message>
        <source>特征库列表</source>
        <translation>Feature Library List</translation>
    </message>
    <message>
        <source>返 回</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>新 建</source>
        <translation>New</translation>
    </message>
    <message>
        <source>导 入</source>
        <translation>Import</translation>
    </message>
</context>
<context>
    <name>frmCreateLib</name>
    <message>
        <source>特征库名称:</source>
        <translation>Library Name:</translation>
    </message>
    <message>
        <source>返 回</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>创 建</source>
        <translation>Create</translation>
    </message>
</context>
<context>
    <name>frmLibInfo</name>
    <message>
        <source>特征库名称:</source>
        <translation>Library Name:</translation>
    </message>
    <message>
        <source>特征个数:</source>
        <translation>Feature Count:</translation>
    </message>
    <message>
        <source>GIS数据个数:</source>
        <translation>GIS Data Count:</translation>
    </message>
    <message>
        <source>返 回</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>编 辑</source>
        <translation>Edit</translation>
    </message>
</context>
<context>
    <name>frmModifyLib</name>
    <message>
        <source>特征类型列表</source>
        <translation>Feature Type List</translation>
    </message>
    <message>
        <source>返 回</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>添 加</source>
        <translation>Add</translation>
    </message>
</context>
<context>
    <name>frmModifyFeature</name>
    <message>
        <source>特征名称:</source>
        <translation>Feature Name:</translation>
    </message>
    <message>
        <source>特征类型:</source>
        <translation>Feature Type:</translation>
    </message>
    <message>
        <source>点图标预览</source>
        <translation>Point Icon Preview</translation>
    </message>
    <message>
        <source>线风格预览</source>
        <translation>Line Style Preview</translation>
    </message>
    <message>
        <source>面风格预览</source>
        <translation>Area Style Preview</translation>
    </message>
    <message>
        <source>返 回</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>保 存</source>
        <translation>Save</translation>
    </message>
</context>
<context>
    <name>CPGisCollection</name>
    <message>
        <source>GIS Acquisition</source>
        <translation>GIS Acquisition</translation>
    </message>
</context>
<context>
    <name>CPPtRecorderFrm</name>
    <message>
        <source>Point Acquisition</source>
        <translation>Point Acquisition</translation>
    </message>
    <message>
        <source>Point</source>
        <translation>Point</translation>
    </message>
    <message>
        <source>Input Point</source>
        <translation>Input Point</translation>
    </message>
    <message>
        <source>Record As Input Mode,
Can not Average!</source>
        <translation>Record As Input Mode,
Can not Average!</translation>
    </message>
    <message>
        <source>Data name can not be null!</source>
        <translation>Data name can not be null!</translation>
    </message>
    <message>
        <source>Record As Average Mode,
Can not Input Point!</source>
        <translation>Record As Average Mode,
Can not Input Point!</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Show On Map</source>
        <translation>Show On Map</translation>
    </message>
    <message>
        <source>Coordinate Set</source>
        <translation>Coordinate Set</translation>
    </message>
    <message>
        <source>Property Set</source>
        <translation>Property Set</translation>
    </message>
    <message>
        <source>Cancel Collectting</source>
        <translation>Cancel Collectting</translation>
    </message>
    <message>
        <source>GPS Unplaced</source>
        <translation>GPS Unplaced</translation>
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
    <name>CPLnRecorderFrm</name>
    <message>
        <source>Line Acquisition</source>
        <translation>Line Acquisition</translation>
    </message>
    <message>
        <source>Save Line Data Failed
</source>
        <translation>Save Line Data Failed
</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Show On Map</source>
        <translation>Show On Map</translation>
    </message>
    <message>
        <source>Coordinate Set</source>
        <translation>Coordinate Set</translation>
    </message>
    <message>
        <source>Property Set</source>
        <translation>Property Set</translation>
    </message>
    <message>
        <source>Cancel Collectting</source>
        <translation>Cancel Collectting</translation>
    </message>
    <message>
        <source>GPS Unplaced</source>
        <translation>GPS Unplaced</translation>
    </message>
    <message>
        <source>Set GPS</source>
        <translation>Set GPS</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Record Setting</source>
        <translation>Record Setting</translation>
    </message>
    <message>
        <source>Insert Cur. Pt</source>
        <translation>Insert Cur. Pt</translation>
    </message>
    <message>
        <source>Insert Data Pt</source>
        <translation>Insert Data Pt</translation>
    </message>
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
        <source>Data name can not be null
</source>
        <translation>Data name can not be null
</translation>
    </message>
</context>
<context>
    <name>CPPgRecorderFrm</name>
    <message>
        <source>Area Acquisition</source>
        <translation>Area Acquisition</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Show On Map</source>
        <translation>Show On Map</translation>
    </message>
    <message>
        <source>Coordinate Set</source>
        <translation>Coordinate Set</translation>
    </message>
    <message>
        <source>Property Set</source>
        <translation>Property Set</translation>
    </message>
    <message>
        <source>Cancel Collectting</source>
        <translation>Cancel Collectting</translation>
    </message>
    <message>
        <source>GPS Unplaced</source>
        <translation>GPS Unplaced</translation>
    </message>
    <message>
        <source>Set GPS</source>
        <translation>Set GPS</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Record Setting</source>
        <translation>Record Setting</translation>
    </message>
    <message>
        <source>Insert Cur. Pt</source>
        <translation>Insert Cur. Pt</translation>
    </message>
    <message>
        <source>Insert Data Pt</source>
        <translation>Insert Data Pt</translation>
    </message>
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
        <source>Data name can not be null
</source>
        <translation>Data name can not be null
</translation>
    </message>
</context>
<context>
    <name>frmCollectPointClass</name>
    <message>
        <source>名称:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>类型:</source>
        <translation>Type:</translation>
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
        <source>高度:</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>PDOP:</source>
        <translation>PDOP:</translation>
    </message>
</context>
<context>
    <name>frmCollectLineClass</name>
    <message>
        <source>名称:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>类型:</source>
        <translation>Type:</translation>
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
        <source>高度:</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>PDOP:</source>
        <translation>PDOP:</translation>
    </message>
    <message>
        <source>长度:</source>
        <translation>Length:</translation>
    </message>
    <message>
        <source>点数:</source>
        <translation>Points:</translation>
    </message>
</context>
<context>
    <name>frmCollectPolygonClass</name>
    <message>
        <source>名称:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>类型:</source>
        <translation>Type:</translation>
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
        <source>高度:</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>PDOP:</source>
        <translation>PDOP:</translation>
    </message>
    <message>
        <source>周长:</source>
        <translation>Perimeter:</translation>
    </message>
    <message>
        <source>面积:</source>
        <translation>Area:</translation>
    </message>
    <message>
        <source>点数:</source>
        <translation>Points:</translation>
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
        <source>Create the new project?</source>
        <translation>Create the new project?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Failed to create project!</source>
        <translation>Failed to create project!</translation>
    </message>
    <message>
        <source>导 入</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>设 置</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>存放</source>
        <translation>Store</translation>
    </message>
    <message>
        <source>特征库</source>
        <translation>Library</translation>
    </message>
    <message>
        <source>坐标系统</source>
        <translation>Coord Sys</translation>
    </message>
    <message>
        <source>描述</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>返 回</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>创 建</source>
        <translation>Create</translation>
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
    <message>
        <source>编辑</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>项目名称:</source>
        <translation>Project Name:</translation>
    </message>
    <message>
        <source>存储:</source>
        <translation>Stored In:</translation>
    </message>
    <message>
        <source>当前特征库:</source>
        <translation>Feature Library:</translation>
    </message>
    <message>
        <source>数据个数:</source>
        <translation>Data Count:</translation>
    </message>
    <message>
        <source>返 回</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>新 建</source>
        <translation>New</translation>
    </message>
    <message numerus="yes">
        <source>%n WayPoint(s) refused: no possible latitude and longitude.</source>
        <translation>
            <numerusform>%n WayPoint refused: no possible latitude and longitude.</numerusform>
            <numerusform>%n WayPoints refused: no possible latitude and longitude.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n elevation(s) left out: not a number or beyond what can be stored.</source>
        <translation>
            <numerusform>%n elevation left out: not a number or beyond what can be stored.</numerusform>
            <numerusform>%n elevations left out: not a number or beyond what can be stored.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CPProgressListenerForm</name>
    <message>
        <source>Export Failed! The project database is damaged: %1</source>
        <translation>Export Failed! The project database is damaged: %1</translation>
    </message>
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
        <source>Change project?</source>
        <translation>Change project?</translation>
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
    <message>
        <source>项目列表</source>
        <translation>Project List</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>创建时间</source>
        <translation>Created</translation>
    </message>
    <message>
        <source>项目ID</source>
        <translation>Project ID</translation>
    </message>
    <message>
        <source>返 回</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>打 开</source>
        <translation>Open</translation>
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
        <source>%1: %2 could not be read and the defaults are used. %3</source>
        <translation>%1: %2 could not be read and the defaults are used. %3</translation>
    </message>
    <message>
        <source>The file as it was is kept beside it as %1.</source>
        <translation>The file as it was is kept beside it as %1.</translation>
    </message>
    <message>
        <source>The file could not be kept aside and stays as it was.</source>
        <translation>The file could not be kept aside and stays as it was.</translation>
    </message>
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
    <name>CStaticRecordFrm</name>
    <message>
        <source>Static Record</source>
        <translation>Static Record</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>GPS is not fixed.
Please waiting...</source>
        <translation>GPS is not fixed.
Please waiting...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Can not creat file!</source>
        <translation>Can not creat file!</translation>
    </message>
    <message>
        <source>Recording...</source>
        <translation>Recording...</translation>
    </message>
    <message>
        <source>Write file failed!
Recording stopped.</source>
        <translation>Write file failed!
Recording stopped.</translation>
    </message>
    <message>
        <source> free,already record </source>
        <translation> free,already record </translation>
    </message>
</context>
<context>
    <name>frmAltimeter</name>
    <message>
        <source>The barometer record could not be read and was moved aside to %1. A new record has been started.</source>
        <translation>The barometer record could not be read and was moved aside to %1. A new record has been started.</translation>
    </message>
    <message>
        <source>The barometer record is in use by another program. Samples are stored once it is free.</source>
        <translation>The barometer record is in use by another program. Samples are stored once it is free.</translation>
    </message>
    <message>
        <source>The barometer record could not be opened. Samples are not stored.</source>
        <translation>The barometer record could not be opened. Samples are not stored.</translation>
    </message>
    <message>
        <source>The store is full: barometer samples are not stored until there is room again.</source>
        <translation>The store is full: barometer samples are not stored until there is room again.</translation>
    </message>
    <message>
        <source>The barometer record can only be read. Samples are not stored.</source>
        <translation>The barometer record can only be read. Samples are not stored.</translation>
    </message>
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
        <source>Not a valid height, the height is not calibrated!</source>
        <translation>Not a valid height, the height is not calibrated!</translation>
    </message>
</context>
<context>
    <name>CPfrmPlanetView</name>
    <message>
        <source>Ephemeris</source>
        <translation>Ephemeris</translation>
    </message>
</context>
<context>
    <name>frmPlanetViewClass</name>
    <message>
        <source>E</source>
        <translation>E</translation>
    </message>
    <message>
        <source>N</source>
        <translation>N</translation>
    </message>
    <message>
        <source>_____</source>
        <translation>_____</translation>
    </message>
    <message>
        <source>高度:</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>状态:</source>
        <translation>State:</translation>
    </message>
    <message>
        <source>PDOP:</source>
        <translation>PDOP:</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Pt LayOut</source>
        <translation>Pt LayOut</translation>
    </message>
    <message>
        <source>Traffic</source>
        <translation>Traffic</translation>
    </message>
    <message>
        <source>POI</source>
        <translation>POI</translation>
    </message>
    <message>
        <source>Navigation</source>
        <translation>Navigation</translation>
    </message>
    <message>
        <source>City</source>
        <translation>City</translation>
    </message>
    <message>
        <source>Outdoor</source>
        <translation>Outdoor</translation>
    </message>
    <message>
        <source>Flag</source>
        <translation>Flag</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>Symbol</translation>
    </message>
    <message>
        <source>Navaid</source>
        <translation>Navaid</translation>
    </message>
    <message>
        <source>Class %1</source>
        <translation>Class %1</translation>
    </message>
    <message>
        <source>Style %1</source>
        <translation>Style %1</translation>
    </message>
    <message>
        <source>Blank</source>
        <translation>Blank</translation>
    </message>
    <message>
        <source>Dark grey</source>
        <translation>Dark grey</translation>
    </message>
    <message>
        <source>Light grey</source>
        <translation>Light grey</translation>
    </message>
    <message>
        <source>White</source>
        <translation>White</translation>
    </message>
    <message>
        <source>Dark Blue</source>
        <translation>Dark Blue</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>Dark Green</source>
        <translation>Dark Green</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Brown</source>
        <translation>Brown</translation>
    </message>
    <message>
        <source>Dark Red</source>
        <translation>Dark Red</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>Light Yellow</source>
        <translation>Light Yellow</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>Orange</translation>
    </message>
    <message>
        <source>Fuchsia</source>
        <translation>Fuchsia</translation>
    </message>
    <message>
        <source>Solid</source>
        <translation>Solid</translation>
    </message>
    <message>
        <source>Dash</source>
        <translation>Dash</translation>
    </message>
    <message>
        <source>Dot</source>
        <translation>Dot</translation>
    </message>
    <message>
        <source>Dash &amp; Dot</source>
        <translation>Dash &amp; Dot</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Area</source>
        <translation>Area</translation>
    </message>
    <message>
        <source>En</source>
        <translation>En</translation>
    </message>
    <message>
        <source>Alt Cal</source>
        <translation>Alt Cal</translation>
    </message>
</context>
<context>
    <name>frmPtLayOut</name>
    <message>
        <source>&amp;Next</source>
        <translation>&amp;Next</translation>
    </message>
    <message>
        <source>Next pt to layout</source>
        <translation>Next pt to layout</translation>
    </message>
    <message>
        <source>&amp;Pre</source>
        <translation>&amp;Pre</translation>
    </message>
    <message>
        <source>Pre pt to layout</source>
        <translation>Pre pt to layout</translation>
    </message>
    <message>
        <source>&amp;ZmIn</source>
        <translation>&amp;ZmIn</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>Zoom In</translation>
    </message>
    <message>
        <source>&amp;ZmOt</source>
        <translation>&amp;ZmOt</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>Zoom Out</translation>
    </message>
    <message>
        <source>&amp;Sel</source>
        <translation>&amp;Sel</translation>
    </message>
    <message>
        <source>Select pt to layout</source>
        <translation>Select pt to layout</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Save Layout Pt</source>
        <translation>Save Layout Pt</translation>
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
<context>
    <name>CPDataListFrm</name>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Current Project Data</source>
        <translation>Current Project Data</translation>
    </message>
    <message>
        <source>Current Project Point Data</source>
        <translation>Current Project Point Data</translation>
    </message>
    <message>
        <source>Data List</source>
        <translation>Data List</translation>
    </message>
    <message>
        <source>Delete All</source>
        <translation>Delete All</translation>
    </message>
    <message>
        <source>Delete LayOut Data Failed!</source>
        <translation>Delete LayOut Data Failed!</translation>
    </message>
    <message>
        <source>Delete Select</source>
        <translation>Delete Select</translation>
    </message>
    <message>
        <source>Features Library data</source>
        <translation>Features Library data</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>LayOut Point Data</source>
        <translation>LayOut Point Data</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Reading Data,Waitting...</source>
        <translation>Reading Data,Waitting...</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>SelectNone</source>
        <translation>SelectNone</translation>
    </message>
    <message>
        <source>返 回</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>确 定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CPLineDataFrm</name>
    <message>
        <source>Delete Line Data Failed!</source>
        <translation>Delete Line Data Failed!</translation>
    </message>
    <message>
        <source>Line Data</source>
        <translation>Line Data</translation>
    </message>
    <message>
        <source>Make sure Delete Line Date?</source>
        <translation>Make sure Delete Line Date?</translation>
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
        <source>创建时间:</source>
        <translation>Created:</translation>
    </message>
    <message>
        <source>持续时间:</source>
        <translation>Duration:</translation>
    </message>
</context>
<context>
    <name>CPPointDataFrm</name>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Data name can not be null!</source>
        <translation>Data name can not be null!</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Delete Point Data!</source>
        <translation>Delete Point Data!</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Insert</translation>
    </message>
    <message>
        <source>Make sure delete Data?</source>
        <translation>Make sure delete Data?</translation>
    </message>
    <message>
        <source>Navigate</source>
        <translation>Navigate</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Point Data</source>
        <translation>Point Data</translation>
    </message>
    <message>
        <source>Property</source>
        <translation>Property</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Show On Map</source>
        <translation>Show On Map</translation>
    </message>
    <message>
        <source>The data can not be read, it may have been deleted!</source>
        <translation>The data can not be read, it may have been deleted!</translation>
    </message>
    <message>
        <source>The data was not saved!</source>
        <translation>The data was not saved!</translation>
    </message>
    <message>
        <source>The point could not be inserted into the area!</source>
        <translation>The point could not be inserted into the area!</translation>
    </message>
    <message>
        <source>The point could not be inserted into the line!</source>
        <translation>The point could not be inserted into the line!</translation>
    </message>
    <message>
        <source>The same named data has already exists!</source>
        <translation>The same named data has already exists!</translation>
    </message>
    <message>
        <source>__米</source>
        <translation>__ m</translation>
    </message>
    <message>
        <source>高度:</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>创建时间:</source>
        <translation>Created:</translation>
    </message>
    <message>
        <source>持续时间:</source>
        <translation>Duration:</translation>
    </message>
</context>
<context>
    <name>CPPolygonDataFrm</name>
    <message>
        <source>Area</source>
        <translation>Area</translation>
    </message>
    <message>
        <source>Area Data</source>
        <translation>Area Data</translation>
    </message>
    <message>
        <source>Circumference</source>
        <translation>Circumference</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Created</translation>
    </message>
    <message>
        <source>Delete Area Data Failed!</source>
        <translation>Delete Area Data Failed!</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Make sure delete Data?</source>
        <translation>Make sure delete Data?</translation>
    </message>
    <message>
        <source>Points</source>
        <translation>Points</translation>
    </message>
    <message>
        <source>属性</source>
        <translation>Attribute</translation>
    </message>
    <message>
        <source>值</source>
        <translation>Value</translation>
    </message>
</context>
<context>
    <name>CPShapeDataFrm</name>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Data name can not be null!</source>
        <translation>Data name can not be null!</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Property</source>
        <translation>Property</translation>
    </message>
    <message>
        <source>Show On Map</source>
        <translation>Show On Map</translation>
    </message>
    <message>
        <source>The data can not be read, it may have been deleted!</source>
        <translation>The data can not be read, it may have been deleted!</translation>
    </message>
    <message>
        <source>The data was not saved!</source>
        <translation>The data was not saved!</translation>
    </message>
    <message>
        <source>The same named data has already exists!</source>
        <translation>The same named data has already exists!</translation>
    </message>
</context>
<context>
    <name>CPfrmCompass</name>
    <message>
        <source>Compass</source>
        <translation>Compass</translation>
    </message>
    <message>
        <source>Compass Set</source>
        <translation>Compass Set</translation>
    </message>
    <message>
        <source>Compass Calib</source>
        <translation>Compass Calib</translation>
    </message>
    <message>
        <source>StopNavi</source>
        <translation>StopNavi</translation>
    </message>
</context>
<context>
    <name>frmTrackRecorder</name>
    <message>
        <source>TrackRecorder</source>
        <translation>TrackRecorder</translation>
    </message>
    <message>
        <source>Current Speed:</source>
        <translation>Current Speed:</translation>
    </message>
    <message>
        <source>Total mileage:</source>
        <translation>Total mileage:</translation>
    </message>
    <message>
        <source>Reset Record</source>
        <translation>Reset Record</translation>
    </message>
    <message>
        <source>Are you sure to Reset Record?</source>
        <translation>Are you sure to Reset Record?</translation>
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
    <name>AddAveragePt</name>
    <message>
        <source>Discard the averaged point?</source>
        <translation>Discard the averaged point?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Height:</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>Insert</translation>
    </message>
    <message>
        <source>Insert Current Point</source>
        <translation>Insert Current Point</translation>
    </message>
    <message>
        <source>CalCulate Average</source>
        <translation>CalCulate Average</translation>
    </message>
    <message>
        <source>GPS Unplaced</source>
        <translation>GPS Unplaced</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CPFrmPhotoShow</name>
    <message>
        <source>photo</source>
        <translation>photo</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Take</source>
        <translation>Take</translation>
    </message>
    <message>
        <source>Photo View</source>
        <translation>Photo View</translation>
    </message>
    <message>
        <source>Wait for loading...</source>
        <translation>Wait for loading...</translation>
    </message>
    <message>
        <source>No Photos</source>
        <translation>No Photos</translation>
    </message>
    <message>
        <source>Wait for processing...</source>
        <translation>Wait for processing...</translation>
    </message>
    <message>
        <source>Camera failed to init...</source>
        <translation>Camera failed to init...</translation>
    </message>
    <message>
        <source>copy image failed!</source>
        <translation>copy image failed!</translation>
    </message>
    <message>
        <source>Remove Current</source>
        <translation>Remove Current</translation>
    </message>
    <message>
        <source>New Picture</source>
        <translation>New Picture</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>Remove All</translation>
    </message>
    <message>
        <source>The photo could not be saved in the project!</source>
        <translation>The photo could not be saved in the project!</translation>
    </message>
    <message>
        <source>The position could not be written on the photo: %1</source>
        <translation>The position could not be written on the photo: %1</translation>
    </message>
    <message>
        <source>The photo's GPS tags could not be written: %1</source>
        <translation>The photo's GPS tags could not be written: %1</translation>
    </message>
    <message>
        <source>%1 cannot be read or decoded.</source>
        <translation>%1 cannot be read or decoded.</translation>
    </message>
    <message>
        <source>No photo was taken: %1</source>
        <translation>No photo was taken: %1</translation>
    </message>
</context>
<context>
    <name>CPFrmPropertyMenu</name>
    <message>
        <source>First level</source>
        <translation>First level</translation>
    </message>
    <message>
        <source>Second level</source>
        <translation>Second level</translation>
    </message>
    <message>
        <source>Third level</source>
        <translation>Third level</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Menu Select</source>
        <translation>Menu Select</translation>
    </message>
</context>
<context>
    <name>CPPenStylePage</name>
    <message>
        <source>Width</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Preview</translation>
    </message>
</context>
<context>
    <name>CPfrmLineIcon</name>
    <message>
        <source>Colour</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>Line style selection</source>
        <translation>Line style selection</translation>
    </message>
</context>
<context>
    <name>CPfrmPointIcon</name>
    <message>
        <source>Point symbol selection</source>
        <translation>Point symbol selection</translation>
    </message>
</context>
<context>
    <name>CPfrmPolygonIcon</name>
    <message>
        <source>Outline colour</source>
        <translation>Outline colour</translation>
    </message>
    <message>
        <source>Fill colour</source>
        <translation>Fill colour</translation>
    </message>
    <message>
        <source>Area style selection</source>
        <translation>Area style selection</translation>
    </message>
</context>
<context>
    <name>CPfrmProperty</name>
    <message>
        <source>Property</source>
        <translation>Property</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>Index</translation>
    </message>
    <message numerus="yes">
        <source>%n record(s)</source>
        <translation>
            <numerusform>%n record</numerusform>
            <numerusform>%n records</numerusform>
        </translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Dell</source>
        <translation>Dell</translation>
    </message>
</context>
<context>
    <name>frmInputPoint</name>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Input Point</source>
        <translation>Input Point</translation>
    </message>
</context>
<context>
    <name>frmFeaturePropertyList</name>
    <message>
        <source>添 加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>特征属性列表</source>
        <translation>Feature Property List</translation>
    </message>
    <message>
        <source>返 回</source>
        <translation>Back</translation>
    </message>
</context>
<context>
    <name>frmModifyFeatureProperty</name>
    <message>
        <source>保 存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>修改属性</source>
        <translation>Modify Property</translation>
    </message>
    <message>
        <source>修改菜单</source>
        <translation>Modify Menu</translation>
    </message>
    <message>
        <source>删 除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>可重复</source>
        <translation>Repeatable</translation>
    </message>
    <message>
        <source>属性名称:</source>
        <translation>Property Name:</translation>
    </message>
    <message>
        <source>属性类型:</source>
        <translation>Property Type:</translation>
    </message>
    <message>
        <source>最大值:</source>
        <translation>Max Value:</translation>
    </message>
    <message>
        <source>最大字符数:</source>
        <translation>Max Text Count:</translation>
    </message>
    <message>
        <source>最小值:</source>
        <translation>Min Value:</translation>
    </message>
    <message>
        <source>特征名称:</source>
        <translation>Feature Name:</translation>
    </message>
    <message>
        <source>精度:</source>
        <translation>Precision:</translation>
    </message>
    <message>
        <source>返 回</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>默认值:</source>
        <translation>Default:</translation>
    </message>
</context>
<context>
    <name>frmModifyMenuPropery</name>
    <message>
        <source>保 存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>返 回</source>
        <translation>Back</translation>
    </message>
</context>
<context>
    <name>frmDataListClass</name>
    <message>
        <source> 查找:</source>
        <translation> Search:</translation>
    </message>
</context>
<context>
    <name>DataPageKit</name>
    <message>
        <source>名称:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>类型:</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>返 回</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>保 存</source>
        <translation>Save</translation>
    </message>
</context>
<context>
    <name>ProjectPageKit</name>
    <message>
        <source>The feature being collected stays in this project, paused.</source>
        <translation>The feature being collected stays in this project, paused.</translation>
    </message>
    <message>
        <source>Static recording stops; its file stays in this project.</source>
        <translation>Static recording stops; its file stays in this project.</translation>
    </message>
</context>
<context>
    <name>TrackFiles</name>
    <message>
        <source>%1 could not be written: %2</source>
        <translation>%1 could not be written: %2</translation>
    </message>
    <message>
        <source>The track&apos;s file could not be read: %1</source>
        <translation>The track&apos;s file could not be read: %1</translation>
    </message>
</context>
<context>
    <name>formSelectLib</name>
    <message>
        <source>Action</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Sel</source>
        <translation>Sel</translation>
    </message>
    <message>
        <source>Lib</source>
        <translation>Lib</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
</context>
</TS>
