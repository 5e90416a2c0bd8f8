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
    <name>frmAltimeter</name>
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
        <source>Please input a valid height!</source>
        <translation>请输入有效的高度！</translation>
    </message>
</context>
</TS>
