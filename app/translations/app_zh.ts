<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CPMainPage</name>
    <message>
        <source>Home</source>
        <translation>主页</translation>
    </message>
    <message>
        <source>The feature being collected stays in its project, paused.

Exit Application?</source>
        <translation>正在采集的要素将暂停并保留在其项目中。

退出程序？</translation>
    </message>
    <message>
        <source>Are You Sure To Exit Collection Terminal?</source>
        <translation>确定退出采集终端吗？</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>PageTitles</name>
    <message>
        <source>Map</source>
        <translation>地图</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>主页</translation>
    </message>
    <message>
        <source>GIS Acquisition</source>
        <translation>GIS采集</translation>
    </message>
    <message>
        <source>Static Record</source>
        <translation>静态记录</translation>
    </message>
    <message>
        <source>Point Acquisition</source>
        <translation>点采集</translation>
    </message>
    <message>
        <source>Point symbol selection</source>
        <translation>点符号选择</translation>
    </message>
    <message>
        <source>Line style selection</source>
        <translation>线型选择</translation>
    </message>
    <message>
        <source>Area style selection</source>
        <translation>面样式选择</translation>
    </message>
    <message>
        <source>Insert Current Point</source>
        <translation>插入当前点</translation>
    </message>
    <message>
        <source>Input Point</source>
        <translation>输入点</translation>
    </message>
    <message>
        <source>Photo View</source>
        <translation>照片查看</translation>
    </message>
    <message>
        <source>Line Acquisition</source>
        <translation>线采集</translation>
    </message>
    <message>
        <source>Area Acquisition</source>
        <translation>面采集</translation>
    </message>
    <message>
        <source>GNSS Setting</source>
        <translation>GNSS设置</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>校准</translation>
    </message>
    <message>
        <source>View Setting</source>
        <translation>显示设置</translation>
    </message>
    <message>
        <source>Track Setting</source>
        <translation>航迹设置</translation>
    </message>
    <message>
        <source>Acquisition Setting</source>
        <translation>采集设置</translation>
    </message>
    <message>
        <source>Navi Setting</source>
        <translation>导航设置</translation>
    </message>
    <message>
        <source>Set Transform</source>
        <translation>转换参数</translation>
    </message>
    <message>
        <source>Set Projection</source>
        <translation>投影设置</translation>
    </message>
    <message>
        <source>Coord Setting</source>
        <translation>坐标设置</translation>
    </message>
    <message>
        <source>Current Project</source>
        <translation>当前工程</translation>
    </message>
    <message>
        <source>Project List</source>
        <translation>工程列表</translation>
    </message>
    <message>
        <source>New Project</source>
        <translation>新建工程</translation>
    </message>
    <message>
        <source>Select Library</source>
        <translation>选择要素库</translation>
    </message>
    <message>
        <source>Features Library List</source>
        <translation>要素库列表</translation>
    </message>
    <message>
        <source>Creating Features Library</source>
        <translation>新建要素库</translation>
    </message>
    <message>
        <source>View Feature Library Information</source>
        <translation>查看要素库信息</translation>
    </message>
    <message>
        <source>Feature List</source>
        <translation>要素列表</translation>
    </message>
    <message>
        <source>Add/Modify Feature</source>
        <translation>添加/修改要素</translation>
    </message>
    <message>
        <source>Features Property List</source>
        <translation>要素属性列表</translation>
    </message>
    <message>
        <source>Edit Feature Property</source>
        <translation>编辑要素属性</translation>
    </message>
    <message>
        <source>Modify Menu Property</source>
        <translation>修改菜单属性</translation>
    </message>
    <message>
        <source>Data List</source>
        <translation>数据列表</translation>
    </message>
    <message>
        <source>Point Data</source>
        <translation>点数据</translation>
    </message>
    <message>
        <source>Line Data</source>
        <translation>线数据</translation>
    </message>
    <message>
        <source>Area Data</source>
        <translation>面数据</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>工具</translation>
    </message>
    <message>
        <source>TrackRecorder</source>
        <translation>航迹记录</translation>
    </message>
    <message>
        <source>Track Manager</source>
        <translation>航迹管理</translation>
    </message>
    <message>
        <source>Track Data</source>
        <translation>航迹数据</translation>
    </message>
    <message>
        <source>Adjust Pt Result</source>
        <translation>点校正结果</translation>
    </message>
    <message>
        <source>Adjust Pt Anal</source>
        <translation>点校正分析</translation>
    </message>
    <message>
        <source>Pt LayOut</source>
        <translation>点放样</translation>
    </message>
    <message>
        <source>Compass</source>
        <translation>电子罗盘</translation>
    </message>
    <message>
        <source>CompassSpeed</source>
        <translation>罗盘速度</translation>
    </message>
    <message>
        <source>CompassCalibrate</source>
        <translation>罗盘校准</translation>
    </message>
    <message>
        <source>Ephemeris</source>
        <translation>星历</translation>
    </message>
    <message>
        <source>Altimeter</source>
        <translation>高度计</translation>
    </message>
    <message>
        <source>Alt Cal</source>
        <translation>高度校准</translation>
    </message>
    <message>
        <source>Property</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>Map Layers</source>
        <translation>地图图层</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>输入</translation>
    </message>
    <message>
        <source>Menu Select</source>
        <translation>菜单选择</translation>
    </message>
    <message>
        <source>Calibration Point</source>
        <translation>校准点</translation>
    </message>
    <message>
        <source>Calibration Point Input</source>
        <translation>校准点输入</translation>
    </message>
</context>
<context>
    <name>CPfrmSet</name>
    <message>
        <source>Setting</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Project</source>
        <translation>工程</translation>
    </message>
    <message>
        <source>GNSS</source>
        <translation>GNSS</translation>
    </message>
    <message>
        <source>calibration</source>
        <translation>校准</translation>
    </message>
    <message>
        <source>Acquisition</source>
        <translation>采集</translation>
    </message>
    <message>
        <source>View</source>
        <translation>显示</translation>
    </message>
    <message>
        <source>Track</source>
        <translation>航迹</translation>
    </message>
    <message>
        <source>Coordinate</source>
        <translation>坐标系</translation>
    </message>
    <message>
        <source>Feature Libary</source>
        <translation>要素库</translation>
    </message>
    <message>
        <source>Navi</source>
        <translation>导航</translation>
    </message>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>No Project</source>
        <translation>无工程</translation>
    </message>
    <message>
        <source>Has been positioning</source>
        <translation>已定位</translation>
    </message>
    <message>
        <source>Unplaced</source>
        <translation>未定位</translation>
    </message>
    <message>
        <source>Line By %1s,</source>
        <translation>线按%1秒,</translation>
    </message>
    <message>
        <source>Line By %1M,</source>
        <translation>线按%1米,</translation>
    </message>
    <message>
        <source>Area By %1s</source>
        <translation>面按%1秒</translation>
    </message>
    <message>
        <source>Area By %1M</source>
        <translation>面按%1米</translation>
    </message>
    <message>
        <source>English</source>
        <translation>英文</translation>
    </message>
    <message>
        <source>Simp. Chinese</source>
        <translation>简体中文</translation>
    </message>
    <message>
        <source>Opened</source>
        <translation>已打开</translation>
    </message>
    <message>
        <source>Closed</source>
        <translation>已关闭</translation>
    </message>
    <message>
        <source>Datum %1</source>
        <translation>坐标系 %1</translation>
    </message>
    <message>
        <source>Point Alarm Dis: %1M</source>
        <translation>点到达报警距离: %1米</translation>
    </message>
</context>
<context>
    <name>CPfrmSetGpsCom</name>
    <message>
        <source>GNSS Setting</source>
        <translation>GNSS设置</translation>
    </message>
    <message>
        <source>common</source>
        <translation>通用</translation>
    </message>
    <message>
        <source>GPS Closed</source>
        <translation>GPS已关闭</translation>
    </message>
    <message>
        <source>Already opened GPS</source>
        <translation>GPS已打开</translation>
    </message>
    <message>
        <source>Can Not Open GPS</source>
        <translation>无法打开GPS</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Replay %1</source>
        <translation>回放 %1</translation>
    </message>
</context>
<context>
    <name>CPfrmRecordSet</name>
    <message>
        <source>Acquisition Setting</source>
        <translation>采集设置</translation>
    </message>
    <message>
        <source>Time Mode</source>
        <translation>时间模式</translation>
    </message>
    <message>
        <source>Distance Mode</source>
        <translation>距离模式</translation>
    </message>
</context>
<context>
    <name>FrmSetCalib</name>
    <message>
        <source>Calibration</source>
        <translation>校准</translation>
    </message>
    <message>
        <source>Compass</source>
        <translation>电子罗盘</translation>
    </message>
    <message>
        <source>Barometer</source>
        <translation>气压计</translation>
    </message>
