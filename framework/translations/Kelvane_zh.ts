<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>BaroStoreNotice</name>
    <message>
        <source>The barometer record is in use by another program: samples are not stored until it is free.</source>
        <translation>气压记录文件被其他程序占用：释放之前气压数据不会保存。</translation>
    </message>
    <message>
        <source>The barometer record could not be opened: samples are not stored.</source>
        <translation>气压记录文件无法打开：气压数据不会保存。</translation>
    </message>
    <message>
        <source>The device memory is full: barometer samples are not stored. Storing goes on once there is room.</source>
        <translation>本机空间已满：气压数据未能保存。有空间后即继续保存。</translation>
    </message>
    <message>
        <source>The barometer record can only be read: samples are not stored.</source>
        <translation>气压记录文件只读：气压数据不会保存。</translation>
    </message>
    <message>
        <source>Barometer samples are stored again.</source>
        <translation>气压数据已恢复保存。</translation>
    </message>
</context>
<context>
    <name>CPCompass</name>
    <message>
        <source>Compass</source>
        <translation>指南针</translation>
    </message>
    <message>
        <source>N</source>
        <translation>北</translation>
    </message>
    <message>
        <source>W</source>
        <translation>西</translation>
    </message>
    <message>
        <source>S</source>
        <translation>南</translation>
    </message>
    <message>
        <source>E</source>
        <translation>东</translation>
    </message>
</context>
<context>
    <name>CPDocument</name>
    <message>
        <source>The file stays where it is.</source>
        <translation>文件保留在原处。</translation>
    </message>
    <message>
        <source>The file was kept as %1.</source>
        <translation>文件已保留为 %1。</translation>
    </message>
    <message>
        <source>The project &quot;%1&quot; could not be opened: %2. %3</source>
        <translation>工程“%1”无法打开：%2。%3</translation>
    </message>
    <message>
        <source>The map %1 could not be opened: it is damaged or unreadable.</source>
        <translation>地图 %1 无法打开：文件已损坏或无法读取。</translation>
    </message>
    <message>
        <source>The map %1 is damaged: only the parts that can be read are drawn.</source>
        <translation>地图 %1 已损坏：只绘制能读取的部分。</translation>
    </message>
    <message>
        <source>The feature library %1 could not be opened: it is damaged, unreadable or the memory is full.</source>
        <translation>要素库 %1 无法打开：文件已损坏、无法读取或存储空间已满。</translation>
    </message>
    <message>
        <source>The feature library %1 is damaged: %2</source>
        <translation>要素库 %1 已损坏：%2</translation>
    </message>
    <message>
        <source>The settings could not be saved!</source>
        <translation>设置无法保存！</translation>
    </message>
    <message>
        <source>The trip record could not be saved!</source>
        <translation>行程记录无法保存！</translation>
    </message>
    <message>
        <source>The calibration results could not be saved!</source>
        <translation>校准结果无法保存！</translation>
    </message>
    <message>
        <source>%1 could not be read and the defaults are used. %2</source>
        <translation>%1 无法读取，已使用默认值。%2</translation>
    </message>
    <message>
        <source>%1: %2 could not be read and the defaults are used. The file as it was is kept beside it.</source>
        <translation>%1：%2 无法读取，已使用默认值。原文件已保留在旁边。</translation>
    </message>
    <message>
        <source>%1: %2 could not be read and the defaults are used. The file could not be kept aside; it stays as it was until a save writes it without %2.</source>
        <translation>%1：%2 无法读取，已使用默认值。原文件无法另存，在保存时去掉 %2 之前保持原样。</translation>
    </message>
    <message>
        <source>%1: %2 could not be read, so the trip starts again: %3 start again from 0 as well. The file as it was is kept beside it.</source>
        <translation>%1：%2 无法读取，行程因此重新开始：%3 随之从 0 重新开始。原文件已保留在旁边。</translation>
    </message>
    <message>
        <source>%1: %2 could not be read, so the trip starts again: %3 start again from 0 as well. The file could not be kept aside; it stays as it was until a save writes it without %2.</source>
        <translation>%1：%2 无法读取，行程因此重新开始：%3 随之从 0 重新开始。原文件无法另存，在保存时去掉 %2 之前保持原样。</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>Target reached!</source>
        <translation>已到达目标点!</translation>
    </message>
    <message>
        <source>Machine</source>
        <translation>本机</translation>
    </message>
    <message>
        <source>SdCard</source>
        <translation>存储卡</translation>
    </message>
    <message>
        <source> and SdCard </source>
        <translation>和存储卡</translation>
    </message>
    <message>
        <source> has not enough space!</source>
        <translation>空间不足!</translation>
    </message>
    <message>
        <source>Recording paused; what was collected is kept.</source>
        <translation>采集已暂停，已采集的数据均已保留。</translation>
    </message>
    <message>
        <source>Static recording stopped.</source>
        <translation>静态记录已停止。</translation>
    </message>
    <message>
        <source>Barometer recording switched off.</source>
        <translation>气压计自动记录已关闭。</translation>
    </message>
    <message>
        <source>The feature library %1 is locked by another program.</source>
        <translation>要素库 %1 正被其他程序锁定。</translation>
    </message>
    <message>
        <source>The camera's photo cannot be decoded; it was not kept.</source>
        <translation>相机拍摄的照片无法解码，未予保存。</translation>
    </message>
    <message>
        <source>The camera's folder is full: no photo was taken.</source>
        <translation>相机的文件夹已满：未拍照。</translation>
    </message>
    <message>
        <source>The camera brought no whole photo: no photo was taken.</source>
        <translation>相机未送回完整的照片：未拍照。</translation>
    </message>
