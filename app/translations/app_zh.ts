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
        <source>collecting Now! Cancel?

And Exit Application?</source>
        <translation>正在采集！取消采集

并退出程序？</translation>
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
</TS>