</context>
<context>
    <name>CPfrmSetView</name>
    <message>
        <source>View Setting</source>
        <translation>显示设置</translation>
    </message>
    <message>
        <source>Meter</source>
        <translation>米</translation>
    </message>
    <message>
        <source>Feet</source>
        <translation>英尺</translation>
    </message>
    <message>
        <source>Metric</source>
        <translation>公制</translation>
    </message>
    <message>
        <source>Nav</source>
        <translation>海里</translation>
    </message>
    <message>
        <source>EngUnit</source>
        <translation>英制</translation>
    </message>
    <message>
        <source>metric</source>
        <translation>平方米</translation>
    </message>
    <message>
        <source>Chinese</source>
        <translation>亩</translation>
    </message>
    <message>
        <source>Language Set</source>
        <translation>语言设置</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>语言</translation>
    </message>
    <message>
        <source>Unit Set</source>
        <translation>单位设置</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>高度</translation>
    </message>
    <message>
        <source>Dist&amp;Spd</source>
        <translation>距离/速度</translation>
    </message>
    <message>
        <source>Area</source>
        <translation>面积</translation>
    </message>
</context>
<context>
    <name>CPfrmTrackSet</name>
    <message>
        <source>Track Setting</source>
        <translation>航迹设置</translation>
    </message>
    <message>
        <source>m</source>
        <translation>米</translation>
    </message>
    <message>
        <source>s</source>
        <translation>秒</translation>
    </message>
</context>
<context>
    <name>CPfrmNaviSet</name>
    <message>
        <source>Navi Setting</source>
        <translation>导航设置</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
</context>
<context>
    <name>CPFrmAbout</name>
    <message>
        <source>Version </source>
        <translation>版本 </translation>
    </message>
    <message>
        <source>Map font: WenQuanYi Bitmap Song (GPL-2.0 with font exception). Handwriting: Make Me a Hanzi strokes (Arphic PL), Hershey fonts. Pinyin: Unicode Unihan (Unicode licence).</source>
        <translation>地图字体：文泉驿点阵宋体（GPL-2.0，含字体例外）。手写：Make Me a Hanzi 笔画（Arphic PL），Hershey 字体。拼音：Unicode Unihan（Unicode 许可）。</translation>
    </message>
    <message>
        <source>Tap anywhere to go back</source>
        <translation>轻触任意处返回</translation>
    </message>
</context>
<context>
    <name>CPSondrixTool</name>
    <message>
        <source>Tools</source>
        <translation>工具</translation>
    </message>
    <message>
        <source>Track Is Loading...</source>
        <translation>航迹正在加载...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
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
        <translation>COM端口</translation>
    </message>
    <message>
        <source>串口波特率</source>
        <translation>串口波特率</translation>
    </message>
    <message>
        <source>GPS</source>
        <translation>GPS</translation>
    </message>
    <message>
        <source>机器类型</source>
        <translation>机器类型</translation>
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
        <translation>线采集模式</translation>
    </message>
    <message>
        <source>面采集模式</source>
        <translation>面采集模式</translation>
    </message>
    <message>
        <source>时间间隔</source>
        <translation>时间间隔</translation>
    </message>
    <message>
        <source>距离间隔</source>
        <translation>距离间隔</translation>
    </message>
    <message>
        <source>点采集起始索引</source>
        <translation>点采集起始索引</translation>
    </message>
    <message>
        <source>线采集起始索引</source>
        <translation>线采集起始索引</translation>
    </message>
    <message>
        <source>面采集起始索引</source>
        <translation>面采集起始索引</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>米</source>
        <translation>米</translation>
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
        <translation>航迹记录</translation>
    </message>
    <message>
        <source>记录满后重头覆盖</source>
        <translation>记录满后重头覆盖</translation>
    </message>
    <message>
        <source>默认航迹颜色</source>
        <translation>默认航迹颜色</translation>
    </message>
    <message>
        <source>航迹记录方式</source>
        <translation>航迹记录方式</translation>
    </message>
    <message>
        <source>航迹记录间隔</source>
        <translation>航迹记录间隔</translation>
    </message>
    <message>
        <source>记录满后自动保存</source>
        <translation>记录满后自动保存</translation>
    </message>
    <message>
        <source>开</source>
        <translation>开</translation>
    </message>
    <message>
        <source>关</source>
        <translation>关</translation>
    </message>
    <message>
        <source>是</source>
        <translation>是</translation>
    </message>
    <message>
        <source>否</source>
        <translation>否</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>距离</source>
        <translation>距离</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>秒</translation>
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
        <translation>点到达报警</translation>
    </message>
    <message>
        <source>米</source>
        <translation>米</translation>
    </message>
    <message>
        <source>到达后停止导航</source>
        <translation>到达后停止导航</translation>
    </message>
    <message>
        <source>当前位置可见</source>
        <translation>当前位置可见</translation>
    </message>
</context>
<context>
    <name>CPfrmAdjustPtAnalyse</name>
    <message>
        <source>Adjust Pt Anal</source>
        <translation>残差分析</translation>
    </message>
</context>
<context>
    <name>CPfrmAdjustPtRlt</name>
    <message>
        <source>Adjust Pt Result</source>
        <translation>平差结果</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Save Adjust Pt Result?</source>
        <translation>保存平差结果？</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>Residual error Analyse</source>
        <translation>残差分析</translation>
    </message>
    <message>
        <source>Datum%1</source>
        <translation>Datum%1</translation>
    </message>
    <message>
        <source>Directory Exists, Cover it?</source>
        <translation>文件已存在，是否覆盖？</translation>
    </message>
    <message>
        <source>Export Sussess!</source>
        <translation>导出成功！</translation>
    </message>
    <message>
        <source>Export Fail!</source>
        <translation>导出失败！</translation>
    </message>
</context>
<context>
    <name>CPfrmSetCoord</name>
    <message>
        <source>Coord Setting</source>
        <translation>坐标设置</translation>
    </message>
    <message>
        <source>Datum %1</source>
        <translation>基准 %1</translation>
    </message>
    <message>
        <source>Coordinate(BLH)</source>
        <translation>大地坐标(BLH)</translation>
    </message>
    <message>
        <source>Projection(xyh)</source>
        <translation>投影坐标(xyh)</translation>
    </message>
    <message>
        <source>WGS84</source>
        <translation>WGS84</translation>
    </message>
    <message>
        <source>BJ54</source>
        <translation>北京54</translation>
    </message>
    <message>
        <source>XA80</source>
        <translation>西安80</translation>
    </message>
    <message>
        <source>CGCS2000</source>
        <translation>CGCS2000</translation>
    </message>
    <message>
        <source>User Def</source>
        <translation>自定义</translation>
    </message>
    <message>
        <source>D</source>
        <translation>度</translation>
    </message>
    <message>
        <source>D/F</source>
        <translation>度分</translation>
    </message>
    <message>
        <source>D/F/M</source>
        <translation>度分秒</translation>
    </message>
    <message>
        <source>MSL</source>
        <translation>海拔高</translation>
    </message>
    <message>
        <source>HAE</source>
        <translation>椭球高</translation>
    </message>
    <message>
        <source>Albers_Conic_Equal_Area</source>
        <translation>Albers等积圆锥投影</translation>
    </message>
    <message>
        <source>Bonne</source>
        <translation>Bonne投影</translation>
    </message>
    <message>
        <source>Equidistant_Conic</source>
        <translation>等距圆锥投影</translation>
    </message>
    <message>
        <source>Lambert_Conformal_Conic_1SP</source>
        <translation>兰伯特等角圆锥投影(单标准纬线)</translation>
    </message>
    <message>
        <source>Lambert_Conformal_Conic_2SP</source>
        <translation>兰伯特等角圆锥投影(双标准纬线)</translation>
    </message>
    <message>
        <source>Mercator</source>
        <translation>墨卡托投影</translation>
    </message>
    <message>
        <source>Polyconic</source>
        <translation>多圆锥投影</translation>
    </message>
    <message>
        <source>Transverse_Mercator</source>
        <translation>高斯-克吕格投影</translation>
    </message>
    <message>
        <source>Universal_Transverse_Mercator</source>
        <translation>UTM投影</translation>
    </message>
    <message>
        <source>User_UTM</source>
        <translation>自定义UTM</translation>
    </message>