</context>
<context>
    <name>CPFileDialog</name>
    <message>
        <source>Back to parent directory</source>
        <translation>返回上一级目录</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>导入</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Import WayPoint</source>
        <translation>导入航点</translation>
    </message>
    <message>
        <source>Track Export</source>
        <translation>航迹导出</translation>
    </message>
    <message>
        <source>Support Format:</source>
        <translation>支持格式:</translation>
    </message>
    <message>
        <source>Support All Format!</source>
        <translation>支持所有格式!</translation>
    </message>
    <message>
        <source>Save As:</source>
        <translation>另存为:</translation>
    </message>
</context>
<context>
    <name>CPProgressDialog</name>
    <message>
        <source>Export </source>
        <translation>导出 </translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Export Sucessed</source>
        <translation>导出成功</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Canceling...</source>
        <translation>正在取消...</translation>
    </message>
    <message>
        <source>Canceled</source>
        <translation>已取消</translation>
    </message>
</context>
<context>
    <name>CPLayOutWidget</name>
    <message>
        <source>East</source>
        <translation>东</translation>
    </message>
    <message>
        <source>West</source>
        <translation>西</translation>
    </message>
    <message>
        <source>North</source>
        <translation>北</translation>
    </message>
    <message>
        <source>South</source>
        <translation>南</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>名称:</translation>
    </message>
    <message>
        <source> Scale:</source>
        <translation> 比例:</translation>
    </message>
    <message>
        <source>Rover Pt</source>
        <translation>流动点</translation>
    </message>
    <message>
        <source>Cur Pt</source>
        <translation>当前点</translation>
    </message>
</context>
<context>
    <name>CPSatControl</name>
    <message>
        <source>N</source>
        <translation>北</translation>
    </message>
    <message>
        <source>S</source>
        <translation>南</translation>
    </message>
    <message>
        <source>W</source>
        <translation>西</translation>
    </message>
    <message>
        <source>E</source>
        <translation>东</translation>
    </message>
</context>
<context>
    <name>frameGlobal</name>
    <message>
        <source>Sd Card cannot be read!</source>
        <translation>存储卡无法读取!</translation>
    </message>
    <message>
        <source>Machine memory cannot be read!</source>
        <translation>本机存储无法读取!</translation>
    </message>
    <message>
        <source>DD</source>
        <translation>°</translation>
    </message>
    <message>
        <source>MM</source>
        <translation>′</translation>
    </message>
    <message>
        <source>SS</source>
        <translation>″</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Sd Card does not exist!</source>
        <translation>存储卡不存在!</translation>
    </message>
    <message>
        <source>Sd Card no enough space!</source>
        <translation>存储卡空间不足!</translation>
    </message>
    <message>
        <source>Machine no enough space!</source>
        <translation>本机空间不足!</translation>
    </message>
    <message>
        <source>m</source>
        <translation>米</translation>
    </message>
    <message>
        <source>ft</source>
        <translation>英尺</translation>
    </message>
    <message>
        <source>NM</source>
        <translation>海里</translation>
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
        <translation>新建项目</translation>
    </message>
