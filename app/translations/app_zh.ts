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
</TS>