</context>
<context>
    <name>CPfrmSetProj</name>
    <message>
        <source>Set Projection</source>
        <translation>设置投影</translation>
    </message>
    <message>
        <source>Central meridian</source>
        <translation>中央子午线</translation>
    </message>
    <message>
        <source>Std1SP</source>
        <translation>第一标准纬线</translation>
    </message>
    <message>
        <source>Zone</source>
        <translation>投影带</translation>
    </message>
    <message>
        <source>Std2SP</source>
        <translation>第二标准纬线</translation>
    </message>
    <message>
        <source>2en Long.</source>
        <translation>第二经度</translation>
    </message>
    <message>
        <source>Scale Factor</source>
        <translation>比例因子</translation>
    </message>
    <message>
        <source>False Easting</source>
        <translation>东偏移</translation>
    </message>
    <message>
        <source>False Northing</source>
        <translation>北偏移</translation>
    </message>
    <message>
        <source>Standard Latitude</source>
        <translation>标准纬度</translation>
    </message>
    <message>
        <source>Central Meridian</source>
        <translation>中央经线</translation>
    </message>
    <message>
        <source>Albers_Conic_Equal_Area</source>
        <translation>Albers等积圆锥投影</translation>
    </message>
    <message>
        <source>Bonne</source>
        <translation>Bonne投影</translation>
    </message>
    <message>
        <source>Equidistant_Conic</source>
        <translation>等距圆锥投影</translation>
    </message>
    <message>
        <source>Lambert_Conformal_Conic_1SP</source>
        <translation>兰伯特等角圆锥投影(单标准纬线)</translation>
    </message>
    <message>
        <source>Lambert_Conformal_Conic_2SP</source>
        <translation>兰伯特等角圆锥投影(双标准纬线)</translation>
    </message>
    <message>
        <source>Mercator</source>
        <translation>墨卡托投影</translation>
    </message>
    <message>
        <source>Polyconic</source>
        <translation>多圆锥投影</translation>
    </message>
    <message>
        <source>Transverse_Mercator</source>
        <translation>高斯-克吕格投影</translation>
    </message>
    <message>
        <source>Universal_Transverse_Mercator</source>
        <translation>UTM投影</translation>
    </message>
    <message>
        <source>User_UTM</source>
        <translation>自定义UTM</translation>
    </message>
</context>
<context>
    <name>CPfrmSetSevenParam</name>
    <message>
        <source>Set Transform</source>
        <translation>设置转换参数</translation>
    </message>
</context>
<context>
    <name>FormCalibration</name>
    <message>
        <source>Calibration Point</source>
        <translation>校准点</translation>
    </message>
    <message>
        <source>Datum %1</source>
        <translation>基准 %1</translation>
    </message>
    <message>
        <source>Import Fail!</source>
        <translation>导入失败！</translation>
    </message>
    <message>
        <source>Export Fail!</source>
        <translation>导出失败！</translation>
    </message>
    <message>
        <source>None Adjust Pt!</source>
        <translation>没有参与平差的点！</translation>
    </message>
    <message>
        <source>Cal Bursa Fail!</source>
        <translation>计算七参数失败！</translation>
    </message>
    <message>
        <source>Base</source>
        <translation>基准</translation>
    </message>
    <message>
        <source>Sel</source>
        <translation>选择</translation>
    </message>
    <message>
        <source>SourceCoord</source>
        <translation>源坐标</translation>
    </message>
    <message>
        <source>TargetCoord</source>
        <translation>目标坐标</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Dell</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>导入</translation>
    </message>
    <message>
        <source>back</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>Calibration</source>
        <translation>校准</translation>
    </message>
    <message>
        <source>export</source>
        <translation>导出</translation>
    </message>
</context>
<context>
    <name>FormCalibrationInput</name>
    <message>
        <source>Calibration Point Input</source>
        <translation>校准点输入</translation>
    </message>
    <message>
        <source>Average</source>
        <translation>平均</translation>
    </message>
    <message>
        <source>stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>No 2D or 3D fix!</source>
        <translation>没有二维或三维定位！</translation>
    </message>
    <message>
        <source>Source Coord</source>
        <translation>源坐标</translation>
    </message>
    <message>
        <source>Target Coord</source>
        <translation>目标坐标</translation>
    </message>
    <message>
        <source>back</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>Local</source>
        <translation>当前点</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>frmAdjustPtAnalyseClass</name>
    <message>
        <source>Resiudal Erro Analyse </source>
        <translation>残差分析</translation>
    </message>
    <message>
        <source>Point</source>
        <translation>点</translation>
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
        <translation>应用</translation>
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
        <translation>返回</translation>
    </message>
    <message>
        <source>Applay</source>
        <translation>应用</translation>
    </message>
</context>
<context>
    <name>frmSetCrdClass</name>
    <message>
        <source>Datum</source>
        <translation>基准</translation>
    </message>
    <message>
        <source>Coord System</source>
        <translation>坐标系统</translation>
    </message>
    <message>
        <source>Ellipse Type</source>
        <translation>椭球类型</translation>
    </message>
    <message>
        <source>...</source>
        <translation>...</translation>
    </message>
    <message>
        <source>Elevation</source>
        <translation>高程</translation>
    </message>
    <message>
        <source>Antenna Height</source>
        <translation>天线高</translation>
    </message>
    <message>
        <source>m</source>
        <translation>米</translation>
    </message>
    <message>
        <source>Coord Unit</source>
        <translation>坐标单位</translation>
    </message>
    <message>
        <source>Projection</source>
        <translation>投影</translation>
    </message>
</context>
<context>
    <name>frmSetProjClass</name>
    <message>
        <source>设置投影</source>
        <translation>设置投影</translation>
    </message>
    <message>
        <source>投影类型:</source>
        <translation>投影类型:</translation>
    </message>
    <message>
        <source>参数</source>
        <translation>参数</translation>
    </message>
    <message>
        <source>值</source>
        <translation>值</translation>
    </message>
</context>
<context>
    <name>frmSetSevenParamClass</name>
    <message>
        <source>Semi-Major Axis:</source>
        <translation>长半轴:</translation>
    </message>
    <message>
        <source>1/Flat:</source>
        <translation>扁率倒数:</translation>
    </message>
</context>
<context>
    <name>CPLibListFrm</name>
    <message>
        <source>Features Library List</source>
        <translation>特征库列表</translation>
    </message>
    <message>
        <source>Failed! old kzw Version or DataError</source>
        <translation>导入失败！特征库版本过旧或数据错误</translation>
    </message>
    <message>
        <source>Failed!Name already exists .</source>
        <translation>导入失败！名称已存在。</translation>
    </message>
    <message>
        <source>Failed!</source>
        <translation>导入失败！</translation>
    </message>
</context>
<context>
    <name>createLibFrm</name>
    <message>
        <source>Creating Features Library</source>
        <translation>新建特征库</translation>
    </message>
    <message>
        <source>LibName Exists!</source>
        <translation>特征库名称已存在！</translation>
    </message>
</context>
<context>
    <name>libInfoFrm</name>
    <message>
        <source>View Feature Library Information</source>
        <translation>查看特征库信息</translation>
    </message>
    <message>
        <source>Delete Feature Lib</source>
        <translation>删除特征库</translation>
    </message>
    <message>
        <source>Export KZW</source>
        <translation>导出特征库</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Can not Delete Default Feature Lib</source>
        <translation>不能删除默认特征库</translation>
    </message>
    <message>
        <source>Make sure you want to delete 
 Feature Lib?</source>
        <translation>确定要删除
特征库吗？</translation>
    </message>
    <message>
        <source>delete Feature Lib failed!</source>
        <translation>删除特征库失败！</translation>
    </message>
    <message>
        <source>Directory Exists, Cover it?</source>
        <translation>文件已存在，是否覆盖？</translation>
    </message>
    <message>
        <source>Export Failed!</source>
        <translation>导出失败！</translation>
    </message>
</context>
<context>
    <name>modifyLibFrm</name>
    <message>
        <source>Feature List</source>
        <translation>特征列表</translation>
    </message>
</context>
<context>
    <name>modifyFeatureFrm</name>
    <message>
        <source>Add/Modify Feature</source>
        <translation>添加/修改特征</translation>
    </message>
    <message>
        <source>Point</source>
        <translation>点</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>线</translation>
    </message>
    <message>
        <source>Area</source>
        <translation>面</translation>
    </message>
    <message>
        <source>Can not Edit Default Feature Lib!</source>
        <translation>不能编辑默认特征库！</translation>
    </message>
    <message>
        <source>Can not modify Grid Feature!</source>
        <translation>不能修改网格特征！</translation>
    </message>
    <message>
        <source>Can not modify Exist Type!</source>
        <translation>不能修改已有特征的类型！</translation>
    </message>
    <message>
        <source>Failed,FeatureName already Exists!</source>
        <translation>保存失败，特征名称已存在！</translation>
    </message>
    <message>
        <source>Save Failed!</source>
        <translation>保存失败！</translation>
    </message>
    <message>
        <source>Save Successed!</source>
        <translation>保存成功！</translation>
    </message>
    <message>
        <source>Make sure Delete Feature and Data?</source>
        <translation>确定删除特征及其数据吗？</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Current Feature is using Now!</source>
        <translation>当前特征正在使用！</translation>
    </message>
    <message>
        <source>Delete Feature Failed!</source>
        <translation>删除特征失败！</translation>
    </message>
    <message>
        <source>Delete Feature</source>
        <translation>删除特征</translation>
    </message>
    <message>
        <source>Feature Property List</source>
        <translation>特征属性列表</translation>
    </message>