</context>
<context>
    <name>CPGisRecordCtrl</name>
    <message>
        <source>Navi direct way</source>
        <translation>导航直线</translation>
    </message>
</context>
<context>
    <name>CPGisRecorder</name>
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
        <source>Set GPS</source>
        <translation>设置GPS</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>CPLineRecorder</name>
    <message>
        <source>A line needs at least two different vertices.</source>
        <translation>线至少需要两个不同的节点。</translation>
    </message>
    <message>
        <source>GPS Uplaced</source>
        <translation>GPS未定位</translation>
    </message>
    <message>
        <source>Create New Project Failed</source>
        <translation>新建工程失败</translation>
    </message>
    <message>
        <source>The same named data has already exists!</source>
        <translation>已存在同名数据！</translation>
    </message>
</context>
<context>
    <name>CPPointRecorder</name>
    <message>
        <source>GPS Unplaced</source>
        <translation>GPS未定位</translation>
    </message>
    <message>
        <source>GPS Unplaced!</source>
        <translation>GPS未定位！</translation>
    </message>
    <message>
        <source>GPS No signal</source>
        <translation>GPS无信号</translation>
    </message>
    <message>
        <source>The same named data has already exists!</source>
        <translation>已存在同名数据！</translation>
    </message>
    <message>
        <source>Save Point Data Failed!</source>
        <translation>保存点数据失败！</translation>
    </message>
</context>
<context>
    <name>CPPolygonRecorder</name>
    <message>
        <source>An area needs at least three different vertices.</source>
        <translation>面至少需要三个不同的节点。</translation>
    </message>
    <message>
        <source>GPS Unplaced!</source>
        <translation>GPS未定位！</translation>
    </message>
    <message>
        <source>Create Project Failed！</source>
        <translation>创建工程失败！</translation>
    </message>
    <message>
        <source>The same named data has already exists!</source>
        <translation>已存在同名数据！</translation>
    </message>
</context>
<context>
    <name>CPRlTimeParamCalc</name>
    <message>
        <source>target:</source>
        <translation>目标:</translation>
    </message>
    <message>
        <source>Current Time:</source>
        <translation>当前时间:</translation>
    </message>
    <message>
        <source>Current Date:</source>
        <translation>当前日期:</translation>
    </message>
    <message>
        <source>Direction:</source>
        <translation>方向:</translation>
    </message>
    <message>
        <source>PDOP:</source>
        <translation>PDOP:</translation>
    </message>
    <message>
        <source>Height:</source>
        <translation>高度:</translation>
    </message>
    <message>
        <source>Speed:</source>
        <translation>速度:</translation>
    </message>
    <message>
        <source>Longitude:</source>
        <translation>经度:</translation>
    </message>
    <message>
        <source>Latitude:</source>
        <translation>纬度:</translation>
    </message>
    <message>
        <source>Bearing:</source>
        <translation>方位:</translation>
    </message>
    <message>
        <source>Distance:</source>
        <translation>距离:</translation>
    </message>
    <message>
        <source>Turn:</source>
        <translation>转向:</translation>
    </message>
    <message>
        <source>Effective Speed:</source>
        <translation>有效速度:</translation>
    </message>
    <message>
        <source>Steer Course:</source>
        <translation>操舵航向:</translation>
    </message>
    <message>
        <source>Max Speed:</source>
        <translation>最大速度:</translation>
    </message>
    <message>
        <source>Move Time:</source>
        <translation>移动时间:</translation>
    </message>
    <message>
        <source>AllAvg Speed:</source>
        <translation>总平均速度:</translation>
    </message>
    <message>
        <source>Avg Speed:</source>
        <translation>平均速度:</translation>
    </message>
    <message>
        <source>Still Time:</source>
        <translation>静止时间:</translation>
    </message>
    <message>
        <source>Total mileage:</source>
        <translation>总里程:</translation>
    </message>
    <message>
        <source>GPS Height:</source>
        <translation>GPS高程:</translation>
    </message>
    <message>
        <source>Cur Speed:</source>
        <translation>当前速度:</translation>
    </message>
    <message>
        <source>X:</source>
        <translation>X:</translation>
    </message>
    <message>
        <source>Y:</source>
        <translation>Y:</translation>
    </message>
    <message>
        <source>North</source>
        <translation>北</translation>
    </message>
    <message>
        <source>Northeast</source>
        <translation>东北</translation>
    </message>
    <message>
        <source>East</source>
        <translation>东</translation>
    </message>
    <message>
        <source>Southeast</source>
        <translation>东南</translation>
    </message>
    <message>
        <source>South</source>
        <translation>南</translation>
    </message>
    <message>
        <source>Southwest</source>
        <translation>西南</translation>
    </message>
    <message>
        <source>West</source>
        <translation>西</translation>
    </message>
    <message>
        <source>Northwest</source>
        <translation>西北</translation>
    </message>
    <message>
        <source>NULL</source>
        <translation>无</translation>
    </message>
