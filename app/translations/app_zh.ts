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
        <source>Creating new project will cancel all collectting!</source>
        <translation>新建项目将取消所有采集！</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Failed to create project!</source>
        <translation>创建项目失败！</translation>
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
</context>
<context>
    <name>CPProgressListenerForm</name>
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
        <source>Changing project will cancel all collectting!</source>
        <translation>切换项目将取消所有采集！</translation>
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
</TS>