</context>
<context>
    <name>featurePropertyListFrm</name>
    <message>
        <source>Features Property List</source>
        <translation>特征属性列表</translation>
    </message>
</context>
<context>
    <name>modifyFeaturePropertyFrm</name>
    <message>
        <source>Edit Feature Property</source>
        <translation>编辑特征属性</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>数值</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>文本</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>菜单</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>组</translation>
    </message>
    <message>
        <source>Property Name Is Null!</source>
        <translation>属性名称为空！</translation>
    </message>
    <message>
        <source>Same Property Name!</source>
        <translation>属性名称重复！</translation>
    </message>
    <message>
        <source>Max Text Count Can Not Be Zero!</source>
        <translation>最大字符数不能为零！</translation>
    </message>
    <message>
        <source>Can not modify 
Exists Property Type</source>
        <translation>不能修改
已有属性的类型</translation>
    </message>
    <message>
        <source>Failed,PropertyName already Exists!</source>
        <translation>失败，属性名称已存在！</translation>
    </message>
    <message>
        <source>Failed,PropertyGroup already Exists!</source>
        <translation>失败，属性组已存在！</translation>
    </message>
    <message>
        <source>Save Attribute?</source>
        <translation>保存属性？</translation>
    </message>
    <message>
        <source>Make sure Delete Property?</source>
        <translation>确定删除属性？</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>modifyMenuPropertyFrm</name>
    <message>
        <source>Modify Menu Property</source>
        <translation>修改菜单属性</translation>
    </message>
    <message>
        <source>new menu</source>
        <translation>新菜单</translation>
    </message>
    <message>
        <source>Delete All</source>
        <translation>全部删除</translation>
    </message>
    <message>
        <source>Delete Menu</source>
        <translation>删除菜单</translation>
    </message>
    <message>
        <source>Rename Menu</source>
        <translation>重命名菜单</translation>
    </message>
    <message>
        <source>Add Child Menu</source>
        <translation>添加子菜单</translation>
    </message>
    <message>
        <source>Add Menu</source>
        <translation>添加菜单</translation>
    </message>
    <message>
        <source>Menu levels can not exceed %1!</source>
        <translation>菜单层数不能超过%1！</translation>
    </message>
    <message>
        <source>The Number of submenus can not exceed %1!</source>
        <translation>子菜单数不能超过%1！</translation>
    </message>
    <message>
        <source>Menu Name Can not be NULL!</source>
        <translation>菜单名称不能为空！</translation>
    </message>
    <message>
        <source>The length of menu caption
 can not exceed %1!</source>
        <translation>菜单名称长度
不能超过%1！</translation>
    </message>
    <message>
        <source>Menu Name Can not contain &quot;:&quot;!</source>
        <translation>菜单名称不能包含&quot;:&quot;！</translation>
    </message>
    <message>
        <source>Menu Name  Exist!</source>
        <translation>菜单名称已存在！</translation>
    </message>
</context>
<context>
    <name>frmLibListClass</name>
    <message>
        <source>特征库列表</source>
        <translation>特征库列表</translation>
    </message>
    <message>
        <source>返 回</source>
        <translation>返 回</translation>
    </message>
    <message>
        <source>新 建</source>
        <translation>新 建</translation>
    </message>
    <message>
        <source>导 入</source>
        <translation>导 入</translation>
    </message>
</context>
<context>
    <name>frmCreateLib</name>
    <message>
        <source>特征库名称:</source>
        <translation>特征库名称:</translation>
    </message>
    <message>
        <source>返 回</source>
        <translation>返 回</translation>
    </message>
    <message>
        <source>创 建</source>
        <translation>创 建</translation>
    </message>
</context>
<context>
    <name>frmLibInfo</name>
    <message>
        <source>特征库名称:</source>
        <translation>特征库名称:</translation>
    </message>
    <message>
        <source>特征个数:</source>
        <translation>特征个数:</translation>
    </message>
    <message>
        <source>GIS数据个数:</source>
        <translation>GIS数据个数:</translation>
    </message>
    <message>
        <source>返 回</source>
        <translation>返 回</translation>
    </message>
    <message>
        <source>编 辑</source>
        <translation>编 辑</translation>
    </message>
</context>
<context>
    <name>frmModifyLib</name>
    <message>
        <source>特征类型列表</source>
        <translation>特征类型列表</translation>
    </message>
    <message>
        <source>返 回</source>
        <translation>返 回</translation>
    </message>
    <message>
        <source>添 加</source>
        <translation>添 加</translation>
    </message>
</context>
<context>
    <name>frmModifyFeature</name>
    <message>
        <source>特征名称:</source>
        <translation>特征名称:</translation>
    </message>
    <message>
        <source>特征类型:</source>
        <translation>特征类型:</translation>
    </message>
    <message>
        <source>点图标预览</source>
        <translation>点图标预览</translation>
    </message>
    <message>
        <source>线风格预览</source>
        <translation>线风格预览</translation>
    </message>
    <message>
        <source>面风格预览</source>
        <translation>面风格预览</translation>
    </message>
    <message>
        <source>返 回</source>
        <translation>返 回</translation>
    </message>
    <message>
        <source>保 存</source>
        <translation>保 存</translation>
    </message>
</context>
<context>
    <name>CPGisCollection</name>
    <message>
        <source>GIS Acquisition</source>
        <translation>GIS采集</translation>
    </message>
</context>
<context>
    <name>CPPtRecorderFrm</name>
    <message>
        <source>Point Acquisition</source>
        <translation>点采集</translation>
    </message>
    <message>
        <source>Point</source>
        <translation>点</translation>
    </message>
    <message>
        <source>Input Point</source>
        <translation>输入点</translation>
    </message>
    <message>
        <source>Record As Input Mode,
Can not Average!</source>
        <translation>当前为输入模式，
不能平均！</translation>
    </message>
    <message>
        <source>Data name can not be null!</source>
        <translation>数据名称不能为空！</translation>
    </message>
    <message>
        <source>Record As Average Mode,
Can not Input Point!</source>
        <translation>当前为平均模式，
不能输入点！</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Show On Map</source>
        <translation>在地图上显示</translation>
    </message>
    <message>
        <source>Coordinate Set</source>
        <translation>坐标设置</translation>
    </message>
    <message>
        <source>Property Set</source>
        <translation>属性设置</translation>
    </message>
    <message>
        <source>Cancel Collectting</source>
        <translation>取消采集</translation>
    </message>
    <message>
        <source>GPS Unplaced</source>
        <translation>GPS未定位</translation>
    </message>
    <message>
        <source>Set GPS</source>
        <translation>设置GPS</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CPLnRecorderFrm</name>
    <message>
        <source>Line Acquisition</source>
        <translation>线采集</translation>
    </message>
    <message>
        <source>Save Line Data Failed
</source>
        <translation>保存线数据失败
</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Show On Map</source>
        <translation>在地图上显示</translation>
    </message>
    <message>
        <source>Coordinate Set</source>
        <translation>坐标设置</translation>
    </message>
    <message>
        <source>Property Set</source>
        <translation>属性设置</translation>
    </message>
    <message>
        <source>Cancel Collectting</source>
        <translation>取消采集</translation>
    </message>
    <message>
        <source>GPS Unplaced</source>
        <translation>GPS未定位</translation>
    </message>
    <message>
        <source>Set GPS</source>
        <translation>设置GPS</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Record Setting</source>
        <translation>采集设置</translation>
    </message>
    <message>
        <source>Insert Cur. Pt</source>
        <translation>插入当前点</translation>
    </message>
    <message>
        <source>Insert Data Pt</source>
        <translation>插入数据点</translation>
    </message>
    <message>
        <source>Point Is Collecting Now,
Close First!</source>
        <translation>正在采集点，
请先关闭！</translation>
    </message>
    <message>
        <source>Line Is Collecting Now,
Close First!</source>
        <translation>正在采集线，
请先关闭！</translation>
    </message>
    <message>
        <source>Area Is Collecting Now,
Close First!</source>
        <translation>正在采集面，
请先关闭！</translation>
    </message>
    <message>
        <source>Data name can not be null
</source>
        <translation>数据名称不能为空
</translation>
    </message>
</context>
<context>
    <name>CPPgRecorderFrm</name>
    <message>
        <source>Area Acquisition</source>
        <translation>面采集</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Show On Map</source>
        <translation>在地图上显示</translation>
    </message>
    <message>
        <source>Coordinate Set</source>
        <translation>坐标设置</translation>
    </message>
    <message>
        <source>Property Set</source>
        <translation>属性设置</translation>
    </message>
    <message>
        <source>Cancel Collectting</source>
        <translation>取消采集</translation>
    </message>
    <message>
        <source>GPS Unplaced</source>
        <translation>GPS未定位</translation>
    </message>
    <message>
        <source>Set GPS</source>
        <translation>设置GPS</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Record Setting</source>
        <translation>采集设置</translation>
    </message>
    <message>
        <source>Insert Cur. Pt</source>
        <translation>插入当前点</translation>
    </message>
    <message>
        <source>Insert Data Pt</source>
        <translation>插入数据点</translation>
    </message>
    <message>
        <source>Point Is Collecting Now,