</context>
<context>
    <name>CPTrackRecorder</name>
    <message>
        <source>Temp Track Slice </source>
        <translation>临时航迹段 </translation>
    </message>
    <message>
        <source>The track file %1 could not be read and is not listed. The file stays where it is.</source>
        <translation>轨迹文件 %1 无法读取，未列入轨迹列表。文件保留在原处。</translation>
    </message>
    <message numerus="yes">
        <source>The track file %1: %n point(s) without a possible latitude and longitude left out.</source>
        <translation>
            <numerusform>轨迹文件 %1：已略去 %n 个经纬度不可能的点。</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n track files could not be read and are not listed. The files stay where they are:</source>
        <translation>
            <numerusform>%n 个轨迹文件无法读取，未列出。文件保留在原处：</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>and %n more.</source>
        <translation>
            <numerusform>另有 %n 个。</numerusform>
        </translation>
    </message>
    <message>
        <source>The device memory is full: the temporary track is not written. Its new points are kept while the program runs and written once there is room.</source>
        <translation>本机空间已满：临时航迹未能写入。新的航迹点在程序运行期间保留，有空间后即写入。</translation>
    </message>
    <message>
        <source>The temporary track could not be written. Its new points are kept while the program runs and written with the next ones.</source>
        <translation>临时航迹无法写入。新的航迹点在程序运行期间保留，随后续航迹点一并写入。</translation>
    </message>
    <message>
        <source>The temporary track is written again, with the points kept meanwhile.</source>
        <translation>临时航迹已恢复写入，期间保留的航迹点已一并写入。</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Line</source>
        <translation>线</translation>
    </message>
    <message>
        <source>Point</source>
        <translation>点</translation>
    </message>
    <message>
        <source>Area</source>
        <translation>面</translation>
    </message>
    <message>
        <source>Name: </source>
        <translation>名称: </translation>
    </message>
    <message>
        <source>it could not be encoded</source>
        <translation>无法编码</translation>
    </message>
    <message>
        <source>the photo cannot be read or decoded</source>
        <translation>照片无法读取或解码</translation>
    </message>
    <message>
        <source>its EXIF data is not readable</source>
        <translation>其EXIF数据无法读取</translation>
    </message>
    <message>
        <source>North: </source>
        <translation>北纬: </translation>
    </message>
    <message>
        <source>South: </source>
        <translation>南纬: </translation>
    </message>
    <message>
        <source>East: </source>
        <translation>东经: </translation>
    </message>
    <message>
        <source>West: </source>
        <translation>西经: </translation>
    </message>
    <message>
        <source>Alt: </source>
        <translation>高程: </translation>
    </message>
    <message>
        <source>time:</source>
        <translation>时间:</translation>
    </message>
    <message>
        <source>DD2</source>
        <translation>° </translation>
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
        <translation>名称</translation>
    </message>
    <message>
        <source>Layer Visibility</source>
        <translation>图层可见</translation>
    </message>
    <message>
        <source>Optional layer</source>
        <translation>可选图层</translation>
    </message>
    <message>
        <source>Visible</source>
        <translation>可见</translation>
    </message>
    <message>
        <source>Not Visible</source>
        <translation>不可见</translation>
    </message>
    <message>
        <source>Optional</source>
        <translation>可选</translation>
    </message>
    <message>
        <source>Not Optional</source>
        <translation>不可选</translation>
    </message>