Close First!</source>
        <translation>正在采集点，
请先关闭！</translation>
    </message>
    <message>
        <source>Line Is Collecting Now,
Close First!</source>
        <translation>正在采集线，
请先关闭！</translation>
    </message>
    <message>
        <source>Area Is Collecting Now,
Close First!</source>
        <translation>正在采集面，
请先关闭！</translation>
    </message>
    <message>
        <source>Data name can not be null
</source>
        <translation>数据名称不能为空
</translation>
    </message>
</context>
<context>
    <name>frmCollectPointClass</name>
    <message>
        <source>名称:</source>
        <translation>名称:</translation>
    </message>
    <message>
        <source>类型:</source>
        <translation>类型:</translation>
    </message>
    <message>
        <source>返 回</source>
        <translation>返 回</translation>
    </message>
    <message>
        <source>保 存</source>
        <translation>保 存</translation>
    </message>
    <message>
        <source>高度:</source>
        <translation>高度:</translation>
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
        <translation>名称:</translation>
    </message>
    <message>
        <source>类型:</source>
        <translation>类型:</translation>
    </message>
    <message>
        <source>返 回</source>
        <translation>返 回</translation>
    </message>
    <message>
        <source>保 存</source>
        <translation>保 存</translation>
    </message>
    <message>
        <source>高度:</source>
        <translation>高度:</translation>
    </message>
    <message>
        <source>PDOP:</source>
        <translation>PDOP:</translation>
    </message>
    <message>
        <source>长度:</source>
        <translation>长度:</translation>
    </message>
    <message>
        <source>点数:</source>
        <translation>点数:</translation>
    </message>
</context>
<context>
    <name>frmCollectPolygonClass</name>
    <message>
        <source>名称:</source>
        <translation>名称:</translation>
    </message>
    <message>
        <source>类型:</source>
        <translation>类型:</translation>
    </message>
    <message>
        <source>返 回</source>
        <translation>返 回</translation>
    </message>
    <message>
        <source>保 存</source>
        <translation>保 存</translation>
    </message>
    <message>
        <source>高度:</source>
        <translation>高度:</translation>
    </message>
    <message>
        <source>PDOP:</source>
        <translation>PDOP:</translation>
    </message>
    <message>
        <source>周长:</source>
        <translation>周长:</translation>
    </message>
    <message>
        <source>面积:</source>
        <translation>面积:</translation>
    </message>
    <message>
        <source>点数:</source>
        <translation>点数:</translation>
    </message>
</context>
<context>
    <name>CPCreateProFrm</name>
    <message>
        <source>New Project</source>
        <translation>新建项目</translation>
    </message>
    <message>
        <source>Datum %1</source>
        <translation>基准 %1</translation>
    </message>
    <message>
        <source>Machine</source>
        <translation>本机</translation>
    </message>
    <message>
        <source>Sd Card</source>
        <translation>存储卡</translation>
    </message>
    <message>
        <source>Project name can not be null!</source>
        <translation>项目名称不能为空！</translation>
    </message>
    <message>
        <source>Project name can not be a path, &quot;.&quot; or &quot;..&quot;!</source>
        <translation>项目名称不能是路径、&quot;.&quot;或&quot;..&quot;！</translation>
    </message>
    <message>
        <source>The same named project has already exists!</source>
        <translation>同名项目已经存在！</translation>
    </message>
    <message>
        <source>The same named project dir has already exists!</source>
        <translation>同名项目目录已经存在！</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Create the new project?</source>
        <translation>确定新建项目吗？</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Failed to create project!</source>
        <translation>创建项目失败！</translation>
    </message>
    <message>
        <source>导 入</source>
        <translation>导 入</translation>
    </message>
    <message>
        <source>设 置</source>
        <translation>设 置</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>存放</source>
        <translation>存放</translation>
    </message>
    <message>
        <source>特征库</source>
        <translation>特征库</translation>
    </message>
    <message>
        <source>坐标系统</source>
        <translation>坐标系统</translation>
    </message>
    <message>
        <source>描述</source>
        <translation>描述</translation>
    </message>
    <message>
        <source>返 回</source>
        <translation>返 回</translation>
    </message>
    <message>
        <source>创 建</source>
        <translation>创 建</translation>
    </message>
</context>
<context>
    <name>CPCurProSetFrm</name>
    <message>
        <source>Current Project</source>
        <translation>当前项目</translation>
    </message>
    <message>
        <source>Sd Card</source>
        <translation>存储卡</translation>
    </message>
    <message>
        <source>Machine</source>
        <translation>本机</translation>
    </message>
    <message>
        <source>Project name can not be null!</source>
        <translation>项目名称不能为空！</translation>
    </message>
    <message>
        <source>Project name can not be a path, &quot;.&quot; or &quot;..&quot;!</source>
        <translation>项目名称不能是路径、&quot;.&quot;或&quot;..&quot;！</translation>
    </message>
    <message>
        <source>The same named project has already exists!</source>
        <translation>同名项目已经存在！</translation>
    </message>
    <message>
        <source>The same named project dir has already exists!</source>
        <translation>同名项目目录已经存在！</translation>
    </message>
    <message>
        <source>Failed to rename project!</source>
        <translation>项目重命名失败！</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>View Project List</source>
        <translation>查看项目列表</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>另存为</translation>
    </message>
    <message>
        <source>Export As SHP</source>
        <translation>导出为SHP</translation>
    </message>
    <message>
        <source>Import .Gpx WayPt</source>
        <translation>导入.Gpx航点</translation>
    </message>
    <message>
        <source>Project can not export to this directory?</source>
        <translation>项目不能导出到此目录！</translation>
    </message>
    <message>
        <source>Directory Exists, Cover it?</source>
        <translation>目录已存在，是否覆盖？</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Export project,Waitting...</source>
        <translation>正在导出项目，请稍候...</translation>
    </message>
    <message>
        <source>Export Success!</source>
        <translation>导出成功！</translation>
    </message>
    <message>
        <source>Export Failed!</source>
        <translation>导出失败！</translation>
    </message>
    <message>
        <source>Failed Create New Project！</source>
        <translation>创建新项目失败！</translation>
    </message>
    <message>
        <source>Loading Data,Waitting...</source>
        <translation>正在加载数据，请稍候...</translation>
    </message>
    <message>
        <source>Not Support Unicode GPX!</source>
        <translation>不支持Unicode编码的GPX！</translation>
    </message>
    <message>
        <source>Import WayPoint Failed!</source>
        <translation>导入航点失败！</translation>
    </message>
    <message>
        <source>Has No WayPoint in File!</source>
        <translation>文件中没有航点！</translation>
    </message>
    <message>
        <source>WayPt</source>
        <translation>WayPt</translation>
    </message>
    <message numerus="yes">
        <source>%n WayPoint(s) imported.</source>
        <translation>
            <numerusform>已导入 %n 个航点。</numerusform>
        </translation>
    </message>
    <message>
        <source>编辑</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>项目名称:</source>
        <translation>项目名称:</translation>
    </message>
    <message>
        <source>存储:</source>
        <translation>存储:</translation>
    </message>
    <message>
        <source>当前特征库:</source>
        <translation>当前特征库:</translation>
    </message>
    <message>
        <source>数据个数:</source>
        <translation>数据个数:</translation>
    </message>
    <message>
        <source>返 回</source>
        <translation>返 回</translation>
    </message>
    <message>
        <source>新 建</source>
        <translation>新 建</translation>
    </message>
    <message numerus="yes">
        <source>%n WayPoint(s) refused: no possible latitude and longitude.</source>
        <translation>
            <numerusform>已拒绝 %n 个航点：经纬度不可能。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n elevation(s) left out: not a number or beyond what can be stored.</source>
        <translation>
            <numerusform>已略去 %n 个高程：不是数字或超出可存储的范围。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CPProgressListenerForm</name>
    <message>
        <source>Export Failed! The project database is damaged: %1</source>
        <translation>导出失败！工程数据库已损坏：%1</translation>
    </message>
    <message>
        <source>Export Failed!</source>
        <translation>导出失败！</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Directory Exists, Cover it?</source>
        <translation>目录已存在，是否覆盖？</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CPProjectListFrm</name>
    <message>
        <source>Project List</source>
        <translation>项目列表</translation>
    </message>
    <message>
        <source>Failed to open project!</source>
        <translation>打开项目失败！</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Please select Project!</source>
        <translation>请选择项目！</translation>
    </message>
    <message>
        <source>Change project?</source>
        <translation>确定切换项目吗？</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Delete Selected Project</source>
        <translation>删除所选项目</translation>
    </message>
    <message>
        <source>Export As SHP</source>
        <translation>导出为SHP</translation>
    </message>
    <message>
        <source>Please Select Project</source>
        <translation>请选择项目</translation>
    </message>
    <message>
        <source>Deleting project on use currently will cancel all collectting!</source>
        <translation>删除当前使用的项目将取消所有采集！</translation>
    </message>
    <message>
        <source>Delete Project Failed!</source>
        <translation>删除项目失败！</translation>
    </message>
    <message>
        <source>项目列表</source>
        <translation>项目列表</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>创建时间</source>
        <translation>创建时间</translation>
    </message>
    <message>
        <source>项目ID</source>
        <translation>项目ID</translation>
    </message>
    <message>
        <source>返 回</source>
        <translation>返 回</translation>
    </message>
    <message>
        <source>打 开</source>
        <translation>打 开</translation>
    </message>
</context>
<context>
    <name>CPSelectLibFrm</name>
    <message>
        <source>Select Library</source>
        <translation>选择特征库</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>导入</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Processing Library,Waitting...</source>
        <translation>正在处理特征库，请稍候...</translation>
    </message>
    <message>
        <source>Import Success!</source>
        <translation>导入成功！</translation>
    </message>
    <message>
        <source>Import Failed!</source>
        <translation>导入失败！</translation>
    </message>
    <message>
        <source>Recording,Can not delete lib!</source>
        <translation>正在采集，不能删除特征库！</translation>
    </message>
    <message>
        <source>Delete feature library will delete the associated data acquisition, are you sure you want to delete?</source>
        <translation>删除特征库将删除相关的采集数据，确定要删除吗？</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Recording,Can not update lib!</source>
        <translation>正在采集，不能更新特征库！</translation>
    </message>
    <message>
        <source>update feature library may delete the associated data acquisition, are you sure you want to update?</source>
        <translation>更新特征库可能删除相关的采集数据，确定要更新吗？</translation>
    </message>
    <message>
        <source>Update Success!</source>
        <translation>更新成功！</translation>
    </message>
    <message>
        <source>lib</source>
        <translation>特征库</translation>
    </message>
    <message>
        <source>Update Failed!</source>
        <translation>更新失败！</translation>
    </message>
</context>
<context>
    <name>CPTrackDataFrm</name>
    <message>
        <source>名称:</source>
        <translation>名称:</translation>
    </message>
    <message>
        <source>颜色:</source>
        <translation>颜色:</translation>
    </message>
    <message>
        <source>点数:</source>
        <translation>点数:</translation>
    </message>
    <message>
        <source>长度:</source>
        <translation>长度:</translation>
    </message>
    <message>
        <source>面积:</source>
        <translation>面积:</translation>
    </message>
    <message>
        <source>起始时间:</source>
        <translation>起始时间:</translation>
    </message>
    <message>
        <source>结束时间:</source>
        <translation>结束时间:</translation>
    </message>
    <message>
        <source>返 回</source>
        <translation>返 回</translation>
    </message>
    <message>
        <source>保 存</source>
        <translation>保 存</translation>
    </message>
    <message>
        <source>加载到地图</source>
        <translation>加载到地图</translation>
    </message>
    <message>
        <source>Track Data</source>
        <translation>航迹数据</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Load TrackData Falied!</source>
        <translation>加载航迹数据失败！</translation>
    </message>
    <message>
        <source>Slice Count:</source>
        <translation>分段数:</translation>
    </message>
    <message>
        <source>Area:</source>
        <translation>面积:</translation>
    </message>
    <message>
        <source>Clean</source>
        <translation>清空</translation>
    </message>
    <message>
        <source>Show On Map</source>
        <translation>地图显示</translation>
    </message>
    <message>
        <source>Save As Slice</source>
        <translation>分段保存</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>另存为</translation>
    </message>
    <message>
        <source>Track can only load
</source>
        <translation>地图上最多只能加载
</translation>
    </message>
    <message>
        <source> to map</source>
        <translation> 条航迹</translation>
    </message>
    <message>
        <source>Make sure Clean Track Points?</source>
        <translation>确定清空航迹点？</translation>
    </message>
    <message>
        <source>Make sure Delete Track Data?</source>
        <translation>确定删除航迹数据？</translation>
    </message>
    <message>
        <source>Track name is null!</source>
        <translation>航迹名称为空！</translation>
    </message>
    <message>
        <source>Track name can not be a file name!</source>
        <translation>航迹名称不能用作文件名！</translation>
    </message>
    <message>
        <source>Exist Same Name Track !</source>
        <translation>存在同名航迹！</translation>
    </message>
    <message>
        <source>Exist Same Track File Name!</source>
        <translation>存在同名航迹文件！</translation>
    </message>
    <message>
        <source>No Changed!</source>
        <translation>没有修改！</translation>
    </message>
    <message>
        <source>Save Failed!</source>
        <translation>保存失败！</translation>
    </message>
    <message>
        <source>Saving Track,Waitting...</source>
        <translation>正在保存航迹，请稍候...</translation>
    </message>
    <message>
        <source>Save Succeed!</source>
        <translation>保存成功！</translation>
    </message>
    <message>
        <source>Can't Less than 2 Points! Failed!</source>
        <translation>点数不能少于2个！保存失败！</translation>
    </message>
    <message>
        <source>No enough space!</source>
        <translation>空间不足！</translation>
    </message>
    <message>
        <source>Saving Temp Track,Waitting...</source>
        <translation>正在保存临时航迹，请稍候...</translation>
    </message>
    <message>
        <source>Temp Track Save As:
</source>
        <translation>临时航迹另存为:
</translation>
    </message>
    <message>
        <source>.gpx</source>
        <translation>.gpx</translation>
    </message>
    <message>
        <source>Save Temp Track Failed!</source>
        <translation>保存临时航迹失败！</translation>
    </message>
    <message>
        <source>Temp Track Save As:
	</source>
        <translation>临时航迹另存为:
	</translation>
    </message>
    <message>
        <source>Not saved:</source>
        <translation>未保存:</translation>
    </message>
    <message>
        <source>File Exists, Cover it?</source>
        <translation>文件已存在，是否覆盖？</translation>
    </message>
    <message>
        <source>Track export to
</source>
        <translation>航迹导出到
</translation>
    </message>
    <message>
        <source>Can not save to this directory!</source>
        <translation>不能保存到此目录！</translation>
    </message>
    <message>
        <source>Track export failed!</source>
        <translation>航迹导出失败！</translation>
    </message>
</context>
<context>
    <name>CPTrackListFrm</name>
    <message>
        <source>Track Manager</source>
        <translation>航迹管理</translation>
    </message>
    <message>
        <source>航迹列表</source>
        <translation>航迹列表</translation>
    </message>
    <message>
        <source>Temp Track</source>
        <translation>临时航迹</translation>
    </message>
    <message>
        <source>Load Track Data,Waitting...</source>
        <translation>正在加载航迹数据，请稍候...</translation>
    </message>
</context>
<context>
    <name>FrmCompassCalibrate</name>
    <message>
        <source>%1: %2 could not be read and the defaults are used. %3</source>
        <translation>%1：%2 无法读取，已使用默认值。%3</translation>
    </message>
    <message>
        <source>The file as it was is kept beside it as %1.</source>
        <translation>原文件已保留在旁边，名为 %1。</translation>
    </message>
    <message>
        <source>The file could not be kept aside and stays as it was.</source>
        <translation>原文件无法另存，保持原样。</translation>
    </message>
    <message>
        <source>calibration horizontal and vertical</source>
        <translation>水平与垂直校准</translation>
    </message>
    <message>
        <source>H-CORRECT</source>
        <translation>水平校准</translation>
    </message>
    <message>
        <source>V-CORRECT</source>
        <translation>垂直校准</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>CompassCalibrate</source>
        <translation>罗盘校准</translation>
    </message>
    <message>
        <source>End</source>
        <translation>结束</translation>
    </message>
    <message>
        <source>Begin</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>Unbegin</source>
        <translation>未开始</translation>
    </message>
    <message>
        <source>cancle</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Calibrated Failed</source>
        <translation>校准失败</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>FrmCompassSpeed</name>
    <message>
        <source>CompassSpeed</source>
        <translation>罗盘速度</translation>
    </message>
    <message>
        <source>When</source>
        <translation>当</translation>
    </message>
    <message>
        <source>Speed lower than</source>
        <translation>速度低于</translation>
    </message>
    <message>
        <source>Time up to</source>
        <translation>时间达到</translation>
    </message>
    <message>
        <source>Use compass angle</source>
        <translation>使用罗盘角度</translation>
    </message>
    <message>
        <source>back</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>CStaticRecordFrm</name>
    <message>
        <source>Static Record</source>
        <translation>静态记录</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>GPS is not fixed.
Please waiting...</source>
        <translation>GPS未定位。
请等待...</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Can not creat file!</source>
        <translation>无法创建文件！</translation>
    </message>
    <message>
        <source>Recording...</source>
        <translation>正在记录...</translation>
    </message>
    <message>
        <source>Write file failed!