</context>
<context>
    <name>QHandFrame</name>
    <message>
        <source>No handwriting dictionary: nothing can be recognised. Looked for %1</source>
        <translation>没有手写字典,无法识别。查找位置: %1</translation>
    </message>
</context>
<context>
    <name>QValidatorDelgate</name>
    <message>
        <source>Not accepted: enter a number from %1 to %2.</source>
        <translation>未接受：请输入 %1 到 %2 之间的数字。</translation>
    </message>
</context>
<context>
    <name>CPInputDialog</name>
    <message>
        <source>Load InputDiaog,Waitting...</source>
        <translation>正在加载输入法...</translation>
    </message>
    <message>
        <source>Input Dialog</source>
        <translation>输入</translation>
    </message>
    <message>
        <source>Hand</source>
        <translation>手写</translation>
    </message>
    <message>
        <source>PinYin</source>
        <translation>拼音</translation>
    </message>
    <message>
        <source>ABC</source>
        <translation>大写</translation>
    </message>
    <message>
        <source>abc</source>
        <translation>小写</translation>
    </message>
    <message>
        <source>123</source>
        <translation>123</translation>
    </message>
    <message>
        <source>Symbol</source>
        <translation>符号</translation>
    </message>
    <message>
        <source>Hand Input</source>
        <translation>手写输入</translation>
    </message>
    <message>
        <source>PinYin Input</source>
        <translation>拼音输入</translation>
    </message>
    <message>
        <source>ABC Input</source>
        <translation>大写字母输入</translation>
    </message>
    <message>
        <source>abc Input</source>
        <translation>小写字母输入</translation>
    </message>
    <message>
        <source>Number Input</source>
        <translation>数字输入</translation>
    </message>
    <message>
        <source>symbol Input</source>
        <translation>符号输入</translation>
    </message>
</context>
<context>
    <name>CPMainFrame</name>
    <message>
        <source>Loading Data,Waitting...</source>
        <translation>正在加载数据，请稍候...</translation>
    </message>
    <message>
        <source>Storage Card does not exist!</source>
        <translation>存储卡不存在！</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Sd Card has been pulled out,application will exit!</source>
        <translation>存储卡已拔出，程序将退出！</translation>
    </message>
</context>
<context>
    <name>CPMapUserDataMgr</name>
    <message>
        <source>Default Point Layer</source>
        <translation>默认点图层</translation>
    </message>
    <message>
        <source>Default Line Layer</source>
        <translation>默认线图层</translation>
    </message>
    <message>
        <source>Default Area Layer</source>
        <translation>默认面图层</translation>
    </message>
    <message>
        <source>WayPoint Layer</source>
        <translation>航点图层</translation>
    </message>
    <message>
        <source>Track Layer</source>
        <translation>航迹图层</translation>
    </message>
</context>
<context>
    <name>CPMapView</name>
    <message>
        <source>Is Drawing...</source>
        <translation>正在绘制...</translation>
    </message>
</context>
<context>
    <name>CPMsgDialog</name>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>
</source>
        <translation>
</translation>
    </message>
</context>
<context>
    <name>CPMsgDialogClass</name>
    <message>
        <source>CPMsgDialog</source>
        <translation>CPMsgDialog</translation>
    </message>
</context>
<context>
    <name>WidgetPointInput</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>m</source>
        <translation>m</translation>
    </message>
    <message>
        <source>NM</source>
        <translation>NM</translation>
    </message>
    <message>
        <source>ft</source>
        <translation>ft</translation>
    </message>
    <message>
        <source>DD</source>
        <translation>度</translation>
    </message>
    <message>
        <source>MM</source>
        <translation>分</translation>
    </message>
    <message>
        <source>SS</source>
        <translation>秒</translation>
    </message>
</context>
<context>
    <name>frmInputDialog</name>
    <message>
        <source>Form</source>
        <translation>Form</translation>
    </message>
    <message>
        <source>&lt;&lt;</source>
        <translation>&lt;&lt;</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>手写输入</source>
        <translation>手写输入</translation>
    </message>
    <message>
        <source>完成</source>
        <translation>完成</translation>
    </message>
</context>
<context>
    <name>QHandFrame</name>
    <message>
        <source>The handwriting dictionary %1 is damaged or unreadable.</source>
        <translation>手写字典 %1 已损坏或无法读取。</translation>
    </message>
</context>
</TS>