Recording stopped.</source>
        <translation>写文件失败！
记录已停止。</translation>
    </message>
    <message>
        <source> free,already record </source>
        <translation> 可用，已记录 </translation>
    </message>
</context>
<context>
    <name>frmAltimeter</name>
    <message>
        <source>The barometer record could not be read and was moved aside to %1. A new record has been started.</source>
        <translation>气压记录无法读取，已移至 %1。已开始新的记录。</translation>
    </message>
    <message>
        <source>The barometer record is in use by another program. Samples are stored once it is free.</source>
        <translation>气压记录正被其他程序使用，释放后再保存数据。</translation>
    </message>
    <message>
        <source>The barometer record could not be opened. Samples are not stored.</source>
        <translation>气压记录无法打开，数据不会保存。</translation>
    </message>
    <message>
        <source>The store is full: barometer samples are not stored until there is room again.</source>
        <translation>存储空间已满：腾出空间之前气压数据不会保存。</translation>
    </message>
    <message>
        <source>The barometer record can only be read. Samples are not stored.</source>
        <translation>气压记录只能读取，数据不会保存。</translation>
    </message>
    <message>
        <source>Altimeter</source>
        <translation>高度计</translation>
    </message>
    <message>
        <source>Stop Collect</source>
        <translation>停止采集</translation>
    </message>
    <message>
        <source>Start Collect</source>
        <translation>开始采集</translation>
    </message>
    <message>
        <source>Time-Hight Model</source>
        <translation>时间-高度模式</translation>
    </message>
    <message>
        <source>Time-Press Model</source>
        <translation>时间-气压模式</translation>
    </message>
    <message>
        <source>Clear Data</source>
        <translation>清除数据</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>设置</translation>
    </message>
</context>
<context>
    <name>frmAltimeterJz</name>
    <message>
        <source>Auto Start</source>
        <translation>自动开始</translation>
    </message>
    <message>
        <source>GPS Auto Calib</source>
        <translation>GPS自动校准</translation>
    </message>
    <message>
        <source>气压:</source>
        <translation>气压:</translation>
    </message>
    <message>
        <source>帕</source>
        <translation>帕</translation>
    </message>
    <message>
        <source>高度:</source>
        <translation>高度:</translation>
    </message>
    <message>
        <source>米</source>
        <translation>米</translation>
    </message>
    <message>
        <source>取 消</source>
        <translation>取 消</translation>
    </message>
    <message>
        <source>确 定</source>
        <translation>确 定</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>No barometer data, the height is not calibrated!</source>
        <translation>没有气压数据，高度未校准！</translation>
    </message>
    <message>
        <source>Not a valid height, the height is not calibrated!</source>
        <translation>高度无效，高度未校准！</translation>
    </message>
</context>
<context>
    <name>CPfrmPlanetView</name>
    <message>
        <source>Ephemeris</source>
        <translation>星历</translation>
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
        <translation>高度:</translation>
    </message>
    <message>
        <source>状态:</source>
        <translation>状态:</translation>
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
        <translation>点放样</translation>
    </message>
    <message>
        <source>Traffic</source>
        <translation>交通</translation>
    </message>
    <message>
        <source>POI</source>
        <translation>兴趣点</translation>
    </message>
    <message>
        <source>Navigation</source>
        <translation>导航</translation>
    </message>
    <message>
        <source>City</source>
        <translation>城市</translation>
    </message>
    <message>
        <source>Outdoor</source>
        <translation>户外</translation>
    </message>
    <message>
        <source>Flag</source>
        <translation>旗帜</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>符号</translation>
    </message>
    <message>
        <source>Navaid</source>
        <translation>助航</translation>
    </message>
    <message>
        <source>Class %1</source>
        <translation>类别 %1</translation>
    </message>
    <message>
        <source>Style %1</source>
        <translation>样式 %1</translation>
    </message>
    <message>
        <source>Blank</source>
        <translation>黑色</translation>
    </message>
    <message>
        <source>Dark grey</source>
        <translation>深灰</translation>
    </message>
    <message>
        <source>Light grey</source>
        <translation>浅灰</translation>
    </message>
    <message>
        <source>White</source>
        <translation>白色</translation>
    </message>
    <message>
        <source>Dark Blue</source>
        <translation>深蓝</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>蓝色</translation>
    </message>
    <message>
        <source>Cyan</source>
        <translation>青色</translation>
    </message>
    <message>
        <source>Dark Green</source>
        <translation>深绿</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>绿色</translation>
    </message>
    <message>
        <source>Brown</source>
        <translation>棕色</translation>
    </message>
    <message>
        <source>Dark Red</source>
        <translation>深红</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>红色</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>黄色</translation>
    </message>
    <message>
        <source>Light Yellow</source>
        <translation>浅黄</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>橙色</translation>
    </message>
    <message>
        <source>Fuchsia</source>
        <translation>紫红</translation>
    </message>
    <message>
        <source>Solid</source>
        <translation>实线</translation>
    </message>
    <message>
        <source>Dash</source>
        <translation>虚线</translation>
    </message>
    <message>
        <source>Dot</source>
        <translation>点线</translation>
    </message>
    <message>
        <source>Dash &amp; Dot</source>
        <translation>点划线</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>线</translation>
    </message>
    <message>
        <source>Area</source>
        <translation>面</translation>
    </message>
    <message>
        <source>En</source>
        <translation>En</translation>
    </message>
    <message>
        <source>Simple Chinese</source>
        <translation>简体中文</translation>
    </message>
    <message>
        <source>Alt Cal</source>
        <translation>高度校准</translation>
    </message>
</context>
<context>
    <name>frmPtLayOut</name>
    <message>
        <source>&amp;Next</source>
        <translation>下一点</translation>
    </message>
    <message>
        <source>Next pt to layout</source>
        <translation>放样下一点</translation>
    </message>
    <message>
        <source>&amp;Pre</source>
        <translation>上一点</translation>
    </message>
    <message>
        <source>Pre pt to layout</source>
        <translation>放样上一点</translation>
    </message>
    <message>
        <source>&amp;ZmIn</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>Zoom In</source>
        <translation>放大</translation>
    </message>
    <message>
        <source>&amp;ZmOt</source>
        <translation>缩小</translation>
    </message>
    <message>
        <source>Zoom Out</source>
        <translation>缩小</translation>
    </message>
    <message>
        <source>&amp;Sel</source>
        <translation>选点</translation>
    </message>
    <message>
        <source>Select pt to layout</source>
        <translation>选择放样点</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Save Layout Pt</source>
        <translation>保存放样点</translation>
    </message>
</context>
<context>
    <name>CPFrmMapLayer</name>
    <message>
        <source>Map Layers</source>
        <translation>地图图层</translation>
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
        <translation>返回</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>上移</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>下移</translation>
    </message>
</context>
<context>
    <name>CPMapPage</name>
    <message>
        <source>Map</source>
        <translation>地图</translation>
    </message>
    <message>
        <source>Initializing Map...</source>
        <translation>正在初始化地图...</translation>
    </message>
</context>
<context>
    <name>CPDataListFrm</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Current Project Data</source>
        <translation>当前项目数据</translation>
    </message>
    <message>
        <source>Current Project Point Data</source>
        <translation>当前项目点数据</translation>
    </message>
    <message>
        <source>Data List</source>
        <translation>数据列表</translation>
    </message>
    <message>
        <source>Delete All</source>
        <translation>全部删除</translation>
    </message>
    <message>
        <source>Delete LayOut Data Failed!</source>
        <translation>删除放样数据失败!</translation>
    </message>
    <message>
        <source>Delete Select</source>
        <translation>删除所选</translation>
    </message>
    <message>
        <source>Features Library data</source>
        <translation>特征库数据</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>导入</translation>
    </message>
    <message>
        <source>LayOut Point Data</source>
        <translation>放样点数据</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Reading Data,Waitting...</source>
        <translation>正在读取数据,请稍候...</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>SelectNone</source>
        <translation>全不选</translation>
    </message>
    <message>
        <source>返 回</source>
        <translation>返 回</translation>
    </message>
    <message>
        <source>确 定</source>
        <translation>确 定</translation>
    </message>
</context>
<context>
    <name>CPLineDataFrm</name>
    <message>
        <source>Delete Line Data Failed!</source>
        <translation>删除线数据失败!</translation>
    </message>
    <message>
        <source>Line Data</source>
        <translation>线数据</translation>
    </message>
    <message>
        <source>Make sure Delete Line Date?</source>
        <translation>确定删除线数据?</translation>
    </message>
    <message>
        <source>点数:</source>
        <translation>点数:</translation>
    </message>
    <message>
        <source>长度:</source>
        <translation>长度:</translation>
    </message>
    <message>
        <source>创建时间:</source>
        <translation>创建时间:</translation>
    </message>
    <message>
        <source>持续时间:</source>
        <translation>持续时间:</translation>
    </message>
</context>
<context>
    <name>CPPointDataFrm</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Data name can not be null!</source>
        <translation>数据名称不能为空!</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Delete Point Data!</source>
        <translation>删除点数据失败!</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>插入</translation>
    </message>
    <message>
        <source>Make sure delete Data?</source>
        <translation>确定删除数据?</translation>
    </message>
    <message>
        <source>Navigate</source>
        <translation>导航</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Point Data</source>
        <translation>点数据</translation>
    </message>
    <message>
        <source>Property</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Show On Map</source>
        <translation>在地图上显示</translation>
    </message>
    <message>
        <source>The data can not be read, it may have been deleted!</source>
        <translation>无法读取数据,数据可能已被删除!</translation>
    </message>
    <message>
        <source>The data was not saved!</source>
        <translation>数据未保存!</translation>
    </message>
    <message>
        <source>The point could not be inserted into the area!</source>
        <translation>无法将该点插入面中!</translation>
    </message>
    <message>
        <source>The point could not be inserted into the line!</source>
        <translation>无法将该点插入线中!</translation>
    </message>
    <message>
        <source>The same named data has already exists!</source>
        <translation>已存在同名数据!</translation>
    </message>
    <message>
        <source>__米</source>
        <translation>__米</translation>
    </message>
    <message>
        <source>高度:</source>
        <translation>高度:</translation>
    </message>
    <message>
        <source>创建时间:</source>
        <translation>创建时间:</translation>
    </message>
    <message>
        <source>持续时间:</source>
        <translation>持续时间:</translation>
    </message>
</context>
<context>
    <name>CPPolygonDataFrm</name>
    <message>
        <source>Area</source>
        <translation>面积</translation>
    </message>
    <message>
        <source>Area Data</source>
        <translation>面数据</translation>
    </message>
    <message>
        <source>Circumference</source>
        <translation>周长</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>创建时间</translation>
    </message>
    <message>
        <source>Delete Area Data Failed!</source>
        <translation>删除面数据失败!</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>持续时间</translation>
    </message>
    <message>
        <source>Make sure delete Data?</source>
        <translation>确定删除数据?</translation>
    </message>
    <message>
        <source>Points</source>
        <translation>点数</translation>
    </message>
    <message>
        <source>属性</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>值</source>
        <translation>值</translation>
    </message>
</context>
<context>
    <name>CPShapeDataFrm</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Data name can not be null!</source>
        <translation>数据名称不能为空!</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Property</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>Show On Map</source>
        <translation>在地图上显示</translation>
    </message>
    <message>
        <source>The data can not be read, it may have been deleted!</source>
        <translation>无法读取数据,数据可能已被删除!</translation>
    </message>
    <message>
        <source>The data was not saved!</source>
        <translation>数据未保存!</translation>
    </message>
    <message>
        <source>The same named data has already exists!</source>
        <translation>已存在同名数据!</translation>
    </message>
</context>
<context>
    <name>CPfrmCompass</name>
    <message>
        <source>Compass</source>
        <translation>罗盘</translation>
    </message>
    <message>
        <source>Compass Set</source>
        <translation>罗盘设置</translation>
    </message>
    <message>
        <source>Compass Calib</source>
        <translation>罗盘校准</translation>
    </message>
    <message>
        <source>StopNavi</source>
        <translation>停止导航</translation>
    </message>
</context>
<context>
    <name>frmTrackRecorder</name>
    <message>
        <source>TrackRecorder</source>
        <translation>行程记录</translation>
    </message>
    <message>
        <source>Current Speed:</source>
        <translation>当前速度:</translation>
    </message>
    <message>
        <source>Total mileage:</source>
        <translation>总里程:</translation>
    </message>
    <message>
        <source>Reset Record</source>
        <translation>重置记录</translation>
    </message>
    <message>
        <source>Are you sure to Reset Record?</source>
        <translation>确定要重置记录吗?</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>AddAveragePt</name>
    <message>
        <source>Discard the averaged point?</source>
        <translation>放弃已平均的点？</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Height:</source>
        <translation>高程：</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Insert</source>
        <translation>插入</translation>
    </message>
    <message>
        <source>Insert Current Point</source>
        <translation>插入当前点</translation>
    </message>
    <message>
        <source>CalCulate Average</source>
        <translation>计算平均值</translation>
    </message>
    <message>
        <source>GPS Unplaced</source>
        <translation>GPS未定位</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>CPFrmPhotoShow</name>
    <message>
        <source>photo</source>
        <translation>照片</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>Take</source>
        <translation>拍照</translation>
    </message>
    <message>
        <source>Photo View</source>
        <translation>照片浏览</translation>
    </message>
    <message>
        <source>Wait for loading...</source>
        <translation>正在加载...</translation>
    </message>
    <message>
        <source>No Photos</source>
        <translation>没有照片</translation>
    </message>
    <message>
        <source>Wait for processing...</source>
        <translation>正在处理...</translation>
    </message>
    <message>
        <source>Camera failed to init...</source>
        <translation>相机初始化失败...</translation>
    </message>
    <message>
        <source>copy image failed!</source>
        <translation>复制图片失败！</translation>
    </message>
    <message>
        <source>Remove Current</source>
        <translation>删除当前</translation>
    </message>
    <message>
        <source>New Picture</source>
        <translation>新照片</translation>
    </message>
    <message>
        <source>Remove All</source>
        <translation>全部删除</translation>
    </message>
    <message>
        <source>The photo could not be saved in the project!</source>
        <translation>照片无法保存到工程中！</translation>
    </message>
    <message>
        <source>The position could not be written on the photo: %1</source>
        <translation>位置无法写到照片上：%1</translation>
    </message>
    <message>
        <source>The photo's GPS tags could not be written: %1</source>
        <translation>照片的GPS标签无法写入：%1</translation>
    </message>
    <message>
        <source>%1 cannot be read or decoded.</source>
        <translation>%1 无法读取或解码。</translation>
    </message>
    <message>
        <source>No photo was taken: %1</source>
        <translation>未拍照：%1</translation>
    </message>
</context>
<context>
    <name>CPFrmPropertyMenu</name>
    <message>
        <source>First level</source>
        <translation>第一级</translation>
    </message>
    <message>
        <source>Second level</source>
        <translation>第二级</translation>
    </message>
    <message>
        <source>Third level</source>
        <translation>第三级</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>返回</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Menu Select</source>
        <translation>菜单选择</translation>
    </message>
</context>
<context>
    <name>CPPenStylePage</name>
    <message>
        <source>Width</source>
        <translation>线宽</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>线型</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
</context>
<context>
    <name>CPfrmLineIcon</name>
    <message>
        <source>Colour</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Line style selection</source>
        <translation>线样式选择</translation>
    </message>
</context>
<context>
    <name>CPfrmPointIcon</name>
    <message>
        <source>Point symbol selection</source>
        <translation>点符号选择</translation>
    </message>
</context>
<context>
    <name>CPfrmPolygonIcon</name>
    <message>
        <source>Outline colour</source>
        <translation>边线颜色</translation>
    </message>
    <message>
        <source>Fill colour</source>
        <translation>填充颜色</translation>
    </message>
    <message>
        <source>Area style selection</source>
        <translation>面样式选择</translation>
    </message>
</context>
<context>
    <name>CPfrmProperty</name>
    <message>
        <source>Property</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>值</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>序号</translation>
    </message>
    <message numerus="yes">
        <source>%n record(s)</source>
        <translation>
            <numerusform>%n 条记录</numerusform>
        </translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Dell</source>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>frmInputPoint</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Input Point</source>
        <translation>输入点</translation>
    </message>
</context>
<context>
    <name>DataPageKit</name>
    <message>
        <source>名称:</source>
        <translation>名称:</translation>
    </message>
    <message>
        <source>类型:</source>
        <translation>类型:</translation>
    </message>
    <message>
        <source>返 回</source>
        <translation>返 回</translation>
    </message>
    <message>
        <source>保 存</source>
        <translation>保 存</translation>
    </message>
</context>
<context>
    <name>ProjectPageKit</name>
    <message>
        <source>The feature being collected stays in this project, paused.</source>
        <translation>正在采集的要素将暂停并保留在本项目中。</translation>
    </message>
    <message>
        <source>Static recording stops; its file stays in this project.</source>
        <translation>静态记录将停止，其文件保留在本项目中。</translation>
    </message>
</context>
<context>
    <name>TrackFiles</name>
    <message>
        <source>%1 could not be written: %2</source>
        <translation>%1 无法写入：%2</translation>
    </message>
    <message>
        <source>The track&apos;s file could not be read: %1</source>
        <translation>无法读取航迹文件：%1</translation>
    </message>
</context>
<context>
    <name>formSelectLib</name>
    <message>
        <source>Action</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Sel</source>
        <translation>选择</translation>
    </message>
    <message>
        <source>Lib</source>
        <translation>特征库</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取 消</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>确 定</translation>
    </message>
</context>
</TS>
